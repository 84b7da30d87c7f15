// View modes, camera modes, zooms, the projection angle, framing from above, the axis views and Home, the initial
// camera from latitude, longitude and scale, and aiming at a scene camera's target.

#include <gtest/gtest.h>

#include "CameraScene.h"
#include "FakeThreeDLib.h"
#include "MathAsserts.h"

#include <cmath>
#include <cstring>

using namespace camera_scene;

namespace
{

// ---- View modes ---------------------------------------------------------------------------------------------------

TEST(ViewModes, WalkThroughComesBackExactlyFromTheOverviewAndThePlan)
{
    for (int away : {2, 0}) {
        Scene s;
        s.p.SetViewMode(1);
        const CameraSnapshot walking(s.p);
        s.p.SetViewMode(away);
        EXPECT_FALSE(SameMatrix(s.p.camera.cameraMatrix, walking.camera)) << "view mode " << away << " moved it";
        s.p.SetViewMode(1);
        const CameraSnapshot back(s.p);
        EXPECT_TRUE(SameMatrix(back.camera, walking.camera)) << "back from view mode " << away;
        EXPECT_TRUE(SameMatrix(back.view, walking.view)) << "back from view mode " << away;
        EXPECT_TRUE(VectorNear(back.position, walking.position, 0)) << "back from view mode " << away;
        EXPECT_TRUE(VectorNear(back.rotation, walking.rotation, 0)) << "back from view mode " << away;
    }
}

TEST(ViewModes, ModesSetProjectionAndReportTheOverviewAsWalkThrough)
{
    Scene s;
    auto* fake = new FakeThreeDLib;
    s.p.renderer = fake;
    for (int mode : {0, 2, 1}) {
        s.p.calls.clear();
        fake->calls.clear();
        s.p.SetViewMode(mode);
        EXPECT_EQ(s.p.CallsOf("Fire_OnViewModeChanged"),
                  std::vector<std::string>{"Fire_OnViewModeChanged(" + std::to_string(mode == 2 ? 1 : mode) + ")"});
        EXPECT_EQ(s.p.camera.topView, mode == 0 ? 1 : 0);
        EXPECT_EQ(s.p.camera.cameraMode, mode == 0 ? 2 : 0);
        EXPECT_EQ(fake->CallsOf("setPrjMode").front(), mode == 0 ? "setPrjMode(1)" : "setPrjMode(0)");
        EXPECT_EQ(s.p.view.viewMode, mode);
    }
    EXPECT_EQ(s.p.nav.walkthroughmode, 4);
}

TEST(ViewModes, OverviewLooksFifteenDegreesDownAtTheRoomAndOrbitsIt)
{
    Scene s;
    s.p.SetViewMode(2);
    EXPECT_EQ(s.p.nav.walkthroughmode, 5);
    const _D3DVECTOR target{100, 150, 200}; // box centre in plan, 150 units above its floor
    EXPECT_TRUE(VectorNear(s.p.view.orbitCenter, target));
    EXPECT_TRUE(VectorNear(s.p.view.homeOrbitCenter, target));
    _D3DVECTOR toTarget;
    SubtractVector(toTarget, target, s.p.camera.cameraPosition);
    EXPECT_NEAR(Magnitude(toTarget), s.p.view.orbitDistance, 0.01f);
    VectorNormalize(toTarget);
    EXPECT_TRUE(VectorNear(Forward(s.p), toTarget));
    EXPECT_NEAR(s.p.camera.cameraRotation.x, -15, 0.01f) << "pitched 15 degrees down";
}

// ---- Camera modes and the top view --------------------------------------------------------------------------------

TEST(CameraModes, StraightDownAndBackToThePerspectiveCamera)
{
    Scene s;
    const CameraSnapshot perspective(s.p);
    s.p.camera.cameraHeight = 900;
    s.p.SetCameraMode(1);
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {20, 900, -400}));
    EXPECT_TRUE(VectorNear(Forward(s.p), {0, -1, 0}));
    s.p.SetCameraMode(0);
    EXPECT_TRUE(SameMatrix(s.p.camera.cameraMatrix, perspective.camera));
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, perspective.position, 0));

    s.p.draw.redrawRequest = 0;
    s.p.SetCameraMode(0);
    EXPECT_EQ(s.p.draw.redrawRequest, 0) << "the perspective camera again changes nothing";
}

