// Image import: the formats told apart, the texture sizes, decoding JPEG, PNG, BMP and TGA files written in the test
// into bottom-up bitmaps, damaged and oversized files refused whole, and the cache loading textures from files,
// memory and the bundle.
#include "ImageImport.h"

#include "FakeTextureUpload.h"
#include "ImageImportFiles.h"
#include "TextureManager.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

struct BitmapDeleter {
    void operator()(CBitmap* b) const { DeleteObject(b); }
};
using BitmapPtr = std::unique_ptr<CBitmap, BitmapDeleter>;

BitmapPtr Decode(const Bytes& file, const std::string& name, bool powerOfTwo = true, bool half = false,
                 int32_t maxSide = 1024, int32_t* naturalWidth = nullptr, int32_t* naturalHeight = nullptr)
{
    return BitmapPtr(
        DecodeImage(file.data(), file.size(), name, powerOfTwo, half, maxSide, naturalWidth, naturalHeight, nullptr));
}

// Pixel (x, row) of a bitmap, row 0 the lowest row of the picture.
Rgba8 PixelAt(const CBitmap& b, int32_t x, int32_t row)
{
    const uint8_t* p = b.pixels + (size_t(row) * size_t(b.width) + size_t(x)) * 4;
    return Rgba8{p[0], p[1], p[2], p[3]};
}

// A quadrant picture whose bottom-right quarter is half transparent where the format keeps alpha.
Picture QuadrantsWithAlpha(int32_t width, int32_t height, bool alpha)
{
    Picture p = Quadrants(width, height);
    if (alpha)
        for (int32_t y = height / 2; y < height; ++y)
            for (int32_t x = width / 2; x < width; ++x)
                p.Set(x, y, Rgba8{255, 255, 255, 128});
    return p;
}

struct FormatCase {
    const char* name;
    Bytes file;
    const char* fileName;
    bool alpha;    // the format keeps the picture's alpha
    int tolerance; // JPEG is lossy even at quality 100
};

std::vector<FormatCase> Formats(int32_t w, int32_t h)
{
    return {
        {"JPEG", WriteJpeg(QuadrantsWithAlpha(w, h, false)), "a.jpg", false, 6},
        {"PNG", WritePng(QuadrantsWithAlpha(w, h, true)), "a.png", true, 0},
        {"BMP 24 bits", WriteBmp(QuadrantsWithAlpha(w, h, false), 24), "a.bmp", false, 0},
        {"BMP 32 bits", WriteBmp(QuadrantsWithAlpha(w, h, true), 32), "a.bmp", true, 0},
        {"TGA 24 bits from the bottom", WriteTga(QuadrantsWithAlpha(w, h, false), 24, false, false), "a.tga", false, 0},
        {"TGA 32 bits from the top", WriteTga(QuadrantsWithAlpha(w, h, true), 32, false, true), "a.TGA", true, 0},
        {"TGA run-length", WriteTga(QuadrantsWithAlpha(w, h, true), 32, true, false), "a.tga", true, 0},
    };
}

// A temporary folder removed with the fixture.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "ImageImportTest.XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string file = path + "/" + name;
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file;
    }
    std::string path;
};

} // namespace

// ---- Formats and sizes --------------------------------------------------------------------------------------------

