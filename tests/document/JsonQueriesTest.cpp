// The page's JSON queries on scenes built in code: the selected object's parameters, groups, sequences and the
// part names of a room's surfaces.

#include <gtest/gtest.h>

#include <string>

#include "RecordSceneFixture.h"

namespace
{

// The answer is taken over and freed with array delete. Null becomes "(null)" so that no answer
// differs from an empty one.
std::string Text(char* out)
{
    if (!out) return "(null)";
    std::string text(out);
    delete[] out;
    return text;
}

// Each wrapper starts the out pointer at null, so a query that writes nothing reads as "(null)".
struct Queries : RecordScene {
    std::string ObjectParameter()
    {
        char* out = nullptr;
        p.GetObjectParameter(&out);
        return Text(out);
    }
    std::string GroupList()
    {
        char* out = nullptr;
        p.GetGroupList(&out);
        return Text(out);
    }
    std::string GrpData()
    {
        char* out = nullptr;
        p.GetGrpData(&out);
        return Text(out);
    }
    std::string Sequence(int32_t object, const char* name)
    {
        char* out = nullptr;
        p.GetSequence(object, name, &out);
        return Text(out);
    }
    std::string Attributes(int32_t kind, const char* name = "")
    {
        char* out = nullptr;
        p.GetAttributeList(kind, name, &out);
        return Text(out);
    }
};

// After selecting the model, GroupList still answers nothing because the model has no group.
// GrpData lists the selection alone, flagged selected.
TEST(JsonQueries, NothingSelectedAnswersNothing)
{
    Queries q;
    q.AddFile("a", 1);
    EXPECT_EQ(q.ObjectParameter(), "(null)");
    EXPECT_EQ(q.GroupList(), "(null)");
    EXPECT_EQ(q.GrpData(), "(null)");
    q.p.edit.selected = q.Model(0);
    EXPECT_EQ(q.GroupList(), "(null)") << "no group";
    EXPECT_EQ(q.GrpData(), "[{\"index\":0,\"name\":\"a_0\",\"selected\":true}]");
}

// "anim" holds the file's click-triggered animation groups, sorted and without repeats. Groups 3
// and 1 come from model 0, group 5 is dropped by its trigger mask, and model 1's 3 repeats, giving
// [1,3]. The offset {100,0,50} divided by unitScale 10 gives [10,0,-5], with z negated.
TEST(JsonQueries, ObjectParameterInUserUnitsWithTheFilesAnimations)
{
    Queries q;
    q.AddFile("a", 2);
    q.GiveParts(0, {"p0", "p1", "p2"});
    q.GiveParts(1, {"q0"});
    q.p.scene.unitScale = 10;
    kubModel& m = *q.Model(0);
    m.offsetPosition = {100, 0, 50};
    m.attributes[0].animationGroup = 3;
    m.attributes[1].animationGroup = 1;
    m.attributes[2].animationGroup = 5;
    m.attributes[2].triggerMask = 4; // not by a click
    q.Model(1)->attributes[0].animationGroup = 3;
    q.p.edit.selected = &m;
    const std::string text = q.ObjectParameter();
    // Only the prefix up to "rot" is compared, 49 characters.
    EXPECT_EQ(text.substr(0, 49), "{\"anim\":[1,3],\"name\":\"a_0\",\"pos\":[10,0,-5],\"rot\":") << text;
    EXPECT_NE(text.find("\"towall\":-1}"), std::string::npos) << text;
    EXPECT_EQ(text.find("wallname"), std::string::npos);
}

// Model 1 is deleted and drops out. The clone is listed under its source's name "a_0", with the
// file's metadata as "meta" and its own as "ometa". GrpData gives the same members as a bare
// array, with the selection flagged.
TEST(JsonQueries, GroupsListLiveMembersWithClonesUnderTheirSourcesName)
{
    Queries q;
    q.AddFile("a", 2);
    q.AddClone(0, 2, 0);
    q.p.scene.files[0].metadata = "fm";
    q.Model(0)->groupId = 1;
    q.Model(1)->groupId = 1;
    q.Model(1)->deleted = 1;
    kubObject& clone = *q.p.objects.FindByIndex(2);
    clone.groupId = 1;
    clone.metadata = "om";
    q.p.edit.selected = q.Model(0);
    EXPECT_EQ(q.GroupList(), "{\"group\":[{\"index\":0,\"meta\":\"fm\",\"name\":\"a_0\"},"
                             "{\"index\":2,\"meta\":\"fm\",\"name\":\"a_0\",\"ometa\":\"om\"}]}");
    EXPECT_EQ(q.GrpData(), "[{\"index\":0,\"meta\":\"fm\",\"name\":\"a_0\",\"selected\":true},"
                           "{\"index\":2,\"meta\":\"fm\",\"name\":\"a_0\",\"ometa\":\"om\"}]");
}

// The part name is matched case-sensitively. Every live part with the same sequence number 4 is
// gathered, by object index, with "meta" only when non-empty. An object argument of -1 or 2 gives
// the same list, while 3, past the three models, gives none.
TEST(JsonQueries, SequencesGatherThePartsOfTheNamedPartsSequence)
{
    Queries q;
    q.AddFile("a", 2);
    q.AddFile("b", 1);
    q.GiveParts(0, {"x", "y"});
    q.GiveParts(1, {"x"});
    q.GiveParts(2, {"z", "y"});
    q.Model(0)->attributes[1].sequence = 4;
    q.Model(2)->attributes[1].sequence = 4;
    q.Model(2)->attributes[1].metadata = "m";
    q.Model(1)->attributes[0].sequence = -1;
    const std::string both = "[{\"index\":0,\"name\":\"y\"},{\"index\":2,\"meta\":\"m\",\"name\":\"y\"}]";
    EXPECT_EQ(q.Sequence(-1, "y"), both);
    EXPECT_EQ(q.Sequence(2, "y"), both);
    EXPECT_EQ(q.Sequence(-1, "x"), "(null)") << "only on parts without a sequence";
    EXPECT_EQ(q.Sequence(-1, "Y"), "(null)");
    EXPECT_EQ(q.Sequence(3, "y"), "(null)");
    q.Model(2)->deleted = 1;
    EXPECT_EQ(q.Sequence(-1, "y"), "[{\"index\":0,\"name\":\"y\"}]");
}

// With no file there is no answer. In a plain scene file's room, kind 0 gives wl_a and wall_x, 4
// gives fl_1, 5 gives ceiling and 3 gives nothing. Kind 9 lists every part in model order.
TEST(JsonQueries, AttributeListsOfARoomModelledInASceneFile)
{
    Queries q;
    EXPECT_EQ(q.Attributes(0), "(null)") << "no file";
    q.AddFile("room", 1);
    q.GiveParts(0, {"wl_a", "wall_x", "wl_a_b", "fl_1", "ceiling", "other"});
    EXPECT_EQ(q.Attributes(0), "{\"attrs\":[\"wl_a\",\"wall_x\"]}");
    EXPECT_EQ(q.Attributes(4), "{\"attrs\":[\"fl_1\"]}");
    EXPECT_EQ(q.Attributes(5), "{\"attrs\":[\"ceiling\"]}");
    EXPECT_EQ(q.Attributes(3), "(null)");
    EXPECT_EQ(q.Attributes(9), "{\"attrs\":[\"wl_a\",\"wall_x\",\"wl_a_b\",\"fl_1\",\"ceiling\",\"other\"]}");
}

// Segment 0 has floor slot 2 on its forward side and segment 1 has it on its backward side. Kind 1
// and a matching floor name give the faces turned to that floor, w0f and w1b. Kind 3 gives the
// opposite faces. The middle "x" parts are never listed.
TEST(JsonQueries, AttributeListsOfAJsonFormRoomFollowTheSegmentsFloors)
{
    Queries q;
    q.AddFile("room", 3); // slots 0, 1: walls; slot 2: a floor
    q.p.scene.files[0].kind = 4;
    q.GiveParts(0, {"w0f", "w0x", "w0b"});
    q.GiveParts(1, {"w1f", "w1x", "w1b"});
    q.GiveParts(2, {"floorA"});
    q.Model(0)->roomKind = q.Model(1)->roomKind = RoomKindWall;
    q.Model(2)->roomKind = RoomKindFloor;
    // The segments line up with wall slots 0 and 1.
    q.p.plan.planSegments.resize(2);
    q.p.plan.planSegments[0].builderLinks[kubSegment::LinkForwardFloor] = 2;
    q.p.plan.planSegments[1].builderLinks[kubSegment::LinkBackwardFloor] = 2;
    EXPECT_EQ(q.Attributes(0), "{\"attrs\":[\"w0f\",\"w0b\",\"w1f\",\"w1b\"]}");
    EXPECT_EQ(q.Attributes(1), "{\"attrs\":[\"w0f\",\"w1b\"]}");
    EXPECT_EQ(q.Attributes(2, "floorA"), "{\"attrs\":[\"w0f\",\"w1b\"]}");
    EXPECT_EQ(q.Attributes(2, "floorB"), "{\"attrs\":[]}");
    EXPECT_EQ(q.Attributes(3), "{\"attrs\":[\"w0b\",\"w1f\"]}");
    EXPECT_EQ(q.Attributes(4), "{\"attrs\":[\"floorA\"]}");
}

} // namespace
