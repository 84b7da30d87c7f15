// The shims that read the plug-in's window and write length-prefixed texts.

#include "WinShims.h"

#include "MathTypes.h"
#include "PluginWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

TEST(GetClientRect, SizeOfTheWindow)
{
    PluginWindow record;
    record.x = 30;
    record.y = 40;
    record.width = 640;
    record.height = 480;
    record.drawing = tagRECT{0, 0, 640, 444};
    tagRECT rect{1, 2, 3, 4};
    // The rect comes from width and height with its origin at 0, 0; the drawing rect's 444 is not
    // used.
    GetClientRect(&record, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);

    record.width = 0xFFFFFFFFu;
    GetClientRect(&record, &rect);
    EXPECT_EQ(rect.right, INT32_MAX) << "a width beyond the signed range is held, not wrapped negative";

    tagRECT untouched{1, 2, 3, 4};
    // A null record leaves the rect untouched, and a null rect is ignored.
    GetClientRect(nullptr, &untouched);
    EXPECT_EQ(untouched.left, 1);
    EXPECT_EQ(untouched.bottom, 4);
    GetClientRect(&record, nullptr);
}

TEST(CToPStr, LengthByteThenTheCharacters)
{
    struct Case {
        const char* name;
        std::string source;
        bool null;
        size_t length;
    } cases[] = {
        {"short", "KubPlugin", false, 9},
        {"empty", "", false, 0},
        {"null", "", true, 0},
        {"255 characters", std::string(255, 'a'), false, 255},
        {"longer than the length byte says", std::string(300, 'b'), false, 255},
    };
    for (const Case& c : cases) {
        // Filled with 0xEE so that any byte written past the length shows up; 257 bytes hold the
        // length byte, 255 characters and one probe byte.
        unsigned char out[257];
        std::memset(out, 0xEE, sizeof out);
        CToPStr(out, c.null ? nullptr : c.source.c_str());
        // Longer sources are cut to 255, the most the length byte holds; a null source gives
        // length 0.
        EXPECT_EQ(out[0], c.length) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), c.length), c.source.substr(0, c.length)) << c.name;
        EXPECT_EQ(out[1 + c.length], 0xEE) << c.name << ": no terminator, nothing past the text";
    }
    // A null destination writes nothing.
    CToPStr(nullptr, "x");
}

} // namespace
