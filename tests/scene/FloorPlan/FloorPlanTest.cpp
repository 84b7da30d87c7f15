#include "FloorPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

const float Pi = 3.14159265358979f;

// A unit-square-ish plan used by the curve cases: P0 (0,0), P1 (0,10), P2 (10,10), P3 (10,0).
std::vector<kubPoint> CurvePoints()
{
    return {kubPoint(0, 0), kubPoint(0, 10), kubPoint(10, 10), kubPoint(10, 0)};
}

} // namespace

// ---- points ----------------------------------------------------------------------------------------------------

TEST(FloorPlanPoint, ConstructorsAndCopies)
{
    kubPoint p(3, 4);
    EXPECT_EQ(p.index, -1);
    EXPECT_EQ(p.extra1, 0);
    EXPECT_TRUE(p.connections.empty());
    p.index = 5;
    p.connections.push_back({2, 3, 1.5f});
    kubPoint copy = p;
    copy.connections[0].segment = 9;
    EXPECT_EQ(copy.index, 5);
    EXPECT_EQ(p.connections[0].segment, 2) << "a copy owns its own connection list";
    EXPECT_FLOAT_EQ(p.Magnitude(), 5);
}

TEST(FloorPlanPoint, ScaleAndSubtractGivePlainPoints)
{
    kubPoint p(2, -3);
    p.index = 5;
    p.extra1 = 7;
    p.extra2 = 8;
    p.connections = {{0, 0, 0}, {1, 3, 1}};
    kubPoint q = p;
    kubPoint::Scale(p, 2);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, -6);
    EXPECT_EQ(p.index, -1);
    EXPECT_EQ(p.extra1, 0);
    EXPECT_EQ(p.extra2, 0);
    EXPECT_TRUE(p.connections.empty());
    kubPoint::Subtract(q, kubPoint(1, 1));
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, -4);
    EXPECT_EQ(q.index, -1);
    EXPECT_TRUE(q.connections.empty());
}

TEST(FloorPlanPoint, RotationsWriteOnlyCoordinates)
{
    kubPoint out;
    out.index = 4;
    kubPoint::Rotate(out, kubPoint(1, 0), Pi / 2);
    EXPECT_NEAR(out.x, 0, 1e-6);
    EXPECT_NEAR(out.y, 1, 1e-6) << "counter-clockwise with y up";
    EXPECT_EQ(out.index, 4);

    kubPoint p(2, 1);
    kubPoint::RotateCenter(p, kubPoint(1, 1), Pi);
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);

    kubPoint q(1, 1);
    kubPoint::Rotate(q, q, Pi / 2); // same object in and out
    EXPECT_NEAR(q.x, -1, 1e-6);
    EXPECT_NEAR(q.y, 1, 1e-6);
}

TEST(FloorPlanPoint, NormalsAndNormalize)
{
    kubPoint n = kubPoint::CalcNormal(kubPoint(1, 1), kubPoint(4, 5));
    EXPECT_FLOAT_EQ(n.x, 0.8f);
    EXPECT_FLOAT_EQ(n.y, -0.6f) << "to the right of travel";

    kubPoint tiny(1e-7f, 0);
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 1e-7f) << "too short to normalise: unchanged";
    kubPoint zero = kubPoint::CalcNormal(kubPoint(2, 2), kubPoint(2, 2));
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

