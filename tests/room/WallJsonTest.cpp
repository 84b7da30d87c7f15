// Writing a built JSON-form room's walls, floors and ceilings back as the objects of its room texts, and the
// selected wall for the page.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "JsonRoomRig.h"
#include "KubJson.h"
#include "Room/WallParts.h"
#include "SceneObject.h"

namespace
{

using namespace jsonroom;

std::string WallText(CQenPlyr& player, const kubModel& wall)
{
    kubjson::Object out;
    player.WallToJSON(&wall, out);
    return kubjson::Serialize(kubjson::Value(out));
}

std::string FlatText(CQenPlyr& player, const kubModel& model, bool ceiling)
{
    kubjson::Object out;
    if (ceiling)
        player.CeilingToJSON(&model, out);
    else
        player.FloorToJSON(&model, out);
    return kubjson::Serialize(kubjson::Value(out));
}

std::string WallParameter(CQenPlyr& player)
{
    char* text = reinterpret_cast<char*>(1);
    player.GetWallParameter(&text);
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string("(null)");
}

// A rectangle whose first wall carries an opening, textures with a package, metadata and base strips, and whose
// two parts share a sequence; the floor is turned and has a texture.
RoomTexts DressedRoom()
{
    RoomTexts texts = Rectangle();
    const std::string first = Wall(
        "front", 0, 1, R"("voids":[[50,200,150,20]])",
        R"({"r":{"tex":"brick.jpg:walls.zup","spc":"shine.jpg","meta":"a:b","seq":3,"btex":"tile.jpg","bheight":30},)"
        R"("l":{"seq":3},"t":{"meta":"top"}})");
    texts.walls = "[" + first + "," + Wall("w1", 1, 2) + "," + Wall("w2", 2, 3) + "," + Wall("w3", 3, 0) + "]";
    texts.floors = R"([{"name":"floor","pts":[0,1,2,3],"tex":"oak.jpg","ang":90,"ref":25,"meta":"f:g","seq":1}])";
    texts.ceilings = R"([{"name":"ceiling","pts":[0,1,2,3],"height":250,"tex":"plaster.jpg","spc":"gloss.jpg"}])";
    return texts;
}

// The dressed room built, its sequences (up to 3) counted.
class WallJson : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.Build(DressedRoom());
        ASSERT_EQ(rig.Built(), 1);
        p.records.sequences.resize(4);
        p.ResetSequence();
    }

    RoomRig rig;
    CQenPlyr& p = rig.player;
};

TEST_F(WallJson, AWallComesBackAsItsRoomTextWroteIt)
{

    // The walls f, c, t and b show the builder's plain textures; the shared sequence is the only one, number 0;
    // the name given to the builder comes back without the model's "n".
    EXPECT_EQ(WallText(p, rig.Model(0)),
              R"({"attr":{"b":{"spc":"nospec.jpg","tex":"wall_00.jpg"},)"
              R"("c":{"bheight":0,"bspc":"nospec.jpg","btex":"wall_00.jpg","spc":"nospec.jpg","tex":"wall_00.jpg"},)"
              R"("f":{"bheight":0,"bspc":"nospec.jpg","btex":"wall_00.jpg","spc":"nospec.jpg","tex":"wall_00.jpg"},)"
              R"("l":{"bheight":0,"seq":0},)"
              R"("r":{"bheight":30,"btex":"tile.jpg","meta":"a:b","seq":0,"spc":"shine.jpg",)"
              R"("tex":"brick.jpg:walls.zup"},)"
              R"("t":{"meta":"top","spc":"nospec.jpg","tex":"wall_00.jpg"}},)"
              R"("height":240,"name":"front","pts":[0,1],"thick":10,"voids":[[50,200,150,20]],"width":400})");
    // No opening: no voids key.
    EXPECT_EQ(WallText(p, rig.Model(1)).find("voids"), std::string::npos);

    // A sequence left with one member is not written.
    rig.Model(0).attributes[WallL].sequence = -1;
    rig.Model(0).attributes[WallLBase].sequence = -1;
    rig.Model(0).attributes[WallRBase].sequence = -1;
    p.ResetSequence();
    const std::string alone = WallText(p, rig.Model(0));
    EXPECT_EQ(alone.find("seq"), std::string::npos) << alone;
}

TEST_F(WallJson, WritersOnlyAddKeys)
{
    kubjson::Object out;
    out["name"] = kubjson::Value(std::string("kept"));
    rig.player.WallToJSON(&rig.Model(0), out);
    const std::string once = kubjson::Serialize(kubjson::Value(out));
    rig.player.WallToJSON(&rig.Model(0), out);
    EXPECT_EQ(kubjson::Serialize(kubjson::Value(out)), once);
    EXPECT_NE(once.find(R"("name":"kept")"), std::string::npos);
}

