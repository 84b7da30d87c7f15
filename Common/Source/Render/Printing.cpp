// Printing the view, alone (rendered at several times the screen size and fitted onto the page) or placed into a
// rectangle of a form picture printed at its own resolution.
//
// Sections: setting up a form print | printing | the view on the form
#include "Captures.h"

#include "CocoaBridge.h"
#include "PathUtil.h"
#include "QenPlyr.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{

constexpr double kMillimetresPerInch = 25.4;
constexpr float kPointsPerInch = 72.0f;
// Form positions stay well inside int, so a rectangle's far corner does too.
constexpr double kFarthestFormPixel = double(1 << 30);

bool FormPrintPending(const DrawState::PrintFormState& form)
{
    return form.rect[2] != form.rect[0] && form.rect[3] != form.rect[1];
}

// What goes to the printer: an image of width x height pixels placed at (x, y) with size (pw, ph) in points.
struct PrintPlacement {
    int64_t width = 0, height = 0;
    float x = 0, y = 0;
    float pw = 0, ph = 0;
};

// Rows top-down, as bitmaps hold them, and opaque: the paper must not show through the view.
void ToPrintablePixels(std::vector<uint8_t>& pixels, int64_t width, int64_t height)
{
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> row(stride);
    for (int64_t k = 0; k < height / 2; ++k) {
        uint8_t* a = pixels.data() + size_t(k) * stride;
        uint8_t* b = pixels.data() + size_t(height - 1 - k) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
}

} // namespace

// ---- Setting up a form print --------------------------------------------------------------------------------------

void CQenPlyr::PrintWithForm(const char* name, int32_t x, int32_t y, int32_t width, int32_t height, int32_t dpi)
{
    if (dpi <= 0) return;
    const double perMillimetre = dpi / kMillimetresPerInch;
    const auto pixels = [perMillimetre](int32_t millimetres) { return std::trunc(millimetres * perMillimetre + 0.5); };
    const double left = pixels(x), top = pixels(y), w = pixels(width), h = pixels(height);
    if (!capture::SizeAllowed(int64_t(w), int64_t(h))) return;
    if (std::fabs(left) > kFarthestFormPixel || std::fabs(top) > kFarthestFormPixel) return;

    int32_t* rect = draw.printForm.rect;
    rect[0] = int32_t(left);
    rect[1] = int32_t(top);
    rect[2] = rect[0] + int32_t(w);
    rect[3] = rect[1] + int32_t(h);
    draw.printForm.resolution = dpi;
    if (!name || !*name) {
        PrintForm(0);
        return;
    }
    const std::string path = MakeAbsolutePathString(load.sceneDirectory, name);
    if (load.localLoad) {
        DeleteObject(draw.printForm.image);
        draw.printForm.image = textures.LoadPictureFile(path, false, false);
        PrintForm(0);
        return;
    }
    // The download's completion prints; while the slot is busy the rectangle waits for the next print.
    DownloadFile(path, DownloadPrintForm);
}

// ---- Printing -----------------------------------------------------------------------------------------------------

void CQenPlyr::Print(int32_t argument)
{
    PrintForm(argument);
}

void CQenPlyr::PrintForm(int argument)
{
    draw.printForm.argument = argument;
    // The Cocoa model's print panel must not run inside the page's call: the next tick prints.
    if (capture::CocoaEventModel(*this))
        CopyToSlot(host.pendingAction, kPendingActionSize, "PrintFormProc");
    else
        PrintFormProc();
}

