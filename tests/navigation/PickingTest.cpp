// Picking on an offscreen renderer with scenes built in code, by ray and by the renderer's selection pick: the
// nearer piece, nothing under the point, walls drawn see-through, the plan view's preference for furniture and for
// the selection's box top, side-by-side stereo; and without a renderer the pickable object, the handle icons and
// the part keywords.
#include "PieceScene.h"

#include "Cursor.h"
#include "PluginWindow.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace
{

using piece_scene::Block;
using piece_scene::PlainScene;
using piece_scene::ViewScene;

const std::vector<Block> kBlock = {{{-10, 0, -10}, {10, 40, 10}}};

std::string PickedName(const CQenPlyr& p)
{
    const kubModel* m = CQenPlyr::ModelOf(p.edit.pick.object);
    return m ? m->name : "nothing";
}

// Run once picking by rays (true) and once by the renderer's selection pick (false).
class Picking : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(v.rig.initResult, 0);
        v.p.nav.useRay = GetParam() ? 1 : 0;
    }
    // Picks at the window point of a world point.
    bool PickAt(const _D3DVECTOR& world)
    {
        const _D3DVECTOR w = v.WindowOf(world);
        return v.p.PickAttribute(int(w.x), int(w.y));
    }
    ViewScene v;
};

TEST_P(Picking, TheNearerPieceUnderThePointWins)
{
    kubModel* far = v.pieces.Add("furn_far", {kBlock});
    kubModel* near = v.pieces.Add("furn_near", {kBlock});
    // The near block floats on the line of sight to the far block's front.
    v.pieces.Place(far, {0, 0, 140});
    v.pieces.Place(near, {0, 92, -2});
    ASSERT_TRUE(PickAt({0, 20, 130}));
    EXPECT_EQ(PickedName(v.p), "furn_near");
    EXPECT_EQ(v.p.edit.pick.attribute, &near->attributes[0]);
    EXPECT_LT(v.p.edit.pick.depth, FLT_MAX);
    EXPECT_EQ(v.p.edit.pick.animationGroup, 65535);

    // Far off to the side, above everything: the record is reset.
    EXPECT_FALSE(v.p.PickAttribute(2, 2));
    EXPECT_EQ(v.p.edit.pick.hit, 0);
    EXPECT_EQ(v.p.edit.pick.object, nullptr);
    EXPECT_EQ(v.p.edit.pick.attribute, nullptr);
    EXPECT_EQ(v.p.edit.pick.depth, FLT_MAX);

    near->attributes[0].colour[3] = 0.001f;
    ASSERT_TRUE(PickAt({0, 20, 130}));
    EXPECT_EQ(PickedName(v.p), "furn_far") << "a part whose alpha reads as 0 is never picked";
    near->deleted = 1;
    far->visible = 0;
    EXPECT_FALSE(PickAt({0, 20, 130})) << "deleted and hidden objects are never picked";
}

TEST_P(Picking, SeeThroughWallsAreSkippedByRays)
{
    kubModel* wall = v.pieces.Add("w0", {{{{-60, 0, 40}, {60, 250, 50}}}}, {"w0_R"}, 0, RoomKindWall);
    // A tall piece behind the wall, on the line of sight through the wall's front at height 150.
    kubModel* piece = v.pieces.Add("furn_piece", {{{{-10, 0, -10}, {10, 100, 10}}}});
    v.pieces.Place(piece, {0, 0, 300});
    ASSERT_TRUE(PickAt({0, 150, 40}));
    EXPECT_EQ(PickedName(v.p), "w0") << "an opaque wall in front";
    v.p.display.wallalpha = 0.5f;
    ASSERT_TRUE(PickAt({0, 150, 40}));
    // A selection pick skips only walls hung on walls; a ray skips every room wall.
    EXPECT_EQ(PickedName(v.p), GetParam() ? "furn_piece" : "w0");
    (void)wall;
}

TEST_P(Picking, SideBySideStereoMapsOntoTheFullWidth)
{
    kubModel* piece = v.pieces.Add("furn_piece", {kBlock});
    v.pieces.Place(piece, {0, 0, 100});
    const _D3DVECTOR w = v.WindowOf({0, 20, 90});
    PluginWindow area;
    area.width = 2 * ViewScene::kWidth;
    v.p.host.window = &area;
    v.p.display.stereomode = 2;
    const int half = ViewScene::kWidth;
    const int x = int(w.x) / 2 * 2;
    EXPECT_TRUE(v.p.PickAttribute(half + x / 2, int(w.y))) << "right eye";
    EXPECT_TRUE(v.p.PickAttribute(x / 2, int(w.y))) << "left eye";
    EXPECT_FALSE(v.p.PickAttribute(half + x / 2 + 30, int(w.y))) << "beside it";
    v.p.host.window = nullptr;
}

// The plan view: the camera straight above, an orthographic view.
class PlanPicking : public Picking
{
protected:
    void SetUp() override
    {
        Picking::SetUp();
        camera_scene::PlaceCamera(v.p, {-90, 0, 0}, {0, 500, 0});
        v.p.camera.cameraMode = v.p.camera.topView = 1;
        v.rig.gl->setPrjMode(1);
    }
};

