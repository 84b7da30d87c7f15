// Wall parameters: what a text stores in a panel and in a room wall (lengths divided by the unit scale, voids as
// they are, base heights kept, replaced and clamped), texts refused whole, the event, and the scripting method's
// choice of wall and its camera lift in the plan view.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "KubMath.h"
#include "RoomScene.h"
#include "TestPlayer.h"

namespace
{

// Everything a wall-parameter text may change, as one comparable text.
std::string WallState(const CQenPlyr& p, const kubModel& wall)
{
    std::ostringstream out;
    out << "thick " << wall.thickness << " height " << wall.height << " bases";
    for (float b : wall.baseHeights)
        out << " " << b;
    out << " voids";
    for (uint32_t i = 0; i < wall.voidCount; ++i)
        out << " [" << wall.voids[i].left << "," << wall.voids[i].top << "," << wall.voids[i].right << ","
            << wall.voids[i].bottom << "]";
    for (uint32_t i = 0; i < wall.pointCount; ++i)
        out << " point " << wall.points[i].x << "," << wall.points[i].y;
    for (uint32_t i = 0; i < wall.segmentCount; ++i)
        out << " segment " << wall.segments[i].length << "," << wall.segments[i].thickness;
    if (wall.objectIndex < p.plan.planSegments.size() && wall.roomKind == RoomKindWall)
        out << " room segment " << p.plan.planSegments[wall.objectIndex].thickness;
    return out.str();
}

std::string Voids(int count)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string("[10,200,90,0]");
    return text + "]";
}

class WallParameters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(roomscene::MakeBoxRoom(player));
        panel = roomscene::AddPanel(player, 100, 200, 8);
        ASSERT_NE(panel, nullptr);
        wall = static_cast<kubModel*>(player.objects.FindByIndex(1));
        player.calls.clear();
    }

    std::vector<std::string> Events() const { return player.CallsOf("Fire_OnRebuildWall"); }

    TestPlayer player;
    kubModel* panel = nullptr;
    kubModel* wall = nullptr;
};

TEST_F(WallParameters, PanelTakesItsSizeThicknessBasesAndVoids)
{
    panel->baseHeights[kubModel::BaseL] = 7;
    player.SetWallParameter(panel, R"({"name":"p","width":180,"height":250,"thick":12,
        "attr":{"r":{"bheight":10,"tex":"x.jpg"},"f":{"bheight":5},"t":{"bheight":99}},
        "voids":[[20,210,60,0],[100,150,140,90]]})");

    EXPECT_FLOAT_EQ(panel->points[0].x, -90);
    EXPECT_FLOAT_EQ(panel->points[1].x, 90);
    EXPECT_FLOAT_EQ(panel->points[0].y, 0);
    EXPECT_FLOAT_EQ(panel->segments[0].length, 180);
    EXPECT_FLOAT_EQ(panel->segments[0].thickness, 12);
    EXPECT_FLOAT_EQ(panel->thickness, 12);
    EXPECT_FLOAT_EQ(panel->height, 250);
    const float bases[4] = {10, 7, 5, 0};
    for (int side = 0; side < 4; ++side)
        EXPECT_FLOAT_EQ(panel->baseHeights[side], bases[side]) << "side " << side;
    ASSERT_EQ(panel->voidCount, 2u);
    EXPECT_FLOAT_EQ(panel->voids[1].left, 100);
    EXPECT_FLOAT_EQ(panel->voids[1].top, 150);
    EXPECT_FLOAT_EQ(panel->voids[1].right, 140);
    EXPECT_FLOAT_EQ(panel->voids[1].bottom, 90);
    EXPECT_EQ(Events(), std::vector<std::string>{"Fire_OnRebuildWall(10,panel)"});
}

