// Texture filters and generated maps: the colour filter modes, filtering a light map and taking it back, normal
// maps, the blurs, the normalisation cube map and the shadow texture, on small pictures with pixels worked out by
// hand; and one round trip through OpenGL.
#include "TextureFilters.h"

#include "FakeTextureUpload.h"
#include "ImageImportFiles.h"
#include "OffscreenGL.h"
#include "TextureManager.h"
#include "TextureUploadGL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// A fake that also keeps the six faces of each cube map it makes.
class CubeUpload : public FakeTextureUpload
{
public:
    // Records the call, takes the next name and marks it live. It then copies side × side × 4
    // bytes from each of the six faces, replacing the faces of any earlier cube.
    uint32_t CreateCubeMap(int32_t side, const uint8_t* const* faces) override
    {
        Record("CreateCubeMap", side);
        const uint32_t name = nextName++;
        live.insert(name);
        for (int f = 0; f < 6; ++f)
            cubeFaces[f].assign(faces[f], faces[f] + size_t(side) * size_t(side) * 4);
        return name;
    }
    std::vector<uint8_t> cubeFaces[6];
};

struct Cache {
    CubeUpload upload;
    TextureManager cache;
    // The upload must be set before the first Add, since textures made by the cache reach it
    // through the manager.
    Cache() { cache.SetUpload(&upload); }

    // A texture of the given type whose one page holds the picture (rows as stored).
    Texture* WithPicture(const Picture& p, int32_t type, bool mipmap = false)
    {
        Texture* t = cache.Add();
        t->type = type;
        t->mipmap = mipmap;
        // The page gets a texture name before TexImage, so the fake has a name to store the
        // uploaded pixels under.
        t->GenTexture(0);
        CBitmap* b = new CBitmap;
        b->width = p.width;
        b->height = p.height;
        b->pixels = new uint8_t[p.rgba.size()];
        std::copy(p.rgba.begin(), p.rgba.end(), b->pixels);
        t->TexImage(0, b, p.width, p.height);
        return t;
    }
    Rgba8 Pixel(const Texture* t, int32_t x, int32_t y, int page = 0)
    {
        const std::vector<uint8_t>& level0 = upload.images[t->pages[page].textureName];
        // The row stride is the page width, which may be padded beyond the picture width.
        const uint8_t* p = &level0[(size_t(y) * size_t(t->pages[page].width) + size_t(x)) * 4];
        return Rgba8{p[0], p[1], p[2], p[3]};
    }
};

std::string Show(Rgba8 c)
{
    // Comparing these strings makes a failed EXPECT_EQ print all four channels.
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

} // namespace

// ---- Colour filters -----------------------------------------------------------------------------------------------

TEST(TextureFilter, FilterModesOnOneByte)
{
    const struct {
        const char* name;
        int c, p, mode, want;
    } cases[] = {
        {"difference, p 0 keeps", 77, 0, 1, 77},
        {"difference", 40, 100, 1, 60},
        {"multiply by 255 keeps", 200, 255, 2, 200},
        {"multiply by 0 clears", 200, 0, 2, 0},
        {"multiply truncates", 100, 128, 2, 50},
        {"dodge by 255: non-zero turns white", 1, 255, 3, 255},
        {"dodge by 255: zero stays", 0, 255, 3, 0},
        {"dodge", 100, 155, 3, 255},
        {"dodge, small", 50, 55, 3, 63},
        {"burn by 0 clears", 255, 0, 4, 0},
        {"burn", 200, 128, 4, 146},
        {"burn below 0 clamps", 10, 20, 4, 0},
        {"add", 100, 50, 0, 150},
        {"add negative darkens and clamps", 30, -50, 7, 0},
        {"add clamps at 255", 200, 100, 5, 255},
        {"difference with the smallest int", 5, INT32_MIN, 1, 255},
        {"multiply by the largest int", 5, INT32_MAX, 2, 255},
        {"dodge by the smallest int", 255, INT32_MIN, 3, 0},
        {"burn by the smallest int", 0, INT32_MIN, 4, 255},
        {"add the largest int", 5, INT32_MAX, 0, 255},
    };
    // Modes 1 to 4 are difference, multiply, dodge and burn; modes 0, 5 and 7 all add in these
    // cases. Divisions truncate, for example burn 200 by 128 gives 255 − 55 × 255 / 128 = 255 −
    // 109 = 146. Dodge by 255 avoids dividing by zero, and the INT32 extremes still give a clamped
    // byte.
    for (const auto& c : cases)
        EXPECT_EQ(int(FilterByte(c.c, c.p, c.mode)), c.want) << c.name;
}

