// Which view mode the control panel allows for a requested one.

#include <gtest/gtest.h>

#include "TestPlayer.h"

namespace
{

// Only the low three bits of a request are the mode, flag 8 is kept, and -1 is returned as it
// stands. Without the three-mode panel (extraui 0), modes 0 and 1 pass and overview drops to 0.
// With it, a mode whose bit is missing from supported falls back to plan, then overview, then
// walk-through. For example, supported 6 & ~2 is 4, so a request of 1 gives 2. A request of -2, in
// two's complement, has bit 8 set, so the expected 8 is that flag with mode 0.
TEST(ViewMode, PossibleViewModeFollowsThePanel)
{
    struct Case {
        const char* name;
        int extraui;
        int supported;
        int request;
        int expected;
    };
    const Case cases[] = {
        {"none stays none", 0x20, 0, -1, -1},
        {"plan without the three-mode panel", 0, 7, 0, 0},
        {"walk-through without the three-mode panel", 0, 7, 1, 1},
        {"overview needs the three-mode panel", 0, 7, 2, 0},
        {"only the low three bits are the mode", 0, 7, 0x11, 1},
        {"flag 8 is kept", 0, 7, 8 + 2, 8},
        {"supported overview", 0x20, 7, 2, 2},
        {"unsupported walk-through falls back to plan", 0x20, 5, 1, 0},
        {"then to overview", 0x20, 6 & ~2, 1, 2},
        {"then to walk-through", 0x20, 2, 0, 1},
        {"fallback keeps flag 8", 0x20, 4, 8 + 1, 8 + 2},
        {"mode above 2 supported by its own bit", 0x20, 1 << 5, 5, 5},
        {"mode above 2 falls back", 0x20, 1, 5, 0},
        {"a panel supporting none leaves the request", 0x20, 0, 8 + 6, 8 + 6},
        {"negative request other than -1", 0, 7, -2, 8},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.overlay.extraui = c.extraui;
        p.controlPanel.supportedViewModes = c.supported;
        EXPECT_EQ(p.GetPossibleViewMode(c.request), c.expected) << c.name;
    }
}

} // namespace