TEST(FloorPlanPoint, GetAngleIsClockwiseFromAToB)
{
    struct Case {
        const char* name;
        kubPoint centre, a, b;
        float expected;
    };
    const Case cases[] = {
        {"x to y at origin", kubPoint(0, 0), kubPoint(1, 0), kubPoint(0, 1), 3 * Pi / 2},
        {"y to x at origin", kubPoint(0, 0), kubPoint(0, 1), kubPoint(1, 0), Pi / 2},
        {"direction to itself", kubPoint(0, 0), kubPoint(1, 1), kubPoint(2, 2), 0},
        {"opposite", kubPoint(0, 0), kubPoint(1, 0), kubPoint(-1, 0), Pi},
        {"away from origin", kubPoint(5, 5), kubPoint(6, 5), kubPoint(5, 4), Pi / 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.centre.GetAngle(c.a, c.b), c.expected, 1e-5) << c.name;
}

TEST(FloorPlanPoint, IsOnWritesOnlyWhenTheFootIsOnTheChord)
{
    struct Case {
        const char* name;
        kubPoint p;
        float tol;
        int expected;
        bool written;
        float footX, footY, dist;
    };
    const kubPoint a(0, 0), b(10, 0);
    const Case cases[] = {
        {"inside within tolerance", kubPoint(4, 0.5f), 1, 1, true, 4, 0, 0.5f},
        {"inside beyond tolerance", kubPoint(4, 2), 1, 0, true, 4, 0, 2},
        {"foot at start", kubPoint(0, 0.5f), 1, 1, true, 0, 0, 0.5f},
        {"foot at end, too far", kubPoint(10, 3), 1, 0, true, 10, 0, 3},
        {"foot before start", kubPoint(-0.1f, 0), 1, 0, false, 0, 0, 0},
        {"foot beyond end", kubPoint(10.5f, 0), 100, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        kubPoint foot(-99, -99);
        float dist = -1;
        EXPECT_EQ(c.p.IsOn(a, b, c.tol, foot, dist), c.expected) << c.name;
        if (c.written) {
            EXPECT_FLOAT_EQ(foot.x, c.footX) << c.name;
            EXPECT_FLOAT_EQ(foot.y, c.footY) << c.name;
            EXPECT_FLOAT_EQ(dist, c.dist) << c.name;
        } else {
            EXPECT_EQ(foot.x, -99) << c.name;
            EXPECT_EQ(dist, -1) << c.name;
        }
    }
}

TEST(FloorPlanPoint, GetIntersectionJudgesParallelRelatively)
{
    struct Case {
        const char* name;
        kubPoint a, b, c, d;
        int expected;
        float s, u;
    };
    const Case cases[] = {
        {"perpendicular", kubPoint(0, 0), kubPoint(10, 0), kubPoint(5, -5), kubPoint(5, 5), 1, 0.5f, 0.5f},
        {"crossing outside both chords", kubPoint(0, 0), kubPoint(1, 0), kubPoint(3, 1), kubPoint(3, 2), 1, 3, -1},
        {"exactly parallel", kubPoint(0, 0), kubPoint(10, 0), kubPoint(0, 1), kubPoint(10, 1), 0, 0, 0},
        // Products of about 1e6 differing by 0.5: within the relative 1e-6.
        {"near parallel, long walls", kubPoint(0, 0), kubPoint(1000, 1000), kubPoint(0, 10), kubPoint(1000, 1010.0005f),
         0, 0, 0},
        {"slightly converging", kubPoint(0, 0), kubPoint(1000, 1000), kubPoint(0, 10), kubPoint(1000, 1010.5f), 1, -20,
         -20},
        {"zero-length line", kubPoint(1, 1), kubPoint(1, 1), kubPoint(0, 0), kubPoint(5, 0), 0, 0, 0},
    };
    for (const Case& c : cases) {
        float s = 123, u = 456;
        EXPECT_EQ(kubPoint::GetIntersection(c.a, c.b, c.c, c.d, s, u), c.expected) << c.name;
        if (c.expected) {
            EXPECT_NEAR(s, c.s, 1e-4) << c.name;
            EXPECT_NEAR(u, c.u, 1e-4) << c.name;
        } else {
            EXPECT_EQ(s, 123) << c.name << ": s untouched";
            EXPECT_EQ(u, 456) << c.name << ": u untouched";
        }
    }
}

// ---- segments: set-up, sorting, directions ---------------------------------------------------------------------

TEST(FloorPlanSegment, InitializeResetsNumbersButKeepsTheGrid)
{
    kubSegment seg(1, 2, 3, 4);
    EXPECT_EQ(seg.start, 1);
    EXPECT_EQ(seg.control1, 2);
    EXPECT_EQ(seg.control2, 3);
    EXPECT_EQ(seg.end, 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(seg.builderLinks[k], -1) << k;
    seg.length = 5;
    seg.divisions = 3;
    seg.firstVertex = 12;
    seg.band3Below = 8;
    seg.builderLinks[2] = 7;
    seg.facePositions[1] = 2;
    seg.columnBreaks = {0, 5};
    EXPECT_EQ(seg.initialize(0, 0, 1, 1), 0);
    EXPECT_EQ(seg.length, 0);
    EXPECT_EQ(seg.divisions, 0);
    EXPECT_EQ(seg.firstVertex, 0);
    EXPECT_EQ(seg.band3Below, 0);
    EXPECT_EQ(seg.builderLinks[2], -1);
    EXPECT_EQ(seg.facePositions[1], 0);
    EXPECT_EQ(seg.columnBreaks.size(), 2u) << "the grid is not initialize's business";
}

TEST(FloorPlanSegment, CopiesAreDeep)
{
    kubSegment a(0, 0, 1, 1);
    a.columnBreaks = {0, 10};
    a.cells.resize(3);
    a.builderValues[2] = 90;
    kubSegment b = a;
    b.columnBreaks[1] = 20;
    b.cells[0].inOpening = 1;
    EXPECT_EQ(a.columnBreaks[1], 10);
    EXPECT_EQ(a.cells[0].inOpening, 0);
    EXPECT_EQ(b.builderValues[2], 90);
}

TEST(FloorPlanSegment, LengthCompareAndSort)
{
    kubSegment longer, shorter;
    longer.length = 3;
    shorter.length = 1;
    EXPECT_EQ(kubSegment::length_compare(longer, shorter), 1);
    EXPECT_EQ(kubSegment::length_compare(shorter, longer), -1);
    EXPECT_EQ(kubSegment::length_compare(shorter, shorter), 1) << "equal lengths never compare equal";

    // The start index marks each segment so that the order of equal lengths can be checked.
    std::vector<kubSegment> segs;
    const float lengths[] = {3, 1, 2, 1, 2};
    for (int i = 0; i < 5; ++i) {
        kubSegment s(i, i, i + 10, i + 10);
        s.length = lengths[i];
        s.cells.resize(static_cast<size_t>(i) + 1);
        segs.push_back(s);
    }
    kubSegment::SortByLength(segs);
    const float sortedLengths[] = {1, 1, 2, 2, 3};
    const int sortedStarts[] = {1, 3, 2, 4, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(segs[i].length, sortedLengths[i]) << i;
        EXPECT_EQ(segs[i].start, sortedStarts[i]) << i << ": equal lengths keep their order";
        EXPECT_EQ(segs[i].cells.size(), static_cast<size_t>(sortedStarts[i]) + 1) << i << ": grid moves along";
    }

    std::vector<kubSegment> withNaN(3);
    withNaN[0].length = std::numeric_limits<float>::quiet_NaN();
    withNaN[1].length = 2;
    withNaN[2].length = 1;
    kubSegment::SortByLength(withNaN);
    EXPECT_EQ(withNaN[0].length, 1);
    EXPECT_EQ(withNaN[1].length, 2);
    EXPECT_TRUE(std::isnan(withNaN[2].length)) << "a NaN length goes last";
}

TEST(FloorPlanSegment, LengthNormalAndDirections)
{
    std::vector<kubPoint> pts = {kubPoint(1, 1), kubPoint(4, 5)};
    kubSegment seg(0, 0, 1, 1);
    seg.CalcLength(pts.data());
    EXPECT_FLOAT_EQ(seg.length, 5);

    kubPoint n = seg.CalcNormal(pts.data());
    EXPECT_FLOAT_EQ(n.x, 0.8f);
    EXPECT_FLOAT_EQ(n.y, -0.6f);

    struct Case {
        int side;
        float x, y;
    };
    const Case cases[] = {{0, -0.6f, -0.8f}, {1, 0.8f, -0.6f}, {2, -0.8f, 0.6f}, {3, 0.6f, 0.8f}, {-1, 0.6f, 0.8f}};
    for (const Case& c : cases) {
        kubPoint d = seg.GetDirection(c.side, pts.data());
        EXPECT_FLOAT_EQ(d.x, c.x) << "side " << c.side;
        EXPECT_FLOAT_EQ(d.y, c.y) << "side " << c.side;
    }
}

TEST(FloorPlanSegment, AngleBetweenConsecutiveWalls)
{
    // 0 (0,0) -> 1 (10,0) -> 2 (10,-10): a right turn; clockwise from (1,0) to (0,-1) is pi/2.
    std::vector<kubPoint> pts = {kubPoint(0, 0), kubPoint(10, 0), kubPoint(10, -10), kubPoint(10, 10)};
    kubSegment first(0, 0, 1, 1), right(1, 1, 2, 2), left(1, 1, 3, 3);
    EXPECT_NEAR(first.GetAngle(right, pts.data()), Pi / 2, 1e-5);
    EXPECT_NEAR(first.GetAngle(left, pts.data()), 3 * Pi / 2, 1e-5);
}

TEST(FloorPlanSegment, IsBetweenIsStrictlyInsideTheClockwiseSweep)
{
    // Around P (0,0): a's end at (1,0), b's start at (0,-1): the sweep runs clockwise through (1,-1).
    std::vector<kubPoint> pts = {kubPoint(0, 0), kubPoint(1, 0), kubPoint(0, -1), kubPoint(1, -1), kubPoint(-1, 0)};
    kubSegment a(9, 9, 1, 1), b(2, 2, 9, 9);
    struct Case {
        const char* name;
        int end;
        int expected;
    };
    const Case cases[] = {
        {"inside the sweep", 3, 1},
        {"outside the sweep", 4, 0},
        {"along a's end", 1, 0},
        {"along b's start", 2, 0},
    };
    for (const Case& c : cases) {
        kubSegment seg(0, 0, c.end, c.end);
        EXPECT_EQ(seg.IsBetween(a, b, pts.data()), c.expected) << c.name;
    }
}

// ---- Bezier curve ----------------------------------------------------------------------------------------------

TEST(FloorPlanCurve, KindPointAndTangentFollowTheIndexes)
{
    const std::vector<kubPoint> pts = CurvePoints();
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* name;
        int s, c1, c2, e;
        kubCurveKind kind;
        float midX, midY;     // CalcBezier(0.5)
        float startX, startY; // CalcBezierd(0)
    };
    const Case cases[] = {
        {"straight", 0, 0, 3, 3, kubCurveKind::Straight, 5, 0, 1, 0},
        {"quadratic on control1", 0, 1, 3, 3, kubCurveKind::QuadraticControl1, 2.5f, 5, 0, 1},
        {"quadratic on control2", 0, 0, 2, 3, kubCurveKind::QuadraticControl2, 7.5f, 5, r, r},
        {"cubic", 0, 1, 2, 3, kubCurveKind::Cubic, 5, 7.5f, 0, 1},
    };
    for (const Case& c : cases) {
        kubSegment seg(c.s, c.c1, c.c2, c.e);
        EXPECT_EQ(seg.Kind(), c.kind) << c.name;
        kubPoint mid = seg.CalcBezier(0.5f, pts.data());
        EXPECT_NEAR(mid.x, c.midX, 1e-5) << c.name;
        EXPECT_NEAR(mid.y, c.midY, 1e-5) << c.name;
        EXPECT_EQ(mid.index, -1) << c.name;
        kubPoint tangent = seg.CalcBezierd(0, pts.data());
        EXPECT_NEAR(tangent.x, c.startX, 1e-6) << c.name;
        EXPECT_NEAR(tangent.y, c.startY, 1e-6) << c.name;
        kubPoint first = seg.CalcBezier(0, pts.data());
        kubPoint last = seg.CalcBezier(1, pts.data());
        EXPECT_EQ(first.x, pts[0].x) << c.name;
        EXPECT_EQ(first.y, pts[0].y) << c.name;
        EXPECT_EQ(last.x, pts[3].x) << c.name;
        EXPECT_EQ(last.y, pts[3].y) << c.name;
    }
}

TEST(FloorPlanCurve, StraightTangentIsTheChordDirectionEverywhere)
{
    std::vector<kubPoint> pts = {kubPoint(1, 1), kubPoint(4, 5)};
    kubSegment seg(0, 0, 1, 1);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        kubPoint d = seg.CalcBezierd(t, pts.data());
        EXPECT_FLOAT_EQ(d.x, 0.6f) << "t " << t;
        EXPECT_FLOAT_EQ(d.y, 0.8f) << "t " << t;
    }
}

// ---- polyline of a curve ---------------------------------------------------------------------------------------

namespace
{

// Checks what every polyline must satisfy: exact ends, the piece limit, and inner points that are samples of the
// curve at k/32 with at least one sample skipped after each.
void ExpectValidPolyline(const kubSegment& seg, const std::vector<kubPoint>& pts, const std::string& name,
                         int* countOut = nullptr)
{
    std::vector<kubPoint> out(kubSegment::MaxDividePoints);
    int count = -1;
    seg.Divide(count, out.data(), pts.data());
    if (countOut) *countOut = count;
    ASSERT_GE(count, 1) << name;
    ASSERT_LE(count, kubSegment::MaxDivisions) << name;
    EXPECT_EQ(out[0].x, pts[seg.start].x) << name;
    EXPECT_EQ(out[0].y, pts[seg.start].y) << name;
    EXPECT_EQ(out[0].index, pts[seg.start].index) << name << ": the start is a copy of the plan point";
    EXPECT_EQ(out[count].x, pts[seg.end].x) << name;
    EXPECT_EQ(out[count].y, pts[seg.end].y) << name;
    int previous = -1;
    for (int k = 1; k < count; ++k) {
        int found = -1;
        for (int j = previous + 2; j < 32 && found < 0; ++j) {
            kubPoint sample = seg.CalcBezier(j / 32.0f, pts.data());
            if (sample.x == out[k].x && sample.y == out[k].y) found = j;
        }
        ASSERT_GE(found, 0) << name << ": point " << k << " is not a later sample of the curve";
        previous = found;
    }
}

} // namespace

TEST(FloorPlanCurve, DivideKeepsEndsAndThePieceLimit)
{
    std::vector<kubPoint> pts = CurvePoints();
    pts[0].index = 0;
    pts[3].index = 3;
    pts.push_back(kubPoint(5, 0.01f)); // 4: barely off the chord
    // 5, 6: controls far out on either side, so the curve loops tightly between its ends.
    pts.push_back(kubPoint(5000, 5000));
    pts.push_back(kubPoint(-5000, 5000));
    pts.push_back(kubPoint(0, 0)); // 7: start and end at one place

    struct Case {
        const char* name;
        kubSegment seg;
        int minCount, maxCount;
    };
    const Case cases[] = {
        {"straight", kubSegment(0, 0, 3, 3), 1, 1},
        {"gently curved quadratic", kubSegment(0, 4, 3, 3), 1, 1},
        {"quarter-ish cubic", kubSegment(0, 1, 2, 3), 2, kubSegment::MaxDivisions},
        {"strong loop", kubSegment(0, 5, 6, 3), 2, kubSegment::MaxDivisions},
        {"closed loop", kubSegment(0, 5, 6, 7), 2, kubSegment::MaxDivisions},
    };
    for (const Case& c : cases) {
        int count = 0;
        ExpectValidPolyline(c.seg, pts, c.name, &count);
        EXPECT_GE(count, c.minCount) << c.name;
        EXPECT_LE(count, c.maxCount) << c.name;
    }
}

TEST(FloorPlanCurve, DivideOfACurveBendingEverywhereStopsAtTheLimit)
{
    // A symmetric loop: every chord between neighbouring samples bows more than 1/160 of its length.
    std::vector<kubPoint> pts = {kubPoint(0, 0), kubPoint(1000, 1000), kubPoint(-1000, 1000), kubPoint(1, 0)};
    int count = 0;
    ExpectValidPolyline(kubSegment(0, 1, 2, 3), pts, "loop", &count);
    EXPECT_EQ(count, kubSegment::MaxDivisions);
}

TEST(FloorPlanCurve, DivideOfAStraightWallIsItsTwoEnds)
{
    std::vector<kubPoint> pts = {kubPoint(1, 2), kubPoint(7, -3)};
    std::vector<kubPoint> out(kubSegment::MaxDividePoints);
    int count = 0;
    kubSegment(0, 0, 1, 1).Divide(count, out.data(), pts.data());
    EXPECT_EQ(count, 1);
    EXPECT_EQ(out[0].x, 1);
    EXPECT_EQ(out[1].x, 7);
    EXPECT_EQ(out[1].y, -3);
}

// ---- crossings -------------------------------------------------------------------------------------------------

TEST(FloorPlanCross, Table)
{
    // 0 (0,0)  1 (10,0)  2 (10,10)  3 (0,10)  4 (20,0)  5 (5,-5)  6 (5,5)  7 (5,0)  8 (30,0)  9 (5,10)
    const std::vector<kubPoint> pts = {kubPoint(0, 0),  kubPoint(10, 0), kubPoint(10, 10), kubPoint(0, 10),
                                       kubPoint(20, 0), kubPoint(5, -5), kubPoint(5, 5),   kubPoint(5, 0),
                                       kubPoint(30, 0), kubPoint(5, 10)};
    const std::vector<kubPoint> copy = pts; // equal coordinates, another array
    struct Case {
        const char* name;
        int s1, e1, s2, e2;
        bool sameArray;
        int expected;
        bool written;
        float x, y;
    };
    const Case cases[] = {
        {"itself", 0, 1, 0, 1, true, 1, false, 0, 0},
        {"same wall reversed", 0, 1, 1, 0, true, 1, false, 0, 0},
        {"shared start, turning away", 0, 1, 0, 3, true, 0, false, 0, 0},
        {"shared start, same direction", 0, 1, 0, 4, true, 1, false, 0, 0},
        {"shared end, turning away", 0, 1, 2, 1, true, 0, false, 0, 0},
        {"end meets start, going on", 0, 1, 1, 4, true, 0, false, 0, 0},
        {"end meets start, folding back", 0, 4, 4, 1, true, 1, false, 0, 0},
        {"start meets end, going on", 1, 4, 0, 1, true, 0, false, 0, 0},
        {"start meets end, folding back", 1, 7, 0, 1, true, 1, false, 0, 0},
        {"shared start in another array", 0, 1, 0, 3, false, 1, true, 0, 0},
        {"itself in another array", 0, 1, 0, 1, false, 1, false, 0, 0},
        {"proper crossing", 5, 6, 0, 1, true, 1, true, 5, 0},
        {"touching at an inner point", 7, 6, 0, 1, true, 1, true, 5, 0},
        {"lines cross beyond a chord", 5, 6, 1, 4, true, 0, false, 0, 0},
        {"parallel apart", 0, 1, 3, 2, true, 0, false, 0, 0},
        {"collinear disjoint", 0, 7, 1, 8, true, 0, false, 0, 0},
        {"collinear disjoint reversed", 0, 7, 8, 1, true, 0, false, 0, 0},
        {"collinear overlapping", 0, 1, 7, 4, true, 1, false, 0, 0},
        {"collinear containing", 0, 8, 1, 4, true, 1, false, 0, 0},
        {"collinear vertical disjoint", 5, 7, 6, 9, true, 0, false, 0, 0},
        {"collinear vertical overlapping", 5, 6, 7, 9, true, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        kubSegment a(c.s1, c.s1, c.e1, c.e1), b(c.s2, c.s2, c.e2, c.e2);
        kubPoint crossing(-99, -99);
        const kubPoint* other = c.sameArray ? pts.data() : copy.data();
        EXPECT_EQ(a.IsCross(pts.data(), b, other, crossing), c.expected) << c.name;
        if (c.written) {
            EXPECT_NEAR(crossing.x, c.x, 1e-5) << c.name;
            EXPECT_NEAR(crossing.y, c.y, 1e-5) << c.name;
        } else {
            EXPECT_EQ(crossing.x, -99) << c.name << ": crossing untouched";
            EXPECT_EQ(crossing.y, -99) << c.name << ": crossing untouched";
        }
    }
}