TEST_F(WallParameters, LengthsAreDividedByTheUnitScaleAndVoidsAreNot)
{
    player.scene.unitScale = 2;
    panel->baseHeights[kubModel::BaseC] = 40;
    player.SetWallParameter(panel, R"({"width":180,"height":250,"thick":12,"attr":{"r":{"bheight":30}},
        "voids":[[20,210,60,0]]})");

    EXPECT_FLOAT_EQ(panel->points[1].x, 45);
    EXPECT_FLOAT_EQ(panel->height, 125);
    EXPECT_FLOAT_EQ(panel->thickness, 6);
    EXPECT_FLOAT_EQ(panel->baseHeights[kubModel::BaseR], 15);
    EXPECT_FLOAT_EQ(panel->baseHeights[kubModel::BaseC], 20) << "a kept base height is divided like a read one";
    ASSERT_EQ(panel->voidCount, 1u);
    EXPECT_FLOAT_EQ(panel->voids[0].top, 210);
}

TEST_F(WallParameters, BaseHeightsKeptUnlessASideNamesOne)
{
    struct Case {
        const char* name;
        const char* attr;
        float expected[4];
    };
    const Case cases[] = {
        {"no attr", "", {1, 2, 3, 4}},
        {"attr not an object", R"(,"attr":[1,2])", {1, 2, 3, 4}},
        {"only r", R"(,"attr":{"r":{"bheight":9}})", {9, 2, 3, 4}},
        {"side not an object", R"(,"attr":{"l":5,"c":{"bheight":8}})", {1, 2, 3, 8}},
        {"null bheight", R"(,"attr":{"f":{"bheight":null}})", {1, 2, 3, 4}},
        {"all four",
         R"(,"attr":{"c":{"bheight":14},"f":{"bheight":13},"l":{"bheight":12},"r":{"bheight":11}})",
         {11, 12, 13, 14}},
        {"clamped to the wall", R"(,"attr":{"r":{"bheight":-5},"l":{"bheight":500}})", {0, 240, 3, 4}},
    };
    for (const Case& c : cases) {
        const float before[4] = {1, 2, 3, 4};
        std::copy(before, before + 4, wall->baseHeights);
        player.SetWallParameter(wall, (R"({"width":400,"height":240,"thick":10)" + std::string(c.attr) + "}").c_str());
        for (int side = 0; side < 4; ++side)
            EXPECT_FLOAT_EQ(wall->baseHeights[side], c.expected[side]) << c.name << ", side " << side;
    }
}

TEST_F(WallParameters, RoomWallIgnoresWidthAndHeightAndSetsItsSegment)
{
    player.SetWallParameter(wall, R"({"width":55,"height":66,"thick":20})");
    EXPECT_FLOAT_EQ(wall->height, 240);
    EXPECT_FLOAT_EQ(player.plan.planSegments[1].length, 300);
    EXPECT_FLOAT_EQ(player.plan.planSegments[1].thickness, 20);
    EXPECT_FLOAT_EQ(wall->thickness, 20);
    EXPECT_FLOAT_EQ(player.plan.planSegments[0].thickness, 10) << "a neighbour keeps its thickness";
    EXPECT_EQ(Events(), std::vector<std::string>{"Fire_OnRebuildWall(1,wall1)"});

    // A room wall's plan may hold a zero-length wall: its own width of 0 is not refused.
    player.SetWallParameter(wall, R"({"width":0,"height":0,"thick":12})");
    EXPECT_FLOAT_EQ(wall->thickness, 12);
}

TEST_F(WallParameters, VoidsReplacedWholeAndEmptiedWhenAbsent)
{
    player.SetWallParameter(wall, (R"({"width":1,"height":1,"thick":10,"voids":)" + Voids(256) + "}").c_str());
    EXPECT_EQ(wall->voidCount, 256u) << "the most voids a wall may have";
    for (const char* voids : {"", R"(,"voids":[])", R"(,"voids":{"a":1})", R"(,"voids":null)"}) {
        player.SetWallParameter(wall, R"({"width":1,"height":1,"thick":10,"voids":[[0,1,1,0]]})");
        ASSERT_EQ(wall->voidCount, 1u);
        player.SetWallParameter(wall, (R"({"width":1,"height":1,"thick":10)" + std::string(voids) + "}").c_str());
        EXPECT_EQ(wall->voidCount, 0u) << voids;
        EXPECT_EQ(wall->voids, nullptr) << voids;
    }
}

