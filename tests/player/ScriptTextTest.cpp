/*
 * Tests the text helpers that the player uses between its own data and script calls.
 * ScriptStringContent escapes bytes so they can sit inside a quoted script string. ScriptArgs
 * joins typed values into an argument list. PlayerTextToUtf8 turns player text into UTF-8.
 * ParseInt, ParseFloat and ParseBool read numbers like the C library but ignore the process
 * locale, and FormatFixed6 and FormatInt write them the same way. The last test checks that
 * ParseCall rejects any argument a browser would not read as exactly one string.
 */
#include "ScriptText.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ScriptCallParser.h"

TEST(ScriptText, WritesSafeStringContent)
{
    struct Case {
        const char* name;
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "door", "door"},
        {"double quote", "a\"b", "a\\\"b"},
        {"single quote", "it's", "it\\'s"},
        {"backslash", "c:\\dir", "c:\\\\dir"},
        {"percent-encoded quote stays text", "%22)", "%2522)"},
        {"hash", "door#2", "door%232"},
        {"angle brackets", "</script>", "\\u003C/script\\u003E"},
        {"control characters", "a\nb\tc\x7f", "a\\u000Ab\\u0009c\\u007F"},
        {"UTF-8", "表示", "\\u8868\\u793A"},
        {"line separator", "\xe2\x80\xa8", "\\u2028"},
        {"above U+FFFF", "\xf0\x9f\x98\x80", "\\uD83D\\uDE00"},
        {"Shift-JIS with 0x5C trail", "\x95\x5c\x8e\xa6", "\\u8868\\u793A"},
        {"Shift-JIS half-width katakana", "\xb1", "\\uFF71"},
        {"damaged Shift-JIS keeps what decodes", "\x95\x5c\xff\"", "\\u8868\\uFFFD\\\""},
        {"null", nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptStringContent(c.text), c.expected) << c.name;
}

TEST(ScriptText, ArgumentListsKeepNumberFormats)
{
    EXPECT_EQ(ScriptArgs().List(), "");
    // Float writes six decimals as printf's %f does, and Text escapes its value as
    // ScriptStringContent does, inside the quote character it is given. Values are joined by
    // commas with no spaces, and an empty builder gives an empty list.
    EXPECT_EQ(ScriptArgs().Int(-3).Float(0.5f).Text("a'b", '\'').Text("x\"", '"').List(),
              "-3,0.500000,'a\\'b',\"x\\\"\"");
    // 1e10f is exactly 10000000000 as a float, so every digit prints, and negative zero keeps its
    // sign.
    EXPECT_EQ(ScriptArgs().Float(1e10f).Float(-0.0f).List(), "10000000000.000000,-0.000000");
}

TEST(ScriptText, DecodesPlayerText)
{
    EXPECT_EQ(PlayerTextToUtf8("room.kub"), "room.kub");
    EXPECT_EQ(PlayerTextToUtf8("表示"), "表示");
    EXPECT_EQ(PlayerTextToUtf8("\x95\x5c\x8e\xa6.kub"), "表示.kub");
    // The first two bytes decode, and each of the two bytes after them becomes U+FFFD (EF BF BD in
    // UTF-8), the last one being a lead byte with no trail.
    EXPECT_EQ(PlayerTextToUtf8("\x95\x5c\x80\x95"), "表\xEF\xBF\xBD\xEF\xBF\xBD") << "a lead byte at the end";
}

