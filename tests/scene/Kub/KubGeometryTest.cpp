// The reader's transformations of object and geometry chunks, fed with raw file fields or hand-made bytes:
// byte planes, z mirroring, delta coding, the corner and edge-bit exchange, kind repair, correction matrices,
// mesh parts and pre-lit colours.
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

// The minimal scene's chunks with the body of tag replaced (or the chunk added before MESH when absent).
std::vector<RawChunk> WithBody(std::vector<RawChunk> chunks, const std::string& tag, const Bytes& body)
{
    for (RawChunk& c : chunks)
        if (c.tag == tag) {
            c.body = body;
            return chunks;
        }
    // The new chunk goes just before the last chunk, which in the minimal scene is MESH.
    chunks.insert(chunks.end() - 1, RawChunk{tag, body, {}});
    return chunks;
}

Bytes MinimalWith(const std::string& tag, const Bytes& body)
{
    return JoinChunks(WithBody(MinimalScene().Chunks(), tag, body));
}

// A scene of nFaces faces over nVertices vertices, one mesh over all of them, one material.
std::vector<RawChunk> PlainChunks(const std::vector<RawVertex>& vertices, const std::vector<RawFace>& faces,
                                  bool withUV, uint32_t materialCount = 1)
{
    RawObject model;
    model.name = "M";
    std::vector<RawMaterial> materials(materialCount);
    // Tests replace bodies by position: chunk 2 is VERT, 3 is the face chunk (UVPO or POLY) and 5
    // is MESH. The mesh record reads reserved, vertex count, first vertex, face count, first face.
    return {
        {"----HEAD----", HeadBody(3, 0, 0), {}},
        {"----OBJI----", ObjiBody({model}), {}},
        {"----VERT----", VertBody(vertices), {}},
        {withUV ? "----UVPO----" : "----POLY----", FaceBody(faces, withUV), {}},
        {"----MATL----", MatlBody(materials), {}},
        {"----MESH----", MeshBody({{0, uint32_t(vertices.size()), 0, uint32_t(faces.size()), 0}}), {}},
    };
}

} // namespace

TEST(KubGeometry, VertexPlanesAreReassembledAndZMirrored)
{
    // Two vertices (1.5, -2, 3) and (0.25, 8, -0.5) laid out by hand: x byte 0 of both, x byte 1 of both, ...
    const float coords[2][3] = {{1.5f, -2.0f, 3.0f}, {0.25f, 8.0f, -0.5f}};
    ByteSink body;
    body.U32(2);
    // Plane p holds byte p % 4 of coordinate p / 4 for each vertex in turn; for example, plane 5
    // is byte 1 of y for vertex 0, then for vertex 1.
    for (int p = 0; p < 12; ++p)
        for (int j = 0; j < 2; ++j) {
            uint32_t bits;
            std::memcpy(&bits, &coords[j][p / 4], 4);
            body.U8(uint8_t(bits >> (8 * (p % 4))));
        }
    // Trailing bytes after the twelve planes stand in for the tail the reader requires but
    // ignores.
    body.Zeros(8);
    const std::vector<RawFace> noFaces;
    auto chunks = PlainChunks({}, noFaces, true);
    chunks[2].body = body.bytes();
    // The VERT and MESH bodies are swapped in so that one mesh covers the two hand-made vertices
    // and has no faces.
    chunks[5].body = MeshBody({{0, 2, 0, 0, 0}});

    CKub kub;
    ASSERT_EQ(LoadBytes(kub, JoinChunks(chunks)), KUB_OK);
    ASSERT_EQ(kub.vertices.size(), 2u);
    EXPECT_EQ(kub.vertexCount, 2u);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(kub.vertices[j].x, coords[j][0]) << "vertex " << j;
        EXPECT_EQ(kub.vertices[j].y, coords[j][1]) << "vertex " << j;
        // Only z changes sign on load; x and y pass through bit for bit.
        EXPECT_EQ(kub.vertices[j].z, -coords[j][2]) << "vertex " << j;
    }
}

