/*
 * Tests UTF-8 validation, conversion between Shift-JIS, EUC-JP and UTF-8, and the byte length of a
 * Shift-JIS character. The conversions return false on bad input or an unknown encoding name, and
 * leave the output string as it was, so a caller keeps its old text.
 */
#include "TextEncoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, RecognisesUtf8)
{
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // Rejected forms: truncated and stray bytes, overlong encodings, surrogates and code points
    // above U+10FFFF.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII", "room/file.kub", true},
        {"three-byte character", "表", true},
        {"four-byte character", "\xf0\x9f\x98\x80", true},
        {"Shift-JIS", "\x95\x5c", false},
        {"truncated sequence", "\xe8\xa1", false},
        {"stray continuation byte", "\xbc", false},
        {"overlong slash", "\xc0\xaf", false},
        {"overlong three-byte", "\xe0\x80\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
}

TEST(TextEncoding, ConvertsJapaneseEncodings)
{
    std::string out;
    ASSERT_TRUE(ShiftJisToUtf8("\x95\x5c\x8e\xa6.kub", out));
    EXPECT_EQ(out, "表示.kub");
    ASSERT_TRUE(Utf8ToShiftJis("表示.kub", out));
    EXPECT_EQ(out, "\x95\x5c\x8e\xa6.kub");
    ASSERT_TRUE(EucJpToUtf8("\xc9\xbd\xbc\xa8", out));
    EXPECT_EQ(out, "表示");
}

TEST(TextEncoding, InvalidInputFailsAndLeavesOutput)
{
    std::string out = "kept";
    EXPECT_FALSE(ShiftJisToUtf8("\x95", out)) << "lead byte without its second byte";
    EXPECT_FALSE(ShiftJisToUtf8("a\xff", out));
    EXPECT_FALSE(Utf8ToShiftJis("\xe8\xa1", out));
    EXPECT_FALSE(ConvertEncoding("x", "NO-SUCH-ENCODING", "UTF-8", out));
    EXPECT_EQ(out, "kept");
}

TEST(TextEncoding, LongTextConvertsWhole)
{
    std::string sjis;
    for (int i = 0; i < 5000; ++i)
        sjis += "\x95\x5c";
    std::string utf8;
    ASSERT_TRUE(ShiftJisToUtf8(sjis, utf8));
    // Each two-byte input character becomes three UTF-8 bytes, 5000 times over, so 15000 shows
    // that the whole input was converted.
    EXPECT_EQ(utf8.size(), 15000u);
}

TEST(TextEncoding, ShiftJisCharacterLength)
{
    // A lead byte counts as 2 only when a second byte follows it that is not a separator.
    EXPECT_EQ(ShiftJisCharLength("\x95\x5c"), 2) << "second byte '\\'";
    EXPECT_EQ(ShiftJisCharLength("a"), 1);
    EXPECT_EQ(ShiftJisCharLength("\xb1"), 1) << "half-width katakana";
    EXPECT_EQ(ShiftJisCharLength("\x95"), 1) << "lead byte at the end";
    EXPECT_EQ(ShiftJisCharLength("\xe3/"), 1) << "a separator is never a second byte";
}
