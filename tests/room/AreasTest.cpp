// Areas and extents: a part's area (stored or from its placed triangles), GetArea's rules for ordinary models, room
// floors, string-form rooms, room walls and metadata, the offset outline of a wall loop, a room wall's band between
// floor and ceiling, and the plan ends of the selected flat face.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KubMath.h"
#include "TextureManager.h"
#include "WallScene.h"

namespace
{

// ---- A model of flat rectangles, built in code ----

struct Rect {
    const char* name;
    const char* texture; // null: none
    _D3DVECTOR origin, u, v; // corners origin, origin + u, origin + u + v, origin + v
};

// Gives the model one part per rectangle (two triangles each) over a vertex array of its own.
void GiveRects(CQenPlyr& p, kubModel& model, const std::vector<Rect>& rects)
{
    const uint32_t count = static_cast<uint32_t>(rects.size());
    model.Create(count, 4 * count, nullptr);
    for (uint32_t r = 0; r < count; ++r) {
        const Rect& rect = rects[r];
        _D3DVECTOR* v = &model.vertices[4 * r];
        v[0] = rect.origin;
        v[1] = {rect.origin.x + rect.u.x, rect.origin.y + rect.u.y, rect.origin.z + rect.u.z};
        v[2] = {v[1].x + rect.v.x, v[1].y + rect.v.y, v[1].z + rect.v.z};
        v[3] = {rect.origin.x + rect.v.x, rect.origin.y + rect.v.y, rect.origin.z + rect.v.z};
        std::unique_ptr<INDEX[]> corners(new INDEX[6]);
        const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k)
            corners[k].vertex = 4 * r + order[k];
        kubAttribute& part = model.attributes[r];
        part.displayList = std::make_shared<DISPLAYLIST>(model.vertexCount, model.vertices.get(), 6, std::move(corners));
        std::strncpy(part.name, rect.name, sizeof part.name - 1);
        part.label = rect.name;
        if (rect.texture) part.textures[kubAttribute::TextureBase] = p.textures.Add(rect.texture, false);
    }
}

// A w x h rectangle in the x-y plane.
Rect Flat(const char* name, const char* texture, float w, float h)
{
    return {name, texture, {0, 0, 0}, {w, 0, 0}, {0, h, 0}};
}

class AreaScene
{
public:
    AreaScene() { p.objects.ReAllocate(32); }

    kubModel& Model(std::vector<Rect> rects, uint32_t roomKind = RoomKindModel, int32_t file = -1)
    {
        kubModel& m = *p.objects.AddModel(file, 0);
        m.roomKind = roomKind;
        GiveRects(p, m, rects);
        return m;
    }

    TestPlayer p;
};

// ---- One part ----

TEST(Areas, APartsAreaIsItsStoredPlanAreaOrItsPlacedTriangles)
{
    AreaScene s;
    kubModel& m = s.Model({Flat("a", nullptr, 40, 30)});
    _D3DMATRIX world = IDENTITYMATRIX;
    world._11 = 2, world._22 = 3, world._33 = 5;
    EXPECT_FLOAT_EQ(CQenPlyr::GetAttributeArea(m.attributes[0], IDENTITYMATRIX), 1200);
    EXPECT_FLOAT_EQ(CQenPlyr::GetAttributeArea(m.attributes[0], world), 1200 * 6) << "x and y scaled, z unused";
    m.attributes[0].area = 77;
    EXPECT_FLOAT_EQ(CQenPlyr::GetAttributeArea(m.attributes[0], world), 77);
}

// ---- GetArea ----

