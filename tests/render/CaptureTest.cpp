// The view rendered off screen, copied to the clipboard, saved as a file, made into thumbnails and the floor-plan
// image, drawn for real offscreen.
#include "CaptureTestRig.h"

#include "Clipboard.h"
#include "Panels.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Rig = CaptureRig<>;

// The bool parameter is passed to each Rig, so every test runs once for each value. The suite's
// instantiation names the two runs with FramebufferName.
class CaptureTest : public ::testing::TestWithParam<bool>
{
};

INSTANTIATE_TEST_SUITE_P(Framebuffers, CaptureTest, ::testing::Values(true, false), FramebufferName);

// ---- Off-screen rendering -----------------------------------------------------------------------------------------

TEST_P(CaptureTest, AnImageOfTheWindowSizeEqualsTheView)
{
    Rig rig(GetParam());
    ASSERT_EQ(rig.initResult, 0);
    rig.BuildRoom();
    rig.AddMarker();
    const PixelImage shown = rig.Frame();
    // This image is the window's size, so it must match the shown frame within a tolerance of 8,
    // and rendering it asks for a redraw.
    const PixelImage image = rig.Rendered(64, 48);
    EXPECT_TRUE(Near(image.At(48, 8), Rig::kRed)) << Describe(image.At(48, 8));
    EXPECT_TRUE(Near(image.At(16, 40), Rig::kBlue)) << "the marker up at the left: " << Describe(image.At(16, 40));
    EXPECT_EQ(image.Differences(shown, 8), 0);
    EXPECT_EQ(rig.player.draw.redrawRequest, 1);
}

TEST_P(CaptureTest, ATiledImageLargerThanTheWindowEqualsOneRenderAtThatSize)
{
    // 1300 x 1000 takes three tiles each way; the big window draws it in one go.
    Rig small(GetParam());
    ASSERT_EQ(small.initResult, 0);
    small.BuildRoom();
    const PixelImage tiled = small.Rendered(1300, 1000);
    // The small rig's context is released, with the player's renderer cleared first, before the
    // big rig makes its own.
    small.player.renderer = nullptr;
    delete small.gl;

    Rig big(GetParam(), 1300, 1000);
    ASSERT_EQ(big.initResult, 0);
    big.BuildRoom();
    const PixelImage whole = big.Frame();
    ASSERT_EQ(whole.Width(), 1300);
    // Edges may fall a pixel apart where tiles meet; the walls' corners are long diagonal edges.
    EXPECT_LT(tiled.Differences(whole, 8), 1300 * 1000 / 500);
    // The probes are the centre, points near the left and right edges, and points near the bottom
    // and top, so every tile row and column is sampled.
    for (const auto& probe : {std::pair<int, int>{650, 500}, {5, 500}, {1294, 500}, {650, 995}, {650, 4}})
        EXPECT_TRUE(Near(tiled.At(probe.first, probe.second), whole.At(probe.first, probe.second)))
            << probe.first << "," << probe.second;
}

TEST_P(CaptureTest, ImagesShowOneEyeWithoutTheSelectionAndPutBothBack)
{
    Rig rig(GetParam());
    ASSERT_EQ(rig.initResult, 0);
    rig.BuildRoom();
    const PixelImage plain = rig.Rendered(64, 48);
    kubObject* chosen = rig.player.objects.FindByIndex(0);
    rig.player.edit.selected = chosen;
    // A selection and anaglyph stereo are set. The rendered image must still equal the plain one,
    // and both settings must be back afterwards.
    rig.player.display.stereomode = 1; // anaglyph
    const PixelImage stereo = rig.Frame();
    ASSERT_GT(stereo.Differences(plain, 8), 0) << "the anaglyph frame must look different";
    const PixelImage image = rig.Rendered(64, 48);
    EXPECT_EQ(image.Differences(plain, 8), 0);
    EXPECT_EQ(rig.player.edit.selected, chosen);
    EXPECT_EQ(rig.player.display.stereomode, 1);
}

