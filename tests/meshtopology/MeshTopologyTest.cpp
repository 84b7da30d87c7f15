// Mesh normals, adjacency and edges on small meshes built here, and the linear edge pass against the plain pairwise
// search on random meshes.
#include "MeshTopology.h"

#include "KubMath.h"
#include "MathAsserts.h"
#include "PairwiseEdges.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace
{

struct Mesh {
    std::vector<_D3DVECTOR> vertices;
    std::vector<INDEX> corners;
};

Mesh MakeMesh(std::vector<_D3DVECTOR> vertices, const std::vector<std::vector<uint32_t>>& faces)
{
    Mesh mesh;
    mesh.vertices = std::move(vertices);
    for (const auto& f : faces)
        for (uint32_t v : f) {
            INDEX c;
            c.vertex = v;
            mesh.corners.push_back(c);
        }
    return mesh;
}

void Normals(Mesh& m, float creaseCos, Connect** cache = nullptr)
{
    SetNormal(m.vertices.data(), uint32_t(m.vertices.size()), m.corners.data(), uint32_t(m.corners.size()), creaseCos,
              cache);
}

_D3DVECTOR FaceNormalOf(const Mesh& m, uint32_t face)
{
    const INDEX* c = &m.corners[3 * face];
    return {c[0].faceNormalComponent, c[1].faceNormalComponent, c[2].faceNormalComponent};
}

bool Crease(const INDEX& c)
{
    return (c.edgeFlags & INDEX::EdgeCrease) != 0;
}

// Two triangles sharing the edge between vertices 0 and 1 along x (corner 0 runs it in the first face, corner 3 in
// the second); the first lies flat (normal +y), the second is turned up about the edge so their normals differ by
// the given angle.
Mesh Hinge(float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    return MakeMesh({{0, 0, 0}, {1, 0, 0}, {0.5f, 0, -1}, {0.5f, std::sin(a), std::cos(a)}}, {{0, 1, 2}, {1, 0, 3}});
}

// A random triangle soup over few vertices, so edges repeat, run both ways, fold over and degenerate.
Mesh RandomMesh(std::mt19937& rng, uint32_t vertexCount, uint32_t faceCount)
{
    std::uniform_int_distribution<uint32_t> pick(0, vertexCount - 1);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    Mesh mesh;
    for (uint32_t i = 0; i < vertexCount; ++i)
        mesh.vertices.push_back({coord(rng), coord(rng), coord(rng)});
    for (uint32_t f = 0; f < 3 * faceCount; ++f) {
        INDEX c;
        c.vertex = pick(rng);
        mesh.corners.push_back(c);
    }
    return mesh;
}

} // namespace

// ---- Normals and adjacency ----------------------------------------------------------------------------------------

TEST(MeshTopology, FacesAtNinetyDegreesKeepFaceNormalsAndCreaseEveryEdge)
{
    Mesh m = Hinge(90.0f);
    Normals(m, 0.5f);
    EXPECT_TRUE(VectorNear(FaceNormalOf(m, 0), {0, 1, 0}));
    EXPECT_TRUE(VectorNear(FaceNormalOf(m, 1), {0, 0, -1}));
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(VectorNear(m.corners[i].normal, FaceNormalOf(m, i / 3))) << "corner " << i;
        EXPECT_TRUE(Crease(m.corners[i])) << "corner " << i;
    }
    // The shared edge is a crease, but its corners still link to the corner of the other face at their vertex.
    EXPECT_EQ(m.corners[0].neighbour, 4) << "edge 0-1 of face 0";
    EXPECT_EQ(m.corners[3].neighbour, 1) << "edge 1-0 of face 1";
    for (uint32_t i : {1u, 2u, 4u, 5u})
        EXPECT_EQ(m.corners[i].neighbour, -1) << "border corner " << i;
}