TEST(ImageImport, FormatsAreToldByTheirBytesAndTgaByItsName)
{
    const Picture p = Quadrants(4, 4);
    const Bytes jpeg = WriteJpeg(p), png = WritePng(p), bmp = WriteBmp(p, 24), tga = WriteTga(p, 24, false, false);
    Bytes pict(600, 0); // a picture file: 512 bytes of header, then the picture
    pict[522] = 0x00, pict[523] = 0x11, pict[524] = 0x02, pict[525] = 0xFF;
    const Bytes gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    const struct {
        const char* name;
        const Bytes& file;
        const char* fileName;
        ImageFormat want;
    } cases[] = {
        {"JPEG", jpeg, "a.jpg", ImageFormat::Jpeg},
        {"JPEG named as PNG", jpeg, "a.png", ImageFormat::Jpeg},
        {"PNG without a name", png, "", ImageFormat::Png},
        {"BMP", bmp, "a.bmp", ImageFormat::Bmp},
        {"TGA", tga, "dir/a.tga", ImageFormat::Tga},
        {"TGA in capitals", tga, "A.TGA", ImageFormat::Tga},
        {"TGA without a name", tga, "", ImageFormat::Tga},
        {"TGA named as JPEG", tga, "a.jpg", ImageFormat::Unknown},
        {"picture file", pict, "a.pct", ImageFormat::Unknown},
        {"picture file named as TGA", pict, "a.tga", ImageFormat::Unknown},
        {"GIF", gif, "a.gif", ImageFormat::Unknown},
        {"empty", Bytes(), "a.png", ImageFormat::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageFormatOf(c.file.data(), c.file.size(), c.fileName), c.want) << c.name;
}

TEST(ImageImport, TextureSizesFollowPowerOfTwoLimitAndHalf)
{
    const struct {
        int32_t w, h;
        bool powerOfTwo, half;
        int32_t maxSide, wantW, wantH;
    } cases[] = {
        {300, 200, true, false, 1024, 512, 256}, {300, 200, true, true, 1024, 256, 128},
        {300, 200, true, false, 256, 256, 256},  {300, 200, true, true, 256, 128, 128},
        {1, 1, true, true, 1024, 1, 1},          {1, 7, true, true, 1024, 1, 4},
        {256, 256, true, false, 1024, 256, 256}, {257, 64, true, false, 0, 512, 64},
        {300, 200, false, false, 64, 300, 200},  {300, 201, false, true, 64, 150, 100},
    };
    for (const auto& c : cases) {
        int32_t w = 0, h = 0;
        TextureSize(c.w, c.h, c.powerOfTwo, c.half, c.maxSide, w, h);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h << " pow2 " << c.powerOfTwo << " half " << c.half << " max "
                              << c.maxSide;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h << " pow2 " << c.powerOfTwo << " half " << c.half << " max "
                              << c.maxSide;
    }
}

// ---- Decoding -----------------------------------------------------------------------------------------------------

TEST(ImageImport, EveryFormatDecodesBottomUpWithItsNaturalSize)
{
    for (const FormatCase& c : Formats(16, 8)) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        int32_t nw = 0, nh = 0;
        BitmapPtr b = Decode(c.file, c.fileName, true, false, 1024, &nw, &nh);
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(nw, 16) << c.name;
        EXPECT_EQ(nh, 8) << c.name;
        ASSERT_EQ(b->width, 16) << c.name;
        ASSERT_EQ(b->height, 8) << c.name;
        const Rgba8 corner{255, 255, 255, uint8_t(c.alpha ? 128 : 255)};
        EXPECT_TRUE(Near(PixelAt(*b, 2, 1), kBlue, c.tolerance)) << c.name << ": the first row is the lowest";
        EXPECT_TRUE(Near(PixelAt(*b, 13, 1), corner, c.tolerance)) << c.name;
        EXPECT_TRUE(Near(PixelAt(*b, 2, 6), kRed, c.tolerance)) << c.name;
        EXPECT_TRUE(Near(PixelAt(*b, 13, 6), kGreen, c.tolerance)) << c.name;
    }
}

TEST(ImageImport, ScaledPicturesKeepTheirAreasAndColours)
{
    const Bytes png = WritePng(Quadrants(300, 200));
    const struct {
        const char* name;
        bool half;
        int32_t maxSide, w, h;
    } cases[] = {
        {"grown to powers of two", false, 1024, 512, 256},
        {"grown, then halved", true, 1024, 256, 128},
        {"shrunk to the limit", false, 64, 64, 64},
        {"shrunk to the limit, then halved", true, 64, 32, 32},
    };
    for (const auto& c : cases) {
        int32_t nw = 0, nh = 0;
        BitmapPtr b = Decode(png, "a.png", true, c.half, c.maxSide, &nw, &nh);
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(nw, 300) << c.name;
        EXPECT_EQ(nh, 200) << c.name;
        ASSERT_EQ(b->width, c.w) << c.name;
        ASSERT_EQ(b->height, c.h) << c.name;
        const int32_t qx = c.w / 4, qy = c.h / 4;
        EXPECT_EQ(PixelAt(*b, qx, qy), kBlue) << c.name;
        EXPECT_EQ(PixelAt(*b, c.w - 1 - qx, qy), kWhite) << c.name;
        EXPECT_EQ(PixelAt(*b, qx, c.h - 1 - qy), kRed) << c.name;
        EXPECT_EQ(PixelAt(*b, c.w - 1 - qx, c.h - 1 - qy), kGreen) << c.name;
        EXPECT_EQ(PixelAt(*b, 0, 0), kBlue) << c.name << ": edges hold their colour";
        EXPECT_EQ(PixelAt(*b, c.w - 1, c.h - 1), kGreen) << c.name;
    }
}

