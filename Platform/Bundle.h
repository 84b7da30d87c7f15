// The plug-in's bundle: its identifier and its resources folder, and resource look-up that ignores case as the
// Mac's file system does.
#pragma once

#include <string>

// The bundle identifier, which names the preferences domain.
const char* BundleIdentifier();

// The resources folder of the bundle holding the module that contains address: <bundle>/Contents/Resources when
// that module sits in <bundle>/Contents/MacOS. Code linked into a program without a bundle gets
// $KUB_RESOURCES_DIR, then the build's resources folder.
std::string BundleResourcesFolder(const void* address);

// The path of the resource "<name>.<type>" in subfolder (null or "" for none) of the resources folder, matching
// each part of the name without regard to case; "" when there is none.
std::string BundleResourcePath(const std::string& resources, const char* name, const char* type, const char* subfolder);

// ---- Modules of a bundle (its executables, side by side in Contents/MacOS) ----
// Handles are the dynamic loader's; every handle answered by LoadModule or LoadedModule is given back with
// UnloadModule.

// The folder of the module file that contains address; "" when the loader does not know it.
std::string ModuleFolder(const void* address);
// Loads the module file name from folder (resolving its symbols now, keeping them to itself); null when missing or
// not loadable.
void* LoadModule(const std::string& folder, const char* name);
// The module file name of folder when something has loaded it already; null otherwise. Nothing is loaded.
void* LoadedModule(const std::string& folder, const char* name);
// The address of the function exported under name; null when the module has none (or for a null module).
void* ModuleFunction(void* module, const char* name);
// Gives back a handle; nothing for null.
void UnloadModule(void* module);
// Keeps the module that contains address mapped for the rest of the process, whoever unloads it.
void PinModule(const void* address);
// The path of the module "<name>.so" beside the module that contains address, when that module sits in
// <bundle>/Contents/MacOS; code linked into a program without a bundle gets $KUB_MODULES_DIR, then the build's bundle.
// "" for a name that is empty or holds a separator.
std::string BundleModulePath(const void* address, const char* name);
