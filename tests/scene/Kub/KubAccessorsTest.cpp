// Reader accessors: mesh-relative vertices, parts packed as face corner records, edge flags, texture coordinates
// and pre-lit colours from RDAT and RDA2.
#include "Kub.h"
#include "KubImage.h"
#include "KubWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kubwriter;

namespace
{

int32_t LoadBytes(CKub& kub, const Bytes& bytes)
{
    return LoadImage(kub, bytes);
}

// Corner records pre-filled with a marker, to see which fields an accessor leaves alone.
std::vector<INDEX> MarkedCorners(size_t n)
{
    std::vector<INDEX> corners(n);
    for (INDEX& c : corners) {
        c.vertex = 0xDEAD;
        c.baseUV = {-7, -7};
        c.colour[0] = c.colour[1] = c.colour[2] = c.colour[3] = 0xEE;
        c.edgeFlags = 0x8000;
        c.neighbour = 42;
    }
    return corners;
}

// Two meshes: mesh 0 is vertices 0..2 with one face; mesh 1 starts at vertex 100 and has three faces using
// materials 3, 0 and 3.
KubScene TwoMeshScene()
{
    KubScene s;
    s.objects.resize(2);
    s.objects[0].name = "First";
    s.objects[1].name = "Second";
    s.objects[1].flags = 1;
    s.objects[1].matrix._41 = 9;
    for (int i = 0; i < 104; ++i)
        s.vertices.push_back({float(i), float(2 * i), float(3 * i)});
    auto face = [](int a, int b, int c, uint16_t material, uint16_t flags) {
        KubScene::Face f;
        f.v[0] = a, f.v[1] = b, f.v[2] = c;
        for (int k = 0; k < 3; ++k)
            f.uv[k] = {float(a + k), float(c - k)};
        f.material = material;
        f.flags = flags;
        return f;
    };
    s.faces = {face(0, 1, 2, 1, 0), face(100, 102, 101, 3, 0x80), face(101, 102, 103, 0, 0x40),
               face(103, 100, 102, 3, 0x20 | 0x100)};
    s.meshes = {{0, 3, 0, 1, 0}, {0, 4, 100, 3, 1}};
    s.materials.resize(4);
    s.materials[3].name = "Three";
    return s;
}

} // namespace

TEST(KubAccessors, VerticesAndMatricesOfAMesh)
{
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, TwoMeshScene().File()), KUB_OK);
    EXPECT_EQ(kub.Vector(1, 2).x, 102.0f);
    EXPECT_EQ(kub.Vector(1, 2).z, 306.0f);
    EXPECT_EQ(kub.GetVertices(1), kub.vertices.data() + 100);
    EXPECT_EQ(kub.MeshGetVertices(1), kub.GetVertices(1));
    EXPECT_EQ(kub.Transform(0)._41, 0.0f);
    const _D3DMATRIX cancel0 = kub.Cancel(0), transform1 = kub.Transform(1);
    EXPECT_EQ(std::memcmp(&cancel0, &IDENTITYMATRIX, sizeof(_D3DMATRIX)), 0);
    EXPECT_EQ(kub.Cancel(1)._41, 9.0f) << "flags bit 0 makes the matrix a correction";
    EXPECT_EQ(std::memcmp(&transform1, &IDENTITYMATRIX, sizeof(_D3DMATRIX)), 0);
    EXPECT_EQ(kub.MeshGetNumFaces(1, 0), 1u);
    EXPECT_EQ(kub.MeshGetNumFaces(1, 1), 2u);
    EXPECT_STREQ(kub.Material(1, 1)->name, "Three");
    EXPECT_EQ(kub.Material(1, 1), &kub.materials[3]);
    EXPECT_EQ(kub.Material(0, 0), &kub.materials[1]);
}

TEST(KubAccessors, PartCornersAreMeshRelativeAndPacked)
{
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, TwoMeshScene().File()), KUB_OK);

    // Part 1 of mesh 1 is material 3: faces (100, 102, 101) and (103, 100, 102), packed from record 0.
    std::vector<INDEX> corners = MarkedCorners(6);
    kub.MeshGetFacesOfAttribute(1, 1, corners.data());
    const uint32_t vertex[6] = {0, 2, 1, 3, 0, 2};
    const uint16_t edge[6] = {128, 0, 0, 0, 0, 128};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(corners[i].vertex, vertex[i]) << "corner record " << i;
        EXPECT_EQ(corners[i].edgeFlags, edge[i]) << "corner record " << i;
        EXPECT_EQ(corners[i].baseUV.u, -7.0f) << "corner record " << i << ": coordinates untouched";
        EXPECT_EQ(corners[i].colour[0], 0xEE) << "corner record " << i << ": colour untouched";
        EXPECT_EQ(corners[i].neighbour, 42) << "corner record " << i;
    }

    kub.MeshGetUvpOfAttribute(1, 1, corners.data());
    EXPECT_EQ(corners[0].baseUV.u, 100.0f);
    EXPECT_EQ(corners[2].baseUV.v, 99.0f);
    EXPECT_EQ(corners[3].baseUV.u, 103.0f);
    EXPECT_EQ(corners[5].baseUV.v, 100.0f);
    EXPECT_EQ(corners[1].vertex, 2u) << "the coordinate pass keeps the vertex";

    // Part 0 of mesh 1: the face (101, 102, 103) of material 0, edge bit of corner 1.
    std::vector<INDEX> zero = MarkedCorners(3);
    kub.MeshGetFacesOfAttribute(1, 0, zero.data());
    EXPECT_EQ(zero[0].vertex, 1u);
    EXPECT_EQ(zero[1].edgeFlags, 128);
    EXPECT_EQ(zero[0].edgeFlags, 0);
}