namespace
{

// Sizes and place of the print, or false when there is nothing to print.
bool PlacePrint(CQenPlyr& p, bool formMode, PrintPlacement& out)
{
    const DrawState::PrintFormState& form = p.draw.printForm;
    int64_t width = 0, height = 0;
    if (formMode && form.image) {
        width = form.image->width;
        height = form.image->height;
    } else if (formMode) {
        width = int64_t(form.rect[2]) - form.rect[0];
        height = int64_t(form.rect[3]) - form.rect[1];
    } else if (p.renderer) {
        int32_t x = 0, y = 0, w = 0, h = 0;
        p.renderer->getViewport(&x, &y, &w, &h);
        width = w;
        height = h;
    }
    if (width < 1 || height < 1) return false;

    float dx = float(form.resolution), dy = dx;
    if (!formMode) CocGetScreenResolution(&dx, &dy);
    // A resolution the system cannot tell is taken as one pixel per point.
    if (!(dx > 0)) dx = kPointsPerInch;
    if (!(dy > 0)) dy = kPointsPerInch;
    float pw = float(int64_t(float(width) * kPointsPerInch / dx));
    float ph = float(int64_t(float(height) * kPointsPerInch / dy));
    float pageX = 0, pageY = 0, pageWidth = 0, pageHeight = 0;
    CocGetImageablePageBounds(&pageX, &pageY, &pageWidth, &pageHeight);
    const float PW = float(int64_t(pageWidth)), PH = float(int64_t(pageHeight));

    if (formMode && !form.image) {
        out.x = float(form.rect[0]) * kPointsPerInch / dx;
        out.y = float(form.rect[1]) * kPointsPerInch / dy;
    } else {
        if (!formMode) {
            if (pw < 1 || ph < 1) return false;
            const float fit = std::min(PH / ph, PW / pw);
            pw = float(int64_t(pw * fit));
            ph = float(int64_t(ph * fit));
            // Rendered at several times the screen size, up to the largest image; with multisampling one time is
            // sharp enough.
            int64_t quality = p.draw.printForm.argument;
            if (!p.renderer->isSSAA() && !p.renderer->isMSAA()) quality = quality > 2 ? quality : 3;
            const double factor =
                std::min({double(capture::kMaxWidth) / double(width), double(capture::kMaxHeight) / double(height),
                          double(std::max<int64_t>(quality, 0) + 1)});
            width = int64_t(double(width) * factor);
            height = int64_t(double(height) * factor);
        }
        out.x = (PW - pw) * 0.5f;
        out.y = (PH - ph) * 0.5f;
    }
    out.width = width;
    out.height = height;
    out.pw = pw;
    out.ph = ph;
    return true;
}

} // namespace

void CQenPlyr::PrintFormProc()
{
    const bool formMode = FormPrintPending(draw.printForm);
    {
        capture::PanelOverFullScreen lowered(*this);
        PrintPlacement place;
        std::vector<uint8_t> pixels;
        if ((formMode || renderer) && PlacePrint(*this, formMode, place))
            pixels = capture::NewPixels(place.width, place.height);
        if (!pixels.empty()) {
            if (formMode)
                RenderToForm(pixels.data());
            else
                RenderToMemory(int(place.width), int(place.height), pixels.data());
            ToPrintablePixels(pixels, place.width, place.height);
            uint8_t* planes = pixels.data();
            void* bitmap = CocCreateBitmapWithBitmapDataPlanes(&planes, int32_t(place.width), int32_t(place.height));
            if (bitmap) CocPrintImage(bitmap, place.x, place.y, place.pw, place.ph);
            CocRelease(bitmap);
        }
    }
    DeleteObject(draw.printForm.image);
    draw.printForm.image = nullptr;
    std::fill(std::begin(draw.printForm.rect), std::end(draw.printForm.rect), 0);
}

// ---- The view on the form -----------------------------------------------------------------------------------------

void CQenPlyr::RenderToForm(unsigned char* buffer)
{
    if (!buffer) return;
    const int32_t left = draw.printForm.rect[0], top = draw.printForm.rect[1];
    const int32_t right = draw.printForm.rect[2], bottom = draw.printForm.rect[3];
    const int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
    const CBitmap* form = draw.printForm.image;
    if (!form) {
        if (capture::SizeAllowed(w, h)) RenderToMemory(int(w), int(h), buffer);
        return;
    }
    if (!form->pixels || form->width < 1 || form->height < 1) return;

    std::vector<uint8_t> shot;
    if (capture::SizeAllowed(w, h)) shot = capture::NewPixels(w, h);
    if (!shot.empty()) RenderToMemory(int(w), int(h), shot.data());

    // Rows are stored bottom-up; v counts them from the top, 1-based, as the rectangle does.
    const int64_t formWidth = form->width, formHeight = form->height;
    for (int64_t r = 0; r < formHeight; ++r) {
        const int64_t v = formHeight - r;
        const bool rowInside = !shot.empty() && top < v && v <= bottom;
        for (int64_t c = 0; c < formWidth; ++c) {
            const size_t at = size_t(r * formWidth + c) * 4;
            const uint8_t* f = form->pixels + at;
            uint8_t* out = buffer + at;
            if (rowInside && left <= c && c < right) {
                // Opaque form pixels hide the view, transparent ones show it.
                const uint8_t* p = shot.data() + size_t((bottom - v) * w + (c - left)) * 4;
                const int a = f[3];
                for (int k = 0; k < 3; ++k)
                    out[k] = uint8_t(int(float(f[k]) * float(a) / 255.0f + float(p[k] * (255 - a)) / 255.0f));
            } else {
                std::memcpy(out, f, 3);
            }
            out[3] = 255;
        }
    }
}