TEST(TextureFilter, LightMapsFilterCompoundAndResetToTheirFirstPixels)
{
    Cache f;
    const Picture original = Filled(2, 1, Rgba8{100, 200, 40, 77});
    Texture* light = f.WithPicture(original, Texture::LightMap, true);
    Texture* base = f.WithPicture(original, Texture::Base);

    f.upload.calls.clear();
    light->ResetFilter();
    EXPECT_TRUE(f.upload.calls.empty()) << "a light map never filtered has nothing to reset";

    // Multiply per channel: 100 × 128 / 255 truncates to 50, 200 × 255 / 255 stays 200, and 40 × 0
    // gives 0. The fourth argument, 99, leaves alpha at 77.
    light->ApplyFilter(128, 255, 0, 99, 2);
    EXPECT_EQ(Show(f.Pixel(light, 1, 0)), Show(Rgba8{50, 200, 0, 77})) << "multiply; alpha stays";
    EXPECT_EQ(f.upload.CallsOf("Upload").back(), "Upload(1,2,1,1)") << "the mipmap chain is rebuilt";
    light->ApplyFilter(10, 10, 10, 0, 0);
    EXPECT_EQ(Show(f.Pixel(light, 0, 0)), Show(Rgba8{60, 210, 10, 77})) << "filters work on what the texture shows";
    light->ResetFilter();
    EXPECT_EQ(Show(f.Pixel(light, 0, 0)), Show(original.At(0, 0))) << "back to the pixels before the first filter";
    // Burn by 0 clears the colour channels, so the reset below has to take its pixels from the
    // copy kept at the first filter.
    light->ApplyFilter(0, 0, 0, 0, 4);
    light->ResetFilter();
    EXPECT_EQ(Show(f.Pixel(light, 1, 0)), Show(original.At(1, 0))) << "the kept copy serves later resets too";

    f.upload.calls.clear();
    base->ApplyFilter(0, 0, 0, 0, 2);
    base->ResetFilter();
    EXPECT_TRUE(f.upload.calls.empty()) << "only light maps are filtered";
    EXPECT_EQ(Show(f.Pixel(base, 0, 0)), Show(original.At(0, 0)));

    Texture* unnamed = f.cache.Add();
    unnamed->type = Texture::LightMap;
    f.upload.calls.clear();
    unnamed->ApplyFilter(1, 1, 1, 0, 0);
    EXPECT_TRUE(f.upload.calls.empty()) << "a page without a texture is skipped";
    // Skipping the page also means no copy of the original pixels is made.
    EXPECT_EQ(unnamed->pages[0].originalPixels, nullptr);
}

// ---- Normal maps --------------------------------------------------------------------------------------------------

TEST(TextureFilter, NormalMapsFollowTheSlopeOfTheBrightness)
{
    // Columns (or rows) black, grey, white: the middle pixel sees a slope of -4 across it.
    Picture across = Filled(3, 3, Rgba8{0, 0, 0, 255});
    // Copied while still all black, so the loop can give it rows where the other picture gets
    // columns.
    Picture down = across;
    for (int32_t i = 0; i < 3; ++i) {
        across.Set(1, i, Rgba8{50, 60, 70, 9});
        across.Set(2, i, kWhite);
        down.Set(i, 1, Rgba8{50, 60, 70, 9});
        down.Set(i, 2, kWhite);
    }
    const struct {
        const char* name;
        Picture picture;
        int32_t x, y;
        Rgba8 want;
    } cases[] = {
        {"flat grey", Filled(4, 2, Rgba8{90, 90, 90, 0}), 3, 1, Rgba8{127, 127, 255, 255}},
        {"brighter to the right", across, 1, 1, Rgba8{3, 127, 158, 255}},
        {"brighter in later rows", down, 1, 1, Rgba8{127, 3, 158, 255}},
        {"edge pixels see themselves beyond the edge", across, 0, 0, Rgba8{40, 127, 220, 255}},
    };
    // Every case wants alpha 255, whatever the alpha of the input; the flat grey input has alpha
    // 0. A slope across x moves only red, and a slope down y moves only green.
    for (const auto& c : cases) {
        Cache f;
        Texture* t = f.WithPicture(c.picture, Texture::Bump);
        t->ConvertToNormalMap();
        EXPECT_EQ(Show(f.Pixel(t, c.x, c.y)), Show(c.want)) << c.name;
    }
}

