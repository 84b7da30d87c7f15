// The module as a browser drives it: entry points, instance creation with the tag's attributes, the page's
// location, model negotiation, windows, streams and notifications, values, events and destruction.

#include "BrowserFuncs.h"
#include "BrowserStreamsNP.h"
#include "NetscapeHelperObject.h"
#include "PluginModuleFakeBrowser.h"
#include "PluginObject.h"
#include "PlyrCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace
{

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Members are constructed in declaration order, so browser exists and owns Current() before SetUp
// passes its table to NP_Initialize.
class ModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(); }

    // Also called again by tests that shut the module down, so TearDown's NP_Shutdown always meets
    // an initialised module. An ASSERT here returns only from Start.
    void Start()
    {
        ASSERT_EQ(NP_Initialize(browser.Table()), NPERR_NO_ERROR);
        ASSERT_EQ(NP_GetEntryPoints(&funcs), NPERR_NO_ERROR);
    }

    void TearDown() override
    {
        // Destroys only an instance still present. Tests that destroyed their own instance, or
        // whose creation failed, leave pdata null.
        if (npp.pdata) funcs.destroy(&npp, nullptr);
        NP_Shutdown();
    }

    NPError New(const Attributes& attributes)
    {
        // The pointers point into the caller's attribute strings, which outlive the newp call. The
        // instance is created as an embed with no saved data.
        std::vector<char*> names, values;
        for (const auto& a : attributes) {
            names.push_back(const_cast<char*>(a.first.c_str()));
            values.push_back(const_cast<char*>(a.second.c_str()));
        }
        return funcs.newp(const_cast<char*>("application/x-kub"), &npp, NP_EMBED,
                          static_cast<int16_t>(attributes.size()), names.data(), values.data(), nullptr);
    }

    // Player and Downloader dereference without checks, so they are used only after New has
    // succeeded.
    PluginObject* Record() { return static_cast<PluginObject*>(npp.pdata); }
    CPlyrCtrl& Player() { return *Record()->player; }
    CNetscapeHelperObject& Downloader() { return *Player().downloader; }

    // The browser fetches the layer, then gives the first window.
    void Window(uint32_t width = 64, uint32_t height = 48)
    {
        void* layer = nullptr;
        // The layer request comes before setwindow, which is the order the browser is described as
        // using above. The clip rectangle is top, left, bottom, right, so {0, 0, 48, 64} for the
        // default size.
        ASSERT_EQ(funcs.getvalue(&npp, NPPVpluginCoreAnimationLayer, &layer), NPERR_NO_ERROR);
        NPWindow window{nullptr, 0, 0, width, height, {0, 0, uint16_t(height), uint16_t(width)}, NPWindowTypeDrawable};
        funcs.setwindow(&npp, &window);
    }

    // A stream as the browser opens it and feeds it, in blocks.
    struct Stream {
        NPStream s{};
        std::string url;
    };
    // s.url stays null here because the Stream is returned by value, and the string's buffer can
    // move with it. Feed points s.url at stream.url just before the browser calls.
    Stream Open(const std::string& url, void* notifyData, uint32_t end = 0)
    {
        Stream stream;
        stream.url = url;
        stream.s.url = nullptr;
        stream.s.end = end;
        stream.s.notifyData = notifyData;
        return stream;
    }
    void Feed(Stream& stream, const std::string& bytes, NPReason reason = NPRES_DONE)
    {
        stream.s.url = stream.url.c_str();
        uint16_t type = 0;
        // The module must keep the stream in normal mode and accept 0x0FFFFFFF bytes at a time.
        // All bytes go in one write at offset 0, from a mutable copy because write takes a
        // non-const buffer.
        funcs.newstream(&npp, const_cast<char*>("application/octet-stream"), &stream.s, 0, &type);
        EXPECT_EQ(type, NP_NORMAL);
        EXPECT_EQ(funcs.writeready(&npp, &stream.s), 0x0FFFFFFF);
        std::string copy = bytes;
        const int32_t len = static_cast<int32_t>(copy.size());
        EXPECT_EQ(funcs.write(&npp, &stream.s, 0, len, copy.data()), len);
        // The reason is passed through, so tests can end a stream with an error as well as
        // NPRES_DONE.
        funcs.destroystream(&npp, &stream.s, reason);
    }

    FakeBrowser browser;
    NPPluginFuncs funcs{};
    NPP_t npp{};
};

