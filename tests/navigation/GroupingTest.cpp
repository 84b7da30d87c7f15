// Grouping by hand: a grouping click adds the picked piece's file to the selection's group or takes it out, and a
// rectangle dragged in the plan view gathers the pieces wholly inside it. Both keep furniture, pillars and beams to
// their own families and leave one undo step.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CameraScene.h"
#include "Cursor.h"
#include "EditScene.h"
#include "PieceScene.h"

using piece_scene::Block;
using piece_scene::ViewScene;

namespace
{

// The click on slot picked with slot selected, as the deferred grouping click runs it.
void GroupingClick(CQenPlyr& p, int selected, int picked)
{
    p.edit.selected = p.objects.FindByIndex(selected);
    p.edit.pick.object = p.objects.FindByIndex(picked);
    p.ProcessGrouping();
}

int32_t GroupOf(EditScene& s, int slot)
{
    return s.Model(slot)->groupId;
}

TEST(GroupingClick, AClickAddsThePiecesFileAndASecondTakesItOut)
{
    EditScene s(3);
    GroupingClick(s.p, 0, 1);
    ASSERT_EQ(s.p.records.groups.size(), 1u);
    EXPECT_EQ(GroupOf(s, 0), 0);
    EXPECT_EQ(GroupOf(s, 1), 0);
    EXPECT_EQ(s.p.draw.redrawRequest, 1);
    EXPECT_EQ(s.p.operations.isenable() & 1, 1) << "the click closes its step";
    GroupingClick(s.p, 0, 2);
    EXPECT_EQ(GroupOf(s, 2), 0);
    GroupingClick(s.p, 0, 1);
    EXPECT_EQ(GroupOf(s, 1), -1);
    EXPECT_EQ(GroupOf(s, 2), 0);
    GroupingClick(s.p, 0, 1);
    EXPECT_EQ(GroupOf(s, 1), 0);
    EXPECT_EQ(s.p.records.groups.size(), 1u) << "one group the whole time";

    // Each click is one step back.
    s.p.Undo();
    EXPECT_EQ(GroupOf(s, 1), -1);
    s.p.Undo();
    s.p.Undo();
    s.p.Undo();
    EXPECT_EQ(GroupOf(s, 0), -1);
    EXPECT_EQ(GroupOf(s, 1), -1);
    EXPECT_EQ(GroupOf(s, 2), -1);
}

TEST(GroupingClick, APieceFromAnotherGroupBringsThatWholeGroup)
{
    EditScene s(4);
    s.p.records.groups.resize(6);
    s.Model(2)->groupId = 5;
    s.Model(3)->groupId = 5;
    GroupingClick(s.p, 0, 2);
    EXPECT_EQ(s.p.records.groups.size(), 7u);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(GroupOf(s, slot), slot == 1 ? -1 : 6) << slot;
}

TEST(GroupingClick, RefusedPiecesChangeNothing)
{
    struct Case {
        const char* name;
        const char* selectedName;
        const char* pickedName;
        bool locked, pickable, child, itself, joins;
    } cases[] = {
        {"furniture with furniture", "furn_a", "furn_b", false, true, false, false, true},
        {"furniture with a pillar", "furn_a", "pillar_2", false, true, false, false, false},
        {"a pillar with a beam", "pillar_1", "beam_2", false, true, false, false, true},
        {"a beam with a pillar", "beam_1", "pillar_2", false, true, false, false, true},
        {"a pillar with furniture", "pillar_1", "furn_b", false, true, false, false, false},
        {"anything else with anything", "lamp", "pillar_2", false, true, false, false, true},
        {"a locked piece", "furn_a", "furn_b", true, true, false, false, false},
        {"a piece that cannot be picked", "furn_a", "furn_b", false, false, false, false, false},
        {"a piece below the selection", "furn_a", "furn_b", false, true, true, false, false},
        {"the selection itself", "furn_a", "furn_a", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        EditScene s(2);
        std::snprintf(s.Model(0)->name, sizeof s.Model(0)->name, "%s", c.selectedName);
        std::snprintf(s.Model(1)->name, sizeof s.Model(1)->name, "%s", c.pickedName);
        s.Model(1)->locked = c.locked;
        s.Model(1)->pickable = c.pickable;
        if (c.child) {
            s.Model(1)->parentIndex = 0;
            s.Model(0)->hasChildren = 1;
        }
        GroupingClick(s.p, 0, c.itself ? 0 : 1);
        EXPECT_EQ(GroupOf(s, 1) != -1, c.joins) << c.name;
        EXPECT_EQ(s.p.records.groups.size(), c.joins ? 1u : 0u) << c.name;
        EXPECT_EQ(s.p.operations.isenable() & 1, c.joins ? 1 : 0) << c.name << ": a refused click leaves no step";
    }
}

// ---- The rectangle ----

// Pieces of 20 x 20 seen from straight above in the plan view.
class RubberBand : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(v.rig.initResult, 0);
        v.PlanFromAbove();
        v.p.overlay.extraui = 4 | 8 | 16;
        v.p.operations.enabled = true;
    }

