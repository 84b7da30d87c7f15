/*
 * Checks the skinning steps of kubModel: preprocessBoneData, which tidies each vertex's three skin
 * slots and weights, and transformBoneVertices, which moves each vertex and corner normal to a
 * weighted blend of skin objects' world matrices (after their inverse bind) and the model's own
 * world matrix, finding skins by slot in a kubObjectManager. SkinnedScene builds the table, the
 * per-vertex skin data and one attribute whose display list points corner c at vertex c, so tests
 * only set matrices and read results. Weight that no valid skin claims goes to the model.
 */
#include "KubMath.h"
#include "ObjectManager.h"
#include "SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

_D3DMATRIX Translation(float x, float y, float z)
{
    _D3DMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

_D3DMATRIX Scaling(float x, float y, float z)
{
    _D3DMATRIX m;
    D3DXMatrixScaling(&m, x, y, z);
    return m;
}

std::string Str(const _D3DVECTOR& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

void ExpectNear(const _D3DVECTOR& actual, const _D3DVECTOR& expected, const std::string& what, float tol = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tol) << what << " got " << Str(actual);
    EXPECT_NEAR(actual.y, expected.y, tol) << what << " got " << Str(actual);
    EXPECT_NEAR(actual.z, expected.z, tol) << what << " got " << Str(actual);
}

// Slot -1 is the empty marker throughout these tests; weights need not sum to 1, since the cases
// test how they are tidied and used.
KUBSKINDATA Skin(int32_t s0, int32_t s1, int32_t s2, float w0, float w1, float w2)
{
    KUBSKINDATA d;
    d.skin[0] = s0;
    d.skin[1] = s1;
    d.skin[2] = s2;
    d.weight[0] = w0;
    d.weight[1] = w1;
    d.weight[2] = w2;
    return d;
}

// Slots: 0 the skinned model, 1 and 2 skin objects, 3 a dummy (not a skin), 4 empty.
// The model has one material part whose faces are the vertex triples (0 1 2), (3 4 5), ...
struct SkinnedScene {
    kubObjectManager table;
    kubModel* model;
    kubSkin* skinA;
    kubSkin* skinB;
    static constexpr int32_t kDummy = 3;
    static constexpr int32_t kEmpty = 4;

    explicit SkinnedScene(const std::vector<_D3DVECTOR>& vertices, const std::vector<KUBSKINDATA>& skins,
                          const _D3DVECTOR& cornerNormal = {0, 0, 1})
    {
        // Five slots, so that slot 4 stays empty and an index like 99 falls outside the table.
        table.ReAllocate(5);
        model = table.AddModel(0, 0);
        skinA = table.AddSkin(0, 1);
        skinB = table.AddSkin(0, 2);
        table.AddDummy(0, 3);

        const uint32_t n = static_cast<uint32_t>(vertices.size());
        // Create is expected to return 1; the code below relies on it making one attribute and n
        // vertices.
        EXPECT_EQ(model->Create(1, n, nullptr), 1u);
        for (uint32_t i = 0; i < n; ++i)
            model->vertices[i] = vertices[i];
        // Without skinned set, transformBoneVertices leaves the model untouched, as
        // UnskinnedModelIsLeftAlone shows.
        model->skinned = 1;
        model->skinData.reset(new KUBSKINDATA[n]);
        for (uint32_t i = 0; i < n; ++i)
            model->skinData[i] = skins[i];

        // Only whole triangles get corners: n = 7 gives 6 corners, and vertex 6 then has none.
        const uint32_t cornerCount = n / 3 * 3;
        std::unique_ptr<INDEX[]> corners(new INDEX[cornerCount]);
        // Corner c names vertex c, so a vertex's index also finds its normal, and faces are the
        // corner triples (0 1 2), (3 4 5) and so on.
        for (uint32_t c = 0; c < cornerCount; ++c) {
            corners[c].vertex = c;
            corners[c].normal = cornerNormal;
        }
        // The display list gets the vertex count and array and the corner count, and takes
        // ownership of the corners.
        model->attributes[0].displayList =
            std::make_shared<DISPLAYLIST>(n, model->vertices.get(), cornerCount, std::move(corners));
    }

    INDEX* Corners() { return model->attributes[0].displayList->corners.get(); }
};

const _D3DVECTOR kP{1, 2, 3};

} // namespace

