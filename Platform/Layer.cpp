// Layer trees and their composited image.
#include "Layer.h"

#include <algorithm>
#include <cstring>

#include "GLContext.h"

namespace
{

// Every constructed LayerTree registers here, so a raw handle can be checked against the trees
// still alive; the function-local static is built on first use.
std::vector<LayerTree*>& LiveTrees()
{
    static std::vector<LayerTree*> trees;
    return trees;
}

int32_t ClampSide(int32_t side)
{
    // Negative sizes become 0; sizes above kMaxSide are cut to it.
    return std::clamp<int32_t>(side, 0, GLDrawable::kMaxSide);
}

} // namespace

LayerTree::LayerTree()
{
    LiveTrees().push_back(this);
}

LayerTree::~LayerTree()
{
    auto& trees = LiveTrees();
    // Removing itself on destruction is what makes FindLayerTree answer null for a released tree.
    trees.erase(std::remove(trees.begin(), trees.end(), this), trees.end());
}

LayerTree* FindLayerTree(void* handle)
{
    const auto& trees = LiveTrees();
    // Only the pointer value is compared; the handle is never dereferenced, so an unknown pointer
    // simply gives null.
    auto it = std::find(trees.begin(), trees.end(), static_cast<LayerTree*>(handle));
    return it == trees.end() ? nullptr : *it;
}

void LayerTree::SetFrames(int32_t w, int32_t h, int32_t s)
{
    width = ClampSide(w);
    height = ClampSide(h);
    stripHeight = ClampSide(s);
    // Changing any size forces a fresh copy at the next Composite.
    needsDisplay = true;
}

void LayerTree::SetSource(const GLDrawable* drawable)
{
    source = drawable;
    needsDisplay = true;
}

void LayerTree::SetStripPicture(const uint8_t* rgba, int32_t pictureWidth, int32_t pictureHeight)
{
    if (!rgba || pictureWidth <= 0 || pictureHeight <= 0) {
        strip.clear();
        stripWidth = stripPictureHeight = 0;
        return;
    }
    stripWidth = ClampSide(pictureWidth);
    stripPictureHeight = ClampSide(pictureHeight);
    // The byte count uses the clamped sizes, so the caller must supply at least stripWidth x
    // stripPictureHeight x 4 bytes.
    strip.assign(rgba, rgba + size_t(stripWidth) * stripPictureHeight * 4);
}

// The drawable, top-down, over the root's area above the strip: row for row when the sizes agree, else stretched by
// taking each pixel's nearest source pixel (from its centre).
void LayerTree::CopyFrame()
{
    // A strip taller than the root leaves a frame of height 0, so no source rows are read.
    const int32_t frameHeight = std::max(0, height - stripHeight);
    // The frame starts as opaque black, which is what stays when there is no drawable or it has an
    // empty size.
    frame.assign(size_t(width) * frameHeight * 4, 0);
    for (size_t i = 3; i < frame.size(); i += 4)
        frame[i] = 255;
    const int32_t sw = source ? source->Width() : 0, sh = source ? source->Height() : 0;
    if (sw > 0 && sh > 0) {
        const uint8_t* pixels = source->Pixels();
        std::vector<int32_t> columns(static_cast<size_t>(width));
        for (int32_t x = 0; x < width; ++x)
            columns[size_t(x)] = int32_t((int64_t(x) * 2 + 1) * sw / (int64_t(width) * 2));
        for (int32_t row = 0; row < frameHeight; ++row) {
            // Rows are picked the same way, so the height is stretched even when the widths agree.
            const int32_t sourceRow = int32_t((int64_t(row) * 2 + 1) * sh / (int64_t(frameHeight) * 2));
            // The drawable's rows are read from its last stored row upward, so frame row 0 comes
            // from the source's last row in memory.
            const uint8_t* from = pixels + size_t(sh - 1 - sourceRow) * sw * 4;
            uint8_t* to = frame.data() + size_t(row) * width * 4;
            if (sw == width) {
                std::memcpy(to, from, size_t(width) * 4);
            } else {
                for (int32_t x = 0; x < width; ++x)
                    std::memcpy(to + size_t(x) * 4, from + size_t(columns[size_t(x)]) * 4, 3);
            }
            for (int32_t x = 0; x < width; ++x)
                to[x * 4 + 3] = 255;
        }
    }
    needsDisplay = false;
    // DisplayCount counts frame copies, not Composite calls.
    ++displays;
}

const std::vector<uint8_t>& LayerTree::Composite()
{
    const int32_t frameHeight = std::max(0, height - stripHeight);
    // A size change since the last copy also forces a recopy, even without Invalidate or a setter.
    if (needsDisplay || frame.size() != size_t(width) * frameHeight * 4) CopyFrame();
    // Every byte is written below.
    image.resize(size_t(width) * height * 4);
    if (!frame.empty()) std::memcpy(image.data(), frame.data(), frame.size());
    // The strip over the opaque root: premultiplied colour over black is the colour itself.
    const int32_t top = frameHeight;
    // The strip occupies rows frameHeight..height-1, that is min(height, stripHeight) rows.
    for (int32_t row = 0; row < height - top; ++row) {
        uint8_t* to = image.data() + size_t(top + row) * width * 4;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = to + x * 4;
            p[3] = 255;
            // Without a picture the strip is opaque black.
            if (strip.empty() || stripHeight <= 0) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            // The strip is scaled from its top-left edge, not from pixel centres: stripWidth 2
            // over width 4 gives sx = 0,0,1,1.
            const int32_t sx = int32_t(int64_t(x) * stripWidth / width);
            const int32_t sy = int32_t(int64_t(row) * stripPictureHeight / stripHeight);
            std::memcpy(p, strip.data() + (size_t(sy) * stripWidth + sx) * 4, 3);
        }
    }
    return image;
}
