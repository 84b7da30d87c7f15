// The per-frame navigation step: a held drag walks and turns the camera at a rate set by the offset from the press,
// the wall stops it, gravity lowers it without telling the page, the inspection dolly and the overview wheel keep
// their distances, a released drag coasts for at most a second on the player's own clock, and nothing a number
// cannot say reaches the camera.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavigationScene.h"

using namespace navigation_scene;

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A left drag held at (x, y) after a press at (100, 100), without the handlers' capture.
void Hold(CQenPlyr& p, int x, int y)
{
    p.input.leftDown = 1;
    p.input.pressX = p.input.lastX = 100;
    p.input.pressY = p.input.lastY = 100;
    PointAt(x, y);
}

float WalkScale(CQenPlyr& p)
{
    _D3DVECTOR min, max;
    p.GetSceneBox(min, max);
    const _D3DVECTOR d{max.x - min.x, max.y - min.y, max.z - min.z};
    return Magnitude(d) / 200 / 20;
}

TEST(NavigationStep, NothingWithoutAScene)
{
    Scene s;
    s.p.scene.sceneLoaded = 0;
    Hold(s.p, 100, 60);
    EXPECT_EQ(s.p.CheckSpeed(), 0);
    EXPECT_EQ(s.p.camera.cameraPosition.z, 0);
}

TEST(NavigationStep, ADragUpWalksForwardAtTheRateOfItsOffset)
{
    Scene s;
    Hold(s.p, 100, 60); // 40 pixels above the press
    EXPECT_EQ(s.p.CheckSpeed(), 1);
    const float step = WalkScale(s.p) * 40 * 0.25f;
    EXPECT_NEAR(s.p.camera.cameraPosition.z, step, 1e-4);
    EXPECT_NEAR(s.p.camera.cameraPosition.y, 150, 1e-4);
    EXPECT_NEAR(s.p.camera.cameraMatrix._43, step, 1e-4);
    EXPECT_NEAR(s.p.camera.viewMatrix._43, -step, 1e-4);
    EXPECT_EQ(s.p.CallsOf("Fire_OnCameraMove").size(), 1u);
    // Every tick of the same hold goes as far again.
    s.p.CheckSpeed();
    EXPECT_NEAR(s.p.camera.cameraPosition.z, 2 * step, 1e-3);
}

TEST(NavigationStep, ASidewaysDragTurnsAndShiftSideSteps)
{
    Scene s;
    Hold(s.p, 160, 100);
    s.p.CheckSpeed();
    EXPECT_NEAR(s.p.camera.cameraRotation.y, -60 * 180.0f / 6150, 1e-2) << "turns left by the angle step";
    EXPECT_NEAR(s.p.camera.cameraPosition.x, 0, 1e-4);

    Scene t;
    SetModifierFlags(0x20000);
    Hold(t.p, 160, 100);
    t.p.CheckSpeed();
    SetModifierFlags(0);
    EXPECT_NEAR(t.p.camera.cameraPosition.x, WalkScale(t.p) * 60 * 0.25f, 1e-4);
    EXPECT_NEAR(t.p.camera.cameraRotation.y, 0, 1e-4);
}

TEST(NavigationStep, WalkingIntoAWallStopsInFrontOfIt)
{
    Scene s(40);
    Hold(s.p, 100, 0); // 100 pixels up: about 6.4 units a tick
    for (int tick = 0; tick < 40; ++tick)
        s.p.CheckSpeed();
    const float z = s.p.camera.cameraPosition.z;
    EXPECT_LT(z, 40);
    EXPECT_GT(z, 40 - WalkScale(s.p) * 100 * 0.25f - 0.01f);
    s.p.CheckSpeed();
    EXPECT_EQ(s.p.camera.cameraPosition.z, z) << "it stays there";
}

TEST(NavigationStep, GravityLowersTheCameraSilentlyUntilTheFloorOrZero)
{
    Scene s;
    s.p.nav.gravityenable = 1;
    s.p.nav.fallSpeed = 40;
    EXPECT_EQ(s.p.CheckSpeed(), 1);
    EXPECT_NEAR(s.p.camera.cameraPosition.y, 110, 1e-4);
    for (int tick = 0; tick < 10; ++tick)
        s.p.CheckSpeed();
    EXPECT_NEAR(s.p.camera.cameraPosition.y, 30, 1e-4) << "the floor holds it";
    EXPECT_TRUE(s.p.CallsOf("Fire_OnCameraMove").empty());
    s.p.nav.cameracollisionenable = 0;
    s.p.CheckSpeed();
    EXPECT_NEAR(s.p.camera.cameraPosition.y, -10, 1e-4);
    EXPECT_EQ(s.p.CheckSpeed(), 0) << "at or below zero it stops";
    s.p.nav.gravityenable = 0;
    s.p.camera.cameraPosition.y = 100;
    EXPECT_EQ(s.p.CheckSpeed(), 0);
}

TEST(NavigationStep, WithAGamePadTheSteerAndPanModesIgnoreTheMouse)
{
    for (const int mode : {1, 2}) {
        Scene s;
        s.p.input.mousemode = mode;
        s.p.pad.gamepad = 1;
        s.p.input.hoverRequest = 1;
        PointAt(10, 10);
        s.p.CheckSpeed();
        EXPECT_EQ(s.p.camera.cameraPosition.x, 0) << mode;
        EXPECT_EQ(s.p.camera.cameraPosition.z, 0) << mode;
        s.p.pad.gamepad = 0;
        s.p.CheckSpeed();
        EXPECT_NE(s.p.camera.cameraPosition.z, 0) << mode;
    }
}