    kubModel* Piece(const std::string& name, float x, float z)
    {
        kubModel* m = v.pieces.Add(name, {{Block{{-10, 0, -10}, {10, 20, 10}}}});
        v.pieces.Place(m, {x, 0, z});
        return m;
    }

    // The band between the window points of two floor points.
    void Band(const _D3DVECTOR& a, const _D3DVECTOR& b)
    {
        const _D3DVECTOR wa = v.WindowOf(a), wb = v.WindowOf(b);
        v.p.input.pressX = int(wa.x), v.p.input.pressY = int(wa.y);
        v.p.input.lastX = int(wb.x), v.p.input.lastY = int(wb.y);
    }

    ViewScene v;
};

TEST_F(RubberBand, ThePiecesWhollyInsideOfTheFamilyJoin)
{
    kubModel* chosen = Piece("furn_chosen", -60, 0);
    kubModel* inside = Piece("furn_inside", 0, 0);
    kubModel* half = Piece("furn_half", 35, 0);
    kubModel* pillar = Piece("pillar_inside", 0, 30);
    kubModel* locked = Piece("furn_locked", 0, -30);
    locked->locked = 1;
    v.p.edit.selected = chosen;
    Band({-20, 0, -45}, {40, 0, 45});
    v.p.RubberBandSelect();
    ASSERT_EQ(v.p.records.groups.size(), 1u);
    EXPECT_EQ(chosen->groupId, 0);
    EXPECT_EQ(inside->groupId, 0);
    EXPECT_EQ(half->groupId, -1) << "one side sticks out of the band";
    EXPECT_EQ(pillar->groupId, -1) << "furniture gathers no pillars";
    EXPECT_EQ(locked->groupId, -1);

    // A pillar gathers pillars and beams only.
    kubModel* beam = Piece("beam_inside", -20, 0);
    v.p.edit.selected = pillar;
    Band({-45, 0, -45}, {45, 0, 45});
    v.p.RubberBandSelect();
    EXPECT_EQ(pillar->groupId, 1);
    EXPECT_EQ(beam->groupId, 1);
    EXPECT_EQ(inside->groupId, 0);
}

TEST_F(RubberBand, MembersFromOtherFilesLeaveAndAFileCountsOncePerRun)
{
    kubModel* chosen = Piece("furn_chosen", -60, 0);
    kubModel* member = Piece("furn_member", 0, 0);
    // A second piece of the member's file right after it in the table.
    kubModel* sibling = Piece("furn_sibling", 0, 20);
    sibling->fileIndex = member->fileIndex;
    v.p.scene.files[size_t(member->fileIndex)].objectCount = 2;
    kubModel* outsider = Piece("furn_outsider", 20, 0);
    v.p.records.groups.resize(1);
    chosen->groupId = member->groupId = sibling->groupId = 0;
    v.p.edit.selected = chosen;
    Band({-15, 0, -15}, {35, 0, 35});
    v.p.RubberBandSelect();
    EXPECT_EQ(member->groupId, -1) << "the member's file leaves once, not twice";
    EXPECT_EQ(sibling->groupId, -1);
    EXPECT_EQ(outsider->groupId, 0);
    EXPECT_EQ(chosen->groupId, 0);
    EXPECT_EQ(v.p.records.groups.size(), 1u);
}

// The whole gesture: a shift press beside the selection in the plan view, a drag and the release.
TEST_F(RubberBand, AShiftDragInThePlanViewGroupsWhatItSpans)
{
    kubModel* chosen = Piece("furn_chosen", -60, 0);
    kubModel* inside = Piece("furn_inside", 0, 0);
    v.pieces.Select(chosen);
    v.p.host.initialized = 1;
    const _D3DVECTOR from = v.WindowOf({-20, 0, -20}), to = v.WindowOf({20, 0, 20});
    SetModifierFlags(0x20000); // shift
    SetPointerPosition(from.x, from.y);
    v.p.OnLButtonDown(0, 1 | 4, 0);
    EXPECT_EQ(v.p.drag.rubberBand, 1);
    SetPointerPosition(to.x, to.y);
    v.p.OnMouseMove(0, 0, 0);
    SetModifierFlags(0);
    v.p.OnLButtonUp(0, 0, 0);
    EXPECT_EQ(v.p.drag.rubberBand, 0);
    EXPECT_EQ(inside->groupId, chosen->groupId);
    EXPECT_NE(chosen->groupId, -1);
    EXPECT_EQ(v.p.operations.isenable() & 1, 1) << "the release closes the step";
}

} // namespace
