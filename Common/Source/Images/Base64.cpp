// Base64: encoding with optional CR LF line breaks, the URL-safe form of a data text, and decoding.
// Sections: encoding - decoding.
#include "Base64.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

// ---- Encoding -------------------------------------------------------------------------------------------------------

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

// ---- Decoding -------------------------------------------------------------------------------------------------------

namespace
{

// For each of a group's four places, every character's six bits already shifted to their place in the group's 24
// bits; kNotQuick marks the characters a group must not hold to be decoded whole at once: padding, CR, LF and the
// terminator. Any other character outside the alphabet is 0.
constexpr uint32_t kNotQuick = 1u << 31;

int SixBits(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return 0;
}

struct DecodeTable {
    uint32_t place[4][256];
    DecodeTable()
    {
        for (int c = 0; c < 256; ++c) {
            const bool quick = c != '=' && c != '\r' && c != '\n' && c != '\0';
            for (int p = 0; p < 4; ++p)
                place[p][c] = uint32_t(SixBits(static_cast<unsigned char>(c))) << (18 - 6 * p) | (quick ? 0 : kNotQuick);
        }
    }
};

const DecodeTable& Table()
{
    static const DecodeTable table;
    return table;
}

} // namespace

namespace base64
{

int decode_char(char c)
{
    return SixBits(static_cast<unsigned char>(c));
}

int decode(const char* text, uint8_t* out, int count, int outLength)
{
    if (!text || !out || count <= 0 || outLength <= 0) return 0;
    const size_t end = std::strlen(text);
    const size_t room = size_t(outLength);
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const DecodeTable& table = Table();
    size_t written = 0;
    // Bytes go out one after another and each is checked against the room left, so a group padded in the middle
    // ("AA=A") or a text longer than its count promised never writes past the buffer.
    auto put = [&](int value) {
        if (written < room) out[written++] = uint8_t(value);
    };
    size_t i = 0;
    while (i < size_t(count)) {
        // The common case at full speed: a group of four alphabet characters, with room for all its three bytes.
        while (i < size_t(count) && end - i >= 4 && room - written >= 3) {
            const uint32_t group = table.place[0][t[i]] | table.place[1][t[i + 1]] | table.place[2][t[i + 2]] |
                                   table.place[3][t[i + 3]];
            if (group & kNotQuick) break;
            out[written] = uint8_t(group >> 16);
            out[written + 1] = uint8_t(group >> 8);
            out[written + 2] = uint8_t(group);
            written += 3;
            i += 4;
        }
        if (i >= size_t(count)) break;
        // Any other group, one at a time.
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
    return int(written);
}

} // namespace base64
