// Where a player's URL requests go. The browser opens URLs for the plug-in (NPN_GetURL); the plug-in shell gives
// each player a sink that forwards there, and tests and the host give their own. A player without a sink drops
// its requests, as a player without a browser instance would.
#pragma once

class IUrlSink
{
public:
    virtual ~IUrlSink() = default;
    // Asks the browser to load url for the instance. A null target means no window: the answer comes back as a
    // stream ("javascript:" URLs run in the page); a target names the window to open the URL in. The strings
    // belong to the caller for the length of the call. Failures are not reported.
    virtual void GetURL(void* instance, const char* url, const char* target) = 0;
};
