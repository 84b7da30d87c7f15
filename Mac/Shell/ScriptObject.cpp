// The scripting object: the class record and its callbacks, the interned names, the conversions of the page's
// values, and texts handed to the page.
//
// Sections: name tables | conversions | texts for the page | class callbacks

#include "ScriptObject.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "BrowserFuncs.h"
#include "MethodTable.h"
#include "PluginObject.h"
#include "ScriptFunctions.h"
#include "ScriptObjectDispatch.h"

// ---- Name tables (one set per process, written by the first browser-made record) ----
namespace
{

const NPUTF8* pluginMethodIdentifierNames[kub_method::kMethodCount] = {
#define KUB_METHOD_ROW(index_, name_, ...) #name_,
#include "MethodTable.def"
};
const NPUTF8* pluginPropertyIdentifierNames[1] = {"NULL"};

NPIdentifier pluginMethodIdentifiers[kub_method::kMethodCount];
NPIdentifier pluginPropertyIdentifiers[1];
bool identifiersInitialized = false;

using Invoker = void (*)(CPlyrCtrl*, const NPVariant*, uint32_t, NPVariant*) noexcept;
const Invoker kInvokers[kub_method::kMethodCount] = {
#define KUB_METHOD_ROW(index_, name_, args_, parameters_, result_, mark_, family_, status_, peerFamily_, meaning_,     \
                       function_, ...)                                                                                 \
    &kub_script::InvokeRow<kub_method::rows::name_, &function_>,
#include "MethodTable.def"
};

void InternNames()
{
    identifiersInitialized = true;
    NPN_GetStringIdentifiers(pluginPropertyIdentifierNames, 1, pluginPropertyIdentifiers);
    NPN_GetStringIdentifiers(pluginMethodIdentifierNames, kub_method::kMethodCount, pluginMethodIdentifiers);
}

// The table row whose interned identifier is name, or -1. A null identifier (a browser that could not intern a
// name) matches nothing.
int FindMethod(NPIdentifier name)
{
    if (!name) return -1;
    for (int k = 0; k < kub_method::kMethodCount; ++k)
        if (pluginMethodIdentifiers[k] == name) return k;
    return -1;
}

} // namespace

// ---- Conversions ----
namespace
{

// A double rounded to the nearest float as the hardware rounds, without a conversion the language leaves undefined
// for values beyond the float range.
float RoundToFloat(double value)
{
    const double infinityEdge = 0x1.ffffffp127; // half a step above the largest float: rounds to infinity
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(value) >= infinityEdge) return std::copysign(std::numeric_limits<float>::infinity(), value);
    if (std::fabs(value) > FLT_MAX) return std::copysign(FLT_MAX, value);
    return static_cast<float>(value);
}

// atoi on this machine: strtol's long cut to its low 32 bits, without atoi's undefined overflow.
int32_t ReadInteger(const char* text)
{
    return static_cast<int32_t>(static_cast<uint32_t>(std::strtol(text, nullptr, 10)));
}

bool ReadBool(const NPVariant& value)
{
    unsigned char byte; // the page may hand any byte; read it as a byte, not as a bool
    std::memcpy(&byte, &value.value.boolValue, 1);
    return byte != 0;
}

} // namespace

char* NPVariantToPChar(const NPVariant& value)
{
    if (value.type != NPVariantType_String) return nullptr;
    const NPString& string = value.value.stringValue;
    if (!string.UTF8Characters) return nullptr;
    const size_t size = static_cast<size_t>(string.UTF8Length) + 1;
    char* copy = new (std::nothrow) char[size];
    if (!copy) return nullptr;
    const size_t kept = strnlen(string.UTF8Characters, string.UTF8Length);
    std::memcpy(copy, string.UTF8Characters, kept);
    std::memset(copy + kept, 0, size - kept);
    return copy;
}

