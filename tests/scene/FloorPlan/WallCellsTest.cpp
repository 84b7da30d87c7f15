#include "FloorPlan.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

const float NaN = std::numeric_limits<float>::quiet_NaN();

kubHole Hole(float left, float top, float right, float bottom)
{
    kubHole h;
    h.left = left;
    h.top = top;
    h.right = right;
    h.bottom = bottom;
    return h;
}

kubSegment Wall(float length)
{
    kubSegment seg(0, 0, 1, 1);
    seg.length = length;
    return seg;
}

// band1Above, band1Below, band2Above, band2Below, band3Above, band3Below, band4Above, band4Below, top, bottom
using Counters = std::array<int32_t, 10>;

Counters CountersOf(const kubSegment& s)
{
    return {s.band1Above, s.band1Below, s.band2Above, s.band2Below, s.band3Above,
            s.band3Below, s.band4Above, s.band4Below, s.topFaces,   s.bottomFaces};
}

// '#' for a cell inside an opening, '.' for solid wall; row 0 (the lowest) first.
std::string OpeningMap(const kubSegment& s)
{
    std::string map;
    for (const kubCell& cell : s.cells)
        map += cell.inOpening ? '#' : '.';
    return map;
}

} // namespace

TEST(WallCells, GridsAndCounters)
{
    struct Case {
        const char* name;
        float length, bottom, top;
        std::array<float, 4> bands;
        std::vector<kubHole> holes;
        std::vector<float> rows, columns;
        std::string openings;
        int32_t faceVertexFloats;
        Counters counters;
    };
    const Case cases[] = {
        {"no openings", 400, 0, 240, {0, 0, 0, 0}, {}, {0, 240}, {0, 400}, ".", 12, {2, 0, 2, 0, 4, 0, 4, 0, 4, 4}},
        {"window",
         400,
         0,
         240,
         {0, 0, 0, 0},
         {Hole(100, 180, 200, 90)},
         {0, 90, 180, 240},
         {0, 100, 200, 400},
         "..."
         ".#."
         "...",
         48,
         {16, 0, 16, 0, 16, 0, 16, 0, 16, 16}},
        {"door from the floor",
         400,
         0,
         240,
         {0, 0, 0, 0},
         {Hole(150, 200, 240, 0)},
         {0, 200, 240},
         {0, 150, 240, 400},
         ".#....",
         36,
         {10, 0, 10, 0, 12, 0, 12, 0, 12, 12}},
        {"band heights split the face",
         400,
         0,
         240,
         {100, 100, 50, 200},
         {},
         {0, 50, 100, 200, 240},
         {0, 400},
         "....",
         30,
         {4, 4, 4, 4, 12, 4, 4, 12, 4, 4}},
        {"openings sharing an edge within the tolerance",
         400,
         0,
         240,
         {0, 0, 0, 0},
         {Hole(100, 180, 200, 90), Hole(200.0005f, 180, 300, 90)},
         {0, 90, 180, 240},
         {0, 100, 200, 300, 400},
         "...."
         ".##."
         "....",
         60,
         {20, 0, 20, 0, 16, 0, 16, 0, 24, 24}},
        {"opening edges at and beyond the wall ends",
         400,
         0,
         240,
         {0, 0, 0, 0},
         {Hole(-10, 180, 400.0005f, 90), Hole(0.0005f, 180, 399.9995f, 90)},
         {0, 90, 180, 240},
         {0, 400},
         ".#.",
         24,
         {4, 0, 4, 0, 8, 0, 8, 0, 8, 8}},
        {"band above the wall top",
         400,
         0,
         240,
         {300, 0, 0, 0},
         {},
         {0, 240, 300},
         {0, 400},
         "..",
         18,
         {0, 4, 4, 0, 8, 0, 8, 0, 4, 4}},
        {"inverted opening cuts breaks but no hole",
         400,
         0,
         240,
         {0, 0, 0, 0},
         {Hole(200, 90, 100, 180)},
         {0, 90, 180, 240},
         {0, 100, 200, 400},
         ".........",
         48,
         {18, 0, 18, 0, 12, 0, 12, 0, 12, 12}},
    };
    for (const Case& c : cases) {
        kubSegment seg = Wall(c.length);
        seg.CreateCellInfo(c.bottom, c.top, c.bands[0], c.bands[1], c.bands[2], c.bands[3], c.holes);
        EXPECT_EQ(seg.rowBreaks, c.rows) << c.name;
        EXPECT_EQ(seg.columnBreaks, c.columns) << c.name;
        EXPECT_EQ(seg.rowCount, static_cast<int32_t>(c.rows.size()) - 1) << c.name;
        EXPECT_EQ(seg.columnCount, static_cast<int32_t>(c.columns.size()) - 1) << c.name;
        EXPECT_EQ(OpeningMap(seg), c.openings) << c.name;
        EXPECT_EQ(seg.faceVertexFloats, c.faceVertexFloats) << c.name;
        EXPECT_EQ(CountersOf(seg), c.counters) << c.name;
    }
}

