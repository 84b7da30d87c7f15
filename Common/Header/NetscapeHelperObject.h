// The player's downloader: runs the single download slot through the browser. Only what the player core uses so
// far is declared here; the platform layer completes it.
#pragma once

#include <cstdint>
#include <string>

class CNetscapeHelperObject
{
public:
    // Download states.
    enum : int32_t { kIdle = 0, kStarted = 1, kReceiving = 2, kDone = 3, kFailed = 238 };

    CNetscapeHelperObject() = default;
    virtual ~CNetscapeHelperObject() = default;
    CNetscapeHelperObject(const CNetscapeHelperObject&) = delete;
    CNetscapeHelperObject& operator=(const CNetscapeHelperObject&) = delete;

    bool IsBusy() const { return state != kIdle; } // the slot holds a request

    void* instance = nullptr; // the browser instance the requests are made for
    std::string url;
    std::string fileName; // local file the download is saved to
    int32_t state = kIdle;
    int32_t percentage = 0;
    std::string extraHeader;
};
