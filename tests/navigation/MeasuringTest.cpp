// Measuring in the plan view, seen from straight above: a press starts a segment on whole user units, the drag
// snaps its end to whole lengths and near right angles, the release drops one shorter than five units, and points
// near a box's edge on screen land on the edge.

#include <gtest/gtest.h>

#include <cmath>

#include "CameraScene.h"
#include "Cursor.h"
#include "PieceScene.h"

using piece_scene::Block;
using piece_scene::ViewScene;

namespace
{

constexpr float kDegrees = 57.29578f;

class Measuring : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(v.rig.initResult, 0);
        v.PlanFromAbove();
        v.p.edit.measuring = 1;
        SetModifierFlags(0);
    }

    // The window pixel nearest a floor point.
    static void Pixel(const _D3DVECTOR& w, int& x, int& y)
    {
        x = int(std::lround(w.x));
        y = int(std::lround(w.y));
    }

    // The scene point under a window pixel, as the plan view reads it.
    _D3DVECTOR FloorAt(int x, int y)
    {
        _D3DMATRIX projection, toScene;
        glGetFloatv(GL_PROJECTION_MATRIX, &projection._11);
        int viewport[4];
        v.rig.gl->getViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
        D3DUtil_SetUnProjectionMatrix(toScene, IDENTITYMATRIX, v.p.camera.viewMatrix, projection, viewport);
        _D3DVECTOR out;
        TransformCoord(out, {float(x), float(y), 0.5f}, toScene);
        return out;
    }

    // A left press at the floor point, the pointer dragged to another and let go, with one navigation step
    // between.
    void Measure(const _D3DVECTOR& from, const _D3DVECTOR& to)
    {
        int x = 0, y = 0;
        Pixel(v.WindowOf(from), x, y);
        SetPointerPosition(x, y);
        v.p.OnLButtonDown(0, 1, long((uint32_t(y) << 16) | uint32_t(x)));
        Pixel(v.WindowOf(to), x, y);
        SetPointerPosition(x, y);
        v.p.CheckSpeed();
        v.p.OnLButtonUp(0, 0, 0);
    }

    _D3DVECTOR Segment(size_t i)
    {
        _D3DVECTOR d;
        SubtractVector(d, v.p.edit.measureEnds[i], v.p.edit.measurePoints[i]);
        return d;
    }

    ViewScene v;
};

TEST_F(Measuring, ASegmentRunsInWholeUserUnitsAndSnapsToRightAngles)
{
    v.p.host.initialized = 1;
    v.p.scene.unitScale = 10;
    const _D3DVECTOR start{13, 0, -22};
    struct Case {
        const char* name;
        _D3DVECTOR to; // from the start, scene units
        float length;  // user units
        float degrees; // of the kept segment in the floor plane
    } cases[] = {
        {"4 degrees lies along x", {200, 0, 14}, 20, 0},
        {"85 degrees stands upright", {17.4f, 0, 198.9f}, 20, 90},
        {"75 degrees stays", {50, 0, 186.6f}, 19, 75},
        {"-178 degrees turns back along x", {-190, 0, -6}, 19, 180},
    };
    for (const Case& c : cases) {
        const size_t before = v.p.edit.measurePoints.size();
        Measure(start, {start.x + c.to.x, 0, start.z + c.to.z});
        ASSERT_EQ(v.p.edit.measurePoints.size(), before + 1) << c.name;
        ASSERT_EQ(v.p.edit.measureEnds.size(), before + 1) << c.name;
        const _D3DVECTOR s = v.p.edit.measurePoints.back();
        EXPECT_EQ(std::fmod(s.x, 10.0f), 0.0f) << c.name << ": the start is on whole user units";
        EXPECT_EQ(std::fmod(s.z, 10.0f), 0.0f) << c.name;
        EXPECT_NEAR(s.x, 10, 0.001) << c.name;
        EXPECT_NEAR(s.z, -20, 0.001) << c.name;
        const _D3DVECTOR d = Segment(before);
        EXPECT_NEAR(Magnitude(d), c.length * 10, 0.01) << c.name;
        const float angle = std::atan2(d.z, d.x) * kDegrees;
        EXPECT_NEAR(std::fabs(angle), c.degrees, c.degrees == 75 ? 1.0 : 0.001) << c.name;
    }
    // The right button takes the last one back; the reset takes them all.
    v.p.OnRButtonDown(0, 2, 0);
    EXPECT_EQ(v.p.edit.measurePoints.size(), 3u);
    v.p.ResetMeasure();
    EXPECT_TRUE(v.p.edit.measurePoints.empty());
    EXPECT_TRUE(v.p.edit.measureEnds.empty());
}

TEST_F(Measuring, TheReleaseDropsASegmentShorterThanFiveUserUnits)
{
    v.p.scene.unitScale = 10;
    struct Case {
        float length; // scene units
        bool kept;
    } cases[] = {{49, false}, {50, true}, {0, false}};
    for (const Case& c : cases) {
        v.p.edit.measurePoints = {{0, 0, 0}, {100, 0, 0}};
        v.p.edit.measureEnds = {{100, 0, 0}, {100, 0, c.length}};
        v.p.calls.clear();
        v.p.MeasureEnd(0, 0);
        EXPECT_EQ(v.p.edit.measurePoints.size(), c.kept ? 2u : 1u) << c.length;
        EXPECT_EQ(v.p.edit.measureEnds.size(), c.kept ? 2u : 1u) << c.length;
        EXPECT_EQ(v.p.CallsOf("ReleaseCapture").size(), 1u);
    }
    // A press and release on one spot leaves nothing behind.
    v.p.host.initialized = 1;
    v.p.edit.measurePoints.clear();
    v.p.edit.measureEnds.clear();
    Measure({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(v.p.edit.measurePoints.empty());
    EXPECT_EQ(v.p.CallsOf("SetCapture").size(), 1u);
}

TEST_F(Measuring, APointNearABoxEdgeOnScreenLandsOnTheEdge)
{
    kubModel* box = v.pieces.Add("furn_box", {{Block{{-30, 0, -30}, {30, 20, 30}}}});
    const _D3DVECTOR edge = v.WindowOf({30, 0, 5});
    const float unitsPerPixel = 10 / (v.WindowOf({10, 0, 0}).x - v.WindowOf({0, 0, 0}).x);
    struct Case {
        const char* name;
        float pixels; // to the right of the edge
        bool snaps;
    } cases[] = {{"6 pixels off", 6, true}, {"inside, 4 pixels", -4, true}, {"15 pixels off", 15, false}};
    for (const Case& c : cases) {
        _D3DVECTOR point{30 + c.pixels * unitsPerPixel, 0, 5};
        const _D3DVECTOR before = point;
        v.p.SnapToBB(point);
        if (c.snaps) {
            EXPECT_NEAR(v.WindowOf(point).x, edge.x, 0.01) << c.name;
            EXPECT_NEAR(point.z, 5, 0.01) << c.name << ": along the edge the point stays";
        } else {
            EXPECT_EQ(point.x, before.x) << c.name;
            EXPECT_EQ(point.z, before.z) << c.name;
        }
    }
    // Hidden and deleted boxes do not count.
    for (int hide = 0; hide < 2; ++hide) {
        box->visible = hide ? 0 : 1;
        box->deleted = hide ? 0 : 1;
        _D3DVECTOR point{30 + 6 * unitsPerPixel, 0, 5};
        const float x = point.x;
        v.p.SnapToBB(point);
        EXPECT_EQ(point.x, x) << hide;
    }
}

} // namespace