TEST(Areas, OrdinaryModelsAndRoomFloorsInSquareUserUnits)
{
    AreaScene s;
    s.p.scene.unitScale = 2;
    s.Model({Flat("a", "/img/oak.jpg", 400, 300), Flat("b", "pine.jpg", 10, 10)});
    kubModel& floor = s.Model({Flat("floor", "/img/tile.jpg", 10, 10)}, RoomKindFloor);
    floor.attributes[0].area = 50000;
    EXPECT_FLOAT_EQ(s.p.GetArea("oak.jpg", 0), 30000);
    EXPECT_FLOAT_EQ(s.p.GetArea("tile.jpg", 0), 12500) << "the floor's plan area, not its triangles";
    EXPECT_FLOAT_EQ(s.p.GetArea("a", 1), 30000) << "mode 1 matches the part's material name";
    EXPECT_EQ(s.p.GetArea("", 0), 0);
    EXPECT_EQ(s.p.GetArea(nullptr, 0), 0);
    EXPECT_EQ(s.p.GetArea("none.jpg", 0), 0);
}

TEST(Areas, WhatIsLeftOut)
{
    struct Case {
        const char* name;
        void (*change)(kubModel&);
    };
    const Case cases[] = {
        {"an object scaled to nothing", [](kubModel& m) { m.scale = {0, 0, 0}; }},
        {"a deleted object", [](kubModel& m) { m.deleted = 1; }},
        {"a hidden object", [](kubModel& m) { m.visible = 0; }},
        {"a hidden part", [](kubModel& m) { m.attributes[0].visible = 0; }},
        {"a part of alpha 0", [](kubModel& m) { m.attributes[0].colour[3] = 0.001f; }},
    };
    for (const Case& c : cases) {
        AreaScene s;
        c.change(s.Model({Flat("a", "oak.jpg", 10, 10)}));
        EXPECT_EQ(s.p.GetArea("oak.jpg", 0), 0) << c.name;
    }
}

TEST(Areas, StringFormRoomFacesStripsAndEveryFloor)
{
    // Three walls, two floors and the ceiling, then the three base strips: the layout counts from the walls.
    AreaScene s;
    kubModel& room = s.Model({Flat("w0", "paper.jpg", 100, 240), Flat("w1", "paper.jpg", 100, 240),
                              Flat("w2", "brick.jpg", 50, 240), Flat("f0", "tile.jpg", 30, 10),
                              Flat("f1", "tile.jpg", 20, 10), Flat("c", "paper.jpg", 1, 1),
                              Flat("w0_b", "paper.jpg", 100, 8), Flat("w1_b", "wood.jpg", 100, 8),
                              Flat("w2_b", "wood.jpg", 50, 8)},
                             RoomKindMadori);
    room.segmentCount = 3;
    room.attributes[0].colour[3] = 0; // alpha plays no part in the room model
    EXPECT_FLOAT_EQ(s.p.GetArea("paper.jpg", 0), 24000 + (24000 - 800) + 1)
        << "a face whose strip shares its texture counts whole, else without the strip";
    EXPECT_FLOAT_EQ(s.p.GetArea("wood.jpg", 0), 800 + 400) << "strips asked for alone";
    EXPECT_FLOAT_EQ(s.p.GetArea("tile.jpg", 0), 500) << "both floors";
    EXPECT_FLOAT_EQ(s.p.GetArea("brick.jpg", 0), 12000 - 400);
}

TEST(Areas, RoomWallFacesCarryTheirStripByMaterial)
{
    AreaScene s;
    std::vector<Rect> parts;
    const char* names[WallPartCount] = {"R", "R_b", "L", "L_b", "F", "F_b", "C", "C_b", "T", "B"};
    for (int i = 0; i < WallPartCount; ++i)
        parts.push_back(Flat(names[i], i == WallLBase ? "plain.jpg" : "paper.jpg", 10, i % 2 ? 1 : 20));
    kubModel& wall = s.Model(parts, RoomKindWall);
    wall.attributes[WallRBase].label = "paper.jpg"; // a strip is matched by its texture name
    wall.attributes[WallL].label = "R";
    // Mode 1 asks for the material "R": the R face, its strip (carrying paper.jpg, its face's texture), and the L
    // face labelled R, whose strip shows another texture.
    EXPECT_FLOAT_EQ(s.p.GetArea("R", 1), 200 + 10 + 200);
    EXPECT_FLOAT_EQ(s.p.GetArea("plain.jpg", 0), 10);
}

