// The OpenGL renderer's mesh drawing: buffer objects and immediate mode agree pixel for pixel, the line styles of
// the material quality, buffer building and deleting, the colour buffer, the edge test and 2-D lines.
#include "OffscreenGL.h"
#include "TextureUploadGL.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Frame size for the mesh tests; the probe points below are chosen for this size.
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
// The quad from TestMesh::AddQuad(-4, -4, 4, 4, 10) covers about x 16.5..47.5 and y 8.5..39.5.
constexpr int32_t kInsideX = 24, kInsideY = 32; // away from the diagonal
constexpr int32_t kEdgeX = 16, kEdgeY = 24;     // on the left edge

// Fixture for the mesh tests: each test gets a fresh 64 x 48 offscreen renderer.
class MeshTest : public OffscreenGLTest
{
protected:
    void SetUp() override { ASSERT_TRUE(Make(kWidth, kHeight)); }

    // Clears to black, lights the scene from the eye, runs draw and presents the frame.
    PixelImage Frame(const std::function<void()>& draw)
    {
        // Each frame starts on the drawing target. Flag 1 clears depth as well as colour, the
        // world matrix is reset to identity, and the texture is unbound after drawing so that
        // nothing carries into the next frame.
        gl().setCurrent(0);
        gl().background(0, 0, 0);
        gl().clear(1);
        gl().setWorld(&IDENTITYMATRIX._11);
        LightFromEye();
        draw();
        gl().bindTexture(0);
        return fx->Present();
    }

    // The tolerance of 4 lets rounding and multisampling residue still count as background.
    static bool Black(Rgba p) { return p.r < 4 && p.g < 4 && p.b < 4; }
};

INSTANTIATE_FRAMEBUFFER_SUITE(MeshTest);

// ---- Buffer objects and immediate mode agree ----------------------------------------------------------------------

std::vector<uint8_t> Checker(uint8_t r, uint8_t g, uint8_t b)
{
    // A 2 x 2 RGBA texture: the first and last texels take the given colour and the other two are
    // white.
    return {r, g, b, 255, 255, 255, 255, 255, 255, 255, 255, 255, r, g, b, 255};
}

struct PathCase {
    const char* name;
    // When set, the mesh is drawn from its per-corner colours (mesh.List(true)) rather than lit.
    bool preLit;
    Rgba colour;
    // Renderer settings for the case; alpha below 1 also turns blending on while drawing.
    float gamma, brightness, alpha;
    // Binds the stages from the textures made for the test: base, light map, bump, specular, normalisation map.
    std::function<void(ThreeDLibGL&, const uint32_t*)> bind;
};

