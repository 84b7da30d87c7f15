// Animated GIFs as textures: frames, delays and loop counts from GIFs written in the test with giflib, frames composed
// on the canvas (position, transparency, disposal), frames outside the canvas clipped, damaged and oversized files
// leaving the texture unloaded, a GIF of one frame read as a still image, and the bundle's animated arrow.
#include "FakeTextureUpload.h"
#include "TextureManager.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Palette of the test GIFs: 0 red, 1 green, 2 blue, 3 white.
struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& os, const Rgba& c)
{
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kClear{0, 0, 0, 0};

struct GifFrame {
    int left, top, width, height;
    std::vector<uint8_t> indices; // width x height, rows top-down; empty: all index 0
    int disposal = 0;
    int delay = 0;        // hundredths of a second
    int transparent = -1; // index, -1 none
    bool control = true;  // write a graphic control extension
    bool interlace = false;
};

struct GifShape {
    int width, height;
    std::vector<GifFrame> frames;
    int loopCount = -1; // -1: no loop extension
    bool globalTable = true;
};

int AppendTo(GifFileType* gif, const GifByteType* data, int n)
{
    // UserData is the byte vector handed to EGifOpen; every block giflib writes is appended to it.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

Bytes WriteGif(const GifShape& shape)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, &AppendTo, &error);
    // Setting the GIF89 version is needed for the graphic control and application extensions
    // below.
    EGifSetGifVersion(gif, true);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Colour resolution 2 and background index 0; the four-colour map becomes the global table.
    EGifPutScreenDesc(gif, shape.width, shape.height, 2, 0, map);
    if (shape.loopCount >= 0) {
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        // NETSCAPE2.0 sub-block: the byte 1, then the loop count low byte first.
        const uint8_t loop[3] = {1, uint8_t(shape.loopCount & 0xFF), uint8_t(shape.loopCount >> 8)};
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (const GifFrame& f : shape.frames) {
        if (f.control) {
            // The packed byte holds the disposal in bits 2 to 4 and the transparency flag in bit
            // 0; the delay follows low byte first, then the transparent index (0 when there is
            // none).
            const uint8_t gce[4] = {uint8_t(f.disposal << 2 | (f.transparent >= 0 ? 1 : 0)), uint8_t(f.delay & 0xFF),
                                    uint8_t(f.delay >> 8), uint8_t(f.transparent >= 0 ? f.transparent : 0)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        }
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
        std::vector<GifPixelType> row(size_t(f.width));
        std::vector<int> order;
        if (f.interlace) {
            // GIF interlacing writes every eighth row from 0, every eighth from 4, every fourth
            // from 2, then every second from 1; for 4 rows the order is 0, 2, 1, 3.
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < f.height; y += step[p])
                    order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            for (int x = 0; x < f.width; ++x)
                row[size_t(x)] = f.indices.empty() ? 0 : f.indices[size_t(y * f.width + x)];
            EGifPutLine(gif, row.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    if (!shape.globalTable) { // giflib writes no frame without a table: take it out afterwards
        // Byte 10 is the packed field after the six-byte signature and the two sizes; its top bit
        // flags a global table, whose four colours of three bytes start at byte 13.
        out[10] &= 0x7F;
        out.erase(out.begin() + 13, out.begin() + 13 + 12);
    }
    return out;
}

GifFrame Full(int w, int h, uint8_t index, int delay = 0, int disposal = 0)
{
    // A frame at the origin covering w x h pixels, all of one palette index.
    GifFrame f{0, 0, w, h, std::vector<uint8_t>(size_t(w * h), index)};
    f.delay = delay;
    f.disposal = disposal;
    return f;
}

struct Loaded {
    FakeUploadCache f;
    Texture* texture = nullptr;
    // Pixel (x, y) of page p, y counted from the top of the picture.
    Rgba At(int p, int x, int y)
    {
        // Pages keep rows bottom-up at their padded size, so row height-1-y is read with the
        // page's width as stride: on a 32 x 16 page, y = 8 reads row 7.
        const Page& page = texture->pages[p];
        const std::vector<uint8_t>& image = f.upload.images[page.textureName];
        const size_t i = (size_t(page.height - 1 - y) * size_t(page.width) + size_t(x)) * 4;
        return Rgba{image[i], image[i + 1], image[i + 2], image[i + 3]};
    }
};

void Load(Loaded& l, const Bytes& file, int maxTextureSize = 1024, Texture::Type type = Texture::Base)
{
    l.f.cache.maxTextureSize = maxTextureSize;
    // The type is set before CreateFromBuffer, which reads it when it builds the pages.
    l.texture = l.f.cache.Add("anim.gif", false);
    l.texture->type = type;
    l.f.cache.CreateFromBuffer(l.texture, file.data(), file.size(), false);
}

} // namespace

TEST(GifImport, FramesDelaysAndLoopCount)
{
    // Delays 7, 0 and 25 hundredths become 70, 100 and 250 ms: a delay of 0 is read as 100 ms, for
    // a total of 420.
    GifShape shape{20, 12, {Full(20, 12, 0, 7), Full(20, 12, 1, 0), Full(20, 12, 2, 25)}, 3};
    Loaded l;
    Load(l, WriteGif(shape));
    ASSERT_TRUE(l.texture->loaded);
    ASSERT_EQ(l.texture->pageCount, 3);
    // Pages are padded to powers of two (20 x 12 becomes 32 x 16) while imageWidth and imageHeight
    // keep the picture's size.
    const int durations[] = {70, 100, 250};
    const Rgba colours[] = {kRed, kGreen, kBlue};
    for (int p = 0; p < 3; ++p) {
        const Page& page = l.texture->pages[p];
        EXPECT_EQ(page.duration, durations[p]) << "page " << p;
        EXPECT_EQ(page.width, 32) << "page " << p << ": power of two";
        EXPECT_EQ(page.height, 16) << "page " << p;
        EXPECT_EQ(page.imageWidth, 20) << "page " << p << ": natural size";
        EXPECT_EQ(page.imageHeight, 12) << "page " << p;
        EXPECT_EQ(l.At(p, 16, 8), colours[p]) << "page " << p;
    }
    EXPECT_EQ(l.texture->totalDuration, 420);
    EXPECT_EQ(l.texture->loopCount, 3);

    const struct {
        const char* name;
        int loop;
        bool control;
        int expectedLoop;
        int expectedTotal;
    } loops[] = {
        {"loop count 0 plays for ever", 0, true, 0, 200},
        {"no loop extension", -1, true, 0, 200},
        {"no control extensions: 100 ms a page", 2, false, 2, 200},
    };
    for (const auto& c : loops) {
        GifShape s{4, 4, {Full(4, 4, 0), Full(4, 4, 1)}, c.loop};
        for (GifFrame& f : s.frames)
            f.control = c.control;
        Loaded m;
        Load(m, WriteGif(s));
        EXPECT_EQ(m.texture->pageCount, 2) << c.name;
        EXPECT_EQ(m.texture->loopCount, c.expectedLoop) << c.name;
        EXPECT_EQ(m.texture->totalDuration, c.expectedTotal) << c.name;
    }
}

TEST(GifImport, FramesComposeOnTheCanvasByTheirDisposal)
{
    // An 8 x 8 red frame, then a 2 x 2 frame at (2, 2) whose top-left pixel is transparent (index 3), then a 1 x 1
    // blue frame at (7, 7); the second frame's disposal decides what the third page shows at (2..3, 2..3).
    const struct {
        const char* name;
        int disposal;
        Rgba underFrame2OnPage3;
    } cases[] = {
        {"disposal 0 keeps the frame", 0, kGreen},
        {"disposal 1 keeps the frame", 1, kGreen},
        {"disposal 2 clears it after its page", 2, kClear},
        {"disposal 3 restores what it covered", 3, kRed},
    };
    for (const auto& c : cases) {
        // Index 3 at the frame's top-left pixel is transparent, so (2, 2) keeps the red below; the
        // other three pixels are green.
        GifFrame second{2, 2, 2, 2, {3, 1, 1, 1}};
        second.transparent = 3;
        second.disposal = c.disposal;
        GifShape shape{8, 8, {Full(8, 8, 0), second, GifFrame{7, 7, 1, 1, {2}}}};
        Loaded l;
        Load(l, WriteGif(shape));
        ASSERT_EQ(l.texture->pageCount, 3) << c.name;
        EXPECT_EQ(l.At(1, 0, 0), kRed) << c.name << ": earlier frame around the small one";
        EXPECT_EQ(l.At(1, 2, 2), kRed) << c.name << ": transparent pixel shows the frame below";
        EXPECT_EQ(l.At(1, 3, 3), kGreen) << c.name;
        // On page 3 the second frame's area is green for disposal 0 and 1, fully clear after
        // disposal 2 and red again after disposal 3.
        EXPECT_EQ(l.At(2, 3, 3), c.underFrame2OnPage3) << c.name;
        EXPECT_EQ(l.At(2, 7, 7), kBlue) << c.name;
        EXPECT_EQ(l.At(2, 0, 0), kRed) << c.name;
    }
}

TEST(GifImport, PixelRulesAtTheEdges)
{
    const struct {
        const char* name;
        GifShape shape;
        Rgba atOrigin, atFar; // page 1 at (0, 0) and at (3, 3)
    } cases[] = {
        {"frame reaching past the canvas is clipped", {4, 4, {Full(4, 4, 2), GifFrame{2, 2, 6, 6, {}}}}, kBlue, kRed},
        {"frame wholly outside the canvas", {4, 4, {Full(4, 4, 2), GifFrame{10, 10, 2, 2, {}}}}, kBlue, kBlue},
        {"interlaced frame",
         {4,
          4,
          {Full(4, 4, 2),
           [] {
               // Rows top-down are red, green, red, white; after interlaced writing they must come
               // back at these rows.
               GifFrame f{0, 0, 4, 4, {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 3, 3, 3, 3}};
               f.interlace = true;
               return f;
           }()}},
         kRed,
         kWhite},
        {"no colour table: indices are greys",
         {4, 4, {Full(4, 4, 2), Full(4, 4, 3)}, -1, false},
         Rgba{3, 3, 3, 255},
         Rgba{3, 3, 3, 255}},
    };
    for (const auto& c : cases) {
        Loaded l;
        Load(l, WriteGif(c.shape));
        ASSERT_EQ(l.texture->pageCount, 2) << c.name;
        EXPECT_EQ(l.At(1, 0, 0), c.atOrigin) << c.name;
        EXPECT_EQ(l.At(1, 3, 3), c.atFar) << c.name;
    }
    Loaded grey;
    GifShape interlaced{4, 4, {Full(4, 4, 2), GifFrame{0, 0, 4, 4, {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 3, 3, 3, 3}}}};
    interlaced.frames[1].interlace = true;
    Load(grey, WriteGif(interlaced));
    // Row 1 is green only if the rows written in the order 0, 2, 1, 3 are put back in their
    // places.
    EXPECT_EQ(grey.At(1, 0, 1), kGreen) << "interlaced rows land where they belong";
}

TEST(GifImport, OneFrameIsAStillImage)
{
    // One frame with a delay of 50 and a loop count of 4: as a still image the texture gets
    // neither, so duration and loop count are both 0.
    GifShape shape{6, 6, {Full(6, 6, 1, 50)}, 4};
    Loaded still;
    Load(still, WriteGif(shape));
    ASSERT_TRUE(still.texture->loaded);
    EXPECT_EQ(still.texture->pageCount, 1);
    EXPECT_EQ(still.texture->totalDuration, 0) << "a still image has no duration";
    EXPECT_EQ(still.texture->loopCount, 0);
    EXPECT_EQ(still.At(0, 3, 3), kGreen);

    Loaded bump;
    Load(bump, WriteGif(shape), 1024, Texture::Bump);
    // For a bump texture a still picture is turned into its normal map, so plain green no longer
    // reads back, while the two-frame animation below keeps its colours.
    EXPECT_NE(bump.At(0, 3, 3), kGreen) << "a bump texture holds the normal map of the picture";
    Loaded animatedBump;
    Load(animatedBump, WriteGif(GifShape{6, 6, {Full(6, 6, 1), Full(6, 6, 2)}}), 1024, Texture::Bump);
    EXPECT_EQ(animatedBump.At(0, 3, 3), kGreen) << "animations keep their frames";
}

TEST(GifImport, DamagedAndOversizedFilesLeaveTheTextureUnloaded)
{
    const Bytes good = WriteGif(GifShape{8, 8, {Full(8, 8, 0), Full(8, 8, 1), Full(8, 8, 2)}});
    // The graphic control extensions: the first frame's descriptor follows the first, its data ends at the second.
    std::vector<size_t> controls;
    // The search starts at 25, past the 13-byte header and the 12-byte global table; 0x21 0xF9
    // 0x04 opens each graphic control extension.
    for (size_t i = 25; i + 2 < good.size(); ++i)
        if (good[i] == 0x21 && good[i + 1] == 0xF9 && good[i + 2] == 4) controls.push_back(i);
    ASSERT_EQ(controls.size(), 3u);
    // A control extension is 8 bytes (introducer, label, size, four data bytes, terminator), so
    // the image descriptor 0x2C follows it directly.
    const size_t firstDescriptor = controls[0] + 8, firstFrameEnd = controls[1];
    ASSERT_EQ(good[firstDescriptor], 0x2C);
    // Every prefix either fails or, cut between frames, keeps the whole frames before the cut.
    for (size_t n = 0; n < good.size(); ++n) {
        Loaded l;
        Load(l, Bytes(good.begin(), good.begin() + long(n)));
        // Fewer than 20 bytes cannot hold the header and the first frame's records, so no such
        // prefix may load.
        if (n < 20) {
            EXPECT_FALSE(l.texture->loaded) << "prefix " << n;
        }
        if (l.texture->loaded) {
            EXPECT_LT(l.texture->pageCount, 4) << "prefix " << n;
        } else {
            // A failed load keeps the texture's single page with no texture name.
            EXPECT_EQ(l.texture->pageCount, 1) << "prefix " << n << ": untouched";
            EXPECT_EQ(l.texture->pages[0].textureName, 0u) << "prefix " << n;
        }
    }

    Bytes lzw = good;
    // The descriptor is 10 bytes with no local table, so the byte after it is the LZW minimum code
    // size.
    lzw[firstDescriptor + 10] = 12; // code size of the first frame's data above 8 bits
    Bytes hugeCanvas = good;
    // Bytes 6 to 9 are the canvas width and height, low byte first.
    hugeCanvas[6] = hugeCanvas[7] = hugeCanvas[8] = hugeCanvas[9] = 0xFF; // 65535 x 65535
    Bytes noSize = good;
    noSize[6] = noSize[7] = 0;
    Bytes badRecord = good;
    // The first byte of the second control extension, its 0x21 introducer, is replaced with an
    // unknown record type.
    badRecord[firstFrameEnd] = 0x99;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"frame data of an impossible code size", lzw},
        {"canvas above the cap", hugeCanvas},
        {"canvas of width 0", noSize},
        {"unknown record between frames", badRecord},
        {"header only", Bytes{'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0, 0x3B}},
        {"GIF87 signature cut", Bytes{'G', 'I', 'F', '8', '7'}},
    };
    for (const auto& c : cases) {
        Loaded l;
        Load(l, c.file);
        EXPECT_FALSE(l.texture->loaded) << c.name;
        // None of the damaged files may reach the upload step.
        EXPECT_EQ(l.f.upload.CallsOf("Upload").size(), 0u) << c.name;
    }
}

TEST(GifImport, FrameCountIsCapped)
{
    GifShape shape{1, 1, {}};
    // Each of the 1005 frames has no control extension, so each counts as 100 ms.
    for (int i = 0; i < 1005; ++i)
        shape.frames.push_back(Full(1, 1, uint8_t(i % 3)));
    Loaded l;
    Load(l, WriteGif(shape));
    ASSERT_TRUE(l.texture->loaded);
    // Only the first 1000 frames become pages: 1000 x 100 ms is 100000.
    EXPECT_EQ(l.texture->pageCount, 1000);
    EXPECT_EQ(l.texture->totalDuration, 100000);
}

TEST(GifImport, TheBundlesArrowLoadsAsAnAnimation)
{
    char exe[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    // The build draws the bundle's pictures into Resources at the top of the build tree.
    const std::filesystem::path resources =
        std::filesystem::path(exe).parent_path().parent_path().parent_path() / "Resources";
    ASSERT_TRUE(std::filesystem::exists(resources / "arrow.gif")) << resources;
    FakeUploadCache f;
    f.cache.maxTextureSize = 1024;
    f.cache.resourceFolder = resources.string();
    Texture* arrow = f.cache.Add(BuiltinDropArrow);
    f.cache.Create(arrow, false);
    ASSERT_TRUE(arrow->loaded);
    EXPECT_GT(arrow->pageCount, 1);
    // Every page of the arrow lasts 120 ms.
    EXPECT_EQ(arrow->totalDuration, arrow->pageCount * 120);
    bool moves = false;
    for (int p = 1; p < arrow->pageCount; ++p)
        moves = moves || f.upload.images[arrow->pages[p].textureName] != f.upload.images[arrow->pages[0].textureName];
    EXPECT_TRUE(moves) << "the pages differ";
}

TEST(GifImport, AnimationsPastTheBudgetStayUnloaded)
{
    // Every frame on the canvas counts at the larger of its picture and its page while the file is read; the pages
    // are scaled to the texture size before they are kept.
    auto onePixelFrames = [](int canvas, int frames) {
        GifShape shape{canvas, canvas, {}};
        for (int i = 0; i < frames; ++i)
            shape.frames.push_back(GifFrame{i % canvas, i % canvas, 1, 1, {uint8_t(i % 3)}});
        return WriteGif(shape);
    };
    // One 64 x 64 page takes 16384 bytes of the budget and one 256 x 256 page 262144.
    const uint64_t kSmall = 64 * 64 * 4, kLarge = 256 * 256 * 4;
    const struct {
        const char* name;
        Bytes file;
        int maxTextureSize;
        uint64_t limit;
        int wantPages; // 0: unloaded
        uint64_t wantKept;
    } cases[] = {
        {"64 one-pixel frames on a canvas, budget for 9 pages", onePixelFrames(64, 64), 1024, 10 * kSmall, 0, 0},
        {"the same with a budget for the canvas and 64 pages", onePixelFrames(64, 64), 1024, 65 * kSmall, 64,
         64 * kSmall},
        {"a canvas alone past the budget", onePixelFrames(256, 2), 1024, kLarge - 1, 0, 0},
        {"a large canvas read into small pages", onePixelFrames(256, 64), 32, 65 * kLarge, 64, 64 * 32 * 32 * 4},
        {"the same one frame short of the budget", onePixelFrames(256, 64), 32, 65 * kLarge - 1, 0, 0},
    };
    for (const auto& c : cases) {
        Loaded l;
        l.f.cache.pixels.limit = c.limit;
        Load(l, c.file, c.maxTextureSize);
        EXPECT_EQ(l.texture->loaded, c.wantPages > 0) << c.name;
        EXPECT_EQ(l.texture->loaded ? l.texture->pageCount : 0, c.wantPages) << c.name;
        EXPECT_EQ(l.f.cache.pixels.taken, c.wantKept) << c.name << ": only the pages stay in the budget";
        EXPECT_EQ(l.f.upload.CallsOf("Upload").size(), size_t(c.wantPages)) << c.name;
        // Reset hands every kept page back to the budget.
        l.f.cache.Reset();
        EXPECT_EQ(l.f.cache.pixels.taken, 0u) << c.name;
    }
}
