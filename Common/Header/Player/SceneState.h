// The loaded scene files and the scene's animation groups and scale. Per scene: a clear replaces the whole struct.
#pragma once

#include <cstdint>
#include <vector>

#include "AnimGroup.h"
#include "PlayerRecords.h"

struct SceneState {
    std::vector<ANIMGROUP> animGroups; // the playlist points into them: stop it before they go
    float unitScale = 1.0f;            // internal units per user unit
    uint8_t sceneLoaded = 0;           // also: sceneReady
    int32_t retryCount = 0;            // failed tries of the current download
    uint8_t onLoadPending = 0;
    std::vector<KUBDATA> files; // one entry per loaded scene file or generated room
    int32_t currentFileId = 0;  // also: currentFile, current-loading index
};
