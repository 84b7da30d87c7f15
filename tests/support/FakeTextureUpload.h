// A texture upload that keeps the uploaded pixels in memory and records every call as "name(arg,...)", so tests
// can see which OpenGL textures the cache made, filled and deleted, and read back what it uploaded.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "CallRecorder.h"
#include "TextureManager.h"
#include "TextureUpload.h"

class FakeTextureUpload : public TextureUpload, public CallRecorder
{
public:
    uint32_t Create(bool mipmap, bool linear, bool clamp) override
    {
        Record("Create", mipmap, linear, clamp);
        const uint32_t name = nextName++;
        live.insert(name);
        return name;
    }
    void Upload(uint32_t name, const CBitmap& bitmap, bool mipmap) override
    {
        Record("Upload", name, bitmap.width, bitmap.height, mipmap);
        images[name].assign(bitmap.pixels, bitmap.pixels + size_t(bitmap.width) * size_t(bitmap.height) * 4);
    }
    void Delete(uint32_t name) override
    {
        Record("Delete", name);
        live.erase(name);
        images.erase(name);
    }
    bool ReadBack(uint32_t name, int32_t width, int32_t height, uint8_t* rgba) override
    {
        Record("ReadBack", name, width, height);
        auto it = images.find(name);
        if (it == images.end() || it->second.size() != size_t(width) * size_t(height) * 4) return false;
        std::memcpy(rgba, it->second.data(), it->second.size());
        return true;
    }

    uint32_t nextName = 1;
    std::set<uint32_t> live;                         // names made and not yet deleted
    std::map<uint32_t, std::vector<uint8_t>> images; // level 0 of each filled texture
};

// A cache whose uploads go to a fake; the fake is made first, so it outlives the cache's textures.
struct FakeUploadCache {
    FakeTextureUpload upload;
    TextureManager cache;
    FakeUploadCache() { cache.SetUpload(&upload); }
};
