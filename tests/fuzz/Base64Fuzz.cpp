// Base64 decoding of page text: the input as a NUL-terminated text, decoded whole and into a small buffer whose
// size the first byte picks, so that every write is seen by the sanitizers against the exact room.
#include "Base64.h"
#include "TextureManager.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int room = data[0] % 16;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    uint8_t* bytes = nullptr;
    int32_t length = 0;
    TextureManager::GetRawBitsFromBase64(text.c_str(), &bytes, &length);
    delete[] bytes;

    std::unique_ptr<uint8_t[]> out(new uint8_t[size_t(room) + 1]);
    base64::decode(text.c_str(), out.get(), int(text.size()), room);
    return 0;
}
