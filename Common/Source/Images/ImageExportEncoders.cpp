// The encoders behind image export: JPEG (TurboJPEG), PNG (libpng), GIF (giflib, quantised to 256 colours), BMP
// and TGA (stb's writer) and TIFF (libtiff, written to memory). Each takes RGBA rows bottom-up, as read back from
// OpenGL, and writes the picture top-down and opaque.
// Sections: JPEG - pixel rows - PNG, BMP and TGA - GIF - TIFF - EncodeImageFile.
#include "ImageExport.h"

#include <gif_lib.h>
#include <png.h>
#include <stb_image_write.h>
#include <tiffio.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// ---- JPEG ---------------------------------------------------------------------------------------------------------

// The five exporter levels (minimum, low, normal, high, maximum) as JPEG qualities; 0 asks for the default, which
// is the normal level.
int JpegQuality(int32_t quality)
{
    if (quality == 0) return 75;
    if (quality <= 10) return 25;
    if (quality <= 25) return 50;
    if (quality <= 50) return 75;
    if (quality <= 75) return 90;
    return 100;
}

// The saved view is written at the maximum level, where full colour resolution is worth its size.
bool EncodeJpeg(const uint8_t* pixels, int32_t width, int32_t height, int32_t quality, std::vector<uint8_t>& file)
{
    tjhandle jpeg = tjInitCompress();
    if (!jpeg) return false;
    const int q = JpegQuality(quality);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // RGBX skips the alpha byte and the bottom-up flag turns the rows, so the pixels go in without a copy.
    const bool ok = tjCompress2(jpeg, pixels, width, 0, height, TJPF_RGBX, &out, &size,
                                q == 100 ? TJSAMP_444 : TJSAMP_420, q, TJFLAG_BOTTOMUP) == 0;
    if (ok) file.assign(out, out + size);
    tjFree(out);
    tjDestroy(jpeg);
    return ok;
}

// ---- Pixel rows ---------------------------------------------------------------------------------------------------

// The picture as RGB rows top-down, the layout the other encoders take.
bool RgbTopDown(const uint8_t* pixels, int32_t width, int32_t height, std::vector<uint8_t>& rgb)
{
    try {
        rgb.resize(size_t(width) * size_t(height) * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + size_t(height - 1 - y) * size_t(width) * 4;
        uint8_t* dst = rgb.data() + size_t(y) * size_t(width) * 3;
        for (int32_t x = 0; x < width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
    return true;
}

// ---- PNG, BMP and TGA ---------------------------------------------------------------------------------------------

bool EncodePng(const std::vector<uint8_t>& rgb, int32_t width, int32_t height, std::vector<uint8_t>& file)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) return false;
    file.resize(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, rgb.data(), 0, nullptr)) return false;
    file.resize(size);
    return true;
}

// Where the C encoders' write callbacks put their bytes; no exception may cross those libraries, so a failed
// allocation is noted instead.
struct ByteSink {
    std::vector<uint8_t>* file;
    bool failed = false;

    bool Append(const void* data, int size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        try {
            if (size > 0) file->insert(file->end(), bytes, bytes + size);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        return !failed;
    }
    static void StbWrite(void* context, void* data, int size) { static_cast<ByteSink*>(context)->Append(data, size); }
};

bool EncodeBmp(const std::vector<uint8_t>& rgb, int32_t width, int32_t height, std::vector<uint8_t>& file)
{
    ByteSink sink{&file};
    return stbi_write_bmp_to_func(&ByteSink::StbWrite, &sink, width, height, 3, rgb.data()) != 0 && !sink.failed;
}

bool EncodeTga(const std::vector<uint8_t>& rgb, int32_t width, int32_t height, std::vector<uint8_t>& file)
{
    ByteSink sink{&file};
    return stbi_write_tga_to_func(&ByteSink::StbWrite, &sink, width, height, 3, rgb.data()) != 0 && !sink.failed;
}

// ---- GIF ----------------------------------------------------------------------------------------------------------

int AppendGifBytes(GifFileType* gif, const GifByteType* data, int size)
{
    return static_cast<ByteSink*>(gif->UserData)->Append(data, size) ? size : 0;
}

bool EncodeGif(const std::vector<uint8_t>& rgb, int32_t width, int32_t height, std::vector<uint8_t>& file)
{
    const size_t count = size_t(width) * size_t(height);
    std::vector<GifByteType> red, green, blue, indices;
    try {
        red.resize(count);
        green.resize(count);
        blue.resize(count);
        indices.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        red[i] = rgb[i * 3];
        green[i] = rgb[i * 3 + 1];
        blue[i] = rgb[i * 3 + 2];
    }
    GifColorType palette[256];
    int paletteSize = 256;
    if (GifQuantizeBuffer(unsigned(width), unsigned(height), &paletteSize, red.data(), green.data(), blue.data(),
                          indices.data(), palette) != GIF_OK)
        return false;
    // The quantiser keeps five bits a channel, so white would come out as 248: each entry becomes the mean of the
    // pixels given to it instead.
    uint64_t sums[256][4] = {};
    for (size_t i = 0; i < count; ++i) {
        uint64_t* sum = sums[indices[i]];
        sum[0] += red[i], sum[1] += green[i], sum[2] += blue[i], ++sum[3];
    }
    for (int e = 0; e < 256; ++e)
        if (sums[e][3] != 0)
            palette[e] = GifColorType{GifByteType((sums[e][0] + sums[e][3] / 2) / sums[e][3]),
                                      GifByteType((sums[e][1] + sums[e][3] / 2) / sums[e][3]),
                                      GifByteType((sums[e][2] + sums[e][3] / 2) / sums[e][3])};
    // The colour table of a GIF has a power of two entries; the quantiser may have used fewer.
    ColorMapObject* map = GifMakeMapObject(256, palette);
    if (!map) return false;
    int error = 0;
    ByteSink sink{&file};
    GifFileType* gif = EGifOpen(&sink, &AppendGifBytes, &error);
    bool ok = gif && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int32_t y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * size_t(width), width) == GIF_OK;
    if (gif && EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    GifFreeMapObject(map);
    return ok && !sink.failed;
}

// ---- TIFF ---------------------------------------------------------------------------------------------------------

// A growing block of memory seen by libtiff as a file.
struct MemoryFile {
    std::vector<uint8_t>* bytes;
    uint64_t position = 0;