TEST(KubAccessors, ColoursFromRdatFollowTheGlobalFaceIndex)
{
    KubScene s = TwoMeshScene();
    for (uint8_t i = 0; i < 12; ++i)
        s.cornerColours.push_back({i, uint8_t(i + 100), uint8_t(i + 200)});
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    ASSERT_EQ(kub.colourMode, 1u);
    std::vector<INDEX> corners = MarkedCorners(6);
    EXPECT_EQ(kub.MeshGetColorsOfAttribute(1, 1, corners.data()), 1);
    // Faces 1 and 3 of the file: colours 3..5 and 9..11.
    const uint8_t red[6] = {3, 4, 5, 9, 10, 11};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(corners[i].colour[0], red[i]) << "corner record " << i;
        EXPECT_EQ(corners[i].colour[2], red[i] + 200) << "corner record " << i;
        EXPECT_EQ(corners[i].colour[3], 0xEE) << "corner record " << i << ": fourth byte untouched";
        EXPECT_EQ(corners[i].vertex, 0xDEADu) << "corner record " << i;
    }
}

TEST(KubAccessors, TwoSetRdatShorterThanOneEntryGivesNoColours)
{
    KubScene s = TwoMeshScene();
    s.extraChunks.push_back({"----RDAT----", Bytes(5, 1), {}});
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    EXPECT_EQ(kub.colourMode, 2u);
    std::vector<INDEX> corners = MarkedCorners(3);
    EXPECT_EQ(kub.MeshGetColorsOfAttribute(0, 0, corners.data()), 0);
    EXPECT_EQ(corners[0].colour[0], 0xEE);

    CKub none;
    ASSERT_EQ(LoadBytes(none, TwoMeshScene().File()), KUB_OK);
    EXPECT_EQ(none.MeshGetColorsOfAttribute(0, 0, corners.data()), 0);
}

TEST(KubAccessors, ObjectColoursSkipTheEntriesOfOtherMeshes)
{
    // Three models over meshes 0, 1, 2 (faces 1, 1, 2); entries for the objects of meshes 2 and 0, in that order.
    KubScene s = TwoMeshScene();
    s.objects.resize(3);
    s.faces.push_back(s.faces[0]);
    s.meshes = {{0, 3, 0, 1, 0}, {0, 3, 0, 1, 4}, {0, 4, 100, 2, 1}};
    std::vector<TDLRGB> mesh2, mesh0;
    for (uint8_t i = 0; i < 6; ++i)
        mesh2.push_back({uint8_t(20 + i), 0, 0});
    for (uint8_t i = 0; i < 3; ++i)
        mesh0.push_back({uint8_t(i), 0, 0});
    s.extraChunks.push_back({"----RDA2----", Rda2Body({{2, mesh2}, {0, mesh0}}), {}});
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    ASSERT_EQ(kub.colourMode, 3u);

    std::vector<INDEX> corners = MarkedCorners(3);
    EXPECT_EQ(kub.MeshGetColorsOfAttribute(0, 0, corners.data()), 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(corners[k].colour[0], k) << "mesh 0 reads after the 6 colours of mesh 2's entry, corner " << k;

    // Mesh 2's part 0 (material 0) is its second face: colours 3..5 of the first entry.
    EXPECT_EQ(kub.MeshGetColorsOfAttribute(2, 0, corners.data()), 1);
    EXPECT_EQ(corners[0].colour[0], 23);
    EXPECT_EQ(corners[2].colour[0], 25);

    EXPECT_EQ(kub.MeshGetColorsOfAttribute(1, 0, corners.data()), 0) << "no entry for mesh 1";
}

TEST(KubAccessors, ObjectColoursStayInsideTheirListWhenTheKindRepairMovesMeshes)
{
    // RDA2 is read by the kinds in the file (model, dummy, model: entry for object 2 is mesh 1, one face); the
    // repair then makes objects 0 and 1 the models, so object 2 names no mesh when colours are handed out.
    KubScene s = TwoMeshScene();
    s.objects.resize(3);
    s.objects[1].kind = 4;
    s.extraChunks.push_back({"----RDA2----", Rda2Body({{2, std::vector<TDLRGB>(9)}}), {}});
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    EXPECT_EQ(kub.objects[2].kind, KUB_KIND_DUMMY);
    std::vector<INDEX> corners = MarkedCorners(6);
    EXPECT_EQ(kub.MeshGetColorsOfAttribute(1, 1, corners.data()), 0);
    EXPECT_EQ(corners[0].colour[0], 0xEE);
}
