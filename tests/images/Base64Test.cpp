// Base64 both ways: encoding with line breaks and lengths near the int limit, the URL-safe form, and base64 text
// from the page into bytes: the alphabet and its URL-safe letters, padding, line breaks, and hostile texts that must
// never write past the buffer or hand back bytes that were not decoded.
#include "Base64.h"
#include "TextureManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Encodes into a buffer with a guard area behind it, checking that nothing is written past the computed length.
std::string Encode(const std::string& input, int lineLength, const char* name)
{
    // The guard is 16 '#' characters past the computed length; any one that changes means
    // encodeb64 wrote more than EncodedBase64Length allowed for.
    const int length = EncodedBase64Length(static_cast<int>(input.size()), lineLength);
    std::vector<char> buffer(length + 16, '#');
    encodeb64(reinterpret_cast<const unsigned char*>(input.data()), buffer.data(), static_cast<int>(input.size()),
              lineLength);
    for (std::size_t i = length; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '#') << name << ": written past the end at " << i;
    // Only the first length characters are returned, so the comparison covers the text itself and
    // the guard check covers everything after it.
    return std::string(buffer.data(), length);
}

// The decoded bytes as a string; "<null>" when no buffer came back. The buffer is exactly as long as reported, so
// the address sanitizer sees any write past it.
std::string Decoded(const char* text)
{
    // The pointer starts non-null and the length at -1, so "<null>" comes back only when the call
    // really set the pointer to null and the length to 0.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(1);
    int32_t length = -1;
    TextureManager::GetRawBitsFromBase64(text, &bytes, &length);
    std::unique_ptr<uint8_t[]> owned(bytes);
    if (!bytes) return length == 0 ? "<null>" : "<null with length " + std::to_string(length) + ">";
    return std::string(reinterpret_cast<const char*>(bytes), size_t(length));
}

} // namespace

// ---- Encoding -------------------------------------------------------------------------------------------------------

TEST(Base64, Rfc4648Vectors)
{
    struct Case {
        std::string input, expected;
    };
    // The last two cases cover the two letters past 'z' and '9' and an input of zero bytes; each
    // line ends padded with '=' to a group of four when the input is not a multiple of 3 bytes.
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"},
                          {"\xfb\xff", "+/8="},
                          {std::string("\0\0\0", 3), "AAAA"}};
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.input, 0, c.input.c_str()), c.expected) << "\"" << c.input << "\"";
}

