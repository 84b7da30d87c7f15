// The lists of wall ends at the room plan's points: which walls are listed, in which order, with which angles.

#include <gtest/gtest.h>

#include <cmath>

#include "WallScene.h"

namespace
{

constexpr float kPi = 3.14159265f;

// Point 0 at the origin, walls leaving it to the east (wall 0), north (wall 1, ending there) and south-west (wall
// 2); point 4 touched by no wall; wall 3 a loop from point 5 back to point 5 through two control points.
WallScene StarPlan()
{
    return WallScene({{0, 0}, {100, 0}, {0, 100}, {-100, -100}, {500, 500}, {300, 300}, {350, 300}, {350, 350}},
                     {{0, 1, 10}, {2, 0, 10}, {0, 3, 10}, {5, 5, 10}});
}

TEST(WallConnections, EndsAtAPointAreSortedClockwiseFromTheFirstWall)
{
    WallScene room = StarPlan();
    room.p.plan.planSegments[3] = kubSegment(5, 6, 7, 5);
    room.p.SetConnection();
    const auto& at0 = room.p.plan.planPoints2[0].connections;
    ASSERT_EQ(at0.size(), 3u);
    // East first (angle 0); clockwise in the plan (y up) comes south-west (135 degrees), then north (270).
    EXPECT_EQ(at0[0].segment, 0);
    EXPECT_EQ(at0[0].end, 0);
    EXPECT_EQ(at0[0].angle, 0.0f);
    EXPECT_EQ(at0[1].segment, 2);
    EXPECT_EQ(at0[1].end, 0);
    EXPECT_NEAR(at0[1].angle, 0.75f * kPi, 1e-5);
    EXPECT_EQ(at0[2].segment, 1);
    EXPECT_EQ(at0[2].end, 3);
    EXPECT_NEAR(at0[2].angle, 1.5f * kPi, 1e-5);

    EXPECT_EQ(room.p.plan.planPoints2[1].connections.size(), 1u);
    EXPECT_TRUE(room.p.plan.planPoints2[4].connections.empty()) << "no wall touches point 4";
    const auto& loop = room.p.plan.planPoints2[5].connections;
    ASSERT_EQ(loop.size(), 1u) << "a wall starting and ending at a point is listed once";
    EXPECT_EQ(loop[0].end, 0);

    room.p.DeleteConnection();
    for (const kubPoint& point : room.p.plan.planPoints2) {
        EXPECT_TRUE(point.connections.empty());
        EXPECT_EQ(point.connections.capacity(), 0u);
    }
}

TEST(WallConnections, WallsLeavingInOneDirectionBothGetAngleZero)
{
    WallScene room({{0, 0}, {100, 0}, {200, 0}}, {{0, 1, 10}, {0, 2, 10}});
    room.p.SetConnection();
    const auto& at0 = room.p.plan.planPoints2[0].connections;
    ASSERT_EQ(at0.size(), 2u);
    for (const kubConnection& c : at0)
        EXPECT_TRUE(c.angle == 0.0f || std::fabs(c.angle - 2 * kPi) < 1e-5) << c.angle;
}

} // namespace
