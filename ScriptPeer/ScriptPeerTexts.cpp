// Texts for the browser, in the browser's memory.
#include "ScriptPeerTexts.h"

#include "Bundle.h"
#include "ScriptPeerNames.h"

#include <cstdio>
#include <cstring>

namespace
{

void* (*browserMemAlloc)(uint32_t) = nullptr;

// A block of size bytes from the browser, or null.
char* BrowserBlock(size_t size)
{
    if (!browserMemAlloc || size > UINT32_MAX) return nullptr;
    return static_cast<char*>(browserMemAlloc(static_cast<uint32_t>(size)));
}

} // namespace

void* FindFunction(void* module, const char* name)
{
    return ModuleFunction(module, name);
}

void BindBrowserAllocator(void* plugin)
{
    BindFunction(browserMemAlloc, plugin, kBrowserMemAllocExport);
}

void HandText(char** out, const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = BrowserBlock(length + 1);
    if (!copy) return;
    std::memcpy(copy, text, length + 1);
    *out = copy;
}

void HandPlayerText(char** out, char* text)
{
    if (!text) return;
    HandText(out, text);
    delete[] text;
}

void HandFloats(char** out, const char* format, const float* values, int count)
{
    // Six values near the float range take over 256 characters: the text is measured first and written in full.
    auto print = [&](char* into, size_t size) {
        if (count == 6)
            return std::snprintf(into, size, format, double(values[0]), double(values[1]), double(values[2]),
                                 double(values[3]), double(values[4]), double(values[5]));
        return std::snprintf(into, size, format, double(values[0]), double(values[1]), double(values[2]));
    };
    const int length = print(nullptr, 0);
    if (length < 0) return;
    char* text = BrowserBlock(size_t(length) + 1);
    if (!text) return;
    print(text, size_t(length) + 1);
    *out = text;
}
