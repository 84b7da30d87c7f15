// Models built from scene files made with the test writer: record fields, parts with their corners and display
// lists, texture coordinates by the file's kind, part and model boxes, the placeholder, wall, near-floor and shadow
// part rules, and geometry shared with an earlier load of the same file.
#include "Kub.h"
#include "KubMath.h"
#include "KubWriter.h"
#include "MathAsserts.h"
#include "RecordBuilders.h"
#include "SceneObject.h"
#include "TestPlayer.h"
#include "TexCoords.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <string>
#include <vector>

using namespace kubwriter;

namespace
{

using Triangle = std::array<_D3DVECTOR, 3>;

// One part of a test model: its material name, its triangles, its material's transparency byte,
// and whether the material takes map 0 as its base map.
struct PartShape {
    std::string name;
    std::vector<Triangle> faces;
    uint8_t transparency = 0;
    bool textured = false;
};

// A horizontal w x d rectangle at height y, as two triangles, with one corner lifted by lift.
std::vector<Triangle> Flat(float w, float d, float y, float lift = 0)
{
    // Only corner c is raised, so a non-zero lift makes the part non-planar and as thick as lift,
    // e.g. Flat(0.5, 0.5, 0, 0.002) spans y from 0 to 0.002.
    const _D3DVECTOR a{0, y, 0}, b{w, y, 0}, c{w, y + lift, d}, e{0, y, d};
    return {Triangle{a, b, c}, Triangle{a, c, e}};
}

// A vertical w x h rectangle standing on y0 in the x-y plane.
std::vector<Triangle> Upright(float w, float h, float y0 = 0)
{
    // Every corner has z = 0, so the part's plane normal lies along z and it has no horizontal
    // area.
    const _D3DVECTOR a{0, y0, 0}, b{w, y0, 0}, c{w, y0 + h, 0}, e{0, y0 + h, 0};
    return {Triangle{a, b, c}, Triangle{a, c, e}};
}

// One model whose parts have a material each (in this order) and vertices of their own.
KubScene ModelScene(const std::vector<PartShape>& parts, const std::string& name = "Thing")
{
    // The scene holds one object, one map named grain.jpg, and one material per part in part
    // order.
    KubScene s;
    KubScene::Object o;
    o.name = name;
    s.objects.push_back(o);
    RawMap grain;
    grain.name = "grain.jpg";
    s.maps = {grain};
    for (size_t p = 0; p < parts.size(); ++p) {
        RawMaterial m;
        m.name = parts[p].name;
        m.transparency = parts[p].transparency;
        if (parts[p].textured) m.baseMap = 0;
        s.materials.push_back(m);
        for (const Triangle& t : parts[p].faces) {
            KubScene::Face f;
            for (int k = 0; k < 3; ++k) {
                // Every corner gets a vertex of its own, so no two faces share a vertex: two
                // triangles give six vertices.
                f.v[k] = int32_t(s.vertices.size());
                s.vertices.push_back(t[size_t(k)]);
                // Stored texture coordinates are each corner's (x, z), e.g. (2, 1) for the corner
                // at (2, y, 1).
                f.uv[k] = {t[size_t(k)].x, t[size_t(k)].z};
            }
            // A face's material index is its part's position in parts, so the material order fixes
            // the part order.
            f.material = uint16_t(p);
            s.faces.push_back(f);
        }
    }
    // A single mesh record is built from the vertex and face totals once every part has been
    // added.
    s.meshes = {{0, uint32_t(s.vertices.size()), 0, uint32_t(s.faces.size()), 0}};
    return s;
}

// Keeps the player, the reader and the last model built together; model points into the player's
// object table.
struct Built {
    TestPlayer player;
    CKub kub;
    kubModel* model = nullptr;
};

// Loads scene and builds it into built's player (as a later file when the table holds objects already).
void Build(Built& built, const KubScene& scene)
{
    ScratchDir dir;
    // An ASSERT inside a void helper only returns from the helper, so on a failed load model keeps
    // its earlier value.
    ASSERT_EQ(built.kub.Load(dir.Write("scene.kub", scene.File()).c_str()), KUB_OK);
    // The build counts as a later file whenever an earlier Build has already filled the table.
    const bool first = built.player.objects.Size() == 0;
    const uint32_t base = BuildRecords(built.player, built.kub, first);
    // BuildRecords returns the slot of the file's object 0, which is the only object ModelScene
    // writes.
    built.model = dynamic_cast<kubModel*>(built.player.objects.FindByIndex(int32_t(base)));
    ASSERT_NE(built.model, nullptr);
}

// A player that registers textures beside a remote scene without reading them.
void UseRemoteTextures(TestPlayer& player)
{
    // A scene directory starting with http together with localLoad 0 is expected to register
    // textures without reading them.
    player.load.sceneDirectory = "http://example.com/scenes/";
    player.load.localLoad = 0;
}

} // namespace