TEST(Areas, MetadataCountsEveryShownPartButARepaintedStrip)
{
    AreaScene s;
    KUBDATA file;
    file.metadata = "sofa-1";
    s.p.scene.files.push_back(file);
    kubModel& m = s.Model({Flat("seat", "red.jpg", 10, 10), Flat("seat_b", "blue.jpg", 10, 1),
                           Flat("arm", "red.jpg", 10, 2), Flat("arm_b", "red.jpg", 10, 3),
                           Flat("leg_b", "x.jpg", 10, 4)},
                          RoomKindModel, 0);
    EXPECT_FLOAT_EQ(s.p.GetArea("sofa-1", 1), 100 + 20 + 30 + 40)
        << "seat_b is painted apart from its face; leg_b has no face";
    EXPECT_EQ(s.p.GetArea("sofa-1", 0), 0) << "texture names only in mode 0";
    m.metadata = "mine";
    EXPECT_FLOAT_EQ(s.p.GetArea("mine", 1), 190);
}

// ---- Offset outlines ----

std::vector<kubSegment> Loop(const std::vector<kubPoint>& points, float thickness)
{
    std::vector<kubSegment> segments;
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        kubSegment s(i, i, (i + 1) % n, (i + 1) % n);
        s.thickness = thickness;
        s.CalcLength(points.data());
        segments.push_back(s);
    }
    return segments;
}

TEST(Areas, OffsetOutlineOfARectangleOfWalls)
{
    const std::vector<kubPoint> points = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
    std::vector<kubSegment> segments = Loop(points, 10);
    const float inward = CQenPlyr::GetOffsetArea(4, points.data(), 4, segments.data(), -1);
    const float outward = CQenPlyr::GetOffsetArea(4, points.data(), 4, segments.data(), 1);
    EXPECT_NEAR(std::fmin(inward, outward), 390 * 290, 0.5);
    EXPECT_NEAR(std::fmax(inward, outward), 410 * 310, 0.5);
    EXPECT_NEAR(CQenPlyr::GetOffsetArea(4, points.data(), 4, segments.data(), 0), 120000, 0.5);
    EXPECT_EQ(CQenPlyr::GetOffsetArea(0, points.data(), 0, segments.data(), -1), -1);

    // The moved points, written over the plan itself, enclose the same area and give the walls their new lengths.
    std::vector<kubPoint> moved = points;
    CQenPlyr::OffsetSegmentPoints(4, moved.data(), moved.data(), 4, segments.data(), -1);
    double twice = 0;
    for (int i = 0; i < 4; ++i)
        twice += double(moved[i].x) * moved[(i + 1) % 4].y - double(moved[(i + 1) % 4].x) * moved[i].y;
    EXPECT_NEAR(std::fabs(twice / 2), inward, 0.5);
    EXPECT_NEAR(segments[0].length, inward < 120000 ? 390 : 410, 0.01);
    EXPECT_NEAR(segments[1].length, inward < 120000 ? 290 : 310, 0.01);
}

TEST(Areas, CollinearWallsMoveTheCornerOnlyAcross)
{
    const std::vector<kubPoint> points = {{0, 0}, {200, 0}, {400, 0}, {400, 300}, {0, 300}};
    std::vector<kubSegment> segments = Loop(points, 10);
    std::vector<kubPoint> moved = points;
    CQenPlyr::OffsetSegmentPoints(5, moved.data(), points.data(), 5, segments.data(), 1);
    EXPECT_NEAR(moved[1].x, 200, 1e-3) << "no shift along the line";
    EXPECT_NEAR(std::fabs(moved[1].y), 5, 1e-3);
    EXPECT_NEAR(CQenPlyr::GetOffsetArea(5, points.data(), 5, segments.data(), -1),
                CQenPlyr::GetOffsetArea(4, std::vector<kubPoint>{{0, 0}, {400, 0}, {400, 300}, {0, 300}}.data(), 4,
                                        Loop({{0, 0}, {400, 0}, {400, 300}, {0, 300}}, 10).data(), -1),
                0.5);
}

