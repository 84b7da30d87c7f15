// Texture filters and generated maps: each operation reads a page back, reworks its pixels in memory and uploads
// them into the same page. The pixel work itself is in TextureFiltersPixels.cpp.
#include "TextureFilters.h"

#include "TextureManager.h"
#include "TextureUpload.h"
#include "TextureUploadGL.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

// The page's level 0 as width x height RGBA bytes; false without an upload, a texture name or memory, or when it
// cannot be read back.
bool ReadPage(const Texture& texture, const Page& page, std::vector<uint8_t>& rgba)
{
    TextureUpload* upload = texture.Upload();
    if (!upload || page.textureName == 0 || page.width < 1 || page.height < 1) return false;
    try {
        rgba.resize(size_t(page.width) * size_t(page.height) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return upload->ReadBack(page.textureName, page.width, page.height, rgba.data());
}

void UploadPage(const Texture& texture, const Page& page, uint8_t* rgba, bool mipmap)
{
    CBitmap bitmap;
    bitmap.width = page.width;
    bitmap.height = page.height;
    bitmap.pixels = rgba;
    texture.Upload()->Upload(page.textureName, bitmap, mipmap);
}

// Leaves the texture exactly one page, a fresh one unless it had exactly one, and frees that page's texture.
Page& SinglePage(Texture& texture)
{
    if (texture.pageCount != 1) texture.GenPages(1);
    Page& page = texture.pages[0];
    if (page.textureName != 0) {
        if (TextureUpload* upload = texture.Upload()) upload->Delete(page.textureName);
        page.textureName = 0;
    }
    return page;
}

// Every readable page through kernel (source, width, height, target), the target uploaded in the page's place.
void ReworkPages(Texture& texture, bool mipmap, void (*kernel)(const uint8_t*, int32_t, int32_t, uint8_t*))
{
    std::vector<uint8_t> source, target;
    for (int32_t i = 0; i < texture.pageCount; ++i) {
        const Page& page = texture.pages[i];
        if (!ReadPage(texture, page, source)) continue;
        try {
            target.resize(source.size());
        } catch (const std::bad_alloc&) {
            continue;
        }
        kernel(source.data(), page.width, page.height, target.data());
        UploadPage(texture, page, target.data(), mipmap);
    }
}

} // namespace

void Texture::ApplyFilter(int red, int green, int blue, int /*fourth*/, int mode)
{
    if (type != LightMap) return;
    std::vector<uint8_t> rgba;
    for (int32_t i = 0; i < pageCount; ++i) {
        Page& page = pages[i];
        if (!ReadPage(*this, page, rgba)) continue;
        if (!page.originalPixels) {
            page.originalPixels = new (std::nothrow) uint8_t[rgba.size()];
            if (!page.originalPixels) continue; // without the copy a later reset could not undo this filter
            std::memcpy(page.originalPixels, rgba.data(), rgba.size());
        }
        FilterPixels(rgba.data(), rgba.size() / 4, red, green, blue, mode);
        UploadPage(*this, page, rgba.data(), mipmap);
    }
}

void Texture::ResetFilter()
{
    if (type != LightMap || !Upload()) return;
    for (int32_t i = 0; i < pageCount; ++i) {
        Page& page = pages[i];
        if (page.originalPixels && page.textureName != 0) UploadPage(*this, page, page.originalPixels, mipmap);
    }
}

void Texture::ConvertToNormalMap()
{
    ReworkPages(*this, mipmap, &NormalMapPixels);
}

void Texture::ApplyGaussianFilter()
{
    ReworkPages(*this, false, &GaussianPixels);
}

void Texture::ApplySATFilter(int size)
{
    std::vector<uint8_t> rgba;
    for (int32_t i = 0; i < pageCount; ++i) {
        Page& page = pages[i];
        if (!ReadPage(*this, page, rgba) || !BoxBlurAlpha(rgba.data(), page.width, page.height, size)) continue;
        UploadPage(*this, page, rgba.data(), false);
    }
}

void Texture::CreateNormalizeMap()
{
    Page& page = SinglePage(*this);
    if (TextureUpload* upload = Upload()) {
        const size_t faceBytes = size_t(kNormalizeMapSide) * kNormalizeMapSide * 4;
        std::vector<uint8_t> pixels(faceBytes * 6);
        const uint8_t* faces[6];
        for (int f = 0; f < 6; ++f) {
            NormalizeMapFace(f, pixels.data() + faceBytes * size_t(f));
            faces[f] = pixels.data() + faceBytes * size_t(f);
        }
        page.textureName = upload->CreateCubeMap(kNormalizeMapSide, faces);
    }
    loaded = true;
}

void Texture::CreatePrjShadowMap()
{
    const int32_t limit = manager && manager->maxTextureSize > 0 ? manager->maxTextureSize : 256;
    const int32_t side = limit < 256 ? limit : 256;
    Page& page = SinglePage(*this);
    page.width = page.height = page.imageWidth = page.imageHeight = side;
    if (TextureUpload* upload = Upload()) {
        page.textureName = upload->Create(false, true, false);
        // The shadow pass draws every texel before it is used; zeros are simply storage of the right size.
        std::vector<uint8_t> storage(size_t(side) * size_t(side) * 4);
        if (page.textureName != 0) UploadPage(*this, page, storage.data(), false);
    }
    loaded = true;
}

uint8_t* Texture::GetRawBits(uint32_t textureName, int32_t width, int32_t height)
{
    if (textureName == 0 || width < 1 || height < 1) return nullptr;
    std::unique_ptr<uint8_t[]> rgba(new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4]);
    if (!rgba) return nullptr;
    TextureUploadGL gl;
    if (!gl.ReadBack(textureName, width, height, rgba.get())) return nullptr;
    return rgba.release();
}
