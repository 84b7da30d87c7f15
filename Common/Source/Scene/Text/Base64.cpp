// Base64 encoding with optional CR LF line breaks, and the URL-safe form of a data text.
#include "Base64.h"

#include <climits>
#include <cstddef>

namespace
{

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool BreaksLines(int lineLength)
{
    return lineLength > 0 && lineLength % 4 == 0;
}

} // namespace

int EncodedBase64Length(int length, int lineLength)
{
    if (length <= 0) return 0;
    // Counted in size_t: four characters for three bytes outgrow an int from about 1.6 GB of input.
    const std::size_t characters = (static_cast<std::size_t>(length) + 2) / 3 * 4;
    const std::size_t breaks = BreaksLines(lineLength) ? (characters - 1) / static_cast<std::size_t>(lineLength) : 0;
    const std::size_t total = characters + breaks * 2;
    return total <= static_cast<std::size_t>(INT_MAX) ? static_cast<int>(total) : -1;
}

void encodeb64(const unsigned char* input, char* output, int length, int lineLength)
{
    if (!input || !output || length <= 0) return;
    int column = 0;
    int i = 0;
    for (; length - i >= 3; i += 3) { // i + 3 would overflow an int near the largest lengths
        const unsigned int group = (input[i] << 16) | (input[i + 1] << 8) | input[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            *output++ = kAlphabet[(group >> shift) & 0x3F];
        column += 4;
        if (BreaksLines(lineLength) && column == lineLength && i + 3 < length) {
            *output++ = '\r';
            *output++ = '\n';
            column = 0;
        }
    }
    const int left = length - i;
    if (left > 0) {
        unsigned int group = input[i] << 16;
        if (left == 2) group |= input[i + 1] << 8;
        *output++ = kAlphabet[(group >> 18) & 0x3F];
        *output++ = kAlphabet[(group >> 12) & 0x3F];
        *output++ = left == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        *output++ = '=';
    }
}

std::string MakeWebSafeBase64(const std::string& text)
{
    static const std::string kMarker = "base64,";
    std::string out = text;
    const std::size_t marker = out.find(kMarker);
    if (marker == std::string::npos) return out;
    for (std::size_t i = marker + kMarker.size(); i < out.size(); ++i) {
        if (out[i] == '+')
            out[i] = '-';
        else if (out[i] == '/')
            out[i] = '_';
    }
    return out;
}
