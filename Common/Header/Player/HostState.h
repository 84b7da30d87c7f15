// The player's identity and its links to the platform and the page: browser flags, version, window and dialog
// handles, the page's event-handler names and the deferred task the tick runs.
#pragma once

#include <cstdint>
#include <string>

#include "ScriptEvents.h"

struct PluginWindow;

// Number of script events, and the size of one handler-name slot (31 characters and the terminator).
constexpr int kEventCount = kPlayerEventCount;
static_assert(kEventCount == 33, "the player has 33 script events");
constexpr int kHandlerNameSize = 32;
constexpr int kPendingActionSize = 32;

// The player version read from a short version text "a.b.c.d": up to four parts read as atoi does; a missing
// text or part gives 0.
struct PlayerVersion {
    int32_t major = 0, minor = 0, release = 0, build = 0;
};
PlayerVersion ParsePlayerVersion(const char* shortVersion);
// The bundle's short version string (this project's own version); never null.
const char* BundleShortVersion();

struct HostState {
    int32_t isOpera = 0;  // also: hostIsOpera
    int32_t isChrome = 0; // also: hostIsChrome
    int32_t versionMajor = 0, versionMinor = 0, versionRelease = 0, versionBuild = 0;
    PluginWindow* window = nullptr; // the instance's window, kept by the platform layer
    void* configWindow = nullptr;   // settings dialog while open
    void* tipHandle = nullptr;      // hover tip from ShowTip
    uint8_t initialized = 0;        // the renderer exists; cleared by Done
    int32_t japanese = 0;           // the user interface language is Japanese
    int32_t argofonclick = 0;       // 1: the click event appends "#" and the file index
    int32_t fullScreen = 0;
    void* instance = nullptr; // the browser instance handle
    char handlerNames[kEventCount][kHandlerNameSize] = {};
    // The deferred task the tick runs, by name, with its text argument.
    char pendingAction[kPendingActionSize] = {};
    std::string pendingActionArg;
};
