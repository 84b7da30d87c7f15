// Tooltips shown over the page or the full-screen view, recorded where the host and tests read them. Each tip is a
// small text box with a frame in its parent's coordinates (origin at the bottom-left, y upwards).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TipRecord {
    uint32_t id = 0;
    const void* parent = nullptr; // the layer or view it was added to
    float x = 0, y = 0, width = 0, height = 0;
    std::string text; // UTF-8
};

// Adds a tip; answers its id (never 0).
uint32_t AddTip(const void* parent, float x, float y, float width, float height, const std::string& text);
void RemoveTip(uint32_t id); // 0 and unknown ids are ignored
// The tips showing now, oldest first.
const std::vector<TipRecord>& ShownTips();
