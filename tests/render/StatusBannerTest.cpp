// The status, frame-rate and event banners: when each shows, what it paints, and where the frame puts it, drawn
// for real offscreen and probed pixel by pixel.
#include "CocoaObjects.h"
#include "FrameScene.h"
#include "NetscapeHelperObject.h"
#include "TextEncoding.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

bool Blue(Rgba p)
{
    return NearColour(p, 0, 0, 255, 8);
}
bool White(Rgba p)
{
    return NearColour(p, 255, 255, 255, 8);
}
bool Black(Rgba p)
{
    return NearColour(p, 0, 0, 0, 8);
}
bool Red(Rgba p)
{
    return p.r > 200 && p.g < 60 && p.b < 60;
}
bool Green(Rgba p)
{
    return NearColour(p, 0, 255, 0, 8);
}

// A bitmap of the bridge that a test paints into; its pixels rows top-down.
class Bitmap
{
public:
    Bitmap(int32_t width, int32_t height) : handle(CocCreateBitmapWithBitmapDataPlanes(nullptr, width, height)) {}
    ~Bitmap() { CocRelease(handle); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    std::vector<uint8_t> Pixels() const
    {
        int32_t w = 0, h = 0;
        CocGetBitmapSize(handle, &w, &h);
        const uint8_t* p = CocGetBitmapPixels(handle);
        return std::vector<uint8_t>(p, p + size_t(w) * h * 4);
    }
    void* handle;
};

// The status box with a text in it as the page sees it: white, framed in black, the text black at size 12 inside
// the frame, left-aligned and centred vertically.
std::vector<uint8_t> BoxWith(const char* text)
{
    Bitmap box(200, 22);
    CocBeginDrawToBitmap(box.handle);
    CocSetColor(1, 1, 1, 1);
    CocFillRect(0, 0, 200, 22);
    CocSetColor(0, 0, 0, 1);
    CocFrameRect(0, 0, 200, 22);
    CocDrawText(1, 1, 198, 20, text, 0, 0, 0, 1, 12, 0, 1, 0, 0);
    CocEndDrawToBitmap();
    return box.Pixels();
}

// The lower half of the event banner with the hint in it: red, size 12, centred horizontally, from the half's top.
std::vector<uint8_t> HintWith(const char* text)
{
    Bitmap banner(256, 64);
    CocBeginDrawToBitmap(banner.handle);
    CocDrawText(0, 0, 256, 32, text, 1, 0, 0, 1, 12, 1, 0, 0, 0);
    CocEndDrawToBitmap();
    const std::vector<uint8_t> all = banner.Pixels();
    return std::vector<uint8_t>(all.begin() + 32 * 1024, all.end());
}

// A player on a blue view of 320 x 240, with a download of "scene.kub" half done.
class BannerRig : public FrameRig
{
public:
    explicit BannerRig(bool framebuffers = false) : FrameRig(framebuffers, kWidth, kHeight)
    {
        gl->background(0, 0, 1);
        player.downloader->url = "http://example.com/rooms/scene.kub";
        player.downloader->state = CNetscapeHelperObject::kReceiving;
        player.downloader->percentage = 50;
    }
    // Only the banners over a cleared view, presented.
    PixelImage Banners()
    {
        gl->setCurrent(0);
        gl->clear(1);
        player.ShowStatus(0);
        player.ShowFPS(0);
        player.ShowEvent(0);
        gl->resolve();
        gl->swap();
        return Shown();
    }
};

// A solid 32 x 32 picture for the event icons.
class Icon
{
public:
    explicit Icon(int slot) : slot(slot), picture(32, 32)
    {
        CocBeginDrawToBitmap(picture.handle);
        CocSetColor(0, 1, 0, 1);
        CocFillRect(0, 0, 32, 32);
        CocEndDrawToBitmap();
        g_EventImages[slot] = picture.handle;
    }
    ~Icon() { g_EventImages[slot] = nullptr; }

private:
    int slot;
    Bitmap picture;
};

// ---- The status box -----------------------------------------------------------------------------------------------

TEST(StatusBox, ProgressInvertsTheBoxFromTheLeftAndStopsAtItsEnds)
{
    struct Case {
        int32_t percent;
        int32_t invertedColumns; // of the 200
    };
    const Case cases[] = {{0, 0}, {1, 2}, {50, 100}, {99, 198}, {100, 200}, {150, 200}, {-20, 0}};
    for (const Case& c : cases) {
        BannerRig rig;
        rig.player.downloader->percentage = c.percent;
        ASSERT_EQ(rig.player.PrepareImpose(), 1);
        rig.player.DrawStatus();
        // The middle row, top-down: frame, inside, frame; inverted up to the bar's end.
        const uint8_t* row = rig.player.overlay.statusPixels + 11 * 800;
        for (int32_t x = 0; x < 200; ++x) {
            const bool frame = x == 0 || x == 199, inverted = x < c.invertedColumns;
            const uint8_t expected = (frame != inverted) ? 0 : 255;
            ASSERT_EQ(row[x * 4], expected) << c.percent << "% at column " << x;
            ASSERT_EQ(row[x * 4 + 3], 255) << c.percent << "% at column " << x;
        }
    }
}

TEST(StatusBox, NamesTheFileOnlyWhenThePageAsksAndNothingWithoutAName)
{
    BannerRig rig;
    rig.player.downloader->percentage = 0;
    ASSERT_EQ(rig.player.PrepareImpose(), 1);
    const std::vector<uint8_t> empty = BoxWith("");
    rig.player.DrawStatus();
    EXPECT_EQ(std::vector<uint8_t>(rig.player.overlay.statusPixels, rig.player.overlay.statusPixels + 17600), empty);

    rig.player.display.renderinghint = 0x20;
    rig.player.DrawStatus();
    EXPECT_EQ(std::vector<uint8_t>(rig.player.overlay.statusPixels, rig.player.overlay.statusPixels + 17600),
              BoxWith("scene.kub"));
    EXPECT_NE(BoxWith("scene.kub"), empty);

    // A URL that ends in a folder names no file: no box at all, not even the one of an earlier download.
    rig.player.downloader->url = "http://example.com/rooms/";
    const PixelImage view = rig.Banners();
    EXPECT_EQ(view.Count(0, 0, kWidth, kHeight, Blue), kWidth * kHeight);
}

// ---- The frame-rate box -------------------------------------------------------------------------------------------

TEST(FrameRateBox, ShowsTheRateOfTheLastFrameAtMostAThousand)
{
    struct Case {
        uint32_t frameTime;
        const char* text;
    };
    const Case cases[] = {
        {40, "25.00 fps"}, {3, "333.33 fps"}, {1000, "1.00 fps"}, {1, "1000.00 fps"}, {0, "1000.00 fps"}};
    for (const Case& c : cases) {
        BannerRig rig;
        rig.player.draw.frameTime = c.frameTime;
        ASSERT_EQ(rig.player.PrepareImpose(), 1);
        rig.player.DrawFPS();
        EXPECT_EQ(std::vector<uint8_t>(rig.player.overlay.statusPixels, rig.player.overlay.statusPixels + 17600),
                  BoxWith(c.text))
            << c.frameTime << " ms";
    }
    EXPECT_NE(BoxWith("25.00 fps"), BoxWith("25.01 fps"));
}

// ---- Which box shows ----------------------------------------------------------------------------------------------

TEST(StatusBanners, TheRateBitReplacesTheStatusBoxWhichShowsOnlyWhileAFirstFileDownloads)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
        const char* shows; // "status", "rate" or "none"
    };
    const std::vector<Case> cases = {
        {"downloading", [](CQenPlyr&) {}, "status"},
        {"rate asked for while downloading", [](CQenPlyr& p) { p.display.renderinghint = 0x40; }, "rate"},
        {"rate asked for, idle",
         [](CQenPlyr& p) {
             p.display.renderinghint = 0x60;
             p.downloader->state = CNetscapeHelperObject::kIdle;
         },
         "rate"},
        {"idle", [](CQenPlyr& p) { p.downloader->state = CNetscapeHelperObject::kIdle; }, "none"},
        {"a download that has finished but not been taken in hand",
         [](CQenPlyr& p) { p.downloader->state = CNetscapeHelperObject::kDone; }, "status"},
        {"a file was appended since the load began", [](CQenPlyr& p) { p.load.sceneAppended = 1; }, "none"},
        {"not initialised", [](CQenPlyr& p) { p.host.initialized = 0; }, "none"},
        {"rate asked for, not initialised",
         [](CQenPlyr& p) {
             p.display.renderinghint = 0x40;
             p.host.initialized = 0;
         },
         "none"},
    };
    for (const Case& c : cases) {
        BannerRig rig;
        rig.player.downloader->percentage = 100;
        c.setUp(rig.player);
        const PixelImage view = rig.Banners();
        // Inside the box's right half: inverted (black) for the status at 100 %, white for the rate.
        const Rgba probe = view.At(210, 16);
        const std::string seen = Black(probe) ? "status" : White(probe) ? "rate" : Blue(probe) ? "none" : "?";
        EXPECT_EQ(seen, c.shows) << c.name << " " << Describe(probe);
        EXPECT_EQ(OffscreenGL::Errors(), "") << c.name;
    }
}