    static tmsize_t Read(thandle_t handle, void* data, tmsize_t size)
    {
        auto* f = static_cast<MemoryFile*>(handle);
        if (size <= 0 || f->position >= f->bytes->size()) return 0;
        const size_t take = std::min<uint64_t>(uint64_t(size), f->bytes->size() - f->position);
        std::memcpy(data, f->bytes->data() + f->position, take);
        f->position += take;
        return tmsize_t(take);
    }
    static tmsize_t Write(thandle_t handle, void* data, tmsize_t size)
    {
        auto* f = static_cast<MemoryFile*>(handle);
        if (size <= 0) return 0;
        const uint64_t end = f->position + uint64_t(size);
        try {
            if (end > f->bytes->size()) f->bytes->resize(size_t(end));
        } catch (const std::bad_alloc&) {
            return -1;
        }
        std::memcpy(f->bytes->data() + f->position, data, size_t(size));
        f->position = end;
        return size;
    }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence)
    {
        auto* f = static_cast<MemoryFile*>(handle);
        const uint64_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? f->bytes->size() : 0;
        f->position = base + offset;
        return f->position;
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes->size(); }
};

bool EncodeTiff(const std::vector<uint8_t>& rgb, int32_t width, int32_t height, std::vector<uint8_t>& file)
{
    MemoryFile memory{&file};
    TIFF* tiff = TIFFClientOpen("export", "w", &memory, &MemoryFile::Read, &MemoryFile::Write, &MemoryFile::Seek,
                                &MemoryFile::Close, &MemoryFile::Size, nullptr, nullptr);
    if (!tiff) return false;
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width)) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height)) &&
              TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) && TIFFSetField(tiff, TIFFTAG_PREDICTOR, 2) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    const size_t row = size_t(width) * 3;
    std::vector<uint8_t> line(row); // libtiff may change the row it is given while encoding
    for (int32_t y = 0; ok && y < height; ++y) {
        std::memcpy(line.data(), rgb.data() + size_t(y) * row, row);
        ok = TIFFWriteScanline(tiff, line.data(), uint32_t(y), 0) == 1;
    }
    ok = ok && TIFFFlush(tiff) == 1;
    TIFFClose(tiff);
    return ok;
}

} // namespace

// ---- EncodeImageFile ----------------------------------------------------------------------------------------------

bool EncodeImageFile(ImageFileFormat format, const uint8_t* pixels, int32_t width, int32_t height, int32_t quality,
                     std::vector<uint8_t>* file)
{
    if (!file) return false;
    file->clear();
    if (!pixels || !ExportSizeAllowed(width, height)) return false;
    bool ok = false;
    if (format == ImageFileFormat::Jpeg) {
        ok = EncodeJpeg(pixels, width, height, quality, *file);
    } else {
        std::vector<uint8_t> rgb;
        if (RgbTopDown(pixels, width, height, rgb)) {
            try {
                switch (format) {
                case ImageFileFormat::Bmp:
                    ok = EncodeBmp(rgb, width, height, *file);
                    break;
                case ImageFileFormat::Gif:
                    ok = EncodeGif(rgb, width, height, *file);
                    break;
                case ImageFileFormat::Png:
                    ok = EncodePng(rgb, width, height, *file);
                    break;
                case ImageFileFormat::Tga:
                    ok = EncodeTga(rgb, width, height, *file);
                    break;
                case ImageFileFormat::Tiff:
                    ok = EncodeTiff(rgb, width, height, *file);
                    break;
                case ImageFileFormat::Jpeg:
                    break;
                }
            } catch (const std::bad_alloc&) {
                ok = false;
            }
        }
    }
    if (!ok) file->clear();
    return ok;
}