// ---- Record fields and parts ---------------------------------------------------------------------------------------

TEST(ModelsFromRecords, RecordFieldsPartsAndDisplayLists)
{
    // Top is a 2 x 1 flat at height 3 and Side a 2 x 3 upright, so the model holds 2 parts x 2
    // triangles x 3 corners = 12 vertices and its box runs from (0,0,0) to (2,3,1).
    KubScene scene = ModelScene({{"Top", Flat(2, 1, 3)}, {"Side", Upright(2, 3)}});
    scene.objects[0].flags = KUB_OBJFLAG_NOPICK | KUB_OBJFLAG_CANCEL;
    // The 5 along x is expected only in fileMatrix; localMatrix stays the identity because the
    // vertices are kept in the file's scene space.
    scene.objects[0].matrix._41 = 5;
    scene.objects[0].centre = {1, 2, 3};
    Built built;
    // The file id set before building is expected back in the model's fileIndex.
    built.player.scene.currentFileId = 2;
    Build(built, scene);
    kubModel& m = *built.model;

    EXPECT_STREQ(m.name, "Thing");
    EXPECT_EQ(m.objectName, "") << "the name goes into name only";
    EXPECT_EQ(m.pickable, 0u);
    EXPECT_EQ(m.fileIndex, 2);
    EXPECT_TRUE(VectorNear(m.centre, {1, 2, 3}));
    EXPECT_EQ(m.fileMatrix._41, 5.0f);
    EXPECT_TRUE(MatrixNear(m.localMatrix, IDENTITYMATRIX, 0)) << "vertices stay in the file's scene space";
    EXPECT_EQ(m.parentIndex, -1);
    // 12 = 2 parts x 2 triangles x 3 vertices of their own; vertices[11] is compared with the
    // reader's vertex 11, so vertex order is kept.
    ASSERT_EQ(m.vertexCount, 12u);
    EXPECT_EQ(m.sharedVertices, 0u);
    EXPECT_TRUE(VectorNear(m.vertices[11], built.kub.vertices[11]));
    ASSERT_EQ(m.attributeCount, 2u);

    const kubAttribute& top = m.attributes[0];
    EXPECT_STREQ(top.name, "Top");
    ASSERT_NE(top.displayList, nullptr);
    EXPECT_EQ(top.sharedDisplayList, 0u);
    // Six corners for Top's two triangles, while the list's vertexCount of 12 and its vertices
    // pointer both refer to the model's whole vertex array, not only Top's.
    EXPECT_EQ(top.displayList->cornerCount, 6u);
    EXPECT_EQ(top.displayList->vertexCount, 12u);
    EXPECT_EQ(top.displayList->vertices, m.vertices.get());
    EXPECT_EQ(top.displayList->hasVertexColours, 0u);
    EXPECT_TRUE(VectorNear(top.boxMin, {0, 3, 0}));
    EXPECT_TRUE(VectorNear(top.boxMax, {2, 3, 1}));
    EXPECT_EQ(top.planar, 1u);
    EXPECT_NEAR(std::fabs(top.planeNormal.y), 1.0f, 1e-6);
    // Horizontal area of the 2 x 1 flat is 2 x 1 = 2.
    EXPECT_NEAR(top.horizontalArea, 2.0f, 1e-5);
    const INDEX& corner = top.displayList->corners[0];
    EXPECT_NEAR(std::fabs(corner.normal.y), 1.0f, 1e-6) << "corner normals are set";

    const kubAttribute& side = m.attributes[1];
    // An upright part has no horizontal area; its plane normal points along z, since Upright lies
    // in the x-y plane.
    EXPECT_EQ(side.horizontalArea, 0.0f);
    EXPECT_NEAR(std::fabs(side.planeNormal.z), 1.0f, 1e-6);
    // The model box is the union of both part boxes: Top gives (0,3,0)-(2,3,1), Side gives
    // (0,0,0)-(2,3,0).
    EXPECT_TRUE(VectorNear(m.boxMin, {0, 0, 0}));
    EXPECT_TRUE(VectorNear(m.boxMax, {2, 3, 1}));
}

