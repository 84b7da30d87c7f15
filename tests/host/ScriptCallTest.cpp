// Calls written as a page writes them, read into the values a browser hands the module.
#include "ScriptCall.h"

#include <gtest/gtest.h>

using kubhost::ParseScriptCall;
using kubhost::ScriptCall;

namespace
{

// The arguments in a compact form: i:42 d:1.5 s:text b:1 null void.
std::string Describe(const ScriptCall& call)
{
    std::string out = call.method + ":";
    for (const auto& a : call.args) {
        out += ' ';
        switch (a.type) {
        case NPVariantType_Int32:
            out += "i:" + std::to_string(a.integer);
            break;
        case NPVariantType_Double:
            out += "d:" + std::to_string(a.number);
            break;
        case NPVariantType_String:
            out += "s:" + a.text;
            break;
        case NPVariantType_Bool:
            out += a.boolean ? "b:1" : "b:0";
            break;
        case NPVariantType_Null:
            out += "null";
            break;
        default:
            out += "void";
            break;
        }
    }
    return out;
}

TEST(ScriptCall, ReadsLiterals)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"GetVersion()", "GetVersion:"},
        {"  SetCameraPosition( 1, -2.5 ,3e2 ) ; ", "SetCameraPosition: i:1 d:-2.500000 d:300.000000"},
        {"F(2147483647, 2147483648, -2147483648)", "F: i:2147483647 d:2147483648.000000 i:-2147483648"},
        {"F('it''s')", ""},
        {"F('a\\'b', \"q\\\"\\\\\")", "F: s:a'b s:q\"\\"},
        {"F('\\u00e9\\ud83d\\ude00\\n')", "F: s:\xc3\xa9\xf0\x9f\x98\x80\n"},
        {"F(true, false, null, undefined)", "F: b:1 b:0 null void"},
        {"F(\"(a, b)\")", "F: s:(a, b)"},
    };
    for (const auto& c : cases) {
        ScriptCall call;
        std::string error;
        const bool ok = ParseScriptCall(c.text, call, error);
        if (*c.expected == '\0') {
            EXPECT_FALSE(ok) << c.text;
            continue;
        }
        ASSERT_TRUE(ok) << c.text << ": " << error;
        EXPECT_EQ(Describe(call), c.expected) << c.text;
    }
}

TEST(ScriptCall, RefusesWhatIsNotOneCall)
{
    for (const char* text : {"", "F", "F(", "F(1", "F(1,)", "F(,1)", "F(1 2)", "F(bare)", "F('open)", "1F()", "F() G()",
                             "F(\"\\u12\")", "F(nan)"}) {
        ScriptCall call;
        std::string error;
        EXPECT_FALSE(ParseScriptCall(text, call, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ScriptCall, VariantsPointAtTheArgumentText)
{
    ScriptCall call;
    std::string error;
    ASSERT_TRUE(ParseScriptCall("F('a\\u0000b', 7)", call, error)) << error;
    const NPVariant text = kubhost::ToVariant(call.args[0]);
    ASSERT_EQ(text.type, NPVariantType_String);
    EXPECT_EQ(std::string(text.value.stringValue.UTF8Characters, text.value.stringValue.UTF8Length),
              std::string("a\0b", 3));
    const NPVariant number = kubhost::ToVariant(call.args[1]);
    EXPECT_EQ(number.type, NPVariantType_Int32);
    EXPECT_EQ(number.value.intValue, 7);
}

} // namespace