TEST(ImageImport, EveryCutFileIsRefusedWhole)
{
    for (const FormatCase& c : Formats(8, 8)) {
        ASSERT_TRUE(Decode(c.file, c.fileName)) << c.name;
        for (size_t length = 0; length < c.file.size(); ++length) {
            const Bytes cut(c.file.begin(), c.file.begin() + std::ptrdiff_t(length));
            int32_t nw = -1, nh = -1;
            EXPECT_FALSE(Decode(cut, c.fileName, true, false, 1024, &nw, &nh))
                << c.name << " cut to " << length << " of " << c.file.size() << " bytes";
            EXPECT_EQ(nw, 0) << c.name;
            EXPECT_EQ(nh, 0) << c.name;
        }
    }
}

namespace
{

void PatchBe16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v >> 8), b[at + 1] = uint8_t(v);
}
void PatchLe32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void PatchBe32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// A PNG whose header claims another size, its checksum made right again.
Bytes PngSized(uint32_t w, uint32_t h)
{
    Bytes b = WritePng(Quadrants(4, 4));
    PatchBe32(b, 16, w);
    PatchBe32(b, 20, h);
    PatchBe32(b, 29, uint32_t(crc32(0, b.data() + 12, 17)));
    return b;
}

// A JPEG whose frame header claims another size.
Bytes JpegSized(uint32_t w, uint32_t h)
{
    Bytes b = WriteJpeg(Quadrants(8, 8));
    for (size_t i = 2; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            PatchBe16(b, i + 5, h);
            PatchBe16(b, i + 7, w);
            break;
        }
    return b;
}

Bytes BmpSized(uint32_t w, uint32_t h)
{
    Bytes b = WriteBmp(Quadrants(4, 4), 32);
    PatchLe32(b, 18, w);
    PatchLe32(b, 22, h);
    return b;
}

Bytes TgaSized(uint32_t w, uint32_t h, bool runLength)
{
    Bytes b = WriteTga(Quadrants(4, 4), 32, runLength, false);
    b[12] = uint8_t(w), b[13] = uint8_t(w >> 8), b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
    return b;
}

} // namespace

// Each of these would need gigabytes or reads past the end; the sanitizer build aborts on either.
TEST(ImageImport, OversizedAndDamagedFilesGiveNoBitmap)
{
    Bytes pngBadData = WritePng(Quadrants(8, 8));
    pngBadData[pngBadData.size() - 20] ^= 0x55; // inside the image data: its checksum fails
    Bytes bmpFarPixels = WriteBmp(Quadrants(4, 4), 32);
    PatchLe32(bmpFarPixels, 10, 1u << 30); // pixel data beyond the file
    Bytes tgaMapOnTrueColour = WriteTga(Quadrants(4, 4), 32, false, false);
    tgaMapOnTrueColour[1] = 1, tgaMapOnTrueColour[5] = 0xFF, tgaMapOnTrueColour[6] = 0xFF, tgaMapOnTrueColour[7] = 32;
    Bytes jpegHalf = WriteJpeg(Quadrants(8, 8));
    jpegHalf.resize(jpegHalf.size() / 2);
    const struct {
        const char* name;
        Bytes file;
        const char* fileName;
    } cases[] = {
        {"JPEG of 65500 x 65500", JpegSized(65500, 65500), "a.jpg"},
        {"PNG of 20000 x 20000", PngSized(20000, 20000), "a.png"},
        {"PNG of 8192 x 8193, one row over the cap", PngSized(8192, 8193), "a.png"},
        {"BMP of 30000 x 30000", BmpSized(30000, 30000), "a.bmp"},
        {"BMP of 2^31 - 1 wide", BmpSized(0x7FFFFFFF, 1), "a.bmp"},
        {"TGA run-length of 65535 x 65535", TgaSized(65535, 65535, true), "a.tga"},
        {"TGA raw claiming more rows than it holds", TgaSized(4, 400, false), "a.tga"},
        {"TGA with a colour map it does not hold", tgaMapOnTrueColour, "a.tga"},
        {"PNG with damaged image data", pngBadData, "a.png"},
        {"BMP whose pixels lie past the end", bmpFarPixels, "a.bmp"},
        {"JPEG cut in the middle", jpegHalf, "a.jpg"},
        {"BMP of width 0", BmpSized(0, 4), "a.bmp"},
    };
    for (const auto& c : cases) {
        int32_t nw = -1, nh = -1;
        EXPECT_FALSE(Decode(c.file, c.fileName, true, false, 1024, &nw, &nh)) << c.name;
        EXPECT_EQ(nw, 0) << c.name;
        EXPECT_EQ(nh, 0) << c.name;
    }
}

