// Movies as textures: short movies written in the test with libavformat and libavcodec give one page per frame with
// the frame's colour and duration; a movie of one frame is a still image; the page count and the frame size are
// capped; damaged files, streams declaring huge frames and texts that would make the reader open other files or URLs
// leave the texture unloaded.
#include "FakeTextureUpload.h"
#include "MovieImportFiles.h"
#include "TextureManager.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Plain ints rather than bytes, so the differences taken in Near can go negative.
struct Rgb {
    int r, g, b;
};

// Fills a full-range YUV 4:2:0 frame with one colour.
void Fill(AVFrame* frame, Rgb c)
{
    // Full-range (JPEG) BT.601 coefficients with +0.5 rounding. For example, (230, 30, 30) gives y
    // 89.8 → 90, u 94.25 → 94 and v 228.0 → 228.
    const double y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    const double u = 128 - 0.168736 * c.r - 0.331264 * c.g + 0.5 * c.b;
    const double v = 128 + 0.5 * c.r - 0.418688 * c.g - 0.081312 * c.b;
    const uint8_t values[3] = {uint8_t(y + 0.5), uint8_t(u + 0.5), uint8_t(v + 0.5)};
    for (int plane = 0; plane < 3; ++plane) {
        // The chroma planes of 4:2:0 have half the rows, rounded up, so an odd height still fills
        // its last chroma row. Each memset covers the whole linesize, padding included.
        const int rows = plane == 0 ? frame->height : (frame->height + 1) / 2;
        for (int row = 0; row < rows; ++row)
            std::memset(frame->data[plane] + row * frame->linesize[plane], values[plane],
                        size_t(frame->linesize[plane]));
    }
}

// The default 32 x 24 has a height that is not a power of two, so the tests can check that pages
// are padded up to 32 x 32 while imageHeight stays 24.
struct MovieShape {
    const char* container;
    int timeScale;              // units a second
    std::vector<int> durations; // one frame each, in units of the time scale
    int width = 32, height = 24;
};

// Four colours in turn, so neighbouring pages always differ; frame 5 gets the colour of frame 1.
Rgb ColourOf(size_t frame)
{
    static const Rgb kColours[] = {{230, 30, 30}, {30, 230, 30}, {30, 30, 230}, {230, 230, 230}};
    return kColours[frame % 4];
}

// The movie as a file's bytes: MJPEG frames, each its own colour, in the named container.
Bytes WriteMovie(const MovieShape& shape)
{
    // The pid in the name keeps parallel test processes apart, and the extension comes from the
    // container name. The file only lives until its bytes are read back.
    const fs::path path =
        fs::temp_directory_path() / ("movie_" + std::to_string(::getpid()) + "." + std::string(shape.container));
    AVFormatContext* out = nullptr;
    avformat_alloc_output_context2(&out, nullptr, shape.container, path.c_str());
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->width = shape.width;
    encoder->height = shape.height;
    // YUVJ420P is the full-range format, which matches the full-range coefficients in Fill.
    encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // A time base of 1/timeScale lets the durations in MovieShape be used as they stand, both as
    // pts steps and as packet durations.
    encoder->time_base = AVRational{1, shape.timeScale};
    // Some muxers want codec headers in the stream parameters rather than in each packet; the
    // encoder has to be told before avcodec_open2.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Bytes bytes;
    // When the encoder cannot be opened, the function falls through to the cleanup and returns
    // empty bytes, which every caller asserts against.
    if (avcodec_open2(encoder, codec, nullptr) == 0 &&
        avcodec_parameters_from_context(stream->codecpar, encoder) >= 0) {
        stream->time_base = encoder->time_base;
        // This early return frees the encoder and the context itself, because it skips the shared
        // cleanup at the end.
        if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out, nullptr) < 0) {
            avcodec_free_context(&encoder);
            avformat_free_context(out);
            return bytes;
        }
        AVFrame* frame = av_frame_alloc();
        frame->format = encoder->pix_fmt;
        frame->width = shape.width;
        frame->height = shape.height;
        av_frame_get_buffer(frame, 0);
        AVPacket* packet = av_packet_alloc();
        int64_t pts = 0;
        size_t sent = 0, written = 0;
        // MJPEG frames are all intra, so packets leave in the order their frames were sent and
        // written indexes the matching duration. The duration is set in encoder units before the
        // rescale converts it together with the timestamps.
        auto drain = [&] {
            while (avcodec_receive_packet(encoder, packet) == 0) {
                packet->duration = shape.durations[written++]; // intra frames leave in the order they came
                av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
                packet->stream_index = stream->index;
                av_interleaved_write_frame(out, packet);
            }
        };
        // The pts values are running sums of the durations: {60, 150, 30, 300} gives pts 0, 60,
        // 210 and 240.
        for (; sent < shape.durations.size(); ++sent) {
            av_frame_make_writable(frame);
            Fill(frame, ColourOf(sent));
            frame->pts = pts;
            pts += shape.durations[sent];
            avcodec_send_frame(encoder, frame);
            drain();
        }
        // A null frame puts the encoder into draining, so the last drain collects any packets
        // still held.
        avcodec_send_frame(encoder, nullptr);
        drain();
        av_write_trailer(out);
        // Closed before the ifstream reads the path, so every written byte is on disk when it is
        // read.
        avio_closep(&out->pb);
        av_packet_free(&packet);
        av_frame_free(&frame);
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Reached whether or not the encoder opened; the failed-header path above returned on its own.
    avcodec_free_context(&encoder);
    avformat_free_context(out);
    fs::remove(path);
    return bytes;
}