// ---- The event banner ---------------------------------------------------------------------------------------------

TEST(EventBanner, ShowsOnlyWithAGamePadAnEventAndNoObjectBeingMoved)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"game pad at a sound", [](CQenPlyr&) {}, true},
        {"game pad at an animation", [](CQenPlyr& p) { p.overlay.eventBanner = 2; }, true},
        {"no game pad", [](CQenPlyr& p) { p.pad.gamepad = 0; }, false},
        {"nothing to hint at", [](CQenPlyr& p) { p.overlay.eventBanner = -1; }, false},
        {"an object being moved", [](CQenPlyr& p) { p.editing.translationmode = 1; }, false},
        {"an object being turned", [](CQenPlyr& p) { p.editing.translationmode = 2; }, false},
        {"not initialised", [](CQenPlyr& p) { p.host.initialized = 0; }, false},
    };
    for (const Case& c : cases) {
        BannerRig rig;
        rig.player.downloader->state = CNetscapeHelperObject::kIdle;
        rig.player.pad.gamepad = 1;
        rig.player.overlay.eventBanner = 0;
        c.setUp(rig.player);
        const PixelImage view = rig.Banners();
        EXPECT_EQ(view.Count(0, 0, kWidth, kHeight, Red) > 0, c.shows) << c.name;
    }
}

