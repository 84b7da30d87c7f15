// The texture cache: its list and key spaces, and the texture operations that put pixels into pages.
// Sections: decoded images and their budget, the cache list, lookups, uploads and page records.
// Image import, Zup packages, the filters and export belong to the image library (Common/Source/Images).
#include "TextureManager.h"

#include "PathUtil.h"
#include "TextureUpload.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// ---- Decoded images and their budget ------------------------------------------------------------------------------

int DeleteObject(CBitmap* bitmap)
{
    if (!bitmap) return 1;
    delete[] bitmap->pixels;
    delete bitmap;
    return 1;
}

bool PixelBudget::Take(uint64_t bytes)
{
    if (!Has(bytes)) return false;
    taken += bytes;
    return true;
}

void PixelBudget::Give(uint64_t bytes)
{
    taken -= std::min(bytes, taken);
}

// ---- The cache list -----------------------------------------------------------------------------------------------

TextureManager::~TextureManager()
{
    Reset();
}

Texture* TextureManager::Append(Texture* texture)
{
    texture->manager = this;
    texture->GenPages(1);
    Texture** link = &textures;
    while (*link)
        link = &(*link)->next;
    *link = texture;
    ++textureCount;
    return texture;
}

Texture* TextureManager::Add(const char* title, bool panelImage)
{
    if (!title) return nullptr;
    for (Texture* t = textures; t; t = t->next)
        if (t->builtinId == 0 && t->panelImage == panelImage && t->title == title) return t;
    Texture* texture = new Texture;
    texture->title = title;
    texture->panelImage = panelImage;
    return Append(texture);
}

Texture* TextureManager::Add(int builtinId)
{
    for (Texture* t = textures; t; t = t->next)
        if (t->builtinId == builtinId) return t;
    Texture* texture = new Texture;
    texture->builtinId = builtinId;
    return Append(texture);
}

Texture* TextureManager::Add()
{
    return Append(new Texture);
}

void TextureManager::Reset()
{
    while (textures) {
        Texture* next = textures->next;
        delete textures;
        textures = next;
    }
    textureCount = 0;
    mainPackagePath.clear();
}

// ---- Lookups ------------------------------------------------------------------------------------------------------

Texture* TextureManager::FindFileName(const char* name, bool panelImage, bool notLoadedOnly) const
{
    if (!name || !*name) return nullptr;
    for (Texture* t = textures; t; t = t->next) {
        if (t->panelImage != panelImage || (notLoadedOnly && t->loaded)) continue;
        if (GetFileNameString(t->title) == name) return t;
    }
    return nullptr;
}

Texture* TextureManager::FindTitle(const char* name, bool panelImage) const
{
    return FindFileName(name, panelImage, false);
}

Texture* TextureManager::FindTitleNotLoaded(const char* name, bool panelImage) const
{
    return FindFileName(name, panelImage, true);
}

// ---- Uploads and page records -------------------------------------------------------------------------------------

TextureUpload* Texture::Upload() const
{
    return manager ? manager->upload : nullptr;
}

uint32_t Texture::CurrentName() const
{
    return currentPage >= 0 && currentPage < pageCount ? pages[currentPage].textureName : 0;
}

void Texture::GenTexture(int page)
{
    if (page < 0 || page >= pageCount) return;
    TextureUpload* upload = Upload();
    if (!upload) return;
    Page& p = pages[page];
    if (p.textureName != 0) upload->Delete(p.textureName); // a second call must not leak the first name
    p.textureName = upload->Create(mipmap, linear, clamp);
}

void Texture::TexImage(int page, CBitmap* bitmap, int imageWidth, int imageHeight)
{
    if (page < 0 || page >= pageCount || !bitmap) return;
    Page& p = pages[page];
    p.width = bitmap->width;
    p.height = bitmap->height;
    p.maskRect[2] = bitmap->width;
    p.maskRect[3] = bitmap->height;
    p.imageWidth = imageWidth;
    p.imageHeight = imageHeight;
    TextureUpload* upload = Upload();
    if (upload && p.textureName != 0 && bitmap->pixels && bitmap->width > 0 && bitmap->height > 0)
        upload->Upload(p.textureName, *bitmap, mipmap);
    DeleteObject(bitmap);
}

void Texture::SetDuration(int page, int milliseconds)
{
    if (page < 0 || page >= pageCount) return;
    Page& p = pages[page];
    if (milliseconds > 0) p.duration = milliseconds;
    // A movie can declare frames of any length: one pass holds at the longest the counter can say.
    totalDuration = int32_t(std::min<int64_t>(INT32_MAX, int64_t(totalDuration) + p.duration));
}

void Texture::GetMaskRect(int32_t* rect) const
{
    if (!rect) return;
    const bool valid = currentPage >= 0 && currentPage < pageCount;
    for (int i = 0; i < 4; ++i)
        rect[i] = valid ? pages[currentPage].maskRect[i] : 0;
}

void Texture::SetMaskRect()
{
    for (int i = 0; i < pageCount; ++i)
        pages[i].SetMaskRect();
}

void Page::SetMaskRect()
{
    TextureUpload* upload = texture ? texture->Upload() : nullptr;
    if (!upload || textureName == 0 || width <= 0 || height <= 0) return;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    if (!upload->ReadBack(textureName, width, height, rgba.data())) return;
    int32_t left = width, top = height, right = -1, bottom = -1;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + size_t(y) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x) {
            if (row[size_t(x) * 4 + 3] == 0) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    if (right < 0) {
        maskRect[0] = maskRect[1] = 0;
        maskRect[2] = width;
        maskRect[3] = height;
        return;
    }
    maskRect[0] = left;
    maskRect[1] = top;
    maskRect[2] = right;
    maskRect[3] = bottom;
}