TEST_F(WallParameters, TextsRefusedWholeChangeNothingAndSendNothing)
{
    const std::string tooMany = R"({"width":100,"height":200,"thick":8,"voids":)" + Voids(257) + "}";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", R"({"width":100,"height":200,"thick":8)"},
        {"empty", ""},
        {"an array", "[100,200,8]"},
        {"a number", "8"},
        {"no width", R"({"height":200,"thick":8})"},
        {"no height", R"({"width":100,"thick":8})"},
        {"no thick", R"({"width":100,"height":200})"},
        {"width a string", R"({"width":"100","height":200,"thick":8})"},
        {"thick null", R"({"width":100,"height":200,"thick":null})"},
        {"thick zero", R"({"width":100,"height":200,"thick":0})"},
        {"thick negative", R"({"width":100,"height":200,"thick":-8})"},
        {"thick beyond a float", R"({"width":100,"height":200,"thick":1e39})"},
        {"panel width zero", R"({"width":0,"height":200,"thick":8})"},
        {"panel height negative", R"({"width":100,"height":-1,"thick":8})"},
        {"bheight a string", R"({"width":100,"height":200,"thick":8,"attr":{"l":{"bheight":"3"}}})"},
        {"bheight an object", R"({"width":100,"height":200,"thick":8,"attr":{"c":{"bheight":{}}}})"},
        {"void not an array", R"({"width":100,"height":200,"thick":8,"voids":[[10,200,90,0],5]})"},
        {"void of three", R"({"width":100,"height":200,"thick":8,"voids":[[10,200,90]]})"},
        {"void of five", R"({"width":100,"height":200,"thick":8,"voids":[[10,200,90,0,1]]})"},
        {"void with a string", R"({"width":100,"height":200,"thick":8,"voids":[[10,"200",90,0]]})"},
        {"void beyond a float", R"({"width":100,"height":200,"thick":8,"voids":[[10,200,1e300,0]]})"},
        {"void left at right", R"({"width":100,"height":200,"thick":8,"voids":[[90,200,90,0]]})"},
        {"void left past right", R"({"width":100,"height":200,"thick":8,"voids":[[91,200,90,0]]})"},
        {"void bottom at top", R"({"width":100,"height":200,"thick":8,"voids":[[10,50,90,50]]})"},
        {"void upside down", R"({"width":100,"height":200,"thick":8,"voids":[[10,0,90,200]]})"},
        {"too many voids", tooMany},
    };
    player.SetWallParameter(panel, R"({"width":120,"height":210,"thick":9,"attr":{"r":{"bheight":6}},
        "voids":[[10,100,30,0]]})");
    player.SetWallParameter(wall, R"({"width":1,"height":1,"thick":10,"voids":[[10,100,30,0]]})");
    player.calls.clear();
    for (kubModel* target : {panel, wall}) {
        const std::string before = WallState(player, *target);
        for (const Case& c : cases) {
            // Room walls never read width and height, so those cases do not apply to them.
            if (target == wall &&
                (c.name == std::string("panel width zero") || c.name == std::string("panel height negative")))
                continue;
            player.SetWallParameter(target, c.text.c_str());
            EXPECT_EQ(WallState(player, *target), before) << c.name << " on " << target->name;
        }
    }
    player.SetWallParameter(panel, nullptr);
    EXPECT_TRUE(Events().empty());
}

TEST_F(WallParameters, NoRebuildButTheEventForOtherModels)
{
    kubModel* floor = roomscene::AddPanel(player, 10, 10, 1);
    ASSERT_NE(floor, nullptr);
    floor->roomKind = RoomKindFloor;
    player.calls.clear();
    player.SetWallParameter(floor, R"({"width":30,"height":40,"thick":2})");
    EXPECT_FLOAT_EQ(floor->thickness, 2);
    EXPECT_FLOAT_EQ(floor->points[1].x, 5) << "only a panel's plan follows the width";
    EXPECT_EQ(Events(), std::vector<std::string>{"Fire_OnRebuildWall(11,panel)"});
}

