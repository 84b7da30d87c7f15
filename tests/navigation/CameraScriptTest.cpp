// The page's camera methods: getters answer what setters set, moves along the camera's axes, turns, the forward
// step, levelling, the plan camera's height and yaw, the guide view, the orbit that follows the camera, and the
// page's NaN, infinities and undo/redo mode leaving the camera alone.

#include <gtest/gtest.h>

#include "CameraScene.h"
#include "MathAsserts.h"

#include <cmath>
#include <functional>

using namespace camera_scene;

namespace
{

// An overview orbit about (100, 150, 200) at distance 500, the camera behind it looking +z.
void Orbit(TestPlayer& p)
{
    p.nav.walkthroughmode = 5;
    p.view.orbitCenter = {100, 150, 200};
    p.view.orbitDistance = 500;
    PlaceCamera(p, {0, 0, 0}, {100, 150, -300});
}

// The camera looks at the orbit target from the orbit distance.
::testing::AssertionResult LooksAtTheOrbitTarget(const TestPlayer& p)
{
    _D3DVECTOR toTarget;
    SubtractVector(toTarget, p.view.orbitCenter, p.camera.cameraPosition);
    if (std::fabs(Magnitude(toTarget) - p.view.orbitDistance) > 0.01f)
        return ::testing::AssertionFailure() << "distance " << Magnitude(toTarget);
    VectorNormalize(toTarget);
    return VectorNear(Forward(p), toTarget);
}

// ---- Getters answer the setters -----------------------------------------------------------------------------------

TEST(CameraScript, GettersAnswerWhatTheSettersSet)
{
    Scene s;
    s.p.SetCameraPosition(1.5f, -2, 300);
    float x = 0, y = 0, z = 0;
    s.p.GetCameraPosition(&x, &y, &z);
    EXPECT_TRUE(VectorNear({x, y, z}, {1.5f, -2, 300}, 0));
    s.p.SetCameraRotation(10, 20, 5);
    s.p.GetCameraRotation(&x, &y, &z);
    EXPECT_TRUE(VectorNear({x, y, z}, {10, 20, 5}, 1e-3f));
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {1.5f, -2, 300}, 0)) << "turning keeps the place";
    EXPECT_EQ(s.p.CallsOf("Fire_OnCameraMove").size(), 2u);
}

TEST(CameraScript, UserUnitPositionRoundTripsForAnyScale)
{
    for (float scale : {1.0f, 2.54f, 0.01f, 100.0f, 1 / 3.0f}) {
        Scene s;
        s.p.scene.unitScale = scale;
        s.p.SetCameraPosRevised(1, 2, 3);
        float x = 0, y = 0, z = 0;
        s.p.GetCameraPosRevised(&x, &y, &z);
        EXPECT_TRUE(VectorNear({x, y, z}, {1, 2, 3}, 0.0005f)) << "scale " << scale;
        EXPECT_LT(s.p.camera.cameraPosition.z, 0) << "the page's z is negated";
    }
}

// ---- Moves and turns ----------------------------------------------------------------------------------------------

TEST(CameraScript, MoveCameraGoesDownAndMoveCameraRevisedUp)
{
    Scene s;
    PlaceCamera(s.p, {0, 0, 0}, {0, 100, 0});
    s.p.nav.speed = 2.5f;
    s.p.scene.unitScale = 4;
    s.p.MoveCamera(0, 1, 0);
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {0, 97.5f, 0}));
    s.p.MoveCameraRevised(0, 1, 0);
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {0, 101.5f, 0}));
    s.p.MoveCamera(0, 0, 1);
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {0, 101.5f, -2.5f})) << "a positive dz goes back";
    s.p.MoveCameraRevised(0, 0, 1);
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {0, 101.5f, 1.5f})) << "and forward here";
}

