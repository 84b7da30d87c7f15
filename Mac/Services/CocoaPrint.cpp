// Printing of the Cocoa bridge: the screen's resolution, the imageable page and printing a bitmap. The page is
// composed as the print view draws it (white paper, the picture scaled into its rectangle with y downwards from
// the page's top) and handed to the platform's printer as a PNG picture of one pixel per point.
#include "CocoaBridge.h"
#include "CocoaObjects.h"

#include "Print.h"
#include "SystemInfo.h"

#include <png.h>

#include <cmath>
#include <vector>

namespace
{

// The page's pixels, unpremultiplied, as PNG; false when it cannot be encoded.
bool EncodePage(const CocBitmap& page, std::vector<uint8_t>& png)
{
    std::vector<uint8_t> rgba(page.pixels, page.pixels + size_t(page.width) * page.height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint32_t a = rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = a == 0 ? 0 : uint8_t(std::min<uint32_t>(255, (rgba[i + c] * 255 + a / 2) / a));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(page.width);
    image.height = uint32_t(page.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return false;
    png.resize(size);
    return png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr) != 0;
}

} // namespace

void CocGetScreenResolution(float* horizontal, float* vertical)
{
    float x = 0, y = 0;
    ScreenResolution(x, y);
    if (horizontal) *horizontal = x;
    if (vertical) *vertical = y;
}

void CocGetImageablePageBounds(float* x, float* y, float* width, float* height)
{
    const PrintSettings& settings = SharedPrintSettings();
    if (x) *x = settings.imageableX;
    if (y) *y = settings.imageableY;
    if (width) *width = settings.imageableWidth;
    if (height) *height = settings.imageableHeight;
}

bool CocPrintImage(void* bitmap, float x, float y, float width, float height)
{
    PrintSettings& settings = SharedPrintSettings();
    if (!AsBitmap(bitmap) || !std::isfinite(settings.imageableWidth) || !std::isfinite(settings.imageableHeight))
        return false;
    // The view is the imageable page's size; margins stay 0 for every later print too.
    const int32_t pageWidth = int32_t(std::lround(std::max(0.0f, settings.imageableWidth)));
    const int32_t pageHeight = int32_t(std::lround(std::max(0.0f, settings.imageableHeight)));
    settings.leftMargin = settings.topMargin = settings.rightMargin = settings.bottomMargin = 0;
    void* page = CocCreateBitmapWithBitmapDataPlanes(nullptr, pageWidth, pageHeight);
    if (!page) return false;
    CocBeginDrawToBitmap(page);
    CocSetColor(1, 1, 1, 1);
    CocFillRect(0, 0, float(pageWidth), float(pageHeight));
    CocDrawImage(bitmap, x, float(pageHeight) - y - height, width, height);
    CocEndDrawToBitmap();
    std::vector<uint8_t> png;
    const bool printed = EncodePage(*AsBitmap(page), png) && PrintPage(pageWidth, pageHeight, std::move(png));
    CocRelease(page);
    return printed;
}
