// The game pad's aiming click (also the page's FireAimingEvent): the part at the middle of the view runs its
// actions with its own triggers; in side-by-side stereo the middle of the left eye's half counts.

#include <gtest/gtest.h>

#include "CameraScene.h"
#include "PieceScene.h"

using piece_scene::Block;
using piece_scene::ViewScene;

namespace
{

TEST(AimingClick, ThePartInTheMiddleOfTheViewRunsItsActions)
{
    struct Case {
        const char* name;
        float pieceX;  // where the piece stands
        int stereo;    // stereo mode
        uint16_t mask; // the part's triggers
        bool opened;
    } cases[] = {
        {"in the middle", 0, 0, 1, true},
        {"a double-click part still answers", 0, 0, 2, true},
        {"a part without triggers", 0, 0, 0, false},
        {"beside the middle", 60, 0, 1, false},
        {"side by side: the left eye's middle", 0, 2, 1, true},
    };
    for (const Case& c : cases) {
        ViewScene v;
        ASSERT_EQ(v.rig.initResult, 0);
        v.PlanFromAbove();
        v.p.host.window = &v.rig.record;
        v.p.display.stereomode = c.stereo;
        kubModel* piece = v.pieces.Add("furn_lamp", {{Block{{-8, 0, -8}, {8, 30, 8}}}}, {"switch"});
        v.pieces.Place(piece, {c.pieceX, 0, 0});
        piece->attributes[0].link = "http://kub.test/lamp.html";
        piece->attributes[0].triggerMask = c.mask;
        EXPECT_EQ(v.p.OnJoyClicked(0, 0, 5), 0) << c.name;
        EXPECT_EQ(v.p.CallsOf("Fire_OnLink").size(), c.opened ? 1u : 0u) << c.name;
    }
}

} // namespace
