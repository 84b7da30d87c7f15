#include "StringUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// "表" and "示" in Shift-JIS; the second byte of "表" is '\'.
const std::string kHyo = "\x95\x5c";
const std::string kJi = "\x8e\xa6";

} // namespace

TEST(StringUtil, IsLeadByte)
{
    struct Case {
        int byte;
        bool lead;
    };
    const Case cases[] = {{'a', false},  {0x5C, false}, {0x80, false}, {0x81, true}, {0x9F, true},
                          {0xA0, false}, {0xDF, false}, {0xE0, true},  {0xFC, true}, {0xFD, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isleadbyte(c.byte), c.lead) << std::hex << c.byte;
    EXPECT_TRUE(isleadbyte(static_cast<char>(0x95))) << "a byte passed as a signed char";
}

TEST(StringUtil, CopyNameCutNeverSplitsACharacter)
{
    struct Case {
        const char* name;
        const char* text;
        size_t size;
        std::string expected;
    };
    const Case cases[] = {
        {"fits", "wall", 16, "wall"},
        {"exactly fits", "abcdefghijklmno", 16, "abcdefghijklmno"},
        {"ASCII cut", "abcdefghijklmnopq", 16, "abcdefghijklmno"},
        {"UTF-8 cut before a three-byte character", "abcdefghijklmn\xe5\xa3\x81", 16, "abcdefghijklmn"},
        {"UTF-8 whole characters kept", "\xe5\xa3\x81\xe5\xa3\x81", 6, "\xe5\xa3\x81"},
        {"Shift-JIS cut before a double-byte character", "abcdefghijklmn\x95\xc7", 16, "abcdefghijklmn"},
        {"Shift-JIS second byte like a UTF-8 lead", "\x95\xc7\x95\xc7\x95\xc7", 5, "\x95\xc7\x95\xc7"},
        {"null", nullptr, 4, ""},
        {"one byte field", "abc", 1, ""},
    };
    for (const Case& c : cases) {
        char field[17];
        std::memset(field, 'Z', sizeof field);
        CopyNameCut(field, c.size, c.text);
        EXPECT_EQ(std::string(field), c.expected) << c.name;
        for (size_t i = std::strlen(field); i < c.size; ++i)
            EXPECT_EQ(field[i], '\0') << c.name << " byte " << i;
        EXPECT_EQ(field[c.size], 'Z') << c.name << ": wrote past the field";
    }
}

TEST(StringUtil, StrICmp)
{
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"equal ignoring case", "Room.KUB", "room.kub", 0},
        {"both empty", "", "", 0},
        {"first empty", "", "a", -1},
        {"second empty", "a", "", 1},
        {"ordered", "apple", "Banana", -1},
        {"reversed", "b", "A", 1},
    };
    for (const Case& c : cases) {
        const int r = StrICmp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.name;
    }
}

TEST(StringUtil, SwapCharAndMbsSwapLeaveSecondBytesAlone)
{
    // "表\x" with '\' as a separator: only the backslash that is a character of its own changes.
    const std::string input = kHyo + "\\x";
    const std::string expected = kHyo + "/x";

    std::string swapped = input;
    SwapCharOfString(swapped, '\\', '/');
    EXPECT_EQ(swapped, expected) << "SwapCharOfString on a std::string";

    std::string buffer = input;
    SwapCharOfString(buffer.data(), '\\', '/');
    EXPECT_EQ(buffer, expected) << "SwapCharOfString on a C string";

    std::string mbs = input;
    mymbsswap(mbs.data(), '\\', '/');
    EXPECT_EQ(mbs, expected) << "mymbsswap agrees";
}