// Holds the fake cache and the texture it loaded. Centre reads the uploaded level-0 pixels of a
// page at its middle.
struct Loaded {
    FakeUploadCache f;
    Texture* texture = nullptr;
    Rgb Centre(int p)
    {
        const Page& page = texture->pages[p];
        const std::vector<uint8_t>& image = f.upload.images[page.textureName];
        // The offset uses the padded page size, not the image size. For a 32 x 32 page it is (16 ×
        // 32 + 16) × 4 = 2112, which lies on row 16, still inside a 24-row image.
        const size_t i = (size_t(page.height / 2) * size_t(page.width) + size_t(page.width / 2)) * 4;
        return Rgb{image[i], image[i + 1], image[i + 2]};
    }
};

void Load(Loaded& l, const Bytes& file, const char* title = "clip.mov", Texture::Type type = Texture::Base)
{
    // 1024 is large enough that no movie written in these tests is scaled down.
    l.f.cache.maxTextureSize = 1024;
    l.texture = l.f.cache.Add(title, false);
    // The type is set before CreateFromBuffer, since loading is what reads it.
    l.texture->type = type;
    l.f.cache.CreateFromBuffer(l.texture, file.data(), file.size(), false);
}

::testing::AssertionResult Near(Rgb got, Rgb want)
{
    // A tolerance of 12 per channel absorbs MJPEG loss and the RGB to YUV to RGB round trip.
    if (std::abs(got.r - want.r) <= 12 && std::abs(got.g - want.g) <= 12 && std::abs(got.b - want.b) <= 12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ")";
}

} // namespace

TEST(MovieImport, EveryFrameBecomesAPageWithItsDuration)
{
    const struct {
        const char* name;
        MovieShape shape;
        std::vector<int> milliseconds;
    } cases[] = {
        {"10 frames of 1/10 s at time scale 600", {"mov", 600, std::vector<int>(10, 60)}, std::vector<int>(10, 100)},
        {"frames of their own lengths", {"mov", 600, {60, 150, 30, 300}}, {100, 250, 50, 500}},
        {"AVI at 5 frames a second", {"avi", 5, std::vector<int>(5, 1)}, std::vector<int>(5, 200)},
        {"Matroska", {"matroska", 1000, {40, 80, 120}}, {40, 80, 120}},
    };
    for (const auto& c : cases) {
        const Bytes movie = WriteMovie(c.shape);
        ASSERT_FALSE(movie.empty()) << c.name;
        Loaded l;
        Load(l, movie);
        ASSERT_TRUE(l.texture->loaded) << c.name;
        ASSERT_EQ(l.texture->pageCount, int(c.milliseconds.size())) << c.name;
        int total = 0;
        for (int p = 0; p < l.texture->pageCount; ++p) {
            const Page& page = l.texture->pages[p];
            EXPECT_EQ(page.duration, c.milliseconds[size_t(p)]) << c.name << ": page " << p;
            EXPECT_EQ(page.width, 32) << c.name << ": page " << p;
            // A height of 24 is padded to the next power of two, while the width of 32 already is
            // one.
            EXPECT_EQ(page.height, 32) << c.name << ": page " << p << ": power of two";
            EXPECT_EQ(page.imageHeight, 24) << c.name << ": page " << p;
            EXPECT_TRUE(Near(l.Centre(p), ColourOf(size_t(p)))) << c.name << ": page " << p;
            total += c.milliseconds[size_t(p)];
        }
        EXPECT_EQ(l.texture->totalDuration, total) << c.name;
        EXPECT_EQ(l.texture->loopCount, 0) << c.name;
    }
}

