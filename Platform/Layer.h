// The layer tree a plug-in hands the page, as plain records, and the one RGBA image of what the page shows.
// A tree is a root layer that shows a GL drawable's frame and a strip sublayer along its bottom edge that shows a
// picture. The root's frame is width x height, the strip's width x stripHeight; the drawable fills the root above
// the strip, stretched to it when their sizes differ (nearest pixel, as a layer resizes its contents to its bounds),
// and the strip's picture is scaled to the strip. Without a drawable the root is black; it is opaque.
//
// The host finds a tree from the plug-in's layer handle with FindLayerTree and reads Composite(); the frame is
// copied from the drawable when the tree was invalidated since the last copy, as the page would redisplay it.
#pragma once

#include <cstdint>
#include <vector>

class GLDrawable;

class LayerTree
{
public:
    LayerTree();
    ~LayerTree();
    LayerTree(const LayerTree&) = delete;
    LayerTree& operator=(const LayerTree&) = delete;

    // Sizes are clamped to 0..16384.
    void SetFrames(int32_t width, int32_t height, int32_t stripHeight);
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t StripHeight() const { return stripHeight; }

    // The drawable the root shows (not owned; null for none). It must outlive its use here or be replaced first.
    void SetSource(const GLDrawable* drawable);
    const GLDrawable* Source() const { return source; }
    // The frame is copied again at the next display.
    void Invalidate() { needsDisplay = true; }
    uint32_t DisplayCount() const { return displays; }

    // The strip's picture: width x height RGBA bytes, premultiplied alpha, rows top-down (copied). A null picture
    // or an empty size clears it.
    void SetStripPicture(const uint8_t* rgba, int32_t pictureWidth, int32_t pictureHeight);

    // What the page shows: Width() x Height() RGBA bytes, rows top-down, alpha 255.
    const std::vector<uint8_t>& Composite();

private:
    void CopyFrame();

    int32_t width = 0, height = 0, stripHeight = 0;
    const GLDrawable* source = nullptr;
    bool needsDisplay = false;
    uint32_t displays = 0;
    std::vector<uint8_t> frame; // the last copy, width x (height - stripHeight), top-down
    std::vector<uint8_t> strip;
    int32_t stripWidth = 0, stripPictureHeight = 0;
    std::vector<uint8_t> image;
};

// The live tree behind a handle, or null when the handle is not one (released or never made).
LayerTree* FindLayerTree(void* handle);
