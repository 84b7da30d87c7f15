// Event text arguments on arbitrary bytes: the "javascript:" call must stay pure ASCII and read back, after the
// browser's percent-decoding, as exactly one string equal to the decoded text.
#include "ScriptCallParser.h"
#include "ScriptText.h"
#include "TextEncoding.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0')); // event texts are C strings

    const std::string url = "javascript:f('" + ScriptStringContent(text.c_str()) + "')";
    for (char c : url)
        if (c < 0x20 || c > 0x7E || c == '#') std::abort();

    script_call::Call call;
    if (!script_call::ParseCall(url, call) || call.arguments.size() != 1) std::abort();
    if (call.arguments[0] != PlayerTextToUtf8(text) || !IsValidUtf8(call.arguments[0])) std::abort();
    if (IsValidUtf8(text) && call.arguments[0] != text) std::abort();
    return 0;
}
