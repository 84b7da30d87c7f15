#include "FloorRegion.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{

// Fills a region with n triangles (k, k + 1, k + 2) scaled by tag, so that each region's contents differ.
void FillRegion(kubRegion& region, int n, int tag)
{
    for (int k = 0; k < n; ++k)
        ASSERT_NE(region.Add(tag * k, tag * k + 1, tag * k + 2), nullptr) << "triangle " << k;
}

void ExpectTriangles(const kubRegion& region, int n, int tag, const char* name)
{
    ASSERT_EQ(region.count, n) << name;
    for (int k = 0; k < n; ++k) {
        const int32_t* t = region.Triangle(k);
        ASSERT_TRUE(t[0] == tag * k && t[1] == tag * k + 1 && t[2] == tag * k + 2) << name << ": triangle " << k;
    }
}

} // namespace

TEST(FloorRegion, Defaults)
{
    kubRegion region;
    EXPECT_EQ(region.count, 0);
    EXPECT_EQ(region.capacity, 0);
    EXPECT_EQ(region.triangles, nullptr);
    EXPECT_EQ(region.flag, 1);
    EXPECT_EQ(region.owner, nullptr);
    EXPECT_EQ(region.boxMin.x, FLT_MAX);
    EXPECT_EQ(region.boxMax.z, -FLT_MAX);

    kubFlats flats;
    EXPECT_EQ(flats.count, 0);
    EXPECT_EQ(flats.capacity, 0);
    EXPECT_EQ(flats.regions, nullptr);
    EXPECT_EQ(flats.boxMin.y, FLT_MAX);
    EXPECT_EQ(flats.boxMax.y, -FLT_MAX);
}

TEST(FloorRegion, TrianglesGrowBy256AndShrinkToTheCount)
{
    kubRegion region;
    FillRegion(region, 256, 3);
    EXPECT_EQ(region.capacity, 256);
    int32_t* grown = region.Add(3 * 256, 3 * 256 + 1, 3 * 256 + 2);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(region.capacity, 512) << "the 257th triangle grows the storage";
    EXPECT_EQ(grown, region.Triangle(256)) << "Add answers the stored triple";
    ExpectTriangles(region, 257, 3, "after growth");

    region.Shrink();
    EXPECT_EQ(region.capacity, 257);
    ExpectTriangles(region, 257, 3, "after shrink");
    region.Shrink();
    EXPECT_EQ(region.capacity, 257);

    kubRegion empty;
    ASSERT_NE(empty.Add(1, 2, 3), nullptr);
    empty.count = 0;
    empty.Shrink();
    EXPECT_EQ(empty.capacity, 0);
    EXPECT_EQ(empty.triangles, nullptr);
}

TEST(FloorRegion, FlatsGrowAcrossAStepKeepingEveryRegion)
{
    kubFlats flats;
    kubObject* const someObject = reinterpret_cast<kubObject*>(&flats);
    for (int i = 0; i < 257; ++i) {
        kubRegion* region = flats.Add();
        ASSERT_NE(region, nullptr) << "region " << i;
        region->area = static_cast<float>(i);
        region->flag = static_cast<uint8_t>(i % 2);
        region->owner = i == 100 ? someObject : nullptr;
        FillRegion(*region, 1 + i % 5, i + 1);
    }
    EXPECT_EQ(flats.count, 257);
    EXPECT_EQ(flats.capacity, 512);
    for (int i = 0; i < 257; ++i) {
        const kubRegion& region = flats.regions[i];
        EXPECT_EQ(region.area, static_cast<float>(i)) << "region " << i;
        EXPECT_EQ(region.flag, i % 2) << "region " << i;
        ExpectTriangles(region, 1 + i % 5, i + 1, "after growth");
    }
    EXPECT_EQ(flats.regions[100].owner, someObject);
    EXPECT_EQ(flats.regions[300].count, 0) << "spare slots are constructed, empty regions";

    flats.Shrink();
    EXPECT_EQ(flats.capacity, 257);
    for (int i = 0; i < 257; ++i) {
        const kubRegion& region = flats.regions[i];
        EXPECT_EQ(region.capacity, region.count) << "region " << i << " shrunk with the list";
        ExpectTriangles(region, 1 + i % 5, i + 1, "after shrink");
    }
}

TEST(FloorRegion, FlatsShrinkLeavesFullListsAlone)
{
    kubFlats flats;
    for (int i = 0; i < 256; ++i)
        ASSERT_NE(flats.Add(), nullptr);
    flats.regions[0].Add(1, 2, 3);
    flats.Shrink();
    EXPECT_EQ(flats.capacity, 256);
    EXPECT_EQ(flats.regions[0].capacity, 256) << "count equals capacity: regions keep their spare triangles";
}

TEST(FloorRegion, FlatsShrinkOfAnEmptyListAndClear)
{
    kubFlats flats;
    ASSERT_NE(flats.Add(), nullptr);
    flats.count = 0;
    flats.Shrink();
    EXPECT_EQ(flats.capacity, 0);
    EXPECT_EQ(flats.regions, nullptr);

    flats.boxMin = {1, 2, 3};
    for (int i = 0; i < 3; ++i)
        FillRegion(*flats.Add(), 10, 1);
    flats.Clear();
    EXPECT_EQ(flats.count, 0);
    EXPECT_EQ(flats.capacity, 0);
    EXPECT_EQ(flats.regions, nullptr);
    EXPECT_EQ(flats.boxMin.x, 1) << "Clear keeps the box";
    kubRegion* again = flats.Add();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(flats.capacity, 256);
    EXPECT_EQ(again->count, 0);
    EXPECT_EQ(again->flag, 1);
}
