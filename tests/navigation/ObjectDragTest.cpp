// Dragging and turning on an offscreen renderer with scenes built in code, through TransStart, TransMove and
// TransEnd as the mouse handlers call them: a chair dragged into a table stops at the table and one Undo puts it
// back; a drag whose piece goes mid-drag ends cleanly; rotate drags step and snap; the right-button spin leaves no
// trace; and the page's lock, box and deselect methods.
#include "PieceScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using piece_scene::Block;
using piece_scene::Table;
using piece_scene::ViewScene;

// A chair with a high back, 30 x 90 x 30, and a table 100 x 60 and 75 high, in front of the camera.
struct DragRoom {
    DragRoom()
    {
        chair = v.pieces.Add("furn_chair", {{{{-15, 0, -15}, {15, 90, 15}}}});
        table = v.pieces.Add("furn_table", {Table(-50, 70, 50, 130, 75)});
        v.pieces.Place(chair, {-120, 0, 100});
        v.p.editing.translationmode = v.p.editing.prevTranslationMode = 1;
    }

    // Window pixels of a world point.
    void Pixel(const _D3DVECTOR& at, int& x, int& y)
    {
        const _D3DVECTOR w = v.WindowOf(at);
        x = int(std::lround(w.x));
        y = int(std::lround(w.y));
    }

    // Presses on the chair's front, moves the mouse by dx pixels in steps of 2 and releases.
    void Drag(int dx)
    {
        int x = 0, y = 0;
        Pixel({chair->offsetPosition.x, 45, chair->offsetPosition.z - 15}, x, y);
        v.p.input.lastX = v.p.input.pressX = x;
        v.p.input.lastY = v.p.input.pressY = y;
        v.p.TransStart(x, y);
        for (int moved = 2; moved <= dx; moved += 2)
            v.p.TransMove(x + moved, y);
        v.p.TransEnd(x + dx, y);
    }

    ViewScene v;
    kubModel* chair = nullptr;
    kubModel* table = nullptr;
};

// Run with the mouse moving the piece in the screen's plane (0) and on a plane through its box (1).
class ChairDrag : public ::testing::TestWithParam<int32_t>
{
};

TEST_P(ChairDrag, AChairDraggedIntoATableStopsThereAndOneUndoPutsItBack)
{
    DragRoom r;
    ASSERT_EQ(r.v.rig.initResult, 0);
    r.v.p.editing.moveobjonmouse3d = GetParam();
    const _D3DVECTOR start = r.chair->offsetPosition;
    r.Drag(120);
    EXPECT_EQ(r.v.p.edit.selected, r.chair) << "the press selected the chair";
    EXPECT_GT(r.chair->offsetPosition.x, start.x + 20) << "the chair followed the mouse";
    EXPECT_LE(r.chair->offsetPosition.x + 15, -50 + 0.001f) << "it never entered the table";
    EXPECT_GT(r.chair->offsetPosition.x + 15, -50 - 8) << "it stopped at the table";
    EXPECT_FLOAT_EQ(r.chair->offsetPosition.y, 0);
    EXPECT_EQ(r.v.p.drag.dragging, 0);
    EXPECT_EQ(r.v.p.CallsOf("Fire_OnClick"), std::vector<std::string>{"Fire_OnClick(furn_chair)"});
    EXPECT_EQ(r.v.p.CallsOf("Fire_OnTransform"), std::vector<std::string>{"Fire_OnTransform()"});
    EXPECT_EQ(r.v.p.CallsOf("SetCapture").size(), 1u);
    EXPECT_EQ(r.v.p.CallsOf("ReleaseCapture").size(), 1u);

    r.v.p.Undo();
    EXPECT_FLOAT_EQ(r.chair->offsetPosition.x, start.x) << "one step for the whole drag";
    EXPECT_FLOAT_EQ(r.chair->offsetPosition.z, start.z);
    EXPECT_EQ(r.v.p.edit.selected, nullptr) << "the press's selection belongs to the drag's step";
}

INSTANTIATE_TEST_SUITE_P(Planes, ChairDrag, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "OnTheBox" : "InTheScreen"; });

TEST(ObjectDrag, ADragThatStartsInCollisionMayGoOn)
{
    DragRoom r;
    ASSERT_EQ(r.v.rig.initResult, 0);
    r.v.pieces.Place(r.chair, {-45, 0, 100});
    const float start = r.chair->offsetPosition.x;
    r.Drag(20);
    EXPECT_NE(r.chair->offsetPosition.x, start) << "moving while still in collision";
}

