// The texture cache's uploads on OpenGL. Every call but Delete needs the renderer's context current.
#pragma once

#include "TextureUpload.h"

#include <functional>

class TextureUploadGL : public TextureUpload
{
public:
    // Names in the current context.
    TextureUploadGL() = default;
    // The uploads of a renderer, told its context by ownerContext: Delete runs in that context, made current around
    // the deletion, and drops names once the renderer has no context (they went with it).
    explicit TextureUploadGL(std::function<void*()> ownerContext) : ownerContext(std::move(ownerContext)) {}

    // Leaves the new texture bound on the 2-D target.
    uint32_t Create(bool mipmap, bool linear, bool clamp) override;
    // Leaves the texture bound; a side above the context's limit is scaled down to it first.
    void Upload(uint32_t name, const CBitmap& bitmap, bool mipmap) override;
    void Delete(uint32_t name) override;
    // False as well when level 0 is not width x height, so a larger texture never overruns rgba.
    bool ReadBack(uint32_t name, int32_t width, int32_t height, uint8_t* rgba) override;
    uint32_t CreateCubeMap(int32_t side, const uint8_t* const* faces) override;

private:
    std::function<void*()> ownerContext;
};

// Uploads the bitmap's RGBA bytes as RGBA8 into the texture bound on the 2-D target, with a built mipmap chain when
// mipmap. A side above the context's limit is scaled down to it. False (nothing uploaded) for a bitmap without
// pixels, a side below 1 or no memory for the scaled copy.
bool UploadBoundTexture(const CBitmap& bitmap, bool mipmap);
