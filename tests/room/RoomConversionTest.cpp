// Rewriting a string-form room in the JSON form: the texts a whole room turns into, and the rooms that would lose
// something (curved walls, several floor loops, a package behind a URL, a room that does not build) kept as they are.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "JsonRoomRig.h"
#include "SceneObject.h"

namespace
{

struct Texts {
    std::string points = "0,0,400,0,400,300,0,300";
    std::string walls = "0,0,1,1,1,1,2,2,2,2,3,3,3,3,0,0";
    std::string floors = "0,1,2,3,0";
    std::string attrs = "w0,paper.jpg,,skirting.jpg,8,w1,a.jpg:pk.zup:m1:m2:m3:7,s.jpg,a.jpg:pk.zup,12.5,"
                        "w2,a,,b,8,w3,a,,b,8,fl,oak.jpg:pk.zup:x:y,s.jpg,30,90,cl,plaster.jpg,cs.jpg,0,0";
};

class Conversion : public jsonroom::RoomRig
{
public:
    void Convert(const Texts& t)
    {
        player.room.roomPoints = t.points;
        player.room.roomWalls = t.walls;
        player.room.roomFloors = t.floors;
        player.room.roomAttrs = t.attrs;
        player.room.roomHeight = 250;
        player.scene.files[0].kind = 4; // as the document reader marks it before converting
        player.ConvertToMadori2();
    }
};

TEST(RoomConversion, AWholeRoomBecomesTheJsonForm)
{
    Conversion c;
    c.Convert(Texts());
    const RoomState& room = c.player.room;
    EXPECT_EQ(c.player.plan.madoriConverted, 2);
    EXPECT_EQ(c.player.scene.files[0].kind, 4);
    EXPECT_TRUE(room.roomPoints.empty() && room.roomWalls.empty() && room.roomFloors.empty() && room.roomAttrs.empty());
    EXPECT_EQ(room.room2Points, "[[0,0],[400,0],[400,300],[0,300]]");
    const std::string side_l =
        R"("l":{"bheight":0,"bspc":"nospec.jpg","btex":"wall_00.jpg","spc":"nospec.jpg","tex":"wall_00.jpg"})";
    const std::string wall0 = R"({"attr":{)" + side_l +
                              R"(,"r":{"bheight":8,"bspc":"","btex":"skirting.jpg","spc":"","tex":"paper.jpg"}},)"
                              R"("height":250,"name":"w0","pts":[0,1],"thick":0.100000})";
    // The strip of the wall's own texture gets no height; the sequence number is carried.
    const std::string wall1 = R"({"attr":{)" + side_l +
                              R"(,"r":{"bheight":0,"bspc":"s.jpg","btex":"a.jpg:pk.zup","meta":"m1:m2:m3",)"
                              R"("seq":7,"spc":"s.jpg","tex":"a.jpg:pk.zup"}},"height":250,"name":"w1","pts":[1,2],)"
                              R"("thick":0.100000})";
    EXPECT_EQ(room.room2Walls.substr(0, wall0.size() + wall1.size() + 3), "[" + wall0 + "," + wall1 + ",");
    EXPECT_EQ(room.room2Floors,
              R"([{"ang":90,"meta":"x:y","name":"fl","pts":[0,1,2,3],"ref":30,"tex":"oak.jpg:pk.zup"}])");
    EXPECT_EQ(room.room2Ceilings,
              R"([{"ang":0,"height":250,"name":"cl","pts":[0,1,2,3],"spc":"cs.jpg","tex":"plaster.jpg"}])");

    // And the JSON-form builder takes it.
    c.player.room.roomPackage = "http://example.test/rooms/room.zup";
    c.player.CreateMadori2();
    EXPECT_EQ(c.Built(), 1);
    EXPECT_TRUE(c.Errors().empty());
}

TEST(RoomConversion, RoomsThatWouldLoseSomethingStayInTheStringForm)
{
    struct Case {
        const char* name;
        void (*change)(Texts&);
    };
    const Case cases[] = {
        {"curved wall",
         [](Texts& t) {
             t.points += ",100,-80,300,-80";
             t.walls = "0,4,5,1,1,1,2,2,2,2,3,3,3,3,0,0";
             t.floors = "0,4,5,1,2,3,0";
         }},
        {"two floor loops",
         [](Texts& t) {
             t.floors = "0,1,2,3,0,0,1,2,3,0";
             t.attrs.insert(t.attrs.rfind("cl,"), "f2,o,,0,0,");
         }},
        {"no floor", [](Texts& t) { t.attrs.erase(t.attrs.find("fl,"), t.attrs.rfind("cl,") - t.attrs.find("fl,")); }},
        {"package behind a URL", [](Texts& t) { t.attrs.replace(0, 12, "w0,http://host.test/paper.jpg:pk.zup"); }},
        {"base strip package behind a URL",
         [](Texts& t) { t.attrs.replace(t.attrs.find("skirting.jpg"), 12, "http://h.test/s.jpg:p.zup"); }},
        {"floor loop running the other way", [](Texts& t) { t.floors = "0,3,2,1,0"; }},
        {"a room that does not build", [](Texts& t) { t.points += ",7"; }},
    };
    for (const Case& k : cases) {
        Conversion c;
        Texts t;
        k.change(t);
        c.Convert(t);
        EXPECT_EQ(c.player.scene.files[0].kind, 2) << k.name;
        EXPECT_EQ(c.player.plan.madoriConverted, 0) << k.name;
        EXPECT_EQ(c.player.room.roomPoints, t.points) << k.name;
        EXPECT_EQ(c.player.room.roomAttrs, t.attrs) << k.name;
        EXPECT_TRUE(c.player.room.room2Walls.empty()) << k.name;
    }
}

// ---- Sequence numbers ----

// The sequences of a room's parts: each wall's face and base strip, the floor and the ceiling.
struct PartSequences {
    std::vector<int32_t> faces, strips;
    int32_t floor = -1, ceiling = -1;
};

bool operator==(const PartSequences& a, const PartSequences& b)
{
    return a.faces == b.faces && a.strips == b.strips && a.floor == b.floor && a.ceiling == b.ceiling;
}

std::ostream& operator<<(std::ostream& out, const PartSequences& s)
{
    out << "faces";
    for (int32_t f : s.faces)
        out << " " << f;
    out << ", strips";
    for (int32_t b : s.strips)
        out << " " << b;
    return out << ", floor " << s.floor << ", ceiling " << s.ceiling;
}

// The string-form room of one model: a part per record, then a base strip per wall.
PartSequences StringFormSequences(CQenPlyr& p, size_t walls)
{
    PartSequences out;
    for (const auto& slot : p.objects.objects) {
        if (!slot || slot->kind != KUB_MODEL) continue;
        const kubModel& room = static_cast<const kubModel&>(*slot);
        if (room.roomKind != RoomKindMadori) continue;
        const size_t records = room.attributeCount - walls;
        for (size_t s = 0; s < walls; ++s) {
            out.faces.push_back(room.attributes[s].sequence);
            out.strips.push_back(room.attributes[records + s].sequence);
        }
        out.floor = room.attributes[walls].sequence;
        out.ceiling = room.attributes[records - 1].sequence;
    }
    return out;
}

// The JSON-form room: a model per wall (face R first, its strip R_b next), floor and ceiling.
PartSequences JsonFormSequences(CQenPlyr& p)
{
    PartSequences out;
    for (const auto& slot : p.objects.objects) {
        if (!slot || slot->kind != KUB_MODEL) continue;
        const kubModel& model = static_cast<const kubModel&>(*slot);
        if (model.roomKind == RoomKindWall) {
            out.faces.push_back(model.attributes[0].sequence);
            out.strips.push_back(model.attributes[1].sequence);
        } else if (model.roomKind == RoomKindFloor) {
            out.floor = model.attributes[0].sequence;
        } else if (model.roomKind == RoomKindCeiling) {
            out.ceiling = model.attributes[0].sequence;
        }
    }
    return out;
}

TEST(RoomConversion, TheConvertedRoomsPartsKeepTheirSequences)
{
    Texts t;
    // Sequences on faces, strips, the floor and the ceiling; one beyond what a room may use and a negative one.
    t.attrs =
        "w0,paper.jpg:::::3,,skirting.jpg:::::4,8,w1,a.jpg:pk.zup:m1:m2:m3:7,s.jpg,a.jpg:pk.zup,12.5,"
        "w2,a:::::70000,,b:::::-2,8,w3,a,,b,8,fl,oak.jpg:pk.zup:x:y::5,s.jpg,30,90,cl,plaster.jpg:::::6,cs.jpg,0,0";
    const std::string package = "http://example.test/rooms/room.zup";

    Conversion asStrings;
    asStrings.player.room.roomPoints = t.points;
    asStrings.player.room.roomWalls = t.walls;
    asStrings.player.room.roomFloors = t.floors;
    asStrings.player.room.roomAttrs = t.attrs;
    asStrings.player.room.roomHeight = 250;
    asStrings.player.room.roomPackage = package;
    asStrings.player.CreateMadori();
    const PartSequences built = StringFormSequences(asStrings.player, 4);
    const PartSequences expected{{3, 7, -1, -1}, {4, -1, -1, -1}, 5, 6};
    EXPECT_EQ(built, expected) << "the string form's own build";
    EXPECT_EQ(asStrings.player.records.sequences.size(), 8u) << "the table holds sequence 7, and no more";

    Conversion converted;
    converted.Convert(t);
    EXPECT_EQ(converted.player.plan.madoriConverted, 2);
    EXPECT_EQ(converted.player.scene.files[0].kind, 4);
    converted.player.room.roomPackage = package;
    converted.player.CreateMadori2();
    ASSERT_EQ(converted.Built(), 1);
    EXPECT_EQ(JsonFormSequences(converted.player), built);
    EXPECT_EQ(converted.player.records.sequences.size(), 8u);
}

} // namespace