// ---- Clipboard copies ---------------------------------------------------------------------------------------------

TEST_P(CaptureTest, CaptureCopiesTheVisibleViewAsPng)
{
    struct Case {
        const char* name;
        int32_t uienable;
        uint32_t windowHeight; // the drawing is 48 high; the control strip takes 36 below it
    };
    // The window is 48 high, or 84 with the control strip. Both copies must be 64 by 48, so the
    // strip is never part of the copy.
    for (const Case& c : {Case{"no control strip", 0, 48}, Case{"control strip", 1, 48 + 36}}) {
        Rig rig(GetParam());
        ASSERT_EQ(rig.initResult, 0);
        rig.BuildRoom();
        rig.AddMarker();
        rig.record.height = c.windowHeight;
        rig.player.nav.uienable = c.uienable;
        ClearClipboard();
        rig.player.Capture();
        ASSERT_EQ(ClipboardType(), "image/png") << c.name;
        const PixelImage copy = DecodePng(ClipboardData());
        ASSERT_EQ(copy.Width(), 64) << c.name;
        ASSERT_EQ(copy.Height(), 48) << c.name;
        EXPECT_EQ(copy.Differences(rig.Frame(), 8), 0) << c.name;
        // This is the pixel that holds the marker in the rendered view, so finding it here shows
        // the copy is not flipped.
        EXPECT_TRUE(Near(copy.At(16, 40), Rig::kBlue)) << c.name << ": upright, " << Describe(copy.At(16, 40));
    }
}

TEST(CaptureLimits, HDCaptureTakesSizesUpTo3200By3360)
{
    struct Case {
        int32_t width, height;
        bool copied;
    };
    // A copy is made only for widths 1 to 3200 and heights 1 to 3360. Any other size, including
    // zero and negative sizes, leaves the clipboard untouched.
    const Case cases[] = {{3200, 3360, true}, {3201, 100, false}, {100, 3361, false}, {0, 100, false},
                          {100, 0, false},    {-5, 10, false},    {30, 20, true}};
    Rig rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.BuildRoom();
    for (const Case& c : cases) {
        ClearClipboard();
        // The count is read after clearing, so the clear itself does not count as a change.
        const int before = ClipboardChangeCount();
        rig.player.HDCapture(c.width, c.height);
        const std::string at = std::to_string(c.width) + " x " + std::to_string(c.height);
        if (!c.copied) {
            EXPECT_EQ(ClipboardChangeCount(), before) << at;
            continue;
        }
        EXPECT_EQ(ClipboardType(), "image/tiff") << at;
        EXPECT_EQ(TiffSize(ClipboardData()), std::make_pair(uint32_t(c.width), uint32_t(c.height))) << at;
    }
}

// ---- Saved view ---------------------------------------------------------------------------------------------------

