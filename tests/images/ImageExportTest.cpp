// Image export: every format written and read back (size, colours at known places, mean colour), the extension and
// size rules, the JPEG quality levels, base64 text of an export with and without line breaks.
#include "ImageExport.h"

#include "ImageImport.h"
#include "ImageImportFiles.h"
#include "TextureManager.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

// The picture as the frame buffer reads it back: rows bottom-up.
Bytes BottomUp(const Picture& p)
{
    // Flipping is its own inverse, so the same function turns top-down into bottom-up and back.
    Bytes out(p.rgba.size());
    const size_t row = size_t(p.width) * 4;
    for (int32_t y = 0; y < p.height; ++y)
        std::memcpy(out.data() + size_t(p.height - 1 - y) * row, p.rgba.data() + size_t(y) * row, row);
    return out;
}

// Quadrants whose alpha is anything but opaque, as a frame buffer may hold.
Picture SeeThroughQuadrants(int32_t w, int32_t h)
{
    Picture p = Quadrants(w, h);
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = uint8_t(i % 7 * 20);
    return p;
}

// A decoded file as a top-down picture; width 0 when it could not be read.
Picture ReadWithImporter(const Bytes& file, const char* name)
{
    Picture p;
    int32_t w = 0, h = 0;
    // The bitmap is freed through DeleteObject whatever path the function leaves by.
    std::unique_ptr<CBitmap, int (*)(CBitmap*)> b(
        DecodeImage(file.data(), file.size(), name, false, false, 0, &w, &h, nullptr), &DeleteObject);
    if (!b) return p;
    p.width = b->width;
    p.height = b->height;
    // The copy takes w x h pixels from the sizes DecodeImage reported.
    p.rgba.assign(b->pixels, b->pixels + size_t(w) * size_t(h) * 4);
    return Picture{p.width, p.height, BottomUp(p)}; // bottom-up to top-down is the same flip
}

struct MemoryReader {
    const Bytes* bytes;
    size_t at = 0;
    static int Read(GifFileType* gif, GifByteType* out, int n)
    {
        auto* r = static_cast<MemoryReader*>(gif->UserData);
        // Near the end fewer than n bytes are copied, and the shorter count is what giflib
        // receives.
        const size_t take = std::min(size_t(n), r->bytes->size() - r->at);
        std::memcpy(out, r->bytes->data() + r->at, take);
        r->at += take;
        return int(take);
    }
};

Picture ReadGif(const Bytes& file)
{
    Picture p;
    MemoryReader reader{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, &MemoryReader::Read, &error);
    if (!gif) return p;
    // Only a file with exactly one image is read; anything else leaves width 0.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        const SavedImage& image = gif->SavedImages[0];
        // A frame's local table, when present, wins over the global table.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        p = Filled(gif->SWidth, gif->SHeight, Rgba8{0, 0, 0, 0});
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x) {
                const GifColorType c = map->Colors[image.RasterBits[size_t(y) * size_t(p.width) + size_t(x)]];
                p.Set(x, y, Rgba8{c.Red, c.Green, c.Blue, 255});
            }
    }
    DGifCloseFile(gif, &error);
    return p;
}

Picture ReadTiff(const Bytes& file)
{
    Picture p;
    // libtiff here reads from a path, so the bytes go to a temporary file named by the process id
    // and removed afterwards.
    const fs::path path = fs::temp_directory_path() / ("export_" + std::to_string(::getpid()) + ".tif");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff) {
        uint32_t w = 0, h = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
        std::vector<uint32_t> raster(size_t(w) * h);
        // The raster comes back top-left first; TIFFGetR, TIFFGetG, TIFFGetB and TIFFGetA unpack
        // each packed pixel.
        if (TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            p = Filled(int32_t(w), int32_t(h), Rgba8{0, 0, 0, 0});
            for (size_t i = 0; i < raster.size(); ++i)
                p.Set(int32_t(i % w), int32_t(i / w),
                      Rgba8{uint8_t(TIFFGetR(raster[i])), uint8_t(TIFFGetG(raster[i])), uint8_t(TIFFGetB(raster[i])),
                            uint8_t(TIFFGetA(raster[i]))});
        }
        TIFFClose(tiff);
    }
    fs::remove(path);
    return p;
}

Rgba8 Mean(const Picture& p)
{
    uint64_t sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < p.rgba.size(); ++i)
        sum[i % 4] += p.rgba[i];
    const uint64_t n = uint64_t(p.width) * uint64_t(p.height);
    // Integer means per channel over width x height pixels.
    return Rgba8{uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), uint8_t(sum[3] / n)};
}

