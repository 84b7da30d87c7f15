// Whole files as memory handles for the Cocoa bridge.
#include "CocoaBridge.h"
#include "CocoaObjects.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

// A memory handle: the block the caller reads, freed with CocRelease.
struct CocMemory : CocObject {
    std::vector<uint8_t> bytes;
};

// The whole of a plain file; false when it cannot be opened or read.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    struct stat info {
    };
    // A folder opens too, but has no bytes to read.
    bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    ok = length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(length));
        ok = length == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

} // namespace

void* CocCreateHandleWithURL(const char* url, int32_t skip)
{
    if (!url || skip < 0) return nullptr;
    const std::string path = CocFilePath(url);
    try {
        auto memory = std::make_unique<CocMemory>();
        if (!ReadWhole(path, memory->bytes) || size_t(skip) > memory->bytes.size()) return nullptr;
        memory->bytes.erase(memory->bytes.begin(), memory->bytes.begin() + skip);
        return static_cast<CocObject*>(memory.release());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const uint8_t* CocGetHandleData(void* handle, size_t* size)
{
    auto* memory = dynamic_cast<CocMemory*>(static_cast<CocObject*>(handle));
    if (size) *size = memory ? memory->bytes.size() : 0;
    return memory ? memory->bytes.data() : nullptr;
}