TEST(NavigationStep, TheInspectionDollyKeepsBetweenOneAndEightRadii)
{
    Scene s;
    s.p.nav.inspectionmode = 1;
    s.p.camera.inspectionCenter = {0, 150, 500};
    s.p.camera.inspectionRadius = 100;
    s.p.input.rightDown = 1;
    s.p.input.lastY = 1000;
    PointAt(100, 0); // 1000 pixels towards the centre
    EXPECT_EQ(s.p.CheckSpeed(), 1);
    EXPECT_NEAR(s.p.camera.cameraPosition.z, 500 - 110, 1e-3);
    s.p.input.lastY = 0;
    PointAt(100, 5000);
    s.p.CheckSpeed();
    EXPECT_NEAR(s.p.camera.cameraPosition.z, 500 - 800, 1e-2);
}

TEST(NavigationStep, TheOverviewWheelStopsFiftyUnitsFromTheTarget)
{
    Scene s;
    s.p.nav.walkthroughmode = 5;
    s.p.view.viewMode = 2;
    s.p.view.orbitCenter = {0, 150, 300};
    s.p.view.orbitDistance = 300;
    s.p.input.wheelTicks = -120 * 40;
    s.p.CheckSpeed();
    EXPECT_NEAR(s.p.view.orbitDistance, 50, 1e-4);
    EXPECT_NEAR(s.p.camera.cameraPosition.z, 250, 1e-3);
    EXPECT_EQ(s.p.input.wheelTicks, 0);
}

TEST(NavigationStep, ThePlanViewPansWhileObjectsAreEdited)
{
    Scene s;
    s.p.editing.translationmode = 1;
    s.p.nav.walkthroughmode = 4;
    s.p.camera.cameraMode = 2;
    s.p.camera.topView = 1;
    Hold(s.p, 110, 95);
    EXPECT_EQ(s.p.CheckSpeed(), 1);
    EXPECT_NEAR(s.p.camera.cameraPosition.x, -10, 1e-4);
    EXPECT_NEAR(s.p.camera.cameraPosition.z, -5, 1e-4);
    EXPECT_EQ(s.p.CheckSpeed(), 0) << "the mouse has not moved since";
}

TEST(NavigationStep, NothingANumberCannotSayReachesTheCamera)
{
    Scene s;
    s.p.nav.speed = std::numeric_limits<float>::infinity();
    Hold(s.p, 100, 60);
    s.p.CheckSpeed();
    EXPECT_TRUE(std::isfinite(s.p.camera.cameraPosition.z));
    EXPECT_TRUE(std::isfinite(s.p.camera.cameraMatrix._11));
    s.p.nav.speed = 1;
    // A model whose vertices are not numbers is walked past without harm.
    kubModel* broken = AddModel(s.p, {{WallFacingCamera(50), 0, 0}});
    for (uint32_t i = 0; i < broken->vertexCount; ++i)
        broken->vertices[i].z = kNaN;
    s.p.CheckSpeed();
    EXPECT_TRUE(std::isfinite(s.p.camera.cameraPosition.z));
}

// ---- Easing ----

// Ticks of 33 ms: each moves the clock, lets the mouse go on by (dx, dy) and runs the step.
void Ticks(Scene& s, int count, int dx, int dy, int& x, int& y)
{
    for (int i = 0; i < count; ++i) {
        s.clock.Advance(33000);
        x += dx, y += dy;
        PointAt(x, y);
        s.p.CheckSpeed();
    }
}

TEST(NavigationStep, AReleasedDragCoastsAndComesToRestWithinASecond)
{
    Scene s;
    s.p.camera.useeasing = 1;
    s.p.nav.cameracollisionenable = 0;
    int x = 100, y = 100;
    Hold(s.p, x, y);
    Ticks(s, 10, 0, -60, x, y);
    s.p.input.leftDown = 0;
    const float released = s.p.camera.cameraPosition.z;
    Ticks(s, 3, 0, 0, x, y);
    EXPECT_EQ(s.p.camera.easingState, 1);
    EXPECT_GT(s.p.camera.cameraPosition.z, released) << "it keeps going";
    Ticks(s, 40, 0, 0, x, y);
    EXPECT_EQ(s.p.camera.easingState, 0);
    const float rest = s.p.camera.cameraPosition.z;
    Ticks(s, 3, 0, 0, x, y);
    EXPECT_EQ(s.p.camera.cameraPosition.z, rest);
}

TEST(NavigationStep, CoastingCarriesOnAcrossTheWrapOfAThirtyTwoBitMicrosecondClock)
{
    Scene s;
    s.clock.now = (uint64_t(1) << 32) - 200000; // 0.2 s before 2^32 microseconds
    s.p.camera.useeasing = 1;
    s.p.nav.cameracollisionenable = 0;
    int x = 100, y = 100;
    Hold(s.p, x, y);
    Ticks(s, 5, 0, -60, x, y);
    s.p.input.leftDown = 0;
    Ticks(s, 3, 0, 0, x, y);
    EXPECT_EQ(s.p.camera.easingState, 1);
    EXPECT_LT(s.p.camera.easingElapsed, 0.2f);
}

TEST(NavigationStep, EachPlayerCoastsOnItsOwnClock)
{
    Scene a, b;
    a.p.camera.useeasing = b.p.camera.useeasing = 1;
    b.clock.now = 5000000000;
    int x = 100, y = 100;
    Hold(a.p, x, y);
    Ticks(a, 4, 0, -20, x, y);
    EXPECT_EQ(b.p.camera.easingTime, 0u);
    EXPECT_EQ(a.p.camera.easingTime, a.clock.now / 1000);
}

} // namespace