TEST(CameraModes, FramingTheSelectionFramesA300UnitSquareAboutIt)
{
    Scene s;
    kubModel* chair = mesh_scene::AddMeshModel(s.p, 0, {{mesh_scene::LevelQuad(495, 695, 505, 705, 40, true), 1, 0}});
    s.p.edit.selected = chair;
    s.p.SetCameraMode(3);

    Scene framed;
    framed.p.FrameIn({350, 40, 550}, {650, 40, 850}, 1.1f);
    EXPECT_TRUE(MatrixNear(s.p.camera.cameraMatrix, framed.p.camera.cameraMatrix, 1e-3f)) << "whatever its size";
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {500, s.p.camera.cameraPosition.y, 700}));
}

TEST(CameraModes, FramingStaysBetweenTheBoxTopAndTheHighestPlanCamera)
{
    struct Case {
        const char* name;
        _D3DVECTOR min, max;
        float expectedHeight;
    };
    const Case cases[] = {
        {"a huge box stops at 5400", {-1e5f, 0, -1e5f}, {1e5f, 10, 1e5f}, 5400},
        {"a flat small box keeps 2 units over its top", {0, 0, 0}, {0.1f, 300, 0.1f}, 302},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.FrameIn(c.min, c.max, 1.1f);
        EXPECT_EQ(p.camera.cameraPosition.y, c.expectedHeight) << c.name;
        EXPECT_TRUE(VectorNear(Forward(p), {0, -1, 0})) << c.name;
    }
}

TEST(CameraModes, TopViewSwitchesTheProjectionAndItsZoom)
{
    TestPlayer p;
    auto* fake = new FakeThreeDLib;
    p.renderer = fake;
    p.view.topZoom = 2;
    p.SetTopView(1);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"setZoom(2)", "setPrjMode(1)"}));
    fake->calls.clear();
    p.SetTopView(1);
    EXPECT_TRUE(fake->calls.empty()) << "already on";
}

// ---- Zoom and projection ------------------------------------------------------------------------------------------

TEST(Zoom, StepsAreEvenInTheFactorAboveOneAndInItsInverseBelow)
{
    struct Case {
        const char* name;
        int topView;
        float from;
        void (CQenPlyr::*step)();
        float expected;
    };
    const Case cases[] = {
        {"in from 1", 0, 1.0f, &CQenPlyr::ZoomIn, 1.2f},
        {"out from 1", 0, 1.0f, &CQenPlyr::ZoomOut, 0.8f},
        {"out from 0.8", 0, 0.8f, &CQenPlyr::ZoomOut, 1 / (1 / 0.8f + 0.2f)},
        {"in from 0.8", 0, 0.8f, &CQenPlyr::ZoomIn, 1 / (1.25f - 0.2f)},
        {"out from 1.4", 1, 1.4f, &CQenPlyr::ZoomOut, 1.2f},
        {"default", 1, 3.0f, &CQenPlyr::ZoomDefault, 1.0f},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.camera.topView = c.topView;
        float& zoom = c.topView ? p.view.topZoom : p.view.zoom;
        const float& other = c.topView ? p.view.zoom : p.view.topZoom;
        zoom = c.from;
        (p.*c.step)();
        EXPECT_NEAR(zoom, c.expected, 1e-5f) << c.name;
        EXPECT_EQ(other, 1.0f) << c.name << ": the other projection's zoom stays";
    }
}

TEST(Projection, AngleReducesWholeTurnsAndRefusesTheRest)
{
    struct Case {
        const char* name;
        float degrees;
        float expected; // the stored angle, 50 when refused
    };
    const Case cases[] = {
        {"in range", 45, 45},
        {"whole turns come off", 400, 40},
        {"many turns", 360 * 7 + 90, 90},
        {"a full turn stays 360 and is refused", 720, 50},
        {"above 180", 200, 50},
        {"below 0", -10, 50},
        {"huge", 1e30f, std::fmod(1e30f, 360.0f) <= 180 ? std::fmod(1e30f, 360.0f) : 50},
        {"infinite", kInf, 50},
        {"minus infinite", -kInf, 50},
        {"not a number", kNaN, 50},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.nav.projectionAngle = 50;
        p.ProjectionAngle(c.degrees);
        EXPECT_EQ(p.GetProjectionAngle(), c.expected) << c.name;
    }
}