TEST(ScriptText, ParsesNumbersAsTheCLibraryDoes)
{
    struct IntCase {
        const char* text;
        int32_t expected;
    };
    // ParseInt reads like base-10 strtol clamped to int32: leading whitespace and a sign are
    // allowed, and reading stops at the first non-digit. So "0x10" gives 0, and overflow saturates
    // to INT32_MAX or INT32_MIN. The minimum is written as -2147483647 - 1 because 2147483648 does
    // not fit in an int.
    const IntCase ints[] = {
        {"12", 12},
        {" \t\n-7", -7},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"0x10", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999999999999", -2147483647 - 1},
        {nullptr, 0},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(ParseInt(c.text), c.expected) << (c.text ? c.text : "null");

    struct FloatCase {
        const char* text;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // ParseFloat reads like strtof: hexadecimal is accepted ("0x10" gives 16), a comma ends the
    // number ("1,5" gives 1), overflow gives signed infinity and underflow gives 0.
    const FloatCase floats[] = {
        {"1.5", 1.5f},   {" -2.25e1", -22.5f}, {"1,5", 1.0f},   {".25", 0.25f},  {"abc", 0.0f},
        {"0x10", 16.0f}, {"1e40", inf},        {"-1e40", -inf}, {"1e-50", 0.0f}, {nullptr, 0.0f},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(ParseFloat(c.text), c.expected) << (c.text ? c.text : "null");
    // NaN never compares equal, so it is checked with isnan instead of in the table.
    EXPECT_TRUE(std::isnan(ParseFloat("nan")));

    struct BoolCase {
        const char* text;
        int32_t expected;
    };
    // Only "1" exactly, or "true" in any ASCII case, gives 1. Surrounding text, a trailing space,
    // a leading zero and other words all give 0.
    const BoolCase bools[] = {
        {"1", 1},  {"true", 1}, {"TRUE", 1}, {"tRuE", 1}, {"yes", 0},   {"on", 0},
        {"01", 0}, {"0", 0},    {"", 0},     {"1 ", 0},   {"truex", 0}, {nullptr, 0},
    };
    for (const BoolCase& c : bools)
        EXPECT_EQ(ParseBool(c.text), c.expected) << (c.text ? c.text : "null");
}

TEST(ScriptText, FormatsNumbersAsPrintfDoes)
{
    EXPECT_EQ(FormatFixed6(1.0), "1.000000");
    EXPECT_EQ(FormatFixed6(-0.5), "-0.500000");
    // 9.8f is not exactly 9.8 as a float, but six-decimal rounding still prints 9.800000.
    EXPECT_EQ(FormatFixed6(9.8f), "9.800000");
    EXPECT_EQ(FormatFixed6(0.0000004), "0.000000");
    // 1e300 has 301 integer digits, plus the point and six decimals, so the string is 308
    // characters long.
    EXPECT_EQ(FormatFixed6(1e300).size(), 301u + 7u);
    EXPECT_EQ(FormatInt(-2147483647 - 1), "-2147483648");
}

TEST(ScriptText, ComparesKeysIgnoringAsciiCase)
{
    EXPECT_TRUE(EqualsNoCase("HeadLight", "headlight"));
    EXPECT_FALSE(EqualsNoCase("headlight", "headlights"));
    EXPECT_FALSE(EqualsNoCase("", "headlight"));
    EXPECT_FALSE(EqualsNoCase(nullptr, "headlight"));
    // 0xC9 and 0xE9 differ by 0x20, as ASCII upper and lower case do, yet they compare unequal.
    EXPECT_FALSE(EqualsNoCase("\xc9", "\xe9")) << "only ASCII letters fold";
}

// The browser's process may run in a locale whose decimal point is a comma; numbers must not follow it.
TEST(ScriptText, NumbersIgnoreTheProcessLocale)
{
    // The name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    // Installed locale names differ between systems, so the first name that setlocale accepts is
    // used. If none is accepted, the locale is unchanged and the test can skip without restoring
    // it.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"})
        if ((chosen = std::setlocale(LC_ALL, name))) break;
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const float parsed = ParseFloat("2.5");
    const std::string formatted = FormatFixed6(2.5);
    // Both results are taken under the comma locale, and the locale is put back before they are
    // checked.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(parsed, 2.5f);
    EXPECT_EQ(formatted, "2.500000");
}

TEST(ScriptCallParser, RejectsWhatABrowserWouldNotReadAsOneString)
{
    script_call::Call call;
    EXPECT_TRUE(script_call::ParseCall("javascript:f('a\\'b',1)", call));
    EXPECT_EQ(call.arguments.at(0), "a'b");
    EXPECT_FALSE(script_call::ParseCall("javascript:f('a'b')", call)) << "quote breaks out";
    // The browser percent-decodes a javascript: URL, so %27 becomes a quote and ends the string
    // early. This is why ScriptStringContent encodes '%'.
    EXPECT_FALSE(script_call::ParseCall("javascript:f('a%27+b')", call)) << "percent-encoded quote closes the string";
    EXPECT_FALSE(script_call::ParseCall("javascript:f('\\uD800')", call)) << "lone surrogate";
    EXPECT_FALSE(script_call::ParseCall("javascript:f('a')x", call)) << "text after the call";
}
