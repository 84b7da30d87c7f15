// The texture cache. Not yet built: textures are kept and found by title so the cache can be filled and emptied;
// loading pixels, pages, packages and base64 decoding come with rendering.

#include "TextureManager.h"

#include <cstring>

void DeleteObject(CBitmap* bitmap)
{
    if (!bitmap) return;
    delete[] bitmap->pixels;
    delete bitmap;
}

TextureManager::~TextureManager()
{
    Reset();
}

Texture* TextureManager::Add(const char* title, bool panelImage)
{
    if (!title) return nullptr;
    Texture** link = &textures;
    for (; *link; link = &(*link)->next)
        if ((*link)->builtinId == 0 && (*link)->panelImage == panelImage && (*link)->title == title) return *link;
    *link = new Texture;
    (*link)->title = title;
    (*link)->panelImage = panelImage;
    ++textureCount;
    return *link;
}

void TextureManager::Reset()
{
    while (textures) {
        Texture* next = textures->next;
        delete textures;
        textures = next;
    }
    textureCount = 0;
}

void TextureManager::GetRawBitsFromBase64(const char*, uint8_t** bytes, int32_t* length)
{
    if (bytes) *bytes = nullptr;
    if (length) *length = 0;
}
