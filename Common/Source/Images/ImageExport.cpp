// Image export: the format table, the size rule, saving a view to a file, and image files as base64 text to and from
// the page. The encoders of each format are in ImageExportEncoders.cpp, base64 itself in Base64.cpp.
// Sections: formats and sizes - files - base64 text.
#include "ImageExport.h"

#include "Base64.h"
#include "TextureManager.h"
#include "WinShims.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// ---- Formats and sizes --------------------------------------------------------------------------------------------

bool ImageFileFormatFromName(const char* name, ImageFileFormat* format)
{
    static const struct {
        const char* name;
        ImageFileFormat format;
    } kNames[] = {{"bmp", ImageFileFormat::Bmp}, {"jpg", ImageFileFormat::Jpeg}, {"jpeg", ImageFileFormat::Jpeg},
                  {"gif", ImageFileFormat::Gif}, {"png", ImageFileFormat::Png},  {"tga", ImageFileFormat::Tga}};
    if (!name) return false;
    for (const auto& entry : kNames)
        if (strcasecmp(name, entry.name) == 0) {
            if (format) *format = entry.format;
            return true;
        }
    return false;
}

bool ExportSizeAllowed(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || width > kMaxExportSide || height > kMaxExportSide) return false;
    return uint64_t(width) * uint64_t(height) <= kMaxExportPixels;
}

namespace
{

// Every exported picture is opaque, whatever the frame buffer's alpha held.
void MakeOpaque(uint8_t* pixels, int32_t width, int32_t height)
{
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
        pixels[i * 4 + 3] = 255;
}

// The image file of a format name; false for an unknown name, a bad size or a failed encoder. The pixels are made
// opaque first, as every export does.
bool EncodeNamed(const char* formatName, uint8_t* pixels, int32_t width, int32_t height, int32_t quality,
                 std::vector<uint8_t>& file)
{
    ImageFileFormat format;
    if (!ImageFileFormatFromName(formatName, &format) || !pixels || !ExportSizeAllowed(width, height)) return false;
    MakeOpaque(pixels, width, height);
    return EncodeImageFile(format, pixels, width, height, quality, &file);
}

} // namespace

// ---- Files --------------------------------------------------------------------------------------------------------

bool TextureManager::SaveRawBitsToFile(const char* path, uint8_t* pixels, int32_t width, int32_t height,
                                       int32_t quality)
{
    if (!path) return false;
    const char* dot = std::strrchr(path, '.');
    std::vector<uint8_t> file;
    if (!dot || !EncodeNamed(dot + 1, pixels, width, height, quality, file)) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> out(fsopen(path, "wb"), &fclose);
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
    // A file cut short by a full disk is not left behind looking like a saved view.
    if (std::fclose(out.release()) != 0 || !written) {
        fsunlink(path);
        return false;
    }
    return true;
}

// ---- Base64 text --------------------------------------------------------------------------------------------------

char* TextureManager::SaveRawBitsToBase64(const char* format, uint8_t* pixels, int32_t width, int32_t height,
                                          int32_t quality, int32_t lineLength)
{
    if (!ImageFileFormatFromName(format, nullptr) || lineLength < 0 || lineLength % 4 != 0) return nullptr;
    if (!pixels || !ExportSizeAllowed(width, height)) return nullptr;
    std::vector<uint8_t> file;
    // An encoder that fails on pixels it was able to take gives an empty text, as an export that wrote nothing.
    if (!EncodeNamed(format, pixels, width, height, quality, file)) file.clear();
    if (file.size() > size_t(INT32_MAX)) return nullptr;
    const int length = EncodedBase64Length(int(file.size()), lineLength);
    if (length < 0) return nullptr;
    char* text = new (std::nothrow) char[size_t(length) + 1];
    if (!text) return nullptr;
    encodeb64(file.data(), text, int(file.size()), lineLength);
    text[length] = '\0';
    return text;
}

void TextureManager::GetRawBitsFromBase64(const char* text, uint8_t** bytes, int32_t* length)
{
    if (!bytes || !length) return;
    *bytes = nullptr;
    *length = 0;
    if (!text) return;
    const size_t size = std::strlen(text);
    if (size <= 3 || size > size_t(INT_MAX)) return;
    size_t count = size;
    if (text[size - 3] == '=')
        count = size - 3;
    else if (text[size - 2] == '=')
        count = size - 2;
    else if (text[size - 1] == '=')
        count = size - 1;
    const size_t capacity = count * 3 / 4;
    if (capacity == 0) return;
    uint8_t* out = new (std::nothrow) uint8_t[capacity];
    if (!out) return;
    // The length is what was decoded: line breaks make the character count promise more bytes than the text holds.
    const int written = base64::decode(text, out, int(count), int(capacity));
    if (written == 0) {
        delete[] out;
        return;
    }
    *bytes = out;
    *length = written;
}
