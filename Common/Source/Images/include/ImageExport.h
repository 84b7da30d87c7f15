// Image files made from pixels read back from the frame buffer: the encoders behind the saved view, thumbnails,
// the floor-plan image and the clipboard copies.
#pragma once

#include <cstdint>
#include <vector>

enum class ImageFileFormat { Bmp, Jpeg, Gif, Png, Tga, Tiff };

// The format of a name of the export table ("bmp", "jpg", "jpeg", "gif", "png", "tga", any letter case); false for
// any other name, null included.
bool ImageFileFormatFromName(const char* name, ImageFileFormat* format);

// Encodes width x height RGBA pixels, rows bottom-up, as an image file with rows top-down and opaque alpha.
// quality is the page's 0..100 scale and only used by JPEG (0: the encoder's default). False when a size is 0 or
// below or the encoder fails; *file then holds nothing.
bool EncodeImageFile(ImageFileFormat format, const uint8_t* pixels, int32_t width, int32_t height, int32_t quality,
                     std::vector<uint8_t>* file);

// The largest picture exported: the largest capture the page can ask for (3200 x 3360), and no side above the
// 16-bit sides of the GIF, JPEG and TGA headers.
constexpr int32_t kMaxExportSide = 65535;
constexpr uint64_t kMaxExportPixels = uint64_t(3200) * 3360;

// True when width x height can be exported: both sides above 0, within kMaxExportSide and kMaxExportPixels.
bool ExportSizeAllowed(int32_t width, int32_t height);