TEST_P(PlanPicking, FurnitureUnderAWallWinsOverTheWall)
{
    v.pieces.Add("w0", {{{{-40, 0, -40}, {40, 250, 40}}}}, {"w0_R"}, 0, RoomKindWall);
    v.pieces.Add("furn_piece", {kBlock});
    ASSERT_TRUE(PickAt({0, 250, 0}));
    EXPECT_EQ(PickedName(v.p), "furn_piece");
}

TEST_P(PlanPicking, APickablePieceWinsOverOneThatIsNot)
{
    kubModel* high = v.pieces.Add("furn_high", {{{{-30, 0, -30}, {30, 100, 30}}}});
    high->pickable = high->pickableInChain = 0;
    v.pieces.Add("furn_low", {kBlock});
    ASSERT_TRUE(PickAt({0, 100, 0}));
    EXPECT_EQ(PickedName(v.p), "furn_low");
}

TEST_P(Picking, ADoubleClickInTheClickModeSelectsAPartNamedByAKeyword)
{
    kubModel* chair = v.pieces.Add("furn_chair", {kBlock}, {"seat"});
    v.pieces.Place(chair, {0, 0, 140});
    v.p.host.initialized = 1;
    v.p.editing.clickmodechange = 1;
    v.p.editing.selattr3d = 1;
    const _D3DVECTOR at = v.WindowOf({0, 20, 130});
    struct Case {
        const char* keywords;
        bool partSelected;
    } cases[] = {{"seat", true}, {"back", false}};
    for (const Case& c : cases) {
        v.p.edit.selected = nullptr;
        v.p.edit.selectedAttribute = &chair->attributes[0];
        v.p.host.pendingAction[0] = '\0';
        v.p.editing.translationmode = 0;
        v.p.SelectAttribute(c.keywords);
        v.p.edit.selectedAttribute = c.partSelected ? nullptr : &chair->attributes[0];
        SetPointerPosition(at.x, at.y);
        v.p.OnLButtonDblClick(0, 1, 0);
        const std::string pending(v.p.host.pendingAction);
        if (c.partSelected) {
            EXPECT_EQ(v.p.edit.selectedAttribute, &chair->attributes[0]) << c.keywords;
            EXPECT_EQ(pending, "AttrSelected") << c.keywords << ": the release tells the page";
            EXPECT_EQ(v.p.edit.selected, nullptr) << c.keywords << ": the part, not the piece";
            EXPECT_EQ(v.p.editing.translationmode, 0) << c.keywords;
        } else {
            EXPECT_EQ(v.p.edit.selectedAttribute, nullptr) << c.keywords << ": a part the keywords miss is let go";
            EXPECT_EQ(v.p.edit.selected, chair) << c.keywords;
            EXPECT_EQ(v.p.editing.translationmode, 1) << c.keywords << ": a selected piece is ready to move";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Picking, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Ray" : "Renderer"; });
INSTANTIATE_TEST_SUITE_P(Modes, PlanPicking, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Ray" : "Renderer"; });

TEST(PlanBoxTop, AClickInsideTheSelectionsBoxTopKeepsTheSelection)
{
    ViewScene v;
    ASSERT_EQ(v.rig.initResult, 0);
    camera_scene::PlaceCamera(v.p, {-90, 0, 0}, {0, 500, 0});
    v.p.camera.cameraMode = v.p.camera.topView = 1;
    v.rig.gl->setPrjMode(1);
    kubModel* low = v.pieces.Add("furn_low", {{{{-30, 0, -30}, {30, 20, 30}}}});
    v.pieces.Add("furn_lamp", {{{{-5, 0, -5}, {5, 80, 5}}}});
    v.p.edit.selected = low;
    const float box[6] = {-30, 0, -30, 30, 20, 30};
    std::copy(box, box + 6, v.p.overlay.selectionBox);
    struct Case {
        const char* name;
        _D3DVECTOR at;
        const char* picked;
    };
    const std::vector<Case> cases = {
        {"on the lamp inside the box top", {0, 80, 0}, "furn_low"},
        {"on the box top itself", {20, 20, 20}, "furn_low"},
    };
    for (const Case& c : cases) {
        const _D3DVECTOR w = v.WindowOf(c.at);
        v.p.PickAttribute(int(w.x), int(w.y));
        v.p.PickBoundingBox(int(w.x), int(w.y));
        EXPECT_EQ(PickedName(v.p), c.picked) << c.name;
    }
    const _D3DVECTOR outside = v.WindowOf({50, 0, 50});
    v.p.PickAttribute(int(outside.x), int(outside.y));
    v.p.PickBoundingBox(int(outside.x), int(outside.y));
    EXPECT_EQ(v.p.edit.pick.object, nullptr) << "outside the box top";
}

// ---- Without a renderer -------------------------------------------------------------------------------------------

TEST(PickableObject, APartOfAPieceSelectsThePieceAsAWhole)
{
    PlainScene s;
    kubModel* top = s.pieces.Add("furn_set", {kBlock});
    kubModel* child = s.pieces.Add("drawer", {kBlock});
    child->parentIndex = int32_t(top->objectIndex);
    child->pickable = 0;
    kubObject* light = s.p.objects.AddLight(0, int32_t(s.p.objects.nextSlot));

    s.p.edit.pick.object = top;
    EXPECT_EQ(s.p.GetPickableObject(), top) << "a pickable piece";
    s.p.edit.pick.object = child;
    EXPECT_EQ(s.p.GetPickableObject(), top) << "a part that may not be picked alone";
    EXPECT_EQ(s.p.edit.pick.object, top) << "the pick now names the piece";
    top->pickable = 0;
    s.p.edit.pick.object = child;
    EXPECT_EQ(s.p.GetPickableObject(), nullptr) << "nothing pickable up the chain";
    s.p.edit.pick.object = top;
    EXPECT_EQ(s.p.GetPickableObject(), nullptr) << "a top that may not be picked";
    s.p.edit.pick.object = light;
    EXPECT_EQ(s.p.GetPickableObject(), nullptr) << "a light";
    s.p.edit.pick.object = nullptr;
    EXPECT_EQ(s.p.GetPickableObject(), nullptr) << "no pick";
}

TEST(ControllerHitTest, HandlesAreHitWithinTwelvePixels)
{
    PlainScene s;
    kubModel* piece = s.pieces.Add("furn_chair", {kBlock});
    s.pieces.Select(piece);
    s.p.overlay.extraui = 4;
    s.p.editing.moveAxis = 7;
    const int32_t at[12] = {100, 100, 0, 200, 100, 0, 300, 100, 0, 400, 100, 0};
    std::copy(at, at + 12, s.p.overlay.controllerRects);
    struct Case {
        const char* name;
        int x, y;
        int handle;
    };
    const std::vector<Case> cases = {
        {"on the rotate handle", 100, 100, 1},  {"11 pixels away", 111, 100, 1},
        {"12 pixels away", 112, 100, 0},       {"diagonally 11.3 pixels", 108, 108, 1},
        {"diagonally 12.7 pixels", 109, 109, 0}, {"the vertical-move handle", 200, 95, 2},
        {"the copy handle", 300, 100, 3},      {"the delete handle", 400, 100, 4},
        {"between handles", 150, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.p.ControllerHitTest(c.x, c.y), c.handle) << c.name;

    s.p.camera.cameraMode = s.p.camera.topView = 1;
    EXPECT_EQ(s.p.ControllerHitTest(200, 100), 0) << "no vertical move in the plan view";
    s.p.camera.cameraMode = s.p.camera.topView = 0;
    s.p.overlay.hidecopyicon = 1;
    EXPECT_EQ(s.p.ControllerHitTest(300, 100), 0) << "copy icon hidden";
    s.p.overlay.showexchangeicon = 1;
    EXPECT_EQ(s.p.ControllerHitTest(300, 100), 3) << "the swap icon of furniture stays";
    s.p.scene.files[0].fileName = "http://kub.test/lamp.kub";
    EXPECT_EQ(s.p.ControllerHitTest(100, 100), 0) << "other files keep only vertical move and delete";
    EXPECT_EQ(s.p.ControllerHitTest(400, 100), 4);
    s.p.editing.readonlymode = 1 | 2 | 8;
    EXPECT_EQ(s.p.ControllerHitTest(400, 100), 0) << "deleting not allowed";
    piece->locked = 1;
    EXPECT_EQ(s.p.ControllerHitTest(200, 100), 0) << "locked";
    piece->locked = 0;
    s.p.editing.readonlymode = 2;
    EXPECT_EQ(s.p.ControllerHitTest(200, 100), 0) << "selection not allowed";
}

TEST(Keywords, PartNamesStartingWithAKeywordAreHits)
{
    struct Case {
        const char* keywords;
        const char* name;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"wall", "wall01", true},     {"wall", "wallpaper", true}, {"wall", "wall01_b", false},
        {"wl|floor", "wl3_b", false}, {"wl|floor", "floor2", true}, {"wallx", "wallx_b", true},
        {"door||wall", "anything", true}, {"door|", "anything", false}, {"", "wall01", false},
        {"wall", "wal", false},
    };
    for (const Case& c : cases) {
        PlainScene s;
        s.p.SelectAttribute(c.keywords);
        EXPECT_EQ(s.p.IsKeywordHit(c.name), c.hit) << c.keywords << " / " << c.name;
    }
}

TEST(Keywords, SelectAttributeStoresTheListAndClearsTheSelectedPart)
{
    PlainScene s;
    kubModel* piece = s.pieces.Add("furn_chair", {kBlock});
    s.p.edit.selectedAttribute = &piece->attributes[0];
    s.p.SelectAttribute(nullptr);
    EXPECT_EQ(s.p.edit.selectedAttribute, &piece->attributes[0]) << "a missing text does nothing";
    s.p.SelectAttribute("wall|wl");
    EXPECT_EQ(s.p.edit.selectedAttribute, nullptr);
    EXPECT_EQ(s.p.editing.selectedAttributeName, "wall|wl");
    EXPECT_EQ(s.p.draw.redrawRequest, 1);
}

} // namespace