TEST(Projection, DistanceReplacesTheNearPlaneOnly)
{
    TestPlayer p;
    auto* fake = new FakeThreeDLib;
    p.renderer = fake;
    p.host.initialized = 1;
    p.ProjectionDistance(kNaN);
    EXPECT_EQ(p.nav.projectionDistance, 1.0f);
    EXPECT_TRUE(fake->CallsOf("setPers").empty());
    p.ProjectionDistance(5);
    EXPECT_EQ(p.nav.projectionDistance, 5.0f);
    EXPECT_EQ(fake->CallsOf("setPers"), std::vector<std::string>{"setPers(0,0,5,0)"});
}

// ---- Axis views and Home ------------------------------------------------------------------------------------------

TEST(AxisViews, CameraLooksAlongAnAxisFromOutsideTheBox)
{
    struct Case {
        long view;
        _D3DVECTOR position, forward;
    };
    // Box -300..500, 0..250, -200..600: extents 800, 250, 800.
    const Case cases[] = {
        {0, {0, 0, -200 - 1 - 400}, {0, 0, 1}}, {1, {0, 0, 600 + 1 + 400}, {0, 0, -1}},
        {2, {-300 - 1 - 400, 0, 0}, {1, 0, 0}}, {3, {500 + 1 + 400, 0, 0}, {-1, 0, 0}},
        {4, {0, 250 + 1 + 400, 0}, {0, -1, 0}}, {5, {0, 0 - 1 - 400, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Scene s;
        EXPECT_EQ(s.p.SetView(c.view), 0);
        const _D3DVECTOR at{s.p.camera.cameraMatrix._41, s.p.camera.cameraMatrix._42, s.p.camera.cameraMatrix._43};
        EXPECT_TRUE(VectorNear(at, c.position)) << "view " << c.view;
        EXPECT_TRUE(VectorNear(Forward(s.p), c.forward)) << "view " << c.view;
        EXPECT_EQ(s.p.camera.cameraMode, 0);
    }
}

TEST(Home, TakesTheCameraAndTheObjectsBackToTheirStart)
{
    Scene s;
    s.box->zeroPosition = {5, 6, 7};
    s.box->ComputeTransform({900, 0, 0}, {0, 45, 0}, {2, 2, 2});
    s.p.SetCameraPosition(1, 2, 3);
    s.p.camera.cameraMode = 2;
    s.p.camera.topView = 1;
    s.p.anim.paused = 1;
    s.p.calls.clear();
    s.p.Home();
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {20, 150, -400}));
    EXPECT_TRUE(VectorNear(s.p.camera.cameraRotation, s.p.view.homeCameraRotation));
    EXPECT_TRUE(VectorNear(s.box->position, {5, 6, 7}));
    EXPECT_EQ(s.p.camera.cameraMode, 0);
    EXPECT_EQ(s.p.camera.topView, 0);
    EXPECT_EQ(s.p.anim.paused, 0);
    EXPECT_EQ(s.p.CallsOf("Fire_OnCameraMove").size(), 1u);
}

TEST(Home, WithTheGuideShownTheCameraIsRaisedAndPitchedDown)
{
    Scene s;
    s.p.display.guideShown = 1;
    s.p.Home();
    EXPECT_TRUE(VectorNear(s.p.camera.cameraPosition, {20, 200, -400}));
    EXPECT_NEAR(s.p.camera.cameraRotation.x, -5, 1e-3f);
}

TEST(Home, UndoRedoModeOnlyReports)
{
    Scene s;
    s.p.SetCameraPosition(1, 2, 3);
    s.p.edit.urmode = 1;
    const CameraSnapshot before(s.p);
    s.p.calls.clear();
    s.p.Home();
    EXPECT_TRUE(CameraSnapshot(s.p) == before);
    EXPECT_EQ(s.p.calls, std::vector<std::string>{"Fire_OnOPInURMode()"});
}

// ---- Initial camera and look-at -----------------------------------------------------------------------------------