// ---- Skin data clean-up -------------------------------------------------------------------------------------------

TEST(SkinData, Preprocess)
{
    struct Case {
        const char* name;
        KUBSKINDATA in;
        KUBSKINDATA out;
    };
    // The moves run in order: an empty second slot swaps with the third, then an empty first slot
    // swaps with the second, weights going along; (-1, -1, 2; 0.1, 0.2, 0.3) becomes (-1, 2, -1;
    // 0.1, 0.3, 0.2), then (2, -1, -1; 0.3, 0.1, 0.2). Then, if the leading filled slots' weights
    // sum above 1, each is divided by that sum: 0.8 + 0.6 + 0.6 = 2 halves them.
    const std::vector<Case> cases = {
        {"sum above 1 is scaled to 1", Skin(1, 2, 3, 0.8f, 0.6f, 0.6f), Skin(1, 2, 3, 0.4f, 0.3f, 0.3f)},
        {"sum below 1 stays", Skin(1, 2, -1, 0.5f, 0.3f, 0.9f), Skin(1, 2, -1, 0.5f, 0.3f, 0.9f)},
        {"empty first slot", Skin(-1, 1, 2, 0.7f, 0.2f, 0.3f), Skin(1, -1, 2, 0.2f, 0.7f, 0.3f)},
        {"empty middle slot", Skin(1, -1, 2, 0.2f, 0.7f, 0.3f), Skin(1, 2, -1, 0.2f, 0.3f, 0.7f)},
        {"only the last slot", Skin(-1, -1, 2, 0.1f, 0.2f, 0.3f), Skin(2, -1, -1, 0.3f, 0.1f, 0.2f)},
        {"all empty: the moves still swap the weights", Skin(-1, -1, -1, 5, 6, 7), Skin(-1, -1, -1, 7, 5, 6)},
        // After the moves the chain is (1) alone: only its weight is scaled, the stranded slot 2 keeps its own.
        {"sum runs along the chain only", Skin(-1, 1, 2, 0.5f, 1.5f, 0.75f), Skin(1, -1, 2, 1.0f, 0.5f, 0.75f)},
    };
    std::vector<_D3DVECTOR> vertices(cases.size(), _D3DVECTOR{0, 0, 0});
    std::vector<KUBSKINDATA> skins;
    for (const Case& c : cases)
        skins.push_back(c.in);
    SkinnedScene scene(vertices, skins);

    scene.model->preprocessBoneData();

    for (size_t i = 0; i < cases.size(); ++i) {
        const KUBSKINDATA& got = scene.model->skinData[i];
        const KUBSKINDATA& want = cases[i].out;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(got.skin[k], want.skin[k]) << cases[i].name << " slot " << k;
            EXPECT_FLOAT_EQ(got.weight[k], want.weight[k]) << cases[i].name << " weight " << k;
        }
    }
}

TEST(SkinData, PreprocessWithoutSkinDataDoesNothing)
{
    // A model with no skinData keeps it null; the call does not allocate one.
    kubModel model;
    model.vertexCount = 3;
    model.preprocessBoneData();
    EXPECT_FALSE(model.skinData);
}

// ---- Positions ----------------------------------------------------------------------------------------------------

