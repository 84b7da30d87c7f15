// What drawing keeps for the current scene: the textures it borrows from the texture cache (which empties with
// the scene), the backdrop, the sort and wall buffers and the count of shadow-casting lights. Per scene: a clear
// replaces the whole struct.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Texture;

struct SceneDrawState {
    std::vector<uint8_t> sortBuffer; // also: partSortBuffer; one DepthRecord (SortRecords.h) per material part
    int32_t sortBufferSize = 0;
    std::vector<uint8_t> segmentVisibility; // also: wall sort buffer; 16 bytes per room wall
    Texture* bkImage = nullptr;             // borrowed from the texture cache, like every texture pointer below
    Texture* fileBkImage = nullptr;
    Texture* envTexture = nullptr;
    Texture* particleTexture = nullptr;
    Texture* normalizeCubeMap = nullptr;
    Texture* controllerTextures[8] = {};
    Texture* camIconTexture = nullptr;
    Texture* anchorTexture = nullptr;
    int32_t lightCount = 0; // also: shadowLightCount
    Texture* guideImage = nullptr;
    Texture* defaultGuideImage = nullptr;
    std::string backdropFile; // also: backdrop data text
    Texture* backdropTexture = nullptr;
    float backdropRect[2] = {0.0f, 0.0f};
    float backdropScale[2] = {1.0f, 1.0f};
    float backdropAngle = 0.0f;
};
