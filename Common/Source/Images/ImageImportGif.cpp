// Animated GIFs as textures through giflib: the file's records are walked one by one, each frame is drawn on a
// canvas that persists from frame to frame as GIF animation wants, and a snapshot of the canvas after each frame
// becomes a page with the frame's delay.
// Sections: reading from memory - the canvas - the record walk - CreateFromAnimatedGif.
#include "ImageImport.h"
#include "ImageImportMovie.h"
#include "TextureManager.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{

// ---- Reading from memory ------------------------------------------------------------------------------------------

struct GifInput {
    const uint8_t* data;
    size_t size;
    size_t position = 0;

    bool AtEnd() const { return position >= size; }
    static int Read(GifFileType* gif, GifByteType* out, int wanted)
    {
        auto* in = static_cast<GifInput*>(gif->UserData);
        if (wanted <= 0 || in->position >= in->size) return 0;
        const size_t take = std::min(size_t(wanted), in->size - in->position);
        std::memcpy(out, in->data + in->position, take);
        in->position += take;
        return int(take);
    }
};

// ---- The canvas ---------------------------------------------------------------------------------------------------

// The part of a frame that lies on the canvas; frames reaching outside it are clipped.
struct Rect {
    int32_t left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
};

// The rules a graphic control extension gives the next frame.
struct FrameRules {
    int disposal = 0;
    int transparent = -1; // the colour index not drawn; -1 for none
    int32_t milliseconds = 0;
};

