// The banners painted over the finished frame: the download status box with its progress bar, the frame-rate box
// that the page can ask for in its place, and the game pad's hint at a part that reacts to a button.
//
// Sections: pixel rows | bitmaps | painting | putting them on the screen | the banners shown by the frame
#include "QenPlyr.h"

#include "CocoaBridge.h"
#include "GLMatrices.h"
#include "NetscapeHelperObject.h"
#include "PathUtil.h"
#include "StatusBanners.h"
#include "ThreeDLib.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

void* g_EventImages[3] = {};

namespace
{

constexpr int32_t kStatusWidth = 200;
constexpr int32_t kStatusHeight = 22;
constexpr int32_t kEventWidth = 256;
constexpr int32_t kEventHeight = 64;
constexpr uint32_t kShowName = 0x20;
constexpr uint32_t kShowFrameRate = 0x40;

// By eventBanner * 2 + japanese; the Japanese texts in Shift-JIS, as the text drawing takes them.
const char* const kEventTexts[6] = {
    "Click Button to Make Sound",
    "\x83\x7b\x83\x5e\x83\x93\x82\xf0\x89\x9f\x82\xb7\x82\xc6\x89\xb9\x82\xaa\x8f\x6f\x82\xdc\x82\xb7",
    "Click Button to Change Scene",
    // One text over two lines, split between characters; the parentheses tell the compiler the join is meant.
    ("\x83\x7b\x83\x5e\x83\x93\x82\xf0\x89\x9f\x82\xb7\x82\xc6\x8f\xea\x96\xca\x82\xaa\x95\xcf\x82\xed\x82\xe8"
     "\x82\xdc\x82\xb7"),
    "Click Button to Move",
    "\x83\x7b\x83\x5e\x83\x93\x82\xf0\x89\x9f\x82\xb7\x82\xc6\x93\xae\x82\xab\x82\xdc\x82\xb7",
};

// The hint that shows: only with a game pad and an event to hint at.
bool EventDue(const CQenPlyr& p)
{
    return p.pad.gamepad != 0 && p.overlay.eventBanner >= 0 && p.overlay.eventBanner < 3;
}

// The file the running download fetches, as the status box names it; "" when there is nothing to show.
std::string DownloadName(const CQenPlyr& p)
{
    return p.downloader ? GetFileNameString(p.downloader->url) : std::string();
}

// Pixels of width x height and a bitmap context over them, each made when missing; false when there is none.
bool PrepareBitmap(uint8_t*& pixels, void*& bitmap, int32_t width, int32_t height)
{
    if (!pixels) pixels = new (std::nothrow) uint8_t[size_t(width) * height * 4]();
    if (!pixels) return false;
    if (!bitmap) bitmap = CocCreateBitmapWithBitmapDataPlanes(&pixels, width, height);
    return bitmap != nullptr;
}

// The white box with its black frame that the status and frame-rate texts sit in.
void PaintBox()
{
    CocSetColor(1, 1, 1, 1);
    CocFillRect(0, 0, kStatusWidth, kStatusHeight);
    CocSetColor(0, 0, 0, 1);
    CocFrameRect(0, 0, kStatusWidth, kStatusHeight);
}

// A line of black text inside the frame, left-aligned and centred vertically.
void PaintBoxText(const char* text)
{
    CocDrawText(1, 1, kStatusWidth - 2, kStatusHeight - 2, text, 0, 0, 0, 1, 12, 0, 1, 0, 0);
}

} // namespace

// ---- Pixel rows ---------------------------------------------------------------------------------------------------

void banner::FlipRows(uint8_t* pixels, int32_t width, int32_t height)
{
    if (!pixels) return;
    const size_t row = size_t(width) * 4;
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * row, pixels + (top + 1) * row, pixels + bottom * row);
}

// ---- Bitmaps ------------------------------------------------------------------------------------------------------

int CQenPlyr::PrepareImpose()
{
    return PrepareBitmap(overlay.statusPixels, overlay.statusBitmap, kStatusWidth, kStatusHeight) ? 1 : 0;
}

int CQenPlyr::PrepareImposeEvent()
{
    if (!pad.gamepad || overlay.eventBanner == -1) return 0;
    return PrepareBitmap(overlay.eventPixels, overlay.eventBitmap, kEventWidth, kEventHeight) ? 1 : 0;
}

// ---- Painting -----------------------------------------------------------------------------------------------------

void CQenPlyr::DrawStatus()
{
    const std::string name = DownloadName(*this);
    if (name.empty() || !overlay.statusBitmap) return;
    CocBeginDrawToBitmap(overlay.statusBitmap);
    PaintBox();
    if (display.renderinghint & kShowName) PaintBoxText(name.c_str());
    // The progress bar: the box inverted as far as the download has come.
    const int32_t percent = std::clamp<int32_t>(downloader->percentage, 0, 100);
    CocInvertRect(0, 0, float(percent * kStatusWidth / 100), kStatusHeight);
    CocEndDrawToBitmap();
}

