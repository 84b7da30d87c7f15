#include "Base64.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

// Encodes into a buffer with a guard area behind it, checking that nothing is written past the computed length.
std::string Encode(const std::string& input, int lineLength, const char* name)
{
    const int length = EncodedBase64Length(static_cast<int>(input.size()), lineLength);
    std::vector<char> buffer(length + 16, '#');
    encodeb64(reinterpret_cast<const unsigned char*>(input.data()), buffer.data(), static_cast<int>(input.size()),
              lineLength);
    for (std::size_t i = length; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '#') << name << ": written past the end at " << i;
    return std::string(buffer.data(), length);
}

} // namespace

TEST(Base64, Rfc4648Vectors)
{
    struct Case {
        std::string input, expected;
    };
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
