// The composited layer image: the drawable stretched over the area above the strip, the strip's picture scaled into
// the strip, and the frame copied again only after an invalidation.
#include "GLContext.h"
#include "Layer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A drawable whose row r from the bottom has red r, green 200, and whose column c has blue 10 c.
std::unique_ptr<GLDrawable> Numbered(int32_t width, int32_t height)
{
    auto d = GLDrawable::Create(width, height);
    for (int32_t r = 0; r < height; ++r)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = d->Pixels() + (size_t(r) * width + x) * 4;
            p[0] = uint8_t(r);
            p[1] = 200;
            p[2] = uint8_t(x * 10);
            p[3] = 0;
        }
    return d;
}

const uint8_t* At(const std::vector<uint8_t>& image, int32_t width, int32_t x, int32_t y)
{
    return &image[(size_t(y) * width + x) * 4];
}

TEST(Layer, FrameStretchedAboveStripWithProbes)
{
    LayerTree tree;
    EXPECT_EQ(FindLayerTree(&tree), &tree);
    tree.SetFrames(8, 10, 3);
    auto frame = Numbered(6, 9); // two rows taller and two columns narrower than the frame area
    tree.SetSource(frame.get());
    const uint8_t strip[2 * 1 * 4] = {10, 20, 30, 255, 40, 50, 60, 255}; // two pixels, scaled to 8 x 3
    tree.SetStripPicture(strip, 2, 1);
    const std::vector<uint8_t>& image = tree.Composite();
    ASSERT_EQ(image.size(), size_t(8) * 10 * 4);
    struct Probe {
        const char* name;
        int32_t x, y;
        uint8_t r, g, b;
    } probes[] = {
        {"top left shows the drawable's top left", 0, 0, 8, 200, 0},
        {"last frame row shows the drawable's bottom row", 5, 6, 0, 200, 40},
        {"last column shows the drawable's last column", 7, 0, 8, 200, 50},
        {"a middle row takes its nearest source row", 3, 3, 4, 200, 20},
        {"strip left half", 0, 7, 10, 20, 30},
        {"strip right half, bottom row", 7, 9, 40, 50, 60},
    };
    for (const Probe& p : probes) {
        const uint8_t* px = At(image, 8, p.x, p.y);
        EXPECT_EQ(px[0], p.r) << p.name;
        EXPECT_EQ(px[1], p.g) << p.name;
        EXPECT_EQ(px[2], p.b) << p.name;
        EXPECT_EQ(px[3], 255) << p.name;
    }
}

TEST(Layer, TheFrameIsCopiedAgainOnlyAfterAnInvalidation)
{
    LayerTree tree;
    tree.SetFrames(2, 2, 0);
    auto frame = Numbered(2, 2);
    tree.SetSource(frame.get());
    tree.Composite();
    frame->Pixels()[4 * 2] = 99; // top row, first pixel (rows are bottom-up)
    EXPECT_EQ(tree.Composite()[0], 1) << "not invalidated: the old copy shows";
    tree.Invalidate();
    EXPECT_EQ(tree.Composite()[0], 99);
    EXPECT_EQ(tree.DisplayCount(), 2u);
}

TEST(Layer, OddSizesAndNoSourceStayInBounds)
{
    struct Case {
        const char* name;
        int32_t w, h, strip;
    } cases[] = {{"empty", 0, 0, 0}, {"strip taller than root", 4, 2, 9}, {"negative", -5, 3, -1}};
    for (const Case& c : cases) {
        LayerTree tree;
        tree.SetFrames(c.w, c.h, c.strip);
        const uint8_t strip[4] = {1, 2, 3, 255};
        tree.SetStripPicture(strip, 1, 1);
        const std::vector<uint8_t>& image = tree.Composite();
        EXPECT_EQ(image.size(), size_t(tree.Width()) * tree.Height() * 4) << c.name;
    }
    int unrelated = 0;
    EXPECT_EQ(FindLayerTree(&unrelated), nullptr);
}

} // namespace
