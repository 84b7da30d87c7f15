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

// The path of the module "<name>.so" beside the module that contains address, when that module sits in
// <bundle>/Contents/MacOS; code linked into a program without a bundle gets $KUB_MODULES_DIR, then the build's bundle.
// "" for a name that is empty or holds a separator.
std::string BundleModulePath(const void* address, const char* name);