// The file's picture against the quadrants it was made from: size, the centre of each quadrant, opaque, and the
// mean colour.
void ExpectQuadrants(const Picture& got, int32_t w, int32_t h, int tolerance, const std::string& name)
{
    ASSERT_EQ(got.width, w) << name;
    ASSERT_EQ(got.height, h) << name;
    // Each quadrant is sampled at its centre, so JPEG blur along the borders does not matter.
    EXPECT_TRUE(Near(got.At(w / 4, h / 4), kRed, tolerance)) << name << ": top left";
    EXPECT_TRUE(Near(got.At(3 * w / 4, h / 4), kGreen, tolerance)) << name << ": top right";
    EXPECT_TRUE(Near(got.At(w / 4, 3 * h / 4), kBlue, tolerance)) << name << ": bottom left";
    EXPECT_TRUE(Near(got.At(3 * w / 4, 3 * h / 4), kWhite, tolerance)) << name << ": bottom right";
    // The expected mean comes from the opaque quadrants, so a file whose alpha is not 255 fails
    // here.
    EXPECT_TRUE(Near(Mean(got), Mean(Quadrants(w, h)), tolerance)) << name << ": mean colour";
}

struct ExportCase {
    const char* name;
    ImageFileFormat format;
    const char* importerName; // for the importer of still images; null where the test reads it itself
    int tolerance;
};

const ExportCase kFormats[] = {
    {"bmp", ImageFileFormat::Bmp, "a.bmp", 0}, {"jpg", ImageFileFormat::Jpeg, "a.jpg", 8},
    {"png", ImageFileFormat::Png, "a.png", 0}, {"tga", ImageFileFormat::Tga, "a.tga", 0},
    {"gif", ImageFileFormat::Gif, nullptr, 0}, {"tiff", ImageFileFormat::Tiff, nullptr, 0},
};

Picture ReadBack(const ExportCase& c, const Bytes& file)
{
    if (c.importerName) return ReadWithImporter(file, c.importerName);
    return c.format == ImageFileFormat::Gif ? ReadGif(file) : ReadTiff(file);
}

struct TempFolder {
    std::string path;
    TempFolder()
    {
        char name[] = "/tmp/kub-export-XXXXXX";
        // mkdtemp replaces the X's in place and creates the folder; the destructor removes it with
        // everything inside.
        path = mkdtemp(name);
    }
    ~TempFolder() { fs::remove_all(path); }
};

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture with detail everywhere, so that each JPEG quality gives a file of its own size.
Picture Noise(int32_t w, int32_t h)
{
    Picture p = Filled(w, h, kWhite);
    uint32_t state = 12345;
    for (size_t i = 0; i < p.rgba.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // Each byte is its column times 3 plus a random 0 to 63; for a width of 64 the largest is
        // 63*3 + 63 = 252, so nothing wraps.
        p.rgba[i] = uint8_t((i / 4 % size_t(w)) * 3 + (state >> 24) / 4);
    }
    return p;
}

} // namespace

TEST(ImageExport, EveryFormatReadsBackAsThePictureTopDownAndOpaque)
{
    const int32_t w = 40, h = 30;
    const Picture picture = SeeThroughQuadrants(w, h);
    for (const ExportCase& c : kFormats) {
        const Bytes pixels = BottomUp(picture);
        Bytes file;
        ASSERT_TRUE(EncodeImageFile(c.format, pixels.data(), w, h, 100, &file)) << c.name;
        // The encoder must neither flip nor make opaque the caller's buffer.
        EXPECT_EQ(pixels, BottomUp(picture)) << c.name << ": the encoder leaves its input alone";
        ExpectQuadrants(ReadBack(c, file), w, h, c.tolerance, c.name);
    }
}