TEST(MeshTopology, FacesAtSixtyDegreesSmoothAndLinkAcrossTheSharedEdge)
{
    Mesh m = Hinge(60.0f);
    Normals(m, 0.2f);
    const _D3DVECTOR n0 = FaceNormalOf(m, 0), n1 = FaceNormalOf(m, 1);
    const _D3DVECTOR mean = Normalize(_D3DVECTOR{n0.x + n1.x, n0.y + n1.y, n0.z + n1.z});
    // Corners at the shared vertices average both faces; the others keep their own face.
    for (uint32_t i : {0u, 1u, 3u, 4u})
        EXPECT_TRUE(VectorNear(m.corners[i].normal, mean)) << "corner " << i;
    EXPECT_TRUE(VectorNear(m.corners[2].normal, n0));
    EXPECT_TRUE(VectorNear(m.corners[5].normal, n1));
    EXPECT_FALSE(Crease(m.corners[0]));
    EXPECT_FALSE(Crease(m.corners[3]));
    EXPECT_EQ(m.corners[0].neighbour, 4);
    EXPECT_EQ(m.corners[3].neighbour, 1);
    for (uint32_t i : {1u, 2u, 4u, 5u}) {
        EXPECT_TRUE(Crease(m.corners[i])) << "border corner " << i;
        EXPECT_EQ(m.corners[i].neighbour, -1) << "border corner " << i;
    }
}

TEST(MeshTopology, SingleTriangleIsAllBorder)
{
    Mesh m = MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 1, 2}});
    Normals(m, 0.5f);
    for (const INDEX& c : m.corners) {
        EXPECT_TRUE(Crease(c));
        EXPECT_EQ(c.neighbour, -1);
        EXPECT_TRUE(VectorNear(c.normal, {0, 1, 0}));
    }
    kubAttribute part;
    SetEdge(m.corners.data(), 3, part);
    ASSERT_EQ(part.edgeCount, 3u);
    for (uint32_t e = 0; e < 3; ++e) {
        EXPECT_EQ(part.edges[e].cornerB, -1);
        EXPECT_TRUE(VectorNear(part.edgeFaceNormals[e].faceA, {0, 1, 0}));
        EXPECT_TRUE(VectorNear(part.edgeFaceNormals[e].faceB, {0, 0, 0}));
    }
}

TEST(MeshTopology, CornerNormalsAreUnitLengthAndDegenerateFacesStayZero)
{
    std::mt19937 rng(7);
    Mesh m = RandomMesh(rng, 40, 300);
    // A face of no area with three different vertices, and one with a repeated vertex.
    m.vertices.push_back({1, 1, 1});
    m.vertices.push_back({2, 2, 2});
    m.vertices.push_back({3, 3, 3});
    for (uint32_t v : {40u, 41u, 42u, 0u, 0u, 1u}) {
        INDEX c;
        c.vertex = v;
        m.corners.push_back(c);
    }
    const uint32_t collinear = 300, repeated = 301;
    for (float creaseCos : {-1.0f, 0.0f, 0.5f, 0.99f}) {
        Normals(m, creaseCos);
        for (uint32_t f = 0; f < m.corners.size() / 3; ++f) {
            const _D3DVECTOR n = FaceNormalOf(m, f);
            const INDEX* c = &m.corners[3 * f];
            const bool distinct =
                c[0].vertex != c[1].vertex && c[1].vertex != c[2].vertex && c[0].vertex != c[2].vertex;
            if (f == collinear || f == repeated || !distinct) {
                EXPECT_TRUE(VectorNear(n, {0, 0, 0})) << "face " << f;
                continue;
            }
            EXPECT_NEAR(Magnitude(n), 1.0f, 1e-5f) << "face " << f;
            for (int k = 0; k < 3; ++k) {
                const float length = Magnitude(c[k].normal);
                EXPECT_TRUE(length == 0.0f || std::fabs(length - 1.0f) < 1e-5f) << "face " << f << ": " << length;
            }
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(std::isfinite(m.corners[3 * collinear + k].normal.x)) << "no NaN from a zero-area face";
    }
}

TEST(MeshTopology, CachedListsGiveTheSameNormals)
{
    std::mt19937 rng(11);
    Mesh fresh = RandomMesh(rng, 30, 200);
    Mesh cached = fresh;
    Normals(fresh, 0.3f);

    Connect* lists = nullptr;
    Normals(cached, 0.3f, &lists);
    ASSERT_NE(lists, nullptr);
    // Vertices move, as in an animated frame; the lists are reused.
    for (_D3DVECTOR& v : fresh.vertices)
        v.y *= 2.0f;
    cached.vertices = fresh.vertices;
    Connect* kept = lists;
    Normals(fresh, 0.3f);
    Normals(cached, 0.3f, &lists);
    EXPECT_EQ(lists, kept);
    for (size_t i = 0; i < fresh.corners.size(); ++i) {
        EXPECT_TRUE(VectorNear(cached.corners[i].normal, fresh.corners[i].normal)) << "corner " << i;
        EXPECT_EQ(cached.corners[i].neighbour, fresh.corners[i].neighbour) << "corner " << i;
        EXPECT_EQ(cached.corners[i].edgeFlags, fresh.corners[i].edgeFlags) << "corner " << i;
    }
    delete[] lists;
}

TEST(MeshTopology, VertexListsHoldCornersInAscendingOrder)
{
    Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {{0, 1, 2}, {2, 1, 3}, {3, 0, 2}});
    std::unique_ptr<Connect[]> lists(BuildConnect(4, m.corners.data(), uint32_t(m.corners.size())));
    const std::vector<std::vector<uint32_t>> expected = {{0, 7}, {1, 4}, {2, 3, 8}, {5, 6}};
    for (uint32_t v = 0; v < 4; ++v) {
        std::vector<uint32_t> got;
        for (const Plist* n = lists[v].head; n; n = n->next)
            got.push_back(n->corner);
        EXPECT_EQ(got, expected[v]) << "vertex " << v;
        EXPECT_EQ(lists[v].count, expected[v].size()) << "vertex " << v;
    }
}