// The hint of each event, in English and in Japanese (Shift-JIS).
const char* const kHints[3][2] = {
    {"Click Button to Make Sound",
     "\x83\x7b\x83\x5e\x83\x93\x82\xf0\x89\x9f\x82\xb7\x82\xc6\x89\xb9\x82\xaa\x8f\x6f\x82\xdc\x82\xb7"},
    {"Click Button to Change Scene",
     "\x83\x7b\x83\x5e\x83\x93\x82\xf0\x89\x9f\x82\xb7\x82\xc6\x8f\xea\x96\xca\x82\xaa\x95\xcf\x82\xed\x82\xe8"
     "\x82\xdc\x82\xb7"},
    {"Click Button to Move",
     "\x83\x7b\x83\x5e\x83\x93\x82\xf0\x89\x9f\x82\xb7\x82\xc6\x93\xae\x82\xab\x82\xdc\x82\xb7"},
};

TEST(EventBanner, HintsInTheLanguageOfTheSystem)
{
    const auto& texts = kHints;
    for (int event = 0; event < 3; ++event)
        for (int japanese = 0; japanese < 2; ++japanese) {
            BannerRig rig;
            rig.player.pad.gamepad = 1;
            rig.player.overlay.eventBanner = event;
            rig.player.host.japanese = japanese;
            ASSERT_EQ(rig.player.PrepareImposeEvent(), 1);
            rig.player.DrawEvent();
            const std::vector<uint8_t> lower(rig.player.overlay.eventPixels + 32 * 1024,
                                             rig.player.overlay.eventPixels + 64 * 1024);
            EXPECT_EQ(lower, HintWith(texts[event][japanese])) << "event " << event << ", japanese " << japanese;
            EXPECT_NE(lower, HintWith(texts[event][1 - japanese])) << "event " << event << ", japanese " << japanese;
        }
}

