// Base64 text from the page into bytes: the alphabet and its URL-safe letters, padding, line breaks, and hostile
// texts that must never write past the buffer or hand back bytes that were not decoded.
#include "ImageExport.h"
#include "TextureManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

// The decoded bytes as a string; "<null>" when no buffer came back. The buffer is exactly as long as reported, so
// the address sanitizer sees any write past it.
std::string Decoded(const char* text)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(1);
    int32_t length = -1;
    TextureManager::GetRawBitsFromBase64(text, &bytes, &length);
    std::unique_ptr<uint8_t[]> owned(bytes);
    if (!bytes) return length == 0 ? "<null>" : "<null with length " + std::to_string(length) + ">";
    return std::string(reinterpret_cast<const char*>(bytes), size_t(length));
}

} // namespace

TEST(Base64Decode, TextsDecodeToTheirBytes)
{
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
        std::memset(out, 0xEE, sizeof out);
        EXPECT_EQ(decode(c.text, out, c.count, c.outLength), c.written) << c.name;
        for (int i = c.written; i < int(sizeof out); ++i)
            ASSERT_EQ(out[i], 0xEE) << c.name << ": byte " << i << " written";
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(c.written)),
                  std::string("abcdef").substr(0, size_t(c.written)))
            << c.name;
    }
    uint8_t out[4];
    EXPECT_EQ(decode(nullptr, out, 4, 4), 0);
    EXPECT_EQ(decode("YWJj", nullptr, 4, 4), 0);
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
        EXPECT_EQ(decode_char(c.c), c.value) << "character " << int(static_cast<unsigned char>(c.c));
}
