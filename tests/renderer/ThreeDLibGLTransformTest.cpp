// The OpenGL renderer's transforms: matrices, the mirrored-z projection, project and unProject, picking in both
// modes and the depth extremes.
#include "OffscreenGL.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The fixture's view size: the centre of the view is (32, 24), and one pixel spans 2 / 64 in
// normalized x.
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

class TransformTest : public OffscreenGLTest
{
protected:
    void SetUp() override { ASSERT_TRUE(Make(kWidth, kHeight)); }

    // Takes the point by value and projects the copy in place, so the caller's point stays
    // unchanged.
    _D3DVECTOR Project(_D3DVECTOR p)
    {
        gl().project(&p.x, &p.y, &p.z);
        return p;
    }
};

INSTANTIATE_FRAMEBUFFER_SUITE(TransformTest);

TEST_P(TransformTest, ProjectAndUnprojectRoundTrip)
{
    // Each point must survive project then unProject in both projection modes. The tolerance grows
    // with depth: 0.5 at z = 500, and 1e-3 at z = 2 and 10.
    for (long mode : {0L, 1L}) {
        gl().setPrjMode(mode);
        gl().setView(&IDENTITYMATRIX._11);
        for (const _D3DVECTOR p : {_D3DVECTOR{0, 0, 10}, {1.5f, -2, 30}, {-7, 3, 500}, {0.25f, 0.5f, 2}}) {
            _D3DVECTOR w = Project(p);
            gl().unProject(&w.x, &w.y, &w.z);
            const float tolerance = 1e-3f * std::max(1.0f, std::fabs(p.z));
            EXPECT_NEAR(w.x, p.x, tolerance) << "mode " << mode << " z " << p.z;
            EXPECT_NEAR(w.y, p.y, tolerance) << "mode " << mode << " z " << p.z;
            EXPECT_NEAR(w.z, p.z, tolerance) << "mode " << mode << " z " << p.z;
        }
    }
}

// The origin at z = 10 lands on the view centre. Screen y grows downward, and depth runs from 0 at
// nearPlane to 1 at farPlane.
TEST_P(TransformTest, WindowCoordinatesRunFromTheTopLeftAndDepthFromNearToFar)
{
    const _D3DVECTOR centre = Project({0, 0, 10});
    EXPECT_NEAR(centre.x, kWidth / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.y, kHeight / 2.0f, 1e-3f);
    EXPECT_LT(Project({0, 1, 10}).y, centre.y) << "up in the world is up on the screen";
    EXPECT_GT(Project({1, 0, 10}).x, centre.x) << "+x is to the right, looking along +z";
    EXPECT_NEAR(Project({0, 0, gl().nearPlane}).z, 0.0f, 1e-4f);
    EXPECT_NEAR(Project({0, 0, gl().farPlane}).z, 1.0f, 1e-4f);
    EXPECT_LT(Project({0, 0, 10}).z, Project({0, 0, 20}).z);
}

// While the projection matrix is selected, loadMatrix must leave the live GL projection equal to
// the one the renderer keeps.
TEST_P(TransformTest, LoadMatrixIsIgnoredWhileTheProjectionIsSelected)
{
    gl().setViewport(0, 0, kWidth, kHeight);
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    gl().loadMatrix(scale);
    float current[16] = {}, kept[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, current);
    gl().getProjection(kept);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(current[i], kept[i]) << i;

    // Selecting mode 0 or mode 2 leaves GL_PROJECTION as the GL matrix mode.
    for (ThreeDLib::tdlMatrixMode mode : {ThreeDLib::tdlMatrixMode(0), ThreeDLib::tdlMatrixMode(2)}) {
        gl().matrixMode(mode);
        GLint selected = 0;
        glGetIntegerv(GL_MATRIX_MODE, &selected);
        EXPECT_EQ(selected, GL_PROJECTION) << mode;
    }
    gl().matrixMode(ThreeDLib::tdlModelView);
    gl().loadMatrix(scale);
    glGetFloatv(GL_MODELVIEW_MATRIX, current);
    EXPECT_EQ(current[0], 2.0f);
    // The four calls each return 0, so their sum is 0. Popping restores the matrix scaled by 2.
    EXPECT_EQ(gl().pushMatrix() + gl().loadIdentity() + gl().multMatrix(scale) + gl().popMatrix(), 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, current);
    EXPECT_EQ(current[0], 2.0f) << "pop brings the pushed matrix back";
}

