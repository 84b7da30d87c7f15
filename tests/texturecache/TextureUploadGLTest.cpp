// The texture cache's uploads on OpenGL: filters of new names, uploads and read-backs, mipmaps, scaling to the
// context's limit and cube maps.
#include "OffscreenGL.h"
#include "TextureManager.h"
#include "TextureUploadGL.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class UploadTest : public OffscreenGLTest
{
protected:
    // ASSERT in SetUp ends each test before it runs when no offscreen context can be made.
    void SetUp() override { ASSERT_TRUE(Make(8, 8)); }

    // A bitmap over pixels of the given size, each pixel (x, y, seed, 255) within 0..255.
    static CBitmap Pattern(std::vector<uint8_t>& storage, int32_t width, int32_t height, uint8_t seed)
    {
        // The product is taken in size_t so the width of limit + 1 used below cannot overflow int;
        // uint8_t(x) wraps past 255 for such widths.
        storage.resize(size_t(width) * size_t(height) * 4);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                uint8_t* p = &storage[(size_t(y) * width + x) * 4];
                p[0] = uint8_t(x);
                p[1] = uint8_t(y);
                p[2] = seed;
                p[3] = 255;
            }
        CBitmap bitmap;
        bitmap.width = width;
        bitmap.height = height;
        // The bitmap points into storage and owns nothing, so storage must outlive every use of
        // the returned bitmap.
        bitmap.pixels = storage.data();
        return bitmap;
    }

    static GLint Parameter(GLenum target, GLenum name)
    {
        // Starting at -1 tells a query that wrote nothing apart from a real value.
        GLint v = -1;
        glGetTexParameteriv(target, name, &v);
        return v;
    }

    TextureUploadGL upload;
};

INSTANTIATE_FRAMEBUFFER_SUITE(UploadTest);

TEST_P(UploadTest, NewNamesCarryTheFiltersOfTheirFlags)
{
    const struct {
        bool mipmap, linear, clamp;
        GLint minifying, magnifying, wrap;
    } cases[] = {
        {true, true, false, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT},
        {true, false, false, GL_NEAREST, GL_NEAREST, GL_REPEAT},
        {false, true, true, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {false, false, true, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE},
    };
    for (const auto& c : cases) {
        const uint32_t name = upload.Create(c.mipmap, c.linear, c.clamp);
        ASSERT_NE(name, 0u);
        GLint bound = 0, env = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(uint32_t(bound), name) << "a new name is left bound";
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(env, GL_MODULATE);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.minifying) << c.mipmap << c.linear;
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), c.magnifying) << c.mipmap << c.linear;
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), c.wrap);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), c.wrap);
        upload.Delete(name);
        EXPECT_FALSE(glIsTexture(name));
    }
    // Name 0 is passed to check Delete accepts it without failing.
    upload.Delete(0);
}

TEST_P(UploadTest, UploadAndReadBackRoundTrip)
{
    std::vector<uint8_t> storage;
    const CBitmap bitmap = Pattern(storage, 5, 3, 77);
    const uint32_t name = upload.Create(false, true, false);
    upload.Upload(name, bitmap, false);
    // The binding is cleared so ReadBack has to bind the name itself to read it.
    glBindTexture(GL_TEXTURE_2D, 0);
    std::vector<uint8_t> back(storage.size(), 0);
    ASSERT_TRUE(upload.ReadBack(name, 5, 3, back.data()));
    EXPECT_EQ(back, storage);
    upload.Delete(name);
}

TEST_P(UploadTest, ReadBackRefusesASizeOtherThanTheTextures)
{
    std::vector<uint8_t> storage;
    const uint32_t name = upload.Create(false, true, false);
    upload.Upload(name, Pattern(storage, 4, 4, 1), false);
    // A buffer of 2 x 2 pixels must never receive a 4 x 4 image.
    std::vector<uint8_t> small(2 * 2 * 4 + 16, 0xAB);
    EXPECT_FALSE(upload.ReadBack(name, 2, 2, small.data()));
    EXPECT_EQ(small, std::vector<uint8_t>(small.size(), 0xAB));
    // A null buffer, name 0 and a negative width are each refused.
    EXPECT_FALSE(upload.ReadBack(name, 4, 4, nullptr));
    EXPECT_FALSE(upload.ReadBack(0, 4, 4, small.data()));
    EXPECT_FALSE(upload.ReadBack(name, -4, 4, small.data()));
    upload.Delete(name);
}