class Canvas
{
public:
    bool Make(int32_t w, int32_t h)
    {
        width = w;
        height = h;
        try {
            rgba.assign(size_t(w) * size_t(h) * 4, 0); // transparent black
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    Rect Clip(int32_t left, int32_t top, int32_t w, int32_t h) const
    {
        return Rect{std::clamp(left, 0, width), std::clamp(top, 0, height), std::clamp(left + w, 0, width),
                    std::clamp(top + h, 0, height)};
    }
    // Copies the rectangle's pixels out (toSaved) or back in.
    void Keep(const Rect& r, std::vector<uint8_t>& saved, bool toSaved)
    {
        const size_t row = size_t(r.right - r.left) * 4;
        if (toSaved) saved.resize(row * size_t(r.bottom - r.top));
        for (int32_t y = r.top; y < r.bottom; ++y) {
            uint8_t* line = Pixel(r.left, y);
            uint8_t* keep = saved.data() + size_t(y - r.top) * row;
            if (toSaved)
                std::memcpy(keep, line, row);
            else
                std::memcpy(line, keep, row);
        }
    }
    void Clear(const Rect& r)
    {
        for (int32_t y = r.top; y < r.bottom; ++y)
            std::memset(Pixel(r.left, y), 0, size_t(r.right - r.left) * 4);
    }
    uint8_t* Pixel(int32_t x, int32_t y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }

    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// ---- The record walk ----------------------------------------------------------------------------------------------

class GifReader
{
public:
    GifReader(const uint8_t* bytes, size_t size) : input{bytes, size} {}
    ~GifReader()
    {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    // Reads every frame into frames (until they are full); false for a damaged file or a canvas above the cap.
    bool Read(AnimationFrames& frames);
    int32_t loopCount = 0;

private:
    bool ReadExtension();
    bool ReadFrame(AnimationFrames& frames);
    bool DrawRows(const Rect& clip, const GifColorType* colours, int colourCount);

    GifInput input;
    GifFileType* gif = nullptr;
    Canvas canvas;
    FrameRules rules;
    std::vector<GifPixelType> line;
    std::vector<uint8_t> saved;
};

bool GifReader::Read(AnimationFrames& frames)
{
    int error = 0;
    gif = DGifOpen(&input, &GifInput::Read, &error);
    if (!gif || gif->SWidth <= 0 || gif->SHeight <= 0 ||
        uint64_t(gif->SWidth) * uint64_t(gif->SHeight) > kMaxGifCanvasPixels ||
        !frames.Work(PixelBytes(gif->SWidth, gif->SHeight)) || !canvas.Make(gif->SWidth, gif->SHeight))
        return false;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return input.AtEnd() && frames.Count() > 0; // no trailer
        switch (type) {
        case EXTENSION_RECORD_TYPE:
            if (!ReadExtension()) return false;
            break;
        case IMAGE_DESC_RECORD_TYPE:
            if (!frames.Room(canvas.width, canvas.height)) return true; // the pages are full: the rest is not read
            if (!ReadFrame(frames)) return false;
            break;
        case TERMINATE_RECORD_TYPE:
            return true;
        default:
            return false;
        }
    }
}

bool GifReader::ReadExtension()
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (block && code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4) {
        rules.disposal = (block[1] >> 2) & 7;
        rules.transparent = (block[1] & 1) ? block[4] : -1;
        rules.milliseconds = (block[2] | block[3] << 8) * 10;
    }
    const bool looping =
        block && code == APPLICATION_EXT_FUNC_CODE && block[0] == 11 && std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
        if (looping && block && block[0] >= 3 && block[1] == 1) loopCount = block[2] | block[3] << 8;
    }
    return true;
}

bool GifReader::ReadFrame(AnimationFrames& frames)
{
    if (DGifGetImageDesc(gif) != GIF_OK) return false;
    const GifImageDesc& d = gif->Image;
    if (d.Width <= 0 || d.Height <= 0) return false;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    const Rect clip = canvas.Clip(d.Left, d.Top, d.Width, d.Height);
    if (rules.disposal == 3 && !clip.Empty()) canvas.Keep(clip, saved, true);
    if (!DrawRows(clip, map ? map->Colors : nullptr, map ? map->ColorCount : 0)) return false;
    frames.Add(canvas.rgba.data(), canvas.width, canvas.height, rules.milliseconds);
    if (!clip.Empty()) {
        if (rules.disposal == 2) canvas.Clear(clip);
        if (rules.disposal == 3) canvas.Keep(clip, saved, false);
    }
    rules = FrameRules();
    return true;
}

// Every row of the frame is decoded (the data must be read past), and the part on the canvas drawn. Without a colour
// table an index stands for its own grey; an index past the table draws black.
bool GifReader::DrawRows(const Rect& clip, const GifColorType* colours, int colourCount)
{
    const GifImageDesc& d = gif->Image;
    try {
        line.resize(size_t(d.Width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int step = d.Interlace ? kStep[pass] : 1;
        for (int row = d.Interlace ? kStart[pass] : 0; row < d.Height; row += step) {
            if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) return false;
            const int32_t y = d.Top + row;
            if (y < clip.top || y >= clip.bottom) continue;
            for (int32_t x = clip.left; x < clip.right; ++x) {
                const int index = line[size_t(x - d.Left)];
                if (index == rules.transparent) continue;
                uint8_t* p = canvas.Pixel(x, y);
                if (!colours)
                    p[0] = p[1] = p[2] = uint8_t(index);
                else if (index < colourCount)
                    p[0] = colours[index].Red, p[1] = colours[index].Green, p[2] = colours[index].Blue;
                else
                    p[0] = p[1] = p[2] = 0;
                p[3] = 255;
            }
        }
    }
    return true;
}

} // namespace

// ---- CreateFromAnimatedGif ----------------------------------------------------------------------------------------

bool IsGifFile(const uint8_t* bytes, size_t size)
{
    return bytes && size >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0);
}

bool CreateFromAnimatedGif(Texture& texture, TextureManager& cache, const uint8_t* bytes, size_t size, bool halfSize)
{
    if (!IsGifFile(bytes, size)) return false;
    AnimationFrames frames(cache, halfSize);
    int32_t loopCount = 0;
    {
        GifReader reader(bytes, size);
        if (!reader.Read(frames)) return false;
        loopCount = reader.loopCount;
    }
    return frames.Install(texture, loopCount);
}
