// Display settings: antialiasing, backgrounds, grid and guides, floor and wall opacity, edges, fog, mirrors,
// shadows, stereo and the floor-plan image. Most are embed parameters; a clear keeps them all.
#pragma once

#include <cstdint>

struct DisplaySettings {
    int32_t antiAliasing = 4;
    int32_t envMapping = 1;
    uint32_t bkColor = 0;
    uint32_t fileBkColor = 0; // also: alternate background colour
    int32_t guidemode = 0;
    uint8_t guideShown = 0;
    uint8_t gridShown = 0;                                        // 0 off, 1 on, 2 on at half spacing
    float gridGeometry[5] = {0.0f, 0.5f, 0.0f, 6000.0f, 6000.0f}; // centre x, y, z, width, depth
    float gridSpacing = 20.0f;
    float gridBaseSpacing = 20.0f;
    float gridLineWidth = 0.1f;
    uint32_t gridColor = 0xFFF2F2F2u;
    int32_t mipmap = 0; // also: mipmapPreference
    uint8_t showbackdrop = 1;
    float flooralpha = 0.5f;
    int32_t backdropToggle = -1; // also: floorBackdropState
    uint8_t hidewallmode = 1;    // also: hideWallMode
    float wallalpha = 1.0f;
    int32_t groundgrid = 0;
    uint32_t renderinghint = 0; // also: renderingHint
    int32_t edgedraw = 0;
    uint32_t edgecolor = 0xFF000000u;
    int32_t optimize = 4; // bit 1 is the object table's optimisation flag
    int32_t madoriwidth = 0;
    int32_t madoriheight = 0;
    char madoriformat[8] = "jpg";
    float fogrange = 1000.0f;
    uint32_t fogcolor = 0xFFFFFFu;
    int32_t fogmode = 0;
    float mirrorrange = 600.0f;
    int32_t mirrormode = 0;
    int32_t shadowmode = 0;
    float stereoseparation = 7.0f;
    float stereoconvergence = 500.0f;
    int32_t stereomode = 0;
    int32_t quadBuffer = 0;
};
