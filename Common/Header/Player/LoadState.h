// Loading and downloads: where the scene comes from, the running request, queued reloads and document texts.
// None of it belongs to one scene: a clear keeps it.
#pragma once

#include <cstdint>
#include <string>

#include "LoadErrors.h" // the codes of "onerrorloadingdata" that loading sends
#include "SceneBudget.h"

// What a download is for; the completion step handles each kind its own way (3 and 6 are not used).
enum DownloadKind : int32_t {
    DownloadScene = 0,       // scene file added to the scene
    DownloadTexture = 1,     // texture image
    DownloadPartSound = 2,   // sound of a material part
    DownloadBackground = 4,  // scene background image
    DownloadSceneSound = 5,  // scene sound
    DownloadListedScene = 7, // scene file listed in a document
    DownloadDocument = 8,    // Orv document, or a pending document or JSON text
    DownloadPackage = 9,     // Zup texture package
    DownloadRoute = 10,      // route file
    DownloadPrintForm = 11,  // print-form picture
    DownloadGuide = 12,      // guide image
    DownloadBkImage = 13,    // background image of the setter
    DownloadBackdrop = 14,   // backdrop image
};

// The most bytes one download may bring, by kind: the downloader holds a stream whole in memory until it ends, and
// a longer one fails as a broken transfer does.
constexpr uint32_t kMostSceneDownloadBytes = 256u << 20; // scene files and texture packages
constexpr uint32_t kMostFileDownloadBytes = 64u << 20;   // images, sounds, route files and documents
uint32_t DownloadLimit(int32_t kind);
// Files the follow-up chain of one scene may pull in (packages, textures and route files); the rest are skipped as
// failed downloads are.
constexpr uint32_t kMostChainFiles = 1024;
// Texture and route files change little each: the chain redraws once per this many files, and when it ends.
constexpr uint32_t kChainFilesPerRedraw = 16;

struct LoadState {
    uint32_t downloadStartTime = 0;
    std::string documentBase; // URL of the page, against which relative scene URLs are resolved
    std::string scenePath;
    std::string pendingZupUrl;
    std::string sceneSoundUrl;
    std::string soundChannel;
    int16_t autoPlayGroup = -1;
    int32_t requestKind = 0;    // the DownloadKind of the running download
    std::string sceneDirectory; // also: current file directory, texture base directory
    uint8_t localLoad = 1;      // also: localMode
    uint8_t sceneAppended = 0;
    uint8_t reloadPending = 0; // also: reloadRequested
    std::string reloadUrl;     // also: file to load
    std::string pendingOrvText;
    uint8_t addingWithPlacement = 0;
    std::string pendingMergeText;
    std::string pendingJsonText;
    std::string baseDirectory;            // also: sceneBase, document's base directory
    int32_t hidebusymsg = 0;              // also: hideBusyMsg
    uint32_t chainFiles = 0;              // files the follow-up chain has pulled in since the scene's load began
    SceneCost sceneBudget = kSceneBudget; // what the files of the scene may build together
};
