// The player's browser requests wired to the browser's function table: URL requests for the downloader and the
// page's event URLs, and the one page property the tick reads. One stateless object serves every instance: the
// instance handle travels with each call.
#pragma once

#include "BrowserStreams.h"
#include "UrlSink.h"

class BrowserStreamsNP : public IBrowserStreams, public IUrlSink
{
public:
    // The browser's own answer (0 when it took the request); NPERR_GENERIC_ERROR without a browser or an entry.
    int32_t GetURLNotify(void* instance, const char* url, const char* target, void* notifyData) override;
    int32_t PostURLNotify(void* instance, const char* url, const char* target, uint32_t length, const char* buffer,
                          bool isFile, void* notifyData) override;
    // The element's style.visibility as text; false when any step fails or the value is not a string.
    bool GetElementVisibility(void* instance, std::string& value) override;
    void GetURL(void* instance, const char* url, const char* target) override;
};

// The one object the module hands to every player.
BrowserStreamsNP& TheBrowserStreams();