// The world matrix scales (1, 0, 0) by 2, and then the view's translation of _43 = 5 moves it to
// (2, 0, 5). In GL's layout, that translation is read from m[12] and m[14].
TEST_P(TransformTest, WorldActsBeforeView)
{
    _D3DMATRIX view = IDENTITYMATRIX, world = IDENTITYMATRIX;
    view._43 = 5;                             // move along z
    world._11 = world._22 = world._33 = 2.0f; // scale
    gl().setView(&view._11);
    gl().setWorld(&world._11);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The point (1, 0, 0) scaled first and moved second lands at (2, 0, 5).
    EXPECT_FLOAT_EQ(m[0] * 1 + m[12], 2.0f);
    EXPECT_FLOAT_EQ(m[2] * 1 + m[14], 5.0f);
    GLint selected = 0;
    glGetIntegerv(GL_MATRIX_MODE, &selected);
    EXPECT_EQ(selected, GL_MODELVIEW);
}

// setPers derives viewWidth from the viewport height and the aspect, 400 × 1.5 = 600, while the
// viewport keeps its width of 64.
TEST_P(TransformTest, SetPersSetsTheAspectWithoutTouchingTheViewport)
{
    gl().setViewport(0, 0, kWidth, 400);
    float angle = 50, aspect = 1.5f, nearZ = 2, farZ = 900;
    gl().setPers(angle, aspect, nearZ, farZ);
    EXPECT_EQ(gl().viewWidth, 600);
    int32_t x, y, w, h;
    gl().getViewport(&x, &y, &w, &h);
    EXPECT_EQ(w, kWidth);
    float a2 = 0, aspect2 = 0, n2 = 0, f2 = 0;
    gl().getPers(a2, aspect2, n2, f2);
    EXPECT_EQ(a2, 50.0f);
    EXPECT_EQ(aspect2, 1.5f);
    EXPECT_EQ(n2, 2.0f);
    EXPECT_EQ(f2, 900.0f);
    aspect = NAN;
    gl().setPers(angle, aspect, nearZ, farZ);
    EXPECT_EQ(gl().viewWidth, 0) << "an aspect that is not a number gives no width, never undefined behaviour";
}

// A jitter of 0.5 pixel shifts by half of 2 / 64 in normalized x, so p[8] is -1/64 = -0.015625.
TEST_P(TransformTest, ProjectionFollowsJitterZoomModeAndLock)
{
    float p[16];
    gl().jitter(0.5f, 0);
    gl().getProjection(p);
    EXPECT_NEAR(p[8], -1.0f / kWidth, 1e-6f) << "half a pixel to the left";
    gl().jitter(0, 0);
    gl().getProjection(p);
    EXPECT_NEAR(p[8], 0.0f, 1e-7f);
    EXPECT_GT(p[11], 0.0f) << "mirrored z: w grows with z";
    EXPECT_GT(p[10], 0.0f);

    const float before = p[0];
    gl().setZoom(2);
    gl().getProjection(p);
    EXPECT_FLOAT_EQ(p[0], 2 * before);

    // In mode 1, p[11] is 0 and p[15] is 1, so w no longer depends on z. p[5] is 1 / (50 ×
    // tan(63.43° / 2)), which is about 1 / 30.9.
    gl().setZoom(1);
    gl().setReference(50);
    gl().setPrjMode(1);
    EXPECT_EQ(gl().getPrjMode(), 1);
    gl().getProjection(p);
    EXPECT_EQ(p[11], 0.0f);
    EXPECT_EQ(p[15], 1.0f);
    const float t = 50 * std::tan(63.43f * 3.14159f / 360.0f);
    EXPECT_NEAR(p[5], 1.0f / t, 1e-5f);

    // While projectionLocked is set, setViewAngle leaves the stored projection untouched.
    gl().projectionLocked = 1;
    gl().setViewAngle(20);
    float locked[16];
    gl().getProjection(locked);
    EXPECT_EQ(locked[5], p[5]) << "a locked projection does not follow";
    gl().projectionLocked = 0;
}

