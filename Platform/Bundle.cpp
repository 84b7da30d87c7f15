// The bundle stand-in: the module's own folder through dladdr, its neighbouring modules through dlopen.
#include "Bundle.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

#ifndef KUB_BUILD_RESOURCES_DIR
// When the build defines no folder, OutsideBundle can answer "", and BundleModulePath then answers
// "".
#define KUB_BUILD_RESOURCES_DIR ""
#endif
#ifndef KUB_BUILD_MODULES_DIR
#define KUB_BUILD_MODULES_DIR ""
#endif

namespace
{

std::string Parent(const std::string& path)
{
    // A path with no slash gives "", and so does "/x", whose slash is at position 0.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LastPart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The entry of folder whose name equals name without regard to case; "" when none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name)
{
    // These names are refused so that a match is always a single entry directly inside folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return "";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return "";
    std::string found;
    while (dirent* entry = readdir(dir)) {
        // Entries come in readdir's order, so when names differ only by case, the first one read
        // wins.
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = folder + "/" + entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// The bundle's Contents folder when the module that contains address sits in its MacOS folder, else "".
std::string ContentsFolder(const void* address)
{
    Dl_info info{};
    // For "/x/P.bundle/Contents/MacOS/p.so", macos is "/x/P.bundle/Contents/MacOS" and contents is
    // "/x/P.bundle/Contents". The two folder names must match exactly, case included.
    if (address && dladdr(address, &info) && info.dli_fname) {
        const std::string macos = Parent(info.dli_fname);
        const std::string contents = Parent(macos);
        if (LastPart(macos) == "MacOS" && LastPart(contents) == "Contents") return contents;
    }
    return "";
}

// The environment's folder named by variable, else the build's.
std::string OutsideBundle(const char* variable, const char* fromBuild)
{
    const char* fromEnvironment = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return fromBuild;
}

} // namespace

const char* BundleIdentifier()
{
    return "com.kub.player";
}

std::string BundleResourcesFolder(const void* address)
{
    const std::string contents = ContentsFolder(address);
    if (!contents.empty()) return contents + "/Resources";
    return OutsideBundle("KUB_RESOURCES_DIR", KUB_BUILD_RESOURCES_DIR);
}

std::string BundleModulePath(const void* address, const char* name)
{
    if (!name || !*name || std::strchr(name, '/')) return "";
    const std::string contents = ContentsFolder(address);
    const std::string folder =
        !contents.empty() ? contents + "/MacOS" : OutsideBundle("KUB_MODULES_DIR", KUB_BUILD_MODULES_DIR);
    if (folder.empty()) return "";
    // ".so" is appended here, so name is given without it.
    return folder + "/" + name + ".so";
}

std::string BundleResourcePath(const std::string& resources, const char* name, const char* type, const char* subfolder)
{
    if (resources.empty() || !name || !*name) return "";
    std::string folder = resources;
    if (subfolder && *subfolder) {
        // The subfolder is matched without regard to case too; one that holds a '/' finds nothing,
        // so the answer is "".
        folder = FindIgnoringCase(resources, subfolder);
        if (folder.empty()) return "";
    }
    std::string file = name;
    // With name "logo" and type "PNG", the entry "logo.png" matches.
    if (type && *type) file += std::string(".") + type;
    return FindIgnoringCase(folder, file);
}

// ---- Modules of a bundle ----

namespace
{

std::string ModulePath(const std::string& folder, const char* name)
{
    // Unlike BundleModulePath, the name is used as given, with no ".so" added.
    if (folder.empty() || !name || !*name || std::strchr(name, '/')) return "";
    return folder + "/" + name;
}

} // namespace

std::string ModuleFolder(const void* address)
{
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return "";
    return Parent(info.dli_fname);
}

void* LoadModule(const std::string& folder, const char* name)
{
    const std::string path = ModulePath(folder, name);
    return path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* LoadedModule(const std::string& folder, const char* name)
{
    const std::string path = ModulePath(folder, name);
    // RTLD_NOLOAD answers a handle only for a file already loaded, and that handle still counts as
    // a reference, so it must be given back with UnloadModule.
    return path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
}

void* ModuleFunction(void* module, const char* name)
{
    return module && name ? dlsym(module, name) : nullptr;
}

void UnloadModule(void* module)
{
    if (module) dlclose(module);
}

void PinModule(const void* address)
{
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return;
    // Opening it again marked not to be deleted keeps it for the process; the handle itself is given back.
    if (void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
}
