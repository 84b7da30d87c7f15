// The pending placement of an added object, finished when its file has loaded.
#pragma once

#include <cstdint>
#include <string>

#include "MathTypes.h"

struct PlacementState {
    int32_t addAtCamera = 0;
    int32_t placementPending = 0;
    int32_t placeAhead = 0;
    int32_t placeDefault = 0;
    _D3DVECTOR placementPosition{};
    _D3DVECTOR placementRotation{};
    _D3DVECTOR placementScale{1.0f, 1.0f, 1.0f};
    _D3DVECTOR placementSize{-1.0f, -1.0f, -1.0f};
    int32_t placementWall = -1;
    int32_t placementGroup = -1;
    int32_t placementReplaceMode = 0; // also: swap flag
    std::string pendingMetadata;      // applied to the added object once it has loaded
    uint8_t undoableAdd = 0;          // the file being appended was asked for by an add, copy or attach
    // The room wall AttachKUBToWall chose (its object number: a slot outlives nothing it points to), -1 none.
    int32_t attachWall = -1;

    // Back to no pending placement: the nine placement fields and the three kinds of placement. The metadata and
    // the undoable-add flag are not part of it.
    void ResetPending()
    {
        const PlacementState fresh;
        placementPending = fresh.placementPending, placeAhead = fresh.placeAhead, placeDefault = fresh.placeDefault;
        placementPosition = fresh.placementPosition, placementRotation = fresh.placementRotation;
        placementScale = fresh.placementScale, placementSize = fresh.placementSize;
        placementWall = fresh.placementWall, placementGroup = fresh.placementGroup;
        placementReplaceMode = fresh.placementReplaceMode, attachWall = fresh.attachWall;
    }
};
