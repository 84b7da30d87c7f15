// Sections: life cycle | time and the network | scripting | input | the browser functions' side
#include "HostPage.h"

#include "Clock.h"
#include "Cursor.h"
#include "HostRuntime.h"
#include "Layer.h"
#include "PeerCalls.h"
#include "PluginLibrary.h"
#include "ScriptCall.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kubhost
{

namespace
{

// Where the plug-in area sits on the screen (the page fills the screen from its top-left corner), away from the
// origin so that screen and plug-in coordinates never coincide by accident.
constexpr int32_t kAreaLeft = 40;
constexpr int32_t kAreaTop = 60;
// Caps each write in SendStream, and is used as the ready count when the module has no writeready.
constexpr std::size_t kBlockSize = 64 * 1024;

// Attribute and handler names are matched without regard to case, as HTML attributes are.
bool SameNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The file is read in binary mode; reaching end of file is not a failure, only a bad stream
    // is.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// ---- Life cycle -----------------------------------------------------------------------------------------------------

HostPage::HostPage(PluginLibrary& libraryIn, PageSetup setupIn)
    : library(libraryIn), setup(std::move(setupIn)), site(setup.site, setup.base, setup.pageUrl),
      clock(std::make_unique<VirtualRunLoopClock>())
{
    // PageOf in the browser table finds this page through ndata, so it must be set before Embed
    // calls newp.
    npp.ndata = this;
    // The page's virtual clock becomes the current one, so time seen by the module moves only when
    // Tick advances it.
    SetCurrentRunLoopClock(clock.get());
    MakePageObjects();
}

HostPage::~HostPage()
{
    // The instance is destroyed before the window and element objects are released.
    Destroy();
    runtime::ReleaseObject(windowObject);
    runtime::ReleaseObject(elementObject);
    // The global clock is cleared only if it is still this page's, so a clock installed by another
    // page is left alone.
    if (&CurrentRunLoopClock() == clock.get()) SetCurrentRunLoopClock(nullptr);
}

void HostPage::MakePageObjects()
{
    windowObject = runtime::NewPageObject();
    NPObject* location = runtime::NewPageObject();
    runtime::SetTextProperty(location, "href", setup.pageUrl);
    runtime::SetObjectProperty(windowObject, "location", location);
    // The local reference from NewPageObject is released once the object is set as
    // window.location.
    runtime::ReleaseObject(location);

    elementObject = runtime::NewPageObject();
    NPObject* style = runtime::NewPageObject();
    runtime::SetTextProperty(style, "visibility", "visible");
    runtime::SetObjectProperty(elementObject, "style", style);
    runtime::ReleaseObject(style);
}

bool HostPage::Embed(std::string& error)
{
    if (embedded || !library.Loaded()) {
        error = embedded ? "already embedded" : "no module loaded";
        return false;
    }
    // names and values point into setup.attributes' own strings; the const_cast only meets newp's
    // char* parameters, and the strings stay unchanged for the call.
    std::vector<char*> names, values;
    for (auto& attribute : setup.attributes) {
        names.push_back(const_cast<char*>(attribute.first.c_str()));
        values.push_back(const_cast<char*>(attribute.second.c_str()));
    }
    char mimeType[] = "application/x-kub-player";
    // An older browser's table lacks the object factory while the instance is made.
    NPNetscapeFuncs* table = BrowserFunctionTable();
    const auto factory = table->createobject;
    // createobject is nulled only for the span of newp and restored right after, on failure as
    // well, since the table is shared.
    if (setup.olderBrowser) table->createobject = nullptr;
    const NPError created =
        library.Funcs().newp(mimeType, &npp, NP_EMBED, int16_t(names.size()), names.data(), values.data(), nullptr);
    table->createobject = factory;
    if (created != NPERR_NO_ERROR) {
        error = "NPP_New failed with " + std::to_string(created);
        return false;
    }
    embedded = true;
    // Handler calls recorded before this instance are dropped, so Received and WaitFor see only
    // this instance's.
    javascriptUrls.clear(); // a fresh instance: the page hears only it from now on
    // The module must have chosen both models through SetValue during newp. SetValue rejects any
    // other value, so otherwise the fields keep whatever they held before and the new instance is
    // torn down again.
    if (drawingModel != NPDrawingModelCoreAnimation || eventModel != NPEventModelCocoa) {
        error = "the instance did not take the Core Animation drawing model with Cocoa events";
        Destroy();
        return false;
    }
    // A getvalue result other than 0, or a null layer, fails the embed, and the instance is
    // destroyed.
    if (!library.Funcs().getvalue || library.Funcs().getvalue(&npp, NPPVpluginCoreAnimationLayer, &layer) != 0 ||
        !layer) {
        error = "the instance gave no layer";
        Destroy();
        return false;
    }
    // The window is set only once the layer is known, and before the source request is queued.
    SetWindow();
    // The browser fetches the tag's source itself; the first attribute of that name counts, as in HTML.
    const auto src = std::find_if(setup.attributes.begin(), setup.attributes.end(),
                                  [](const auto& a) { return SameNoCase(a.first, "src"); });
    // An empty src queues nothing. Otherwise the request is only queued here and is answered on
    // the next Pump.
    if (src != setup.attributes.end() && !src->second.empty()) {
        UrlRequest request;
        request.method = "GET";
        request.url = site.Resolve(src->second);
        request.isSource = true;
        requests.push_back(request);
    }
    return true;
}

void HostPage::Destroy()
{
    // Destroy runs only once per embed. embedded is cleared before the module's destroy, so Send,
    // Answer and SendStream already see the instance as gone during it.
    if (!embedded) return;
    embedded = false;
    NPSavedData* saved = nullptr;
    library.Funcs().destroy(&npp, &saved);
    // Saved data from the module is freed, both the buffer and the struct, rather than kept for a
    // later instance.
    if (saved) {
        runtime::MemFree(saved->buf);
        runtime::MemFree(saved);
    }
    // The page lets go of the element's scripting object (or peer) after the instance, as a page that still held
    // it would.
    runtime::ReleaseObject(scriptable);
    scriptable = nullptr;
    if (pagePeer) pagePeer->Release();
    layer = nullptr;
    // All queued requests count as answered, so a later Embed never delivers them to the new
    // instance.
    answered = requests.size();
}

// The area sits at kAreaLeft, kAreaTop on the screen. For a width of 640 and a height of 480, the
// clip rectangle runs from 40,60 to 680,540. Sides are cut to 16 bits in the clip rectangle.
void HostPage::SetWindow()
{
    window.window = nullptr; // the instance draws to its layer
    window.x = kAreaLeft;
    window.y = kAreaTop;
    window.width = uint32_t(setup.width);
    window.height = uint32_t(setup.height);
    window.clipRect.top = uint16_t(kAreaTop);
    window.clipRect.left = uint16_t(kAreaLeft);
    window.clipRect.bottom = uint16_t(kAreaTop + setup.height);
    window.clipRect.right = uint16_t(kAreaLeft + setup.width);
    window.type = NPWindowTypeDrawable;
    library.Funcs().setwindow(&npp, &window);
}

// ---- Time and the network -------------------------------------------------------------------------------------------

void HostPage::Tick(int32_t count)
{
    // The loop stops early once the instance is destroyed. Each tick answers pending requests
    // first, then advances the clock by kTickMicroseconds.
    for (int32_t i = 0; i < count && embedded; ++i) {
        Pump();
        clock->Advance(kTickMicroseconds);
    }
}

void HostPage::Pump()
{
    // Requests made while these are answered wait for the next pump, as a browser answers between events.
    const std::size_t end = requests.size();
    // end is read before the loop, so a request made while one is answered is not delivered in the
    // same pump.
    while (embedded && answered < end)
        Answer(requests[answered++]);
}

void HostPage::Answer(UrlRequest& request)
{
    // Requests opened in a window, or already answered, are skipped without notification.
    if (request.outcome != UrlRequest::Pending) return;
    const Resource found = site.Lookup(request.url);
    // Every outcome except a stream the module finished reports a network error to urlnotify.
    NPReason reason = NPRES_NETWORK_ERR;
    switch (found.kind) {
    case Resource::Found:
        reason = SendStream(request, found.path);
        // A network error from SendStream means the file could not be read or the module lacks
        // stream entries, and counts as missing. A user break still counts as delivered.
        request.outcome = reason == NPRES_NETWORK_ERR ? UrlRequest::Missing : UrlRequest::Delivered;
        break;
    case Resource::Missing:
        request.outcome = UrlRequest::Missing;
        break;
    case Resource::Refused:
        request.outcome = UrlRequest::Refused;
        break;
    case Resource::Offline:
        request.outcome = UrlRequest::Offline;
        break;
    }
    Notify(request, reason);
}

NPReason HostPage::SendStream(const UrlRequest& request, const std::string& path)
{
    std::string body;
    const NPPluginFuncs& f = library.Funcs();
    // Any of these failures sends no stream at all.
    if (!ReadWholeFile(path, body) || !f.newstream || !f.write || !f.destroystream) return NPRES_NETWORK_ERR;

    NPStream stream;
    std::memset(&stream, 0, sizeof stream);
    stream.ndata = this;
    stream.url = request.url.c_str();
    // end carries the whole body size, so the module knows the length before the first write.
    stream.end = uint32_t(body.size());
    stream.notifyData = request.notifyData;
    char mimeType[] = "application/octet-stream";
    uint16_t streamType = NP_NORMAL;
    // When newstream declines, destroystream is not called, since no stream was opened.
    if (f.newstream(&npp, mimeType, &stream, 0, &streamType) != NPERR_NO_ERROR) return NPRES_USER_BREAK; // declined

    NPReason reason = NPRES_DONE;
    std::size_t offset = 0;
    while (offset < body.size() && embedded) {
        const int32_t ready = f.writeready ? f.writeready(&npp, &stream) : int32_t(kBlockSize);
        if (ready <= 0) {
            reason = NPRES_USER_BREAK; // a module that takes nothing more would stall the page for ever
            break;
        }
        // For a 200000-byte body with 100000 ready, the first write is 65536 bytes, the block cap.
        const std::size_t length = std::min({body.size() - offset, std::size_t(ready), kBlockSize});
        const int32_t taken = f.write(&npp, &stream, int32_t(offset), int32_t(length), &body[offset]);
        if (taken <= 0) {
            reason = NPRES_USER_BREAK;
            break;
        }
        // A module claiming more than it was given advances offset only by length, so offset never
        // passes the body.
        offset += std::min(std::size_t(taken), length);
    }
    // If the instance was destroyed mid-stream, asfile and destroystream are not called on it.
    if (!embedded) return NPRES_USER_BREAK;
    // asfile receives the site file's own path, and only after a complete stream.
    if (reason == NPRES_DONE && (streamType == NP_ASFILE || streamType == NP_ASFILEONLY) && f.asfile)
        f.asfile(&npp, &stream, path.c_str());
    f.destroystream(&npp, &stream, reason);
    return reason;
}

void HostPage::Notify(const UrlRequest& request, NPReason reason)
{
    if (request.notify && embedded && library.Funcs().urlnotify)
        library.Funcs().urlnotify(&npp, request.url.c_str(), reason, request.notifyData);
}

// Ticks one at a time until the handler call shows up or maxTicks pass. since lets a caller ignore
// handler calls recorded before its action.
bool HostPage::WaitFor(const std::string& eventKey, int32_t maxTicks, std::size_t since)
{
    for (int32_t i = 0; i < maxTicks && embedded && !Received(eventKey, since); ++i)
        Tick(1);
    return Received(eventKey, since);
}

std::string HostPage::HandlerFor(const std::string& eventKey) const
{
    // The module keeps the last attribute of a name, so the page's handler is that one.
    std::string handler;
    for (const auto& attribute : setup.attributes)
        if (SameNoCase(attribute.first, eventKey.c_str())) handler = attribute.second;
    return handler;
}

bool HostPage::Received(const std::string& eventKey, std::size_t since) const
{
    const std::string handler = HandlerFor(eventKey);
    // No handler attribute, or a since at or past the end, means not received.
    if (handler.empty() || since >= javascriptUrls.size()) return false;
    // For a handler "onReady", this matches any recorded URL starting "javascript:onReady(".
    const std::string prefix = "javascript:" + handler + "(";
    return std::any_of(javascriptUrls.begin() + std::ptrdiff_t(since), javascriptUrls.end(),
                       [&](const std::string& url) { return url.compare(0, prefix.size(), prefix) == 0; });
}

RgbaImage HostPage::View() const
{
    RgbaImage image;
    LayerTree* tree = embedded ? FindLayerTree(layer) : nullptr;
    // A missing layer tree or a zero side yields an empty image.
    if (!tree || tree->Width() <= 0 || tree->Height() <= 0) return image;
    image.pixels = tree->Composite();
    image.width = uint32_t(tree->Width());
    image.height = uint32_t(tree->Height());
    return image;
}

// ---- Scripting ------------------------------------------------------------------------------------------------------

NPObject* HostPage::ScriptableObject()
{
    // The object is fetched once and cached; a failed fetch is retried on the next call.
    if (!scriptable && embedded && library.Funcs().getvalue) {
        NPObject* object = nullptr;
        if (library.Funcs().getvalue(&npp, NPPVpluginScriptableNPObject, &object) == NPERR_NO_ERROR)
            scriptable = object; // handed over with a reference for the page
    }
    return scriptable;
}

bool HostPage::Call(const std::string& text, std::string& result, std::string& error)
{
    ScriptCall call;
    if (!ParseScriptCall(text, call, error)) return false;
    // With olderBrowser, calls go through a peer object made on first use instead of the scripting
    // runtime.
    if (setup.olderBrowser) {
        if (!embedded) {
            error = "the element has no scriptable peer";
            return false;
        }
        if (!pagePeer) pagePeer = std::make_unique<PagePeer>();
        return pagePeer->Obtain(&npp, library.Funcs(), error) && pagePeer->Call(call, result, error);
    }
    NPObject* object = ScriptableObject();
    if (!object) {
        error = "the element has no scripting object";
        return false;
    }
    const NPIdentifier method = runtime::GetStringIdentifier(call.method.c_str());
    // The method is checked before the arguments are converted.
    if (!runtime::HasMethod(&npp, object, method)) {
        error = call.method + " is not a method of the element";
        return false;
    }
    std::vector<NPVariant> args;
    for (const ScriptValue& v : call.args)
        args.push_back(ToVariant(v));
    NPVariant value;
    // value starts as void, so releasing it after a failed Invoke has nothing stale to free.
    std::memset(&value, 0, sizeof value);
    value.type = NPVariantType_Void;
    if (!runtime::Invoke(&npp, object, method, args.data(), uint32_t(args.size()), &value)) {
        runtime::ReleaseVariantValue(&value);
        error = call.method + " raised an error";
        return false;
    }
    // The text is taken before the variant is released.
    result = runtime::DisplayText(value);
    runtime::ReleaseVariantValue(&value);
    return true;
}

// ---- Input ----------------------------------------------------------------------------------------------------------

int16_t HostPage::Send(NPCocoaEvent& event)
{
    // 0 means the event was not delivered or not handled.
    if (!embedded || eventModel != NPEventModelCocoa || !library.Funcs().event) return 0;
    return library.Funcs().event(&npp, &event);
}

NPCocoaEvent HostPage::MouseEvent(int32_t type, int32_t x, int32_t y)
{
    mouseX = x;
    mouseY = y;
    // The screen pointer is offset by the area's corner: x 10, y 5 becomes 50, 65 on the screen.
    SetPointerPosition(double(kAreaLeft + x), double(kAreaTop + y));
    NPCocoaEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.data.mouse.pluginX = x;
    event.data.mouse.pluginY = y;
    return event;
}

int16_t HostPage::MouseDown(int32_t x, int32_t y, int32_t button, uint32_t modifiers, int32_t clickCount)
{
    // The masked shift keeps any button number within the 32-bit mask; button 33 sets bit 1.
    pressedButtons |= 1u << (button & 31);
    SetPointerButtons(pressedButtons);
    SetModifierFlags(modifiers);
    NPCocoaEvent event = MouseEvent(NPCocoaEventMouseDown, x, y);
    event.data.mouse.modifierFlags = modifiers;
    event.data.mouse.buttonNumber = button;
    event.data.mouse.clickCount = clickCount;
    return Send(event);
}

int16_t HostPage::MouseUp(int32_t x, int32_t y, int32_t button, uint32_t modifiers)
{
    pressedButtons &= ~(1u << (button & 31));
    SetPointerButtons(pressedButtons);
    SetModifierFlags(modifiers);
    NPCocoaEvent event = MouseEvent(NPCocoaEventMouseUp, x, y);
    event.data.mouse.modifierFlags = modifiers;
    event.data.mouse.buttonNumber = button;
    // A release always reports one click.
    event.data.mouse.clickCount = 1;
    return Send(event);
}

int16_t HostPage::MouseMove(int32_t x, int32_t y)
{
    // A browser reports moves with a button held as drags.
    NPCocoaEvent event = MouseEvent(pressedButtons ? NPCocoaEventMouseDragged : NPCocoaEventMouseMoved, x, y);
    // Moves carry the modifiers last set by a button or key event.
    event.data.mouse.modifierFlags = ModifierFlags();
    return Send(event);
}

int16_t HostPage::KeyEvent(int32_t type, uint16_t keyCode, uint32_t modifiers)
{
    SetModifierFlags(modifiers);
    NPCocoaEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.data.key.modifierFlags = modifiers;
    event.data.key.keyCode = keyCode;
    return Send(event);
}

int16_t HostPage::KeyDown(uint16_t keyCode, uint32_t modifiers)
{
    return KeyEvent(NPCocoaEventKeyDown, keyCode, modifiers);
}

int16_t HostPage::KeyUp(uint16_t keyCode, uint32_t modifiers)
{
    const int16_t handled = KeyEvent(NPCocoaEventKeyUp, keyCode, modifiers);
    // After a key-up, the modifiers read as released for the next mouse event.
    SetModifierFlags(0); // the keys are let go with the key
    return handled;
}

int16_t HostPage::Wheel(double deltaY, int32_t x, int32_t y)
{
    NPCocoaEvent event = MouseEvent(NPCocoaEventScrollWheel, x, y);
    event.data.mouse.modifierFlags = ModifierFlags();
    // Only vertical scrolling is sent.
    event.data.mouse.deltaY = deltaY;
    return Send(event);
}

void HostPage::Resize(int32_t width, int32_t height)
{
    // The size is stored even when not embedded, so the next Embed's SetWindow uses it.
    setup.width = width;
    setup.height = height;
    if (embedded) SetWindow();
}

// ---- The browser functions' side ------------------------------------------------------------------------------------

const char* HostPage::UserAgent() const
{
    return "Mozilla/5.0 (X11; Linux x86_64) KubHost/1.0";
}

NPError HostPage::GetValue(NPNVariable variable, void* value)
{
    switch (variable) {
    case NPNVsupportsCoreAnimationBool:
    case NPNVsupportsCocoaBool:
    case NPNVjavascriptEnabledBool:
        *static_cast<NPBool*>(value) = 1;
        return NPERR_NO_ERROR;
    case NPNVsupportsQuickDrawBool:
    case NPNVsupportsCoreGraphicsBool:
    case NPNVsupportsOpenGLBool:
    case NPNVsupportsCarbonBool:
        *static_cast<NPBool*>(value) = 0;
        return NPERR_NO_ERROR;
    case NPNVWindowNPObject:
        *static_cast<NPObject**>(value) = runtime::RetainObject(windowObject);
        return windowObject ? NPERR_NO_ERROR : NPERR_GENERIC_ERROR;
    case NPNVPluginElementNPObject:
        *static_cast<NPObject**>(value) = runtime::RetainObject(elementObject);
        return elementObject ? NPERR_NO_ERROR : NPERR_GENERIC_ERROR;
    default:
        return NPERR_GENERIC_ERROR;
    }
}

NPError HostPage::SetValue(NPPVariable variable, void* value)
{
    // The models travel as the pointer's value itself.
    const auto number = static_cast<int32_t>(reinterpret_cast<intptr_t>(value));
    switch (variable) {
    case NPPVpluginDrawingModel:
        // A rejected model leaves the field unchanged, so Embed's model check fails.
        if (number != NPDrawingModelCoreAnimation) return NPERR_GENERIC_ERROR;
        drawingModel = number;
        return NPERR_NO_ERROR;
    case NPPVpluginEventModel:
        if (number != NPEventModelCocoa) return NPERR_GENERIC_ERROR;
        eventModel = number;
        return NPERR_NO_ERROR;
    default:
        // Other variables are accepted and ignored.
        return NPERR_NO_ERROR;
    }
}

NPError HostPage::RequestUrl(const char* url, const char* target, bool notify, void* notifyData, const char* method,
                             const char* body, uint32_t bodyLength)
{
    if (!url || !*url) return NPERR_INVALID_URL;
    // 11 is the length of "javascript:"; the prefix is matched without regard to case.
    if (strncasecmp(url, "javascript:", 11) == 0) {
        // The page runs it; the browser keeps the text for whoever watches the page.
        javascriptUrls.emplace_back(url);
        return NPERR_NO_ERROR;
    }
    UrlRequest request;
    request.method = method;
    request.url = site.Resolve(url);
    request.target = target ? target : "";
    if (body && bodyLength) request.body.assign(body, bodyLength);
    request.notify = notify;
    request.notifyData = notifyData;
    // A page opened in a window leaves the plug-in out: nothing comes back to it.
    if (!request.target.empty()) request.outcome = UrlRequest::Opened;
    requests.push_back(request);
    return NPERR_NO_ERROR;
}

} // namespace kubhost
