// Loading the media module.
#include "MediaModule.h"

#include "Bundle.h"

#include <dlfcn.h>

#include <cstddef>

// Defined only where the readers are linked into the program itself.
extern "C" const KubMediaInterface* KubMediaEntry(uint32_t version) __attribute__((weak));

namespace
{

// The table when it is one this player can call: every entry it knows is there.
const KubMediaInterface* Usable(const KubMediaInterface* media)
{
    const size_t known = offsetof(KubMediaInterface, decodeSound) + sizeof(media->decodeSound);
    return media && media->size >= known && media->readMovie && media->decodeSound ? media : nullptr;
}

} // namespace

const KubMediaInterface* OpenMediaModule(const std::string& path)
{
    if (path.empty()) return nullptr;
    // Never unloaded: FFmpeg's libraries keep what their constructors allocate, and the module is loaded once.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) return nullptr;
    auto entry = reinterpret_cast<KubMediaEntryFunc>(dlsym(handle, "KubMediaEntry"));
    return Usable(entry ? entry(KUB_MEDIA_VERSION) : nullptr);
}

const KubMediaInterface* MediaModule()
{
    static const KubMediaInterface* const media =
        KubMediaEntry ? Usable(KubMediaEntry(KUB_MEDIA_VERSION))
                      : OpenMediaModule(BundleModulePath(reinterpret_cast<const void*>(&MediaModule), kMediaModuleName));
    return media;
}
