// A browser for the module's tests: a function table whose entries record what the module asks for and answer
// from settings the test chooses. The page's window object has "location.href"; the plug-in element has
// "style.visibility". Objects made through createobject are counted as a browser counts them.
#pragma once

#include "KubNPAPI.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One entry per geturlnotify or posturlnotify call, in call order. post is false and body is empty
// for geturlnotify. notifyData keeps the pointer the module passed, so tests compare addresses,
// not contents.
struct FakeRequest {
    std::string url;
    void* notifyData;
    bool post;
    std::string body;
};

// The table's lambdas capture nothing, so they reach the live browser through Current(). A browser
// constructed later takes over Current(), and destroying either browser clears it. Settings under
// "What the browser answers" are read at call time, so a test may change them between calls.
struct FakeBrowser {
    // ---- What the browser answers ----
    uint16_t version = NPVERS_KUB_BROWSER;
    bool offersCoreAnimation = true;
    bool offersCocoa = true;
    bool refusesModels = false; // setvalue fails
    bool offersWindow = true;   // NPNVWindowNPObject
    std::string href = "http://site.example/dir/page.html";
    const char* userAgent = "Mozilla/5.0 (KubHost)";
    // Returned by geturlnotify and posturlnotify only after the request is pushed, so refused
    // requests still appear in requests.
    int16_t urlAnswer = NPERR_NO_ERROR;

    // ---- What the module did ----
    std::vector<std::pair<int, intptr_t>> setValues; // variable, value
    std::vector<FakeRequest> requests;
    std::vector<std::string> scriptUrls; // geturl calls
    // HandOut raises it. Release lowers it for any of the four page objects, whatever their
    // referenceCount says. Zero therefore means each hand-out was matched by one release.
    int objectsLive = 0;                 // page objects handed out and not yet released
    // Counts every releasevariantvalue call, whatever the variant's type, void included.
    int variantsReleased = 0;

    // ---- Plumbing ----
    NPNetscapeFuncs table{};
    // Each identifier is the address of a heap string owned here, so the same name gives the same
    // identifier for the browser's lifetime. NameOf turns it back into text.
    std::map<std::string, std::unique_ptr<std::string>> names; // identifier = address of the held name
    // The page objects have no class and are never deallocated. Release tells them apart by
    // address alone.
    NPObject windowObject{nullptr, 0};
    NPObject locationObject{nullptr, 0};
    NPObject elementObject{nullptr, 0};
    NPObject styleObject{nullptr, 0};

    static FakeBrowser*& Current()
    {
        // A function-local static inside an inline member, so one pointer is shared however many
        // test files include this header.
        static FakeBrowser* current = nullptr;
        return current;
    }

    FakeBrowser()
    {
        Current() = this;
        table.size = sizeof table;
        table.version = version;
        // Records the URL, with null kept as an empty string, and always succeeds without any
        // notification.
        table.geturl = [](NPP, const char* url, const char*) -> NPError {
            Current()->scriptUrls.push_back(url ? url : "");
            return NPERR_NO_ERROR;
        };
        table.geturlnotify = [](NPP, const char* url, const char*, void* notifyData) -> NPError {
            Current()->requests.push_back({url ? url : "", notifyData, false, ""});
            return Current()->urlAnswer;
        };
        table.posturlnotify = [](NPP, const char* url, const char*, uint32_t len, const char* buf, NPBool,
                                 void* notifyData) -> NPError {
            Current()->requests.push_back({url ? url : "", notifyData, true, std::string(buf, len)});
            return Current()->urlAnswer;
        };
        table.uagent = [](NPP) { return Current()->userAgent; };
        // malloc and free back both memalloc and SetString, so releasevariantvalue can free
        // strings from either source with std::free.
        table.memalloc = [](uint32_t size) { return std::malloc(size); };
        table.memfree = [](void* p) { std::free(p); };
        table.getvalue = [](NPP, NPNVariable variable, void* value) -> NPError {
            return Current()->GetValue(variable, value);
        };
        table.setvalue = [](NPP, NPPVariable variable, void* value) -> NPError {
            Current()->setValues.emplace_back(variable, reinterpret_cast<intptr_t>(value));
            // The call is recorded before the answer. refusesModels makes every setvalue fail, not
            // only the model ones.
            return Current()->refusesModels ? NPError(NPERR_GENERIC_ERROR) : NPError(NPERR_NO_ERROR);
        };
        table.getstringidentifier = [](const NPUTF8* name) { return Current()->Intern(name); };
        table.getstringidentifiers = [](const NPUTF8** list, int32_t count, NPIdentifier* ids) {
            for (int32_t i = 0; i < count; ++i)
                ids[i] = Current()->Intern(list[i]);
        };
        table.createobject = [](NPP npp, NPClass* aClass) -> NPObject* {
            // A class without allocate gives null. _class and referenceCount are set after
            // allocate and override whatever allocate stored.
            NPObject* object = aClass->allocate ? aClass->allocate(npp, aClass) : nullptr;
            if (!object) return nullptr;
            object->_class = aClass;
            object->referenceCount = 1;
            return object;
        };
        table.retainobject = [](NPObject* object) {
            // Touches only referenceCount. A retained page object is still counted by objectsLive
            // only through HandOut and Release.
            ++object->referenceCount;
            return object;
        };
        table.releaseobject = [](NPObject* object) { Current()->Release(object); };
        table.getproperty = [](NPP, NPObject* object, NPIdentifier name, NPVariant* result) {
            return Current()->GetProperty(object, name, result);
        };
        // Counts first, then releases an object value or frees string bytes. Setting the variant
        // to void makes a second release free nothing.
        table.releasevariantvalue = [](NPVariant* variant) {
            ++Current()->variantsReleased;
            if (variant->type == NPVariantType_Object) Current()->Release(variant->value.objectValue);
            if (variant->type == NPVariantType_String)
                std::free(const_cast<NPUTF8*>(variant->value.stringValue.UTF8Characters));
            variant->type = NPVariantType_Void;
        };
    }
    ~FakeBrowser() { Current() = nullptr; }
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;