TEST(SkinPass, TwoSkinsBlendExactlyAndTheRestFollowsTheModel)
{
    SkinnedScene scene({kP, kP, kP},
                       {Skin(1, 2, -1, 0.25f, 0.5f, 0), Skin(1, 2, -1, 0.5f, 0.5f, 0), Skin(1, -1, -1, 1, 0, 0)});
    // Skin A sits at +8 x once its bind pose (+1 x) is taken out; skin B at +16 y; the model at +4 z.
    scene.skinA->inverseBindMatrix = Translation(-1, 0, 0);
    scene.skinA->worldMatrix = Translation(9, 0, 0);
    scene.skinB->worldMatrix = Translation(0, 16, 0);
    const _D3DMATRIX modelWorld = Translation(0, 0, 4);

    // Skin A's net move is its inverse bind (-1 x) then its world (+9 x), so +8 x; the weight left
    // after the skins goes through modelWorld.
    scene.model->transformBoneVertices(scene.table, modelWorld);

    const _D3DVECTOR* v = scene.model->vertices.get();
    // 0.25 (9, 2, 3) + 0.5 (1, 18, 3) + 0.25 (1, 2, 7)
    EXPECT_EQ(v[0].x, 3.0f);
    EXPECT_EQ(v[0].y, 10.0f);
    EXPECT_EQ(v[0].z, 4.0f);
    // 0.5 (9, 2, 3) + 0.5 (1, 18, 3): nothing left for the model
    EXPECT_EQ(v[1].x, 5.0f);
    EXPECT_EQ(v[1].y, 10.0f);
    EXPECT_EQ(v[1].z, 3.0f);
    // Weight 1 on skin A alone: (1, 2, 3) + 8 x = (9, 2, 3), with nothing for the model.
    EXPECT_EQ(v[2].x, 9.0f);
    EXPECT_EQ(v[2].y, 2.0f);
    EXPECT_EQ(v[2].z, 3.0f);
}

TEST(SkinPass, WeightThatFindsNoSkinGoesToTheModel)
{
    struct Case {
        const char* name;
        KUBSKINDATA skin;
        _D3DVECTOR expected; // skin A moves +8 x, the model +4 z; kP = (1, 2, 3)
    };
    // E.g. 0.25 (9, 2, 3) + 0.75 (1, 2, 7) = (3, 2, 6). A slot that is empty, outside the table,
    // negative or holds a dummy adds nothing and its weight goes to the model; a skin listed twice
    // counts twice; an empty second slot ends the list, so the third slot's 0.5 also goes to the
    // model.
    const std::vector<Case> cases = {
        {"no slots", Skin(-1, -1, -1, 0.5f, 0.5f, 0.5f), {1, 2, 7}},
        {"one skin at 0.25", Skin(1, -1, -1, 0.25f, 0, 0), {3, 2, 6}},
        {"two skins 0.3 + 0.3 leave 0.4", Skin(1, 1, -1, 0.3f, 0.3f, 0), {1 + 0.6f * 8, 2, 3 + 0.4f * 4}},
        {"empty slot", Skin(SkinnedScene::kEmpty, -1, -1, 1, 0, 0), {1, 2, 7}},
        {"slot beyond the table", Skin(99, -1, -1, 1, 0, 0), {1, 2, 7}},
        {"negative slot", Skin(-5, -1, -1, 1, 0, 0), {1, 2, 7}},
        {"slot holding a non-skin", Skin(SkinnedScene::kDummy, -1, -1, 1, 0, 0), {1, 2, 7}},
        {"missing first, found second", Skin(99, 1, -1, 0.5f, 0.5f, 0), {5, 2, 5}},
        {"third slot not consulted after an empty second", Skin(1, -1, 1, 0.5f, 0, 0.5f), {5, 2, 5}},
        {"NaN weight gives the model nothing", Skin(1, -1, -1, NAN, 0, 0), {NAN, NAN, NAN}},
    };
    std::vector<_D3DVECTOR> vertices;
    std::vector<KUBSKINDATA> skins;
    for (const Case& c : cases) {
        vertices.push_back(kP);
        skins.push_back(c.skin);
    }
    // Pads to whole triangles plus three: 10 cases become 12 vertices, so every case vertex has a
    // corner; the filler vertices have no slots and zero weight.
    vertices.resize(vertices.size() / 3 * 3 + 3, kP);
    skins.resize(vertices.size(), Skin(-1, -1, -1, 0, 0, 0));
    SkinnedScene scene(vertices, skins);
    scene.skinA->worldMatrix = Translation(8, 0, 0);

    scene.model->transformBoneVertices(scene.table, Translation(0, 0, 4));

    for (size_t i = 0; i < cases.size(); ++i) {
        const _D3DVECTOR& got = scene.model->vertices[i];
        // NaN never compares equal, so that case checks only that x came out NaN.
        if (std::isnan(cases[i].expected.x))
            EXPECT_TRUE(std::isnan(got.x)) << cases[i].name << " got " << Str(got);
        else
            ExpectNear(got, cases[i].expected, cases[i].name);
    }
}

