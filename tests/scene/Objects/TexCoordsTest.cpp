// Texture coordinates from mapping records: the angle helpers, the two generators on small meshes built here, the
// seam between the ends of a wrap-around projection, and degenerate records and meshes.
#include "TexCoords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265f;

// A planar 320 x 320 image, everything else neutral.
KUBMAP PlanarMap()
{
    KUBMAP m;
    std::memset(&m, 0, sizeof m);
    m.width = m.height = 320;
    m.scale1 = m.aspect = m.scale2 = 1;
    m.repeatU = m.repeatV = 1;
    return m;
}

KUBMAP MapOfKind(uint32_t mapping)
{
    KUBMAP m = PlanarMap();
    m.mapping = mapping;
    return m;
}

// Three corners per face, naming vertices in order.
std::vector<INDEX> Corners(const std::vector<uint32_t>& vertices)
{
    std::vector<INDEX> corners(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        corners[i].vertex = vertices[i];
    return corners;
}

// A closed box around the origin, every face a fan triangle: a mesh whose extent is not flat in any direction.
const std::vector<_D3DVECTOR> kBox = {{-100, -50, -80}, {100, -50, -80}, {100, 50, -80}, {-100, 50, -80},
                                      {-100, -50, 80},  {100, -50, 80},  {100, 50, 80},  {-100, 50, 80}};
const std::vector<uint32_t> kBoxFaces = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 3,
                                         1, 5, 6, 1, 6, 2, 3, 2, 6, 3, 6, 7, 0, 1, 5, 0, 5, 4};

} // namespace

// ---- Angles --------------------------------------------------------------------------------------------------------

TEST(TexCoords, ArcTan2CoversTheFullCircle)
{
    const struct {
        const char* name;
        float y, x, expected;
    } cases[] = {
        {"up", 1, 0, 1.5707964f},
        {"down", -1, 0, -1.5707964f},
        {"origin", 0, 0, 1.5707964f},
        {"second quadrant", 1, -1, 3 * kPi / 4},
        {"third quadrant", -1, -1, -3 * kPi / 4},
        {"first quadrant", 1, 1, kPi / 4},
        {"fourth quadrant", -1, 1, -kPi / 4},
        {"left on the axis", 0, -1, kPi},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ArcTan2(c.y, c.x), c.expected, 1e-6f) << c.name;
}