TEST(ImageExport, FormatNamesIgnoreCaseAndKnowNoTiff)
{
    const struct {
        const char* name;
        bool known;
        ImageFileFormat format;
    } cases[] = {
        {"bmp", true, ImageFileFormat::Bmp},
        {"JPG", true, ImageFileFormat::Jpeg},
        {"jpeg", true, ImageFileFormat::Jpeg},
        {"Gif", true, ImageFileFormat::Gif},
        {"PNG", true, ImageFileFormat::Png},
        {"tGa", true, ImageFileFormat::Tga},
        {"tif", false, {}},
        {"tiff", false, {}},
        {"", false, {}},
        {"jpgx", false, {}},
        {"jp", false, {}},
        {nullptr, false, {}},
    };
    for (const auto& c : cases) {
        // Tiff is never the answer for a known name, so a correct result proves the call wrote it.
        ImageFileFormat format = ImageFileFormat::Tiff;
        EXPECT_EQ(ImageFileFormatFromName(c.name, &format), c.known) << (c.name ? c.name : "null");
        if (c.known) {
            EXPECT_EQ(format, c.format) << c.name;
        }
    }
}

TEST(ImageExport, SaveRawBitsToFileTakesTheFormatFromTheLastExtension)
{
    TempFolder folder;
    const int32_t w = 16, h = 12;
    const struct {
        const char* name;
        const char* file;
        const char* importerName; // null: nothing may be written
    } cases[] = {
        {"JPG in capitals", "view.JPG", "a.jpg"},
        {"jpeg", "view.jpeg", "a.jpg"},
        {"png after another dot", "view.v2.png", "a.png"},
        {"bmp", "view.bmp", "a.bmp"},
        {"tga", "view.tga", "a.tga"},
        {"tif", "view.tif", nullptr},
        {"dot at the end", "view.", nullptr},
        {"no extension", "view", nullptr},
        {"extension in the folder only", "dir.png/view", nullptr},
    };
    // A folder named dir.png makes sure an extension is read from the file name only.
    fs::create_directory(folder.path + "/dir.png");
    for (const auto& c : cases) {
        const std::string path = folder.path + "/" + c.file;
        Bytes pixels = BottomUp(SeeThroughQuadrants(w, h));
        const bool saved = TextureManager::SaveRawBitsToFile(path.c_str(), pixels.data(), w, h, 100);
        EXPECT_EQ(saved, c.importerName != nullptr) << c.name;
        if (!c.importerName) {
            EXPECT_FALSE(fs::exists(path)) << c.name;
            continue;
        }
        ExpectQuadrants(ReadWithImporter(ReadFile(path), c.importerName), w, h, 8, c.name);
        bool opaque = true;
        for (size_t i = 3; i < pixels.size(); i += 4)
            opaque = opaque && pixels[i] == 255;
        // Unlike EncodeImageFile, SaveRawBitsToFile sets the alpha of the caller's pixels to 255.
        EXPECT_TRUE(opaque) << c.name << ": the caller's pixels are made opaque";
    }
    Bytes pixels = BottomUp(Quadrants(w, h));
    EXPECT_FALSE(TextureManager::SaveRawBitsToFile((folder.path + "/none/view.jpg").c_str(), pixels.data(), w, h, 100))
        << "a folder that does not exist";
    EXPECT_FALSE(TextureManager::SaveRawBitsToFile(nullptr, pixels.data(), w, h, 100));
}

TEST(ImageExport, SizesAreRefusedAtZeroOrBelowAndAboveTheLargestCapture)
{
    const struct {
        const char* name;
        int32_t w, h;
        bool allowed;
    } cases[] = {
        {"1 x 1", 1, 1, true},
        {"largest capture", 3200, 3360, true},
        {"one row more", 3200, 3361, false},
        {"wide and low within the pixels", 65535, 2, true},
        {"a side above 16 bits", 65536, 1, false},
        {"zero width", 0, 10, false},
        {"zero height", 10, 0, false},
        {"negative", -4, -4, false},
        {"product wraps in 32 bits", 65536, 65536, false},
    };
    Bytes pixels(size_t(3200) * 3360 * 4, 200);
    for (const auto& c : cases) {
        EXPECT_EQ(ExportSizeAllowed(c.w, c.h), c.allowed) << c.name;
        if (c.allowed) continue; // the buffer is too small for refused sizes: nothing may read it
        // A file that starts non-empty shows that a refusal also empties it.
        Bytes file{1, 2, 3};
        EXPECT_FALSE(EncodeImageFile(ImageFileFormat::Png, pixels.data(), c.w, c.h, 0, &file)) << c.name;
        EXPECT_TRUE(file.empty()) << c.name;
        std::unique_ptr<char[]> text(TextureManager::SaveRawBitsToBase64("jpg", pixels.data(), c.w, c.h, 100, 0));
        EXPECT_EQ(text, nullptr) << c.name;
    }
    Bytes file;
    EXPECT_TRUE(EncodeImageFile(ImageFileFormat::Jpeg, pixels.data(), 3200, 3360, 50, &file));
    EXPECT_EQ(ReadWithImporter(file, "a.jpg").width, 3200);
}

