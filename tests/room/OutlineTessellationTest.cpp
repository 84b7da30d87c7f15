// Floor and ceiling outlines into triangles: which diagonals and triangles, their orientation, texture
// coordinates, normals and area, the outlines refused, and agreement with GLU's covered area.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "OutlineFixture.h"
#include "OutlineTriangulation.h"
#include "Room/RoomLimits.h"
#include "TestPlayer.h"

namespace
{

constexpr int kFloor = 1;
constexpr int kCeiling = 0;
constexpr int kRoomCeiling = -1;

const PlanPoints kSquare = {{0, 100}, {100, 100}, {100, 0}, {0, 0}}; // clockwise
// Clockwise L: the notch is the square (50..100, 50..100).
const PlanPoints kEll = {{0, 0}, {0, 100}, {50, 100}, {50, 50}, {100, 50}, {100, 0}};

bool InsideEll(double x, double y)
{
    return x > 0 && x < 100 && y > 0 && y < 100 && !(x > 50 && y > 50);
}

PlanPoints Reversed(PlanPoints plan)
{
    std::reverse(plan.begin(), plan.end());
    return plan;
}

std::pair<float, float> PlanOf(const OutlineFixture& f, int point)
{
    return {f.points[point].x, f.points[point].y};
}

double PlanArea(const OutlineFixture& f, const std::array<int, 3>& t)
{
    return std::fabs(TurnOf(PlanOf(f, t[0]), PlanOf(f, t[1]), PlanOf(f, t[2]))) / 2;
}

bool HasSide(const std::array<int, 3>& t, int a, int b)
{
    for (int k = 0; k < 3; ++k) {
        int p = t[k], q = t[(k + 1) % 3];
        if ((p == a && q == b) || (p == b && q == a)) return true;
    }
    return false;
}

class OutlineTessellationTest : public ::testing::Test
{
protected:
    bool Tesselate(OutlineFixture& f, int kind)
    {
        return player.TesselateLoop(&f.model, &f.Part(), f.EdgeCount(), f.points.data(), f.EdgeCount(),
                                    f.segments.data(), kind);
    }
    TestPlayer player;
};

// ---- triangles ------------------------------------------------------------------------------------------------

TEST_F(OutlineTessellationTest, OutlinesGiveTheirTrianglesOrNone)
{
    struct Case {
        const char* name;
        PlanPoints plan;
        bool result;
        int diagonals;
    };
    const Case cases[] = {
        {"clockwise triangle", {{0, 0}, {0, 100}, {100, 0}}, true, 0},
        {"counter-clockwise triangle", {{0, 0}, {100, 0}, {0, 100}}, true, 0},
        {"clockwise square", kSquare, true, 1},
        {"clockwise L", kEll, true, 3},
        {"counter-clockwise square", Reversed(kSquare), false, 0},
        {"counter-clockwise L", Reversed(kEll), false, -1},
        {"clockwise star of 40", StarOutline(40, 7), true, 37},
    };
    for (const Case& c : cases) {
        for (int kind : {kFloor, kCeiling}) {
            OutlineFixture f(c.plan);
            const std::string name = std::string(c.name) + (kind == kFloor ? " floor" : " ceiling");
            EXPECT_EQ(Tesselate(f, kind), c.result) << name;
            if (!c.result) continue;
            // Every triangle turns the way the surface faces: clockwise seen from above for a floor.
            double area = 0;
            for (const auto& t : f.Triangles()) {
                const double turn = TurnOf(PlanOf(f, t[0]), PlanOf(f, t[1]), PlanOf(f, t[2]));
                EXPECT_TRUE(kind == kFloor ? turn < 0 : turn > 0) << name;
                area += std::fabs(turn) / 2;
            }
            GluTriangles glu;
            EXPECT_NEAR(area, glu.Area(c.plan), 1e-6 * glu.Area(c.plan)) << name;
            // The diagonals follow the edges as plain straight segments.
            int diagonals = 0;
            for (size_t s = f.segments.size(); s-- > static_cast<size_t>(f.EdgeCount());) {
                if (f.segments[s].start != f.segments[s].end) ++diagonals;
            }
            if (c.diagonals >= 0) {
                EXPECT_EQ(diagonals, c.diagonals) << name;
            }
        }
    }
}

TEST_F(OutlineTessellationTest, ConvexQuadrilateralIsSplitAlongTheShorterDiagonal)
{
    struct Case {
        const char* name;
        PlanPoints plan;
        int shortA, shortB; // ends of the shorter diagonal
    };
    const Case cases[] = {
        {"kite long across 0-2", {{0, 0}, {-40, 100}, {0, 300}, {40, 100}}, 1, 3},
        {"kite long across 1-3", {{-40, 100}, {0, 300}, {40, 100}, {0, 0}}, 0, 2},
    };
    for (const Case& c : cases) {
        OutlineFixture f(c.plan);
        ASSERT_TRUE(Tesselate(f, kFloor)) << c.name;
        for (const auto& t : f.Triangles())
            EXPECT_TRUE(HasSide(t, c.shortA, c.shortB)) << c.name;
    }
}

TEST_F(OutlineTessellationTest, EllShapeIsCoveredWithoutItsNotch)
{
    OutlineFixture f(kEll);
    ASSERT_TRUE(Tesselate(f, kFloor));
    const auto triangles = f.Triangles();
    ASSERT_EQ(triangles.size(), 4u);
    double area = 0;
    for (const auto& t : triangles) {
        // Sample points inside each triangle must lie in the L.
        for (double wa : {0.2, 0.6}) {
            for (double wb : {0.2, 0.3}) {
                const double wc = 1 - wa - wb;
                const double x = wa * f.points[t[0]].x + wb * f.points[t[1]].x + wc * f.points[t[2]].x;
                const double y = wa * f.points[t[0]].y + wb * f.points[t[1]].y + wc * f.points[t[2]].y;
                EXPECT_TRUE(InsideEll(x, y)) << x << "," << y;
            }
        }
        area += PlanArea(f, t);
    }
    EXPECT_NEAR(area, 7500, 1e-3);
}

TEST_F(OutlineTessellationTest, FirstTriangleHoldsEdgeZero)
{
    for (const PlanPoints& plan : {kSquare, kEll, StarOutline(24, 3), StarOutline(64, 11)}) {
        OutlineFixture f(plan);
        ASSERT_TRUE(Tesselate(f, kFloor));
        EXPECT_TRUE(HasSide(f.Triangles().front(), 0, 1)) << plan.size();
    }
}

TEST_F(OutlineTessellationTest, CounterClockwiseSquareWritesNothing)
{
    OutlineFixture f(Reversed(kSquare));
    f.Corners()[0].vertex = 77;
    EXPECT_FALSE(Tesselate(f, kFloor));
    EXPECT_EQ(f.Corners()[0].vertex, 77u);
    EXPECT_EQ(f.Part().horizontalArea, 0.0f);
}

// ---- normals, area, texture coordinates -----------------------------------------------------------------------

TEST_F(OutlineTessellationTest, SquareFloorHasItsAreaAndUpwardNormals)
{
    OutlineFixture f(kSquare, 20);
    f.Part().horizontalArea = 5;
    ASSERT_TRUE(Tesselate(f, kFloor));
    EXPECT_FLOAT_EQ(f.Part().horizontalArea, 10000);
    EXPECT_EQ(f.Part().planeNormal.y, 1.0f);
    EXPECT_EQ(f.Part().planeNormal.x, 0.0f);
    EXPECT_EQ(f.Part().planeNormal.z, 0.0f);
    for (uint32_t c = 0; c < f.cornerCount; ++c) {
        const INDEX& corner = f.Corners()[c];
        EXPECT_EQ(corner.normal.x, 0.0f);
        EXPECT_EQ(corner.normal.y, 1.0f);
        EXPECT_EQ(corner.normal.z, 0.0f);
        EXPECT_EQ(corner.faceNormalComponent, c % 3 == 1 ? 1.0f : 0.0f) << c;
    }
}

TEST_F(OutlineTessellationTest, CeilingFacesDown)
{
    OutlineFixture f(kSquare, 250);
    ASSERT_TRUE(Tesselate(f, kCeiling));
    EXPECT_FLOAT_EQ(f.Part().horizontalArea, 10000);
    EXPECT_EQ(f.Part().planeNormal.y, -1.0f);
    for (uint32_t c = 0; c < f.cornerCount; ++c) {
        EXPECT_EQ(f.Corners()[c].normal.y, -1.0f);
        EXPECT_EQ(f.Corners()[c].faceNormalComponent, c % 3 == 1 ? -1.0f : 0.0f) << c;
    }
}

TEST_F(OutlineTessellationTest, TextureCoordinatesFollowTheBox)
{
    // A floor 363.6 wide and 100 deep, its lowest corner at (10, 20).
    const PlanPoints floorPlan = {{10, 20}, {10, 120}, {373.6f, 120}, {373.6f, 20}};
    OutlineFixture floor(floorPlan);
    for (uint32_t c = 0; c < floor.cornerCount; ++c)
        floor.Corners()[c].specularUV = {-5, -5};
    ASSERT_TRUE(Tesselate(floor, kFloor));
    for (uint32_t c = 0; c < floor.cornerCount; ++c) {
        const INDEX& corner = floor.Corners()[c];
        const kubPoint& at = floor.points[corner.vertex];
        const bool low = at.x < 100;
        EXPECT_NEAR(corner.baseUV.u, low ? 0 : 2, 1e-5) << c;
        EXPECT_NEAR(corner.baseUV.v, (at.y - 20) / 181.8, 1e-5) << c;
        EXPECT_NEAR(corner.lightMapUV.u, low ? 0 : 1, 1e-6) << c;
        EXPECT_NEAR(corner.lightMapUV.v, at.y > 100 ? 1 : 0, 1e-6) << c;
        EXPECT_EQ(corner.specularUV.u, -5.0f) << "a floor leaves its third coordinates";
    }

    // A ceiling: v is 0 at the highest plan y and grows by 1 per 148 towards lower y; the third copies the first.
    OutlineFixture ceiling({{0, 0}, {0, 296}, {148, 296}, {148, 0}});
    ASSERT_TRUE(Tesselate(ceiling, kCeiling));
    for (uint32_t c = 0; c < ceiling.cornerCount; ++c) {
        const INDEX& corner = ceiling.Corners()[c];
        const kubPoint& at = ceiling.points[corner.vertex];
        EXPECT_NEAR(corner.baseUV.u, at.x / 148, 1e-6) << c;
        EXPECT_NEAR(corner.baseUV.v, (296 - at.y) / 148, 1e-6) << c;
        EXPECT_NEAR(corner.lightMapUV.v, (296 - at.y) / 296, 1e-6) << c;
        EXPECT_EQ(corner.specularUV.u, corner.baseUV.u) << c;
        EXPECT_EQ(corner.specularUV.v, corner.baseUV.v) << c;
    }
}

TEST_F(OutlineTessellationTest, TextureTurnsAboutTheBoxCentre)
{
    const PlanPoints plan = {{0, 0}, {0, 100}, {300, 100}, {300, 0}};
    OutlineFixture f(plan);
    f.Part().textureAngle = static_cast<float>(M_PI / 2);
    ASSERT_TRUE(Tesselate(f, kFloor));
    const double cx = 300 / 2 / 181.8, cy = 100 / 2 / 181.8;
    bool seen = false;
    for (uint32_t c = 0; c < f.cornerCount; ++c) {
        const INDEX& corner = f.Corners()[c];
        if (corner.vertex != 0) continue;
        seen = true;
        EXPECT_NEAR(corner.baseUV.u, cx + cy, 1e-5);
        EXPECT_NEAR(corner.baseUV.v, cy - cx, 1e-5);
        EXPECT_NEAR(corner.lightMapUV.u, 0, 1e-6) << "the light map does not turn";
    }
    EXPECT_TRUE(seen);
}

TEST_F(OutlineTessellationTest, UnitScaleDividesTheBox)
{
    OutlineFixture f({{0, 0}, {0, 100}, {363.6f, 100}, {363.6f, 0}});
    f.model.boxMax.x *= 2; // the box is in scene units, twice the plan's
    f.model.boxMax.z *= 2;
    player.scene.unitScale = 2;
    ASSERT_TRUE(Tesselate(f, kFloor));
    for (uint32_t c = 0; c < f.cornerCount; ++c) {
        const INDEX& corner = f.Corners()[c];
        EXPECT_NEAR(corner.baseUV.u, f.points[corner.vertex].x / 181.8, 1e-5);
        EXPECT_NEAR(corner.lightMapUV.u, f.points[corner.vertex].x / 363.6, 1e-6);
    }
}

TEST_F(OutlineTessellationTest, RoomCeilingUsesTheCeilingCopyOfTheOutline)
{
    // A single room model: 4 walls (segments), the outline of 4 points at floor height, then at ceiling height:
    // V = 2 S + 4 N, and the ceiling copy starts at (V - 2 S) / 4 = N.
    OutlineFixture f(kSquare, 250);
    auto room = std::shared_ptr<_D3DVECTOR[]>(new _D3DVECTOR[24]);
    for (int k = 0; k < 24; ++k)
        room[k] = {0, 0, 0};
    for (int k = 0; k < 4; ++k)
        room[4 + k] = {f.points[k].x, 250, f.points[k].y};
    f.model.vertices = room;
    f.model.vertexCount = 24;
    f.model.segmentCount = 4;
    f.Part().displayList->vertices = room.get();
    f.Part().displayList->vertexCount = 24;
    ASSERT_TRUE(Tesselate(f, kRoomCeiling));
    for (uint32_t c = 0; c < f.cornerCount; ++c) {
        EXPECT_GE(f.Corners()[c].vertex, 4u);
        EXPECT_LT(f.Corners()[c].vertex, 8u);
    }
    EXPECT_FLOAT_EQ(f.Part().horizontalArea, 10000);
    EXPECT_EQ(f.Corners()[0].specularUV.u, f.Corners()[0].baseUV.u);
}

// ---- outlines refused ------------------------------------------------------------------------------------------

TEST_F(OutlineTessellationTest, UnusableOutlinesAreRefusedUntouched)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        PlanPoints plan;
        std::function<void(OutlineFixture&)> spoil;
        int edgeCount;  // 0: the outline's own
        int pointCount; // 0: the outline's own
        int kind;
    };
    const Case cases[] = {
        {"two edges", {{0, 0}, {0, 100}, {100, 0}}, nullptr, 2, 0, kFloor},
        {"no edge", {{0, 0}, {0, 100}, {100, 0}}, nullptr, -1, 0, kFloor},
        {"start below 0", kSquare, [](OutlineFixture& f) { f.segments[2].start = -1; }, 0, 0, kFloor},
        {"end at the point count", kSquare, [](OutlineFixture& f) { f.segments[3].end = 4; }, 0, 0, kFloor},
        {"point count short of the edges", kSquare, nullptr, 0, 3, kFloor},
        {"NaN coordinate", kSquare, [nan](OutlineFixture& f) { f.points[1].x = nan; }, 0, 0, kFloor},
        {"infinite coordinate", kSquare, [inf](OutlineFixture& f) { f.points[2].y = -inf; }, 0, 0, kCeiling},
        {"unknown kind", kSquare, nullptr, 0, 0, 2},
        {"corner array of another size", kSquare, [](OutlineFixture& f) { f.Part().displayList->cornerCount = 3; }, 0,
         0, kFloor},
        {"vertex array short of the outline", kSquare, [](OutlineFixture& f) { f.Part().displayList->vertexCount = 3; },
         0, 0, kFloor},
        {"room ceiling beyond the vertices", kSquare, [](OutlineFixture& f) { f.model.segmentCount = 0; }, 0, 0,
         kRoomCeiling},
    };
    for (const Case& c : cases) {
        OutlineFixture f(c.plan);
        if (c.spoil) c.spoil(f);
        f.Part().horizontalArea = 42;
        const int edges = c.edgeCount ? c.edgeCount : f.EdgeCount();
        const int pointCount = c.pointCount ? c.pointCount : f.EdgeCount();
        EXPECT_FALSE(
            player.TesselateLoop(&f.model, &f.Part(), pointCount, f.points.data(), edges, f.segments.data(), c.kind))
            << c.name;
        EXPECT_EQ(f.Part().horizontalArea, 42.0f) << c.name;
    }
}