TEST(KubGeometry, VertexTailIsRequiredButNeverRead)
{
    const std::vector<RawVertex> vertices = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
    const std::vector<RawFace> faces = {RawFace{{0, 1, 2}, {}, {}, 0, 0}};

    Bytes withoutTail = VertBody(vertices, false);
    auto chunks = PlainChunks(vertices, faces, false);
    chunks[2].body = withoutTail;
    CKub cut;
    // A body that holds just the count and the 12 bytes per vertex is rejected.
    EXPECT_EQ(LoadBytes(cut, JoinChunks(chunks)), KUB_FAILED) << "12 x N + 4 bytes";

    Bytes otherTail = VertBody(vertices, true);
    // The last 12 bytes are overwritten with a marker, yet the vertices still come out the same,
    // so the tail is never read.
    std::fill(otherTail.end() - 12, otherTail.end(), uint8_t(0x5A));
    chunks[2].body = otherTail;
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, JoinChunks(chunks)), KUB_OK);
    EXPECT_EQ(kub.vertices[2].x, 4.0f);
    EXPECT_EQ(kub.vertices[2].z, -6.0f);
}

TEST(KubGeometry, DeltaCodedCornersAddUp)
{
    // Corner one of three faces holds 5, 1, 1 in the file: indexes 5, 6, 7.
    ByteSink body;
    // Each corner is stored as a plane of per-face deltas: the first plane holds 5, 1, 1, which
    // sums to 5, 6, 7.
    body.U32(3);
    for (uint32_t d : {5u, 1u, 1u})
        body.U32(d);
    for (uint32_t d : {0u, 0u, 0u}) // second corner stays 0
        body.U32(d);
    for (uint32_t d : {9u, 0xFFFFFFFFu, 0xFFFFFFFFu}) // third: 9, 8, 7 through 32-bit wrap-around
        body.U32(d);
    // The zeros fill the two per-face 16-bit fields after the corner planes, so every face reads
    // material 0 and flags 0.
    body.Zeros(3 * 2 + 3 * 2);
    std::vector<RawVertex> vertices(10, RawVertex{0, 0, 0});
    auto chunks = PlainChunks(vertices, {}, false);
    // The POLY body is replaced by hand, and the mesh record is rewritten to cover the three faces
    // it declares.
    chunks[3].body = body.bytes();
    chunks[5].body = MeshBody({{0, 10, 0, 3, 0}});

    CKub kub;
    ASSERT_EQ(LoadBytes(kub, JoinChunks(chunks)), KUB_OK);
    ASSERT_EQ(kub.faces.size(), 3u);
    // For the third plane, 9 plus 0xFFFFFFFF wraps to 8 in 32 bits, and adding 0xFFFFFFFF again
    // gives 7.
    const int32_t fileFirst[3] = {5, 6, 7}, fileThird[3] = {9, 8, 7};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(kub.faces[j].v[0], fileFirst[j]) << "face " << j;
        EXPECT_EQ(kub.faces[j].v[2], 0) << "face " << j << ": the file's second corner is corner 2";
        EXPECT_EQ(kub.faces[j].v[1], fileThird[j]) << "face " << j << ": the file's third corner is corner 1";
    }
}

TEST(KubGeometry, SecondAndThirdCornersTradePlacesWithTheirCoordinates)
{
    std::vector<RawVertex> vertices(9, RawVertex{0, 0, 0});
    RawFace f0{{1, 2, 3}, {0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, 0, 0};
    RawFace f1{{8, 4, 6}, {-1.0f, 2.5f, 1e6f}, {7.0f, -8.0f, 0.0f}, 0, 0};
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, JoinChunks(PlainChunks(vertices, {f0, f1}, true))), KUB_OK);
    ASSERT_EQ(kub.faces.size(), 2u);
    EXPECT_EQ(kub.hasUV, 1u);
    const RawFace* raw[2] = {&f0, &f1};
    // Maps each stored corner to the file corner it came from. Stored corner 1 takes file corner
    // 2, together with its u and v.
    const int fileCorner[3] = {0, 2, 1};
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(kub.faces[j].v[k], raw[j]->corner[fileCorner[k]]) << "face " << j << " corner " << k;
            EXPECT_EQ(kub.faces[j].uv[k].u, raw[j]->u[fileCorner[k]]) << "face " << j << " corner " << k;
            EXPECT_EQ(kub.faces[j].uv[k].v, raw[j]->v[fileCorner[k]]) << "face " << j << " corner " << k;
        }
}

