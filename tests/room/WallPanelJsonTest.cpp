// Wall panels rewritten as walls of a JSON-form room: which files convert, the wall object's keys (sizes, ends,
// voids, textures), the record lists renumbered and the texts written in the system's compact form.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KubJson.h"
#include "TestPlayer.h"

namespace
{

class PanelConversion : public ::testing::Test
{
protected:
    // A JSON-form room of four walls over six points, then the files named.
    void Room(const std::vector<std::string>& files)
    {
        KUBDATA room;
        room.kind = 4;
        p.scene.files.push_back(room);
        for (const std::string& name : files) {
            KUBDATA file;
            file.fileName = name;
            p.scene.files.push_back(file);
        }
        p.room.room2Walls = "[{\"name\":\"a\"},{\"name\":\"b\"},{\"name\":\"c\"},{\"name\":\"d\"}]";
        p.room.room2Points = "[[0,0],[1,0],[1,1],[0,1],[2,2],[3,3]]";
    }
    OBJDATA& Object(int32_t file)
    {
        OBJDATA record;
        record.fileIndex = file;
        p.records.objParams.push_back(record);
        return p.records.objParams.back();
    }
    ATRDATA& Part(int32_t file, const char* name)
    {
        ATRDATA record;
        record.fileIndex = file;
        std::strncpy(record.name, name, sizeof record.name - 1);
        p.records.atrParams.push_back(record);
        return p.records.atrParams.back();
    }
    kubjson::Array Walls() const { return Parsed(p.room.room2Walls); }
    kubjson::Array Points() const { return Parsed(p.room.room2Points); }
    static kubjson::Array Parsed(const std::string& text)
    {
        kubjson::Value v;
        EXPECT_TRUE(kubjson::Parse(text, v)) << text;
        return kubjson::AsArray(v) ? *kubjson::AsArray(v) : kubjson::Array();
    }
    static std::string Side(const kubjson::Value& wall, const char* side, const char* key)
    {
        const kubjson::Object* attr = kubjson::FindObject(wall, "attr");
        std::string out = "(missing)";
        if (attr && attr->count(side)) kubjson::GetString(attr->at(side), key, out);
        return out;
    }

    TestPlayer p;
};

TEST_F(PanelConversion, APanelBecomesTheNextWallWithTwoNewPoints)
{
    Room({"furn_a.kub", "furn_b.kub", "/scenes/dwall.kub", "furn_c.kub"});
    Object(1).objectId = 11;
    Object(3);
    Object(4).objectId = 44;
    Part(3, "dwall_R");
    Part(4, "leg").objectId = 44;

    p.ConvertDWallToMadori2();
    ASSERT_EQ(p.scene.files.size(), 4u);
    EXPECT_EQ(p.scene.files[3].fileName, "furn_c.kub") << "the records after the panel's move down";
    ASSERT_EQ(p.records.objParams.size(), 2u);
    EXPECT_EQ(p.records.objParams[0].fileIndex, 1);
    EXPECT_EQ(p.records.objParams[1].fileIndex, 3);
    EXPECT_EQ(p.records.objParams[1].objectId, 44);
    ASSERT_EQ(p.records.atrParams.size(), 1u);
    EXPECT_EQ(p.records.atrParams[0].fileIndex, 3);

    const kubjson::Array walls = Walls();
    ASSERT_EQ(walls.size(), 5u);
    std::string name;
    EXPECT_TRUE(kubjson::GetString(walls[4], "name", name));
    EXPECT_EQ(name, "wall_004");
    EXPECT_EQ(kubjson::Serialize(*kubjson::Find(walls[4], "pts")), "[6,7]");
    EXPECT_EQ(Points().size(), 8u);
    EXPECT_EQ(Side(walls[0], "r", "tex"), "(missing)") << "the room's walls are kept as they were";
}

TEST_F(PanelConversion, TheWallObjectOfADefaultPanelAsWritten)
{
    Room({"dwall.kub"});
    p.room.room2Walls = "null";
    p.room.room2Points = "[]";
    Object(1);
    p.ConvertDWallToMadori2();
    EXPECT_EQ(p.room.room2Walls,
              "[{\"attr\":{\"b\":{\"spc\":\"nospec.jpg\",\"tex\":\"wall_00.jpg\"},"
              "\"c\":{\"bheight\":0,\"spc\":\"nospec.jpg\",\"tex\":\"wall_00.jpg\"},"
              "\"f\":{\"bheight\":0,\"spc\":\"nospec.jpg\",\"tex\":\"wall_00.jpg\"},"
              "\"l\":{\"bheight\":0,\"spc\":\"nospec.jpg\",\"tex\":\"wall_00.jpg\"},"
              "\"r\":{\"bheight\":0,\"spc\":\"nospec.jpg\",\"tex\":\"wall_00.jpg\"},"
              "\"t\":{\"spc\":\"nospec.jpg\",\"tex\":\"wall_00.jpg\"}},"
              "\"height\":240,\"name\":\"wall_000\",\"pts\":[0,1],\"thick\":14,\"width\":180}]");
    EXPECT_EQ(p.room.room2Points, "[[-90,0],[90,0]]");
}

TEST_F(PanelConversion, SizesEndsAndVoidsFromTheObjectRecord)
{
    Room({"dwall.kub", "dwall.kub"});
    OBJDATA& first = Object(1);
    first.scale = {2, 1, 0.5f};
    first.holes = "[[10,200,90,0]]";
    OBJDATA& second = Object(2);
    second.position = {100, 0, 200};
    second.rotation = {0, 90, 0};
    second.holes = "{\"not\":\"an array\"}";
    p.ConvertDWallToMadori2();

    const kubjson::Array walls = Walls();
    ASSERT_EQ(walls.size(), 6u);
    float width = 0, height = 0, thick = 0;
    kubjson::GetFloat(walls[4], "width", width);
    kubjson::GetFloat(walls[4], "height", height);
    kubjson::GetFloat(walls[4], "thick", thick);
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 240);
    EXPECT_EQ(thick, 7);
    EXPECT_EQ(kubjson::Serialize(*kubjson::Find(walls[4], "voids")), "[[10,200,90,0]]");
    EXPECT_EQ(kubjson::Find(walls[5], "voids"), nullptr) << "holes that are no array give no voids";
    EXPECT_EQ(kubjson::Serialize(*kubjson::Find(walls[5], "pts")), "[8,9]");
    EXPECT_EQ(p.room.room2Points,
              "[[0,0],[1,0],[1,1],[0,1],[2,2],[3,3],[-180,0],[180,0],[100,-110],[100,-290]]");
}