TEST_F(OutlineTessellationTest, OutlinesBeyondThePointLimitAreRefused)
{
    OutlineFixture most(StarOutline(kMostOutlinePoints, 5));
    OutlineFixture beyond(StarOutline(kMostOutlinePoints + 1, 5));
    EXPECT_TRUE(Tesselate(most, kFloor));
    EXPECT_FALSE(Tesselate(beyond, kFloor));
}

// ---- pruned and plain search agree ------------------------------------------------------------------------------

TEST(OutlineTriangulatorTest, PrunedAndPlainSearchesChooseAlike)
{
    struct Case {
        const char* name;
        PlanPoints plan;
    };
    std::vector<Case> cases = {{"L", kEll}, {"reversed L", Reversed(kEll)}, {"square", kSquare}};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const int n = 3 + static_cast<int>(seed * 7 % 90);
        cases.push_back({"star", StarOutline(n, seed)});
        cases.push_back({"reversed star", StarOutline(n, seed, true)});
        // Points scattered at random make outlines that cross themselves.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> coordinate(0, 20);
        PlanPoints scattered;
        for (int k = 0; k < n; ++k)
            scattered.emplace_back(static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random)));
        cases.push_back({"scattered", scattered});
    }
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        OutlineFixture plainFixture(c.plan), prunedFixture(c.plan);
        OutlineTriangulator plain(OutlineTriangulator::Search::Plain);
        OutlineTriangulator pruned(OutlineTriangulator::Search::Pruned);
        const int n = plainFixture.EdgeCount();
        for (int facing : {1, -1}) {
            const std::string name =
                std::string(c.name) + " #" + std::to_string(k) + " facing " + std::to_string(facing);
            EXPECT_EQ(plain.Triangulate(plainFixture.points.data(), n, plainFixture.segments.data(), facing),
                      pruned.Triangulate(prunedFixture.points.data(), n, prunedFixture.segments.data(), facing))
                << name;
            ASSERT_EQ(plain.AcceptedCount(), pruned.AcceptedCount()) << name;
            for (int s = n; s < plain.AcceptedCount(); ++s) {
                EXPECT_EQ(plainFixture.segments[s].start, prunedFixture.segments[s].start) << name << " diagonal " << s;
                EXPECT_EQ(plainFixture.segments[s].end, prunedFixture.segments[s].end) << name << " diagonal " << s;
            }
            ASSERT_EQ(plain.Triangles().size(), pruned.Triangles().size()) << name;
            for (size_t t = 0; t < plain.Triangles().size(); ++t) {
                for (int v = 0; v < 3; ++v)
                    EXPECT_EQ(plain.Triangles()[t].corner[v], pruned.Triangles()[t].corner[v]) << name << " " << t;
            }
        }
    }
}

} // namespace