    NPNetscapeFuncs* Table()
    {
        table.version = version;
        return &table;
    }

    NPIdentifier Intern(const char* name)
    {
        // A null name is interned as the empty string, so nullptr and "" share one identifier.
        auto& slot = names[name ? name : ""];
        if (!slot) slot = std::make_unique<std::string>(name ? name : "");
        return slot.get();
    }
    std::string NameOf(NPIdentifier id) const { return id ? *static_cast<const std::string*>(id) : std::string(); }

    bool IsPageObject(NPObject* o) const
    {
        return o == &windowObject || o == &locationObject || o == &elementObject || o == &styleObject;
    }

    void Release(NPObject* object)
    {
        if (IsPageObject(object)) {
            --objectsLive;
            return;
        }
        // An object of another class is deallocated through its class when the count reaches zero.
        // Without a deallocate hook, nothing frees it here.
        if (--object->referenceCount == 0) {
            if (object->_class && object->_class->deallocate) object->_class->deallocate(object);
        }
    }

    NPObject* HandOut(NPObject* object)
    {
        ++objectsLive;
        return object;
    }

    // Only these four variables succeed, and the window object fails while offersWindow is false.
    // On any failure, value is left untouched.
    NPError GetValue(NPNVariable variable, void* value)
    {
        switch (variable) {
        case NPNVsupportsCoreAnimationBool:
            *static_cast<NPBool*>(value) = offersCoreAnimation;
            return NPERR_NO_ERROR;
        case NPNVsupportsCocoaBool:
            *static_cast<NPBool*>(value) = offersCocoa;
            return NPERR_NO_ERROR;
        case NPNVWindowNPObject:
            if (!offersWindow) return NPERR_GENERIC_ERROR;
            *static_cast<NPObject**>(value) = HandOut(&windowObject);
            return NPERR_NO_ERROR;
        case NPNVPluginElementNPObject:
            *static_cast<NPObject**>(value) = HandOut(&elementObject);
            return NPERR_NO_ERROR;
        default:
            return NPERR_GENERIC_ERROR;
        }
    }

    // Copies the terminator as well, but the stored length excludes it: "hidden" allocates 7 bytes
    // and reports 6.
    static void SetString(NPVariant* result, const std::string& text)
    {
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(copy, text.c_str(), text.size() + 1);
        result->type = NPVariantType_String;
        result->value.stringValue = {copy, static_cast<uint32_t>(text.size())};
    }

    // Answers two chains: window.location then location.href, and element.style then
    // style.visibility. Each object result is handed out and must be released. Any other object
    // and name pair returns false with result untouched.
    bool GetProperty(NPObject* object, NPIdentifier id, NPVariant* result)
    {
        const std::string name = NameOf(id);
        if (object == &windowObject && name == "location") {
            result->type = NPVariantType_Object;
            result->value.objectValue = HandOut(&locationObject);
            return true;
        }
        if (object == &locationObject && name == "href") {
            SetString(result, href);
            return true;
        }
        if (object == &elementObject && name == "style") {
            result->type = NPVariantType_Object;
            result->value.objectValue = HandOut(&styleObject);
            return true;
        }
        if (object == &styleObject && name == "visibility") {
            SetString(result, "hidden");
            return true;
        }
        return false;
    }
};
