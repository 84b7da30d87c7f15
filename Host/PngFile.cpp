// PNG encoding and decoding through libpng's simplified interface.
#include "PngFile.h"

#include <png.h>

#include <cstring>

namespace kubhost
{

uint32_t RgbaImage::At(uint32_t x, uint32_t y) const
{
    // Coordinates outside the image read as 0, the same as a transparent black pixel.
    if (x >= width || y >= height) return 0;
    // The offset is computed in size_t so y * width cannot wrap at 32 bits for large images.
    const uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
    // Bytes 0x12, 0x34, 0x56, 0x78 give 0x12345678.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool WritePng(const std::string& path, const RgbaImage& image)
{
    // The buffer must hold exactly width * height * 4 bytes, because a row stride of 0 means
    // tightly packed rows.
    if (image.Empty() || image.pixels.size() != std::size_t(image.width) * image.height * 4) return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

bool ReadPng(const std::string& path, RgbaImage& image)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // The format is set after begin_read, so finish_read converts the file to 8-bit RGBA and
    // PNG_IMAGE_SIZE sizes the buffer for that.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    // image changes only when the whole read has succeeded.
    image.width = png.width;
    image.height = png.height;
    image.pixels = std::move(pixels);
    return true;
}

} // namespace kubhost