TEST_F(PanelConversion, TexturesFromThePanelsPartRecords)
{
    Room({"dwall.kub", "dwall.kub"});
    Object(1);
    ATRDATA& r = Part(1, "dwall_R");
    r.tex = "/img/wood.jpg";
    r.texPackage = "http://h/p.zup";
    r.texChanged = 1;
    ATRDATA& top = Part(1, "T_dwall");
    top.spf = "shine.jpg";
    top.spfChanged = 1;
    ATRDATA& strip = Part(1, "dwall_R_b");
    strip.tex = "strip.jpg";
    strip.texChanged = 1;
    Object(2);
    ATRDATA& other = Part(2, "dwall_L");
    other.tex = "stone.jpg";
    other.texChanged = 1;
    p.scene.files[2].metadata = "product-7"; // a panel with metadata keeps its default textures

    p.ConvertDWallToMadori2();
    const kubjson::Array walls = Walls();
    ASSERT_EQ(walls.size(), 6u);
    EXPECT_EQ(Side(walls[4], "r", "tex"), "wood.jpg:p.zup");
    EXPECT_EQ(Side(walls[4], "t", "spc"), "shine.jpg");
    EXPECT_EQ(Side(walls[4], "t", "tex"), "wall_00.jpg");
    EXPECT_EQ(Side(walls[4], "r", "btex"), "(missing)") << "base strips give nothing";
    EXPECT_EQ(Side(walls[5], "l", "tex"), "wall_00.jpg");
    EXPECT_TRUE(p.records.atrParams.empty());
}

TEST_F(PanelConversion, WhatIsLeftAlone)
{
    struct Case {
        const char* name;
        int32_t roomKind;
        const char* file;
        int32_t fileKind;
        const char* walls;
    };
    const Case cases[] = {
        {"a furniture panel", 4, "furn_dwall.kub", 1, nullptr},
        {"a panel record of another kind", 4, "dwall.kub", 2, nullptr},
        {"a string-form room", 2, "dwall.kub", 1, nullptr},
        {"walls that do not parse", 4, "dwall.kub", 1, "[{"},
        {"walls that are no array", 4, "dwall.kub", 1, "{}"},
    };
    for (const Case& c : cases) {
        TestPlayer q;
        KUBDATA room;
        room.kind = c.roomKind;
        q.scene.files.push_back(room);
        KUBDATA file;
        file.fileName = c.file;
        file.kind = c.fileKind;
        q.scene.files.push_back(file);
        q.room.room2Walls = c.walls ? c.walls : "[]";
        q.room.room2Points = "[]";
        OBJDATA record;
        record.fileIndex = 1;
        q.records.objParams.push_back(record);
        const std::string walls = q.room.room2Walls;
        q.ConvertDWallToMadori2();
        EXPECT_EQ(q.scene.files.size(), 2u) << c.name;
        EXPECT_EQ(q.records.objParams.size(), 1u) << c.name;
        EXPECT_EQ(q.room.room2Walls, walls) << c.name;
    }
}

} // namespace
