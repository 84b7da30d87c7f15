// Sections: identifiers | memory | objects | values | page objects
#include "HostRuntime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

namespace kubhost::runtime
{

// ---- Identifiers ----------------------------------------------------------------------------------------------------

namespace
{

// A string identifier keeps its text in name and leaves value at 0; an integer identifier keeps
// value and leaves name empty; isString tells which field counts.
struct Identifier {
    bool isString;
    std::string name;
    int32_t value;
};

// Interned for the life of the process; the records never move, so their addresses are the identifiers.
struct IdentifierTable {
    // Each record sits behind a unique_ptr, so a rehash of the map moves only the pointer and
    // never the record whose address was handed out.
    std::unordered_map<std::string, std::unique_ptr<Identifier>> strings;
    std::map<int32_t, std::unique_ptr<Identifier>> integers;
};

IdentifierTable& Identifiers()
{
    // The table is never deleted, so no destructor runs at exit while a module might still look an
    // identifier up.
    static IdentifierTable* table = new IdentifierTable; // outlives every module that holds identifiers
    return *table;
}

// Valid only for identifiers made by GetStringIdentifier or GetIntIdentifier, since any
// NPIdentifier is read as one of this table's records.
const Identifier* Record(NPIdentifier identifier)
{
    return static_cast<const Identifier*>(identifier);
}

} // namespace

// The table's operator[] adds an empty slot the first time a name is seen and fills it once, so
// every later call with the same text answers the same pointer and identifiers can be compared by
// address.
NPIdentifier GetStringIdentifier(const NPUTF8* name)
{
    if (!name) return nullptr;
    auto& slot = Identifiers().strings[name];
    if (!slot) slot.reset(new Identifier{true, name, 0});
    return slot.get();
}

// A null name in the array gives a null entry; a count of zero or less writes nothing.
void GetStringIdentifiers(const NPUTF8** names, int32_t count, NPIdentifier* identifiers)
{
    if (!names || !identifiers) return;
    for (int32_t i = 0; i < count; ++i)
        identifiers[i] = GetStringIdentifier(names[i]);
}

// Integers have their own table, so GetIntIdentifier(5) and GetStringIdentifier("5") are different
// identifiers.
NPIdentifier GetIntIdentifier(int32_t value)
{
    auto& slot = Identifiers().integers[value];
    if (!slot) slot.reset(new Identifier{false, std::string(), value});
    return slot.get();
}

bool IdentifierIsString(NPIdentifier identifier)
{
    return identifier && Record(identifier)->isString;
}

NPUTF8* UTF8FromIdentifier(NPIdentifier identifier)
{
    if (!IdentifierIsString(identifier)) return nullptr;
    const std::string& name = Record(identifier)->name;
    // One byte more than the name so the terminator is copied too; the caller frees the copy with
    // MemFree.
    auto* copy = static_cast<NPUTF8*>(MemAlloc(uint32_t(name.size() + 1)));
    if (copy) std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

int32_t IntFromIdentifier(NPIdentifier identifier)
{
    return identifier && !Record(identifier)->isString ? Record(identifier)->value : 0;
}

std::string NameOf(NPIdentifier identifier)
{
    return IdentifierIsString(identifier) ? Record(identifier)->name : std::string();
}

// ---- Memory ---------------------------------------------------------------------------------------------------------

void* MemAlloc(uint32_t size)
{
    // A request for zero bytes asks for one, so an empty allocation still gets a block and
    // StringVariant("") can answer a string rather than void.
    return std::malloc(size == 0 ? 1 : size);
}

void MemFree(void* block)
{
    std::free(block);
}

// ---- Objects --------------------------------------------------------------------------------------------------------

namespace
{

// Rises in CreateObject and falls only when ReleaseObject drops an object's last reference.
long liveObjects = 0;

} // namespace

NPObject* CreateObject(NPP npp, NPClass* objectClass)
{
    if (!objectClass) return nullptr;
    // Without an allocate hook the object is a bare NPObject from MemAlloc, which ReleaseObject
    // frees with MemFree when the class has no deallocate.
    NPObject* object = objectClass->allocate ? objectClass->allocate(npp, objectClass)
                                             : static_cast<NPObject*>(MemAlloc(sizeof(NPObject)));
    if (!object) return nullptr;
    // The class and the count are set here after allocation, so an allocate hook need not set
    // them.
    object->_class = objectClass;
    object->referenceCount = 1;
    ++liveObjects;
    return object;
}

NPObject* RetainObject(NPObject* object)
{
    if (object) ++object->referenceCount;
    return object;
}

void ReleaseObject(NPObject* object)
{
    // Null or an object already at zero references is left untouched.
    if (!object || object->referenceCount == 0) return;
    if (--object->referenceCount != 0) return;
    --liveObjects;
    if (object->_class && object->_class->deallocate)
        object->_class->deallocate(object);
    else
        MemFree(object);
}

long LiveObjects()
{
    return liveObjects;
}

// Like each call wrapper below, answers false without calling anything when the object, its class,
// the class's hook or a needed out-pointer is missing; the NPP is not passed on to the hook.
bool Invoke(NPP, NPObject* object, NPIdentifier method, const NPVariant* args, uint32_t count, NPVariant* result)
{
    if (!object || !object->_class || !object->_class->invoke || !result) return false;
    return object->_class->invoke(object, method, args, count, result);
}

bool InvokeDefault(NPP, NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result)
{
    if (!object || !object->_class || !object->_class->invokeDefault || !result) return false;
    return object->_class->invokeDefault(object, args, count, result);
}

bool GetProperty(NPP, NPObject* object, NPIdentifier name, NPVariant* result)
{
    if (!object || !object->_class || !object->_class->getProperty || !result) return false;
    return object->_class->getProperty(object, name, result);
}

bool SetProperty(NPP, NPObject* object, NPIdentifier name, const NPVariant* value)
{
    if (!object || !object->_class || !object->_class->setProperty || !value) return false;
    return object->_class->setProperty(object, name, value);
}

bool RemoveProperty(NPP, NPObject* object, NPIdentifier name)
{
    if (!object || !object->_class || !object->_class->removeProperty) return false;
    return object->_class->removeProperty(object, name);
}

bool HasProperty(NPP, NPObject* object, NPIdentifier name)
{
    if (!object || !object->_class || !object->_class->hasProperty) return false;
    return object->_class->hasProperty(object, name);
}

bool HasMethod(NPP, NPObject* object, NPIdentifier name)
{
    if (!object || !object->_class || !object->_class->hasMethod) return false;
    return object->_class->hasMethod(object, name);
}

bool Enumerate(NPP, NPObject* object, NPIdentifier** names, uint32_t* count)
{
    if (!object || !object->_class || !object->_class->enumerate || !names || !count) return false;
    return object->_class->enumerate(object, names, count);
}

bool Construct(NPP, NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result)
{
    if (!object || !object->_class || !object->_class->construct || !result) return false;
    return object->_class->construct(object, args, count, result);
}

// ---- Values ---------------------------------------------------------------------------------------------------------

void ReleaseVariantValue(NPVariant* value)
{
    if (!value) return;
    if (value->type == NPVariantType_String)
        MemFree(const_cast<NPUTF8*>(value->value.stringValue.UTF8Characters));
    else if (value->type == NPVariantType_Object)
        ReleaseObject(value->value.objectValue);
    // Cleared to void with a zeroed payload, so no freed pointer stays behind and a second release
    // does nothing.
    value->type = NPVariantType_Void;
    std::memset(&value->value, 0, sizeof value->value);
}

NPVariant StringVariant(const std::string& text)
{
    NPVariant v;
    std::memset(&v, 0, sizeof v);
    v.type = NPVariantType_Void;
    // The characters are not terminated; UTF8Length carries the length instead.
    auto* chars = static_cast<NPUTF8*>(MemAlloc(uint32_t(text.size())));
    if (!chars) return v;
    std::memcpy(chars, text.data(), text.size());
    v.type = NPVariantType_String;
    v.value.stringValue.UTF8Characters = chars;
    v.value.stringValue.UTF8Length = uint32_t(text.size());
    return v;
}

namespace
{

// A number as a script prints it: whole numbers without a fraction, others in the fewest digits that read back
// as the same double.
std::string NumberText(double d)
{
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero as well, so -0 prints as "0".
    if (d == 0) return "0";
    char text[40];
    // Whole numbers below 1e21 print without a fraction or exponent: 3.0 gives "3", 1e20 gives
    // twenty-one digits, which fits the 40-byte buffer; larger ones fall through to the %g loop
    // and print with an exponent.
    if (d == std::trunc(d) && std::fabs(d) < 1e21) {
        std::snprintf(text, sizeof text, "%.0f", d);
        return text;
    }
    // Tries one digit, then more, until the text reads back as d: 0.1 stops at one digit with
    // "0.1"; seventeen digits always read back, so the loop ends with an exact form.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, d);
        if (std::strtod(text, nullptr) == d) break;
    }
    return text;
}

} // namespace

std::string DisplayText(const NPVariant& value)
{
    switch (value.type) {
    case NPVariantType_Void:
        return "undefined";
    case NPVariantType_Null:
        return "null";
    case NPVariantType_Bool:
        return value.value.boolValue ? "true" : "false";
    case NPVariantType_Int32:
        return std::to_string(value.value.intValue);
    case NPVariantType_Double:
        return NumberText(value.value.doubleValue);
    case NPVariantType_String:
        // Null characters read as "" whatever the length says.
        if (!value.value.stringValue.UTF8Characters) return std::string();
        return std::string(value.value.stringValue.UTF8Characters, value.value.stringValue.UTF8Length);
    case NPVariantType_Object:
        return "[object]";
    }
    // Reached only for a type outside those listed.
    return "undefined";
}

// ---- Page objects ---------------------------------------------------------------------------------------------------

namespace
{

struct PageValue {
    std::string text;
    NPObject* child = nullptr; // one reference held while set
};

struct PageObject {
    NPObject header; // first: the object's address is the record's
    std::map<NPIdentifier, PageValue> properties;
};

PageObject* AsPage(NPObject* object)
{
    // Valid only for objects of pageClass, whose header is the first member of the record.
    return reinterpret_cast<PageObject*>(object);
}

NPObject* PageAllocate(NPP, NPClass*)
{
    // nothrow makes a failed allocation answer null, so CreateObject answers null too.
    auto* record = new (std::nothrow) PageObject();
    return record ? &record->header : nullptr;
}

// Runs as the class's deallocate when the last reference goes: each child loses the reference its
// slot held, then the record is freed.
void PageDeallocate(NPObject* object)
{
    PageObject* record = AsPage(object);
    for (auto& entry : record->properties)
        ReleaseObject(entry.second.child);
    delete record;
}

bool PageHasProperty(NPObject* object, NPIdentifier name)
{
    return AsPage(object)->properties.count(name) != 0;
}

bool PageGetProperty(NPObject* object, NPIdentifier name, NPVariant* result)
{
    const auto found = AsPage(object)->properties.find(name);
    if (found == AsPage(object)->properties.end()) return false;
    // A child is handed out with an added reference, which the caller drops with
    // ReleaseVariantValue.
    if (found->second.child) {
        result->type = NPVariantType_Object;
        result->value.objectValue = RetainObject(found->second.child);
        return true;
    }
    *result = StringVariant(found->second.text);
    // False when memory ran out and the copy came back void.
    return result->type == NPVariantType_String;
}

// Only allocate, deallocate, hasProperty and getProperty are filled, so calls, property writes,
// removal, enumeration and construction through the wrappers answer false; SetTextProperty and
// SetObjectProperty are the only ways to change a page object.
NPClass pageClass = {NP_CLASS_STRUCT_VERSION, PageAllocate,    PageDeallocate, nullptr, nullptr, nullptr, nullptr,
                     PageHasProperty,         PageGetProperty, nullptr,        nullptr, nullptr, nullptr};

} // namespace

NPObject* NewPageObject()
{
    return CreateObject(nullptr, &pageClass);
}

void SetTextProperty(NPObject* pageObject, const char* name, const std::string& text)
{
    // Objects of any other class are ignored, since treating them as a page record would be
    // invalid.
    if (!pageObject || pageObject->_class != &pageClass) return;
    // A name seen for the first time gets a new slot; an existing slot is overwritten and its
    // child released.
    PageValue& slot = AsPage(pageObject)->properties[GetStringIdentifier(name)];
    ReleaseObject(slot.child);
    slot.child = nullptr;
    slot.text = text;
}

void SetObjectProperty(NPObject* pageObject, const char* name, NPObject* child)
{
    if (!pageObject || pageObject->_class != &pageClass) return;
    PageValue& slot = AsPage(pageObject)->properties[GetStringIdentifier(name)];
    // Retaining before releasing keeps the child alive when the slot already holds that same
    // child.
    RetainObject(child);
    ReleaseObject(slot.child);
    slot.child = child;
    slot.text.clear();
}

} // namespace kubhost::runtime
