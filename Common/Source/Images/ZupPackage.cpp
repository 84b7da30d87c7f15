// Zup texture packages: the directory, checked against the file's length, and the entries handed to the textures
// waiting for them.
#include "ZupPackage.h"

#include "TextureManager.h"
#include "WinShims.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr char kTag[12] = {'-', '-', '-', '-', 'I', 'M', 'G', 'S', '-', '-', '-', '-'};
constexpr uint64_t kHead = 20;     // tag, 4 bytes not read, count
constexpr uint64_t kSlot = 260;    // one directory entry
constexpr size_t kNameBytes = 256; // the name ends at its first NUL within these

bool ReadAt(std::FILE* file, uint64_t offset, void* out, size_t size)
{
    return offset <= uint64_t(INT64_MAX) && fseeko(file, off_t(offset), SEEK_SET) == 0 &&
           std::fread(out, 1, size, file) == size;
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The entry's image into the first waiting texture of its name; an image that cannot be held in memory is skipped.
void Serve(TextureManager& cache, std::FILE* file, const std::string& name, uint64_t offset, uint32_t size,
           bool halfSize)
{
    Texture* texture = cache.FindTitleNotLoaded(name.c_str(), false);
    if (!texture) return;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size_t(size) + 1]); // + 1: a size of 0 is legal
    if (!bytes || !ReadAt(file, offset, bytes.get(), size)) return;
    cache.CreateFromBuffer(texture, bytes.get(), size, halfSize);
}

} // namespace

bool ReadZupPackage(TextureManager& cache, std::FILE* file, uint64_t fileSize, bool halfSize)
{
    uint8_t head[kHead];
    if (!file || fileSize < sizeof kTag || !ReadAt(file, 0, head, sizeof kTag) ||
        std::memcmp(head, kTag, sizeof kTag) != 0)
        return false;
    // A package cut before its count holds no entries.
    const int32_t count = fileSize >= kHead && ReadAt(file, 0, head, kHead) ? int32_t(Le32(head + 16)) : 0;
    const uint64_t n = count > 0 ? uint64_t(count) : 0;
    uint64_t offset = kHead + kSlot * n;
    for (uint64_t k = 0; k < n; ++k) {
        uint8_t slot[kSlot];
        if (kHead + kSlot * (k + 1) > fileSize || !ReadAt(file, kHead + kSlot * k, slot, kSlot)) break;
        const std::string name(reinterpret_cast<const char*>(slot),
                               strnlen(reinterpret_cast<const char*>(slot), kNameBytes));
        const uint32_t size = Le32(slot + kNameBytes);
        const uint64_t start = offset;
        offset += size;
        if (offset <= fileSize) Serve(cache, file, name, start, size, halfSize);
    }
    return true;
}

bool TextureManager::LoadZUP(const std::string& path, bool halfSize)
{
    if (path.empty()) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(fsopen(path.c_str(), "rb"), &fclose);
    struct stat info;
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return false;
    if (!ReadZupPackage(*this, file.get(), uint64_t(info.st_size), halfSize)) return false;
    if (mainPackagePath.empty()) mainPackagePath = path;
    return true;
}

bool TextureManager::LoadMainZUP(bool halfSize)
{
    return !mainPackagePath.empty() && LoadZUP(mainPackagePath, halfSize);
}
