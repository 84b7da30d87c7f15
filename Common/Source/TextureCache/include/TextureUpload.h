// Where the texture cache's pixels go. The OpenGL renderer implements it; a cache without one (no context yet,
// tests) keeps its records only. Every call needs the renderer's context current.
#pragma once

#include <cstdint>

struct CBitmap;

class TextureUpload
{
public:
    virtual ~TextureUpload() = default;

    // A new 2-D texture name with modulate and the filters of the flags (clamp: both wraps clamp to the edge);
    // 0 when none could be made.
    virtual uint32_t Create(bool mipmap, bool linear, bool clamp) = 0;
    // Uploads the bitmap (RGBA bytes, rows bottom-up) as RGBA8 level 0, with a built mipmap chain when mipmap.
    virtual void Upload(uint32_t name, const CBitmap& bitmap, bool mipmap) = 0;
    // Deletes the texture; nothing for 0.
    virtual void Delete(uint32_t name) = 0;
    // Level 0 of the texture as width x height RGBA bytes into rgba; false when it cannot be read.
    virtual bool ReadBack(uint32_t name, int32_t width, int32_t height, uint8_t* rgba) = 0;
    // A new cube-map texture from six faces of side x side RGBA bytes (+x, -x, +y, -y, +z, -z), linear filters,
    // clamped to the edge, left unbound; 0 when none could be made.
    virtual uint32_t CreateCubeMap(int32_t /*side*/, const uint8_t* const* /*faces*/) { return 0; }
};