TEST(CameraScript, WalkingMovesStayLevelUnlessFlying)
{
    for (int mode : {4, 0}) {
        Scene s;
        s.p.nav.walkthroughmode = mode;
        PlaceCamera(s.p, {30, 0, 0}, {0, 100, 0}); // looking 30 degrees up
        s.p.GoForward(10);
        const float rise = mode == 0 ? 10 * std::sin(30 * kDegrees) : 0;
        EXPECT_NEAR(s.p.camera.cameraPosition.y, 100 + rise, 1e-3f) << "walk-through mode " << mode;
    }
}

TEST(CameraScript, OverviewForwardStepStopsFiftyUserUnitsFromTheTarget)
{
    Scene s;
    Orbit(s.p);
    s.p.view.viewMode = 2;
    s.p.scene.unitScale = 2;
    s.p.GoForward(100);
    EXPECT_NEAR(s.p.view.orbitDistance, 300, 1e-3f);
    s.p.GoForward(1e6f);
    EXPECT_NEAR(s.p.view.orbitDistance, 100, 1e-3f);
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {100, 150, 100}, 1e-3f));
    EXPECT_TRUE(LooksAtTheOrbitTarget(s.p));
}

TEST(CameraScript, OrbitFollowsEveryMoveAndTurn)
{
    struct Case {
        const char* name;
        std::function<void(TestPlayer&)> act;
    };
    const Case cases[] = {
        {"absolute rotation", [](TestPlayer& p) { p.SetCameraRotation(-20, 70, 0); }},
        {"turn", [](TestPlayer& p) { p.TurnLeftRight(35); }},
        {"absolute position", [](TestPlayer& p) { p.SetCameraPosition(0, 0, 0); }},
        {"user-unit position", [](TestPlayer& p) { p.SetCameraPosRevised(5, 6, 7); }},
        {"move", [](TestPlayer& p) { p.MoveCamera(3, 4, 5); }},
        {"user-unit move", [](TestPlayer& p) { p.MoveCameraRevised(3, 4, 5); }},
        {"forward", [](TestPlayer& p) { p.GoForward(40); }},
    };
    for (const Case& c : cases) {
        Scene s;
        Orbit(s.p);
        c.act(s.p);
        EXPECT_TRUE(LooksAtTheOrbitTarget(s.p)) << c.name;
    }
}

TEST(CameraScript, TurnLeftRightTurnsAboutTheUpAxis)
{
    Scene s;
    PlaceCamera(s.p, {0, 0, 0}, {5, 6, 7});
    s.p.TurnLeftRight(90);
    EXPECT_TRUE(VectorNear(Forward(s.p), {1, 0, 0})) << "a positive angle turns to the right, towards +x";
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {5, 6, 7}, 0));
}

TEST(CameraScript, StraightenKeepsPlaceAndHeadingOnly)
{
    Scene s;
    PlaceCamera(s.p, {25, 40, 15}, {5, 6, 7});
    s.p.Straighten();
    EXPECT_TRUE(VectorNear(s.p.camera.cameraRotation, {0, 40, 0}, 1e-3f));
    const _D3DVECTOR at{s.p.camera.cameraMatrix._41, s.p.camera.cameraMatrix._42, s.p.camera.cameraMatrix._43};
    EXPECT_TRUE(VectorNear(at, {5, 6, 7}, 0));
}

// ---- Plan camera and guide ----------------------------------------------------------------------------------------

TEST(CameraScript, PlanCameraHeightAndYaw)
{
    Scene s;
    s.p.SetCameraHeight(700);
    EXPECT_EQ(s.p.camera.cameraHeight, 700.0f);
    EXPECT_EQ(s.p.camera.cameraPosition.y, 150.0f) << "the perspective camera keeps its height";
    const CameraSnapshot perspective(s.p);
    s.p.RotateCameraView(30);
    EXPECT_TRUE(CameraSnapshot(s.p) == perspective) << "no yaw step in the perspective camera";

    s.p.SetCameraMode(1);
    s.p.SetCameraHeight(900);
    EXPECT_EQ(s.p.camera.cameraPosition.y, 900.0f);
    const float yaw = s.p.camera.cameraRotation.y;
    s.p.RotateCameraView(30);
    EXPECT_NEAR(std::fmod(s.p.camera.cameraRotation.y - yaw + 360, 360), 30, 1e-3f);
}