TEST(KubGeometry, PolyFacesHaveNoCoordinates)
{
    std::vector<RawVertex> vertices(3, RawVertex{0, 0, 0});
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, JoinChunks(PlainChunks(vertices, {RawFace{{0, 1, 2}, {}, {}, 0, 0}}, false))), KUB_OK);
    // A POLY chunk clears hasUV and leaves every corner's coordinates at zero.
    EXPECT_EQ(kub.hasUV, 0u);
    for (const TDLUV& uv : kub.faces[0].uv) {
        EXPECT_EQ(uv.u, 0.0f);
        EXPECT_EQ(uv.v, 0.0f);
    }
}

TEST(KubGeometry, EdgeBitsFiveAndSevenTradePlaces)
{
    // Bits 5 (0x20) and 7 (0x80) are exchanged, and all other bits pass through. For example,
    // 0xFF3F has bit 5 set and bit 7 clear, so it is stored as 0xFF1F | 0x80 = 0xFF9F. With both
    // bits set (0xA0) or neither set (0x1F), the value is unchanged.
    const struct {
        uint16_t file, stored;
    } cases[] = {{0x20, 0x80}, {0x80, 0x20}, {0x40, 0x40}, {0x1F, 0x1F}, {0xA0, 0xA0}, {0xFF3F, 0xFF9F}};
    std::vector<RawVertex> vertices(3, RawVertex{0, 0, 0});
    for (const auto& c : cases) {
        CKub kub;
        RawFace f{{0, 1, 2}, {}, {}, 0, c.file};
        ASSERT_EQ(LoadBytes(kub, JoinChunks(PlainChunks(vertices, {f}, false))), KUB_OK);
        EXPECT_EQ(kub.faces[0].flags, c.stored) << std::hex << "file flags 0x" << c.file;
    }
}

TEST(KubGeometry, ObjectKindsOutsideTheValidSetBecomeDummies)
{
    // Kinds 0, 2, 3, 4, 5, 7, 9 and 10 are kept; every other value, up to 0xFFFF, is stored as 4.
    const struct {
        uint16_t file, stored;
    } cases[] = {{0, 0}, {1, 4}, {2, 2}, {3, 3},   {4, 4},  {5, 5},     {6, 4},
                 {7, 7}, {8, 4}, {9, 9}, {10, 10}, {11, 4}, {0xFFFF, 4}};
    // A KEYL chunk keeps the kind repair by record counts away; one record of every kind's list (and a second,
    // empty mesh) lets the probe be of any kind.
    const std::vector<RawChunk> records = {
        {"----KEYL----", ByteSink().I32(-1).bytes(), {}}, {"----LIGH----", LighBody({RawLight{}}), {}},
        {"----CAME----", CameBody({RawCamera{}}), {}},    {"----CLON----", ClonBody({0}), {}},
        {"----BBRD----", BbrdBody({"b.png"}), {}},        {"----BONE----", BoneBody({RawBone{}}), {}},
        {"----SKIN----", SkinBody({RawSkin{}}), {}},
    };
    // Object 0 is a model that owns the minimal scene's mesh of 4 vertices and 2 faces. The probe
    // gets a second, empty mesh in case its kind is a model.
    for (const auto& c : cases) {
        RawObject model, probe;
        model.kind = 0;
        probe.kind = c.file;
        auto chunks = WithBody(MinimalScene().Chunks(), "----OBJI----", ObjiBody({model, probe}));
        chunks = WithBody(chunks, "----MESH----", MeshBody({{0, 4, 0, 2, 0}, {0, 0, 0, 0, 0}}));
        chunks.insert(chunks.end(), records.begin(), records.end());
        CKub kub;
        ASSERT_EQ(LoadBytes(kub, JoinChunks(chunks)), KUB_OK) << "kind " << c.file;
        EXPECT_EQ(kub.objects[1].kind, c.stored) << "kind " << c.file;
    }
}

