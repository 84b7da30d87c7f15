// The page's arguments to a scripting method: any row, any count, any mix of value types and bytes, through the
// dispatch with the real exported functions and no player (which must then do nothing), and the three conversions
// on their own. Byte 0 picks the row, byte 1 the count; each argument takes a type byte and up to 16 value bytes
// (strings: a length byte and that many characters, which need not end with NUL).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BrowserFuncs.h"
#include "MethodTable.h"
#include "ScriptFunctions.h"
#include "ScriptObject.h"
#include "ScriptObjectDispatch.h"

namespace
{

using Invoker = void (*)(CPlyrCtrl*, const NPVariant*, uint32_t, NPVariant*) noexcept;
const Invoker kInvokers[kub_method::kMethodCount] = {
#define KUB_METHOD_ROW(index_, name_, args_, parameters_, result_, mark_, family_, status_, peerFamily_, meaning_,     \
                       function_, ...)                                                                                 \
    &kub_script::InvokeRow<kub_method::rows::name_, &function_>,
#include "MethodTable.def"
};

void* MemAlloc(uint32_t size)
{
    return std::malloc(size);
}

NPNetscapeFuncs* Browser()
{
    static NPNetscapeFuncs funcs = [] {
        NPNetscapeFuncs f{};
        f.size = sizeof f;
        f.memalloc = MemAlloc;
        return f;
    }();
    return &funcs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetBrowserFuncs(Browser());
    if (size < 2) return 0;
    const int row = data[0] % kub_method::kMethodCount;
    const uint32_t count = data[1] % 13;
    size_t at = 2;
    // Every string's characters get their own block, so a read past its length is caught.
    std::vector<std::unique_ptr<char[]>> texts;
    std::vector<NPVariant> args(count);
    for (NPVariant& arg : args) {
        std::memset(&arg, 0, sizeof arg);
        const uint8_t type = at < size ? data[at++] : 0;
        arg.type = static_cast<NPVariantType>(type % 8); // 7 is no type at all
        if (arg.type == NPVariantType_String) {
            const size_t length = at < size ? data[at++] : 0;
            const size_t available = at < size ? size - at : 0;
            const size_t taken = length < available ? length : available;
            texts.emplace_back(new char[taken ? taken : 1]);
            std::memcpy(texts.back().get(), data + at, taken);
            at += taken;
            arg.value.stringValue.UTF8Characters = (type & 0x80) ? nullptr : texts.back().get();
            arg.value.stringValue.UTF8Length = static_cast<uint32_t>(taken);
        } else if (arg.type != NPVariantType_Object) {
            const size_t taken = size - at < sizeof arg.value ? size - at : sizeof arg.value;
            std::memcpy(&arg.value, data + at, taken);
            at += taken;
        }
        std::unique_ptr<char[]> text(NPVariantToPChar(arg));
        NPVariantToInt32(arg);
        NPVariantToFloat(arg);
    }
    NPVariant result;
    kInvokers[row](nullptr, args.data(), count, &result);
    if (result.type == NPVariantType_String) std::free(const_cast<NPUTF8*>(result.value.stringValue.UTF8Characters));
    return 0;
}
