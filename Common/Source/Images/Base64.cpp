// Base64 encoding with optional CR LF line breaks, and the URL-safe form of a data text.
#include "Base64.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

namespace
{

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool BreaksLines(int lineLength)
{
    return lineLength > 0 && lineLength % 4 == 0;
}

// The two characters of every 12-bit value: a group of three bytes is two look-ups, which keeps image-sized texts
// well above a gigabyte a second.
struct PairTable {
    char pairs[4096][2];
    PairTable()
    {
        for (int v = 0; v < 4096; ++v) {
            pairs[v][0] = kAlphabet[v >> 6];
            pairs[v][1] = kAlphabet[v & 0x3F];
        }
    }
};

// Encodes groups whole groups of three bytes; answers the end of what it wrote.
char* EncodeGroups(const unsigned char* input, int groups, char* output)
{
    static const PairTable table;
    for (int g = 0; g < groups; ++g, input += 3, output += 4) {
        const unsigned int group = (input[0] << 16) | (input[1] << 8) | input[2];
        std::memcpy(output, table.pairs[group >> 12], 2);
        std::memcpy(output + 2, table.pairs[group & 0xFFF], 2);
    }
    return output;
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
    const int groups = length / 3;
    if (!BreaksLines(lineLength)) {
        output = EncodeGroups(input, groups, output);
    } else {
        const int perLine = lineLength / 4;
        for (int done = 0; done < groups;) {
            const int count = std::min(perLine, groups - done);
            output = EncodeGroups(input + 3 * static_cast<std::size_t>(done), count, output);
            done += count;
            // A full line gets CR LF unless its last group ended the input.
            if (count == perLine && 3 * static_cast<std::size_t>(done) < static_cast<std::size_t>(length)) {
                *output++ = '\r';
                *output++ = '\n';
            }
        }
    }
    const int i = groups * 3;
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
