// The player's texture cache, its textures and their pages, and the decoded image record.
//
// The cache owns its textures, a texture owns its pages. Everything else (material parts, backgrounds, the
// backdrop, billboards, panel buttons, the player's built-in texture fields) only points to them: Reset deletes
// every texture, so every such pointer is invalid afterwards and must be dropped with it.
//
// Three key spaces, looked up in creation order (the first match wins): titles of scene and page images, titles of
// control-panel pictures, and built-in ids (128..132 the bundle images, -1 the normalisation cube map).
//
// Pixels reach OpenGL only through the TextureUpload the cache is given; without one (no context yet, tests) the
// cache keeps its records and sizes only.
//
// Loading images, Zup packages and movies into textures, the filters and generated maps, and export and base64 are
// the image library's (Common/Source/Images), which builds on the cache: code that calls them links kub_images.
#pragma once

#include "Attribute.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TextureManager;
class TextureUpload;

// Bytes of decoded RGBA pixels the textures of one cache may hold at once: the pages they keep and the pictures
// being decoded for them. Generous for interiors; a texture that would pass it stays unloaded.
constexpr uint64_t kTexturePixelBudget = uint64_t(256) << 20;

// Decoded pixel bytes counted against a limit. Each cache has its own, so two players never share one.
struct PixelBudget {
    // True when bytes more would stay within the limit.
    bool Has(uint64_t bytes) const { return taken <= limit && bytes <= limit - taken; }
    // Takes bytes: false, taking nothing, when they would pass the limit.
    bool Take(uint64_t bytes);
    // Gives back bytes taken.
    void Give(uint64_t bytes);

    uint64_t limit = kTexturePixelBudget;
    uint64_t taken = 0;
};

// A decoded image: width x height RGBA pixels in a new[] block, rows bottom-up. Owned by whoever holds it.
struct CBitmap {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
};

// Frees the pixels and the record (made with new); nothing for null. Always answers 1.
int DeleteObject(CBitmap* bitmap);

// Built-in images of the bundle, by id.
enum BuiltinTexture : int32_t {
    BuiltinNormalizeMap = -1,
    BuiltinBumpRef = 128,   // "BumpRef.jpg", the default environment map
    BuiltinParticle = 129,  // "part_clear.tga"
    BuiltinSplash = 130,    // "Splash.jpg"
    BuiltinGuide = 131,     // "guide.tga"
    BuiltinDropArrow = 132, // "arrow.gif", the animated handle icon
};

class Texture;

// One picture of a texture: one OpenGL texture and how long it shows.
class Page
{
public:
    Page() = default;
    // Deletes the OpenGL texture (through the owning cache's upload), frees originalPixels and gives budgetBytes
    // back to the owning cache.
    virtual ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // For a page with a texture: maskRect becomes the box of the pixels with non-zero alpha, read back from
    // level 0 (rows counted as stored, bottom-up; right and bottom the last column and row); a page without such
    // a pixel gets (0, 0, width, height). Nothing without an upload to read from.
    void SetMaskRect();

    uint32_t textureName = 0;          // the OpenGL texture; 0 while none was generated
    uint8_t* originalPixels = nullptr; // new[] RGBA copy made by the first colour filter; owned
    int32_t duration = 100;            // milliseconds shown
    int32_t width = 0;                 // size uploaded
    int32_t height = 0;
    int32_t maskRect[4] = {0, 0, 0, 0}; // left, top, right, bottom of the visible pixels
    int32_t imageWidth = 0;             // natural size of the source picture
    int32_t imageHeight = 0;
    Texture* texture = nullptr; // the texture holding the page
    uint64_t budgetBytes = 0;   // taken from the cache's budget for its pixels; given back with the page
};

class Texture
{
public:
    // The slot a texture fills in a material part.
    enum Type : int32_t { Base = 0, Bump = 1, Environment = 2, LightMap = 3, Specular = 4 };

