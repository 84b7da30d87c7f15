// The player's texture cache and the decoded image record. Textures are owned by the cache alone; everything else
// (material parts, backgrounds, the backdrop, panel buttons) only points to them, and Reset invalidates those
// pointers. Only what the player core uses so far is declared here; the rendering code completes it.
#pragma once

#include <cstdint>
#include <string>

// A decoded image: width x height RGBA pixels in a new[] block, rows bottom-up. Owned by whoever holds it.
struct CBitmap {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
};

// Frees the pixels and the record (made with new); nothing for null.
void DeleteObject(CBitmap* bitmap);

class Texture
{
public:
    virtual ~Texture() = default;

    std::string title;       // the key given to Add
    std::string path;        // local file holding the image; loaded instead of the title when set
    int32_t builtinId = 0;   // 128..132 built-in bundle images, -1 the normalisation cube map
    bool panelImage = false; // a control-panel picture (a key space of its own)
    bool loaded = false;
    int32_t type = 0;        // 0 base, 1 bump, 2 environment, 3 light map, 4 specular
    Texture* next = nullptr; // owned by the cache
};

class TextureManager
{
public:
    TextureManager() = default;
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // The texture with that title and panel flag, or a new one appended with them; null for a null title.
    Texture* Add(const char* title, bool panelImage);
    // Deletes every texture and forgets the main Zup package.
    void Reset();

    // Decodes base64 text into a new[] buffer the caller frees; *bytes null (and *length 0) when nothing decoded.
    static void GetRawBitsFromBase64(const char* text, uint8_t** bytes, int32_t* length);

    Texture* textures = nullptr; // first texture of the list, in creation order
    int32_t textureCount = 0;    // textures added since the last Reset
    int32_t maxTextureSize = 0;  // set by the platform layer
};
