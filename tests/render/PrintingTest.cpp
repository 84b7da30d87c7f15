// Printing: the form rectangle from millimetres, the render factor of a plain print, the view composited into a
// form, and the page that reaches the printer.
#include "CaptureTestRig.h"

#include "Print.h"
#include "SystemInfo.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

// A renderer that notes the sizes it is asked to render off screen, and draws nothing for them.
class SizeWatcher : public RecordingRenderer
{
public:
    using RecordingRenderer::RecordingRenderer;
    // Records each offscreen request as "WxH" so a test can compare the exact render size; the
    // pixel buffer and tile callback are ignored, so nothing is drawn.
    void renderToMemory(int32_t width, int32_t height, uint8_t*, TileCallback, void*) override
    {
        sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
    }
    // In call order; the plain-print test expects exactly one entry after each PrintFormProc.
    std::vector<std::string> sizes;
};

// The expected rectangles fit rounding x, y, width and height to pixels separately, with right = x
// + width: 10 mm at 300 dpi is 118.1 → 118, and 180 mm is 2126.0 → 2126, so right is 2244; 20 mm →
// 236 and 120 mm → 1417, so bottom is 1653.
TEST(PrintWithForm, MillimetresBecomeTheFormRectangleAtTheResolution)
{
    struct Case {
        const char* name;
        int32_t x, y, width, height, dpi;
        int32_t rect[4]; // all 0 when refused
    };
    const Case cases[] = {
        {"10, 20, 180 x 120 mm at 300 dpi", 10, 20, 180, 120, 300, {118, 236, 2244, 1653}},
        {"3200 x 3360 pixels", 0, 0, 320, 336, 254, {0, 0, 3200, 3360}},
        {"3361 rows", 0, 0, 320, 337, 254, {0, 0, 0, 0}},
        {"one pixel", 5, 5, 1, 1, 25, {5, 5, 6, 6}},
        {"too wide", 0, 0, 271, 10, 300, {0, 0, 0, 0}},
        {"nothing wide", 0, 0, 0, 10, 300, {0, 0, 0, 0}},
        {"no resolution", 0, 0, 10, 10, 0, {0, 0, 0, 0}},
        {"negative resolution", 0, 0, -10, -10, -300, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so the pending action and form rectangle cannot carry over from
        // the case before.
        CaptureRig<> rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.player.PrintWithForm("", c.x, c.y, c.width, c.height, c.dpi);
        const int32_t* got = rig.player.draw.printForm.rect;
        // Each refused case expects all four values to be zero, so a non-zero right edge is enough
        // to tell acceptance.
        const bool accepted = c.rect[2] != 0;
        if (accepted) {
            EXPECT_EQ(std::vector<int32_t>(got, got + 4), std::vector<int32_t>(c.rect, c.rect + 4)) << c.name;
            EXPECT_EQ(rig.player.draw.printForm.resolution, c.dpi) << c.name;
            // An accepted form does not print during the call; it only queues PrintFormProc for
            // the host's next tick.
            EXPECT_STREQ(rig.player.host.pendingAction, "PrintFormProc") << c.name << ": the next tick prints";
        } else {
            EXPECT_EQ(std::vector<int32_t>(got, got + 4), std::vector<int32_t>(4, 0)) << c.name;
            EXPECT_STREQ(rig.player.host.pendingAction, "") << c.name;
        }
    }
}

// From the table: 800 x 600 without multisampling renders four times larger whether the argument
// is 0 or 5, and with multisampling renders at 1x for 0 or -4 and 3x for 2; 200 x 150 with
// argument 7 renders at 8x.
TEST(PlainPrint, TheViewIsRenderedAtSeveralTimesItsSize)
{
    struct Case {
        bool multisampled;
        int32_t width, height, argument;
        const char* rendered;
    };
    const Case cases[] = {
        {false, 800, 600, 0, "3200x2400"}, {false, 800, 600, 5, "3200x2400"}, {true, 800, 600, 0, "800x600"},
        {true, 800, 600, 2, "2400x1800"},  {false, 200, 150, 0, "800x600"},   {false, 200, 150, 7, "1600x1200"},
        {true, 200, 150, -4, "200x150"},
    };
    for (const Case& c : cases) {
        CaptureRig<SizeWatcher> rig(c.multisampled, c.width, c.height);
        ASSERT_EQ(rig.initResult, 0);
        // Guards the premise: if the context did not get the requested multisampling, the expected
        // sizes mean nothing.
        ASSERT_EQ(rig.gl->isMSAA(), c.multisampled ? 1 : 0);
        // Clears the printed-page record, so the count of 1 below belongs to this case alone.
        ResetPrinting();
        rig.player.Print(c.argument);
        // Print only schedules the work; the render happens in PrintFormProc.
        EXPECT_TRUE(rig.gl->sizes.empty()) << "nothing printed inside the page's call";
        rig.player.PrintFormProc();
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " argument " +
                                 std::to_string(c.argument) + (c.multisampled ? " multisampled" : "");
        EXPECT_EQ(rig.gl->sizes, std::vector<std::string>{c.rendered}) << name;
        EXPECT_EQ(PrintedPageCount(), 1) << name;
    }
}

TEST(PlainPrint, ThePageShowsTheViewUprightAndCentred)
{
    CaptureRig<> rig(false, 64, 48);
    ASSERT_EQ(rig.initResult, 0);
    rig.BuildRoom();
    rig.AddMarker();
    ResetPrinting();
    // At 72 dpi one screen pixel is one point, which the 9x fit below relies on.
    SetScreenResolution(72, 72);
    // Sets the plain-print argument directly instead of going through Print, then prints straight
    // away.
    rig.player.draw.printForm.argument = 0;
    rig.player.PrintFormProc();
    ASSERT_EQ(PrintedPageCount(), 1);
    const PrintedPage& page = LastPrintedPage();
    const PrintSettings settings;
    EXPECT_EQ(page.width, int32_t(settings.imageableWidth));
    EXPECT_EQ(page.height, int32_t(settings.imageableHeight));
    const PixelImage image = DecodePng(page.png);
    ASSERT_EQ(image.Width(), page.width);
    // 64 x 48 points fitted to the page's width: 576 x 432, centred; rows count up from the page's bottom.
    const int32_t bottom = (page.height - 432) / 2;
    // Column 288 is half of the 576-pixel-wide fitted view, so this samples the middle of the
    // wall.
    EXPECT_TRUE(Near(image.At(288, page.height / 2), CaptureRig<>::kRed)) << Describe(image.At(288, page.height / 2));
    // Scale 576 / 64 = 9: the marker at view pixel (16, 40) lands at (144, bottom + 360).
    EXPECT_TRUE(Near(image.At(16 * 9, bottom + 40 * 9), CaptureRig<>::kBlue)) << "the marker up at the left";
    EXPECT_TRUE(Near(image.At(288, bottom / 2), Rgba{255, 255, 255, 255})) << "paper below the view";
    // Printing consumes the queued action.
    EXPECT_EQ(rig.player.host.pendingAction[0], '\0');
}

// A form of 8 x 6 pixels (rows bottom-up): opaque black, with a transparent window, one half-transparent pixel, and
// one transparent pixel outside the rectangle.
CBitmap* MakeForm()
{
    auto* form = new CBitmap;
    form->width = 8;
    form->height = 6;
    form->pixels = new uint8_t[8 * 6 * 4];
    // Fills every pixel opaque with colour (10, 20, 30) before carving the window.
    for (int i = 0; i < 8 * 6; ++i) {
        uint8_t* p = form->pixels + i * 4;
        p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 255;
    }
    // Maps a top-based row to bottom-up storage: rowFromTop 0 is stored row 5, at byte offset (5 *
    // 8 + x) * 4.
    auto at = [form](int x, int rowFromTop) { return form->pixels + ((5 - rowFromTop) * 8 + x) * 4; };
    // Columns 2 to 5 and rows 1 to 3 form a 4 x 3 window, matching the rectangle (2, 1)..(6, 4).
    for (int x = 2; x < 6; ++x)
        for (int row = 1; row < 4; ++row)
            at(x, row)[3] = 0;
    // Lies inside the window; alpha 128 replaces the window's 0 there.
    uint8_t* half = at(5, 3);
    half[0] = 200, half[1] = 200, half[2] = 200, half[3] = 128;
    // Outside the rectangle, so the view must not show through even though the pixel is
    // transparent.
    at(0, 5)[3] = 0;
    // The caller takes the allocation; stored in printForm.image, it is released by PrintFormProc.
    return form;
}

TEST(FormPrint, OpaqueFormPixelsHideTheViewAndTransparentOnesShowIt)
{
    // The view is the front wall with the marker; its rectangle (2, 1)..(6, 4) on the form from the top left.
    CaptureRig<> rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.BuildRoom();
    rig.player.draw.printForm.image = MakeForm();
    const int32_t rect[4] = {2, 1, 6, 4};
    std::memcpy(rig.player.draw.printForm.rect, rect, sizeof rect);
    // The view is rendered at the rectangle's own size, 4 x 3, so form and view pixels correspond
    // one to one.
    const PixelImage view = rig.Rendered(4, 3);

    std::vector<uint8_t> out(8 * 6 * 4, 0);
    rig.player.RenderToForm(out.data());
    const PixelImage form(8, 6, out.data());
    for (int rowFromTop = 0; rowFromTop < 6; ++rowFromTop) {
        for (int x = 0; x < 8; ++x) {
            const Rgba got = form.At(x, 5 - rowFromTop);
            const bool inside = x >= 2 && x < 6 && rowFromTop >= 1 && rowFromTop < 4;
            Rgba want{10, 20, 30, 255};
            // The view is bottom-up too: rowFromTop 1 is the view's top row, 2.
            if (inside) want = view.At(x - 2, 3 - rowFromTop);
            if (x == 5 && rowFromTop == 3) {
                const Rgba v = view.At(3, 0);
                // Alpha 128 blend: 200 * 128 / 255 gives 100 from the form, and the view is
                // weighted 127/255; a pure red view gives 227.
                want = {uint8_t(100 + v.r * 127 / 255), uint8_t(100 + v.g * 127 / 255), uint8_t(100 + v.b * 127 / 255),
                        255};
            }
            EXPECT_TRUE(NearColour(got, want.r, want.g, want.b, 1))
                << x << "," << rowFromTop << ": " << Describe(got) << " for " << Describe(want);
            // Every result pixel is opaque, including the transparent one outside the rectangle.
            EXPECT_EQ(got.a, 255) << x << "," << rowFromTop;
        }
    }
    EXPECT_TRUE(Near(view.At(1, 1), CaptureRig<>::kRed)) << "the view shows the wall";
}

TEST(FormPrint, TheFormIsPrintedAtItsResolutionAndThenForgotten)
{
    CaptureRig<> rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.BuildRoom();
    ResetPrinting();
    // 72 dpi: one form pixel per point, so the page shows the form at its own size.
    rig.player.PrintWithForm("", 0, 0, 127, 85, 72); // 360 x 241 pixels
    ASSERT_STREQ(rig.player.host.pendingAction, "PrintFormProc");
    // Clears the queued action so it is not mistaken for one queued by the call below.
    rig.player.host.pendingAction[0] = '\0';
    // Replaces the form after scheduling, so the page carries the known 8 x 6 pattern at the
    // resolution just set.
    rig.player.draw.printForm.image = MakeForm();
    rig.player.draw.printForm.rect[0] = 2, rig.player.draw.printForm.rect[1] = 1;
    rig.player.draw.printForm.rect[2] = 6, rig.player.draw.printForm.rect[3] = 4;
    rig.player.PrintFormProc();
    ASSERT_EQ(PrintedPageCount(), 1);
    const PixelImage page = DecodePng(LastPrintedPage().png);
    // The 8 x 6 form centred on the page.
    const int32_t left = (page.Width() - 8) / 2, bottom = (page.Height() - 6) / 2;
    // Row bottom + 1 is rowFromTop 4, below the window, so it must show opaque form colour.
    EXPECT_TRUE(Near(page.At(left + 1, bottom + 1), Rgba{10, 20, 30, 255}, 2)) << Describe(page.At(left, bottom));
    EXPECT_TRUE(Near(page.At(left + 3, bottom + 3), CaptureRig<>::kRed, 2)) << "the view in the window";
    // After printing, the form is released and its rectangle is zeroed.
    EXPECT_EQ(rig.player.draw.printForm.image, nullptr);
    EXPECT_EQ(std::vector<int32_t>(rig.player.draw.printForm.rect, rig.player.draw.printForm.rect + 4),
              std::vector<int32_t>(4, 0));
}

} // namespace