// ---- A room wall's band ----

TEST(Areas, WallAreaBetweenTheFloorAndCeilingOfEachSide)
{
    WallScene scene({{0, 0}, {400, 0}, {400, 300}, {0, 300}}, {{0, 1, 10}, {1, 2, 10}, {2, 3, 10}, {3, 0, 10}});
    scene.BuildAll();
    kubModel* floor = scene.p.objects.AddModel(-1, -1);
    kubModel* high = scene.p.objects.AddModel(-1, -1);
    kubModel* low = scene.p.objects.AddModel(-1, -1);
    floor->height = 0;
    high->height = 200;
    low->height = 60;
    kubSegment& segment = scene.p.plan.planSegments[0];
    segment.builderLinks[kubSegment::LinkForwardFloor] = static_cast<int32_t>(floor->objectIndex);
    segment.builderLinks[kubSegment::LinkForwardCeiling] = static_cast<int32_t>(high->objectIndex);
    segment.builderLinks[kubSegment::LinkBackwardFloor] = static_cast<int32_t>(low->objectIndex);
    const kubModel& wall = *scene.Wall(0);
    EXPECT_NEAR(scene.p.GetWallArea(wall, WallR), PartArea(wall, WallR) * 200 / 240, 0.5)
        << "the R side between its floor at 0 and its ceiling at 200";
    EXPECT_NEAR(scene.p.GetWallArea(wall, WallL), PartArea(wall, WallL) * 180 / 240, 0.5)
        << "the L side from its floor at 60 to the wall's height";
    EXPECT_NEAR(scene.p.GetWallArea(wall, WallF), 240 * 10, 0.5)
        << "an end face by its width across the wall, though its mitre runs at 45 degrees";
    EXPECT_NEAR(scene.p.GetWallArea(wall, WallT), PartArea(wall, WallT), 0.5);
    EXPECT_EQ(scene.p.GetWallArea(wall, WallPartCount), 0);
}

// ---- GetWallExtent ----

TEST(Areas, WallExtentOfTheSelectedFlatFace)
{
    AreaScene s;
    kubModel& m = s.Model({Rect{"face", nullptr, {10, 0, 5}, {90, 0, 0}, {0, 50, 0}}});
    m.ComputeTransform({100, 0, 0}, {0, 0, 0}, 1);
    kubAttribute& face = m.attributes[0];
    face.boxMin = {10, 0, 5};
    face.boxMax = {100, 50, 5};
    char text[kPropertyTextSize] = "stale";

    s.p.GetWallExtent(text);
    EXPECT_STREQ(text, "") << "nothing selected";

    s.p.edit.selectedAttribute = &face;
    face.planeNormal = {0, 0, 1};
    s.p.GetWallExtent(text);
    EXPECT_STREQ(text, "200.000,-5.000,110.000,-5.000") << "ends ordered so that the face looks along +z";
    face.planeNormal = {0, 0, -1};
    s.p.GetWallExtent(text);
    EXPECT_STREQ(text, "110.000,-5.000,200.000,-5.000");

    // A face turned 45 degrees: the diagonal that runs along it.
    face.boxMin = {0, 0, 0};
    face.boxMax = {10, 50, 10};
    face.planeNormal = {0.7071f, 0, -0.7071f};
    s.p.GetWallExtent(text);
    EXPECT_STREQ(text, "100.000,-0.000,110.000,-10.000");
    face.planeNormal = {0.7071f, 0, 0.7071f};
    s.p.GetWallExtent(text);
    EXPECT_STREQ(text, "110.000,-0.000,100.000,-10.000");

    face.planar = 0;
    s.p.GetWallExtent(text);
    EXPECT_STREQ(text, "") << "a curved face";
}

} // namespace