TEST(MeshTopology, VerticesOutsideTheMeshAreLeftAlone)
{
    Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 9}});
    Normals(m, 0.5f);
    EXPECT_TRUE(VectorNear(FaceNormalOf(m, 1), {0, 0, 0}));
    SetAdjacency(m.vertices.data(), 3, m.corners.data(), uint32_t(m.corners.size()));
    EXPECT_EQ(m.corners[5].neighbour, -1);
    EXPECT_TRUE(Crease(m.corners[5]));
}

TEST(MeshTopology, AdjacencyAgreesWithTheCornerListsOnSharedMeshes)
{
    // A folded grid whose faces share vertices in every arrangement, walked in a scrambled face order.
    std::vector<_D3DVECTOR> vertices;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            vertices.push_back({float(x), float((x * y) % 3), float(y)});
    std::vector<std::vector<uint32_t>> faces;
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 5; ++x) {
            const uint32_t a = y * 6 + x;
            faces.push_back({a, a + 1, a + 6});
            faces.push_back({a + 6, a + 1, a + 7});
            if ((x + y) % 4 == 0) faces.push_back({a, a + 7, a + 1}); // a third face on one edge
        }
    for (size_t i = 0; i < faces.size(); ++i)
        std::swap(faces[i], faces[(i * 7 + 3) % faces.size()]);
    Mesh packed = MakeMesh(vertices, faces);
    Normals(packed, 0.5f);
    Mesh listed = packed;
    SetAdjacency(packed.vertices.data(), uint32_t(vertices.size()), packed.corners.data(),
                 uint32_t(packed.corners.size()));
    std::unique_ptr<Connect[]> lists(
        BuildConnect(uint32_t(vertices.size()), listed.corners.data(), uint32_t(listed.corners.size())));
    for (uint32_t i = 0; i < listed.corners.size(); ++i)
        Setatr(listed.corners.data(), lists.get(), int(i));
    // The rule spelled out: the first corner, in corner order, at the edge's own vertex whose face is another one
    // holding the edge's far vertex.
    const std::vector<INDEX>& c = packed.corners;
    for (uint32_t i = 0; i < c.size(); ++i) {
        const uint32_t face = i / 3, far = c[3 * face + (i % 3 + 1) % 3].vertex;
        int32_t expected = -1;
        for (uint32_t k = 0; k < c.size() && expected < 0; ++k) {
            const uint32_t other = k / 3;
            if (c[k].vertex == c[i].vertex && other != face &&
                (c[3 * other].vertex == far || c[3 * other + 1].vertex == far || c[3 * other + 2].vertex == far))
                expected = int32_t(k);
        }
        EXPECT_EQ(c[i].neighbour, expected) << "corner " << i;
        EXPECT_EQ(listed.corners[i].neighbour, expected) << "corner " << i << " through the linked lists";
        EXPECT_EQ(c[i].edgeFlags, listed.corners[i].edgeFlags) << "corner " << i;
    }
}