// Every texturing and lighting path is drawn twice, once from buffer objects and once in immediate
// mode. The two frames may differ by at most 1 per channel, and the frame must not be nearly
// empty, so that two blank frames cannot pass.
TEST_P(MeshTest, BufferObjectsAndImmediateModeGiveTheSamePixels)
{
    uint32_t textures[5] = {MakeTexture(2, 2, Checker(255, 0, 0)), MakeTexture(2, 2, Checker(0, 128, 255)),
                            MakeTexture(2, 2, Checker(128, 128, 255)), MakeTexture(2, 2, Checker(0, 255, 0)), 0};
    // Six 4 x 4 RGBA cube faces, with every byte set to 200.
    std::vector<std::vector<uint8_t>> faces(6, std::vector<uint8_t>(4 * 4 * 4, 200));
    const uint8_t* facePointers[6];
    for (int f = 0; f < 6; ++f)
        facePointers[f] = faces[f].data();
    TextureUploadGL upload;
    textures[4] = upload.CreateCubeMap(4, facePointers);
    // Unbinds whatever the upload left bound, so that the first case starts without a texture.
    glBindTexture(GL_TEXTURE_2D, 0);

    const PathCase cases[] = {
        {"lit with a base texture", false, {}, 1, 1, 1, [](ThreeDLibGL& g, const uint32_t* t) { g.bindTexture(t[0]); }},
        {"lit without texture", false, {}, 0.7f, 1, 1, [](ThreeDLibGL& g, const uint32_t*) { g.bindTexture(0); }},
        {"pre-lit", true, {200, 100, 50, 255}, 1, 1, 1, [](ThreeDLibGL& g, const uint32_t* t) { g.bindTexture(t[0]); }},
        {"pre-lit, gamma above 1 saturates",
         true,
         {200, 100, 0, 255},
         2,
         1,
         1,
         [](ThreeDLibGL& g, const uint32_t*) { g.bindTexture(0); }},
        {"pre-lit, half transparent",
         true,
         {200, 100, 50, 255},
         1,
         1,
         0.5f,
         [](ThreeDLibGL& g, const uint32_t*) { g.bindTexture(0); }},
        {"light map at half brightness",
         false,
         {},
         1,
         0.5f,
         1,
         [](ThreeDLibGL& g, const uint32_t* t) { g.bindTextureEx(t[0], t[1], 0, 0); }},
        {"specular map",
         false,
         {},
         1,
         1,
         1,
         [](ThreeDLibGL& g, const uint32_t* t) { g.bindTextureEx(t[0], 0, 0, t[3]); }},
        {"bump map",
         false,
         {},
         1,
         1,
         1,
         [](ThreeDLibGL& g, const uint32_t* t) {
             g.normalizemap(t[4]);
             g.bindTextureEx(t[0], 0, t[2], 0);
         }},
    };
    for (const PathCase& c : cases) {
        TestMesh mesh;
        // Two overlapping quads at depths 10 and 12, so that the depth test takes part in the
        // comparison.
        mesh.AddQuad(-4, -4, 4, 4, 10, c.colour);
        mesh.AddQuad(-6, 1, -2, 5, 12, c.colour);
        PixelImage images[2];
        for (int path = 0; path < 2; ++path) {
            // Gamma is set before Frame, so both paths start from the same colour scale.
            gl().setGamma(c.gamma);
            images[path] = Frame([&] {
                gl().materialBrightness(c.brightness);
                gl().materialDiffuse(1, 1, 1, c.alpha);
                gl().blendEnable(c.alpha < 1);
                c.bind(gl(), textures);
                if (path == 0)
                    EXPECT_EQ(gl().drawWithVBO(&mesh.List(c.preLit), GL_RENDER, 4), 0) << c.name;
                else
                    EXPECT_EQ(gl().drawWithoutVBO(&mesh.List(c.preLit), GL_RENDER, 4), 0) << c.name;
                gl().blendEnable(0);
            });
        }
        EXPECT_GT(images[0].Count(0, 0, kWidth, kHeight, [](Rgba p) { return !Black(p); }), 400) << c.name;
        EXPECT_EQ(images[0].Differences(images[1], 1), 0) << c.name;
        // With gamma 2 the vertex colour (200, 100, 0) becomes (400, 200, 0), and the red channel
        // must clamp to 255 rather than wrap around.
        if (std::string(c.name) == "pre-lit, gamma above 1 saturates") {
            const Rgba p = images[0].At(kInsideX, kInsideY);
            EXPECT_TRUE(NearColour(p, 255, 200, 0, 1)) << Describe(p) << ": 400 keeps 255, not its low eight bits";
        }
    }
    // Puts gamma and brightness back to 1 before the shared textures are deleted.
    gl().setGamma(1);
    gl().materialBrightness(1);
    glDeleteTextures(5, textures);
}

// ---- Line styles of the material quality --------------------------------------------------------------------------

struct StyleCase {
    const char* name;
    // Below or at 32 only the wireframe is drawn, up to 65 surfaces and wireframe, and above that
    // surfaces only, as the cases show.
    float quality;
    // Last argument of callList: 0 is plain, 1 a ghost, 2 a selected part's outline.
    int32_t style;
    uint32_t edges;
    const char* inside; // "surface" or "empty"
    // Expected class of the pixel on the quad's left edge.
    const char* edge;   // "surface", "red line", "blue line", "yellow line"
};

// Sorts a pixel into the classes the StyleCase strings use. Background comes first, then the line
// colours (yellow outline, red lines and wireframe, blue edges), then lit red surface. Anything
// else returns its description so that the failure message shows it.
std::string Classify(Rgba p)
{
    if (p.r < 8 && p.g < 8 && p.b < 8) return "empty";
    if (p.r > 240 && p.g > 240 && p.b < 16) return "yellow line";
    if (p.r > 240 && p.g < 8 && p.b < 8) return "red line";
    if (p.b > 240 && p.r < 8 && p.g < 8) return "blue line";
    // Lit red: a fifth of ambient light in green and blue; a multisampled edge pixel is partly background.
    if (p.r > 100 && p.g > p.r / 6 && p.g < p.r / 4 && p.b == p.g) return "surface";
    return "other " + Describe(p);
}