TEST(SavedView, TheChosenNameGetsAJpgExtensionUnlessItHasOne)
{
    kubwriter::ScratchDir folder;
    struct Case {
        const char* answer; // "" cancels the panel
        const char* saved;  // "" for nothing saved
    };
    const Case cases[] = {{"view", "view.jpg"},       {"view.JPG", "view.JPG"},       {"view.jpg", "view.jpg"},
                          {"pic.png", "pic.png.jpg"}, {"view.jpeg", "view.jpeg.jpg"}, {"", ""}};
    for (const Case& c : cases) {
        Rig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.BuildRoom();
        ResetPanels();
        // Each case writes into its own directory, named by its index in the table, so files saved
        // by earlier cases cannot be found.
        const std::string dir = folder.path() + "/" + std::to_string(int(&c - cases));
        std::filesystem::create_directories(dir);
        if (*c.answer)
            QueuePanelPath(dir + "/" + c.answer);
        else
            QueuePanelCancel();
        rig.player.SaveScreenProc();
        ASSERT_EQ(ShownPanels().size(), 1u) << c.answer;
        EXPECT_EQ(ShownPanels()[0].allowedType, "jpg");
        EXPECT_EQ(ShownPanels()[0].name, "ZevuZedu.jpg");
        std::vector<std::string> files;
        // Every candidate name is checked, so exactly one file must exist and nothing may be saved
        // under another name. A name ending ".jpg" in any case is kept; ".png" and ".jpeg" get
        // ".jpg" appended.
        for (const char* name :
             {"view", "view.jpg", "view.JPG", "pic.png", "pic.png.jpg", "view.jpeg", "view.jpeg.jpg", "ZevuZedu.jpg"})
            if (std::ifstream(dir + "/" + name).good()) files.push_back(name);
        if (!*c.saved) {
            EXPECT_TRUE(files.empty()) << "a cancelled panel saves nothing";
            continue;
        }
        ASSERT_EQ(files, std::vector<std::string>{c.saved}) << c.answer;
        std::ifstream in(dir + "/" + c.saved, std::ios::binary);
        const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const PixelImage image = DecodeJpeg(file);
        EXPECT_EQ(image.Width(), 64) << c.answer;
        EXPECT_EQ(image.Height(), 48) << c.answer;
        EXPECT_TRUE(Near(image.At(32, 24), Rig::kRed, 12)) << Describe(image.At(32, 24));
        // Quality is checked by comparing the file's first quantisation table with the exporter's
        // table at 100.
        EXPECT_EQ(FirstQuantiser(file), ExportFirstQuantiser(100)) << "quality 100";
    }
}

// ---- Thumbnails and the floor-plan image --------------------------------------------------------------------------

std::string TakeMadori(CQenPlyr& player)
{
    // GetMadori hands back a new[] buffer that the caller frees with delete[]. Null is turned into
    // "(null)" so the tests can tell it apart from an empty string.
    char* text = nullptr;
    player.GetMadori(&text);
    std::string copy = text ? text : "(null)";
    delete[] text;
    return copy;
}

TEST(Thumbnails, TheCodeChoosesViewOrPanoramaAndTheQuality)
{
    struct Case {
        int32_t code;
        bool panorama;
        int quality;
    };
    // A code above 100 selects the panorama, with quality of code minus 100: 175 gives a panorama
    // at 75, and 101 gives a panorama at 1.
    const Case cases[] = {{75, false, 75}, {175, true, 75}, {100, false, 100}, {101, true, 1}, {1, false, 1}};
    for (const Case& c : cases) {
        Rig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.BuildRoom();
        EXPECT_EQ(TakeMadori(rig.player), "") << "nothing made yet";
        rig.player.MakeThumbnail(64, 32, c.code, "jpg");
        EXPECT_EQ(rig.player.CallsOf("Fire_OnThumbnailMade").size(), 1u) << c.code;
        const std::string text = TakeMadori(rig.player);
        ASSERT_EQ(text.find_first_of("\r\n"), std::string::npos) << "no line breaks";
        const std::vector<uint8_t> file = FromBase64(text);
        const PixelImage image = DecodeJpeg(file);
        ASSERT_EQ(image.Width(), 64) << c.code;
        ASSERT_EQ(image.Height(), 32) << c.code;
        EXPECT_EQ(FirstQuantiser(file), ExportFirstQuantiser(c.quality)) << c.code;
        // The view has the front wall in the middle of its left edge; the panorama has the wall behind.
        const Rgba left = image.At(0, 16);
        // The colour is checked only at quality 50 or more; the quality-1 cases check just the
        // size and the table.
        if (c.quality >= 50) {
            EXPECT_TRUE(Near(left, c.panorama ? Rig::kBlue : Rig::kYellow, 40)) << c.code << ": " << Describe(left);
        }
        EXPECT_EQ(rig.player.draw.redrawRequest, 1);
    }
}

