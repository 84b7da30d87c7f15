// Base64 text from the page decoded into bytes: inline images such as a backdrop given as a data text.
#include "ImageExport.h"
#include "TextureManager.h"

#include <climits>
#include <cstring>
#include <new>

int decode_char(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return 0;
}

int decode(const char* text, uint8_t* out, int count, int outLength)
{
    if (!text || !out || count <= 0 || outLength <= 0) return 0;
    const size_t end = std::strlen(text);
    int written = 0;
    // Bytes go out one after another and each is checked against the room left, so a group padded in the middle
    // ("AA=A") or a text longer than its count promised never writes past the buffer.
    auto put = [&](int value) {
        if (written < outLength) out[written++] = uint8_t(value);
    };
    size_t i = 0;
    while (i < size_t(count)) {
        if (text[i] == '\r') ++i;
        if (text[i] == '\n') ++i;
        if (end - i < 4) break;
        const char* g = text + i;
        const int a = decode_char(g[0]), b = decode_char(g[1]), c = decode_char(g[2]), d = decode_char(g[3]);
        put(a * 4 + b / 16);
        if (g[2] != '=') put((b * 16 + c / 4) & 0xFF);
        if (g[3] != '=') put((c * 64 + d) & 0xFF);
        i += 4;
    }
    return written;
}

void TextureManager::GetRawBitsFromBase64(const char* text, uint8_t** bytes, int32_t* length)
{
    if (!bytes || !length) return;
    *bytes = nullptr;
    *length = 0;
    if (!text) return;
    const size_t size = std::strlen(text);
    if (size <= 3 || size > size_t(INT_MAX)) return;
    size_t count = size;
    if (text[size - 3] == '=')
        count = size - 3;
    else if (text[size - 2] == '=')
        count = size - 2;
    else if (text[size - 1] == '=')
        count = size - 1;
    const size_t capacity = count * 3 / 4;
    if (capacity == 0) return;
    uint8_t* out = new (std::nothrow) uint8_t[capacity];
    if (!out) return;
    // The length is what was decoded: line breaks make the character count promise more bytes than the text holds.
    const int written = decode(text, out, int(count), int(capacity));
    if (written == 0) {
        delete[] out;
        return;
    }
    *bytes = out;
    *length = written;
}
