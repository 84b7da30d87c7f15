// Numbering for output: deleted files, member counts of groups and sequences, the dense numbers the documents
// write, the Orv ids by their runs, and the camera snapshot.

#include <gtest/gtest.h>

#include <cstring>

#include "KubMath.h"
#include "RecordSceneFixture.h"

namespace
{

TEST(OutputNumbering, AFileCountsAsDeletedWhenNoneOfItsModelsIsLeft)
{
    RecordScene s;
    s.AddFile("furn_a", 2);
    s.AddFile("furn_b", 1);
    s.AddFile("lights", 0);
    s.p.objects.ReAllocate(s.p.objects.Size() + 1);
    s.p.objects.AddLight(2, 0);
    s.Model(0)->deleted = 1;
    s.Model(2)->deleted = 1;
    s.p.ResetKubDeleted();
    EXPECT_EQ(s.p.scene.files[0].deleted, 0) << "one model of two is left";
    EXPECT_EQ(s.p.scene.files[1].deleted, 1);
    EXPECT_EQ(s.p.scene.files[2].deleted, 1) << "a light does not keep a file alive";
}

TEST(OutputNumbering, GroupsOfTwoOrMoreLiveMembersAreNumberedDensely)
{
    RecordScene s;
    s.AddFile("furn", 8);
    // Group 0: two members, one deleted. Group 1: two live. Group 2: one. Group 3: three.
    const int32_t groupOf[8] = {0, 0, 1, 1, 2, 3, 3, 3};
    for (int32_t slot = 0; slot < 8; ++slot)
        s.Model(slot)->groupId = groupOf[slot];
    s.Model(1)->deleted = 1;
    s.p.records.groups.resize(5); // group 4 has no members
    s.p.ResetGroup();
    const int32_t counts[5] = {1, 2, 1, 3, 0};
    const int32_t numbers[5] = {-1, 0, -1, 1, -1};
    for (int32_t g = 0; g < 5; ++g) {
        EXPECT_EQ(s.p.records.groups[g].count, counts[g]) << "group " << g;
        EXPECT_EQ(s.p.GetUndeletedGroup(g), numbers[g]) << "group " << g;
    }
    EXPECT_EQ(s.p.GetUndeletedGroup(-1), -1);
    EXPECT_EQ(s.p.GetUndeletedGroup(5), -1) << "past the list";
    // An entry appended since the recount has no members yet; the others keep their numbers.
    s.p.records.groups.emplace_back();
    EXPECT_EQ(s.p.GetUndeletedGroup(3), 1);
    EXPECT_EQ(s.p.GetUndeletedGroup(5), -1);
}

TEST(OutputNumbering, PillarsAndBeamsCountTheirPartsOnce)
{
    struct Case {
        const char* name;
        const char* model;
        int32_t count;
    };
    // Parts a, b1 and c, all in sequence 4.
    const Case cases[] = {
        {"a pillar: the first part without a b and the first with one", "pillar_1", 2},
        {"a pillar that is also a beam", "beam_pillar", 2},
        {"a beam: its first part", "beam_2", 1},
        {"any other model: every part", "shelf", 3},
        {"case as written", "Pillar", 3},
    };
    for (const Case& c : cases) {
        RecordScene s;
        s.AddFile("furn", 1);
        std::strncpy(s.Model(0)->name, c.model, 15);
        s.GiveParts(0, {"a", "b1", "c"});
        for (int part = 0; part < 3; ++part)
            s.Model(0)->attributes[part].sequence = 4;
        s.p.records.sequences.resize(5);
        s.p.ResetSequence();
        EXPECT_EQ(s.p.records.sequences[4].count, c.count) << c.name;
    }
}

TEST(OutputNumbering, SequenceNumbersPastTheTableAreNotCounted)
{
    RecordScene s;
    s.AddFile("furn", 2);
    s.GiveParts(0, {"a", "b", "c"});
    s.GiveParts(1, {"a"});
    s.Model(0)->attributes[0].sequence = 1;
    s.Model(0)->attributes[1].sequence = 1 << 30;
    s.Model(0)->attributes[2].sequence = -9;
    s.Model(1)->attributes[0].sequence = 1;
    s.p.records.sequences.resize(2);
    s.p.ResetSequence();
    ASSERT_EQ(s.p.records.sequences.size(), 2u);
    EXPECT_EQ(s.p.records.sequences[1].count, 2);
    EXPECT_EQ(s.p.GetUndeletedSequence(1), 0);
    EXPECT_EQ(s.p.GetUndeletedSequence(1 << 30), -1);
    EXPECT_EQ(s.p.GetUndeletedSequence(-9), -1);
}

TEST(OutputNumbering, OrvIdsAreNumberedByTheirRunsAmongLiveFiles)
{
    struct Case {
        const char* name;
        std::vector<int32_t> ids;
        std::vector<int32_t> deleted;
        int32_t asked, number;
    };
    const Case cases[] = {
        {"the first run", {-1, 3, 3, 7, 3}, {}, 3, 0},
        {"the second run", {-1, 3, 3, 7, 3}, {}, 7, 1},
        {"none", {-1, 3, 3, 7, 3}, {}, -1, -1},
        {"an id no file holds: the runs minus one", {-1, 3, 3, 7, 3}, {}, 9, 2},
        {"a deleted file is passed over", {3, 5, 7}, {1}, 7, 1},
        {"no files", {}, {}, 3, -1},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        for (int32_t id : c.ids) {
            p.scene.files.emplace_back();
            p.scene.files.back().orvId = id;
        }
        for (int32_t i : c.deleted)
            p.scene.files[i].deleted = 1;
        EXPECT_EQ(p.GetUndeletedOrvId(c.asked), c.number) << c.name;
    }
}

TEST(OutputNumbering, TheSnapshotTakesTheWalkViewCameraOutsideTheWalkViewAndTheOrbitInIt)
{
    struct Case {
        const char* name;
        int32_t viewMode, cameraMode, topView, walkMode;
        bool fromWalkView;
        int32_t orbit;
    };
    const Case cases[] = {
        {"walk view", 1, 0, 0, 0, false, 0},
        {"overview orbit in the walk view", 1, 0, 0, 5, false, 1},
        {"overview: the kept walk camera, no orbit", 2, 0, 0, 5, true, 0},
        {"plan view", 0, 1, 1, 0, true, 0},
        {"camera mode without the top view", 0, 1, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.view.viewMode = c.viewMode;
        p.camera.cameraMode = c.cameraMode;
        p.camera.topView = c.topView;
        p.nav.walkthroughmode = c.walkMode;
        p.view.orbitDistance = 250;
        p.camera.cameraMatrix = p.camera.savedCameraMatrix = IDENTITYMATRIX;
        p.camera.cameraMatrix._41 = 1;
        p.camera.cameraMatrix._43 = 3;
        p.camera.savedCameraMatrix._41 = 10;
        p.camera.savedCameraMatrix._43 = 30;
        const CameraData snapshot = p.GetCameraData();
        const float x = c.fromWalkView ? 10 : 1, z = c.fromWalkView ? -30 : -3;
        EXPECT_FLOAT_EQ(snapshot.position.x, x) << c.name;
        EXPECT_FLOAT_EQ(snapshot.position.z, z) << c.name << ": z with the scene files' sign";
        EXPECT_EQ(snapshot.orbit, c.orbit) << c.name;
        EXPECT_FLOAT_EQ(snapshot.orbitDistance, c.orbit ? 250.0f : 0.0f) << c.name;
    }
}

} // namespace