TEST(StringUtil, SwapCharOfString)
{
    struct Case {
        const char* name;
        std::string text;
        char from, to;
        std::string expected;
    };
    const Case cases[] = {
        {"every occurrence", "a\\b\\c", '\\', '/', "a/b/c"},
        {"slash to colon", "/tmp/a", '/', ':', ":tmp:a"},
        {"UTF-8 before a slash", "\xe3\x81\x82/b", '/', ':', "\xe3\x81\x82:b"},
        // "\xe3\x81\x82" (a hiragana in UTF-8) read as Shift-JIS pairs would swallow the backslash after it.
        {"UTF-8 before a backslash", "\xe3\x81\x82\\b", '\\', '/', "\xe3\x81\x82/b"},
        {"UTF-8 folder and name", "d\xe3\x81\x82\\\xe3\x81\x82\\", '\\', '/', "d\xe3\x81\x82/\xe3\x81\x82/"},
        {"Shift-JIS text keeps its second bytes", "d\\" + kJi + kHyo, '\\', '/', "d/" + kJi + kHyo},
        {"lead byte at the end", "a\x95", '\\', '/', "a\x95"},
        {"nothing to swap", "abc", 'x', 'y', "abc"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        SwapCharOfString(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.name;
        std::string buffer = c.text;
        SwapCharOfString(buffer.data(), c.from, c.to);
        EXPECT_EQ(buffer, c.expected) << c.name << " (C string)";
    }
    char cut[] = "a/b/c";
    SwapCharOfString(cut, '/', '\0');
    EXPECT_STREQ(cut, "a") << "a swap to 0 ends the C string";
    SwapCharOfString(static_cast<char*>(nullptr), 'a', 'b');
}

TEST(StringUtil, MbsSwap)
{
    struct Case {
        const char* name;
        std::string text;
        unsigned short from, to;
        std::string expected;
    };
    const Case cases[] = {
        {"one-byte characters", "a\\b\\c", '\\', '/', "a/b/c"},
        {"double-byte characters", "a" + kHyo + "b" + kHyo, 0x955C, 0x8EA6, "a" + kJi + "b" + kJi},
        {"single to double refused", "a\\b", '\\', 0x8EA6, "a\\b"},
        {"double to single refused", "a" + kHyo, 0x955C, '/', "a" + kHyo},
        {"second byte not matched alone", kHyo, '\\', '/', kHyo},
        {"lead byte at the end stops", "a\\\x95", '\\', '/', "a/\x95"},
        {"replacement by 0 ends the text", "a/b/c", '/', 0, "a"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        mymbsswap(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(StringUtil, FormatString)
{
    EXPECT_EQ(FormatString("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    EXPECT_EQ(FormatString(nullptr), "");
    EXPECT_EQ(FormatString("%s", ""), "");
    for (std::size_t length : {255u, 256u, 257u, 511u, 512u, 513u, 5000u}) {
        const std::string longText(length, 'q');
        EXPECT_EQ(FormatString("%s", longText.c_str()), longText) << length << " characters";
        EXPECT_EQ(FormatString("<%s>", longText.c_str()), "<" + longText + ">") << length << " characters, framed";
    }
    EXPECT_EQ(FormatString("%s", "100% sure"), "100% sure") << "a '%' in an argument stays text";
}

TEST(StringUtil, FormatStringErrorGivesEmptyText)
{
    // In the "C" locale a wide character outside ASCII cannot be converted: vsnprintf answers -1.
    const wchar_t wide[] = {0x3042, 0};
    EXPECT_EQ(FormatString("abc%ls", wide), "");
}

TEST(StringUtil, Split)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        std::string delimiter;
        Pieces expected;
    };
    const Case cases[] = {
        {"simple", "a,b,c", ",", {"a", "b", "c"}},     {"empty piece kept", "a,,b", ",", {"a", "", "b"}},
        {"leading delimiter", ",a", ",", {"", "a"}},   {"trailing delimiter adds none", "a,", ",", {"a"}},
        {"only a delimiter", ",", ",", {""}},          {"empty text", "", ",", {}},
        {"no delimiter in text", "abc", ",", {"abc"}}, {"long delimiter", "a::b::", "::", {"a", "b"}},
        {"empty delimiter", "abc", "", {"abc"}},       {"empty text and delimiter", "", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text, c.delimiter), c.expected) << c.name;
}

TEST(StringUtil, SplitByColonKeepsUrlsWhole)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        Pieces expected;
    };
    const Case cases[] = {
        {"http URL", "http://host/a.kub", {"http://host/a.kub"}},
        {"file URL", "file:///tmp/a.kub", {"file:///tmp/a.kub"}},
        {"port after URL", "http://host:8080/a", {"http://host", "8080/a"}},
        {"two URLs", "a.kub:http://h/b.kub:c", {"a.kub", "http://h/b.kub", "c"}},
        {"double colon", "a::b", {"a", "", "b"}},
        {"trailing colon", "a:", {"a"}},
        {"leading colon", ":a", {"", "a"}},
        {"single slash not joined", "a:/b", {"a", "/b"}},
        {"double slash first has nothing to join", "//x:y", {"//x", "y"}},
        {"double slash after empty piece", "a:://b", {"a", "://b"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitByColon(c.text), c.expected) << c.name;
}

TEST(StringUtil, RemoveCharsAndLTrim)
{
    EXPECT_EQ(RemoveChars("a b\tc\n", " \t\n"), "abc");
    EXPECT_EQ(RemoveChars("abc", ""), "abc");
    EXPECT_EQ(RemoveChars("", "a"), "");
    EXPECT_EQ(LTrim("  \tx y ", " \t"), "x y ");
    EXPECT_EQ(LTrim("   ", " "), "");
    EXPECT_EQ(LTrim("abc", ""), "abc");
    EXPECT_EQ(LTrim("", " "), "");
}

namespace
{

// A stream holding content, read from its start.
FILE* StreamOf(const std::string& content)
{
    FILE* f = std::tmpfile();
    if (f) {
        std::fwrite(content.data(), 1, content.size(), f);
        std::rewind(f);
    }
    return f;
}

} // namespace

TEST(StringUtil, MyFgets)
{
    // Each expected line is the text of one call; "<null>" is a call that answers null.
    struct Case {
        const char* name;
        std::string content;
        int size;
        std::vector<std::string> lines;
    };
    const std::string kNull = "<null>";
    const Case cases[] = {
        {"CR ends a line, no line end at the end", "ab\rcd", 16, {"ab\r", kNull}},
        {"CR LF", "ab\r\ncd\r\n", 16, {"ab\r\n", "cd\r\n", kNull}},
        {"LF", "ab\ncd\n", 16, {"ab\n", "cd\n", kNull}},
        {"CR then LF line", "a\r\rb\n", 16, {"a\r", "\r", "b\n", kNull}},
        {"CR at the end of the stream", "ab\r", 16, {"ab\r", kNull}},
        {"line longer than the buffer", "abcdefgh\n", 4, {"abc", "def", "gh\n", kNull}},
        {"CR fills the buffer", "ab\r\nx", 4, {"ab\r", "\n", kNull}},
        {"empty stream", "", 16, {kNull}},
    };
    for (const Case& c : cases) {
        FILE* f = StreamOf(c.content);
        ASSERT_NE(f, nullptr);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            std::vector<char> buffer(c.size, '#');
            const char* r = myfgets(buffer.data(), c.size, f);
            if (c.lines[i] == kNull) {
                EXPECT_EQ(r, nullptr) << c.name << ", call " << i;
                EXPECT_NE(std::memchr(buffer.data(), 0, buffer.size()), nullptr) << c.name << ": terminated";
            } else {
                ASSERT_EQ(r, buffer.data()) << c.name << ", call " << i;
                EXPECT_EQ(std::string(r), c.lines[i]) << c.name << ", call " << i;
            }
        }
        std::fclose(f);
    }
}

TEST(StringUtil, MyFgetsTinyBuffers)
{
    FILE* f = StreamOf("abc\n");
    ASSERT_NE(f, nullptr);
    char one[1] = {'#'};
    EXPECT_EQ(myfgets(one, 1, f), one);
    EXPECT_EQ(one[0], '\0') << "size 1 stores an empty text";
    char none[1] = {'#'};
    EXPECT_EQ(myfgets(none, 0, f), none);
    EXPECT_EQ(none[0], '#') << "size 0 stores nothing";
    char line[8];
    ASSERT_NE(myfgets(line, sizeof(line), f), nullptr);
    EXPECT_STREQ(line, "abc\n") << "nothing was read by the tiny calls";
    EXPECT_EQ(myfgets(line, sizeof(line), nullptr), nullptr);
    std::fclose(f);
}
