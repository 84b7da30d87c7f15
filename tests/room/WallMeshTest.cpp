// Wall meshes built from small plans, without a GL context: the parts' triangles, openings for voids and for the
// fixtures attached to a wall, mitred and square ends, light maps by corner, the frame of room walls and panels,
// and meshes that stay finite for degenerate walls.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "MathAsserts.h"
#include "Room/RoomLimits.h"
#include "TextureManager.h"
#include "WallScene.h"

namespace
{

const char* LightMapName(const kubModel& wall, int part)
{
    const Texture* t = wall.attributes[part].textures[kubAttribute::TextureLightMap];
    return t ? t->title.c_str() : "none";
}

// Every number of the mesh is finite, every corner names a written vertex, normals are unit or zero, light-map
// coordinates stay within 0.01 .. 0.99.
::testing::AssertionResult MeshIsSound(const kubModel& wall)
{
    auto finite = [](const _D3DVECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (uint32_t i = 0; i < wall.vertexCount; ++i)
        if (!finite(wall.vertices[i])) return ::testing::AssertionFailure() << "vertex " << i << " is not finite";
    for (int part = 0; part < WallPartCount; ++part) {
        const DISPLAYLIST& list = *wall.attributes[part].displayList;
        for (uint32_t k = 0; k < list.cornerCount; ++k) {
            const INDEX& c = list.corners[k];
            const std::string where = "part " + std::to_string(part) + " corner " + std::to_string(k);
            if (c.vertex >= wall.vertexCount) return ::testing::AssertionFailure() << where << " names no vertex";
            const float length = Magnitude(c.normal);
            if (!finite(c.normal) || !(length == 0 || std::fabs(length - 1) < 1e-4))
                return ::testing::AssertionFailure() << where << " normal length " << length;
            const float uv[6] = {c.baseUV.u,     c.baseUV.v,     c.lightMapUV.u,
                                 c.lightMapUV.v, c.specularUV.u, c.specularUV.v};
            for (float x : uv)
                if (!std::isfinite(x) || !std::isfinite(c.faceNormalComponent))
                    return ::testing::AssertionFailure() << where << " has a coordinate that is not finite";
            if (c.lightMapUV.u < 0.0099f || c.lightMapUV.u > 0.9901f || c.lightMapUV.v < 0.0099f ||
                c.lightMapUV.v > 0.9901f)
                return ::testing::AssertionFailure()
                       << where << " light map (" << c.lightMapUV.u << ", " << c.lightMapUV.v << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Triangles per part R, R_b, L, L_b, F, F_b, C, C_b, T, B.
std::vector<uint32_t> PartTriangles(const kubModel& wall)
{
    std::vector<uint32_t> counts;
    for (int i = 0; i < WallPartCount; ++i)
        counts.push_back(Triangles(wall, i));
    return counts;
}

// One straight room wall 300 long, 10 thick, 240 high, with free ends.
WallScene OneWall()
{
    return WallScene({{0, 0}, {300, 0}}, {{0, 1, 10}});
}

// ---- Cells, parts and openings ------------------------------------------------------------------------------------

TEST(WallMesh, PartsOfAWallByItsOpeningsAndBases)
{
    struct Case {
        const char* name;
        std::function<void(WallScene&)> setUp;
        std::vector<uint32_t> triangles;
        float rSideArea; // of parts R and R_b together
    };
    auto voids = [](kubModel* wall, std::vector<kubHole> holes) {
        wall->voidCount = static_cast<uint32_t>(holes.size());
        wall->voids.reset(new kubHole[holes.size()]);
        for (size_t i = 0; i < holes.size(); ++i)
            wall->voids[i] = holes[i];
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"bare wall", [](WallScene&) {}, {2, 0, 2, 0, 4, 0, 4, 0, 4, 4}, 300 * 240},
        {"R base of 10: R_b below it, the other sides whole",
         [](WallScene& s) { s.Wall(0)->baseHeights[kubModel::BaseR] = 10; },
         {2, 2, 4, 0, 8, 0, 8, 0, 4, 4},
         300 * 240},
        {"a base above the height is the height",
         [](WallScene& s) { s.Wall(0)->baseHeights[kubModel::BaseL] = 500; },
         {2, 0, 0, 2, 4, 0, 4, 0, 4, 4},
         300 * 240},
        {"a negative base is 0",
         [](WallScene& s) { s.Wall(0)->baseHeights[kubModel::BaseF] = -20; },
         {2, 0, 2, 0, 4, 0, 4, 0, 4, 4},
         300 * 240},
        // Door 100..180 from the floor to 200; window 220..280 from 90 to 190: columns 0,100,180,220,280,300,
        // rows 0,90,190,200,240.
        {"a door and a window attached as fixtures",
         [](WallScene& s) {
             s.AddFixture(s.Wall(0), {{"door", WallScene::Through(300, 100, 0, 180, 200)}});
             s.AddFixture(s.Wall(0), {{"window", WallScene::Through(300, 220, 90, 280, 190)}});
         },
         {2 * 16, 0, 2 * 16, 0, 4 * 8, 0, 4 * 8, 0, 4 * 6, 4 * 6},
         300 * 240 - 80 * 200 - 60 * 100},
        {"the same as voids",
         [&](WallScene& s) {
             voids(s.Wall(0), {{100, 200, 180, 0}, {220, 190, 280, 90}});
         },
         {2 * 16, 0, 2 * 16, 0, 4 * 8, 0, 4 * 8, 0, 4 * 6, 4 * 6},
         300 * 240 - 80 * 200 - 60 * 100},
        {"a void over the whole face: built whole",
         [&](WallScene& s) {
             voids(s.Wall(0), {{-10, 300, 310, -10}});
         },
         {2, 0, 2, 0, 4, 0, 4, 0, 4, 4},
         300 * 240},
        {"voids that are not finite or are inverted are not cut",
         [&](WallScene& s) {
             voids(s.Wall(0), {{nan, 200, 180, 0}, {100, inf, 180, 0}, {180, 200, 100, 0}, {100, 0, 180, 200}});
         },
         {2, 0, 2, 0, 4, 0, 4, 0, 4, 4},
         300 * 240},
        {"a fixture wholly in front of the wall cuts nothing",
         [](WallScene& s) {
             s.AddFixture(s.Wall(0), {{"shelf", {{-50, 50, -40}, {50, 100, -6}}}});
         },
         {2, 0, 2, 0, 4, 0, 4, 0, 4, 4},
         300 * 240},
        {"openspace parts cut their own box, not the frame's",
         [](WallScene& s) {
             s.AddFixture(s.Wall(0), {{"frame", WallScene::Through(300, 80, 0, 200, 220)},
                                      {"openspace", WallScene::Through(300, 100, 0, 180, 200)}});
         },
         {2 * 5, 0, 2 * 5, 0, 4 * 3, 0, 4 * 3, 0, 4 * 3, 4 * 3},
         300 * 240 - 80 * 200},
        {"a fixture attached twice cuts the same opening",
         [](WallScene& s) {
             kubModel* door = s.AddFixture(s.Wall(0), {{"door", WallScene::Through(300, 100, 0, 180, 200)}});
             kubModel* again = s.p.objects.AddModel(door->fileIndex, 0);
             again->wallParentIndex = 0;
         },
         {2 * 5, 0, 2 * 5, 0, 4 * 3, 0, 4 * 3, 0, 4 * 3, 4 * 3},
         300 * 240 - 80 * 200},
        {"a deleted fixture cuts nothing",
         [](WallScene& s) {
             s.AddFixture(s.Wall(0), {{"door", WallScene::Through(300, 100, 0, 180, 200)}})->deleted = 1;
         },
         {2, 0, 2, 0, 4, 0, 4, 0, 4, 4},
         300 * 240},
    };
    for (const Case& c : cases) {
        WallScene scene = OneWall();
        c.setUp(scene);
        scene.Build(0);
        const kubModel& wall = *scene.Wall(0);
        EXPECT_EQ(PartTriangles(wall), c.triangles) << c.name;
        EXPECT_NEAR(PartArea(wall, WallR) + PartArea(wall, WallRBase), c.rSideArea, 0.5f) << c.name;
        EXPECT_NEAR(PartArea(wall, WallL) + PartArea(wall, WallLBase), c.rSideArea, 0.5f) << c.name;
        EXPECT_TRUE(MeshIsSound(wall)) << c.name;
    }
}

TEST(WallMesh, BareWallHasTwelveVerticesAndSquareEnds)
{
    WallScene scene = OneWall();
    scene.Build(0);
    const kubModel& wall = *scene.Wall(0);
    EXPECT_EQ(wall.vertexCount, 12u);
    for (uint32_t i = 0; i < wall.vertexCount; ++i)
        EXPECT_EQ(std::fabs(wall.vertices[i].x), 150.0f) << "vertex " << i;
    EXPECT_TRUE(VectorNear(wall.boxMin, {-150, 0, -5}));
    EXPECT_TRUE(VectorNear(wall.boxMax, {150, 240, 5}));
    // The R face's light map runs from 0.01 at the start to 0.99 at the end.
    const DISPLAYLIST& r = *wall.attributes[WallR].displayList;
    for (uint32_t k = 0; k < r.cornerCount; ++k) {
        const float x = wall.vertices[r.corners[k].vertex].x;
        EXPECT_FLOAT_EQ(r.corners[k].lightMapUV.u, x < 0 ? 0.01f : 0.99f);
        EXPECT_FLOAT_EQ(r.corners[k].baseUV.u, (x + 150) / 148);
    }
}

TEST(WallMesh, PartsAreSetUpForPickingAndMatching)
{
    WallScene scene = OneWall();
    scene.Build(0);
    const kubModel& wall = *scene.Wall(0);
    const _D3DVECTOR outward[WallPartCount] = {{0, 0, -1}, {0, 0, -1}, {0, 0, 1},  {0, 0, 1}, {1, 0, 0},
                                               {1, 0, 0},  {-1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int i = 0; i < WallPartCount; ++i) {
        const kubAttribute& part = wall.attributes[i];
        const std::string name = std::string("wall0") + kWallPartSuffixes[i];
        EXPECT_EQ(std::string(part.name), name);
        EXPECT_EQ(part.label, name) << "a room part is found by its label";
        EXPECT_TRUE(VectorNear(part.outwardDirection, outward[i])) << name;
        EXPECT_TRUE(VectorNear(part.planeNormal, outward[i])) << name;
        EXPECT_EQ(part.planar, 1u) << name;
        if (i == WallR || i == WallL || i == WallF || i == WallC) {
            EXPECT_EQ(part.pickable, 1u) << name;
        }
        if (i == WallT || i == WallB) {
            EXPECT_EQ(part.horizontalArea, 1.0f) << name;
        }
    }
    EXPECT_EQ(wall.pickable, 1u);
}

TEST(WallMesh, OnlyTheFirstVoidsUpToTheLimitAreCut)
{
    // Voids one unit wide and 10 apart along a wall long enough for all of them; those past the limit stay solid.
    const uint32_t count = kMostWallVoids + 40;
    const float length = 10.0f * count + 10;
    WallScene scene({{0, 0}, {length, 0}}, {{0, 1, 10}});
    kubModel* wall = scene.Wall(0);
    wall->voidCount = count;
    wall->voids.reset(new kubHole[count]);
    for (uint32_t i = 0; i < count; ++i)
        wall->voids[i] = {10.0f * i + 5, 100, 10.0f * i + 6, 50};
    scene.Build(0);
    EXPECT_NEAR(PartArea(*wall, WallR), length * 240 - kMostWallVoids * 50.0f, 1.0f);
    EXPECT_TRUE(MeshIsSound(*wall));
}

TEST(WallMesh, FixturesStopAddingOpeningsAtTheLimit)
{
    // A fixture file whose outline lists more boxes than the limit, each one unit wide and 10 apart.
    const uint32_t count = kMostWallVoids + 40;
    const float length = 10.0f * count + 10;
    WallScene scene({{0, 0}, {length, 0}}, {{0, 1, 10}});
    kubModel* wall = scene.Wall(0);
    scene.AddFixture(wall, {{"frame", WallScene::Through(length, 1, 1, 2, 2)}});
    KUBDATA& file = scene.p.scene.files.back();
    file.hanenmado = 1;
    for (uint32_t i = 0; i < count; ++i) {
        const auto box = WallScene::Through(length, 10.0f * i + 5, 100, 10.0f * i + 6, 150);
        file.outline.push_back(box.first);
        file.outline2.push_back(box.second);
    }
    scene.Build(0);
    EXPECT_NEAR(PartArea(*wall, WallR), length * 240 - kMostWallVoids * 50.0f, 1.0f);
    EXPECT_TRUE(MeshIsSound(*wall));
}

TEST(WallMesh, LongPartNamesAreCutAtACharacterBoundary)
{
    WallScene scene = OneWall();
    kubModel* wall = scene.Wall(0);
    // Twelve bytes of ASCII then a three-byte character: "_R" no longer fits, and the character does not either.
    std::strcpy(wall->name, "abcdefghijkl\xE5\xA3\x81");
    NameWallParts(*wall);
    EXPECT_STREQ(wall->attributes[WallR].name, "abcdefghijkl\xE5\xA3\x81");
    char field[16];
    CopyNameCut(field, sizeof field, "abcdefghijklm\xE5\xA3\x81_R");
    EXPECT_STREQ(field, "abcdefghijklm") << "the split character is left out whole";
}

// ---- Ends and corners ---------------------------------------------------------------------------------------------

TEST(WallMesh, RightAngleCornerMitresBothSides)
{
    // Wall 0 east along y = 0, wall 1 north from its end; the room lies inside the corner (wall 0's L side).
    WallScene scene({{0, 0}, {300, 0}, {300, 200}}, {{0, 1, 10}, {1, 2, 20}});
    scene.BuildAll();
    const kubSegment& first = scene.p.plan.planSegments[0];
    EXPECT_FLOAT_EQ(first.facePositions[0], 0) << "free start, R side";
    EXPECT_FLOAT_EQ(first.facePositions[1], 0) << "free start, L side";
    EXPECT_NEAR(first.facePositions[2], 300 - 10, 1e-3) << "inner side stops short by half the other's thickness";
    EXPECT_NEAR(first.facePositions[3], 300 + 10, 1e-3) << "outer side runs past it";
    EXPECT_NEAR(first.builderValues[2], 90, 1e-3);
    EXPECT_NEAR(first.builderValues[3], 270, 1e-3);
    EXPECT_STREQ(LightMapName(*scene.Wall(0), WallR), "room/wall03.jpg") << "outer side: nothing darkened";
    EXPECT_STREQ(LightMapName(*scene.Wall(0), WallL), "room/wall01.jpg") << "inner side: its end darkened";
    const kubSegment& second = scene.p.plan.planSegments[1];
    EXPECT_NEAR(second.facePositions[0], -5, 1e-3) << "wall 1's R side is outside the corner";
    EXPECT_NEAR(second.facePositions[1], 5, 1e-3);

    // In the plan, the inner faces of the two walls meet in one corner point, and so do the outer faces.
    auto world = [&](int w, float along, float across) {
        const kubSegment& s = scene.p.plan.planSegments[w];
        _D3DVECTOR v{along - s.length / 2, 0, across};
        _D3DMATRIX m;
        scene.p.GetWorldTransform(m, scene.Wall(w));
        TransformVector(v, m);
        return v;
    };
    EXPECT_TRUE(VectorNear(world(0, first.facePositions[2], 5), world(1, second.facePositions[1], 10), 1e-3f));
    EXPECT_TRUE(VectorNear(world(0, first.facePositions[3], -5), world(1, second.facePositions[0], -10), 1e-3f));
    for (int w = 0; w < 2; ++w)
        EXPECT_TRUE(MeshIsSound(*scene.Wall(w))) << "wall " << w;
}

TEST(WallMesh, EndsWithinTheStraightToleranceAreSquare)
{
    struct Case {
        const char* name;
        float bendDegrees; // turn of the second wall against the first
        bool square;
    };
    const Case cases[] = {
        {"straight on", 0, true},
        {"within 15 degrees", 14, true},
        {"beyond 15 degrees", 16, false},
        {"folded back within 15 degrees", 170, true},
    };
    for (const Case& c : cases) {
        const double bend = c.bendDegrees * 3.141592653589793 / 180;
        const kubPoint far(static_cast<float>(300 + 200 * std::cos(bend)), static_cast<float>(200 * std::sin(bend)));
        WallScene scene({{0, 0}, {300, 0}, far}, {{0, 1, 10}, {1, 2, 10}});
        scene.BuildAll();
        const kubSegment& s = scene.p.plan.planSegments[0];
        EXPECT_EQ(s.facePositions[2] == 300 && s.facePositions[3] == 300, c.square) << c.name;
        EXPECT_TRUE(MeshIsSound(*scene.Wall(0))) << c.name;
        EXPECT_TRUE(MeshIsSound(*scene.Wall(1))) << c.name;
    }
}

TEST(WallMesh, PanelHasSquareEndsAndOpenCorners)
{
    WallScene scene({}, {});
    kubModel* panel = scene.AddPanel(180, 200, 8);
    scene.BuildPanel(panel);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FLOAT_EQ(panel->segments[0].builderValues[slot], 180) << "corner " << slot;
    EXPECT_FLOAT_EQ(panel->segments[0].facePositions[0], 0);
    EXPECT_FLOAT_EQ(panel->segments[0].facePositions[3], 180);
    EXPECT_STREQ(LightMapName(*panel, WallR), "room/wall03.jpg");
    EXPECT_STREQ(LightMapName(*panel, WallL), "room/wall03.jpg");
    EXPECT_STREQ(LightMapName(*panel, WallF), "room/wall00.jpg");
    EXPECT_STREQ(LightMapName(*panel, WallT), "room/ceiling00.jpg");
    EXPECT_TRUE(MeshIsSound(*panel));
}

// ---- Frames and normals -------------------------------------------------------------------------------------------

// The R side's corner normals point along -z of the wall's own frame, so its world matrix carries them to the
// R side's direction in the plan: for a turned room wall and for a turned panel alike.
TEST(WallMesh, NormalsLieInTheWallsOwnFrame)
{
    {
        // A room wall from (100, 50) to (100 + 300 cos 30, 50 + 300 sin 30).
        const float c = std::cos(3.14159265f / 6), s = std::sin(3.14159265f / 6);
        WallScene scene({{100, 50}, {100 + 300 * c, 50 + 300 * s}}, {{0, 1, 10}});
        scene.Build(0);
        const kubModel& wall = *scene.Wall(0);
        const DISPLAYLIST& r = *wall.attributes[WallR].displayList;
        for (uint32_t k = 0; k < r.cornerCount; ++k)
            EXPECT_TRUE(VectorNear(r.corners[k].normal, {0, 0, -1})) << "corner " << k;
        EXPECT_TRUE(VectorNear(
            {r.corners[0].faceNormalComponent, r.corners[1].faceNormalComponent, r.corners[2].faceNormalComponent},
            {0, 0, -1}));
        // Its R side's start corner lands at the plan's start point moved to the R side, (dy, -dx) x T/2.
        _D3DMATRIX m;
        scene.p.GetWorldTransform(m, scene.Wall(0));
        _D3DVECTOR start{-150, 0, -5};
        TransformVector(start, m);
        EXPECT_TRUE(VectorNear(start, {100 + 5 * s, 0, 50 - 5 * c}, 1e-3f));
        _D3DVECTOR outward{0, 0, -1};
        TransformNormal(outward, m);
        EXPECT_TRUE(VectorNear(outward, {s, 0, -c}));
    }
    {
        WallScene scene({}, {});
        kubModel* panel = scene.AddPanel(180, 200, 8);
        panel->rotation = {0, 90, 0};
        scene.BuildPanel(panel);
        const DISPLAYLIST& r = *panel->attributes[WallR].displayList;
        for (uint32_t k = 0; k < r.cornerCount; ++k)
            EXPECT_TRUE(VectorNear(r.corners[k].normal, {0, 0, -1})) << "turned panel, corner " << k;
        const DISPLAYLIST& f = *panel->attributes[WallF].displayList;
        EXPECT_TRUE(VectorNear(f.corners[0].normal, {1, 0, 0})) << "turned panel, end face";
    }
}

// ---- Rebuilds and degenerate walls --------------------------------------------------------------------------------

TEST(WallMesh, RebuildingGivesTheSameMesh)
{
    WallScene scene({{0, 0}, {300, 0}, {300, 200}}, {{0, 1, 10}, {1, 2, 20}});
    scene.AddFixture(scene.Wall(0), {{"window", WallScene::Through(300, 220, 90, 280, 190)}});
    scene.BuildAll();
    const kubModel& wall = *scene.Wall(0);
    const std::vector<_D3DVECTOR> vertices(wall.vertices.get(), wall.vertices.get() + wall.vertexCount);
    std::vector<std::vector<INDEX>> corners;
    for (int i = 0; i < WallPartCount; ++i) {
        const DISPLAYLIST& list = *wall.attributes[i].displayList;
        corners.emplace_back(list.corners.get(), list.corners.get() + list.cornerCount);
    }
    scene.Build(0);
    ASSERT_EQ(wall.vertexCount, vertices.size());
    EXPECT_EQ(std::memcmp(wall.vertices.get(), vertices.data(), vertices.size() * sizeof(_D3DVECTOR)), 0);
    for (int i = 0; i < WallPartCount; ++i) {
        const DISPLAYLIST& list = *wall.attributes[i].displayList;
        ASSERT_EQ(list.cornerCount, corners[i].size()) << "part " << i;
        if (corners[i].empty()) continue;
        EXPECT_EQ(std::memcmp(list.corners.get(), corners[i].data(), corners[i].size() * sizeof(INDEX)), 0)
            << "part " << i;
    }
}

TEST(WallMesh, DegenerateWallsStayFinite)
{
    struct Case {
        const char* name;
        std::vector<kubPoint> points;
        std::vector<PlanWall> walls;
        std::function<void(WallScene&)> setUp;
    };
    const Case cases[] = {
        {"zero length", {{50, 50}, {50, 50}}, {{0, 1, 10}}, [](WallScene&) {}},
        {"zero length between two walls",
         {{0, 0}, {100, 0}, {100, 0}, {100, 100}},
         {{0, 1, 10}, {1, 2, 10}, {2, 3, 10}},
         [](WallScene&) {}},
        {"turning back on itself", {{0, 0}, {100, 0}}, {{0, 1, 10}, {1, 0, 10}}, [](WallScene&) {}},
        {"a loop from a point back to it",
         {{0, 0}, {100, 0}, {100, 100}},
         {{0, 0, 10}},
         [](WallScene& s) { s.p.plan.planSegments[0] = kubSegment(0, 1, 2, 0); }},
        {"no height and no thickness",
         {{0, 0}, {100, 0}},
         {{0, 1, 0}},
         [](WallScene& s) {
             s.Wall(0)->height = 0;
             s.Wall(0)->baseHeights[kubModel::BaseR] = 10;
         }},
    };
    for (const Case& c : cases) {
        WallScene scene(c.points, c.walls);
        c.setUp(scene);
        scene.BuildAll();
        for (size_t w = 0; w < c.walls.size(); ++w) {
            EXPECT_TRUE(MeshIsSound(*scene.Wall(static_cast<int>(w)))) << c.name << ", wall " << w;
            const kubModel& wall = *scene.Wall(static_cast<int>(w));
            EXPECT_TRUE(std::isfinite(wall.rotation.y)) << c.name;
        }
    }
}

} // namespace
