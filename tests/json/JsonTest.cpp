#include "KubJson.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace kubjson;

TEST(Json, ParsesWholeTextsAndRefusesTheRest)
{
    struct Case {
        const char* name;
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"object", R"({"a":1,"b":[true,null,"x"]})", true},
        {"white space around", " \r\n\t[1] \n", true},
        {"number beyond double", "[1e999]", false},
        {"negative beyond double", "-1e400", false},
        {"trailing value", "[1] [2]", false},
        {"trailing garbage", "{} x", false},
        {"NaN literal", "[NaN]", false},
        {"unterminated", R"({"a":)", false},
        {"empty", "", false},
        {"nested to the limit", std::string(kMostJsonDepth, '[') + std::string(kMostJsonDepth, ']'), true},
        {"nested past the limit", std::string(kMostJsonDepth + 1, '[') + std::string(kMostJsonDepth + 1, ']'), false},
        {"Shift-JIS bytes in a string", "[\"\x93\xfa\x96\x7b\"]", true},
    };
    for (const Case& c : cases) {
        Value value;
        EXPECT_EQ(Parse(c.text, value), c.parses) << c.name;
        if (!c.parses) {
            EXPECT_TRUE(value.is<picojson::null>()) << c.name;
        }
    }
}

TEST(Json, RefusesTextsLargerThanTheLimit)
{
    std::string text = "[" + std::string(kMostJsonTextBytes, ' ') + "]";
    Value value;
    EXPECT_FALSE(Parse(text, value));
    EXPECT_FALSE(Parse(static_cast<const char*>(nullptr), value));
    // Length, not termination, bounds the text.
    const char withTail[] = "[1]garbage";
    EXPECT_TRUE(Parse(withTail, 3, value));
}

TEST(Json, WrongTypesReadAsMissing)
{
    Value root;
    ASSERT_TRUE(Parse(R"({"n":2.75,"s":"t","b":true,"a":[1],"o":{},"big":1e12,"neg":-3.9,"z":null})", root));
    double d = -1;
    float f = -1;
    int32_t i = -1;
    std::string s = "kept";
    bool b = false;
    EXPECT_TRUE(GetNumber(root, "n", d));
    EXPECT_EQ(d, 2.75);
    EXPECT_FALSE(GetNumber(root, "s", d));
    EXPECT_FALSE(GetNumber(root, "missing", d));
    EXPECT_FALSE(GetString(root, "n", s));
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(GetString(root, "s", s));
    EXPECT_EQ(s, "t");
    EXPECT_FALSE(GetInt(root, "big", i)) << "beyond int32";
    EXPECT_TRUE(GetInt(root, "neg", i));
    EXPECT_EQ(i, -3);
    EXPECT_TRUE(GetFloat(root, "big", f));
    EXPECT_FALSE(GetBool(root, "z", b));
    EXPECT_TRUE(GetBool(root, "b", b));
    EXPECT_TRUE(b);
    EXPECT_NE(FindArray(root, "a"), nullptr);
    EXPECT_EQ(FindArray(root, "o"), nullptr);
    EXPECT_NE(FindObject(root, "o"), nullptr);
    EXPECT_EQ(FindObject(root, "a"), nullptr);
    // Members of something that is not an object are missing, not an error.
    EXPECT_EQ(Find(*Find(root, "a"), "x"), nullptr);

    Value huge;
    ASSERT_TRUE(Parse("[3.5e300]", huge));
    EXPECT_FALSE(AsFloat(huge.get<Array>()[0], f)) << "beyond float";
}

TEST(Json, WritesTheSystemsNumberForm)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},           {1, "1"},
        {-7, "-7"},         {2.999999, "3"},
        {-0.000001, "0"},   {0.5, "0.500000"},
        {-1.25, "-1.250000"}, {1e-4, "0.000100"},
        {123456789, "123456789"}, {0.0 / 0.0, "0"},
        {1.0 / 0.0, "0"},   {-1.0 / 0.0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(Json, ReadsAndWritesTheSameUnderADecimalCommaLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if ((chosen = std::setlocale(LC_ALL, name))) break;
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
    Value value;
    const bool parsed = Parse("[2.5]", value);
    const std::string written = FormatNumber(2.5);
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(value.get<Array>()[0].get<double>(), 2.5);
    EXPECT_EQ(written, "2.500000");
}

TEST(Json, StringsRoundTripThroughTheWriter)
{
    const std::string texts[] = {"plain", "quote \" and \\ and /", "tab\tline\nnul", std::string("\x01\x7f", 2),
                                 "\x93\xfa\x96\x7b"};
    for (const std::string& text : texts) {
        std::string written;
        AppendString(written, text);
        Value value;
        ASSERT_TRUE(Parse("[" + written + "]", value)) << written;
        EXPECT_EQ(value.get<Array>()[0].get<std::string>(), text) << written;
    }
    std::string written;
    AppendString(written, "a/b\"");
    EXPECT_EQ(written, R"("a\/b\"")");
}
