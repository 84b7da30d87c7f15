// The element's scripting object for browsers with the scripting runtime: the class record whose callbacks the
// browser calls on the instance record (PluginObject), and the conversions between the page's values and the C
// types of the exported scripting functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KubNPAPI.h"

// The class record handed to the browser's object factory when an instance is made.
NPClass* getPluginClass();

// ---- The class's callbacks (the browser reaches them through getPluginClass) ----
// A new instance record with madeByNPRuntime set; the first one of the process interns the method and property
// names through the browser. Null when memory runs out.
NPObject* pluginAllocate(NPP instance, NPClass* aClass);
void pluginDeallocate(NPObject* object); // destroys the record once its reference count is 0
void pluginInvalidate(NPObject* object); // nothing
bool pluginHasMethod(NPObject* object, NPIdentifier name);
// Runs the method named by name. False when the instance is gone (no player); otherwise true, with the result void
// unless the method ran (or its result is given without its text) and the result could be handed over.
bool pluginInvoke(NPObject* object, NPIdentifier name, const NPVariant* args, uint32_t argCount, NPVariant* result);
bool pluginInvokeDefault(NPObject* object, const NPVariant* args, uint32_t argCount, NPVariant* result);
bool pluginHasProperty(NPObject* object, NPIdentifier name); // true only for "NULL"
bool pluginGetProperty(NPObject* object, NPIdentifier name, NPVariant* result);
bool pluginSetProperty(NPObject* object, NPIdentifier name, const NPVariant* value);
bool pluginRemoveProperty(NPObject* object, NPIdentifier name);
bool pluginEnumeration(NPObject* object, NPIdentifier** value, uint32_t* count);
bool pluginConstruct(NPObject* object, const NPVariant* args, uint32_t argCount, NPVariant* result);

// ---- Conversions of the page's values ----
// A new[] NUL-terminated copy of a string value (cut at an embedded NUL, the rest zero-filled); null for any other
// value, a string without characters, or when memory runs out. The caller frees it with delete[].
char* NPVariantToPChar(const NPVariant& value);
// A string read as atof would read it; numbers and booleans rounded to single precision; anything else 0.
float NPVariantToFloat(const NPVariant& value);
// A string read as atoi would read it; a double truncated toward zero to 64 bits, of which the low 32 bits count
// (NaN and values outside 64 bits give 0); a boolean 0 or 1; anything else 0.
int32_t NPVariantToInt32(const NPVariant& value);

// ---- Texts for the page ----
// The longest text a page value can carry: its length and the terminator must fit the 32-bit size the browser's
// allocator takes.
constexpr size_t kMaxPageTextLength = 0xFFFFFFFEu;
// The length of the longest prefix of text (length bytes) that is at most limit bytes and ends on a UTF-8
// character boundary.
size_t CutAtCharBoundary(const char* text, size_t length, size_t limit);
// Copies the text (length bytes, cut to kMaxPageTextLength at a character boundary) into a block from the browser's
// allocator and makes result a string value owning it. False, with result untouched, when the browser gives no
// block.
bool HandTextToPage(const char* text, size_t length, NPVariant* result);