namespace
{

// A BMP header followed by the given number of data bytes (zeros, black pixels).
Bytes BmpWithData(int32_t width, int32_t height, int bits, uint32_t compression, size_t dataBytes)
{
    Bytes b = BmpHeader(width, height, bits, compression, uint32_t(dataBytes));
    b.resize(b.size() + dataBytes, 0);
    return b;
}

// The oldest BMP header: 16-bit sides and no compression field.
Bytes CoreBmp(uint16_t width, uint16_t height, size_t dataBytes)
{
    Bytes b{'B', 'M'};
    Put32(b, uint32_t(26 + dataBytes));
    Put32(b, 0);
    Put32(b, 26);
    Put32(b, 12);
    Put16(b, width);
    Put16(b, height);
    Put16(b, 1);
    Put16(b, 24);
    b.resize(b.size() + dataBytes, 0);
    return b;
}

} // namespace

// What a BMP header declares is held to the data the file holds before anything is allocated: a header declaring a
// huge picture over a few bytes costs no more than those bytes (no budget here to stop it first).
TEST(ImageImport, BmpHeadersAreHeldToTheDataTheirFilesHold)
{
    const size_t kRow5 = 16; // 5 pixels of 3 bytes, padded to 4
    const struct {
        const char* name;
        Bytes file;
        bool decoded;
    } cases[] = {
        {"55-byte header declaring 4096 x 16000", HostileBmpHeader(), false},
        {"oldest header declaring 4096 x 16000", CoreBmp(4096, 16000, 1), false},
        {"run-length header declaring 4096 x 16000 over 64 bytes", BmpWithData(4096, 16000, 8, 1, 64), false},
        {"5 x 3 with every padded row", BmpWithData(5, 3, 24, 0, 3 * kRow5), true},
        {"5 x 3 without the last row's padding", BmpWithData(5, 3, 24, 0, 3 * kRow5 - 1), false},
        {"oldest header, 5 x 3", CoreBmp(5, 3, 3 * kRow5), true},
    };
    for (const auto& c : cases) {
        int32_t nw = -1, nh = -1;
        const BitmapPtr b = Decode(c.file, "a.bmp", false, false, 0, &nw, &nh);
        EXPECT_EQ(b != nullptr, c.decoded) << c.name;
        EXPECT_EQ(nw, c.decoded ? 5 : 0) << c.name;
        EXPECT_EQ(nh, c.decoded ? 3 : 0) << c.name;
    }
    EXPECT_EQ(HostileBmpHeader().size(), 55u);
}

// ---- The cache's loaders ------------------------------------------------------------------------------------------

TEST(ImageImport, CreateReadsALocalFileIntoOnePage)
{
    TempFolder folder;
    const std::string file = folder.Write("pics/room wall.png", WritePng(Quadrants(300, 200)));
    const struct {
        bool half;
        int32_t maxSide, w, h;
    } cases[] = {{false, 1024, 512, 256}, {true, 1024, 256, 128}, {false, 256, 256, 256}, {true, 256, 128, 128}};
    for (const auto& c : cases) {
        FakeUploadCache f;
        f.cache.maxTextureSize = c.maxSide;
        Texture* t = f.cache.Add("http://example.com/room wall.png", false);
        t->path = file;
        t->totalDuration = 500;
        f.cache.Create(t, c.half);
        ASSERT_TRUE(t->loaded) << c.w;
        ASSERT_EQ(t->pageCount, 1);
        const Page& page = t->pages[0];
        EXPECT_EQ(page.width, c.w);
        EXPECT_EQ(page.height, c.h);
        EXPECT_EQ(page.imageWidth, 300) << "the page keeps the natural size";
        EXPECT_EQ(page.imageHeight, 200);
        EXPECT_EQ(t->totalDuration, 0) << "a still image";
        EXPECT_EQ(f.upload.CallsOf("Upload"),
                  (std::vector<std::string>{"Upload(1," + std::to_string(c.w) + "," + std::to_string(c.h) + ",0)"}));
    }
}