TEST(SkinPass, RepeatedPassesStartFromTheBindPose)
{
    SkinnedScene scene({kP, kP, kP},
                       {Skin(1, -1, -1, 1, 0, 0), Skin(1, 2, -1, 0.5f, 0.25f, 0), Skin(-1, -1, -1, 0, 0, 0)});
    scene.skinA->worldMatrix = Translation(2, 0, 0);
    scene.skinB->worldMatrix = Scaling(2, 3, 4);

    scene.model->transformBoneVertices(scene.table, Translation(0, 1, 0));
    ASSERT_TRUE(scene.model->bindVertices);
    std::vector<_D3DVECTOR> first(scene.model->vertices.get(), scene.model->vertices.get() + 3);
    std::vector<_D3DVECTOR> firstNormals;
    for (int c = 0; c < 3; ++c)
        firstNormals.push_back(scene.Corners()[c].normal);

    // The second pass must give exactly the first result, which needs it to start from the stored
    // bind pose rather than from the vertices and normals the first pass moved.
    scene.model->transformBoneVertices(scene.table, Translation(0, 1, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene.model->vertices[i].x, first[i].x) << "vertex " << i;
        EXPECT_EQ(scene.model->vertices[i].y, first[i].y) << "vertex " << i;
        EXPECT_EQ(scene.model->vertices[i].z, first[i].z) << "vertex " << i;
        EXPECT_EQ(scene.Corners()[i].normal.x, firstNormals[i].x) << "normal " << i;
        EXPECT_EQ(scene.Corners()[i].normal.y, firstNormals[i].y) << "normal " << i;
        EXPECT_EQ(scene.Corners()[i].normal.z, firstNormals[i].z) << "normal " << i;
        EXPECT_EQ(scene.model->bindVertices[i].x, kP.x) << "bind pose kept";
    }
}

TEST(SkinPass, UnskinnedModelIsLeftAlone)
{
    SkinnedScene scene({kP, kP, kP}, {Skin(1, -1, -1, 1, 0, 0), Skin(1, -1, -1, 1, 0, 0), Skin(1, -1, -1, 1, 0, 0)});
    // With skinned cleared the pass is a no-op: positions stay at kP and no bind arrays are
    // allocated.
    scene.model->skinned = 0;
    scene.skinA->worldMatrix = Translation(8, 0, 0);
    scene.model->transformBoneVertices(scene.table, Translation(0, 0, 4));
    EXPECT_EQ(scene.model->vertices[0].x, kP.x);
    EXPECT_FALSE(scene.model->bindVertices);
    EXPECT_FALSE(scene.model->attributes[0].bindNormals);
}

// ---- Normals ------------------------------------------------------------------------------------------------------

TEST(SkinPass, NormalsUseTheInverseTransposeUnderNonUniformScale)
{
    // r makes (r, r, 0) a unit normal halfway between +X and +Y.
    const float r = 1.0f / std::sqrt(2.0f);
    SkinnedScene scene({kP, kP, kP}, {Skin(1, -1, -1, 1, 0, 0), Skin(1, -1, -1, 0.5f, 0, 0), Skin(-1, -1, -1, 0, 0, 0)},
                       _D3DVECTOR{r, r, 0});
    // The plane x + y = c scaled by 2 along x becomes x / 2 + y = c: normal along (0.5, 1, 0), not (2, 1, 0).
    scene.skinA->worldMatrix = Scaling(2, 1, 1);
    const _D3DMATRIX modelWorld = Scaling(1, 4, 1);

    // The inverse transpose of Scaling(2, 1, 1) is Scaling(0.5, 1, 1), taking (r, r, 0) toward
    // (0.5, 1, 0); that of the model's Scaling(1, 4, 1) is Scaling(1, 0.25, 1), giving (1, 0.25,
    // 0); results are normalised.
    scene.model->transformBoneVertices(scene.table, modelWorld);

    const INDEX* corners = scene.Corners();
    ExpectNear(corners[0].normal, Normalize({0.5f, 1, 0}), "skin alone");
    // Half through the skin, half through the model (scaled 4 along y: normal along (1, 0.25, 0)).
    _D3DVECTOR blend{0.5f * 0.5f * r + 0.5f * r, 0.5f * r + 0.5f * 0.25f * r, 0};
    ExpectNear(corners[1].normal, Normalize(blend), "skin and model");
    ExpectNear(corners[2].normal, Normalize({1, 0.25f, 0}), "model alone");
    ASSERT_TRUE(scene.model->attributes[0].bindNormals);
    ExpectNear(scene.model->attributes[0].bindNormals[0], {r, r, 0}, "bind normal kept");
}

