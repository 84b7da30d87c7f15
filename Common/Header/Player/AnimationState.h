// Animation playback settings and the progress of the last chain queried.
#pragma once

#include <cstdint>

struct AnimationState {
    int32_t paused = 0; // also: animationPaused
    int32_t useplayedanim = 0;
    int32_t hotKeyGroup = -1; // the group the play hot key plays
    int32_t animLength = 0;
    int32_t animProgress = 0;
};