TEST(ImageImport, ImagesThatCannotBeReadLeaveTheTextureUnloaded)
{
    TempFolder folder;
    Bytes pict(600, 0);
    pict[522] = 0x00, pict[523] = 0x11, pict[524] = 0x02, pict[525] = 0xFF;
    const Bytes png = WritePng(Quadrants(8, 8));
    const struct {
        const char* name;
        std::string path;
        std::string title;
    } cases[] = {
        {"missing file", folder.path + "/none.png", ""},
        {"picture file", folder.Write("a.pct", pict), ""},
        {"GIF (read with movies)", folder.Write("a.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}), ""},
        {"cut PNG", folder.Write("cut.png", Bytes(png.begin(), png.end() - 30)), ""},
        {"empty file", folder.Write("empty.png", Bytes()), ""},
        {"a folder", folder.path, ""},
        {"a URL as title", "", "http://example.com/a.png"},
        {"nothing to go by", "", ""},
    };
    for (const auto& c : cases) {
        FakeUploadCache f;
        f.cache.maxTextureSize = 1024;
        Texture* t = f.cache.Add();
        t->path = c.path;
        t->title = c.title;
        f.cache.Create(t, false);
        EXPECT_FALSE(t->loaded) << c.name;
        EXPECT_EQ(t->pageCount, 1) << c.name;
        EXPECT_EQ(t->pages[0].textureName, 0u) << c.name;
        EXPECT_TRUE(f.upload.calls.empty()) << c.name;
    }
}

TEST(ImageImport, BufferImagesAreToldByTheTitlesFileName)
{
    const Bytes tga = WriteTga(Quadrants(4, 4), 24, false, false);
    const Bytes jpeg = WriteJpeg(Quadrants(4, 4));
    const struct {
        const char* name;
        const Bytes& bytes;
        const char* title;
        bool loads;
    } cases[] = {
        {"TGA behind a folder path", tga, "maps\\floor.tga", true},
        {"untitled TGA", tga, nullptr, true},
        {"TGA titled as JPEG", tga, "floor.jpg", false},
        {"JPEG titled as TGA", jpeg, "floor.tga", true},
    };
    for (const auto& c : cases) {
        FakeUploadCache f;
        f.cache.maxTextureSize = 1024;
        Texture* t = c.title ? f.cache.Add(c.title, false) : f.cache.Add();
        f.cache.CreateFromBuffer(t, c.bytes.data(), c.bytes.size(), false);
        EXPECT_EQ(t->loaded, c.loads) << c.name;
        EXPECT_EQ(t->pages[0].width, c.loads ? 4 : 0) << c.name;
    }
}

TEST(ImageImport, BumpTexturesHoldANormalMapAfterLoading)
{
    const Bytes grey = WritePng(Filled(4, 4, Rgba8{90, 90, 90, 255}));
    for (int32_t type : {int32_t(Texture::Base), int32_t(Texture::Bump)}) {
        FakeUploadCache f;
        f.cache.maxTextureSize = 1024;
        Texture* t = f.cache.Add("grey.png", false);
        t->type = type;
        f.cache.CreateFromBuffer(t, grey.data(), grey.size(), false);
        ASSERT_TRUE(t->loaded);
        const std::vector<uint8_t>& level0 = f.upload.images[t->pages[0].textureName];
        ASSERT_EQ(level0.size(), 64u);
        const Rgba8 want = type == Texture::Bump ? Rgba8{127, 127, 255, 255} : Rgba8{90, 90, 90, 255};
        for (size_t i = 0; i < level0.size(); i += 4)
            ASSERT_EQ((Rgba8{level0[i], level0[i + 1], level0[i + 2], level0[i + 3]}), want) << "type " << type;
    }
}

TEST(ImageImport, BuiltinImagesComeFromTheBundleFolder)
{
    const struct {
        int32_t id;
        bool loads;
    } cases[] = {{BuiltinBumpRef, true},
                 {BuiltinParticle, true},
                 {BuiltinSplash, true},
                 {BuiltinGuide, true},
                 {BuiltinDropArrow, true}};
    for (const auto& c : cases) {
        FakeUploadCache f;
        f.cache.maxTextureSize = 4096;
        f.cache.resourceFolder = KUB_RESOURCES_DIR;
        Texture* t = f.cache.Add(c.id);
        f.cache.Create(t, false);
        EXPECT_EQ(t->loaded, c.loads) << c.id;
        if (c.loads) {
            EXPECT_GT(t->pages[0].imageWidth, 0) << c.id;
        }

        FakeUploadCache withoutBundle;
        Texture* orphan = withoutBundle.cache.Add(c.id);
        withoutBundle.cache.Create(orphan, false);
        EXPECT_FALSE(orphan->loaded) << c.id << " without a resource folder";
    }
}

TEST(ImageImport, PanelPicturesComeFromTheControlFolderInAnyCase)
{
    TempFolder folder;
    folder.Write("control/CamIcon.PNG", WritePng(Quadrants(4, 4)));
    folder.Write("secret.png", WritePng(Quadrants(4, 4)));
    const struct {
        const char* title;
        bool loads;
    } cases[] = {{"camicon.png", true}, {"CAMICON.PNG", true}, {"../secret.png", false}, {"anchor.png", false}};
    for (const auto& c : cases) {
        FakeUploadCache f;
        f.cache.maxTextureSize = 1024;
        f.cache.resourceFolder = folder.path;
        Texture* t = f.cache.Add(c.title, true);
        f.cache.Create(t, false);
        EXPECT_EQ(t->loaded, c.loads) << c.title;
    }
}

TEST(ImageImport, PictureFilesKeepTheirNaturalSizeUnlessAsked)
{
    TempFolder folder;
    const std::string file = folder.Write("form.bmp", WriteBmp(Quadrants(300, 200), 24));
    TextureManager cache;
    cache.maxTextureSize = 1024;
    BitmapPtr natural(cache.LoadPictureFile(file, false, false));
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->width, 300);
    EXPECT_EQ(natural->height, 200);
    EXPECT_EQ(PixelAt(*natural, 0, 0), kBlue);
    BitmapPtr scaled(cache.LoadPictureFile(file, true, true));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->width, 256);
    EXPECT_EQ(scaled->height, 128);
    EXPECT_EQ(cache.LoadPictureFile(folder.path + "/none.bmp", false, false), nullptr);
    EXPECT_EQ(cache.LoadPictureFile("", false, false), nullptr);
}