TEST_P(UploadTest, MipmapsAreBuilt)
{
    std::vector<uint8_t> storage;
    const uint32_t name = upload.Create(true, true, false);
    // The queries below read the current GL_TEXTURE_2D binding, relying on the name staying bound
    // after Create and Upload.
    upload.Upload(name, Pattern(storage, 16, 8, 3), true);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_HEIGHT, &height);
    // Each level halves both sides, so 16 x 8 gives 8 x 4 at level 1 and 4 x 2 at level 2; by
    // level 4 the width is 16 / 16 = 1.
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 4, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1);
    upload.Delete(name);
}

TEST_P(UploadTest, ATextureAboveTheLimitIsScaledDownToIt)
{
    const int32_t limit = fx->gl().getMaxTexSize();
    std::vector<uint8_t> storage;
    const uint32_t name = upload.Create(false, false, false);
    // Only the side above the limit is scaled: limit + 1 wide becomes limit wide, while the height
    // of 2 is kept.
    upload.Upload(name, Pattern(storage, limit + 1, 2, 9), false);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, limit);
    EXPECT_EQ(height, 2);
    upload.Delete(name);
}

TEST_P(UploadTest, BadBitmapsUploadNothing)
{
    const uint32_t name = upload.Create(false, true, false);
    std::vector<uint8_t> storage;
    CBitmap empty = Pattern(storage, 2, 2, 0);
    empty.pixels = nullptr;
    CBitmap negative = Pattern(storage, 2, 2, 0);
    negative.width = -2;
    // A null pixel pointer and a negative width must both leave level 0 undefined, which reads
    // back as width 0.
    for (const CBitmap* b : {&empty, &negative}) {
        upload.Upload(name, *b, false);
        GLint width = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 0);
    }
    // Name 0 with a valid bitmap must be ignored without failing.
    upload.Upload(0, Pattern(storage, 2, 2, 0), false);
    upload.Delete(name);
}

TEST_P(UploadTest, CubeMapsHoldTheirSixFaces)
{
    const int32_t side = 4;
    std::vector<std::vector<uint8_t>> faces(6);
    const uint8_t* pointers[6];
    for (int f = 0; f < 6; ++f) {
        // Each face gets its own fill value, 1, 41, 81 and so on up to 201, so a face stored in
        // the wrong slot fails its comparison.
        faces[f].assign(side * side * 4, uint8_t(40 * f + 1));
        pointers[f] = faces[f].data();
    }
    const uint32_t name = upload.CreateCubeMap(side, pointers);
    ASSERT_NE(name, 0u);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(bound, 0) << "left unbound";
    // CreateCubeMap leaves nothing bound, so the test binds the name itself before reading faces
    // back.
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    for (int f = 0; f < 6; ++f) {
        std::vector<uint8_t> back(faces[f].size(), 0);
        // pointers[f] is read back from GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, so the array must
        // follow GL's face order.
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
        EXPECT_EQ(back, faces[f]) << "face " << f;
    }
    EXPECT_EQ(Parameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(Parameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(Parameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Parameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    upload.Delete(name);

    // A single null face, side 0, a null array or a side past the limit each yield name 0.
    const uint8_t* missing[6] = {pointers[0], pointers[1], nullptr, pointers[3], pointers[4], pointers[5]};
    EXPECT_EQ(upload.CreateCubeMap(side, missing), 0u);
    EXPECT_EQ(upload.CreateCubeMap(0, pointers), 0u);
    EXPECT_EQ(upload.CreateCubeMap(side, nullptr), 0u);
    EXPECT_EQ(upload.CreateCubeMap(1 << 20, pointers), 0u) << "beyond the context's cube-map limit";
}

} // namespace