TEST(CameraScript, GuideRaisesOnceAndComesBackToTheHomeHeight)
{
    Scene s;
    s.p.ShowGuide(1);
    s.p.ShowGuide(1);
    EXPECT_EQ(s.p.camera.cameraPosition.y, 200.0f);
    EXPECT_NEAR(s.p.camera.cameraRotation.x, -5, 1e-3f);
    EXPECT_EQ(s.p.display.guideShown, 1);
    s.p.SetCameraPosition(20, 180, -400);
    s.p.ShowGuide(0);
    EXPECT_EQ(s.p.camera.cameraPosition.y, 150.0f);
    EXPECT_NEAR(s.p.camera.cameraRotation.x, 0, 1e-3f);
    EXPECT_EQ(s.p.display.guideShown, 0);
}

// ---- Refusals -----------------------------------------------------------------------------------------------------

struct Call {
    const char* name;
    std::function<void(TestPlayer&, float)> act;
    bool refusedInUndoRedo;
};

const Call kCalls[] = {
    {"SetCameraPosition", [](TestPlayer& p, float v) { p.SetCameraPosition(1, v, 2); }, true},
    {"SetCameraRotation", [](TestPlayer& p, float v) { p.SetCameraRotation(v, 1, 2); }, true},
    {"SetCameraPosRevised", [](TestPlayer& p, float v) { p.SetCameraPosRevised(1, 2, v); }, true},
    {"MoveCamera", [](TestPlayer& p, float v) { p.MoveCamera(v, 1, 1); }, true},
    {"MoveCameraRevised", [](TestPlayer& p, float v) { p.MoveCameraRevised(1, 1, v); }, false},
    {"TurnLeftRight", [](TestPlayer& p, float v) { p.TurnLeftRight(v); }, true},
    {"GoForward", [](TestPlayer& p, float v) { p.GoForward(v); }, true},
    {"SetCameraHeight", [](TestPlayer& p, float v) { p.SetCameraHeight(v); }, false},
    {"RotateCameraView", [](TestPlayer& p, float v) { p.RotateCameraView(v); }, true},
    {"ProjectionDistance", [](TestPlayer& p, float v) { p.ProjectionDistance(v); }, false},
};

TEST(CameraScript, NonFiniteArgumentsLeaveTheCameraAlone)
{
    for (const Call& c : kCalls)
        for (float bad : {kNaN, kInf, -kInf})
            for (int overview : {0, 1}) {
                Scene s;
                if (overview) {
                    Orbit(s.p);
                    s.p.view.viewMode = 2;
                }
                s.p.SetCameraMode(1); // RotateCameraView works in a plan camera mode only
                const CameraSnapshot before(s.p);
                const float distance = s.p.nav.projectionDistance;
                c.act(s.p, bad);
                EXPECT_TRUE(CameraSnapshot(s.p) == before) << c.name << "(" << bad << ")";
                EXPECT_EQ(s.p.nav.projectionDistance, distance) << c.name << "(" << bad << ")";
                EXPECT_TRUE(s.p.CallsOf("Fire_OnCameraMove").empty()) << c.name << "(" << bad << ")";
            }
}

TEST(CameraScript, UndoRedoModeRefusesCameraChangesAndSaysSo)
{
    for (const Call& c : kCalls) {
        Scene s;
        s.p.SetCameraMode(1);
        s.p.edit.urmode = 1;
        s.p.calls.clear();
        const CameraSnapshot before(s.p);
        c.act(s.p, 30);
        const bool refused = s.p.CallsOf("Fire_OnOPInURMode").size() == 1;
        EXPECT_EQ(refused, c.refusedInUndoRedo) << c.name;
        if (refused) {
            EXPECT_TRUE(CameraSnapshot(s.p) == before) << c.name;
        }
    }
    Scene s;
    s.p.edit.urmode = 1;
    s.p.calls.clear();
    s.p.Straighten();
    EXPECT_EQ(s.p.calls, std::vector<std::string>{"Fire_OnOPInURMode()"});
}

} // namespace