// ---- The pixel budget ---------------------------------------------------------------------------------------------

namespace
{

// Bytes of the pages of the cache's loaded textures, and how many are loaded.
uint64_t PageBytes(const TextureManager& cache, int* loaded)
{
    uint64_t bytes = 0;
    *loaded = 0;
    for (const Texture* t = cache.textures; t; t = t->next) {
        if (!t->loaded) continue;
        ++*loaded;
        for (int i = 0; i < t->pageCount; ++i)
            bytes += uint64_t(t->pages[i].width) * uint64_t(t->pages[i].height) * 4;
    }
    return bytes;
}

} // namespace

TEST(ImageImport, DecodingNeedsRoomForItsPicturesAndKeepsNoneOfTheBudget)
{
    const struct {
        const char* name;
        Bytes file;
        const char* fileName;
        uint64_t need; // the bitmap, and the natural picture it is read through when scaled or read by stb_image
    } cases[] = {
        {"PNG read at its own size", WritePng(Quadrants(64, 32)), "a.png", 64 * 32 * 4},
        {"PNG scaled from its natural size", WritePng(Quadrants(300, 200)), "a.png", (512 * 256 + 300 * 200) * 4},
        {"BMP read through stb_image", WriteBmp(Quadrants(64, 32), 24), "a.bmp", 2 * 64 * 32 * 4},
        {"TGA read through stb_image and scaled", WriteTga(Quadrants(48, 48), 32, false, false), "a.tga",
         (64 * 64 + 2 * 48 * 48) * 4},
    };
    for (const auto& c : cases) {
        for (const uint64_t limit : {c.need - 1, c.need}) {
            PixelBudget budget;
            budget.limit = limit;
            BitmapPtr b(
                DecodeImage(c.file.data(), c.file.size(), c.fileName, true, false, 1024, nullptr, nullptr, &budget));
            EXPECT_EQ(b != nullptr, limit == c.need) << c.name << " with a budget of " << limit;
            EXPECT_EQ(budget.taken, 0u) << c.name << " with a budget of " << limit;
        }
    }
}