TEST_F(WallJson, FloorsAndCeilings)
{
    int floorSlot = -1, ceilingSlot = -1;
    for (int slot = 0; rig.IsModel(slot); ++slot) {
        if (rig.Model(slot).roomKind == RoomKindFloor) floorSlot = slot;
        if (rig.Model(slot).roomKind == RoomKindCeiling) ceilingSlot = slot;
    }
    ASSERT_GE(floorSlot, 0);
    ASSERT_GE(ceilingSlot, 0);
    // The sequence of the floor alone is not counted; the turn comes back in degrees (from the single-precision
    // product, so not quite 90), the reflectivity in percent.
    const std::string floorText = FlatText(p, rig.Model(floorSlot), false);
    kubjson::Value floor;
    ASSERT_TRUE(kubjson::Parse(floorText, floor)) << floorText;
    double angle = 0;
    ASSERT_TRUE(kubjson::GetNumber(floor, "ang", angle)) << floorText;
    EXPECT_NEAR(angle, 90.0, 1e-5);
    floor.get<kubjson::Object>().erase("ang");
    EXPECT_EQ(kubjson::Serialize(floor),
              R"({"meta":"f:g","name":"floor","pts":[0,1,2,3],"ref":25,"tex":"oak.jpg"})");
    EXPECT_EQ(FlatText(p, rig.Model(ceilingSlot), true),
              R"({"height":250,"name":"ceiling","pts":[0,1,2,3],"spc":"gloss.jpg","tex":"plaster.jpg"})");

    // No turn: no ang; no reflectivity: ref 0 all the same.
    kubAttribute& floorPart = rig.Model(floorSlot).attributes[0];
    floorPart.textureAngle = 0;
    floorPart.reflection = 0;
    const std::string plain = FlatText(p, rig.Model(floorSlot), false);
    EXPECT_EQ(plain.find("ang"), std::string::npos) << plain;
    EXPECT_NE(plain.find(R"("ref":0)"), std::string::npos) << plain;
}

TEST_F(WallJson, GetWallParameterAnswersOnlyForAWall)
{
    p.edit.selected = nullptr;
    EXPECT_EQ(WallParameter(p), "(null)");
    for (int slot = 0; rig.IsModel(slot); ++slot) {
        p.edit.selected = &rig.Model(slot);
        const uint32_t kind = rig.Model(slot).roomKind;
        const std::string expected = kind == RoomKindWall ? WallText(p, rig.Model(slot)) : "(null)";
        EXPECT_EQ(WallParameter(p), expected) << "slot " << slot;
    }

    // A free-standing panel: named as it is, its points are its own two.
    p.objects.ReAllocate(p.objects.Size() + 1);
    kubModel* panel = p.objects.AddModel(1, 0);
    std::strcpy(panel->name, "screen");
    panel->roomKind = RoomKindWallPanel;
    panel->Create(WallPartCount, 0, nullptr);
    panel->segmentCount = 1;
    panel->segments.reset(new kubSegment[1]{kubSegment(0, 0, 1, 1)});
    panel->segments[0].length = 180;
    panel->height = 200;
    panel->thickness = 14;
    p.edit.selected = panel;
    EXPECT_EQ(WallParameter(p), R"({"attr":{"b":{},"c":{"bheight":0},"f":{"bheight":0},"l":{"bheight":0},)"
                                R"("r":{"bheight":0},"t":{}},"height":200,"name":"screen","pts":[0,1],"thick":14,)"
                                R"("width":180})");

    // What the page gets is a text SetWallParameter takes back unchanged.
    p.edit.selected = &rig.Model(0);
    const std::string before = WallParameter(p);
    p.SetWallParameter(&rig.Model(0), before.c_str());
    EXPECT_EQ(WallParameter(p), before);
}

TEST_F(WallJson, GetWallParameterWritesTheSystemsNumberForm)
{
    // Values a float does not hold exactly come out with six decimals, whole ones as integers.
    kubModel& wall = rig.Model(0);
    wall.thickness = 0.1f;
    wall.height = 240.7f;
    wall.baseHeights[kubModel::BaseR] = 30.0000019f;
    p.edit.selected = &wall;
    const std::string text = WallParameter(p);
    for (const char* expected : {R"("thick":0.100000,)", R"("height":240.699997,)", R"("bheight":30,)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
}

} // namespace