TEST(EventBanner, JapaneseHintsDrawEveryCharacter)
{
    for (int event = 0; event < 3; ++event) {
        std::string utf8;
        ASSERT_TRUE(ShiftJisToUtf8(kHints[event][1], utf8));
        std::vector<std::string> characters;
        for (size_t at = 0; at < utf8.size(); at += characters.back().size())
            characters.push_back(utf8.substr(at, (uint8_t(utf8[at]) & 0xF0) == 0xE0 ? 3 : 1));
        for (const std::string& c : characters) {
            float width = 0;
            CocMeasureText(c.c_str(), 12, &width, nullptr);
            ASSERT_GT(width, 0.0f) << "no installed face draws " << c
                                   << ": the Japanese face comes with fonts-ipafont-gothic (scripts/setup)";
        }

        BannerRig rig;
        rig.player.pad.gamepad = 1;
        rig.player.overlay.eventBanner = event;
        rig.player.host.japanese = 1;
        ASSERT_EQ(rig.player.PrepareImposeEvent(), 1);
        rig.player.DrawEvent();
        // The hint runs centred along the lower half; each character stands in the cell of its advance.
        float line = 0;
        CocMeasureText(utf8.c_str(), 12, &line, nullptr);
        const int origin = int(std::round((256 - line) / 2));
        int left = origin;
        std::string prefix;
        for (const std::string& c : characters) {
            prefix += c;
            float advance = 0;
            CocMeasureText(prefix.c_str(), 12, &advance, nullptr);
            const int right = origin + int(advance);
            int ink = 0;
            for (int row = 32; row < 64; ++row)
                for (int x = left; x < right; ++x)
                    ink += rig.player.overlay.eventPixels[row * 1024 + x * 4 + 3] != 0;
            EXPECT_GE(ink, 8) << "event " << event << ", " << c << " between x " << left << " and " << right;
            left = right;
        }
    }
}

// ---- Where the frame puts them ------------------------------------------------------------------------------------

class BannerPlaces : public ::testing::TestWithParam<bool>
{
};

TEST_P(BannerPlaces, StatusBoxCentredAtTheBottomEventBannerAroundTheCentre)
{
    BannerRig rig(GetParam());
    ASSERT_EQ(rig.initResult, 0);
    rig.player.pad.gamepad = 1;
    rig.player.overlay.eventBanner = 1;
    Icon icon(1);
    const PixelImage view = rig.Frame(); // rows bottom-up

    // The status box: 200 x 22, its left edge 100 left of the centre, its lower edge 5 above the bottom; framed,
    // with its left half inverted at 50 %.
    EXPECT_EQ(view.Count(0, 0, kWidth, 5, Blue), kWidth * 5) << "below the box";
    EXPECT_EQ(view.Count(0, 27, kWidth, 72, Blue), kWidth * 45) << "between the boxes";
    EXPECT_EQ(view.Count(0, 5, 60, 27, Blue), 60 * 22) << "left of the box";
    EXPECT_EQ(view.Count(260, 5, kWidth, 27, Blue), 60 * 22) << "right of the box";
    EXPECT_EQ(view.Count(61, 6, 160, 26, Black), 99 * 20) << "inverted inside";
    EXPECT_EQ(view.Count(160, 6, 259, 26, White), 99 * 20) << "white inside";
    EXPECT_EQ(view.Count(61, 26, 160, 27, White), 99) << "inverted frame, top";
    EXPECT_EQ(view.Count(160, 5, 259, 6, Black), 99) << "frame, bottom";
    EXPECT_TRUE(Black(view.At(259, 16))) << "frame, right " << Describe(view.At(259, 16));

    // The event banner: 256 x 64 from 48 below the centre (120) to 16 above it; the icon (112, 32) to (144, 0) of
    // it, the hint in red in its lower half.
    EXPECT_EQ(view.Count(144, 104, 176, 136, Green), 32 * 32) << "the icon";
    EXPECT_EQ(view.Count(0, 0, kWidth, kHeight, Green), 32 * 32) << "nothing else green";
    EXPECT_GT(view.Count(32, 72, 288, 104, Red), 50) << "the hint";
    EXPECT_EQ(view.Count(0, 0, kWidth, kHeight, Red), view.Count(32, 72, 288, 104, Red)) << "nothing red outside it";
    EXPECT_EQ(view.Count(0, 136, kWidth, kHeight, Blue), kWidth * (kHeight - 136)) << "above the banner";
}

INSTANTIATE_FRAMEBUFFER_SUITE(BannerPlaces);

TEST(StatusBanners, ABannerDrawnAloneCanBePresentedAtOnce)
{
    BannerRig rig;
    rig.gl->setCurrent(0);
    rig.gl->calls.clear();
    rig.player.ShowStatus(1);
    EXPECT_EQ(rig.gl->Count("swap"), 1u);
    EXPECT_TRUE(Black(rig.Shown().At(100, 16))) << "the box is on the screen";
    rig.player.ShowStatus(0);
    EXPECT_EQ(rig.gl->Count("swap"), 1u);
}

} // namespace