TEST(SkinPass, OutlineEdgeFaceNormalsFollowTheNewPositions)
{
    // Two faces in the z = 0 plane; skin A turns them into the x = 0 plane by swapping x and z.
    SkinnedScene scene({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
                       std::vector<KUBSKINDATA>(6, Skin(1, -1, -1, 1, 0, 0)));
    // Clearing _11 and _33 and setting _13 and _31 to 1 sends (x, y, z) to (z, y, x).
    _D3DMATRIX swapXZ = IDENTITYMATRIX;
    swapXZ._11 = 0;
    swapXZ._13 = 1;
    swapXZ._33 = 0;
    swapXZ._31 = 1;
    scene.skinA->worldMatrix = swapXZ;

    kubAttribute& part = scene.model->attributes[0];
    part.outlineEdges = 2;
    part.edgeCount = 3;
    part.edges.reset(new EdgeRecord[3]);
    part.edgeFaceNormals.reset(new EdgeFaceNormals[3]);
    // The last two fields name the corners of the faces on either side; a face is its corner
    // divided by 3, and -1 means no second face.
    part.edges[0] = {0, 2, 2, 4};  // corners 2 and 4: faces 0 and 1
    part.edges[1] = {0, 1, 0, -1}; // one face only
    part.edges[2] = {0, 1, 99, 7}; // damaged: corners beyond the part
    // These values show which normals the pass leaves unwritten.
    part.edgeFaceNormals[1].faceB = {9, 9, 9};
    part.edgeFaceNormals[2].faceA = {7, 7, 7};

    // Face 1 becomes (0, 0, 0), (0, 1, 0), (0, 0, 1): (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    scene.model->transformBoneVertices(scene.table, IDENTITYMATRIX);

    // Face 0: (0,0,0) (0,0,1) (0,1,0) -> normal (0,0,1) x (0,1,0) = (-1, 0, 0); face 1 is wound the other way.
    ExpectNear(part.edgeFaceNormals[0].faceA, {-1, 0, 0}, "edge 0 face A");
    ExpectNear(part.edgeFaceNormals[0].faceB, {1, 0, 0}, "edge 0 face B");
    ExpectNear(part.edgeFaceNormals[1].faceA, {-1, 0, 0}, "edge 1 face A");
    ExpectNear(part.edgeFaceNormals[1].faceB, {9, 9, 9}, "edge 1 has no face B");
    ExpectNear(part.edgeFaceNormals[2].faceA, {7, 7, 7}, "damaged edge left alone");
}

TEST(SkinPass, CornerNamingAMissingVertexIsSkipped)
{
    SkinnedScene scene({kP, kP, kP}, std::vector<KUBSKINDATA>(3, Skin(1, -1, -1, 1, 0, 0)));
    // Vertex 1000 is past the three vertices; the pass skips this corner and its normal stays (0,
    // 0, 1).
    scene.Corners()[1].vertex = 1000;
    scene.skinA->worldMatrix = Scaling(2, 1, 1);
    scene.model->transformBoneVertices(scene.table, IDENTITYMATRIX);
    ExpectNear(scene.Corners()[1].normal, {0, 0, 1}, "untouched");
    // Scaling(0.5, 1, 1), the inverse transpose of the skin's scale, leaves a z normal unchanged,
    // so corner 0 also reads (0, 0, 1).
    ExpectNear(scene.Corners()[0].normal, {0, 0, 1}, "z normal unchanged by an x scale");
}
