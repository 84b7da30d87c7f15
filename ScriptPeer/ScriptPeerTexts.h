// Texts the peer hands to the browser through char**: copies in the browser's memory (the browser frees them with
// its own allocator), made through KubPlugin's export of the browser's allocator. When no memory comes the
// browser's pointer keeps its value.
#pragma once

#include <cstdint>

// The scripting functions' text buffers.
constexpr int kTextBufferSize = 256;

// The allocator the browser hands its texts back to; bound with the functions, null when the plug-in lacks it.
void BindBrowserAllocator(void* plugin);

// A copy of text stored through out.
void HandText(char** out, const char* text);
// A text the player made with new[]: copied and freed; null leaves out as it is.
void HandPlayerText(char** out, char* text);
// count (3 or 6) values widened to double and written with format, however long they come out.
void HandFloats(char** out, const char* format, const float* values, int count);

// Stores the module's function of that name in pointer (null when the module lacks it).
void* FindFunction(void* module, const char* name);
template <typename Function> void BindFunction(Function*& pointer, void* module, const char* name)
{
    pointer = reinterpret_cast<Function*>(FindFunction(module, name));
}