TEST(MovieImport, OneFrameIsAStillImage)
{
    Loaded l;
    Load(l, WriteMovie({"mov", 600, {60}}));
    ASSERT_TRUE(l.texture->loaded);
    EXPECT_EQ(l.texture->pageCount, 1);
    // A single frame counts as a still, so its 100 ms leave no total duration.
    EXPECT_EQ(l.texture->totalDuration, 0);
    EXPECT_TRUE(Near(l.Centre(0), ColourOf(0)));
}

TEST(MovieImport, PageCountIsCapped)
{
    Loaded l;
    // 1010 frames of 8 x 8 pixels, ten over the cap. Each frame is 20/600 s, truncated to 33 ms,
    // so the 1000 kept pages total 33000 ms.
    Load(l, WriteMovie({"mov", 600, std::vector<int>(1010, 20), 8, 8}));
    ASSERT_TRUE(l.texture->loaded);
    EXPECT_EQ(l.texture->pageCount, 1000);
    EXPECT_EQ(l.texture->totalDuration, 1000 * 33) << "20/600 s is 33 ms";
}

TEST(MovieImport, FilesThatCannotBeDecodedLeaveTheTextureUnloaded)
{
    // A movie beside the test, named as the readers of playlists and concatenations would accept it.
    const std::string secretName = "MovieImportTest-secret.mov", secret = fs::absolute(secretName).string();
    const Bytes movie = WriteMovie({"mov", 600, std::vector<int>(3, 60)});
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    const struct {
        const char* name;
        Bytes file;
        const char* title;
    } cases[] = {
        {"concatenation naming a local movie", text("ffconcat version 1.0\nfile '" + secretName + "'\n"), "list.mov"},
        {"playlist naming a local movie", text("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile://" + secret + "\n"),
         "list.m3u8"},
        {"image sequence pattern", text("/tmp/%d.png"), "seq.mov"},
        {"random bytes", Bytes(3000, 0x5A), "noise.mov"},
        {"movie with its header cut off", Bytes(movie.begin() + 64, movie.end()), "cut.mov"},
    };
    {
        // The movie is written only now and removed after the loop, so the file a text refers to
        // really exists while it is read; a load must still fail.
        std::ofstream(secret, std::ios::binary)
            .write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    }
    for (const auto& c : cases) {
        Loaded l;
        Load(l, c.file, c.title);
        EXPECT_FALSE(l.texture->loaded) << c.name;
        EXPECT_TRUE(l.f.upload.CallsOf("Upload").empty()) << c.name;
    }
    fs::remove(secret);

    // Every prefix either fails or gives at most the movie's frames; none crashes or leaks.
    for (size_t n = 0; n < movie.size(); n += 1 + movie.size() / 300) {
        Loaded l;
        Load(l, Bytes(movie.begin(), movie.begin() + long(n)));
        if (l.texture->loaded) {
            EXPECT_LE(l.texture->pageCount, 3) << "prefix " << n;
        } else {
            // An unloaded texture must not keep a texture name on its first page.
            EXPECT_EQ(l.texture->pages[0].textureName, 0u) << "prefix " << n;
        }
    }
}