TEST(KubGeometry, ObjectRecordFields)
{
    RawObject plain, corrected;
    plain.name = "ABCDEFGHIJKLMNOPQRST"; // longer than its field: cut and terminated
    plain.parent = -1;
    for (int i = 0; i < 16; ++i)
        plain.matrix[i] = float(i + 1);
    plain.centre[12] = 7, plain.centre[13] = 8, plain.centre[14] = 9;
    plain.flags = 0x80;
    corrected.name = "Child";
    corrected.parent = 0;
    corrected.kind = 4;
    for (int i = 0; i < 16; ++i)
        corrected.matrix[i] = float(100 + i);
    corrected.flags = 0x0001;

    CKub kub;
    ASSERT_EQ(LoadBytes(kub, MinimalWith("----OBJI----", ObjiBody({plain, corrected}))), KUB_OK);
    ASSERT_EQ(kub.objects.size(), 2u);
    EXPECT_EQ(kub.objectCount, 2u);
    // The 20-character name keeps only its first 15 characters, followed by the terminator.
    EXPECT_STREQ(kub.objects[0].name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(kub.objects[0].parent, -1);
    EXPECT_EQ(kub.objects[0].transform._11, 1.0f);
    // The 16 file floats fill the matrix row by row, so _43, the 15th element, holds 15.
    EXPECT_EQ(kub.objects[0].transform._43, 15.0f);
    // With flags bit 0 clear, the file matrix becomes the transform and the correction matrix
    // stays identity.
    EXPECT_EQ(std::memcmp(&kub.objects[0].cancel, &IDENTITYMATRIX, sizeof(_D3DMATRIX)), 0);
    EXPECT_EQ(kub.objects[0].centre.x, 7.0f);
    EXPECT_EQ(kub.objects[0].centre.z, 9.0f);
    EXPECT_EQ(kub.objects[0].flags, 0x80);

    // Flags bit 0: the object matrix is a correction matrix and the transform is identity.
    EXPECT_STREQ(kub.objects[1].name, "Child");
    EXPECT_EQ(kub.objects[1].parent, 0);
    EXPECT_EQ(std::memcmp(&kub.objects[1].transform, &IDENTITYMATRIX, sizeof(_D3DMATRIX)), 0);
    // With bit 0 set, the file matrix becomes the correction matrix unchanged: _11 is 100 and _44
    // is 115.
    EXPECT_EQ(kub.objects[1].cancel._11, 100.0f);
    EXPECT_EQ(kub.objects[1].cancel._44, 115.0f);
}

TEST(KubGeometry, EmptyObjectListIsValid)
{
    CKub kub;
    // An empty object list still loads, and the mesh chunk is read as usual.
    ASSERT_EQ(LoadBytes(kub, MinimalWith("----OBJI----", ObjiBody({}))), KUB_OK);
    EXPECT_EQ(kub.objectCount, 0u);
    EXPECT_TRUE(kub.objects.empty());
    EXPECT_EQ(kub.meshes.size(), 1u);
}

TEST(KubGeometry, MeshPartsListMaterialsInAscendingOrder)
{
    std::vector<RawVertex> vertices(3, RawVertex{0, 0, 0});
    std::vector<RawFace> faces = {RawFace{{0, 1, 2}, {}, {}, 3, 0}, RawFace{{0, 1, 2}, {}, {}, 0, 0},
                                  RawFace{{0, 1, 2}, {}, {}, 3, 0}, RawFace{{0, 1, 2}, {}, {}, 1, 0}};
    auto chunks = PlainChunks(vertices, faces, false, 4);
    // Mesh 0 covers the first three faces, mesh 1 the last, mesh 2 none.
    chunks[5].body = MeshBody({{0, 3, 0, 3, 0}, {7, 3, 0, 1, 3}, {0, 0, 3, 0, 4}});
    // The second mesh record carries reserved 7 and starts at face 3. The third record has no
    // faces but starts at vertex 3.
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, JoinChunks(chunks)), KUB_OK);
    ASSERT_EQ(kub.meshes.size(), 3u);
    EXPECT_EQ(kub.meshes[0].partCount, 2u);
    // Mesh 0 covers faces of materials 3, 0 and 3. Its parts come out sorted by material as {0,
    // 3}, with face counts {1, 2}.
    EXPECT_EQ(kub.meshes[0].partMaterials, (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(kub.meshes[0].partFaceCounts, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(kub.meshes[1].reserved, 7u);
    EXPECT_EQ(kub.meshes[1].firstFace, 3u);
    EXPECT_EQ(kub.meshes[1].partMaterials, (std::vector<uint32_t>{1}));
    // A mesh with no faces gets no parts, but its first vertex is still kept.
    EXPECT_EQ(kub.meshes[2].partCount, 0u);
    EXPECT_EQ(kub.meshes[2].firstVertex, 3u);
}

TEST(KubGeometry, RdatSizeDecidesBetweenOneAndTwoColourSets)
{
    // The minimal scene has 2 faces: 18 bytes is one set of 6 colours; 36 bytes is 6 two-colour entries.
    std::vector<TDLRGB> first, second;
    for (uint8_t i = 0; i < 6; ++i) {
        first.push_back({uint8_t(10 * i), uint8_t(10 * i + 1), uint8_t(10 * i + 2)});
        second.push_back({uint8_t(200 + i), 0, 0});
    }
    CKub one;
    // Two faces have 6 corners. 6 colours of 3 bytes make 18 bytes, which is mode 1, and
    // colours[5].g is 10 × 5 + 1 = 51.
    ASSERT_EQ(LoadBytes(one, MinimalWith("----RDAT----", RdatBody(first))), KUB_OK);
    EXPECT_EQ(one.colourMode, 1u);
    ASSERT_EQ(one.colours.size(), 6u);
    EXPECT_EQ(one.colours[5].g, 51);
    EXPECT_TRUE(one.colours2.empty());

    CKub two;
    // Twice the size, 36 bytes, is read as 6 two-colour entries: mode 2, filling both lists.
    ASSERT_EQ(LoadBytes(two, MinimalWith("----RDAT----", RdatBody(first, &second))), KUB_OK);
    EXPECT_EQ(two.colourMode, 2u);
    ASSERT_EQ(two.colours.size(), 6u);
    ASSERT_EQ(two.colours2.size(), 6u);
    EXPECT_EQ(two.colours[3].r, 30);
    EXPECT_EQ(two.colours2[3].r, 203);

    // Six bytes in a file of one face are one two-colour entry: too few for its three corners.
    KubScene oneFace = MinimalScene();
    oneFace.faces.resize(1);
    oneFace.meshes[0].faceCount = 1;
    oneFace.cornerColours.assign(first.begin(), first.begin() + 2);
    CKub fewer;
    // The short RDAT makes the whole load fail; the colours are not simply dropped.
    EXPECT_EQ(LoadBytes(fewer, oneFace.File()), KUB_FAILED);
}

TEST(KubGeometry, Rda2KeepsEntriesInOrderAndFindsMeshesByModelCount)
{
    // Objects: model, dummy, model. Entries for object 2 (mesh 1, one face) and object 0 (mesh 0, two faces).
    KubScene s = MinimalScene();
    s.objects.resize(3);
    s.objects[1].kind = 4;
    s.vertices.push_back({5, 5, 5});
    s.vertices.push_back({6, 5, 5});
    s.vertices.push_back({7, 5, 5});
    KubScene::Face f;
    f.v[0] = 4, f.v[1] = 5, f.v[2] = 6;
    s.faces.push_back(f);
    // The added mesh holds 3 vertices starting at vertex 4 and one face starting at face 2.
    s.meshes.push_back({0, 3, 4, 1, 2});
    std::vector<TDLRGB> three(3, TDLRGB{1, 2, 3}), six(6, TDLRGB{4, 5, 6});
    // KEYL keeps the kind repair away, so object 1 stays a dummy while the entries are matched.
    s.extraChunks.push_back({"----KEYL----", ByteSink().I32(-1).bytes(), {}});
    auto chunks = s.Chunks();
    // RDA2 is placed right after the first chunk, ahead of the object and mesh chunks, and its
    // entries are still matched to meshes.
    chunks.insert(chunks.begin() + 1, RawChunk{"----RDA2----", Rda2Body({{2, three}, {0, six}}), {}});

    CKub kub;
    ASSERT_EQ(LoadBytes(kub, JoinChunks(chunks)), KUB_OK);
    EXPECT_EQ(kub.colourMode, 3u);
    // Entries keep their file order, not object order. Object 2 is the second model, so it maps to
    // mesh 1, and object 0 maps to mesh 0.
    EXPECT_EQ(kub.colourObjects, (FreshList<uint32_t>{2, 0}));
    ASSERT_EQ(kub.objectColours.size(), 9u);
    EXPECT_EQ(kub.objectColours[2].b, 3);
    // Colours are joined entry after entry: index 2 is the last of the 3 for object 2, and index 3
    // is the first of the 6 for object 0.
    EXPECT_EQ(kub.objectColours[3].r, 4);
}