TEST(ModelsFromRecords, PlanarUntilAFaceTurns)
{
    // A 1 x 1 flat plus the first triangle of an upright square, so one face turns out of the
    // flat's plane.
    std::vector<Triangle> bent = Flat(1, 1, 0);
    bent.push_back(Upright(1, 1)[0]);
    Built built;
    Build(built, ModelScene({{"Bent", bent}}));
    EXPECT_EQ(built.model->attributes[0].planar, 0u);
    // Only the flat's 1 x 1 counts toward the area; the upright triangle adds nothing, though it
    // makes the part non-planar.
    EXPECT_FLOAT_EQ(built.model->attributes[0].horizontalArea, 1.0f);
}

TEST(ModelsFromRecords, CornerColoursAndOutlineEdges)
{
    KubScene scene = ModelScene({{"Lit", Flat(1, 1, 0)}});
    // One colour per corner of the two triangles; the third byte of corner 5 is expected back as
    // 30.
    scene.cornerColours.assign(6, TDLRGB{10, 20, 30});
    // Material flag value 2 is expected to produce the outline-edge count checked below.
    scene.materials[0].flags = 2; // outline edges
    Built built;
    Build(built, scene);
    const kubAttribute& part = built.model->attributes[0];
    ASSERT_NE(part.displayList, nullptr);
    EXPECT_EQ(part.displayList->hasVertexColours, 1u);
    EXPECT_EQ(part.displayList->corners[5].colour[2], 30);
    // Each triangle has vertices of its own, so no edge is shared and 2 x 3 = 6 edges are
    // expected.
    EXPECT_EQ(part.edgeCount, 6u) << "two triangles of their own vertices, three edges each";
}

// ---- Flags ---------------------------------------------------------------------------------------------------------

TEST(ModelsFromRecords, Placeholder)
{
    std::vector<Triangle> twoParts = Flat(0.5f, 0.5f, 0);
    // Each case gives one model's parts and whether the model should be marked as a placeholder.
    const struct {
        const char* name;
        std::vector<PartShape> parts;
        uint8_t placeholder;
    } cases[] = {
        {"flat 0.5 x 0.5 up high", {{"Mark", Flat(0.5f, 0.5f, 80)}}, 1},
        {"flat 0.998 x 0.5", {{"Mark", Flat(0.998f, 0.5f, 0)}}, 1},
        {"flat 1 x 1", {{"Mark", Flat(1, 1, 0)}}, 0},
        {"flat 0.5 x 0.999", {{"Mark", Flat(0.5f, 0.999f, 0)}}, 0},
        {"0.5 x 0.5, 0.002 thick", {{"Mark", Flat(0.5f, 0.5f, 0, 0.002f)}}, 0},
        {"0.5 x 0.5 textured", {{"Mark", Flat(0.5f, 0.5f, 0), 0, true}}, 0},
        {"upright 0.5 x 0.5", {{"Mark", Upright(0.5f, 0.5f)}}, 0},
        {"two small parts", {{"A", Flat(0.5f, 0.5f, 0)}, {"B", Flat(0.5f, 0.5f, 0)}}, 0},
    };
    // The table's boundaries: one small untextured flat part is a placeholder even at height 80 or
    // 0.998 wide, but not at 1 x 1, 0.999 deep, lifted 0.002, textured, upright, or split into two
    // parts.
    for (const auto& c : cases) {
        Built built;
        // Remote textures let the textured case get a texture registered without any file being
        // read.
        UseRemoteTextures(built.player);
        Build(built, ModelScene(c.parts));
        EXPECT_EQ(built.model->placeholder, c.placeholder) << c.name;
    }
}