TEST(Thumbnails, SizesOutsideTheLimitsMakeNothing)
{
    // No room is built: the first thumbnail only gives a non-empty baseline. Each out-of-range
    // size, with the same limits as HDCapture, must leave the baseline unchanged and fire no
    // second event.
    Rig rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.player.MakeThumbnail(16, 16, 80, "jpg");
    const std::string before = TakeMadori(rig.player);
    ASSERT_FALSE(before.empty());
    for (const auto& size : {std::pair<int32_t, int32_t>{0, 10}, {10, 0}, {-1, 10}, {3201, 10}, {10, 3361}}) {
        rig.player.MakeThumbnail(size.first, size.second, 80, "jpg");
        EXPECT_EQ(TakeMadori(rig.player), before) << size.first << " x " << size.second;
    }
    EXPECT_EQ(rig.player.CallsOf("Fire_OnThumbnailMade").size(), 1u);
}

TEST(FloorPlanImage, ItSharesTheResultAndPutsTheCameraBack)
{
    Rig rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.BuildRoom();
    rig.player.MakeThumbnail(16, 16, 80, "jpg");
    const std::string thumbnail = TakeMadori(rig.player);

    // Looking straight down from above the floor, the parallel view shows the floor.
    _D3DMATRIX camera, view;
    // Rotating by minus a quarter turn about X, and standing 5 units up, makes the camera look
    // straight down at the floor.
    D3DUtil_SetRotateXMatrix(camera, -1.5707963f);
    camera._42 = 5;
    rig.player.camera.cameraMatrix = camera;
    InvertMatrix(view, camera);
    rig.player.SetViewMatrix(view);
    // The saved camera is set to identity so the check after UpdateMadori can show it was left
    // alone.
    const _D3DMATRIX walkCamera = rig.player.camera.savedCameraMatrix = IDENTITYMATRIX;
    rig.player.display.madoriwidth = 40;
    rig.player.display.madoriheight = 30;
    rig.gl->calls.clear();
    rig.player.UpdateMadori();

    EXPECT_EQ(rig.player.CallsOf("Fire_OnMadoriUpdate"), std::vector<std::string>{"Fire_OnMadoriUpdate()"});
    const std::string plan = TakeMadori(rig.player);
    EXPECT_NE(plan, thumbnail) << "the floor-plan image replaces the thumbnail";
    const PixelImage image = DecodeJpeg(FromBase64(plan));
    ASSERT_EQ(image.Width(), 40);
    ASSERT_EQ(image.Height(), 30);
    EXPECT_TRUE(Near(image.At(20, 15), Rig::kGrey, 12)) << Describe(image.At(20, 15));
    // After drawing the parallel plan, the perspective projection, the view matrix, the camera
    // height and the saved camera are all as they were before.
    EXPECT_EQ(rig.gl->getPrjMode(), 0) << "back to the perspective of the walk-through view";
    EXPECT_EQ(std::memcmp(&rig.player.camera.viewMatrix, &view, sizeof view), 0);
    EXPECT_FLOAT_EQ(rig.player.camera.cameraPosition.y, 5);
    EXPECT_EQ(std::memcmp(&rig.player.camera.savedCameraMatrix, &walkCamera, sizeof walkCamera), 0);
}

TEST(FloorPlanImage, WithoutASizeNothingHappens)
{
    // A zero or negative width or height must produce no image, no event and no GL call, and must
    // leave the camera where it was.
    for (const auto& size : {std::pair<int32_t, int32_t>{0, 30}, {40, 0}, {-40, 30}}) {
        Rig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.player.display.madoriwidth = size.first;
        rig.player.display.madoriheight = size.second;
        rig.player.camera.cameraPosition = {1, 2, 3};
        rig.gl->calls.clear();
        rig.player.UpdateMadori();
        EXPECT_EQ(rig.player.draw.imageText, nullptr);
        EXPECT_TRUE(rig.player.CallsOf("Fire_OnMadoriUpdate").empty());
        // gtest streams the message only when the check fails, so front() is called only when the
        // list is not empty.
        EXPECT_TRUE(rig.gl->calls.empty()) << rig.gl->calls.front();
        EXPECT_FLOAT_EQ(rig.player.camera.cameraPosition.z, 3);
    }
}

} // namespace