// Quality, edge drawing and style together choose what a quad becomes. The inside and edge pixels
// are classified, and the test then checks that lighting, culling, fill mode and polygon offset
// are all back to normal after callList.
TEST_P(MeshTest, QualityChoosesSurfacesWireframeEdgesAndOutline)
{
    const StyleCase cases[] = {
        {"32 draws only the wireframe", 32, 0, 0, "empty", "red line"},
        {"32.5 draws surfaces and the wireframe", 32.5f, 0, 0, "surface", "red line"},
        {"66 draws surfaces only", 66, 0, 0, "surface", "surface"},
        {"66 with edge drawing adds the edges", 66, 0, 1, "surface", "blue line"},
        {"the outline of a selected part", 100, 2, 0, "surface", "yellow line"},
        {"a ghost above 65 is drawn in lines", 66, 1, 0, "surface", "red line"},
        {"a ghost at 65 gets the wireframe", 65, 1, 0, "surface", "red line"},
    };
    for (const StyleCase& c : cases) {
        TestMesh mesh;
        mesh.AddQuad(-4, -4, 4, 4, 10);
        bool texturingAfter = false;
        const PixelImage image = Frame([&] {
            gl().materialQuality(c.quality);
            gl().setEdgeDraw(c.edges);
            // Blue edges, so that edge lines can be told from the red wireframe and red surface.
            gl().setEdgeColor(0, 0, 1);
            gl().materialDiffuse(1, 0, 0, 1);
            // Texturing is turned on beforehand so the test can see whether callList leaves it on.
            glEnable(GL_TEXTURE_2D);
            EXPECT_EQ(gl().callList(&mesh.List(), GL_RENDER, 4, c.style), 0) << c.name;
            texturingAfter = glIsEnabled(GL_TEXTURE_2D);
            EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << c.name;
            EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << c.name;
            GLint polygonMode[2] = {};
            glGetIntegerv(GL_POLYGON_MODE, polygonMode);
            EXPECT_EQ(polygonMode[0], GL_FILL) << c.name;
            EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL)) << c.name;
        });
        EXPECT_EQ(Classify(image.At(kInsideX, kInsideY)), c.inside) << c.name;
        EXPECT_EQ(Classify(image.At(kEdgeX, kEdgeY)), c.edge) << c.name;
        // The wireframe and the edges leave texturing off; the ghost and the outline put it back.
        const bool keepsTexturing = c.quality > 65 && !c.edges;
        EXPECT_EQ(texturingAfter, keepsTexturing) << c.name;
    }
    // Restores full quality and no edge drawing after the last case.
    gl().materialQuality(100);
    gl().setEdgeDraw(0);
}

// ---- Buffers --------------------------------------------------------------------------------------------------------

TEST_P(MeshTest, PassTwoBuildsTheBuffersAndDrawsNothing)
{
    TestMesh mesh;
    mesh.AddQuad(-4, -4, 4, 4, 10);
    DISPLAYLIST& list = mesh.List();
    // Pass 2 only fills buffers, so the frame must stay completely black.
    const PixelImage image = Frame([&] { EXPECT_EQ(gl().drawWithVBO(&list, GL_RENDER, 2), 0); });
    EXPECT_EQ(image.Count(0, 0, kWidth, kHeight, [](Rgba p) { return !Black(p); }), 0);
    for (int slot : {DISPLAYLIST::BufferPositions, DISPLAYLIST::BufferNormals, DISPLAYLIST::BufferBaseUV})
        EXPECT_NE(list.buffers[slot], 0u) << slot;
    // The first three filled marks are all 1: positions, normals and base coordinates each
    // uploaded once.
    EXPECT_EQ(list.bufferFilled[0] + list.bufferFilled[1] + list.bufferFilled[2], 3);
    EXPECT_EQ(gl().drawWithoutVBO(&list, GL_RENDER, 2), 0);
}

// An empty part still gets a position buffer that is marked filled, and both the plain and the
// outline styles return 0. A null list and deleteVBO on null are expected to return without
// effect.
TEST_P(MeshTest, APartWithoutCornersDrawsNothingAndBuildsEmptyBuffers)
{
    TestMesh empty;
    DISPLAYLIST& list = empty.List();
    Frame([&] {
        EXPECT_EQ(gl().callList(&list, GL_RENDER, 4, 0), 0);
        EXPECT_EQ(gl().callList(&list, GL_RENDER, 4, 2), 0);
    });
    EXPECT_NE(list.buffers[DISPLAYLIST::BufferPositions], 0u);
    EXPECT_EQ(list.bufferFilled[0], 1);
    EXPECT_EQ(gl().callList(nullptr, GL_RENDER, 4, 0), 0);
    gl().deleteVBO(nullptr, 63);
}