// ---- Blurs --------------------------------------------------------------------------------------------------------

TEST(TextureFilter, GaussianBlurWeighsTheFiveByFiveBlockAndDarkensEdges)
{
    Picture dot = Filled(5, 5, Rgba8{0, 0, 0, 0});
    dot.Set(2, 2, Rgba8{255, 255, 255, 255});
    const struct {
        const char* name;
        Picture picture;
        int32_t x, y;
        uint8_t want;
    } cases[] = {
        {"dot, centre: 36/256", dot, 2, 2, 35},
        {"dot, next to it: 24/256", dot, 1, 2, 23},
        {"dot, corner: 1/256", dot, 0, 0, 0},
        {"white, centre", Filled(5, 5, kWhite), 2, 2, 255},
        {"white, corner: 121/256", Filled(5, 5, kWhite), 0, 0, 120},
        {"white, edge middle: 11 x 16 / 256", Filled(5, 5, kWhite), 2, 0, 175},
    };
    for (const auto& c : cases) {
        Cache f;
        Texture* t = f.WithPicture(c.picture, Texture::Base, true);
        t->ApplyGaussianFilter();
        EXPECT_EQ(Show(f.Pixel(t, c.x, c.y)), Show(Rgba8{c.want, c.want, c.want, c.want})) << c.name;
        // The final 0 is expected even though the texture was made with mipmaps, so the blur
        // uploads level 0 only.
        EXPECT_EQ(f.upload.CallsOf("Upload").back(), "Upload(1,5,5,0)") << c.name << ": level 0 only";
    }
}

TEST(TextureFilter, BoxBlurOfAlphaAveragesOverTheWholeBox)
{
    const Rgba8 opaque{10, 20, 30, 255};
    const struct {
        const char* name;
        int size;
        int32_t x, y;
        uint8_t want;
    } cases[] = {
        {"side 3, centre", 2, 1, 1, 255},       {"side 3, corner: 4 of 9", 2, 0, 0, 113},
        {"side 3, edge: 6 of 9", 3, 1, 0, 170}, {"side 5, centre: 9 of 25", 4, 1, 1, 92},
        {"side 1 keeps", 1, 0, 0, 255},         {"negative size keeps", -6, 2, 2, 255},
    };
    for (const auto& c : cases) {
        Cache f;
        Texture* t = f.WithPicture(Filled(3, 3, opaque), Texture::Base, true);
        t->ApplySATFilter(c.size);
        EXPECT_EQ(Show(f.Pixel(t, c.x, c.y)), Show(Rgba8{10, 20, 30, c.want})) << c.name;
        EXPECT_EQ(f.upload.CallsOf("Upload").back(), "Upload(1,3,3,0)") << c.name;
    }
}

TEST(TextureFilter, BoxBlurStaysExactOnLargeImages)
{
    Picture big = Filled(2048, 2048, kWhite);
    big.Set(2000, 2000, Rgba8{255, 255, 255, 0});
    // One transparent pixel among about four million opaque ones. Its neighbour at 2001, 2001 gets
    // 255 × 8 / 9 = 226.7 → 227, and the far corner sees 4 of 9, giving 113.
    ASSERT_TRUE(BoxBlurAlpha(big.rgba.data(), big.width, big.height, 2));
    EXPECT_EQ(big.At(1990, 1990).a, 255);
    EXPECT_EQ(big.At(2001, 2001).a, 227) << "8 of 9";
    EXPECT_EQ(big.At(2047, 2047).a, 113);
}

// ---- Generated maps -----------------------------------------------------------------------------------------------