float NPVariantToFloat(const NPVariant& value)
{
    switch (value.type) {
    case NPVariantType_String: {
        std::unique_ptr<char[]> copy(NPVariantToPChar(value));
        return copy ? RoundToFloat(std::strtod(copy.get(), nullptr)) : 0.0f;
    }
    case NPVariantType_Int32:
        return static_cast<float>(value.value.intValue);
    case NPVariantType_Double:
        return RoundToFloat(value.value.doubleValue);
    case NPVariantType_Bool:
        return ReadBool(value) ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

int32_t NPVariantToInt32(const NPVariant& value)
{
    switch (value.type) {
    case NPVariantType_String: {
        std::unique_ptr<char[]> copy(NPVariantToPChar(value));
        return copy ? ReadInteger(copy.get()) : 0;
    }
    case NPVariantType_Int32:
        return value.value.intValue;
    case NPVariantType_Double: {
        const double d = value.value.doubleValue;
        // -2^63 <= d < 2^63, which also turns NaN away.
        if (!(d >= -0x1p63 && d < 0x1p63)) return 0;
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(d))));
    }
    case NPVariantType_Bool:
        return ReadBool(value) ? 1 : 0;
    default:
        return 0;
    }
}

// ---- Texts for the page ----

size_t CutAtCharBoundary(const char* text, size_t length, size_t limit)
{
    if (length <= limit) return length;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

bool HandTextToPage(const char* text, size_t length, NPVariant* result)
{
    length = CutAtCharBoundary(text, length, kMaxPageTextLength);
    auto* block = static_cast<char*>(NPN_MemAlloc(static_cast<uint32_t>(length + 1)));
    if (!block) return false;
    std::memcpy(block, text, length);
    block[length] = '\0';
    result->type = NPVariantType_String;
    result->value.stringValue.UTF8Characters = block;
    result->value.stringValue.UTF8Length = static_cast<uint32_t>(length);
    return true;
}

// ---- Class callbacks ----

NPObject* pluginAllocate(NPP, NPClass*)
{
    auto* record = new (std::nothrow) PluginObject;
    if (!record) return nullptr;
    record->madeByNPRuntime = 1;
    if (!identifiersInitialized) InternNames();
    return record;
}

void pluginDeallocate(NPObject* object)
{
    if (object && object->referenceCount == 0) delete static_cast<PluginObject*>(object);
}

void pluginInvalidate(NPObject*) {}

bool pluginHasMethod(NPObject*, NPIdentifier name)
{
    return FindMethod(name) >= 0;
}

bool pluginInvoke(NPObject* object, NPIdentifier name, const NPVariant* args, uint32_t argCount, NPVariant* result)
{
    auto* record = static_cast<PluginObject*>(object);
    if (!record || !record->player) return false;
    const int row = FindMethod(name);
    if (row < 0) {
        result->type = NPVariantType_Void;
        result->value.objectValue = nullptr;
        return true;
    }
    kInvokers[row](record->player, args, argCount, result);
    return true;
}

bool pluginInvokeDefault(NPObject*, const NPVariant*, uint32_t, NPVariant*)
{
    return false;
}

bool pluginHasProperty(NPObject*, NPIdentifier name)
{
    return name && name == pluginPropertyIdentifiers[0];
}

bool pluginGetProperty(NPObject*, NPIdentifier, NPVariant*)
{
    return false;
}

bool pluginSetProperty(NPObject*, NPIdentifier, const NPVariant*)
{
    return false;
}

bool pluginRemoveProperty(NPObject*, NPIdentifier)
{
    return false;
}

bool pluginEnumeration(NPObject*, NPIdentifier**, uint32_t*)
{
    return false;
}

bool pluginConstruct(NPObject*, const NPVariant*, uint32_t, NPVariant*)
{
    return false;
}

namespace
{
NPClass _pluginFunctionPtrs = {
    NP_CLASS_STRUCT_VERSION, pluginAllocate,    pluginDeallocate,     pluginInvalidate,
    pluginHasMethod,         pluginInvoke,      pluginInvokeDefault,  pluginHasProperty,
    pluginGetProperty,       pluginSetProperty, pluginRemoveProperty, pluginEnumeration,
    pluginConstruct,
};
} // namespace

NPClass* getPluginClass()
{
    return &_pluginFunctionPtrs;
}