TEST(ModelsFromRecords, WallParts)
{
    // An upright 2 x 2 square plus one triangle of a flat, used to show that a single floor face
    // stops a wall name from counting.
    std::vector<Triangle> withFloor = Upright(2, 2);
    withFloor.push_back(Flat(1, 1, 0)[0]);
    const struct {
        const char* name;
        std::vector<Triangle> faces;
        uint32_t wallPart;
    } cases[] = {
        {"wall_01", Upright(2, 2), 1}, {"wl_side", Upright(2, 2), 1}, {"wall", Upright(2, 2), 1},
        {"wall_b1", Upright(2, 2), 0}, {"wl_base", Upright(2, 2), 0}, {"Wall", Upright(2, 2), 0},
        {"wl", Upright(2, 2), 0},      {"mywall", Upright(2, 2), 0},  {"wall_01", withFloor, 0},
    };
    // The wall part is always second, after a part named other, so the test also checks that other
    // stays unmarked and that hasWallParts follows the second part alone.
    for (const auto& c : cases) {
        Built built;
        // Matching names in the table: wall_01, wl_side and wall count; wall_b1, wl_base, capital
        // Wall, bare wl and mywall do not.
        Build(built, ModelScene({{"other", Upright(1, 1)}, {c.name, c.faces}}));
        // Both wall_01 cases share a name, so the label adds a suffix when the faces hold more
        // than the two upright triangles.
        const std::string label = std::string(c.name) + (c.faces.size() > 2 ? " with a floor face" : "");
        EXPECT_EQ(built.model->attributes[1].wallPart, c.wallPart) << label;
        EXPECT_EQ(built.model->hasWallParts, c.wallPart) << label;
        EXPECT_EQ(built.model->attributes[0].wallPart, 0u) << label;
    }
}

TEST(ModelsFromRecords, NearFloorTransparentParts)
{
    // Each case gives a part's faces and transparency byte and whether it should be marked as a
    // transparent part near the floor.
    const struct {
        const char* name;
        std::vector<Triangle> faces;
        uint8_t transparency;
        uint32_t expected;
    } cases[] = {
        {"half transparent from -1 to 3", Upright(1, 4, -1), 50, 1},
        {"half transparent from 4 to 10", Upright(1, 6, 4), 50, 0},
        {"opaque from -1 to 3", Upright(1, 4, -1), 0, 0},
        {"barely transparent flat at 4.9", Flat(1, 1, 4.9f), 1, 1},
        {"flat at -5", Flat(1, 1, -5), 50, 0},
        {"from 0 to 5", Upright(1, 5, 0), 50, 0},
    };
    // From the table: transparency 50 spanning -1 to 3 counts and so does byte 1 on a flat at 4.9,
    // while opaque parts, a span from 4 to 10 or 0 to 5, and a flat at -5 do not.
    for (const auto& c : cases) {
        Built built;
        Build(built, ModelScene({{"Glass", c.faces, c.transparency}}));
        EXPECT_EQ(built.model->attributes[0].nearFloorTransparent, c.expected) << c.name;
    }
}

