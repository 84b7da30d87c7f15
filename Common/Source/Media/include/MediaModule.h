// The media module as the player sees it: found beside the player's own module (BundleModulePath), loaded when the
// first file needs it, kept for the process.
#pragma once

#include "KubMedia.h"

#include <string>

// The module's table, loading it on the first call; null when the module is missing, cannot be loaded or does not
// offer KUB_MEDIA_VERSION, which is remembered: a file that needs it then fails as a damaged one does. A program
// that links the readers itself (kub_media_readers, linked whole) gets them without loading anything.
const KubMediaInterface* MediaModule();

// The table of the module at path, loaded now (and kept); null as for MediaModule.
const KubMediaInterface* OpenMediaModule(const std::string& path);

// The module's file name in the bundle, without ".so".
constexpr const char kMediaModuleName[] = "KubMedia";
