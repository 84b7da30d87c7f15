// Group membership of whole files with undo, collision switched per file and per group, the lock and collision
// getters, and placing an object flush against the selection.

#include <gtest/gtest.h>

#include "EditScene.h"
#include "KubMath.h"
#include "MathAsserts.h"

namespace
{

// Four files: file 0 holds slots 0 and 1 (slot 1 a child of slot 0 that cannot be picked), files 1, 2 and 3 one
// model each.
struct GroupScene : EditScene {
    GroupScene() : EditScene(5, 4 | 16 | 8)
    {
        scene().files.erase(scene().files.begin() + 1);
        scene().files[0].objectCount = 2;
        for (int i = 1; i < 4; ++i)
            scene().files[static_cast<size_t>(i)].firstObject = i + 1;
        for (int slot = 2; slot < 5; ++slot)
            Model(slot)->fileIndex = slot - 1;
        Model(1)->fileIndex = 0;
        Model(1)->parentIndex = 0;
        Model(1)->pickable = 0;
    }
    SceneState& scene() { return p.scene; }
};

TEST(GroupMembership, ApplyGroupMovesTheFilesPickableModelsWithUndo)
{
    GroupScene s;
    s.p.ApplyGroup(s.Model(1), 3);
    EXPECT_EQ(s.Model(0)->groupId, 3) << "the whole file, from any of its objects";
    EXPECT_EQ(s.Model(1)->groupId, -1) << "not pickable";
    s.p.operations.pushoperation();
    s.p.Undo();
    EXPECT_EQ(s.Model(0)->groupId, -1);

    s.Model(2)->pickable = 0;
    s.p.ApplyGroup(s.Model(2), 4);
    EXPECT_EQ(s.Model(2)->groupId, -1) << "a file with nothing pickable changes nothing";
    EXPECT_EQ(s.p.operations.operation, nullptr) << "and records nothing";
}

TEST(GroupMembership, ApplyGroupsMovesEveryFileOfTheOldGroup)
{
    GroupScene s;
    s.Model(0)->groupId = s.Model(2)->groupId = s.Model(3)->groupId = 3;
    s.p.ApplyGroups(s.Model(0), 5);
    EXPECT_EQ(s.Model(0)->groupId, 5);
    EXPECT_EQ(s.Model(2)->groupId, 5);
    EXPECT_EQ(s.Model(3)->groupId, 5);
    EXPECT_EQ(s.Model(4)->groupId, -1);
    ASSERT_NE(s.p.operations.operation, nullptr);
    EXPECT_EQ(s.p.operations.operation->commands.size(), 3u) << "one command per pickable model";

    s.p.ApplyGroups(s.Model(4), 5); // no group yet: its own file only
    EXPECT_EQ(s.Model(4)->groupId, 5);
    s.p.ApplyGroups(s.Model(4), 5);
    EXPECT_EQ(s.p.operations.operation->commands.size(), 4u) << "already there: nothing";
}

TEST(CollisionFlags, SetObjectCollisionSwitchesTheFileAndWithGroupsTheGroupsFiles)
{
    for (int extraui : {4, 4 | 8}) {
        GroupScene s;
        s.p.overlay.extraui = extraui;
        s.Model(0)->groupId = s.Model(3)->groupId = 2;
        s.p.edit.selected = s.Model(0);
        s.p.SetObjectCollision(0);
        EXPECT_EQ(s.Model(0)->collision, 0u) << extraui;
        EXPECT_EQ(s.Model(1)->collision, 1u) << "a child that cannot be picked keeps its flag";
        EXPECT_EQ(s.Model(3)->collision, extraui & 8 ? 0u : 1u) << "the group's other file, with group behaviour";
        EXPECT_EQ(s.Model(2)->collision, 1u) << "not in the group";
        unsigned char flag = 9;
        s.p.GetObjectCollision(&flag);
        EXPECT_EQ(flag, 0);
    }
}

TEST(CollisionFlags, UpdateCollisionSwitchesTheGroupOnOnceAMemberHasIt)
{
    GroupScene s;
    for (int slot = 0; slot < 5; ++slot)
        s.Model(slot)->collision = 0;
    s.Model(2)->groupId = s.Model(3)->groupId = 6;
    s.p.edit.selected = s.Model(3);
    s.p.UpdateCollision(6);
    EXPECT_EQ(s.Model(3)->collision, 0u) << "no member collides: nothing";
    EXPECT_TRUE(s.p.calls.empty());

    s.Model(2)->collision = 1;
    s.p.UpdateCollision(6);
    EXPECT_EQ(s.Model(3)->collision, 1u);
    EXPECT_EQ(s.Model(4)->collision, 0u);
    EXPECT_EQ(s.p.CallsOf("Fire_OnClick"), std::vector<std::string>{"Fire_OnClick(furn_3)"}) << "the selection changed";
    s.p.UpdateCollision(-1);
}

TEST(CollisionFlags, LockAndCollisionGettersWithoutASelectionAnswerZero)
{
    GroupScene s;
    unsigned char lock = 9, collision = 9;
    s.p.GetObjectLock(&lock);
    s.p.GetObjectCollision(&collision);
    EXPECT_EQ(lock, 0);
    EXPECT_EQ(collision, 0);
    s.p.SetObjectCollision(0); // nothing selected: nothing
    EXPECT_EQ(s.Model(0)->collision, 1u);
    s.p.edit.selected = s.Model(2);
    s.Model(2)->locked = 1;
    s.p.GetObjectLock(&lock);
    EXPECT_EQ(lock, 1);
}

TEST(Alignment, DoAlignPutsTheTargetFlushAgainstTheFacingSide)
{
    EditScene s(2);
    kubModel* selection = s.Model(0);
    kubModel* target = s.Model(1);
    target->UpdateOffset({10, 0, 0}, {0, 0, 0}, {1, 1, 1}); // to the +x side
    s.p.edit.selected = selection;
    s.p.DoAlign(target);
    EXPECT_EQ(s.p.edit.selected, selection) << "the selection is kept";
    EXPECT_NEAR(target->offsetPosition.x, 2.001f, 1e-3) << "its -x face on the selection's +x face";
    EXPECT_NEAR(target->offsetPosition.y, 0.001f, 1e-3);
    EXPECT_NEAR(target->offsetPosition.z, 0, 1e-3);
    EXPECT_EQ(s.p.operations.undoStack.size(), 1u) << "one step";
}

} // namespace
