// Applying the records that follow the placement: groups, wall parents, part records, and the count of merged
// documents. Records come from documents, so the hostile ones (groups out of bounds, wall parents that name no
// wall, part records of files that are gone) must change nothing.

#include <gtest/gtest.h>

#include <climits>

#include "RecordSceneFixture.h"

namespace
{

OBJDATA Record(int32_t file, int32_t id)
{
    OBJDATA record;
    record.fileIndex = file;
    record.objectId = id;
    return record;
}

TEST(ApplyGroups, AGroupIsTheRecordsNumberAfterTheBaseAndTheListGrowsToHoldIt)
{
    struct Case {
        const char* name;
        int32_t group, base;
        size_t listBefore;
        int32_t groupAfter; // of the model; 7 is what it had
        size_t listAfter;
    };
    const Case cases[] = {
        {"group 3 after a base of 5", 3, 5, 5, 8, 9},
        {"group 0 into an empty list", 0, 0, 0, 0, 1},
        {"a number the list holds already", 1, 0, 4, 1, 4},
        {"no group line", -1, 0, 2, 7, 2},
        {"a negative number is refused", -5, 0, 2, 7, 2},
        {"a huge number is refused", 1 << 30, 0, 2, 7, 2},
        {"the largest int is refused", INT32_MAX, 0, 0, 7, 0},
        {"a number past int with the base is refused", 10, INT32_MAX - 5, 0, 7, 0},
    };
    for (const Case& c : cases) {
        RecordScene s;
        s.AddFile("furn_a", 1);
        s.Model(0)->groupId = 7;
        s.p.records.groups.resize(c.listBefore);
        s.p.records.groupCount = c.base;
        OBJDATA record = Record(0, 0);
        record.group = c.group;
        s.p.records.objParams = {record};
        s.p.FixGroup(0);
        EXPECT_EQ(s.Model(0)->groupId, c.groupAfter) << c.name;
        EXPECT_EQ(s.p.records.groups.size(), c.listAfter) << c.name;
    }
}

TEST(ApplyGroups, RecordsThatNameNoModelGroupNothing)
{
    RecordScene s;
    s.AddFile("furn_a", 1);
    s.AddClone(0, 1, 0);
    OBJDATA clone = Record(0, 1), absent = Record(0, 9), noFile = Record(-1, 0);
    clone.group = absent.group = noFile.group = 2;
    s.p.records.objParams = {clone, absent, noFile};
    for (int i = -1; i <= 3; ++i)
        s.p.FixGroup(i);
    EXPECT_TRUE(s.p.records.groups.empty());
    EXPECT_EQ(s.p.objects.FindByIndex(1)->groupId, -1);
}

// Slot 0 a room wall with its plan segment, slot 1 a room wall without one, slot 2 a panel, slot 3 an ordinary
// model, slot 4 the window; the document is of version 1.02.
struct WallScene : RecordScene {
    WallScene()
    {
        AddFile("room", 4);
        Model(0)->roomKind = Model(1)->roomKind = RoomKindWall;
        Model(2)->roomKind = RoomKindWallPanel;
        p.plan.planSegments.resize(1);
        AddFile("wnd1_a", 1);
        p.records.orvMinor = 2;
    }
};

TEST(ApplyWalls, AWallParentMustNameAWallOrAPanel)
{
    struct Case {
        const char* name;
        int32_t towall;
        int32_t parent; // -1 none
    };
    const Case cases[] = {
        {"a room wall with its segment", 0, 0},
        {"a panel", 2, 2},
        {"no towall line keeps what the model had", -1, -1},
        {"a room wall beyond the room's segments", 1, -1},
        {"an ordinary model", 3, -1},
        {"the model itself", 4, -1},
        {"a slot past the table", 99, -1},
        {"a negative slot", -7, -1},
        {"the largest int", INT32_MAX, -1},
    };
    for (const Case& c : cases) {
        WallScene s;
        OBJDATA record = Record(1, 0);
        record.towall = c.towall;
        s.p.records.objParams = {record};
        s.p.FixToWall(0);
        EXPECT_EQ(s.Model(4)->wallParentIndex, c.parent) << c.name;
    }
}

TEST(ApplyWalls, DocumentsBefore102SearchTheWallsInsteadOfReadingTheParent)
{
    WallScene s;
    s.p.records.orvMinor = 1;
    OBJDATA record = Record(1, 0);
    record.towall = 2;
    s.p.records.objParams = {record};
    s.p.FixToWall(0);
    // The window stands at the origin, in room wall 0's frame: the search finds that wall, not the record's panel.
    EXPECT_EQ(s.Model(4)->wallParentIndex, 0) << "the record's wall parent is not used";
}

// Two files: file 0 with models 0 and 1 (parts glass, Glass, frame) and a clone of model 0; file 1 one model.
struct PartScene : RecordScene {
    PartScene()
    {
        AddFile("furn_a", 2);
        AddFile("furn_b", 1);
        AddClone(0, 2, 0);
        for (int32_t slot : {0, 1, 2})
            GiveParts(slot, {"Glass", "glass", "frame", "glass"});
    }
    int32_t Sequence(int32_t slot, int part) { return Model(slot)->attributes[part].sequence; }
};

ATRDATA PartRecord(int32_t file, int32_t id, const char* name, int32_t sequence)
{
    ATRDATA record;
    record.fileIndex = file;
    record.objectId = id;
    std::strncpy(record.name, name, sizeof record.name - 1);
    record.sequence = sequence;
    return record;
}

TEST(ApplyParts, ASequenceGoesToTheFirstPartOfThatExactName)
{
    PartScene s;
    s.p.records.atrParams = {PartRecord(0, 1, "glass", 2)};
    s.p.FixAttribute(0);
    EXPECT_EQ(s.Sequence(1, 1), 2);
    EXPECT_EQ(s.Sequence(1, 0), -1) << "Glass does not match glass";
    EXPECT_EQ(s.Sequence(1, 3), -1) << "only the first part of the name";
    EXPECT_EQ(s.Sequence(0, 1), -1) << "another object of the file";
}

TEST(ApplyParts, ARecordForEveryObjectReachesTheFilesModelsAndNoClone)
{
    PartScene s;
    s.p.records.atrParams = {PartRecord(0, -1, "frame", 4)};
    s.p.FixAttribute(0);
    EXPECT_EQ(s.Sequence(0, 2), 4);
    EXPECT_EQ(s.Sequence(1, 2), 4);
    EXPECT_EQ(s.Sequence(2, 2), -1) << "the other file";
    // A clone has no parts of its own: its model was reached as a model, once.
}

TEST(ApplyParts, RecordsOfFilesThatAreGoneReachNothing)
{
    PartScene s;
    s.p.records.atrParams = {PartRecord(5, -1, "frame", 4), PartRecord(-1, -1, "frame", 4),
                             PartRecord(0, 7, "frame", 4), PartRecord(0, 2, "frame", 4)};
    for (int i = -1; i <= 4; ++i)
        s.p.FixAttribute(i);
    for (int32_t slot : {0, 1, 2})
        EXPECT_EQ(s.Sequence(slot, 2), -1) << "slot " << slot;
}

TEST(ApplyParts, UndoRecordingIsOffWhileAPartRecordAppliesAndOnAfterwards)
{
    struct Case {
        const char* name;
        int32_t extraui;
        bool before, after;
    };
    const Case cases[] = {
        {"undo in use, recording was off", 0x10, false, true},
        {"undo in use, recording was on", 0x10 | 4, true, true},
        {"undo not in use leaves the flag", 0, false, false},
        {"undo not in use leaves it on", 4, true, true},
    };
    for (const Case& c : cases) {
        PartScene s;
        s.p.overlay.extraui = c.extraui;
        s.p.operations.enabled = c.before;
        s.p.records.atrParams = {PartRecord(0, 0, "glass", 1)};
        s.p.FixAttribute(0);
        EXPECT_EQ(s.p.operations.enabled, c.after) << c.name;
    }
}

TEST(ApplyRecords, ObjectsAddedAfterALookupAreFoundToo)
{
    RecordScene s;
    s.AddFile("furn_a", 2);
    EXPECT_EQ(s.p.FindRecordObject(1, 0), nullptr);
    s.AddFile("furn_b", 3);
    EXPECT_EQ(s.p.FindRecordObject(1, 2), s.p.objects.FindByIndex(4));
    EXPECT_EQ(s.p.FindRecordObject(0, 1), s.p.objects.FindByIndex(1));
    s.p.objects.objects[4].reset();
    EXPECT_EQ(s.p.FindRecordObject(1, 2), nullptr) << "an emptied slot";
    s.p.objects.Clear();
    s.AddFile("furn_c", 1);
    EXPECT_EQ(s.p.FindRecordObject(2, 0), s.p.objects.FindByIndex(0)) << "a table emptied and filled again";
    EXPECT_EQ(s.p.FindRecordObject(0, 1), nullptr);
}

TEST(CountMergedOrv, CountsRunsOfEqualOrvIds)
{
    struct Case {
        const char* name;
        std::vector<int32_t> ids;
        int32_t count;
    };
    const Case cases[] = {
        {"runs with files of no document between", {-1, 0, 0, -1, 1, 1, 2}, 3},
        {"an id seen before starts a new run", {0, 1, 0}, 3},
        {"a file of no document does not break a run", {0, -1, 0}, 1},
        {"no files", {}, 0},
        {"no documents", {-1, -1}, 0},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.records.mergedCount = 99;
        for (int32_t id : c.ids) {
            p.scene.files.emplace_back();
            p.scene.files.back().orvId = id;
        }
        p.CountMergedOrv();
        EXPECT_EQ(p.records.mergedCount, c.count) << c.name;
    }
}

} // namespace