// The normals and links made one corner at a time through the linked lists, as the builder once made them.
void NormalsCornerByCorner(Mesh& m, float creaseCos)
{
    Mesh faces = m;
    Normals(faces, creaseCos); // face normals only are taken from it
    for (size_t i = 0; i < m.corners.size(); ++i)
        m.corners[i].faceNormalComponent = faces.corners[i].faceNormalComponent;
    const uint32_t vertexCount = uint32_t(m.vertices.size());
    std::unique_ptr<Connect[]> lists(BuildConnect(vertexCount, m.corners.data(), uint32_t(m.corners.size())));
    for (uint32_t f = 0; f < m.corners.size() / 3; ++f) {
        const INDEX* c = &m.corners[3 * f];
        if (c[0].vertex == c[1].vertex || c[1].vertex == c[2].vertex || c[2].vertex == c[0].vertex) continue;
        if (c[0].vertex >= vertexCount || c[1].vertex >= vertexCount || c[2].vertex >= vertexCount) continue;
        for (int k = 0; k < 3; ++k)
            Setnor(creaseCos, m.corners.data(), lists.get(), int(3 * f + uint32_t(k)));
        for (int k = 0; k < 3; ++k)
            Setatr(m.corners.data(), lists.get(), int(3 * f + uint32_t(k)));
    }
}

bool SameBytes(const Mesh& a, const Mesh& b)
{
    return a.corners.size() == b.corners.size() &&
           std::memcmp(a.corners.data(), b.corners.data(), a.corners.size() * sizeof(INDEX)) == 0;
}

TEST(MeshTopology, NormalsNowAndLinksLaterMatchTheCornerByCornerWalk)
{
    std::mt19937 rng(77);
    for (int round = 0; round < 40; ++round) {
        const uint32_t vertexCount = 3 + rng() % 30;
        Mesh input = RandomMesh(rng, vertexCount, 1 + rng() % 200);
        // Marks from the file and stale links that faces without corner normals keep; a few missing vertices.
        for (INDEX& c : input.corners) {
            c.edgeFlags = uint16_t(rng() % 2 ? INDEX::EdgeVisible : 0);
            c.neighbour = int32_t(rng() % 7) - 1;
            if (rng() % 50 == 0) c.vertex = vertexCount + rng() % 3;
        }
        const float creaseCos = round % 2 ? 0.5f : -0.2f;
        Mesh reference = input, eager = input, lazy = input;
        NormalsCornerByCorner(reference, creaseCos);
        Normals(eager, creaseCos);
        EXPECT_TRUE(SameBytes(eager, reference)) << "round " << round;

        SetNormalsOnly(lazy.vertices.data(), vertexCount, lazy.corners.data(), uint32_t(lazy.corners.size()),
                       creaseCos);
        for (size_t i = 0; i < lazy.corners.size(); ++i) {
            EXPECT_EQ(lazy.corners[i].neighbour, input.corners[i].neighbour) << "links wait: corner " << i;
            EXPECT_EQ(lazy.corners[i].edgeFlags, input.corners[i].edgeFlags) << "links wait: corner " << i;
        }
        DISPLAYLIST list(vertexCount, lazy.vertices.data(), uint32_t(lazy.corners.size()),
                         std::unique_ptr<INDEX[]>(new INDEX[lazy.corners.size()]));
        std::copy(lazy.corners.begin(), lazy.corners.end(), list.corners.get());
        list.linksPending = 1;
        EnsureLinks(list);
        EXPECT_EQ(list.linksPending, 0);
        std::copy(list.corners.get(), list.corners.get() + lazy.corners.size(), lazy.corners.begin());
        EXPECT_TRUE(SameBytes(lazy, reference)) << "round " << round;

        // A second call changes nothing, even after the links were disturbed.
        list.corners[0].neighbour = 12345;
        EnsureLinks(list);
        EXPECT_EQ(list.corners[0].neighbour, 12345);
    }
}

