// Image import into the texture cache: where a texture's image lives (a local file, a built-in bundle image, a
// control-panel picture, bytes in memory), and turning the decoded pictures into the texture's pages.
// Sections: reading files - the cache's loaders.
#include "ImageImport.h"

#include "ImageImportMovie.h"

#include "PathUtil.h"
#include "TextureManager.h"
#include "WinShims.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace
{

// ---- Reading files ------------------------------------------------------------------------------------------------

// No image file within the pixel cap comes near this; larger files are refused rather than read into memory.
constexpr uint64_t kMaxImageFileSize = kMaxImagePixels * 4 + (uint64_t(1) << 20);

// The bundle files of the built-in ids 128 to 132.
const char* const kBuiltinFiles[] = {"BumpRef.jpg", "part_clear.tga", "Splash.jpg", "guide.tga", "arrow.gif"};

// The whole regular file at a player path; false when it cannot be opened or read, or is too large.
bool ReadImageFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(fsopen(path.c_str(), "rb"), &fclose);
    if (!file) return false;
    struct stat info;
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        uint64_t(info.st_size) > kMaxImageFileSize)
        return false;
    try {
        bytes.resize(size_t(info.st_size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// The entry of folder named name in any letter case, as the bundle's resources are looked up; "" when there is
// none. A name with a separator names no entry, so a lookup never leaves the folder.
std::string FindInFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return std::string();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    if (!dir) return std::string();
    std::string found;
    while (const dirent* entry = readdir(dir.get())) {
        if (name == entry->d_name) return folder + '/' + name;
        if (found.empty() && strcasecmp(name.c_str(), entry->d_name) == 0) found = folder + '/' + entry->d_name;
    }
    return found;
}

// A file of several frames: GIFs through the GIF reader, anything that is not a still image through the movie
// reader. A GIF of one frame comes back as a still image. False when neither reader took the file.
bool CreateFromMovie(TextureManager& cache, Texture& texture, const uint8_t* bytes, size_t size,
                     const std::string& name, bool halfSize)
{
    if (IsGifFile(bytes, size)) return CreateFromAnimatedGif(texture, cache, bytes, size, halfSize);
    if (ImageFormatOf(bytes, size, name) != ImageFormat::Unknown) return false;
    return CreateFromQTMovie(texture, cache, bytes, size, halfSize);
}

// The texture's pages from an image or movie file in memory; the texture stays unloaded when it cannot be decoded
// or its pixels do not fit in the cache's budget.
void LoadImage(TextureManager& cache, Texture& texture, const uint8_t* bytes, size_t size, const std::string& name,
               bool halfSize)
{
    if (CreateFromMovie(cache, texture, bytes, size, name, halfSize)) return;
    int32_t naturalWidth = 0, naturalHeight = 0;
    CBitmap* bitmap = DecodeImage(bytes, size, name, true, halfSize, cache.maxTextureSize, &naturalWidth,
                                  &naturalHeight, &cache.pixels);
    if (bitmap) InstallStill(texture, bitmap, naturalWidth, naturalHeight);
}

} // namespace

// ---- The cache's loaders ------------------------------------------------------------------------------------------

void TextureManager::Create(Texture* texture, bool halfSize)
{
    if (!texture) return;
    const std::string& source = texture->path.empty() ? texture->title : texture->path;
    std::string file;
    if (!source.empty() && !texture->panelImage)
        file = source;
    else if (texture->builtinId >= BuiltinBumpRef && texture->builtinId <= BuiltinDropArrow)
        file = FindInFolder(resourceFolder, kBuiltinFiles[texture->builtinId - BuiltinBumpRef]);
    else if (texture->panelImage && texture->builtinId == 0)
        file = FindInFolder(FindInFolder(resourceFolder, "Control"), texture->title);
    std::vector<uint8_t> bytes;
    if (file.empty() || !ReadImageFile(file, bytes)) return;
    LoadImage(*this, *texture, bytes.data(), bytes.size(), GetFileNameString(file), halfSize);
}

void TextureManager::CreateFromBuffer(Texture* texture, const uint8_t* bytes, size_t length, bool halfSize)
{
    if (!texture || !bytes || length == 0) return;
    LoadImage(*this, *texture, bytes, length, GetFileNameString(texture->title), halfSize);
}

CBitmap* TextureManager::LoadPictureFile(const std::string& path, bool powerOfTwo, bool halfSize)
{
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadImageFile(path, bytes)) return nullptr;
    return DecodeImage(bytes.data(), bytes.size(), GetFileNameString(path), powerOfTwo, halfSize, maxTextureSize,
                       nullptr, nullptr, nullptr);
}
