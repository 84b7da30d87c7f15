// The camera's collision: a move into a blocking part is taken back and runs the part's touch actions, a
// pass-through part lets the camera through and runs them too, clones count only when no model was met, and
// damaged scenes (empty slots, models without geometry, singular matrices, NaN) collide with nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavigationScene.h"

using namespace navigation_scene;

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool Same(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(CameraCollision, MovesAgainstTheWallAreTakenBackAndMovesElsewhereAreNot)
{
    struct Case {
        const char* name;
        _D3DVECTOR from, to;
        bool hit;
    } cases[] = {
        {"through the wall", {0, 150, 300}, {0, 150, 450}, true},
        {"short of the wall", {0, 150, 300}, {0, 150, 390}, false},
        {"along the wall", {0, 150, 390}, {200, 150, 390}, false},
        {"from behind (the wall's back)", {0, 150, 450}, {0, 150, 300}, false},
        {"beside the wall", {400, 150, 300}, {400, 150, 450}, false},
        {"no move", {0, 150, 400}, {0, 150, 400}, false},
    };
    for (const Case& c : cases) {
        Scene s;
        _D3DVECTOR to = c.to;
        EXPECT_EQ(s.p.CheckCollision(c.from, to), c.hit) << c.name;
        EXPECT_TRUE(Same(to, c.hit ? c.from : c.to)) << c.name;
    }
}

TEST(CameraCollision, SwitchedOffNothingCollides)
{
    Scene s;
    s.p.nav.cameracollisionenable = 0;
    _D3DVECTOR to{0, 150, 450};
    EXPECT_FALSE(s.p.CheckCollision({0, 150, 300}, to));
    EXPECT_EQ(to.z, 450);
}

TEST(CameraCollision, TouchActionsRunOnBlockingAndPassThroughParts)
{
    for (const uint16_t passThrough : {0, 1}) {
        Scene s;
        s.p.SetProperty("onclick", "clicked");
        kubAttribute& part = s.wall->attributes[0];
        std::strcpy(part.name, "Door");
        part.link = "http://kub.test/door.html";
        part.triggerMask = 4;
        part.passThrough = passThrough;
        _D3DVECTOR to{0, 150, 450};
        EXPECT_TRUE(s.p.CheckCollision({0, 150, 300}, to)) << passThrough;
        EXPECT_EQ(to.z, passThrough ? 450 : 300) << passThrough;
        EXPECT_TRUE(Called(s.p, "Fire_OnLink(http://kub.test/door.html,_blank)")) << passThrough;
        EXPECT_TRUE(Called(s.p, "Fire_OnClick(Door)")) << passThrough;
    }
}

TEST(CameraCollision, PassingThroughStillMeetsABlockingWallBehind)
{
    Scene s(350);
    s.wall->attributes[0].passThrough = 1;
    AddModel(s.p, {{WallFacingCamera(420), 0, 0}});
    _D3DVECTOR to{0, 150, 450};
    EXPECT_TRUE(s.p.CheckCollision({0, 150, 300}, to));
    EXPECT_EQ(to.z, 300);
}

TEST(CameraCollision, ClonesCountWhenNoModelWasMet)
{
    Scene s;
    s.wall->deleted = 1;
    kubModel* source = s.wall;
    if (s.p.objects.nextSlot >= s.p.objects.Size()) s.p.objects.ReAllocate(s.p.objects.Size() + 16);
    kubClone* clone = s.p.objects.AddClone(0, int32_t(s.p.objects.nextSlot));
    ASSERT_NE(clone, nullptr);
    clone->source = source;
    clone->boxMin = source->boxMin, clone->boxMax = source->boxMax;
    _D3DVECTOR to{0, 150, 450};
    EXPECT_TRUE(s.p.CheckCollision({0, 150, 300}, to));
    EXPECT_EQ(to.z, 300);
    clone->deleted = 1;
    to = {0, 150, 450};
    EXPECT_FALSE(s.p.CheckCollision({0, 150, 300}, to));
}

TEST(CameraCollision, DamagedScenesCollideWithNothing)
{
    Scene s;
    // An empty slot, a model without geometry and a model scaled to nothing beside the wall's path.
    s.p.objects.ReAllocate(s.p.objects.Size() + 4);
    s.p.objects.nextSlot += 1;
    if (s.p.objects.nextSlot >= s.p.objects.Size()) s.p.objects.ReAllocate(s.p.objects.Size() + 16);
    ASSERT_NE(s.p.objects.AddModel(0, int32_t(s.p.objects.nextSlot)), nullptr);
    s.wall->ComputeTransform({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    _D3DVECTOR to{0, 150, 450};
    EXPECT_FALSE(s.p.CheckCollision({0, 150, 300}, to)) << "singular world matrix";
    s.wall->ComputeTransform({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    for (const _D3DVECTOR& bad : {_D3DVECTOR{kNaN, 150, 450}, _D3DVECTOR{0, kNaN, 0}}) {
        _D3DVECTOR target = bad;
        EXPECT_FALSE(s.p.CheckCollision({0, 150, 300}, target));
    }
    _D3DVECTOR from{kNaN, kNaN, kNaN};
    to = {0, 150, 450};
    EXPECT_FALSE(s.p.CheckCollision(from, to));
    // A part whose corners name vertices the model does not have.
    s.wall->attributes[0].displayList->corners[0].vertex = 1000000;
    s.wall->attributes[0].displayList->corners[1].vertex = 1000000;
    to = {0, 150, 450};
    s.p.CheckCollision({0, 150, 300}, to);
}

} // namespace
