// Editing settings (most are embed parameters): what may be edited, the transform mode, axes and steps, how
// objects sit on the floor.
#pragma once

#include <cstdint>
#include <string>

struct EditSettings {
    int32_t clickmodechange = 0; // also: clickModeChange
    int32_t copying = 0;         // a copy of the selected object is in progress
    int32_t readonlymode = -1;   // also: readonlyMode; bits mean allowed: 1 select, 2 move and turn, 4, 8 handles
    uint8_t usejoingesture = 1;
    std::string selectedAttributeName; // also: attributeKeywords; "|"-separated part-name prefixes
    int32_t selattr3d = 0;           // also: selAttr3D
    int32_t translationmode = 0;     // also: translationMode; 0 navigate, 1 move, 2 rotate
    int32_t prevTranslationMode = 0; // also: previousTranslationMode
    int32_t moveobjonmouse3d = 0;    // also: moveObjOnMouse3D
    int32_t moveabovefloor = 0;
    uint8_t moveAxis = 5;     // also: moveAxisMask; allowed axes as bits: x 4, y 2, z 1
    uint8_t rotationAxis = 2; // also: rotationAxisMask
    float rotationIncrement = 1.0f;
    int32_t putonfloor = 1;
    float floorspace = -1.0f;
    float atelierunit = 0.01f;
};