TEST(Base64, LineBreaks)
{
    struct Case {
        const char* name;
        std::string input;
        int lineLength;
        std::string expected;
    };
    // Breaks are CR LF and never follow the last line. A line length that is not a multiple of 4,
    // is negative or is longer than the text gives one unbroken line, as the last three cases
    // expect.
    const Case cases[] = {
        {"six bytes, lines of 4", "foobar", 4, "Zm9v\r\nYmFy"},
        {"seven bytes, lines of 4", "foobarb", 4, "Zm9v\r\nYmFy\r\nYg=="},
        {"lines of 8", "foobarfoobarfoo", 8, "Zm9vYmFy\r\nZm9vYmFy\r\nZm9v"},
        {"input ends exactly at a line", "foobarfoobar", 8, "Zm9vYmFy\r\nZm9vYmFy"},
        {"line length not a multiple of 4", "foobarfoobar", 6, "Zm9vYmFyZm9vYmFy"},
        {"negative line length", "foobar", -4, "Zm9vYmFy"},
        {"line longer than the output", "foobar", 76, "Zm9vYmFy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.input, c.lineLength, c.name), c.expected) << c.name;
}

TEST(Base64, NothingWrittenForEmptyInput)
{
    // The '#' guard stays whole only if nothing is written for a length of 0, a negative length or
    // a null input.
    char output[4] = {'#', '#', '#', '#'};
    const unsigned char input[1] = {'x'};
    encodeb64(input, output, 0, 0);
    encodeb64(input, output, -3, 0);
    encodeb64(nullptr, output, 1, 0);
    EXPECT_EQ(std::string(output, 4), "####");
    EXPECT_EQ(EncodedBase64Length(0, 4), 0);
}

// Near the largest int the count must be exact up to the limit and refused beyond it, never wrapped or negative.
TEST(Base64, EncodedLengthNearTheIntLimit)
{
    struct Case {
        const char* name;
        int length;
        int lineLength;
        int expected;
    };
    // Each pair is the largest input that still fits in an int and one byte more. For lines of 76:
    // 1569314973 bytes make 523104991 groups, or 2092419964 characters, on 27531842 lines joined
    // by 27531841 CR LF pairs (55063682 characters), 2147483646 in all. With no breaks, 1610612733
    // bytes are 536870911 groups, 2147483644 characters; one byte more needs 2147483648 and gives
    // -1.
    const Case cases[] = {
        {"negative length", -5, 76, 0},
        {"one byte", 1, 76, 4},
        {"one full line of 76", 57, 76, 76},
        {"one byte into the second line", 58, 76, 82},
        {"largest that fits, no breaks", 1610612733, 0, 2147483644},
        {"one byte more, no breaks", 1610612734, 0, -1},
        {"largest that fits, lines of 76", 1569314973, 76, 2147483646},
        {"one byte more, lines of 76", 1569314974, 76, -1},
        {"largest that fits, lines of 4", 1073741823, 4, 2147483644},
        {"one byte more, lines of 4", 1073741824, 4, -1},
        {"largest int, no breaks", INT_MAX, 0, -1},
        {"largest int, lines of 4 (exactly 2^32 characters)", INT_MAX, 4, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodedBase64Length(c.length, c.lineLength), c.expected) << c.name;
}

TEST(Base64, MakeWebSafeBase64)
{
    struct Case {
        const char* name;
        std::string text, expected;
    };
    // Only the characters after the first "base64," change, '+' to '-' and '/' to '_'. Text before
    // the marker, or a text with no marker, is returned as it is.
    const Case cases[] = {
        {"data text", "data:image/png;base64,ab+/cd+/==", "data:image/png;base64,ab-_cd-_=="},
        {"before the marker unchanged", "a+b/c;base64,+/", "a+b/c;base64,-_"},
        {"only the first marker counts", "x/base64,/base64,+", "x/base64,_base64,-"},
        {"no marker", "ab+/cd==", "ab+/cd=="},
        {"marker at the end", "data:;base64,", "data:;base64,"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeWebSafeBase64(c.text), c.expected) << c.name;
}

// ---- Decoding -------------------------------------------------------------------------------------------------------

TEST(Base64Decode, TextsDecodeToTheirBytes)
{
    // Each case decodes through GetRawBitsFromBase64 into a buffer of exactly the reported length;
    // "<null>" stands for a null buffer with length 0.
    const struct {
        const char* name;
        const char* text;
        std::string bytes;
    } cases[] = {
        {"three bytes", "YWJj", "abc"},
        {"two bytes", "YWI=", "ab"},
        {"one byte", "YQ==", "a"},
        {"groups", "YWJjZGVmZ2g=", "abcdefgh"},
        {"CR LF between groups", "YWJj\r\nZGVm\r\nZ2g=", "abcdefgh"},
        {"LF alone between groups", "YWJj\nZGVm", "abcdef"},
        {"CR LF after the last group", "YWJjZGVm\r\n", "abcdef"},
        {"URL-safe letters", "-_-_", "\xfb\xff\xbf"},
        {"standard letters", "+/+/", "\xfb\xff\xbf"},
        {"every value", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4v",
         std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
                     "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f"
                     "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2a\x2b\x2c\x2d\x2e\x2f",
                     48)},
        {"characters outside the alphabet count as 0", "!!!!", std::string(3, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decoded(c.text), c.bytes) << c.name;
}

TEST(Base64Decode, HostileTextsNeverWritePastTheBuffer)
{
    // A text shorter than one group gives no buffer. A lone CR, then a lone LF, is skipped before
    // a group, so other line breaks count as group characters of value 0. Trace "YW\r\nJj": the
    // group Y W CR LF has values 24, 22, 0, 0, giving 24*4+22/16 = 97 ('a'), (22*16) & 0xFF = 0x60
    // and 0; the two characters left make no group.
    const struct {
        const char* name;
        const char* text;
        std::string bytes;
    } cases[] = {
        {"null", nullptr, "<null>"},
        {"empty", "", "<null>"},
        {"three characters", "YWJ", "<null>"},
        {"only padding", "====", "<null>"},
        {"padding inside the last group", "AA=A", std::string(1, '\0')},
        {"padding inside an earlier group", "YQ==YWJj", "aabc"},
        {"one character after the groups", "YWJjY", "abc"},
        {"line breaks only: one CR LF skipped, the rest a group", "\r\n\r\n\r\n", std::string(3, '\0')},
        {"CRs only", "\r\r\r\r\r\r", std::string(3, '\0')},
        {"padding third from the end", "YWJjY=AA", "abc"},
        {"group cut by a line break", "YW\r\nJj", std::string("a\x60\x00", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decoded(c.text), c.bytes) << c.name;
}

TEST(Base64Decode, DecodeStopsAtTheOutputLength)
{
    // count limits how many characters of the text a group may start within, outLength how many
    // bytes may be written; written is the byte count the call returns.
    const struct {
        const char* name;
        const char* text;
        int count;
        int outLength;
        int written;
    } cases[] = {
        {"room for all", "YWJjZGVm", 8, 6, 6},
        {"room for four", "YWJjZGVm", 8, 4, 4},
        {"count shorter than the text", "YWJjZGVm", 4, 6, 3},
        {"count longer than the text", "YWJj", 400, 6, 3},
        {"no room", "YWJj", 4, 0, 0},
        {"no count", "YWJj", 0, 6, 0},
    };
    for (const auto& c : cases) {
        uint8_t out[16];
        // Filling with 0xEE lets the loop below find any byte written past the returned count.
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(base64::decode(c.text, out, c.count, c.outLength), c.written) << c.name;
        for (int i = c.written; i < int(sizeof out); ++i)
            ASSERT_EQ(out[i], 0xEE) << c.name << ": byte " << i << " written";
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(c.written)),
                  std::string("abcdef").substr(0, size_t(c.written)))
            << c.name;
    }
    uint8_t out[4];
    // A null text or a null output decodes nothing and returns 0.
    EXPECT_EQ(base64::decode(nullptr, out, 4, 4), 0);
    EXPECT_EQ(base64::decode("YWJj", nullptr, 4, 4), 0);
}

TEST(Base64Decode, CharacterValues)
{
    const struct {
        char c;
        int value;
    } cases[] = {
        {'A', 0},  {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52}, {'9', 61}, {'+', 62},   {'-', 62},
        {'/', 63}, {'_', 63}, {'=', 0},  {'*', 0},  {'\0', 0}, {'\r', 0}, {'\xff', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base64::decode_char(c.c), c.value) << "character " << int(static_cast<unsigned char>(c.c));
}

// The decoder takes whole groups of alphabet characters at once and everything else a group at a time; texts mixing
// both, cut at any count and decoded into any room, must give what decoding every group on its own gives.
TEST(Base64Decode, MixedTextsDecodeAsGroupByGroup)
{
    // Reference decoder: before each group it skips one CR and then one LF, stops when fewer than
    // four characters are left in the whole text, and lets count only bound where a group may
    // start, so with count 1 "YWJj" still gives three bytes.
    auto byGroups = [](const std::string& text, int count, int outLength, std::vector<uint8_t>& out) {
        auto value = [](char c) { return base64::decode_char(c); };
        size_t i = 0;
        int written = 0;
        auto put = [&](int v) {
            // Bytes past outLength are dropped, so written never exceeds outLength while the loop
            // goes on reading.
            if (written < outLength) out[size_t(written++)] = uint8_t(v);
        };
        while (i < size_t(count)) {
            if (text[i] == '\r') ++i;
            if (text[i] == '\n') ++i;
            if (text.size() - i < 4) break;
            const int a = value(text[i]), b = value(text[i + 1]), c = value(text[i + 2]), d = value(text[i + 3]);
            put(a * 4 + b / 16);
            // '=' in the third place drops the group's second byte and '=' in the fourth its
            // third; the first byte is always written.
            if (text[i + 2] != '=') put((b * 16 + c / 4) & 0xFF);
            if (text[i + 3] != '=') put((c * 64 + d) & 0xFF);
            i += 4;
        }
        return written;
    };
    const char alphabet[] = "AZaz09+/-_QUJD";
    const char odd[] = "=\r\n!\x80 ";
    uint32_t seed = 12345;
    // A fixed seed makes every run draw the same 3000 texts, so a failure repeats.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const uint32_t length = next(90);
        // Mostly alphabet, with a few odd characters where they may break a group.
        for (uint32_t k = 0; k < length; ++k)
            text += next(8) == 0 ? odd[next(sizeof odd - 1)] : alphabet[next(sizeof alphabet - 1)];
        // count may reach seven past the text, so ends beyond the terminator are tried as well.
        const int count = int(next(length + 8));
        const int outLength = int(next(80));
        // Both buffers carry four 0xEE bytes past outLength and are compared whole, so a write
        // past the room shows up as a difference.
        std::vector<uint8_t> expected(size_t(outLength) + 4, 0xEE), got(size_t(outLength) + 4, 0xEE);
        const int wanted = byGroups(text, count, outLength, expected);
        EXPECT_EQ(base64::decode(text.c_str(), got.data(), count, outLength), wanted) << text << " count " << count;
        EXPECT_EQ(got, expected) << text << " count " << count << " room " << outLength;
    }
}