TEST(ImageImport, TexturesPastTheBudgetStayUnloaded)
{
    const Bytes png = WritePng(Quadrants(64, 64)); // a page of 16 KiB
    const struct {
        const char* name;
        Bytes file;
        int textures;   // materials naming the file, each a texture of its own
        uint64_t limit; // 0: the player's
        bool half;
        int wantLoaded; // the first ones
    } cases[] = {
        {"twelve materials naming one PNG", png, 12, 4 * 16384, false, 4},
        {"one byte short of the fourth", png, 12, 4 * 16384 - 1, false, 3},
        {"at half size", png, 12, 4 * 16384, true, 12},
        {"a picture alone past the budget", png, 1, 16383, false, 0},
        {"a BMP header declaring 4096 x 16000", BmpSized(4096, 16000), 1, 0, false, 0},
        {"a BMP whose page fits, but not with the picture stb_image reads it into", WriteBmp(Quadrants(64, 64), 24), 1,
         2 * 16384 - 1, false, 0},
    };
    for (const auto& c : cases) {
        FakeUploadCache f;
        f.cache.maxTextureSize = 1024;
        if (c.limit) f.cache.pixels.limit = c.limit;
        for (int i = 0; i < c.textures; ++i) {
            Texture* t = f.cache.Add(("m" + std::to_string(i) + "/wall.png").c_str(), false);
            f.cache.CreateFromBuffer(t, c.file.data(), c.file.size(), c.half);
            EXPECT_EQ(t->loaded, i < c.wantLoaded) << c.name << ": texture " << i;
        }
        int loaded = 0;
        const uint64_t kept = PageBytes(f.cache, &loaded);
        EXPECT_EQ(loaded, c.wantLoaded) << c.name;
        EXPECT_EQ(f.cache.pixels.taken, kept) << c.name << ": the budget holds what the pages keep";
        EXPECT_LE(kept, f.cache.pixels.limit) << c.name;
        f.cache.Reset();
        EXPECT_EQ(f.cache.pixels.taken, 0u) << c.name << ": every page gave its pixels back";
    }
}

TEST(ImageImport, EachCacheHasABudgetOfItsOwnThatReleasedPagesReturnTo)
{
    const Bytes png = WritePng(Quadrants(64, 64));
    FakeUploadCache first, second; // two players
    for (FakeUploadCache* f : {&first, &second}) {
        f->cache.maxTextureSize = 1024;
        f->cache.pixels.limit = 16384; // one page
    }
    auto load = [&png](FakeUploadCache& f, const char* title) {
        Texture* t = f.cache.Add(title, false);
        f.cache.CreateFromBuffer(t, png.data(), png.size(), false);
        return t;
    };
    Texture* wall = load(first, "wall.png");
    EXPECT_TRUE(wall->loaded);
    EXPECT_FALSE(load(first, "floor.png")->loaded) << "the first player's budget is spent";
    EXPECT_TRUE(load(second, "wall.png")->loaded) << "the second player's is its own";
    wall->GenPages(1);
    EXPECT_EQ(first.cache.pixels.taken, 0u) << "pages made anew give the old ones' pixels back";
    EXPECT_TRUE(load(first, "ceiling.png")->loaded);
    first.cache.Reset();
    EXPECT_EQ(first.cache.pixels.taken, 0u);
    EXPECT_EQ(second.cache.pixels.taken, 16384u);
    EXPECT_TRUE(load(first, "floor.png")->loaded) << "a reset cache has its whole budget again";
}