// One mesh after another of very different sizes, as a file's parts come: every one gets the normals of the corner
// walk, whatever the meshes before it left behind.
TEST(MeshTopology, NormalsOfEachMeshAreItsOwnWhateverCameBefore)
{
    std::mt19937 rng(5);
    const struct {
        uint32_t vertexCount, faceCount;
    } meshes[] = {{40, 30}, {3000, 40000}, {5, 2}, {60, 20}, {20000, 30000}, {4, 3}, {200, 500}};
    for (const auto& size : meshes) {
        Mesh input = RandomMesh(rng, size.vertexCount, size.faceCount);
        Mesh reference = input, lazy = input;
        NormalsCornerByCorner(reference, 0.5f);
        SetNormalsOnly(lazy.vertices.data(), size.vertexCount, lazy.corners.data(), uint32_t(lazy.corners.size()),
                       0.5f);
        SetLinks(size.vertexCount, lazy.corners.data(), uint32_t(lazy.corners.size()));
        EXPECT_TRUE(SameBytes(lazy, reference)) << size.vertexCount << " vertices, " << size.faceCount << " faces";
    }
}

// ---- Edges --------------------------------------------------------------------------------------------------------

TEST(MeshTopology, QuadEdgesInFaceWalkOrder)
{
    Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}});
    Normals(m, 0.5f);
    kubAttribute part;
    SetEdge(m.corners.data(), uint32_t(m.corners.size()), part);
    const std::vector<std::pair<int, int>> order = {{0, 1}, {1, 2}, {0, 2}, {2, 3}, {3, 0}};
    ASSERT_EQ(part.edgeCount, order.size());
    for (size_t e = 0; e < order.size(); ++e) {
        EXPECT_EQ(part.edges[e].vertex1, order[e].first) << "edge " << e;
        EXPECT_EQ(part.edges[e].vertex2, order[e].second) << "edge " << e;
    }
    EXPECT_EQ(part.edges[2].cornerA, 3) << "the diagonal is first run upwards by the second face";
    EXPECT_EQ(part.edges[2].cornerB, 0);
    EXPECT_TRUE(VectorNear(part.edgeFaceNormals[2].faceB, FaceNormalOf(m, 0)));
}

TEST(MeshTopology, EdgePassAgreesWithPairwiseSearchOnRandomMeshes)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 60; ++round) {
        const uint32_t vertexCount = 3 + rng() % 40;
        Mesh m = RandomMesh(rng, vertexCount, 1 + rng() % 300);
        Normals(m, 0.5f);
        kubAttribute part;
        SetEdge(m.corners.data(), uint32_t(m.corners.size()), part);
        ASSERT_TRUE(SameEdges(part, PairwiseEdges(m.corners))) << "round " << round;
    }
}

TEST(MeshTopology, EdgeCountIsTheUniqueUndirectedEdgesOfAClosedMesh)
{
    // A grid of quads wrapped into a torus: every edge has exactly two faces running it both ways.
    const uint32_t n = 12;
    std::vector<_D3DVECTOR> vertices;
    std::vector<std::vector<uint32_t>> faces;
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j) {
            const float a = 6.2831853f * i / n, b = 6.2831853f * j / n;
            vertices.push_back({(3 + std::cos(b)) * std::cos(a), std::sin(b), (3 + std::cos(b)) * std::sin(a)});
            const uint32_t p = i * n + j, q = ((i + 1) % n) * n + j, r = ((i + 1) % n) * n + (j + 1) % n,
                           s = i * n + (j + 1) % n;
            faces.push_back({p, q, r});
            faces.push_back({p, r, s});
        }
    Mesh m = MakeMesh(vertices, faces);
    Normals(m, 0.5f);
    std::set<std::pair<uint32_t, uint32_t>> unique;
    for (size_t i = 0; i < m.corners.size(); ++i) {
        const uint32_t a = m.corners[i].vertex, b = m.corners[i / 3 * 3 + (i % 3 + 1) % 3].vertex;
        unique.insert({std::min(a, b), std::max(a, b)});
    }
    kubAttribute part;
    SetEdge(m.corners.data(), uint32_t(m.corners.size()), part);
    EXPECT_EQ(part.edgeCount, unique.size());
    for (uint32_t e = 0; e < part.edgeCount; ++e)
        EXPECT_NE(part.edges[e].cornerB, -1) << "edge " << e << " of a closed mesh has two faces";
}