// ---- Entry points ----

TEST_F(ModuleTest, EntryPointsFillTheTableAndLeaveTheBrowsersSlot)
{
    NPPluginFuncs table{};
    int marker = 0;
    // A preset javaClass checks that NP_GetEntryPoints fills its own slots and leaves the
    // browser's slot as it was.
    table.javaClass = &marker;
    ASSERT_EQ(NP_GetEntryPoints(&table), NPERR_NO_ERROR);
    EXPECT_EQ(table.size, sizeof(NPPluginFuncs));
    EXPECT_EQ(table.version, 11);
    EXPECT_EQ(table.javaClass, &marker);
    const void* slots[] = {reinterpret_cast<void*>(table.newp),          reinterpret_cast<void*>(table.destroy),
                           reinterpret_cast<void*>(table.setwindow),     reinterpret_cast<void*>(table.newstream),
                           reinterpret_cast<void*>(table.destroystream), reinterpret_cast<void*>(table.asfile),
                           reinterpret_cast<void*>(table.writeready),    reinterpret_cast<void*>(table.write),
                           reinterpret_cast<void*>(table.print),         reinterpret_cast<void*>(table.event),
                           reinterpret_cast<void*>(table.urlnotify),     reinterpret_cast<void*>(table.getvalue),
                           reinterpret_cast<void*>(table.setvalue)};
    for (size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i)
        EXPECT_NE(slots[i], nullptr) << "slot " << i;
    EXPECT_EQ(NP_GetEntryPoints(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);
}

TEST_F(ModuleTest, ShutdownForgetsTheBrowser)
{
    EXPECT_EQ(GetBrowserFuncs(), browser.Table());
    EXPECT_EQ(NP_Shutdown(), NPERR_NO_ERROR);
    EXPECT_EQ(GetBrowserFuncs(), nullptr);
    // The wrappers answer their failure values without a browser.
    EXPECT_EQ(NPN_MemAlloc(8), nullptr);
    EXPECT_EQ(NPN_UserAgent(nullptr), nullptr);
    EXPECT_EQ(NPN_GetValue(nullptr, NPNVWindowNPObject, nullptr), NPERR_GENERIC_ERROR);
    // Re-initialises so TearDown's NP_Shutdown has a module to shut down.
    Start();
}

// ---- Creation ----

TEST_F(ModuleTest, AttributesReachThePlayerInTagOrder)
{
    // Names match without regard to case, and the last of each wins. So speed ends at "3", src at
    // "scene/room.kub", and "FileName" fills filenameURL.
    ASSERT_EQ(New({{"speed", "1"},
                   {"SRC", "scene/a.kub"},
                   {"uienable", "0"},
                   {"Speed", "3"},
                   {"FileName", "b.orv"},
                   {"src", "scene/room.kub"}}),
              NPERR_NO_ERROR);
    ASSERT_NE(Record(), nullptr);
    char text[kPropertyTextSize];
    Player().GetProperty("speed", text);
    EXPECT_EQ(std::atof(text), 3.0) << "a later attribute of the same name wins";
    Player().GetProperty("uienable", text);
    EXPECT_STREQ(text, "0");
    EXPECT_EQ(Record()->srcURL, "scene/room.kub");
    EXPECT_EQ(Record()->filenameURL, "b.orv");
    // With a src, loaded stays 0 until the page's first stream or a window starts the load.
    EXPECT_EQ(Record()->loaded, 0) << "a first stream is awaited";
    EXPECT_EQ(Record()->initState, 0);
    // The legacy model holds until the browser asks for the Core Animation layer.
    EXPECT_EQ(Record()->windowRecord.legacyModel, 1);
    EXPECT_EQ(Record()->npp, &npp);
}

TEST_F(ModuleTest, WithoutSrcEveryStreamIsTheDownloaders)
{
    ASSERT_EQ(New({{"filename", "b.kub"}}), NPERR_NO_ERROR);
    // With no src there is no page stream to wait for, so loaded is 1 at once.
    EXPECT_EQ(Record()->loaded, 1);
}

TEST_F(ModuleTest, DocumentBaseFromThePagesLocation)
{
    // The base is the href up to and including its last '/' or '\'. "page.html" has neither and
    // gives "". Without a window object nothing is read, so no variant is released. With one, two
    // variants are released: the location object and the href string.
    struct Case {
        const char* name;
        bool offersWindow;
        const char* href;
        const char* base;
    } cases[] = {
        {"web page", true, "http://site.example/dir/page.html", "http://site.example/dir/"},
        {"backslash folder", true, "file:///C:\\pages\\page.html", "file:///C:\\pages\\"},
        {"no folder", true, "page.html", ""},
        {"no window object", false, "http://site.example/dir/page.html", ""},
    };
    for (const Case& c : cases) {
        browser.offersWindow = c.offersWindow;
        browser.href = c.href;
        browser.variantsReleased = 0;
        ASSERT_EQ(New({{"src", "a.kub"}}), NPERR_NO_ERROR) << c.name;
        EXPECT_EQ(Player().load.documentBase, c.base) << c.name;
        EXPECT_EQ(browser.objectsLive, 0) << c.name << ": every page object handed out is released";
        EXPECT_EQ(browser.variantsReleased, c.offersWindow ? 2 : 0) << c.name;
        // Destroying inside the loop lets the next New reuse npp, and each case starts with an
        // empty pdata.
        funcs.destroy(&npp, nullptr);
        EXPECT_EQ(npp.pdata, nullptr) << c.name;
    }
}

// ---- Drawing and event models ----

TEST_F(ModuleTest, CocoaEventsOnlyWithTheLayer)
{
    // The drawing model is set only when Core Animation is offered. The Cocoa event model is set
    // only when it is offered and the drawing model was accepted. A layer is answered only when
    // both succeed, and legacyModel then drops to 0.
    struct Case {
        const char* name;
        bool coreAnimation, cocoa, refuses;
        std::vector<std::pair<int, intptr_t>> setValues;
        bool layer;
    } cases[] = {
        {"both offered",
         true,
         true,
         false,
         {{NPPVpluginDrawingModel, NPDrawingModelCoreAnimation}, {NPPVpluginEventModel, NPEventModelCocoa}},
         true},
        {"no layer", false, true, false, {}, false},
        {"no Cocoa events", true, false, false, {{NPPVpluginDrawingModel, NPDrawingModelCoreAnimation}}, false},
        {"drawing model refused", true, true, true, {{NPPVpluginDrawingModel, NPDrawingModelCoreAnimation}}, false},
    };
    for (const Case& c : cases) {
        browser.offersCoreAnimation = c.coreAnimation;
        browser.offersCocoa = c.cocoa;
        browser.refusesModels = c.refuses;
        browser.setValues.clear();
        ASSERT_EQ(New({{"src", "a.kub"}}), NPERR_NO_ERROR) << c.name;
        EXPECT_EQ(browser.setValues, c.setValues) << c.name;

        void* layer = nullptr;
        const NPError answer = funcs.getvalue(&npp, NPPVpluginCoreAnimationLayer, &layer);
        // Success alone is not enough: a layer must also have been written.
        EXPECT_EQ(answer == NPERR_NO_ERROR && layer, c.layer) << c.name;
        EXPECT_EQ(Record()->windowRecord.legacyModel, c.layer ? 0 : 1) << c.name;
        if (c.layer) {
            void* again = nullptr;
            funcs.getvalue(&npp, NPPVpluginCoreAnimationLayer, &again);
            EXPECT_EQ(again, layer) << c.name << ": later requests answer the same layer";
        }
        funcs.destroy(&npp, nullptr);
    }
}

TEST_F(ModuleTest, EventsGoToTheHandlerOfTheNegotiatedModel)
{
    ASSERT_EQ(New({{"src", "a.kub"}}), NPERR_NO_ERROR);
    NPCocoaEvent event{};
    event.type = NPCocoaEventMouseMoved;
    // Before the layer is handed out the instance is still on the legacy model, so a Cocoa event
    // gets 0. After it, the same event gets 1. A null event, or an instance the module does not
    // know, gets 0.
    EXPECT_EQ(funcs.event(&npp, &event), 0) << "Cocoa events before the layer are not read";
    void* layer = nullptr;
    funcs.getvalue(&npp, NPPVpluginCoreAnimationLayer, &layer);
    EXPECT_EQ(funcs.event(&npp, &event), 1) << "the player answers handled before its initialisation";
    EXPECT_EQ(funcs.event(&npp, nullptr), 0);
    NPP_t stranger{};
    EXPECT_EQ(funcs.event(&stranger, &event), 0);
}

TEST_F(ModuleTest, CarbonEventsWithoutTheCocoaModel)
{
    // Without Cocoa the model stays legacy, and an EventRecord goes to the Carbon handler.
    browser.offersCocoa = false;
    ASSERT_EQ(New({{"src", "a.kub"}}), NPERR_NO_ERROR);
    EventRecord event{};
    event.what = kCarbonUpdate;
    EXPECT_EQ(funcs.event(&npp, &event), 1) << "the legacy record reaches its own handler";
}

// ---- Streams ----

TEST_F(ModuleTest, FirstStreamOnlyTellsTheSceneAndNeverFillsTheDownloader)
{
    ASSERT_EQ(New({{"src", "room.kub"}}), NPERR_NO_ERROR);
    // A null notifyData marks the page's own stream. Its URL is recorded, and its folder replaces
    // the document base.
    Stream first = Open("http://site.example/scenes/room.kub", nullptr, 9);
    Feed(first, "PAGEBYTES");
    EXPECT_EQ(Record()->streamURL, "http://site.example/scenes/room.kub");
    EXPECT_EQ(Player().load.documentBase, "http://site.example/scenes/");
    EXPECT_TRUE(browser.requests.empty()) << "the end of the first stream before the window loads nothing";
    EXPECT_EQ(Record()->loaded, 0);

    // The first window starts the load of the recorded stream URL with the downloader's
    // notifyData, sets initState to 2 and loaded to 1. The page's bytes never reach the
    // downloader's buffer.
    Window();
    EXPECT_EQ(Record()->initState, 2);
    EXPECT_EQ(Record()->loaded, 1);
    ASSERT_EQ(browser.requests.size(), 1u) << "the first window loads the stream's URL";
    EXPECT_EQ(browser.requests[0].url, "http://site.example/scenes/room.kub");
    EXPECT_EQ(browser.requests[0].notifyData, static_cast<void*>(Downloader().notifyData));
    EXPECT_TRUE(Downloader().buffer.empty());

    // The page's stream of the same URL keeps coming after the load started: still not the downloader's.
    Stream late = Open("http://site.example/scenes/room.kub", nullptr, 4);
    Feed(late, "LATE");
    EXPECT_TRUE(Downloader().buffer.empty());
    EXPECT_EQ(Downloader().state, CNetscapeHelperObject::kStarted);

    // The notifyData is the downloader's but the URL is not the one requested, so the bytes are
    // still not taken.
    Stream script = Open("javascript:onload()", Downloader().notifyData);
    Feed(script, "x");
    EXPECT_TRUE(Downloader().buffer.empty());

    // Only a stream carrying both the requested URL and the downloader's notifyData fills the
    // buffer. Six bytes written against an end of 6 give 100 percent.
    Stream own = Open("http://site.example/scenes/room.kub", Downloader().notifyData, 6);
    own.s.url = own.url.c_str();
    uint16_t type = 0;
    funcs.newstream(&npp, nullptr, &own.s, 0, &type);
    std::string block = "KUB123";
    EXPECT_EQ(funcs.write(&npp, &own.s, 0, 6, block.data()), 6);
    EXPECT_EQ(Downloader().buffer.size(), 6u);
    EXPECT_EQ(Downloader().percentage, 100);
    funcs.destroystream(&npp, &own.s, NPRES_DONE);
    EXPECT_EQ(Downloader().state, CNetscapeHelperObject::kDone);
}

TEST_F(ModuleTest, StreamEndingAfterTheWindowStartsTheLoad)
{
    ASSERT_EQ(New({{"src", "room.kub"}}), NPERR_NO_ERROR);
    Window();
    EXPECT_TRUE(browser.requests.empty());
    EXPECT_EQ(Record()->loaded, 0);
    Stream first = Open("http://site.example/room.kub", nullptr);
    // Even a stream ending in a network error starts the load, because the window already arrived.
    Feed(first, "bytes", NPRES_NETWORK_ERR);
    EXPECT_EQ(Record()->loaded, 1);
    ASSERT_EQ(browser.requests.size(), 1u);
    EXPECT_EQ(browser.requests[0].url, "http://site.example/room.kub");
}

TEST_F(ModuleTest, FilenameLoadsFirstAndTheSrcStreamAfterIt)
{
    ASSERT_EQ(New({{"src", "room.kub"}, {"filename", "http://site.example/first.kub"}}), NPERR_NO_ERROR);
    Window();
    ASSERT_EQ(browser.requests.size(), 1u);
    EXPECT_EQ(browser.requests[0].url, "http://site.example/first.kub");
    // The filename is fetched first. loaded stays 0 because the src stream is still to come.
    EXPECT_EQ(Record()->loaded, 0);
}

TEST_F(ModuleTest, AStreamTooLongForItsRequestIsEndedAtItsFirstBlock)
{
    ASSERT_EQ(New({{"filename", "http://site.example/room.kub"}}), NPERR_NO_ERROR);
    Window();
    ASSERT_EQ(Downloader().state, CNetscapeHelperObject::kStarted);
    // An end one byte above kMostSceneDownloadBytes makes the first write answer negative. The
    // downloader then fails and drops its buffer's storage, and the later destroystream leaves it
    // failed.
    Stream own = Open("http://site.example/room.kub", Downloader().notifyData, kMostSceneDownloadBytes + 1);
    own.s.url = own.url.c_str();
    uint16_t type = 0;
    funcs.newstream(&npp, nullptr, &own.s, 0, &type);
    std::string block = "KUB123";
    EXPECT_LT(funcs.write(&npp, &own.s, 0, 6, block.data()), 0) << "the browser is told to end the stream";
    EXPECT_EQ(Downloader().state, CNetscapeHelperObject::kFailed);
    EXPECT_EQ(Downloader().buffer.capacity(), 0u);
    funcs.destroystream(&npp, &own.s, NPRES_USER_BREAK);
    EXPECT_EQ(Downloader().state, CNetscapeHelperObject::kFailed);
}

TEST_F(ModuleTest, UrlNotificationsCountOnlyForTheDownloadersRequest)
{
    ASSERT_EQ(New({{"filename", "http://site.example/room.kub"}}), NPERR_NO_ERROR);
    Window();
    ASSERT_EQ(Downloader().state, CNetscapeHelperObject::kStarted);
    const char* url = "http://site.example/room.kub";
    char foreign[10] = "KUBPlayer"; // same text, another address
    // notifyData is compared by address. An equal text elsewhere, a null pointer or another URL
    // all leave the state alone, and so does NPRES_DONE. Only an error reason on the requested URL
    // with the downloader's pointer fails it.
    funcs.urlnotify(&npp, url, NPRES_NETWORK_ERR, foreign);
    funcs.urlnotify(&npp, url, NPRES_NETWORK_ERR, nullptr);
    funcs.urlnotify(&npp, "http://site.example/other.kub", NPRES_NETWORK_ERR, Downloader().notifyData);
    funcs.urlnotify(&npp, url, NPRES_DONE, Downloader().notifyData);
    EXPECT_EQ(Downloader().state, CNetscapeHelperObject::kStarted);
    funcs.urlnotify(&npp, url, NPRES_USER_BREAK, Downloader().notifyData);
    EXPECT_EQ(Downloader().state, CNetscapeHelperObject::kFailed);
}

TEST_F(ModuleTest, StreamKeepsARemotePagesBaseOnTheWeb)
{
    struct Case {
        const char* name;
        const char* href;
        const char* src;
        const char* streamUrl;
        const char* base;
    } cases[] = {
        {"relative src", "http://a.example/p/page.html", "room.kub", "http://a.example/p/s/room.kub",
         "http://a.example/p/s/"},
        {"src is the stream's URL", "http://a.example/p/page.html", "http://a.example/x/room.kub",
         "http://a.example/x/room.kub", "http://a.example/p/"},
        {"local stream", "http://a.example/p/page.html", "room.kub", "file:///home/u/room.kub", "http://a.example/p/"},
        {"src not in the URL", "http://a.example/p/page.html", "room.kub", "http://a.example/q/other.kub",
         "http://a.example/p/"},
        {"local page, absolute src", "file:///home/u/page.html", "file:///home/u/room.kub", "file:///home/u/room.kub",
         ""},
        // Pages that are not "file:" URLs are remote however they are written.
        {"about:blank frame, local stream", "about:blank", "room.kub", "file:///home/u/room.kub", ""},
        {"data page, local stream", "data:text/html,x", "room.kub", "file:///home/u/room.kub", "data:text/"},
        {"web page in capitals, local stream", "HTTP://A.EXAMPLE/p/page.html", "room.kub", "file:///home/u/room.kub",
         "HTTP://A.EXAMPLE/p/"},
    };
    for (const Case& c : cases) {
        browser.href = c.href;
        ASSERT_EQ(New({{"src", c.src}}), NPERR_NO_ERROR) << c.name;
        Stream first = Open(c.streamUrl, nullptr);
        Feed(first, "x");
        EXPECT_EQ(Player().load.documentBase, c.base) << c.name;
        funcs.destroy(&npp, nullptr);
    }
}

// ---- Values and destruction ----

TEST_F(ModuleTest, ScriptableObjectRetainedByUserAgent)
{
    struct Case {
        const char* agent;
        uint32_t references; // after one request: the instance's and perhaps the browser's
    } cases[] = {
        {"Mozilla/5.0 AppleWebKit/419.3 Safari", 1}, {"Mozilla/5.0 AppleWebKit/420 Safari", 2},
        {"Mozilla/5.0 AppleWebKit/0 Safari", 2},     {"Mozilla/5.0 (KubHost)", 2},
        {"Mozilla/5.0 AppleWebKit/1 Safari", 1},     {nullptr, 2},
    };
    for (const Case& c : cases) {
        const std::string name = c.agent ? c.agent : "(no agent)";
        browser.userAgent = c.agent;
        ASSERT_EQ(New({{"src", "a.kub"}}), NPERR_NO_ERROR) << name;
        ASSERT_EQ(Record()->madeByNPRuntime, 1) << name;
        NPObject* object = nullptr;
        EXPECT_EQ(funcs.getvalue(&npp, NPPVpluginScriptableNPObject, &object), NPERR_NO_ERROR) << name;
        EXPECT_EQ(object, static_cast<NPObject*>(Record())) << name;
        EXPECT_EQ(object->referenceCount, c.references) << name;
        // The page keeps its reference past the instance: the record stays, with no player.
        object->referenceCount = 2;
        funcs.destroy(&npp, nullptr);
        EXPECT_EQ(object->referenceCount, 1u) << name;
        EXPECT_EQ(static_cast<PluginObject*>(object)->player, nullptr) << name;
        browser.Release(object);
    }
}

TEST_F(ModuleTest, OlderBrowserGetsAPlainRecord)
{
    browser.version = NPVERS_HAS_NPRUNTIME_SCRIPTING - 1;
    // Re-initialising hands the module the lowered version through Table(), so the instance is
    // made without the NPRuntime class.
    Start();
    ASSERT_EQ(New({{"src", "a.kub"}}), NPERR_NO_ERROR);
    EXPECT_EQ(Record()->madeByNPRuntime, 0);
    // A sentinel: an unchanged value proves nothing was written.
    void* value = &browser;
    EXPECT_EQ(funcs.getvalue(&npp, NPPVpluginScriptableNPObject, &value), NPERR_NO_ERROR);
    EXPECT_EQ(value, &browser) << "nothing stored";
    EXPECT_EQ(funcs.getvalue(&npp, NPPVpluginScriptableInstance, &value), NPERR_GENERIC_ERROR) << "no peer module";
    EXPECT_EQ(funcs.getvalue(&npp, NPPVpluginScriptableIID, &value), NPERR_GENERIC_ERROR);
    EXPECT_EQ(value, &browser);
}

TEST_F(ModuleTest, ValuesTheModuleDoesNotKnow)
{
    ASSERT_EQ(New({{"src", "a.kub"}}), NPERR_NO_ERROR);
    void* value = &browser;
    // Each of these succeeds without writing. By contrast, setting the browser's variables fails,
    // and an instance with no pdata succeeds for getvalue and destroy alike.
    for (NPPVariable v :
         {NPPVpluginNameString, NPPVpluginDescriptionString, NPPVpluginScriptableIID, NPPVpluginScriptableInstance}) {
        EXPECT_EQ(funcs.getvalue(&npp, v, &value), NPERR_NO_ERROR) << v;
        EXPECT_EQ(value, &browser) << v;
    }
    for (NPNVariable v : {NPNVjavascriptEnabledBool, NPNVWindowNPObject})
        EXPECT_EQ(funcs.setvalue(&npp, v, nullptr), NPERR_GENERIC_ERROR) << v;
    NPP_t stranger{};
    EXPECT_EQ(funcs.getvalue(&stranger, NPPVpluginScriptableNPObject, &value), NPERR_NO_ERROR);
    EXPECT_EQ(funcs.destroy(&stranger, nullptr), NPERR_NO_ERROR);
}

TEST_F(ModuleTest, FailedCreationMakesNoInstance)
{
    // A failing createobject makes newp fail and leave pdata null. A null instance is refused
    // before anything else.
    browser.table.createobject = [](NPP, NPClass*) -> NPObject* { return nullptr; };
    EXPECT_EQ(New({{"src", "a.kub"}}), NPERR_GENERIC_ERROR);
    EXPECT_EQ(npp.pdata, nullptr);
    EXPECT_EQ(funcs.newp(nullptr, nullptr, NP_EMBED, 0, nullptr, nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
}

// ---- The player's way to the browser ----

TEST_F(ModuleTest, PlayerRequestsReachTheBrowser)
{
    ASSERT_EQ(New({{"src", "a.kub"}}), NPERR_NO_ERROR);
    BrowserStreamsNP& streams = TheBrowserStreams();
    std::string visibility;
    // Visibility is read through element.style.visibility. Both page objects are released again,
    // so objectsLive returns to 0.
    EXPECT_TRUE(streams.GetElementVisibility(&npp, visibility));
    EXPECT_EQ(visibility, "hidden");
    EXPECT_EQ(browser.objectsLive, 0);

    streams.GetURL(&npp, "javascript:onload()", nullptr);
    EXPECT_EQ(browser.scriptUrls, std::vector<std::string>{"javascript:onload()"});

    // The browser's refusal code is returned unchanged, and both refused requests are still
    // recorded, the second as a POST with its body.
    browser.urlAnswer = NPERR_INVALID_URL;
    EXPECT_EQ(streams.GetURLNotify(&npp, "http://x/a.kub", nullptr, nullptr), NPERR_INVALID_URL)
        << "the downloader hears a refusal";
    EXPECT_EQ(streams.PostURLNotify(&npp, "http://x/a.kub", nullptr, 3, "a=b", false, nullptr), NPERR_INVALID_URL);
    ASSERT_EQ(browser.requests.size(), 2u);
    EXPECT_TRUE(browser.requests[1].post);
    EXPECT_EQ(browser.requests[1].body, "a=b");

    NP_Shutdown();
    // After shutdown there is no browser table, so requests fail with the generic error. Start
    // follows so TearDown can shut down again.
    EXPECT_EQ(streams.GetURLNotify(&npp, "http://x/a.kub", nullptr, nullptr), NPERR_GENERIC_ERROR);
    EXPECT_FALSE(streams.GetElementVisibility(&npp, visibility));
    Start();
}

} // namespace