TEST(ModelsFromRecords, ShadowPartsStayOutOfTheModelBox)
{
    // Each case gives a model's parts and the model box expected once shadow parts are left out.
    const struct {
        const char* name;
        std::vector<PartShape> parts;
        _D3DVECTOR min, max;
    } cases[] = {
        {"only a shadow part: the centre of its vertices", {{"chair_sdw", Flat(2, 2, 1)}}, {1, 1, 1}, {1, 1, 1}},
        {"a seat and its shadow", {{"seat", Upright(1, 1)}, {"seat_sdw", Flat(4, 4, 0)}}, {0, 0, 0}, {1, 1, 0}},
        {"a name of four letters counts", {{"_sdw", Flat(2, 2, 1)}}, {0, 1, 0}, {2, 1, 2}},
        {"upper case counts", {{"seat_SDW", Flat(2, 2, 1)}}, {0, 1, 0}, {2, 1, 2}},
    };
    // Only a lower-case _sdw ending on a longer name marks a shadow part: seat_sdw's 4 x 4 flat is
    // left out of the box, while parts named _sdw alone or seat_SDW are counted in full. A model
    // with nothing but a shadow part gets the centre of its vertices as a point box, (1,1,1) for
    // the 2 x 2 flat at height 1.
    for (const auto& c : cases) {
        Built built;
        Build(built, ModelScene(c.parts));
        EXPECT_TRUE(VectorNear(built.model->boxMin, c.min)) << c.name;
        EXPECT_TRUE(VectorNear(built.model->boxMax, c.max)) << c.name;
    }
}

// ---- Texture coordinates -------------------------------------------------------------------------------------------

TEST(ModelsFromRecords, StoredTextureCoordinatesAreFlipped)
{
    // ModelScene stores each corner's uv as its (x, z), so Flat(2, 1, 0) gives u in 0..2 and v in
    // 0..1.
    KubScene scene = ModelScene({{"Wood", Flat(2, 1, 0), 0, true}});
    Built built;
    UseRemoteTextures(built.player);
    Build(built, scene);
    const kubAttribute& part = built.model->attributes[0];
    ASSERT_NE(part.textures[kubAttribute::TextureBase], nullptr);
    const INDEX* corners = part.displayList->corners.get();
    // Corner c is corner c % 3 of face c / 3, since each face's corners come in order; v is
    // flipped, e.g. a stored v of 1 becomes 0.
    for (uint32_t c = 0; c < 6; ++c) {
        const TDLUV stored = built.kub.faces[c / 3].uv[c % 3];
        EXPECT_FLOAT_EQ(corners[c].baseUV.u, stored.u) << "corner " << c;
        EXPECT_FLOAT_EQ(corners[c].baseUV.v, 1.0f - stored.v) << "corner " << c;
    }
}

TEST(ModelsFromRecords, WithoutStoredCoordinatesOrBackgroundEachCornerTakesItsVertexsProjection)
{
    KubScene scene = ModelScene({{"Wood", Flat(2, 1, 0), 0, true}});
    // Without stored uv and without a background flag, each corner's coordinates are expected to
    // come from projecting its vertex through map 0, here with scale1 set to 0.5.
    scene.withUV = false;
    scene.maps[0].scale1 = 0.5f;
    Built built;
    UseRemoteTextures(built.player);
    Build(built, scene);
    const kubAttribute& part = built.model->attributes[0];
    std::vector<TDLUV> expected(built.kub.vertices.size());
    // CalcUV gives one coordinate per vertex; corners are looked up by their vertex index and v is
    // flipped as with stored coordinates.
    CalcUV(built.kub.maps[0], built.kub.vertices.data(), uint32_t(expected.size()), expected.data());
    for (uint32_t c = 0; c < 6; ++c) {
        const INDEX& corner = part.displayList->corners[c];
        EXPECT_FLOAT_EQ(corner.baseUV.u, expected[corner.vertex].u) << "corner " << c;
        EXPECT_FLOAT_EQ(corner.baseUV.v, 1.0f - expected[corner.vertex].v) << "corner " << c;
    }
}

