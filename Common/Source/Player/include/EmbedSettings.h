// The settings a page gives the player by key, through the embed tag's attributes and SetProperty, listed for the
// settings reference (docs/settings.md) and its test.
#pragma once

#include <vector>

struct EmbedSettingInfo {
    const char* key;   // lower case; pages may write it in any case
    const char* kind;  // how the value text is read: "bool", "int", "float" or "text"
    const char* about; // what the setting does and the values it takes
};

// The 75 settings, in the order SetProperty tests them (the event handler keys are not among them).
std::vector<EmbedSettingInfo> EmbedSettingsList();
