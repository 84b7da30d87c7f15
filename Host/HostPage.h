// One page with one embed element of the plug-in: the browser's side of an instance. It makes the instance with
// the tag's attributes in tag order, negotiates the Core Animation drawing model and Cocoa events, gives the
// instance its layer request and window, opens the "src" stream, answers URL requests from the site folder and
// local files between ticks, runs the 33 ms timers on a virtual clock, delivers mouse, key and wheel events,
// invokes scripting methods by name, reads back the composited view and records every "javascript:" URL the
// instance opens.
#pragma once

#include "KubNPAPI.h"
#include "PngFile.h"
#include "SiteMap.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class VirtualRunLoopClock;

namespace kubhost
{

class PluginLibrary;
class PagePeer;

struct PageSetup {
    int32_t width = 640;
    int32_t height = 480;
    std::string site;                                            // the folder served under base
    std::string base;                                            // the http base of the site
    std::string pageUrl;                                         // the page's own address (window.location.href)
    std::vector<std::pair<std::string, std::string>> attributes; // the tag's, in tag order
    // The page plays an older browser without the scripting runtime's object factory: the instance gets a plain
    // record, and calls reach the player through its scriptable peer.
    bool olderBrowser = false;
};

// One URL request as the browser saw it.
struct UrlRequest {
    enum Outcome { Pending, Delivered, Missing, Refused, Offline, Opened };
    std::string method; // "GET" or "POST"
    std::string url;    // as resolved against the page
    std::string target; // the window named, "" for none
    std::string body;   // a POST's block
    bool notify = false;
    void* notifyData = nullptr;
    bool isSource = false; // the browser's own stream of the tag's "src"
    Outcome outcome = Pending;
};

class HostPage
{
public:
    static constexpr uint64_t kTickMicroseconds = 33000;

    HostPage(PluginLibrary& library, PageSetup setup);
    ~HostPage();
    HostPage(const HostPage&) = delete;
    HostPage& operator=(const HostPage&) = delete;

    // NPP_New, the layer, the first window, the "src" stream queued; false with a message when the instance is
    // refused or does not take the Core Animation drawing model with Cocoa events.
    bool Embed(std::string& error);
    // NPP_Destroy and the instance's objects; nothing when not embedded.
    void Destroy();
    bool Embedded() const { return embedded; }

    // count ticks: each answers the requests made so far, then moves the clock 33 ms (the timers fire).
    void Tick(int32_t count = 1);
    // Answers the requests made so far without moving the clock.
    void Pump();
    // Ticks until the page has received eventKey, at most maxTicks; true when it came. Only the URLs from index
    // since on count (see JavascriptUrls), so an event heard before a step does not answer a wait after it.
    bool WaitFor(const std::string& eventKey, int32_t maxTicks, std::size_t since = 0);
    // The page function the tag names for an event key ("onload"); "" when none.
    std::string HandlerFor(const std::string& eventKey) const;
    bool Received(const std::string& eventKey, std::size_t since = 0) const;

    // Calls a method on the element's scripting object, written as Method(arg, ...). result is the value as the
    // page prints it; false with a message when the text is not a call, the object has no such method or the
    // call raised an error.
    bool Call(const std::string& text, std::string& result, std::string& error);

    // Input in the plug-in area's pixels (origin top-left). button: 0 left, 1 right, 2 middle; modifiers: Cocoa
    // modifier flags. Each answers the instance's handled flag.
    int16_t MouseDown(int32_t x, int32_t y, int32_t button, uint32_t modifiers, int32_t clickCount = 1);
    int16_t MouseUp(int32_t x, int32_t y, int32_t button, uint32_t modifiers);
    int16_t MouseMove(int32_t x, int32_t y);
    int16_t KeyDown(uint16_t keyCode, uint32_t modifiers);
    int16_t KeyUp(uint16_t keyCode, uint32_t modifiers);
    int16_t Wheel(double deltaY, int32_t x, int32_t y);
    // A new size of the plug-in area (NPP_SetWindow).
    void Resize(int32_t width, int32_t height);

    // What the page shows in the plug-in area now; empty before the layer has a frame.
    RgbaImage View() const;

    const std::vector<std::string>& JavascriptUrls() const { return javascriptUrls; }
    const std::deque<UrlRequest>& Requests() const { return requests; }
    const SiteMap& Site() const { return site; }
    int32_t DrawingModel() const { return drawingModel; }
    int32_t EventModel() const { return eventModel; }
    NPP Instance() { return &npp; }

    // ---- The browser functions' side (called through the function table) ----
    NPError GetValue(NPNVariable variable, void* value);
    NPError SetValue(NPPVariable variable, void* value);
    NPError RequestUrl(const char* url, const char* target, bool notify, void* notifyData, const char* method,
                       const char* body, uint32_t bodyLength);
    const char* UserAgent() const;

private:
    void MakePageObjects();
    NPObject* ScriptableObject();
    void Answer(UrlRequest& request);
    // Delivers the file as a stream; answers how it ended (a network error when it could not be read).
    NPReason SendStream(const UrlRequest& request, const std::string& path);
    void Notify(const UrlRequest& request, NPReason reason);
    int16_t Send(NPCocoaEvent& event);
    NPCocoaEvent MouseEvent(int32_t type, int32_t x, int32_t y);
    int16_t KeyEvent(int32_t type, uint16_t keyCode, uint32_t modifiers);
    void SetWindow();

    PluginLibrary& library;
    PageSetup setup;
    SiteMap site;
    std::unique_ptr<VirtualRunLoopClock> clock;
    NPP_t npp{};
    NPWindow window{};
    bool embedded = false;
    int32_t drawingModel = NPDrawingModelQuickDraw;
    int32_t eventModel = NPEventModelCarbon;
    void* layer = nullptr;
    NPObject* windowObject = nullptr;
    NPObject* elementObject = nullptr;
    NPObject* scriptable = nullptr;
    std::unique_ptr<PagePeer> pagePeer; // an older browser's road to the player
    std::deque<UrlRequest> requests;
    std::size_t answered = 0; // requests before this index have been answered
    std::vector<std::string> javascriptUrls;
    uint32_t pressedButtons = 0; // mask of the buttons held, bit n for button n
    int32_t mouseX = 0, mouseY = 0;
};

} // namespace kubhost