// ---- The scripting method ----

class ScriptWallParameter : public WallParameters
{
protected:
    void SetUp() override
    {
        WallParameters::SetUp();
        player.camera.cameraMatrix = IDENTITYMATRIX;
        player.camera.cameraMatrix._42 = 100;
        player.camera.cameraPosition = {0, 100, 0};
        player.draw.redrawRequest = 0;
    }
};

TEST_F(ScriptWallParameter, OnlyARoomWallOrPanelSelectedTakesTheText)
{
    const char* text = R"({"width":150,"height":200,"thick":8})";
    kubModel* ordinary = roomscene::AddPanel(player, 10, 10, 1);
    ASSERT_NE(ordinary, nullptr);
    ordinary->roomKind = RoomKindModel;
    kubModel* floor = roomscene::AddPanel(player, 10, 10, 1);
    ASSERT_NE(floor, nullptr);
    floor->roomKind = RoomKindFloor;
    struct Case {
        const char* name;
        kubObject* selected;
    };
    const Case refused[] = {
        {"nothing", nullptr},
        {"a floor", floor},
        {"an ordinary model", ordinary},
        {"a light", player.objects.FindByIndex(5)},
    };
    for (const Case& c : refused) {
        player.edit.selected = c.selected;
        player.ScriptSetWallParameter(text);
        EXPECT_TRUE(Events().empty()) << c.name;
        EXPECT_FLOAT_EQ(floor->thickness, 1) << c.name;
        EXPECT_FLOAT_EQ(ordinary->thickness, 1) << c.name;
    }
    player.edit.selected = panel;
    player.ScriptSetWallParameter(nullptr);
    EXPECT_TRUE(Events().empty());

    player.ScriptSetWallParameter(text);
    EXPECT_FLOAT_EQ(panel->points[1].x, 75);
    EXPECT_EQ(player.draw.redrawRequest, 1);
    EXPECT_EQ(Events(), std::vector<std::string>{"Fire_OnRebuildWall(10,panel)"});
}

TEST_F(ScriptWallParameter, PlanViewCameraRisesAboveTheSceneNeverFalls)
{
    kubModel* tall = roomscene::AddPanel(player, 10, 10, 1);
    ASSERT_NE(tall, nullptr);
    tall->roomKind = RoomKindModel;
    tall->boxMax = {1, 300, 1};
    player.edit.selected = panel;
    const char* text = R"({"width":150,"height":200,"thick":8})";

    struct Case {
        const char* name;
        int cameraMode;
        int topView;
        float cameraHeight;
        float expected;
    };
    const Case cases[] = {
        {"plan view below the top", 1, 1, 100, 302},
        {"plan view above the top", 1, 1, 500, 500},
        {"camera mode 0", 0, 1, 100, 100},
        {"not looking down", 1, 0, 100, 100},
    };
    for (const Case& c : cases) {
        player.camera.cameraMode = c.cameraMode;
        player.camera.topView = c.topView;
        player.camera.cameraMatrix._42 = c.cameraHeight;
        player.camera.cameraPosition.y = c.cameraHeight;
        player.ScriptSetWallParameter(text);
        EXPECT_FLOAT_EQ(player.camera.cameraMatrix._42, c.expected) << c.name;
        EXPECT_FLOAT_EQ(player.camera.cameraPosition.y, c.expected) << c.name;
        if (c.expected != c.cameraHeight) {
            _D3DMATRIX product;
            MultiplyMatrix(product, player.camera.cameraMatrix, player.camera.viewMatrix);
            EXPECT_NEAR(product._42, 0, 1e-4) << c.name << ": the view follows the camera";
            EXPECT_NEAR(product._22, 1, 1e-4) << c.name;
        }
    }
}

} // namespace
