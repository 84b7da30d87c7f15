// Document settings that outlive a scene: versions accepted, camera saving, Orv ids, the proposed save name.
#pragma once

#include <cstdint>
#include <string>

struct DocumentSettings {
    int32_t savecamera = 0;      // documents carry camera information
    int32_t orvversion = 0;      // newest accepted Orv document minor version
    int32_t nextOrvId = 0;       // first Orv id not yet used by a loaded file
    std::string defaultSaveName; // the name the save dialog proposes
    uint8_t orvMerge = 0;        // also: merging flag; a document being loaded is merged into the scene
};