TEST(MeshTopology, EdgesOfNoFacesAreEmpty)
{
    kubAttribute part;
    Mesh m = MakeMesh({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 1}, {0, 0, 0}});
    SetEdge(m.corners.data(), 2, part);
    EXPECT_EQ(part.edgeCount, 0u) << "less than one face";
    SetEdge(m.corners.data(), 6, part);
    ASSERT_EQ(part.edgeCount, 1u) << "repeated-vertex faces keep only their real edge";
    EXPECT_EQ(part.edges[0].cornerB, 0);
    SetEdge(m.corners.data(), 0, part);
    EXPECT_EQ(part.edgeCount, 0u);
    EXPECT_EQ(part.edges, nullptr);
}

// ---- Texture seams ------------------------------------------------------------------------------------------------

TEST(MeshTopology, AdjustUV)
{
    struct Case {
        const char* name;
        uint32_t mode;
        float in[3];
        float out[3];
    } cases[] = {
        {"first ahead of second only", 1, {0.95f, 0.05f, 0.9f}, {0.95f, 1.05f, 0.9f}},
        {"second far ahead raises first, then third", 1, {0.1f, 0.9f, 0.2f}, {1.1f, 0.9f, 1.2f}},
        {"first ahead of both", 1, {0.9f, 0.1f, 0.2f}, {0.9f, 1.1f, 1.2f}},
        {"first ahead of third", 1, {0.7f, 0.5f, 0.1f}, {0.7f, 0.5f, 1.1f}},
        {"second ahead of third", 1, {0.5f, 0.7f, 0.1f}, {0.5f, 0.7f, 1.1f}},
        {"third ahead of both", 1, {0.1f, 0.2f, 0.9f}, {1.1f, 1.2f, 0.9f}},
        {"third ahead of first only", 1, {0.1f, 0.5f, 0.7f}, {1.1f, 0.5f, 0.7f}},
        {"close values", 1, {0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}},
        {"mode 2 mends v", 2, {0.95f, 0.05f, 0.9f}, {0.95f, 1.05f, 0.9f}},
        {"mode 0 does nothing", 0, {0.95f, 0.05f, 0.9f}, {0.95f, 0.05f, 0.9f}},
        {"mode 3 does nothing", 3, {0.95f, 0.05f, 0.9f}, {0.95f, 0.05f, 0.9f}},
    };
    for (const Case& c : cases) {
        INDEX face[3];
        for (int k = 0; k < 3; ++k) {
            face[k].specularUV = {c.mode == 2 ? 0.25f : c.in[k], c.mode == 2 ? c.in[k] : 0.25f};
            face[k].baseUV = {0.95f - k * 0.9f, 0.0f}; // a pair not chosen stays as it is
        }
        AdjustUV(c.mode, face, &INDEX::specularUV);
        for (int k = 0; k < 3; ++k) {
            const float got = c.mode == 2 ? face[k].specularUV.v : face[k].specularUV.u;
            const float other = c.mode == 2 ? face[k].specularUV.u : face[k].specularUV.v;
            EXPECT_NEAR(got, c.out[k], 1e-6f) << c.name << ", corner " << k;
            EXPECT_EQ(other, 0.25f) << c.name << ", corner " << k;
            EXPECT_EQ(face[k].baseUV.u, 0.95f - k * 0.9f) << c.name;
        }
    }
}