void CQenPlyr::DrawFPS()
{
    if (!overlay.statusBitmap) return;
    char text[32] = "0000.00 fps";
    std::snprintf(text, sizeof text, "%-.2f fps", 1000.0 / double(std::max<uint32_t>(draw.frameTime, 1)));
    CocBeginDrawToBitmap(overlay.statusBitmap);
    PaintBox();
    PaintBoxText(text);
    CocEndDrawToBitmap();
}

void CQenPlyr::DrawEvent()
{
    if (!EventDue(*this) || !overlay.eventBitmap) return;
    CocBeginDrawToBitmap(overlay.eventBitmap);
    CocSetColor(0, 0, 0, 0);
    CocFillRect(0, 0, kEventWidth, kEventHeight);
    CocDrawImage(g_EventImages[overlay.eventBanner], 112, 32, 32, 32);
    CocDrawText(0, 0, kEventWidth, 32, kEventTexts[overlay.eventBanner * 2 + (host.japanese ? 1 : 0)], 1, 0, 0, 1, 12,
                1, 0, 0, 0);
    CocEndDrawToBitmap();
}

// ---- Putting them on the screen -----------------------------------------------------------------------------------

void CQenPlyr::Impose(int swap)
{
    if (!renderer || !overlay.statusPixels) return;
    banner::FlipRows(overlay.statusPixels, kStatusWidth, kStatusHeight);
    PushIdentityMatrices();
    renderer->depthTestEnable(0);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] > 0 && viewport[3] > 0) {
        // Centred, its lower edge 5 pixels above the bottom of the view.
        const float w = float(viewport[2]), h = float(viewport[3]);
        glRasterPos2f(-kStatusWidth / w, 2 * (-h / 2 + 5) / h);
        glDisable(GL_TEXTURE_2D);
        glDrawPixels(kStatusWidth, kStatusHeight, GL_RGBA, GL_UNSIGNED_BYTE, overlay.statusPixels);
    }
    PopMatrices();
    if (swap) renderer->swap();
    renderer->depthTestEnable(1);
}

void CQenPlyr::ImposeEvent(int swap)
{
    if (!renderer || !overlay.eventPixels || !EventDue(*this)) return;
    banner::FlipRows(overlay.eventPixels, kEventWidth, kEventHeight);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    // 256 x 64 pixels, centred horizontally, from 48 pixels below the view's centre to 16 above it.
    const float w = float(viewport[2]), h = float(viewport[3]);
    const float hx = kEventWidth / w, hy = kEventHeight / h, oy = 32 / h;

    PushIdentityMatrices();
    renderer->blendEnable(1);
    renderer->blendFunc(ThreeDLib::tdlBlendSrcAlpha, ThreeDLib::tdlBlendInvSrcAlpha);
    renderer->lightEnable(0);
    renderer->depthMask(0);
    // A hint is never hidden behind the scene.
    renderer->depthTestEnable(0);
    renderer->event();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kEventWidth, kEventHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 overlay.eventPixels);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-hx, -hy - oy);
    glTexCoord2f(0, 1);
    glVertex2f(-hx, hy - oy);
    glTexCoord2f(1, 1);
    glVertex2f(hx, hy - oy);
    glTexCoord2f(1, 0);
    glVertex2f(hx, -hy - oy);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    renderer->depthTestEnable(1);
    renderer->depthMask(1);
    renderer->lightEnable(1);
    renderer->blendEnable(0);
    PopMatrices();
    if (swap) renderer->swap();
}

// ---- The banners shown by the frame -------------------------------------------------------------------------------

void CQenPlyr::ShowStatus(int swap)
{
    if ((display.renderinghint & kShowFrameRate) || !host.initialized || !downloader || downloader->state == 0 ||
        load.sceneAppended)
        return;
    // A download without a file name paints nothing, and the box of an earlier one must not come back.
    if (DownloadName(*this).empty() || !PrepareImpose()) return;
    DrawStatus();
    Impose(swap);
}

void CQenPlyr::ShowFPS(int swap)
{
    if (!(display.renderinghint & kShowFrameRate) || !host.initialized || !PrepareImpose()) return;
    DrawFPS();
    Impose(swap);
}

void CQenPlyr::ShowEvent(int swap)
{
    if (editing.translationmode != 0 || !EventDue(*this) || !host.initialized || !PrepareImposeEvent()) return;
    DrawEvent();
    ImposeEvent(swap);
}