TEST(InitialCamera, LooksAtTheModelFromLatitudeAndLongitude)
{
    Scene s;
    s.p.SetInitCamParam(30, 45, 1);
    const _D3DVECTOR centre{100, 125, 200};
    _D3DVECTOR toCentre;
    SubtractVector(toCentre, centre, s.p.camera.cameraPosition);
    VectorNormalize(toCentre);
    EXPECT_TRUE(VectorNear(Forward(s.p), toCentre));
    EXPECT_GT(s.p.camera.cameraPosition.y, centre.y) << "latitude 30 looks down";
    EXPECT_TRUE(VectorNear(s.p.view.homeCameraPosition, s.p.camera.cameraPosition, 0));
    EXPECT_TRUE(VectorNear(s.p.view.homeCameraRotation, {-30, 45, 0}, 0));
}

TEST(InitialCamera, ScaleOfZeroOrBelowAndNonFiniteValuesChangeNothing)
{
    const float bad[][3] = {{30, 45, 0}, {30, 45, -1}, {kNaN, 45, 1}, {30, kInf, 1}, {30, 45, kNaN}, {30, 45, kInf}};
    for (const auto& b : bad) {
        Scene s;
        const CameraSnapshot before(s.p);
        const _D3DVECTOR home = s.p.view.homeCameraPosition;
        s.p.ScriptSetInitCamParam(b[0], b[1], b[2]);
        EXPECT_TRUE(CameraSnapshot(s.p) == before) << b[0] << ", " << b[1] << ", " << b[2];
        EXPECT_TRUE(VectorNear(s.p.view.homeCameraPosition, home, 0));
    }
}

// A scene camera object at cameraAt (its up axis y) aiming at a dummy at targetAt.
struct AimScene : Scene {
    AimScene(const _D3DVECTOR& cameraAt, const _D3DVECTOR& targetAt)
    {
        p.objects.ReAllocate(p.objects.Size() + 4);
        kubCamera* sceneCamera = p.objects.AddCamera(0, 1);
        kubObject* target = p.objects.AddDummy(0, 2);
        sceneCamera->ComputeTransform(cameraAt, {0, 0, 0}, {1, 1, 1});
        target->ComputeTransform(targetAt, {0, 0, 0}, {1, 1, 1});
        sceneCamera->targetIndex = int32_t(target->objectIndex);
    }
};

TEST(LookAt, AimsAtTheTargetOrKeepsTheViewWhenNoFrameExists)
{
    struct Case {
        const char* name;
        _D3DVECTOR target;
        bool aims;
    };
    const Case cases[] = {
        {"a target ahead", {300, 150, 100}, true},
        {"the target at the camera", {20, 150, -400}, false},
        {"the target straight above", {20, 900, -400}, false},
    };
    for (const Case& c : cases) {
        AimScene s({0, 0, 0}, c.target);
        const CameraSnapshot before(s.p);
        EXPECT_EQ(s.p.LookAtCameraTarget(), c.aims) << c.name;
        if (!c.aims) {
            EXPECT_TRUE(CameraSnapshot(s.p) == before) << c.name;
            continue;
        }
        _D3DVECTOR toTarget;
        SubtractVector(toTarget, c.target, s.p.camera.cameraPosition);
        VectorNormalize(toTarget);
        EXPECT_TRUE(VectorNear(Forward(s.p), toTarget)) << c.name;
        EXPECT_GT(s.p.camera.cameraMatrix._22, 0) << c.name << ": the camera stays upright";
    }
}

TEST(CameraIcon, HandleWinsOverTheIconWithinItsRadius)
{
    Scene s;
    const int32_t icon[6] = {200, 300, 0, 200, 221, 0}; // origin, tip 79 pixels above it
    std::memcpy(s.p.overlay.camIconRects, icon, sizeof icon);
    struct Case {
        const char* name;
        int x, y, part;
    } cases[] = {
        {"on the tip", 200, 221, 2},       {"23 pixels from the tip", 223, 221, 2},
        {"24 pixels from the tip", 224, 221, 0}, {"on the origin", 200, 300, 1},
        {"47 pixels from the origin", 200, 347, 1}, {"48 pixels from the origin", 248, 300, 0},
        {"far away", 0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(s.p.CameraHitTest(c.x, c.y), c.part) << c.name;
}

} // namespace