TEST(WallCells, NeighbourFlagsAndBandsAroundAWindow)
{
    kubSegment seg = Wall(400);
    seg.CreateCellInfo(0, 240, 0, 0, 0, 0, {Hole(100, 180, 200, 90)});
    ASSERT_EQ(seg.cells.size(), 9u);
    auto cell = [&](int r, int c) { return seg.cells[c + r * seg.columnCount]; };
    struct Case {
        const char* name;
        int r, c;
        int up, next, down, previous;
    };
    const Case cases[] = {
        {"below the window (sill)", 0, 1, 0, 1, 0, 1}, {"above the window (head)", 2, 1, 0, 1, 0, 1},
        {"left of the window", 1, 0, 1, 0, 1, 0},      {"right of the window", 1, 2, 1, 0, 1, 0},
        {"lower left corner", 0, 0, 1, 1, 0, 0},       {"upper right corner", 2, 2, 0, 0, 1, 1},
        {"the opening itself", 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        kubCell k = cell(c.r, c.c);
        EXPECT_EQ(k.up, c.up) << c.name;
        EXPECT_EQ(k.next, c.next) << c.name;
        EXPECT_EQ(k.down, c.down) << c.name;
        EXPECT_EQ(k.previous, c.previous) << c.name;
        EXPECT_EQ(k.bands, 1 + 4 + 16 + 64) << c.name << ": every centre lies above band height 0";
    }
    EXPECT_EQ(cell(1, 1).inOpening, 1);
}

TEST(WallCells, BandBitsOnBothSidesOfEachHeight)
{
    kubSegment seg = Wall(100);
    seg.CreateCellInfo(0, 100, 60, 50, 40, 50, {});
    ASSERT_EQ(seg.rowCount, 4);
    // Rows: 0-40, 40-50, 50-60, 60-100; centres 20, 45, 55, 80.
    const uint8_t expected[] = {2 | 8 | 32 | 128, 2 | 8 | 16 | 128, 2 | 4 | 16 | 64, 1 | 4 | 16 | 64};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(seg.cells[r].bands, expected[r]) << "row " << r;
}

TEST(WallCells, DeleteEmptiesTheGridButKeepsTheCounts)
{
    kubSegment seg = Wall(400);
    seg.CreateCellInfo(0, 240, 0, 0, 0, 0, {Hole(100, 180, 200, 90)});
    seg.DeleteCellInfo();
    EXPECT_TRUE(seg.columnBreaks.empty());
    EXPECT_TRUE(seg.rowBreaks.empty());
    EXPECT_TRUE(seg.cells.empty());
    EXPECT_EQ(seg.rowCount, 0);
    EXPECT_EQ(seg.columnCount, 0);
    EXPECT_EQ(seg.faceVertexFloats, 48);
    EXPECT_EQ(seg.topFaces, 16);

    seg.CreateCellInfo(0, 240, 0, 0, 0, 0, {});
    EXPECT_EQ(seg.faceVertexFloats, 12) << "a fresh grid after clearing";
    EXPECT_EQ(seg.topFaces, 4);
}

TEST(WallCells, BuildingTwiceWithoutClearingDoublesTheEndBreaks)
{
    kubSegment seg = Wall(400);
    seg.CreateCellInfo(0, 240, 0, 0, 0, 0, {});
    seg.CreateCellInfo(0, 240, 0, 0, 0, 0, {});
    EXPECT_EQ(seg.columnBreaks, (std::vector<float>{0, 0, 400, 400}));
    EXPECT_EQ(seg.rowBreaks, (std::vector<float>{0, 0, 240, 240}));
    EXPECT_EQ(seg.cells.size(), 9u);
}

TEST(WallCells, CopiesCarryTheGrid)
{
    kubSegment seg = Wall(400);
    seg.CreateCellInfo(0, 240, 0, 0, 0, 0, {Hole(100, 180, 200, 90)});
    kubSegment copy = seg;
    seg.DeleteCellInfo();
    EXPECT_EQ(copy.cells.size(), 9u);
    EXPECT_EQ(copy.cells[4].inOpening, 1);
    EXPECT_EQ(copy.columnBreaks.size(), 4u);
}

TEST(WallCells, DamagedMeasuresDoNotBreakTheGrid)
{
    struct Case {
        const char* name;
        float length, top;
        std::array<float, 4> bands;
        std::vector<kubHole> holes;
    };
    std::vector<kubHole> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(Hole(NaN, 10.0f + i, 5.0f * i, i % 2 ? NaN : 3.0f * i));
    const Case cases[] = {
        {"NaN opening", 400, 240, {0, 0, 0, 0}, {Hole(NaN, NaN, NaN, NaN)}},
        {"partly NaN opening", 400, 240, {0, 0, 0, 0}, {Hole(100, NaN, 200, 90)}},
        {"NaN band heights", 400, 240, {NaN, NaN, 50, NaN}, {Hole(100, 180, 200, 90)}},
        {"NaN length", NaN, 240, {0, 0, 0, 0}, {Hole(100, 180, 200, 90)}},
        {"NaN top", 400, NaN, {0, 0, 0, 0}, {Hole(100, 180, 200, 90)}},
        {"infinite opening", 400, 240, {0, 0, 0, 0}, {Hole(-INFINITY, INFINITY, INFINITY, -INFINITY)}},
        {"zero-length wall", 0, 240, {0, 0, 0, 0}, {Hole(0, 180, 0, 90)}},
        {"many partly NaN openings", 400, 240, {NaN, 0, NaN, 0}, many},
    };
    for (const Case& c : cases) {
        kubSegment seg = Wall(c.length);
        seg.CreateCellInfo(0, c.top, c.bands[0], c.bands[1], c.bands[2], c.bands[3], c.holes);
        EXPECT_EQ(seg.columnCount, static_cast<int32_t>(seg.columnBreaks.size()) - 1) << c.name;
        EXPECT_EQ(seg.rowCount, static_cast<int32_t>(seg.rowBreaks.size()) - 1) << c.name;
        EXPECT_EQ(seg.cells.size(), static_cast<size_t>(seg.rowCount) * static_cast<size_t>(seg.columnCount)) << c.name;
        EXPECT_LE(seg.faceVertexFloats, 3 * (seg.rowCount + 1) * (seg.columnCount + 1)) << c.name;
    }
}