TEST(TextureFilter, NormalisationCubeMapEncodesEachFacesDirection)
{
    Cache f;
    Texture* cube = f.cache.Add(BuiltinNormalizeMap);
    // Three pages are made first, and the map must still end up with exactly one.
    cube->GenPages(3);
    cube->CreateNormalizeMap();
    ASSERT_EQ(cube->pageCount, 1);
    EXPECT_TRUE(cube->loaded);
    EXPECT_NE(cube->CurrentName(), 0u);
    EXPECT_EQ(f.upload.CallsOf("CreateCubeMap"), (std::vector<std::string>{"CreateCubeMap(128)"}));
    const struct {
        int face;
        int32_t i, j;
        Rgba8 want;
    } cases[] = {
        {0, 64, 64, Rgba8{255, 127, 127, 255}}, {1, 64, 64, Rgba8{0, 127, 127, 255}},
        {2, 64, 64, Rgba8{127, 255, 127, 255}}, {3, 64, 64, Rgba8{127, 0, 127, 255}},
        {4, 64, 64, Rgba8{127, 127, 255, 255}}, {5, 64, 64, Rgba8{127, 127, 0, 255}},
        {4, 0, 64, Rgba8{37, 127, 217, 255}},   {4, 64, 0, Rgba8{127, 217, 217, 255}},
    };
    for (const auto& c : cases) {
        const uint8_t* p = &f.upload.cubeFaces[c.face][(size_t(c.j) * 128 + size_t(c.i)) * 4];
        // The face centres run +x, −x, +y, −y, +z, −z: one channel at 255 or 0 and the others at
        // 127. Moving to column 0 of face 4 lowers red and blue, and moving to row 0 raises green.
        EXPECT_EQ(Show(Rgba8{p[0], p[1], p[2], p[3]}), Show(c.want))
            << "face " << c.face << " at " << c.i << "," << c.j;
    }
    const uint32_t first = cube->CurrentName();
    cube->CreateNormalizeMap();
    // Only the first name is checked for release; the second cube's name stays live.
    EXPECT_EQ(f.upload.live.count(first), 0u) << "a second call frees the first cube";
}

TEST(TextureFilter, ShadowTextureIsSquareUpTo256)
{
    // A limit of 0 gives the full 256, as 4096 does; only 128 makes the texture smaller.
    for (int32_t limit : {0, 128, 4096}) {
        Cache f;
        f.cache.maxTextureSize = limit;
        Texture* t = f.cache.Add();
        t->CreatePrjShadowMap();
        const int32_t side = limit == 128 ? 128 : 256;
        ASSERT_EQ(t->pageCount, 1);
        EXPECT_TRUE(t->loaded);
        EXPECT_EQ(t->pages[0].width, side) << limit;
        EXPECT_EQ(t->pages[0].imageHeight, side) << limit;
        EXPECT_EQ(f.upload.CallsOf("Upload"),
                  (std::vector<std::string>{"Upload(1," + std::to_string(side) + "," + std::to_string(side) + ",0)"}));
    }
}

// ---- On OpenGL ----------------------------------------------------------------------------------------------------

class TextureFilterGLTest : public OffscreenGLTest
{
protected:
    // An 8 x 8 offscreen target; the assertion stops the test when no GL context can be made.
    void SetUp() override { ASSERT_TRUE(Make(8, 8)); }
};

INSTANTIATE_FRAMEBUFFER_SUITE(TextureFilterGLTest);

TEST_P(TextureFilterGLTest, BumpImageReadsBackAsANormalMap)
{
    TextureUploadGL upload;
    TextureManager cache;
    cache.SetUpload(&upload);
    cache.maxTextureSize = 1024;
    const Bytes grey = WritePng(Filled(6, 3, Rgba8{90, 90, 90, 255}));
    Texture* bump = cache.Add("bump.png", false);
    bump->type = Texture::Bump;
    cache.CreateFromBuffer(bump, grey.data(), grey.size(), false);
    ASSERT_TRUE(bump->loaded);
    // The 6 x 3 PNG is padded to an 8 x 4 page, and the loop below checks the padding too: every
    // pixel must read back as the flat normal.
    ASSERT_EQ(bump->pages[0].width, 8);
    ASSERT_EQ(bump->pages[0].height, 4);
    std::unique_ptr<uint8_t[]> rgba(Texture::GetRawBits(bump->CurrentName(), 8, 4));
    ASSERT_TRUE(rgba);
    for (size_t i = 0; i < 8 * 4 * 4; i += 4)
        ASSERT_EQ(Show(Rgba8{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]}), Show(Rgba8{127, 127, 255, 255})) << i;
    // GetRawBits refuses a size other than the texture's, and it refuses name 0.
    EXPECT_EQ(Texture::GetRawBits(bump->CurrentName(), 4, 4), nullptr) << "a size that is not the texture's";
    EXPECT_EQ(Texture::GetRawBits(0, 8, 4), nullptr);
    // The cache is reset inside the test body, while the fixture's GL context still exists.
    cache.Reset();
}