TEST(MovieImport, MoviesPastTheBudgetStayUnloaded)
{
    // Ten frames of 32 x 24, each a 32 x 32 page; converting a frame holds two pictures of it, under 16 KiB.
    const Bytes movie = WriteMovie({"mov", 600, std::vector<int>(10, 60)});
    // kPage is 4096 bytes. The first case allows 16384 + 40960 = 57344 bytes, the second 8192 +
    // 36864 = 45056, which is short of even the ninth page plus conversion, and the third 2048.
    const uint64_t kPage = 32 * 32 * 4, kConverting = 16 << 10;
    const struct {
        const char* name;
        uint64_t limit;
        bool loads;
    } cases[] = {
        {"room for the frames being converted and all pages", kConverting + 10 * kPage, true},
        {"room for nine pages", kConverting / 2 + 9 * kPage, false},
        {"no room for the declared frame size", 2 << 10, false},
    };
    for (const auto& c : cases) {
        Loaded l;
        l.f.cache.pixels.limit = c.limit;
        Load(l, movie);
        EXPECT_EQ(l.texture->loaded, c.loads) << c.name;
        EXPECT_EQ(l.texture->loaded ? l.texture->pageCount : 0, c.loads ? 10 : 0) << c.name;
        // After a successful load only the ten pages, 40960 bytes, stay taken; the conversion
        // buffers have been given back.
        EXPECT_EQ(l.f.cache.pixels.taken, c.loads ? 10 * kPage : 0) << c.name << ": only the pages stay in the budget";
        EXPECT_EQ(l.f.upload.CallsOf("Upload").size(), c.loads ? 10u : 0u) << c.name;
    }
}

TEST(MovieImport, FramesAreHeldToTheSizeTheirStreamDeclares)
{
    const moviefiles::Bytes small = moviefiles::WriteM4v(16, 16, 2);
    moviefiles::Bytes growing = small;
    const moviefiles::Bytes larger = moviefiles::WriteM4v(32, 32, 2);
    // The 32 x 32 stream is appended to the 16 x 16 one, so the frames change size partway
    // through.
    growing.insert(growing.end(), larger.begin(), larger.end());
    const struct {
        const char* name;
        Bytes file;
        int pages; // 0: refused
    } cases[] = {
        {"16 x 16 frames", small, 2},
        {"16 x 16 frames in a header declaring 8191 x 7936", moviefiles::HostileM4v(), 0},
        {"a header declaring one column more than 4096 x 4096, the largest frame read",
         moviefiles::DeclareM4vSize(small, 16, 16, 4097, 4096), 0},
        {"frames growing to 32 x 32 after two: the two before", growing, 2},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        Loaded l;
        Load(l, c.file, "clip.m4v");
        EXPECT_EQ(l.texture->loaded, c.pages > 0) << c.name;
        EXPECT_EQ(l.texture->loaded ? l.texture->pageCount : 0, c.pages) << c.name;
        for (int p = 0; p < (l.texture->loaded ? l.texture->pageCount : 0); ++p)
            EXPECT_EQ(l.texture->pages[p].width, 16) << c.name << ": page " << p;
        // Each kept page costs 16 × 16 × 4 = 1024 bytes, and a refused file costs nothing.
        EXPECT_EQ(l.f.cache.pixels.taken, uint64_t(c.pages) * 16 * 16 * 4) << c.name;
    }
    EXPECT_LE(moviefiles::HostileM4v().size(), 64u) << "the hostile stream stays a few dozen bytes";
}

// Each frame is scaled to its page as it is converted: a 300 x 200 movie gives 512 x 256 pages, 64 x 64 ones where
// the texture side ends at 64, with the frame's colour throughout.
TEST(MovieImport, FramesAreScaledToTheirPages)
{
    const Bytes movie = WriteMovie({"mov", 600, {60, 60}, 300, 200});
    for (const int32_t maxSide : {1024, 64}) {
        Loaded l;
        // Set directly instead of through Load, which would reset the limit to 1024.
        l.f.cache.maxTextureSize = maxSide;
        l.texture = l.f.cache.Add("clip.mov", false);
        l.f.cache.CreateFromBuffer(l.texture, movie.data(), movie.size(), false);
        ASSERT_TRUE(l.texture->loaded) << maxSide;
        ASSERT_EQ(l.texture->pageCount, 2) << maxSide;
        for (int p = 0; p < 2; ++p) {
            const Page& page = l.texture->pages[p];
            EXPECT_EQ(page.width, maxSide == 1024 ? 512 : 64) << maxSide;
            EXPECT_EQ(page.height, maxSide == 1024 ? 256 : 64) << maxSide;
            EXPECT_EQ(page.imageWidth, 300) << maxSide;
            EXPECT_EQ(page.imageHeight, 200) << maxSide;
            EXPECT_TRUE(Near(l.Centre(p), ColourOf(size_t(p)))) << maxSide << ": page " << p;
        }
    }
}
