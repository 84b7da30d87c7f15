// Off-screen rendering of the view, the clipboard copies, the saved view, thumbnails and the floor-plan image.
//
// Sections: shared helpers | off-screen rendering | clipboard copies | saved view | thumbnails and the floor-plan
// image
#include "Captures.h"

#include "CocoaBridge.h"
#include "Color.h"
#include "ImageExport.h"
#include "KubMath.h"
#include "PathUtil.h"
#include "PluginWindow.h"
#include "QenPlyr.h"
#include "ShadowReadBack.h"
#include "StringUtil.h"
#include "ThreeDLib.h"
#include "WinShims.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

// ---- Shared helpers -----------------------------------------------------------------------------------------------

namespace capture
{

bool SizeAllowed(int64_t width, int64_t height)
{
    return width >= 1 && width <= kMaxWidth && height >= 1 && height <= kMaxHeight;
}

std::vector<uint8_t> NewPixels(int64_t width, int64_t height)
{
    // Far beyond any memory; it also keeps width x height x 4 inside 64 bits.
    constexpr uint64_t kMostPixels = uint64_t(1) << 32;
    if (width < 1 || height < 1 || uint64_t(width) * uint64_t(height) > kMostPixels) return {};
    try {
        return std::vector<uint8_t>(size_t(uint64_t(width) * uint64_t(height) * 4), 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void ReadPixels(int32_t width, int32_t height, uint8_t* out)
{
    ReadBackPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

bool CocoaEventModel(const CQenPlyr& player)
{
    return !player.host.window || player.host.window->legacyModel == 0;
}

PanelOverFullScreen::PanelOverFullScreen(const CQenPlyr& player)
{
    if (!player.host.fullScreen || !player.renderer || !CocoaEventModel(player)) return;
    context = player.renderer->getContext();
    CocSetHighWindowLevel(context, 0);
}

PanelOverFullScreen::~PanelOverFullScreen()
{
    if (context) CocSetHighWindowLevel(context, 1);
}

} // namespace capture

namespace
{

using capture::NewPixels;
using capture::SizeAllowed;

const char kSuggestedSaveName[] = "ZevuZedu.jpg";

// Encodes bottom-up pixels and puts the file on the clipboard as that MIME type.
void PutOnClipboard(ImageFileFormat format, const char* type, const std::vector<uint8_t>& pixels, int32_t width,
                    int32_t height)
{
    std::vector<uint8_t> file;
    if (EncodeImageFile(format, pixels.data(), width, height, 0, &file) && !file.empty())
        CocPutClipboardData(type, file.data(), file.size());
}

// The background rectangle of an image: pixel for pixel when its flag asks for it, else the whole picture.
void BackgroundRect(CQenPlyr& p, const Texture* image, float rect[4])
{
    rect[0] = rect[1] = 0.0f;
    rect[2] = rect[3] = 1.0f;
    if (image && image->oneToOne) p.CalcBgUV(image, rect[0], rect[1], rect[2], rect[3]);
}

// The new shared result replaces the old one.
void ReplaceImageText(CQenPlyr& p, char* text)
{
    delete[] p.draw.imageText;
    p.draw.imageText = text;
}

// The tile callback handed to the renderer's renderToMemory: a full frame of player (a CQenPlyr*), not presented.
void RenderCallback(void* player, int32_t changed, int32_t present)
{
    static_cast<CQenPlyr*>(player)->DrawHwnd(static_cast<unsigned long>(changed), present, 1);
}

} // namespace

// ---- Off-screen rendering -----------------------------------------------------------------------------------------

void CQenPlyr::RenderToMemory(int width, int height, unsigned char* buffer)
{
    if (!renderer || !buffer || width < 1 || height < 1) return;
    // One eye, and no selection box or handles.
    const int32_t savedStereo = display.stereomode;
    kubObject* const savedSelected = edit.selected;
    display.stereomode = 0;
    edit.selected = nullptr;
    renderer->setCurrent(0);

    const bool otherColour = display.fileBkColor != display.bkColor;
    const bool otherImage = sceneDraw.fileBkImage != sceneDraw.bkImage;
    if (otherColour)
        renderer->background(GetRed(display.fileBkColor), GetGreen(display.fileBkColor), GetBlue(display.fileBkColor));
    if (otherImage) renderer->background(sceneDraw.fileBkImage ? sceneDraw.fileBkImage->CurrentName() : 0u);
    float rect[4];
    BackgroundRect(*this, sceneDraw.fileBkImage, rect);
    renderer->sethdbguv(rect[0], rect[1], rect[2], rect[3]);

    renderer->renderToMemory(width, height, buffer, RenderCallback, this);

    if (otherColour) renderer->background(GetRed(display.bkColor), GetGreen(display.bkColor), GetBlue(display.bkColor));
    if (otherImage) renderer->background(sceneDraw.bkImage ? sceneDraw.bkImage->CurrentName() : 0u);
    // The screen's own rectangle: the tiles left theirs behind.
    BackgroundRect(*this, sceneDraw.bkImage, rect);
    renderer->sethdbguv(rect[0], rect[1], rect[2], rect[3]);
    display.stereomode = savedStereo;
    edit.selected = savedSelected;
    draw.redrawRequest = 1;
}

// ---- Clipboard copies ---------------------------------------------------------------------------------------------

void CQenPlyr::Capture()
{
    if (!host.initialized || !renderer) return;
    DrawHwnd(1, 0, 1);
    // The view as drawn: the drawable's size, which a large element's is not.
    int32_t x = 0, y = 0, width = 0, height = 0;
    renderer->getViewport(&x, &y, &width, &height);
    std::vector<uint8_t> pixels = NewPixels(width, height);
    if (pixels.empty()) return;

    // The frame just drawn, from the frame buffer it ended in.
    capture::ReadPixels(width, height, pixels.data());
    PutOnClipboard(ImageFileFormat::Png, "image/png", pixels, width, height);
}

void CQenPlyr::HDCapture(int32_t width, int32_t height)
{
    if (!SizeAllowed(width, height)) return;
    std::vector<uint8_t> pixels = NewPixels(width, height);
    if (pixels.empty()) return;
    RenderToMemory(width, height, pixels.data());
    PutOnClipboard(ImageFileFormat::Tiff, "image/tiff", pixels, width, height);
    pixels = {};
    DrawHwnd(1, 1, 1);
}

// ---- Saved view ---------------------------------------------------------------------------------------------------

void CQenPlyr::SaveScreenProc()
{
    if (!renderer) return;
    char answer[kMaxPathSlot];
    CopyToSlot(answer, sizeof answer, kSuggestedSaveName);
    {
        capture::PanelOverFullScreen lowered(*this);
        CocSaveFileDialog(answer, "jpg");
    }
    // A chosen file comes back as a whole path; the bare suggestion back means the panel was cancelled.
    std::string path(answer, strnlen(answer, sizeof answer));
    if (path.empty() || path == kSuggestedSaveName) return;
    if (StrICmp(GetFileExtString(path), ".jpg") != 0) path += ".jpg";

    int32_t x = 0, y = 0, width = 0, height = 0;
    renderer->getViewport(&x, &y, &width, &height);
    std::vector<uint8_t> pixels = NewPixels(width, height);
    if (pixels.empty()) return;
    RenderToMemory(width, height, pixels.data());
    TextureManager::SaveRawBitsToFile(path.c_str(), pixels.data(), width, height, 100);
}

// ---- Thumbnails and the floor-plan image --------------------------------------------------------------------------

void CQenPlyr::MakeThumbnail(int32_t width, int32_t height, int32_t code, const char* format)
{
    if (!SizeAllowed(width, height)) return;
    std::vector<uint8_t> pixels = NewPixels(width, height);
    if (pixels.empty()) return;
    // Codes 1..100 are the view at that quality, 101..200 the panorama at code - 100.
    const int64_t hundreds = (int64_t(code) - 1) / 100;
    const int32_t quality = int32_t(std::clamp<int64_t>(code - 100 * hundreds, 0, 100));
    if (hundreds == 1)
        RenderOmniDirectionalImage(width, height, pixels.data());
    else
        RenderToMemory(width, height, pixels.data());
    draw.redrawRequest = 1;
    ReplaceImageText(*this, TextureManager::SaveRawBitsToBase64(format, pixels.data(), width, height, quality, 0));
    pixels = {};
    Fire_OnThumbnailMade();
}

void CQenPlyr::UpdateMadori()
{
    if (!SizeAllowed(display.madoriwidth, display.madoriheight)) return;
    std::vector<uint8_t> pixels = NewPixels(display.madoriwidth, display.madoriheight);
    if (pixels.empty()) return;

    // The camera is kept aside here, not in savedCameraMatrix: in the plan view that holds the walk-through
    // camera the view returns to.
    const int32_t savedTopView = camera.topView;
    const _D3DMATRIX savedCamera = camera.cameraMatrix;
    _D3DVECTOR boxMin{}, boxMax{};
    GetSceneBox(boxMin, boxMax);
    FrameIn(boxMin, boxMax, 1.1f);
    if (renderer) renderer->setPrjMode(1);

    RenderToMemory(display.madoriwidth, display.madoriheight, pixels.data());

    camera.cameraMatrix = savedCamera;
    camera.cameraPosition = {savedCamera._41, savedCamera._42, savedCamera._43};
    _D3DMATRIX inverse;
    InvertMatrix(inverse, savedCamera);
    SetViewMatrix(inverse);
    LookAtCameraTarget();
    camera.topView = savedTopView;
    if (renderer) renderer->setPrjMode(camera.topView);
    draw.redrawRequest = 1;

    ReplaceImageText(*this, TextureManager::SaveRawBitsToBase64(display.madoriformat, pixels.data(),
                                                                display.madoriwidth, display.madoriheight, 0, 0));
    Fire_OnMadoriUpdate("");
}

void CQenPlyr::GetMadori(char** out)
{
    *out = NewTextCopy(draw.imageText ? draw.imageText : "");
}