TEST(ImageExport, JpegQualityFollowsTheFiveLevels)
{
    const int32_t w = 64, h = 64;
    const Bytes pixels = BottomUp(Noise(w, h));
    // Arguments of one level must give the same file; each level a larger file than the one below.
    const std::vector<std::vector<int32_t>> levels = {
        {-100, -1, 1, 10}, {11, 25}, {0, 26, 50}, {51, 75}, {76, 100, 1000},
    };
    size_t previous = 0;
    for (const auto& level : levels) {
        Bytes first;
        ASSERT_TRUE(EncodeImageFile(ImageFileFormat::Jpeg, pixels.data(), w, h, level[0], &first));
        for (int32_t q : level) {
            Bytes file;
            ASSERT_TRUE(EncodeImageFile(ImageFileFormat::Jpeg, pixels.data(), w, h, q, &file));
            EXPECT_EQ(file, first) << "quality " << q << " is on the level of " << level[0];
        }
        EXPECT_GT(first.size(), previous) << "level of quality " << level[0];
        previous = first.size();
    }
    Bytes png10, png100;
    ASSERT_TRUE(EncodeImageFile(ImageFileFormat::Png, pixels.data(), w, h, 10, &png10));
    ASSERT_TRUE(EncodeImageFile(ImageFileFormat::Png, pixels.data(), w, h, 100, &png100));
    EXPECT_EQ(png10, png100) << "quality is for JPEG only";
}

TEST(ImageExport, Base64TextDecodesToTheExportedFile)
{
    const int32_t w = 24, h = 20;
    for (const ExportCase& c : kFormats) {
        // TIFF has no format name here, so it has no base64 text.
        if (c.format == ImageFileFormat::Tiff) continue; // no name: the page cannot ask for it
        for (int32_t lineLength : {0, 4, 76}) {
            const std::string name = std::string(c.name) + " lines of " + std::to_string(lineLength);
            Bytes pixels = BottomUp(SeeThroughQuadrants(w, h));
            std::unique_ptr<char[]> text(
                TextureManager::SaveRawBitsToBase64(c.name, pixels.data(), w, h, 100, lineLength));
            ASSERT_NE(text, nullptr) << name;
            Bytes expected;
            ASSERT_TRUE(EncodeImageFile(c.format, pixels.data(), w, h, 100, &expected)) << name;

            const std::string s(text.get());
            size_t start = 0, lines = 0;
            // Every line ended by CR LF must be exactly lineLength characters long.
            for (size_t end; (end = s.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines)
                EXPECT_EQ(end - start, size_t(lineLength)) << name << ": line " << lines;
            EXPECT_GT(s.size(), start) << name << ": no line break at the end";
            // The last line may be shorter but not longer; with lineLength 0 it is the whole text.
            EXPECT_LE(s.size() - start, size_t(lineLength ? lineLength : s.size())) << name << ": last line";
            if (lineLength == 0) {
                EXPECT_EQ(lines, 0u) << name;
            }

            uint8_t* bytes = nullptr;
            int32_t length = -1;
            TextureManager::GetRawBitsFromBase64(text.get(), &bytes, &length);
            std::unique_ptr<uint8_t[]> owned(bytes);
            ASSERT_NE(bytes, nullptr) << name;
            // The decoded bytes must equal the file EncodeImageFile writes for the same pixels and
            // quality.
            EXPECT_EQ(Bytes(bytes, bytes + length), expected) << name;
        }
    }
}

TEST(ImageExport, Base64RefusesUnknownFormatsAndLineLengths)
{
    Bytes pixels = BottomUp(Quadrants(8, 8));
    const struct {
        const char* name;
        const char* format;
        int32_t lineLength;
    } cases[] = {
        {"line length 6", "png", 6}, {"negative line length", "png", -4}, {"tiff", "tif", 0}, {"no format", nullptr, 0},
        {"empty format", "", 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<char[]> text(
            TextureManager::SaveRawBitsToBase64(c.format, pixels.data(), 8, 8, 0, c.lineLength));
        EXPECT_EQ(text, nullptr) << c.name;
    }
    std::unique_ptr<char[]> text(TextureManager::SaveRawBitsToBase64("png", nullptr, 8, 8, 0, 0));
    EXPECT_EQ(text, nullptr) << "no pixels";
}