TEST(TexCoords, MatCalcYxzRotatesByTheThreeAngles)
{
    const struct {
        const char* name;
        float ax, ay, az;
        float m[9];
    } cases[] = {
        {"none", 0, 0, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"x by 90", 90, 0, 0, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
        {"y by 90", 0, 90, 0, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
        {"z by 90", 0, 0, 90, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        float m[9];
        MatCalcYxz(m, c.ax, c.ay, c.az);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(m[i], c.m[i], 1e-6f) << c.name << " m" << i;
    }
}

// ---- Seam ----------------------------------------------------------------------------------------------------------

TEST(TexCoords, SeamMendingJoinsTheEndsOfATurn)
{
    const struct {
        const char* name;
        float in[3], out[3];
    } cases[] = {
        {"first far above both", {0.95f, 0.05f, 0.10f}, {0.95f, 1.05f, 1.10f}},
        {"first far above the second only", {0.7f, 0.1f, 0.4f}, {0.7f, 1.1f, 0.4f}},
        {"second far above both", {0.05f, 0.9f, 0.1f}, {1.05f, 0.9f, 1.1f}},
        {"third far above both", {0.1f, 0.2f, 0.95f}, {1.1f, 1.2f, 0.95f}},
        {"third far above the first only", {0.1f, 0.5f, 0.7f}, {1.1f, 0.5f, 0.7f}},
        {"second far above the first only", {0.0f, 0.6f, 0.3f}, {1.0f, 0.6f, 0.3f}},
        {"close together", {0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}},
        {"exactly half apart", {0.0f, 0.5f, 0.25f}, {0.0f, 0.5f, 0.25f}},
        {"negative side", {-0.45f, 0.45f, 0.40f}, {0.55f, 0.45f, 0.40f}},
    };
    for (const auto& c : cases) {
        float a[3] = {c.in[0], c.in[1], c.in[2]};
        MendSeam(a);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(a[k], c.out[k], 1e-6f) << c.name << " corner " << k;
    }
}

TEST(TexCoords, WrapAroundTrianglesDoNotSpanTheWholeImage)
{
    // A ring of quads around the y axis: behind the viewer (scene z > 0 after the mirror) a triangle crosses the
    // seam, where the angle jumps by a whole turn.
    std::vector<_D3DVECTOR> ring;
    const int steps = 16;
    for (int i = 0; i < steps; ++i) {
        const float angle = 2 * kPi * (float(i) + 0.5f) / steps;
        ring.push_back({100 * std::sin(angle), -50, -100 * std::cos(angle)});
        ring.push_back({100 * std::sin(angle), 50, -100 * std::cos(angle)});
    }
    std::vector<uint32_t> faces;
    for (uint32_t i = 0; i < uint32_t(steps); ++i) {
        const uint32_t a = 2 * i, b = 2 * ((i + 1) % steps);
        faces.insert(faces.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
    for (uint32_t mapping : {1u, 2u}) {
        std::vector<INDEX> corners = Corners(faces);
        CalcUV2(MapOfKind(mapping), ring.data(), uint32_t(ring.size()), corners.data(), uint32_t(faces.size() / 3),
                1.0f, TexPairBase);
        for (size_t f = 0; f < faces.size() / 3; ++f) {
            float lo = 1e9f, hi = -1e9f;
            for (int k = 0; k < 3; ++k) {
                lo = std::fmin(lo, corners[3 * f + k].baseUV.u);
                hi = std::fmax(hi, corners[3 * f + k].baseUV.u);
            }
            EXPECT_LT(hi - lo, 0.1f) << "mapping " << mapping << " face " << f;
        }
    }
}

// ---- Per-corner coordinates ----------------------------------------------------------------------------------------

TEST(TexCoords, PlanarCornersOfTheImageSquare)
{
    // Centred on the origin, 320 units wide and high: (160, -160, 0) is the image's far corner (1, 1).
    const std::vector<_D3DVECTOR> vertices = {{160, -160, 0}, {0, 0, 0}, {-160, 160, 30}};
    std::vector<INDEX> corners = Corners({0, 1, 2});
    corners[0].lightMapUV = {7, 8};
    corners[0].vertex = 0;
    ASSERT_EQ(CalcUV2(PlanarMap(), vertices.data(), 3, corners.data(), 1, 1.0f, TexPairBase), 0);
    EXPECT_FLOAT_EQ(corners[0].baseUV.u, 1.0f);
    EXPECT_FLOAT_EQ(corners[0].baseUV.v, 1.0f);
    EXPECT_FLOAT_EQ(corners[1].baseUV.u, 0.5f);
    EXPECT_FLOAT_EQ(corners[1].baseUV.v, 0.5f);
    EXPECT_FLOAT_EQ(corners[2].baseUV.u, 0.0f);
    EXPECT_FLOAT_EQ(corners[2].baseUV.v, 0.0f);
    EXPECT_EQ(corners[0].lightMapUV.u, 7.0f) << "only the chosen pair is written";
    EXPECT_EQ(corners[0].vertex, 0u);

    // The same coordinates reach each pair in turn, and nothing else.
    const struct {
        int32_t pair;
        TDLUV INDEX::*field;
    } pairs[] = {{TexPairBase, &INDEX::baseUV},
                 {TexPairLightMap, &INDEX::lightMapUV},
                 {TexPairSpecular, &INDEX::specularUV},
                 {TexPairBump, &INDEX::bumpUV}};
    for (const auto& p : pairs) {
        std::vector<INDEX> written = Corners({0, 1, 2});
        CalcUV2(PlanarMap(), vertices.data(), 3, written.data(), 1, 1.0f, p.pair);
        for (const auto& other : pairs) {
            const TDLUV uv = written[0].*other.field;
            if (other.pair == p.pair) {
                EXPECT_FLOAT_EQ(uv.u, 1.0f) << "pair " << p.pair;
            } else {
                EXPECT_EQ(uv.u, 0.0f) << "pair " << p.pair << " wrote pair " << other.pair;
            }
        }
    }
}

TEST(TexCoords, PerVertexAndPerCornerPlanarCoordinatesAgree)
{
    const std::vector<_D3DVECTOR> vertices = {{160, -160, 0}, {0, 0, 0}, {-160, 160, 30}, {40, 80, -20}};
    std::vector<TDLUV> perVertex(vertices.size());
    ASSERT_EQ(CalcUV(PlanarMap(), vertices.data(), uint32_t(vertices.size()), perVertex.data()), 0);
    std::vector<INDEX> corners = Corners({0, 1, 2, 3, 2, 1});
    CalcUV2(PlanarMap(), vertices.data(), uint32_t(vertices.size()), corners.data(), 2, 1.0f, TexPairBase);
    for (const INDEX& c : corners) {
        EXPECT_NEAR(perVertex[c.vertex].u, c.baseUV.u, 1e-6f) << "vertex " << c.vertex;
        EXPECT_NEAR(perVertex[c.vertex].v, c.baseUV.v, 1e-6f) << "vertex " << c.vertex;
    }
}

TEST(TexCoords, CylindricalPerVertexCoordinatesFollowTheAngle)
{
    // The file's z is the scene's negated: (0, 0, -1) lies straight ahead of the axis, (1, 0, 0) a quarter turn on.
    const std::vector<_D3DVECTOR> vertices = {{0, 0, -1}, {1, 0, 0}, {0, 160, -1}};
    std::vector<TDLUV> uv(3);
    CalcUV(MapOfKind(1), vertices.data(), 3, uv.data());
    EXPECT_NEAR(uv[0].u, 0.5f, 1e-6f);
    EXPECT_NEAR(uv[1].u, 0.75f, 1e-6f);
    EXPECT_NEAR(uv[0].v, 0.5f, 1e-6f);
    EXPECT_NEAR(uv[2].v, 0.0f, 1e-6f);
}

// ---- Degenerate records and meshes ---------------------------------------------------------------------------------

TEST(TexCoords, MappingThreeWritesNothing)
{
    KUBMAP map = MapOfKind(3);
    std::vector<TDLUV> uv(kBox.size(), TDLUV{-7, -7});
    EXPECT_EQ(CalcUV(map, kBox.data(), uint32_t(kBox.size()), uv.data()), 0);
    for (const TDLUV& t : uv)
        EXPECT_EQ(t.u, -7.0f);
    std::vector<INDEX> corners = Corners(kBoxFaces);
    for (INDEX& c : corners)
        c.baseUV = {-7, -7};
    EXPECT_EQ(CalcUV2(map, kBox.data(), uint32_t(kBox.size()), corners.data(), uint32_t(kBoxFaces.size() / 3), 1.0f,
                      TexPairBase),
              0);
    for (const INDEX& c : corners)
        EXPECT_EQ(c.baseUV.u, -7.0f);
}

TEST(TexCoords, ZeroScaleOrAspectBehavesAsOne)
{
    const struct {
        const char* name;
        float KUBMAP::*field;
        bool perCornerToo;
    } fields[] = {
        {"scale1", &KUBMAP::scale1, true}, {"aspect", &KUBMAP::aspect, true}, {"scale2", &KUBMAP::scale2, false}};
    for (uint32_t mapping : {0u, 1u, 2u}) {
        for (const auto& f : fields) {
            KUBMAP one = MapOfKind(mapping), zero = one;
            one.offsetU = zero.offsetU = 17; // offsets make the scales matter
            one.offsetV = zero.offsetV = -9;
            zero.*f.field = 0;
            std::vector<TDLUV> a(kBox.size()), b(kBox.size());
            CalcUV(one, kBox.data(), uint32_t(kBox.size()), a.data());
            CalcUV(zero, kBox.data(), uint32_t(kBox.size()), b.data());
            for (size_t i = 0; i < kBox.size(); ++i) {
                EXPECT_EQ(a[i].u, b[i].u) << f.name << " mapping " << mapping << " vertex " << i;
                EXPECT_EQ(a[i].v, b[i].v) << f.name << " mapping " << mapping << " vertex " << i;
            }
            if (!f.perCornerToo) continue;
            std::vector<INDEX> c1 = Corners(kBoxFaces), c0 = Corners(kBoxFaces);
            const uint32_t faces = uint32_t(kBoxFaces.size() / 3);
            CalcUV2(one, kBox.data(), uint32_t(kBox.size()), c1.data(), faces, 1.0f, TexPairBase);
            CalcUV2(zero, kBox.data(), uint32_t(kBox.size()), c0.data(), faces, 1.0f, TexPairBase);
            for (size_t i = 0; i < c1.size(); ++i) {
                EXPECT_EQ(c1[i].baseUV.u, c0[i].baseUV.u) << f.name << " mapping " << mapping << " corner " << i;
                EXPECT_EQ(c1[i].baseUV.v, c0[i].baseUV.v) << f.name << " mapping " << mapping << " corner " << i;
            }
        }
    }
}

TEST(TexCoords, FlatMeshesAndEmptyListsGiveNoNaN)
{
    const struct {
        const char* name;
        std::vector<_D3DVECTOR> vertices;
    } meshes[] = {
        {"floor (no height)", {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}}},
        {"wall (no width)", {{0, -50, -50}, {0, 50, -50}, {0, 50, 50}}},
        {"one point", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& mesh : meshes) {
        for (uint32_t mapping : {0u, 1u, 2u}) {
            std::vector<INDEX> corners = Corners({0, 1, 2});
            CalcUV2(MapOfKind(mapping), mesh.vertices.data(), 3, corners.data(), 1, 1.0f, TexPairBase);
            for (const INDEX& c : corners) {
                EXPECT_TRUE(std::isfinite(c.baseUV.u)) << mesh.name << " mapping " << mapping;
                EXPECT_TRUE(std::isfinite(c.baseUV.v)) << mesh.name << " mapping " << mapping;
            }
        }
    }
    // No vertices and no faces: nothing to do; a face naming a vertex beyond the list is left alone.
    EXPECT_EQ(CalcUV2(PlanarMap(), nullptr, 0, nullptr, 0, 1.0f, TexPairBase), 0);
    std::vector<INDEX> stray = Corners({0, 1, 5});
    stray[0].baseUV = {3, 3};
    CalcUV2(PlanarMap(), kBox.data(), 3, stray.data(), 1, 1.0f, TexPairBase);
    EXPECT_EQ(stray[0].baseUV.u, 3.0f);
}