// A viewport with zero width makes getViewport report the whole 64 × 48 view from (0, 0).
TEST_P(TransformTest, AViewportWithoutAreaAnswersTheViewSize)
{
    glViewport(0, 0, 0, 10);
    int32_t x = -1, y = -1, w = -1, h = -1;
    gl().getViewport(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
}

// ---- Picking ------------------------------------------------------------------------------------------------------

struct PickCase {
    const char* name;
    int32_t x, y;
    // How far the pick box extends around the point: 0 tests the single pixel, and 1 widens the
    // test.
    uint32_t wide;
    bool selectionHit, depthHit; // in selection mode and in depth-buffer mode
};

// Pixel 13 lies just left of the quad and is hit only with wide = 1. Pixel 51 is reached only by
// the selection mode's centred box. At the last pixel, the box is cut to the frame and misses.
TEST_P(TransformTest, PickHitsMissesAndWidensInBothModes)
{
    TestMesh quad; // spans about x 16..48 and y 8..40 of the 64 x 48 view
    quad.AddQuad(-4, -4, 4, 4, 10);
    const PickCase cases[] = {
        {"the middle", 32, 24, 0, true, true},
        {"a corner of the view", 1, 1, 0, false, false},
        {"left of the edge, narrow", 13, 24, 0, false, false},
        {"left of the edge, wide", 13, 24, 1, true, true},
        {"right of the edge, wide: only a centred box reaches it", 51, 24, 1, true, false},
        {"the last pixel, wide: the box is cut to the frame", kWidth - 1, kHeight - 1, 1, false, false},
        {"far outside the view", 100000, -100000, 1, false, false},
    };
    for (int mode = 0; mode < 2; ++mode) {
        gl().setSelection(mode == 0);
        for (const PickCase& c : cases) {
            gl().setCurrent(1);
            gl().setWorld(&IDENTITYMATRIX._11);
            // The sentinel -5 shows that a miss writes no depth.
            float depth = -5;
            const bool hit = gl().pick(c.x, c.y, &quad.List(), &depth, c.wide);
            const bool expected = mode == 0 ? c.selectionHit : c.depthHit;
            EXPECT_EQ(hit, expected) << c.name << (mode == 0 ? " (selection)" : " (depth)");
            if (!hit) {
                EXPECT_EQ(depth, -5.0f) << c.name << ": a miss leaves the depth alone";
            } else if (c.x == 32) {
                EXPECT_NEAR(depth, Project({0, 0, 10}).z, 1e-3f) << c.name;
            }
        }
    }
}

TEST_P(TransformTest, PickTellsTheNearerOfTwoParts)
{
    TestMesh nearQuad, farQuad;
    nearQuad.AddQuad(-1, -1, 1, 1, 10);
    farQuad.AddQuad(-5, -5, 5, 5, 30);
    for (int mode = 0; mode < 2; ++mode) {
        gl().setSelection(mode == 0);
        gl().setCurrent(1);
        float nearDepth = 2, farDepth = 2;
        ASSERT_TRUE(gl().pick(32, 24, &nearQuad.List(), &nearDepth, 0));
        ASSERT_TRUE(gl().pick(32, 24, &farQuad.List(), &farDepth, 0));
        EXPECT_LT(nearDepth, farDepth) << (mode == 0 ? "selection" : "depth");
        // A null list never hits.
        EXPECT_FALSE(gl().pick(32, 24, nullptr, &nearDepth, 0));
    }
}

// Even with the multisampled target bound, the depth pick reads through the resolve buffer and
// returns the quad's depth.
TEST_P(TransformTest, DepthPickReadsThroughTheResolveBufferEvenFromTheMultisampledOne)
{
    TestMesh quad;
    quad.AddQuad(-4, -4, 4, 4, 10);
    gl().setSelection(0);
    gl().setCurrent(0); // the drawing target, multisampled when frame buffers are in use
    float depth = -5;
    EXPECT_TRUE(gl().pick(32, 24, &quad.List(), &depth, 0));
    EXPECT_NEAR(depth, Project({0, 0, 10}).z, 1e-3f);
}

TEST_P(TransformTest, DepthExtremesOfTheViewport)
{
    TestMesh quad;
    quad.AddQuad(-4, -4, 4, 4, 10);
    gl().setCurrent(0);
    gl().clear(1);
    gl().setWorld(&IDENTITYMATRIX._11);
    gl().materialQuality(100);
    // After one quad is drawn over a cleared frame, the smallest depth is the quad's own depth,
    // and the largest is the cleared far value, 1.
    gl().callList(&quad.List(), GL_RENDER, 4, 0);
    EXPECT_NEAR(gl().getMinZ(), Project({0, 0, 10}).z, 1e-3f);
    EXPECT_EQ(gl().getMaxZ(), 1.0f);
}

} // namespace