TEST(ModelsFromRecords, WithABackgroundTheMapFollowsTheObjectIntoItsOwnSpace)
{
    KubScene scene = ModelScene({{"Wood", Flat(2, 1, 0), 0, true}});
    scene.withUV = false;
    scene.background = true;
    // With a background, the map centre is expected to move into the object's own space: (3,4)
    // minus the object's offset (10,20) gives (-7,-16), and the offset is kept as shiftU and
    // shiftV.
    scene.maps[0].centre[0] = 3;
    scene.maps[0].centre[1] = 4;
    scene.objects[0].matrix._41 = 10; // the object stands 10 along x
    scene.objects[0].matrix._42 = 20;
    Built built;
    UseRemoteTextures(built.player);
    Build(built, scene);
    const KUBMAP& map = built.kub.maps[0];
    EXPECT_FLOAT_EQ(map.centre[0], -7.0f);
    EXPECT_FLOAT_EQ(map.centre[1], -16.0f);
    EXPECT_FLOAT_EQ(map.shiftU, 10.0f);
    EXPECT_FLOAT_EQ(map.shiftV, 20.0f);
    // The part holds its own copy of the map taken before the shift, so its shiftU is still 0.
    EXPECT_EQ(built.model->attributes[0].maps[kubAttribute::MapBase].shiftU, 0.0f) << "the part copied it before";
}

TEST(ModelsFromRecords, AnimatedFilesWithABackgroundMapTheirVerticesAsTheyAre)
{
    KubScene scene = ModelScene({{"Wood", Flat(2, 1, 0), 0, true}});
    scene.withUV = false;
    scene.background = true;
    scene.objects[0].matrix._41 = 10;
    // One object track makes the file count as animated, which is expected to leave map 0
    // unshifted even with a background.
    scene.objectTracks = {{0, 0, {RawKey{}}, {}}};
    Built built;
    UseRemoteTextures(built.player);
    Build(built, scene);
    std::vector<INDEX> expected(6);
    // The reference corners are the reader's faces of part 0 projected by CalcUV2 onto the raw
    // vertices; the built corners must match them with v flipped.
    built.kub.MeshGetFacesOfAttribute(0, 0, expected.data());
    CalcUV2(built.kub.maps[0], built.kub.vertices.data(), uint32_t(built.kub.vertices.size()), expected.data(), 2, 1.0f,
            TexPairBase);
    EXPECT_EQ(built.kub.maps[0].shiftU, 0.0f);
    for (uint32_t c = 0; c < 6; ++c) {
        const INDEX& corner = built.model->attributes[0].displayList->corners[c];
        EXPECT_FLOAT_EQ(corner.baseUV.u, expected[c].baseUV.u) << "corner " << c;
        EXPECT_FLOAT_EQ(corner.baseUV.v, 1.0f - expected[c].baseUV.v) << "corner " << c;
    }
}

TEST(ModelsFromRecords, UntexturedPartsKeepZeroCoordinates)
{
    Built built;
    // An untextured part takes no coordinates at all: corner 2 keeps (0,0) although its vertex
    // lies at x = 2.
    Build(built, ModelScene({{"Plain", Flat(2, 1, 0)}}));
    const INDEX& corner = built.model->attributes[0].displayList->corners[2];
    EXPECT_EQ(corner.baseUV.u, 0.0f);
    EXPECT_EQ(corner.baseUV.v, 0.0f);
}

// ---- Geometry shared with an earlier load --------------------------------------------------------------------------