    Texture() = default;
    // Destroys the pages, last first.
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // ---- Pages (TexturePages.cpp) ----
    // Destroys the pages (last first) and makes n fresh ones (none for n <= 0); the current page and the total
    // duration start over at 0.
    void GenPages(int n);
    // Chooses the page to show at an animation tick count (one tick 33 ms): 1 when the current page changed,
    // else 0. Nothing for a stopped texture, one of fewer than two pages, one without a positive total duration,
    // or once loopCount passes have played.
    int Play(int ticks);

    // ---- Uploads and page records (TextureManager.cpp) ----
    // For a page index inside [0, pageCount): a new OpenGL texture with this texture's filter flags.
    void GenTexture(int page);
    // For a valid page and a non-null bitmap: records the page's size, mask rectangle and image size, uploads the
    // pixels and releases the bitmap (DeleteObject). An invalid page or null bitmap does nothing (the bitmap is
    // then not released).
    void TexImage(int page, CBitmap* bitmap, int imageWidth, int imageHeight);
    // For a valid page: a positive duration replaces the page's, then the page's duration is added to
    // totalDuration.
    void SetDuration(int page, int milliseconds);
    // The current page's maskRect into rect[4]; zeros when there is no current page.
    void GetMaskRect(int32_t* rect) const;
    // Page::SetMaskRect on every page.
    void SetMaskRect();
    // Fills the texture with the normalisation cube map used for bump mapping.
    void CreateNormalizeMap();

    // ---- Filters and generated maps (TextureFilters.cpp) ----
    // Each reads its pages back through the cache's upload, computes on the CPU and uploads the result into the
    // same page; pages without a texture name, or whose pixels cannot be read back, are skipped.
    // Colour filter of a light map (others are left alone); the first call keeps the page's pixels for ResetFilter.
    // The fourth value is not used.
    void ApplyFilter(int red, int green, int blue, int fourth, int mode);
    // A light map's pages get back the pixels kept by the first filter.
    void ResetFilter();
    // Every page becomes the normal map of its brightness.
    void ConvertToNormalMap();
    // 5 x 5 binomial blur of all four channels, uploaded as level 0 only.
    void ApplyGaussianFilter();
    // Box blur of the alpha channel (side size with its lowest bit cleared, plus 1), uploaded as level 0 only.
    void ApplySATFilter(int size);
    // One page holding an empty square texture (side: the smaller of maxTextureSize and 256) for a projected shadow.
    void CreatePrjShadowMap();
    // Level 0 of any OpenGL 2-D texture as a new[] block of width x height RGBA bytes the caller frees; null when
    // it cannot be read. Needs a current context.
    static uint8_t* GetRawBits(uint32_t textureName, int32_t width, int32_t height);

    // The texture name of the current page, 0 when there is none.
    uint32_t CurrentName() const;
    // The upload of the owning cache; null without one.
    TextureUpload* Upload() const;

    std::string title;       // the key given to Add: a file name, path or URL as named
    std::string path;        // local file holding the image; loaded instead of the title when set
    int32_t builtinId = 0;   // 128..132 the bundle images, -1 the normalisation cube map, 0 others
    bool panelImage = false; // a control-panel picture
    bool loaded = false;     // pixels were loaded or a loader took the texture in hand
    int32_t type = Base;     // the Type of the slot it fills
    bool mipmap = false;     // upload with a full mipmap chain
    bool linear = true;      // linear rather than nearest filtering
    bool clamp = false;      // clamp texture coordinates to the edge
    bool oneToOne = false;   // a background drawn at one image pixel per screen pixel
    std::string packagePath; // Zup package the texture is to come from
    bool packageRequested = false;
    bool stopped = false;      // an animated texture with it set keeps its current page
    bool absolutePath = false; // the title came in as an absolute path
    Texture* next = nullptr;   // the following texture of the cache list
    std::unique_ptr<Page[]> pages;
    int32_t pageCount = 0;
    int32_t currentPage = 0;
    int32_t totalDuration = 0;         // milliseconds of one pass over all pages: the sum of their durations
    int32_t loopCount = 0;             // passes an animation plays; 0 for ever
    TextureManager* manager = nullptr; // the cache holding the texture; null for a texture of its own
};

