// The browser's half of the scripting runtime: interned identifiers, the browser's memory, object life times by
// reference count, calls on objects through their class, and the values the page hands out. Identifiers are
// process-wide and live as long as the process, as a browser's do.
#pragma once

#include "KubNPAPI.h"

#include <cstdint>
#include <string>

namespace kubhost::runtime
{

// ---- Identifiers ----
NPIdentifier GetStringIdentifier(const NPUTF8* name); // null for a null name
void GetStringIdentifiers(const NPUTF8** names, int32_t count, NPIdentifier* identifiers);
NPIdentifier GetIntIdentifier(int32_t value);
bool IdentifierIsString(NPIdentifier identifier);
// A copy of the name from MemAlloc (the caller frees it with MemFree); null for an integer identifier.
NPUTF8* UTF8FromIdentifier(NPIdentifier identifier);
int32_t IntFromIdentifier(NPIdentifier identifier); // 0 for a string identifier
std::string NameOf(NPIdentifier identifier);        // "" for an integer or null identifier

// ---- Memory the browser hands out and takes back ----
void* MemAlloc(uint32_t size);
void MemFree(void* block);

// ---- Objects ----
// A new object of the class with one reference: made by the class's allocate when it has one.
NPObject* CreateObject(NPP npp, NPClass* objectClass);
NPObject* RetainObject(NPObject* object);
// Drops one reference; the last one deallocates the object through its class.
void ReleaseObject(NPObject* object);
// Objects made by CreateObject and not yet deallocated.
long LiveObjects();

bool Invoke(NPP npp, NPObject* object, NPIdentifier method, const NPVariant* args, uint32_t count, NPVariant* result);
bool InvokeDefault(NPP npp, NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result);
bool GetProperty(NPP npp, NPObject* object, NPIdentifier name, NPVariant* result);
bool SetProperty(NPP npp, NPObject* object, NPIdentifier name, const NPVariant* value);
bool RemoveProperty(NPP npp, NPObject* object, NPIdentifier name);
bool HasProperty(NPP npp, NPObject* object, NPIdentifier name);
bool HasMethod(NPP npp, NPObject* object, NPIdentifier name);
bool Enumerate(NPP npp, NPObject* object, NPIdentifier** names, uint32_t* count);
bool Construct(NPP npp, NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result);

// ---- Values ----
// Frees a string's characters (MemFree) or drops an object's reference; the value becomes void.
void ReleaseVariantValue(NPVariant* value);
// A string value whose characters come from MemAlloc; void when memory runs out.
NPVariant StringVariant(const std::string& text);
// The page's text form of a value, as a script would print it: undefined, null, true, 42, 0.1, the string itself.
std::string DisplayText(const NPVariant& value);

// ---- Page objects ----
// A plain script object holding named text values and child objects (window.location.href and the like).
NPObject* NewPageObject();
void SetTextProperty(NPObject* pageObject, const char* name, const std::string& text);
// The child gains a reference held by the parent.
void SetObjectProperty(NPObject* pageObject, const char* name, NPObject* child);

} // namespace kubhost::runtime