TEST(ModelsFromRecords, OptimizeBit2SharesTheGeometryOfTheSameFileLoadedBefore)
{
    const KubScene scene = ModelScene({{"Top", Flat(2, 1, 3)}, {"Side", Upright(2, 3)}});
    // Each case gives the optimize value, the second file's name, and whether the second model
    // should reuse the first one's vertices and display lists.
    const struct {
        const char* name;
        int32_t optimize;
        std::string secondFile;
        bool shared;
    } cases[] = {
        {"bit 2 and the same file", 2, "room/chair.kub", true},
        {"bit 2 and other bits", 7, "room/chair.kub", true},
        {"without bit 2", 5, "room/chair.kub", false},
        {"another file", 2, "room/table.kub", false},
    };
    // From the table: optimize values 2 and 7 share, 5 does not, and sharing also needs the second
    // file's name to match the first.
    for (const auto& c : cases) {
        Built built;
        built.player.display.optimize = c.optimize;
        built.player.scene.files.resize(2);
        built.player.scene.files[0].fileName = "room/chair.kub";
        built.player.scene.files[1].fileName = c.secondFile;
        Build(built, scene);
        kubModel* first = built.model;
        // The scaling step halves the first copy before the second is loaded.
        built.player.scene.unitScale = 0.5f;
        ScaleVector(first->boxMin, 0.5f);
        ScaleVector(first->boxMax, 0.5f);
        for (uint32_t j = 0; j < 2; ++j) {
            ScaleVector(first->attributes[j].boxMin, 0.5f);
            ScaleVector(first->attributes[j].boxMax, 0.5f);
        }
        // File id 1 selects the second file name, which is compared with the name of file 0 where
        // the first model came from.
        built.player.scene.currentFileId = 1;
        Build(built, scene);
        kubModel* second = built.model;
        // Both builds land in one player's table, so the second model must be a new object even
        // when its geometry is shared.
        ASSERT_NE(first, second) << c.name;

        EXPECT_EQ(second->vertices.get() == first->vertices.get(), c.shared) << c.name;
        EXPECT_EQ(second->sharedVertices, c.shared ? 1u : 0u) << c.name;
        for (uint32_t j = 0; j < 2; ++j) {
            EXPECT_EQ(second->attributes[j].displayList == first->attributes[j].displayList, c.shared) << c.name;
            EXPECT_EQ(second->attributes[j].sharedDisplayList, c.shared ? 1u : 0u) << c.name;
        }
        // Shared or not, the second model is expected to have full-size boxes, area and names, not
        // the halved boxes of the first copy.
        EXPECT_TRUE(VectorNear(second->boxMin, {0, 0, 0})) << c.name;
        EXPECT_TRUE(VectorNear(second->boxMax, {2, 3, 1})) << c.name;
        EXPECT_TRUE(VectorNear(second->attributes[0].boxMax, {2, 3, 1})) << c.name;
        EXPECT_NEAR(second->attributes[0].horizontalArea, 2.0f, 1e-5) << c.name;
        EXPECT_STREQ(second->attributes[1].name, "Side") << c.name;
    }
}

TEST(ModelsFromRecords, AModelOfAnotherShapeLendsNothing)
{
    Built built;
    built.player.display.optimize = 2;
    built.player.scene.files.resize(2);
    // Both entries name the same file, so only the differing part count can stop the second model
    // from sharing.
    built.player.scene.files[0].fileName = built.player.scene.files[1].fileName = "chair.kub";
    Build(built, ModelScene({{"Top", Flat(2, 1, 3)}}));
    kubModel* first = built.model;
    built.player.scene.currentFileId = 1;
    Build(built, ModelScene({{"Top", Flat(2, 1, 3)}, {"Side", Upright(2, 3)}})); // the file changed meanwhile
    EXPECT_NE(built.model->vertices.get(), first->vertices.get());
    EXPECT_EQ(built.model->sharedVertices, 0u);
    // Had the one-part model been lent, part 1 would have no display list; a fresh build gives it
    // one.
    ASSERT_NE(built.model->attributes[1].displayList, nullptr);
}