// It answers material parts the names of its textures (their titles).
class TextureManager : public TextureTitleReader
{
public:
    TextureManager() = default;
    // Deletes the textures still held (Reset), so a player that goes away without clearing its scene leaks none.
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // Where uploads go (not owned; null keeps records only). It must stay valid while textures hold OpenGL
    // names: Reset before the context goes, or set null first.
    void SetUpload(TextureUpload* target) { upload = target; }

    const char* Title(const Texture& texture) const override { return texture.title.c_str(); }

    // The first texture with that title and panel flag (textures added by id are not found), or a new one-page
    // texture appended with them; null for a null title.
    Texture* Add(const char* title, bool panelImage);
    // The first texture with that built-in id, or a new one-page texture appended with it.
    Texture* Add(int builtinId);
    // A new untitled one-page texture, always appended.
    Texture* Add();
    // The first texture with that panel flag whose title's file-name part (after the last '/' or '\' that is a
    // character of its own) equals name exactly; null when none or for a null or empty name.
    Texture* FindTitle(const char* name, bool panelImage) const;
    // The same among the textures not yet loaded.
    Texture* FindTitleNotLoaded(const char* name, bool panelImage) const;
    // Deletes every texture in list order, empties the list, zeroes textureCount and forgets the main package.
    // Every Texture pointer held elsewhere becomes invalid.
    void Reset();

    // Loads the texture's pixels (its path, its built-in image or its control-panel picture; half size when
    // halfSize) and sets loaded when they could be read.
    void Create(Texture* texture, bool halfSize);
    // Loads the texture from an image file held in memory (the bytes stay the caller's); the file-name part of the
    // title tells the format where the bytes alone do not. A damaged or unknown image leaves it unloaded.
    void CreateFromBuffer(Texture* texture, const uint8_t* bytes, size_t length, bool halfSize);
    // Reads the Zup package at a local path into the textures not yet loaded whose names it holds; the first
    // package read becomes the main one. False when the file cannot be read as a package.
    bool LoadZUP(const std::string& path, bool halfSize);
    // LoadZUP on the main package; false while there is none.
    bool LoadMainZUP(bool halfSize);
    // A new bitmap with the pixels of the image file at path, or null; the caller frees it with DeleteObject.
    CBitmap* LoadPictureFile(const std::string& path, bool powerOfTwo, bool halfSize);

    // Decodes base64 text into a new[] buffer the caller frees; *bytes null (and *length 0) when nothing decoded.
    static void GetRawBitsFromBase64(const char* text, uint8_t** bytes, int32_t* length);
    // Writes width x height RGBA pixels (rows bottom-up, as read back from GL) as an image file whose extension
    // names the format; every alpha byte of pixels becomes 255. False when the format is unknown or writing fails.
    static bool SaveRawBitsToFile(const char* path, uint8_t* pixels, int32_t width, int32_t height, int32_t quality);
    // The image file of the named format as base64 text in a new[] buffer the caller frees, or null.
    static char* SaveRawBitsToBase64(const char* format, uint8_t* pixels, int32_t width, int32_t height,
                                     int32_t quality, int32_t lineLength);

    Texture* textures = nullptr;     // first texture of the list, in creation order
    int32_t textureCount = 0;        // textures added since the last Reset
    int32_t maxTextureSize = 0;      // set by the platform layer
    std::string mainPackagePath;     // the first Zup package read since the last Reset
    std::string resourceFolder;      // bundle resources (built-in images, "Control" pictures); the platform sets it
    int32_t ticks = 0;               // the animation clock the textures play by; advanced by the animation step
    TextureUpload* upload = nullptr; // not owned
    PixelBudget pixels;              // what its textures' decoded pixels take; tests lower the limit

private:
    Texture* Append(Texture* texture);
    Texture* FindFileName(const char* name, bool panelImage, bool notLoadedOnly) const;
};