// Mask bits map to buffer slots: bit 1 is positions, 2 normals, 4 base coordinates, 8 both bump
// slots, 16 light-map coordinates, 32 specular coordinates; 63 sets all six bits. Every buffer is
// built first, and each mask must clear exactly its slots and leave the filled marks unchanged.
TEST_P(MeshTest, DeleteVBOClearsTheBuffersOfItsMaskBits)
{
    uint32_t t = MakeTexture(2, 2, Checker(1, 2, 3));
    const struct {
        uint32_t mask;
        std::vector<int> cleared;
    } cases[] = {
        {0, {}},
        {1, {DISPLAYLIST::BufferPositions}},
        {2, {DISPLAYLIST::BufferNormals}},
        {4, {DISPLAYLIST::BufferBaseUV}},
        {8, {DISPLAYLIST::BufferBumpUV, DISPLAYLIST::BufferBumpCube}},
        {16, {DISPLAYLIST::BufferLightMapUV}},
        {32, {DISPLAYLIST::BufferSpecularUV}},
        {63, {0, 1, 2, 3, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        TestMesh mesh;
        mesh.AddQuad(-4, -4, 4, 4, 10);
        DISPLAYLIST& list = mesh.List();
        Frame([&] {
            gl().bindTextureEx(t, t, t, t); // every coordinate stream but the normals
            // Two draws are needed to fill every slot: the four-stage binding builds the
            // coordinate streams, and the plain binding builds the normals.
            gl().drawWithVBO(&list, GL_RENDER, 2);
            gl().bindTexture(t); // the normals
            gl().drawWithVBO(&list, GL_RENDER, 2);
        });
        for (int slot = 0; slot < DISPLAYLIST::BufferCount; ++slot) {
            // The colour slot is left out, because this mesh is not drawn pre-lit and so gets no
            // colour buffer.
            if (slot != DISPLAYLIST::BufferColours) {
                ASSERT_NE(list.buffers[slot], 0u) << slot;
            }
        }
        uint8_t marks[7];
        // The marks are saved so the test can show that deleteVBO clears only names, not marks.
        std::copy(list.bufferFilled, list.bufferFilled + 7, marks);
        gl().deleteVBO(&list, c.mask);
        for (int slot = 0; slot < DISPLAYLIST::BufferCount; ++slot) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), slot) != c.cleared.end();
            if (slot != DISPLAYLIST::BufferColours) {
                EXPECT_EQ(list.buffers[slot] == 0, cleared) << "mask " << c.mask << " slot " << slot;
            }
        }
        EXPECT_TRUE(std::equal(marks, marks + 7, list.bufferFilled)) << "marks are not touched";
    }
    glDeleteTextures(1, &t);
}

// A buffer name whose filled mark is 0 makes callList return -1 and draw nothing. Deleting it with
// mask 1 lets the next call build the buffer again and draw the red surface.
TEST_P(MeshTest, ABufferThatWasNotUploadedKeepsThePartUndrawnUntilDeleted)
{
    TestMesh mesh;
    mesh.AddQuad(-4, -4, 4, 4, 10);
    DISPLAYLIST& list = mesh.List();
    glGenBuffers(1, &list.buffers[DISPLAYLIST::BufferPositions]); // made, but its upload never succeeded
    list.bufferFilled[0] = 0;
    PixelImage image = Frame([&] { EXPECT_EQ(gl().callList(&list, GL_RENDER, 4, 0), -1); });
    EXPECT_EQ(Classify(image.At(kInsideX, kInsideY)), "empty");
    gl().deleteVBO(&list, 1);
    image = Frame([&] {
        gl().materialDiffuse(1, 0, 0, 1);
        EXPECT_EQ(gl().callList(&list, GL_RENDER, 4, 0), 0);
    });
    EXPECT_EQ(Classify(image.At(kInsideX, kInsideY)), "surface");
}