TEST(ObjectDrag, APieceThatGoesMidDragEndsTheDragCleanly)
{
    for (const bool cleared : {false, true}) {
        DragRoom r;
        ASSERT_EQ(r.v.rig.initResult, 0);
        int x = 0, y = 0;
        r.Pixel({r.chair->offsetPosition.x, 45, r.chair->offsetPosition.z - 15}, x, y);
        r.v.p.input.lastX = x, r.v.p.input.lastY = y;
        r.v.p.TransStart(x, y);
        ASSERT_EQ(r.v.p.drag.dragging, 1);
        r.v.p.TransMove(x + 4, y);
        const _D3DVECTOR at = r.chair->offsetPosition;
        if (cleared)
            r.v.p.ClearObjects();
        else
            r.chair->deleted = 1;
        r.v.p.TransMove(x + 10, y);
        r.v.p.TransEnd(x + 10, y);
        EXPECT_EQ(r.v.p.drag.dragging, 0) << cleared;
        EXPECT_EQ(r.v.p.CallsOf("ReleaseCapture").size(), 1u) << cleared;
        if (!cleared) {
            EXPECT_FLOAT_EQ(r.chair->offsetPosition.x, at.x) << "a deleted piece does not move";
        }
    }
}

TEST(ObjectDrag, ARotateDragStepsAndSnapsToRightAngles)
{
    struct Case {
        const char* name;
        float increment;
        float turned; // dragRotation y before the step
        float expected;
    };
    const std::vector<Case> cases = {
        {"94 by 1", 1, 94, 90},  {"95 by 1", 1, 95, 90}, {"96 by 1", 1, 96, 96},
        {"87 by 15", 15, 87, 75}, {"92 by 15", 15, 92, 90}, {"41.5 with no step", 0, 41.5f, 41.5f},
        {"a step that is no number", std::nanf(""), 41.5f, 41.5f},
    };
    for (const Case& c : cases) {
        DragRoom r;
        ASSERT_EQ(r.v.rig.initResult, 0);
        r.v.p.edit.selected = r.chair;
        r.v.p.editing.translationmode = 2;
        r.v.p.editing.rotationIncrement = c.increment;
        r.v.p.drag.dragging = 1;
        r.v.p.drag.dragRotation = {0, c.turned, 0};
        r.v.p.input.lastX = r.v.p.input.lastY = 50;
        r.v.p.TransMove(50, 50); // the mouse has not moved: only the stepping and the snap act
        EXPECT_FLOAT_EQ(r.chair->offsetRotation.y, c.expected) << c.name;
        EXPECT_TRUE(std::isfinite(r.chair->offsetRotation.x)) << c.name;
    }
}

TEST(ObjectDrag, TheRightButtonSpinLeavesNoTrace)
{
    DragRoom r;
    ASSERT_EQ(r.v.rig.initResult, 0);
    const _D3DMATRIX before = r.chair->localMatrix;
    int x = 0, y = 0;
    r.Pixel({r.chair->offsetPosition.x, 45, r.chair->offsetPosition.z - 15}, x, y);
    r.v.p.input.lastX = x, r.v.p.input.lastY = y;
    r.v.p.PickStart(x, y);
    ASSERT_EQ(r.v.p.edit.spinObject, r.chair);
    EXPECT_EQ(r.v.p.drag.dragging, 1);
    r.v.p.PickMove(x + 30, y + 10);
    EXPECT_FALSE(camera_scene::SameMatrix(r.chair->localMatrix, before)) << "spinning";
    r.v.p.PickEnd(x + 30, y + 10);
    EXPECT_TRUE(camera_scene::SameMatrix(r.chair->localMatrix, before));
    EXPECT_EQ(r.v.p.edit.spinObject, nullptr);
    EXPECT_EQ(r.v.p.drag.dragging, 0);
    EXPECT_FALSE(r.v.p.operations.isenable() & 1) << "nothing to undo";
}

TEST(ObjectDrag, PressingOnNothingDeselects)
{
    DragRoom r;
    ASSERT_EQ(r.v.rig.initResult, 0);
    r.v.p.edit.selected = r.chair;
    r.v.p.TransStart(2, 2);
    EXPECT_EQ(r.v.p.edit.selected, nullptr);
    EXPECT_EQ(r.v.p.CallsOf("Fire_OnDeselect").size(), 1u);
    EXPECT_EQ(r.v.p.drag.dragging, 0);
}

// ---- The page's methods -------------------------------------------------------------------------------------------

TEST(SelectionEdits, LockBoxAndDeselect)
{
    piece_scene::PlainScene s;
    kubModel* piece = s.pieces.Add("furn_chair", {{{{-10, 0, -10}, {10, 40, 10}}}});
    s.p.overlay.extraui = 4 | 16;
    s.p.operations.enabled = true;
    s.p.SetObjectLock(1);
    s.pieces.Select(piece);
    s.p.SetObjectLock(1);
    EXPECT_EQ(piece->locked, 1u);
    s.p.SetBoundingBox(0);
    EXPECT_EQ(s.p.overlay.boundingbox, 0);
    s.p.SetBoundingBox(1);
    EXPECT_EQ(s.p.overlay.boundingbox, 1);

    s.p.edit.groupingmode = 1;
    s.p.DeselectObject();
    EXPECT_EQ(s.p.edit.selected, nullptr);
    EXPECT_EQ(s.p.edit.groupingmode, 0);
    EXPECT_EQ(s.p.CallsOf("Fire_OnGroupingModeEnd").size(), 1u);
    EXPECT_TRUE(s.p.CallsOf("Fire_OnDeselect").empty()) << "no ondeselect";
    s.p.Undo();
    EXPECT_EQ(s.p.edit.selected, piece) << "one undo step";
}

} // namespace