// The colour buffer holds vertex colours times the gamma. With gamma 0.5, (200, 100, 50) comes out
// as (100, 50, 25). bufferFactor records the scale in use, and a new scale refills the colours
// while keeping the same buffer names.
TEST_P(MeshTest, TheColourBufferFollowsTheColourScale)
{
    TestMesh mesh;
    mesh.AddQuad(-4, -4, 4, 4, 10, {200, 100, 50, 255});
    DISPLAYLIST& list = mesh.List(true);
    gl().setGamma(1);
    PixelImage image = Frame([&] { gl().drawWithVBO(&list, GL_RENDER, 4); });
    EXPECT_TRUE(NearColour(image.At(kInsideX, kInsideY), 200, 100, 50, 1)) << Describe(image.At(kInsideX, kInsideY));
    EXPECT_EQ(list.bufferFactor, 1.0f);
    const std::vector<uint32_t> names(list.buffers, list.buffers + DISPLAYLIST::BufferCount);

    gl().setGamma(0.5f);
    image = Frame([&] { gl().drawWithVBO(&list, GL_RENDER, 4); });
    EXPECT_TRUE(NearColour(image.At(kInsideX, kInsideY), 100, 50, 25, 1)) << Describe(image.At(kInsideX, kInsideY));
    EXPECT_EQ(list.bufferFactor, 0.5f);
    EXPECT_EQ(std::vector<uint32_t>(list.buffers, list.buffers + DISPLAYLIST::BufferCount), names)
        << "the buffers stay; only the colours are refilled";

    gl().materialDiffuse(1, 1, 1, -0.5f); // an alpha outside 0..1 still picks one of the 256 alpha textures
    Frame([&] { EXPECT_EQ(gl().drawWithVBO(&list, GL_RENDER, 4), 0); });
    gl().setGamma(1);
}

// ---- Edges --------------------------------------------------------------------------------------------------------

TEST(CheckEdge, ShowsCreasesBordersAndSilhouettes)
{
    // Triangle 0 at z 10 and triangle 1 sharing its first edge; face normals are spread over their corners.
    const _D3DVECTOR vertices[4] = {{0, 0, 10}, {0, 1, 10}, {1, 1, 10}, {-1, 0, 10}};
    // Builds two triangles sharing the edge from vertex 0 to vertex 1. Triangle 0 has corners 0,
    // 1, 2 and triangle 1 has corners 1, 0, 3. Each triangle's third corner carries its z normal
    // component: -1 for triangle 0 and secondNormalZ for triangle 1. The edge flags and the
    // neighbour index go on corner 0, the corner that starts the tested edge.
    auto make = [](float secondNormalZ, uint16_t flags, int32_t neighbour) {
        std::vector<INDEX> c(6);
        const uint32_t v[6] = {0, 1, 2, 1, 0, 3};
        const float n[2] = {-1, secondNormalZ};
        for (int k = 0; k < 6; ++k) {
            c[k].vertex = v[k];
            c[k].faceNormalComponent = k % 3 == 2 ? n[k / 3] : 0;
        }
        c[0].edgeFlags = flags;
        c[0].neighbour = neighbour;
        return c;
    };
    // The triangles lie at z 10: front is an eye at z 0, on the side of a -z normal, and behind is
    // at z 20.
    const _D3DVECTOR front{0, 0, 0}, behind{0, 0, 20};
    const struct {
        const char* name;
        std::vector<INDEX> corners;
        _D3DVECTOR eye;
        int32_t expected;
    } cases[] = {
        {"a crease facing the eye", make(-1, INDEX::EdgeCrease, 3), front, 1},
        {"a crease facing away is still drawn", make(-1, INDEX::EdgeCrease, 3), behind, 1},
        {"facing away", make(-1, 0, 3), behind, 0},
        {"both faces towards the eye", make(-1, 0, 3), front, 0},
        {"the neighbour faces away: a silhouette", make(1, 0, 3), front, 1},
        {"no neighbour: a border", make(-1, 0, -1), front, 1},
    };
    // CheckEdge returns 1 when the edge is drawn. A crease is always drawn, a border (neighbour
    // -1) is drawn, and a shared edge is drawn only as a silhouette, that is, when the first face
    // is towards the eye and the neighbour faces away.
    for (const auto& c : cases)
        EXPECT_EQ(CheckEdge(0, c.corners.data(), vertices, c.eye), c.expected) << c.name;
}

TEST_P(MeshTest, LineDrawsOneColouredSegmentAndPutsTheWidthBack)
{
    const PixelImage image = Frame([&] {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        // The projection is pushed and popped so that Frame's projection survives the identity
        // used here.
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        EXPECT_EQ(gl().line(-0.5f, 0.01f, 0.5f, 0.01f, 0xFF00FF00u, 3), 0);
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 1.0f);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_LIGHTING);
    });
    EXPECT_TRUE(NearColour(image.At(kWidth / 2, kHeight / 2), 0, 255, 0, 8)) << Describe(image.At(32, 24));
    EXPECT_TRUE(Black(image.At(4, kHeight / 2))) << "the line ends at a quarter of the width";
    EXPECT_TRUE(Black(image.At(kWidth / 2, kHeight / 2 + 6)));
}

} // namespace
