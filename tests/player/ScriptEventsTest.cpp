// Script events: the exact "javascript:" URL of each event, events dropped without a handler, the handled flags,
// links, and text arguments that always reach the page function as exactly the original text.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ScriptCallParser.h"
#include "TestPlayer.h"

namespace
{

// One event under test: the handler key SetProperty fills, a call that fires the event, and the
// exact URL expected when the handler is named h.
struct EventCase {
    const char* name;
    const char* key; // handler key, set to "h"
    std::function<void(TestPlayer&)> fire;
    const char* url;
};

// The URLs show the argument formats: integers as they are, floats with six decimals, Click's text
// in double quotes, the text of ReqTransModeChange, RebuildWall and Transform in single quotes,
// and no argument at all for MadoriUpdate.
std::vector<EventCase> EventCases()
{
    return {
        {"CameraMove", "oncameramove", [](TestPlayer& p) { p.Fire_OnCameraMove(1, 2, 3, 0, 90, 0); },
         "javascript:h(1.000000,2.000000,3.000000,0.000000,90.000000,0.000000)"},
        {"Load", "onload", [](TestPlayer& p) { p.Fire_OnLoad(); }, "javascript:h()"},
        {"Click", "onclick", [](TestPlayer& p) { p.Fire_OnClick("door"); }, "javascript:h(\"door\")"},
        {"KeyDown", "onkeydown", [](TestPlayer& p) { p.Fire_OnKeyDown(65, 4); }, "javascript:h(65,4)"},
        {"KeyUp", "onkeyup", [](TestPlayer& p) { p.Fire_OnKeyUp(66, 0); }, "javascript:h(66,0)"},
        {"AnimationGroupEnd", "onanimationgroupend", [](TestPlayer& p) { p.Fire_OnAnimationGroupEnd(3); },
         "javascript:h(3)"},
        {"Disconnect", "ondisconnect", [](TestPlayer& p) { p.Fire_OnDisconnect(); }, "javascript:h()"},
        {"MouseDown", "onmousedown", [](TestPlayer& p) { p.Fire_OnMouseDown(1, 20, -30); }, "javascript:h(1,20,-30)"},
        {"MouseWheel", "onmousewheel", [](TestPlayer& p) { p.Fire_OnMouseWheel(0, -120, 5, 6); },
         "javascript:h(0,-120,5,6)"},
        {"GamepadButton", "ongamepadbutton", [](TestPlayer& p) { p.Fire_OnGamepadButton(7); }, "javascript:h(7)"},
        {"GamepadPOV", "ongamepadpov", [](TestPlayer& p) { p.Fire_OnGamepadPOV(9000); }, "javascript:h(9000)"},
        {"GamepadButtonUp", "ongamepadbuttonup", [](TestPlayer& p) { p.Fire_OnGamepadButtonUp(8); }, "javascript:h(8)"},
        {"GamepadPOVUp", "ongamepadpovup", [](TestPlayer& p) { p.Fire_OnGamepadPOVUp(-1); }, "javascript:h(-1)"},
        {"MadoriUpdate", "onmadoriupdate", [](TestPlayer& p) { p.Fire_OnMadoriUpdate("plan.jpg"); }, "javascript:h()"},
        {"DisplayChanged", "ondisplaychanged", [](TestPlayer& p) { p.Fire_OnDisplayChanged(1, 1920, 1080); },
         "javascript:h(1,1920,1080)"},
        {"ThumbnailMade", "onthumbnailmade", [](TestPlayer& p) { p.Fire_OnThumbnailMade(); }, "javascript:h()"},
        {"MadoriCreated", "onmadoricreated", [](TestPlayer& p) { p.Fire_OnMadoriCreated(); }, "javascript:h()"},
        {"ReqTransModeChange", "onreqtransmodechange", [](TestPlayer& p) { p.Fire_OnReqTransModeChange(2, "move"); },
         "javascript:h(2,'move')"},
        {"OperationDone", "onoperationdone", [](TestPlayer& p) { p.Fire_OnOperationDone(4); }, "javascript:h(4)"},
        {"EventButtonClicked", "oneventbuttonclicked", [](TestPlayer& p) { p.Fire_OnEventButtonClicked(101); },
         "javascript:h(101)"},
        {"ViewModeChanged", "onviewmodechanged", [](TestPlayer& p) { p.Fire_OnViewModeChanged(1); }, "javascript:h(1)"},
        {"Initialized", "oninitialized", [](TestPlayer& p) { p.Fire_OnInitialized(); }, "javascript:h()"},
        {"Deselect", "ondeselect", [](TestPlayer& p) { p.Fire_OnDeselect(); }, "javascript:h()"},
        {"OrvVersionError", "onorvversionerror", [](TestPlayer& p) { p.Fire_OnOrvVersionError(1.5f); },
         "javascript:h(1.500000)"},
        {"RebuildWall", "onrebuildwall", [](TestPlayer& p) { p.Fire_OnRebuildWall(12, "wall3"); },
         "javascript:h(12,'wall3')"},
        {"ErrorLoadingData", "onerrorloadingdata", [](TestPlayer& p) { p.Fire_OnErrorLoadingData(-5); },
         "javascript:h(-5)"},
        {"PrintButtonClicked", "onprintbuttonclicked",
         [](TestPlayer& p) {
             // The handled flag is passed by reference; this table checks only the URL, and
             // HandledFlagsAreSetOnlyWhenSent checks the flag.
             bool flag = false;
             p.Fire_OnPrintButtonClicked(flag);
         },
         "javascript:h()"},
        {"GroupingModeEnd", "ongroupingmodeend", [](TestPlayer& p) { p.Fire_OnGroupingModeEnd(); }, "javascript:h()"},
        {"OPInURMode", "onopinurmode", [](TestPlayer& p) { p.Fire_OnOPInURMode(); }, "javascript:h()"},
        {"MadoriConverted", "onmadoriconverted", [](TestPlayer& p) { p.Fire_OnMadoriConverted(2); }, "javascript:h(2)"},
        {"CaptureButtonClicked", "oncapturebuttonclicked",
         [](TestPlayer& p) {
             bool flag = false;
             p.Fire_OnCaptureButtonClicked(flag);
         },
         "javascript:h()"},
        {"Transform", "ontransform", [](TestPlayer& p) { p.Fire_OnTransform("[1,2]"); }, "javascript:h('[1,2]')"},
    };
}

TEST(ScriptEvents, EachEventCallsItsHandler)
{
    const std::vector<EventCase> cases = EventCases();
    // The count catches an event dropped from the table without notice.
    ASSERT_EQ(cases.size(), 32u) << "every event but Link has a handler key";
    int token = 0;
    for (const EventCase& c : cases) {
        TestPlayer p;
        // The token's address identifies the player instance and must come back unchanged with
        // each opened URL.
        p.SetInstance(&token);
        p.SetProperty(c.key, "h");
        c.fire(p);
        ASSERT_EQ(p.opened.size(), 1u) << c.name;
        EXPECT_EQ(p.opened[0].url, c.url) << c.name;
        // Events open no window of their own, recorded as the text null.
        EXPECT_EQ(p.opened[0].target, "null") << c.name << ": no target window";
        EXPECT_EQ(p.opened[0].instance, &token) << c.name;
    }
}

// Each handler key fills its own event's slot, and the slot of one event sends nothing for the others.
TEST(ScriptEvents, HandlerKeysMatchTheirEvents)
{
    const std::vector<EventCase> cases = EventCases();
    // Every key is tried against every event, 32 by 32, on one player, so a slot shared by two
    // events or filled from the wrong key shows as an extra or a missing URL.
    for (const EventCase& keyed : cases) {
        TestPlayer p;
        p.SetProperty(keyed.key, "h");
        for (const EventCase& c : cases) {
            // Cleared before each fire so the count belongs to that event alone.
            p.opened.clear();
            c.fire(p);
            EXPECT_EQ(p.opened.size(), &c == &keyed ? 1u : 0u) << keyed.key << " then " << c.name;
        }
    }
}

TEST(ScriptEvents, NoHandlerNoUrl)
{
    TestPlayer p;
    // With no key set, no event, with or without arguments, may open anything.
    for (const EventCase& c : EventCases())
        c.fire(p);
    EXPECT_TRUE(p.opened.empty());

    TestPlayer withoutSink;
    withoutSink.SetUrlSink(nullptr);
    withoutSink.SetProperty("onload", "h");
    withoutSink.Fire_OnLoad(); // dropped without a browser
    EXPECT_TRUE(withoutSink.opened.empty());
}

TEST(ScriptEvents, HandledFlagsAreSetOnlyWhenSent)
{
    using Fire = void (CQenPlyr::*)(bool&);
    const struct {
        const char* key;
        Fire fire;
    } cases[] = {
        {"onprintbuttonclicked", &CQenPlyr::Fire_OnPrintButtonClicked},
        {"oncapturebuttonclicked", &CQenPlyr::Fire_OnCaptureButtonClicked},
    };
    for (const auto& c : cases) {
        TestPlayer p;
        // Starts false; the first call must leave it so, and the second, with a handler, must set
        // it.
        bool handled = false;
        (p.*c.fire)(handled);
        EXPECT_FALSE(handled) << c.key << " without a handler";
        p.SetProperty(c.key, "h");
        (p.*c.fire)(handled);
        EXPECT_TRUE(handled) << c.key << " with a handler";
    }
}

TEST(ScriptEvents, ClickCarriesTheFileIndexInsideTheString)
{
    // A picked object from file 2, so the appended index is visible.
    kubObject fromFile2;
    fromFile2.fileIndex = 2;
    struct Case {
        const char* name;
        int argofonclick;
        kubObject* picked;
        const char* url;
        const char* argument;
    };
    // With ArgOfOnClick(1) the text gets a '#' and the picked object's file index, or -1 with
    // nothing picked; the '#' travels as %23 inside the quotes and ParseCall must decode it back.
    const Case cases[] = {
        {"plain click", 0, &fromFile2, "javascript:pick(\"door\")", "door"},
        {"with the file index", 1, &fromFile2, "javascript:pick(\"door%232\")", "door#2"},
        {"no object picked", 1, nullptr, "javascript:pick(\"door%23-1\")", "door#-1"},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.SetProperty("onclick", "pick");
        p.ArgOfOnClick(c.argofonclick);
        p.edit.pick.object = c.picked;
        p.Fire_OnClick("door");
        ASSERT_EQ(p.opened.size(), 1u) << c.name;
        EXPECT_EQ(p.opened[0].url, c.url) << c.name;
        script_call::Call call;
        ASSERT_TRUE(script_call::ParseCall(p.opened[0].url, call)) << c.name;
        ASSERT_EQ(call.arguments.size(), 1u) << c.name;
        EXPECT_EQ(call.arguments[0], c.argument) << c.name;
    }
}

TEST(ScriptEvents, LinkOpensTheUrlUnchangedInItsTarget)
{
    TestPlayer p;
    // 400 letters, a %22 and a '#' fragment: a link URL is passed on unescaped and unshortened.
    const std::string longUrl = "http://example.com/" + std::string(400, 'a') + "?q=%22#top";
    p.Fire_OnLink(longUrl.c_str(), "_blank");
    p.Fire_OnLink("page.html", nullptr);
    // A null URL opens nothing, hence two entries; the null target above is recorded as null.
    p.Fire_OnLink(nullptr, "_self");
    ASSERT_EQ(p.opened.size(), 2u);
    EXPECT_EQ(p.opened[0].url, longUrl);
    EXPECT_EQ(p.opened[0].target, "_blank");
    EXPECT_EQ(p.opened[1].url, "page.html");
    EXPECT_EQ(p.opened[1].target, "null");
}

// A page reads a number only in its script's own spelling: digits with a decimal point, NaN, Infinity, -Infinity.
bool IsScriptNumber(const std::string& text)
{
    // The three names a script prints for non-finite numbers are accepted whole.
    if (text == "NaN" || text == "Infinity" || text == "-Infinity") return true;
    // An optional leading minus is skipped before the integer digits.
    std::size_t i = text.compare(0, 1, "-") == 0 ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    // At least one digit must come before a '.', so 5, .5 and 1e5 fail here; 5. passes this line
    // but fails the fraction check below.
    if (i == digits || i == text.size() || text[i] != '.') return false;
    const std::size_t fraction = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    // Worked example: -0.000000 skips the minus, reads 0, the point and six digits, and ends
    // exactly at the text's end.
    return i > fraction && i == text.size();
}

TEST(ScriptEvents, FloatArgumentsReachThePageAsNumbers)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        const char* key;
        std::function<void(TestPlayer&)> fire;
        std::vector<std::string> arguments;
    };
    // Floats appear as six-decimal fixed text: -nan still prints NaN without a sign, -1e-30 rounds
    // to -0.000000, and the largest float prints all its integer digits.
    const Case cases[] = {
        {"camera move with every kind of float",
         "oncameramove",
         [&](TestPlayer& p) { p.Fire_OnCameraMove(nan, inf, -inf, -nan, 1.5f, -0.0f); },
         {"NaN", "Infinity", "-Infinity", "NaN", "1.500000", "-0.000000"}},
        {"camera move beyond the usual range",
         "oncameramove",
         [&](TestPlayer& p) { p.Fire_OnCameraMove(std::numeric_limits<float>::max(), -1e-30f, 0, 0, 0, 0); },
         {"340282346638528859811704183484516925440.000000", "-0.000000", "0.000000", "0.000000", "0.000000",
          "0.000000"}},
        {"version error with infinity",
         "onorvversionerror",
         [&](TestPlayer& p) { p.Fire_OnOrvVersionError(inf); },
         {"Infinity"}},
        {"version error with NaN", "onorvversionerror", [&](TestPlayer& p) { p.Fire_OnOrvVersionError(nan); }, {"NaN"}},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.SetProperty(c.key, "h");
        c.fire(p);
        ASSERT_EQ(p.opened.size(), 1u) << c.name;
        script_call::Call call;
        ASSERT_TRUE(script_call::ParseCall(p.opened[0].url, call)) << c.name << ": " << p.opened[0].url;
        EXPECT_EQ(call.arguments, c.arguments) << c.name;
        for (std::size_t i = 0; i < call.arguments.size(); ++i) {
            // A quoted argument would reach the page as a string, so every number must be
            // unquoted.
            EXPECT_FALSE(call.quoted[i]) << c.name << " argument " << i;
            EXPECT_TRUE(IsScriptNumber(call.arguments[i])) << c.name << " argument " << i << ": " << call.arguments[i];
        }
    }
}

// ---- Text arguments ----

// Random texts built from the pieces that break naive escaping, with the UTF-8 text each piece stands for.
class TextGenerator
{
public:
    // A fixed seed makes each run produce the same texts, so a failure can be repeated by its
    // round number.
    explicit TextGenerator(uint32_t seed) : random(seed) {}

    // A text in UTF-8 or in Shift-JIS, and the text the page must receive.
    void Next(std::string& bytes, std::string& expected)
    {
        // Half the texts are Shift-JIS, half UTF-8.
        const bool shiftJis = Pick(2) == 0;
        // One text in ten is long, 300 to 999 pieces; the rest have 0 to 23 pieces, so empty texts
        // occur too.
        const std::size_t pieces = Pick(10) == 0 ? 300 + Pick(700) : Pick(24);
        bytes.clear();
        expected.clear();
        if (shiftJis) {
            // A lead byte 0x81-0x9F never starts UTF-8, so the whole text is read as Shift-JIS.
            bytes += "\x95\x5c";
            expected += "表";
        }
        for (std::size_t i = 0; i < pieces; ++i) {
            // ASCII pieces are the same bytes in both encodings, so they go into expected
            // unchanged.
            if (Pick(2) == 0) {
                const char* piece = kAscii[Pick(sizeof kAscii / sizeof kAscii[0])];
                bytes += piece;
                expected += piece;
            } else if (shiftJis) {
                const Piece& piece = kShiftJis[Pick(sizeof kShiftJis / sizeof kShiftJis[0])];
                bytes += piece.bytes;
                expected += piece.utf8;
            } else {
                // A UTF-8 text already is the expected text, so the same character goes into both.
                const std::string utf8 = RandomUtf8Character();
                bytes += utf8;
                expected += utf8;
            }
        }
    }

private:
    struct Piece {
        const char* bytes;
        const char* utf8;
    };
    // Quotes, backslashes, percent escapes written out, script-closing text and control
    // characters, each of which a one-step escaper could turn into a different or broken call.
    static constexpr const char* kAscii[] = {
        "\"",  "'",       "\\",  "%",   "#",         "\n", "\r", "\t", "<", ">",    "%22",  "%27",
        "%5C", "\\u0022", "');", "\")", "</script>", "a",  " ",  "9",  ",", "\x01", "\x7f", "%%",
    };
    // Shift-JIS characters, several with the trail byte 0x5C that a byte-wise escaper takes for a backslash.
    static constexpr Piece kShiftJis[] = {
        {"\x95\x5c", "表"}, {"\x83\x5c", "ソ"}, {"\x81\x5c", "―"},  {"\x8f\x5c", "十"},
        {"\x90\x5c", "申"}, {"\x94\x5c", "能"}, {"\xe0\x5c", "濬"}, {"\x82\xa0", "あ"},
        {"\x88\x9f", "亜"}, {"\x87\x40", "①"},  {"\xb1", "ｱ"},
    };

    // Uniform in 0 to n - 1; every caller passes n of at least 2.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }

    std::string RandomUtf8Character()
    {
        // Code points taking two to four UTF-8 bytes; 0xD800-0xDFFF is skipped because surrogates
        // are not characters in UTF-8, and one-byte ASCII comes from kAscii instead.
        static const uint32_t ranges[][2] = {{0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
        const auto& range = ranges[Pick(4)];
        // Both ends are reachable: Pick of the range length plus one yields 0 up to the length.
        const auto cp = static_cast<unsigned long>(range[0] + Pick(range[1] - range[0] + 1));
        std::string out;
        script_call::AppendUtf8(out, cp);
        return out;
    }

    std::mt19937 random;
};

// Every text reaches the page as exactly one string argument equal to the original text, in either quote style,
// and the URL is pure printable ASCII with no raw '#' and no '%' other than escapes the test decodes.
TEST(ScriptEvents, TextArgumentsReachThePageUnchanged)
{
    // 300 rounds over three events give 900 fired texts, the same ones on each run.
    TextGenerator generator(20240611u);
    struct Style {
        const char* key;
        std::function<void(TestPlayer&, const char*)> fire;
        // Index of the text in the parsed arguments: RebuildWall puts its number first, so its
        // text is argument 1.
        std::size_t textArgument;
    };
    const Style styles[] = {
        {"onclick", [](TestPlayer& p, const char* text) { p.Fire_OnClick(text); }, 0},
        {"ontransform", [](TestPlayer& p, const char* text) { p.Fire_OnTransform(text); }, 0},
        {"onrebuildwall", [](TestPlayer& p, const char* text) { p.Fire_OnRebuildWall(7, text); }, 1},
    };
    std::string bytes, expected;
    for (int round = 0; round < 300; ++round) {
        generator.Next(bytes, expected);
        for (const Style& style : styles) {
            TestPlayer p;
            p.SetProperty(style.key, "handler");
            style.fire(p, bytes.c_str());
            ASSERT_EQ(p.opened.size(), 1u);
            const std::string& url = p.opened[0].url;
            // Bytes of 0x80 and above, control characters and a bare '#' must all be escaped; a
            // '#' would otherwise start a URL fragment and cut the call.
            for (std::size_t i = 0; i < url.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(url[i]);
                ASSERT_TRUE(c >= 0x20 && c < 0x7F && c != '#') << "round " << round << " at " << i << ": " << url;
                if (c == '%') {
                    // Only %25 and %23 may appear, the escapes of '%' and '#' themselves, so the
                    // generated %22 or %5C pieces cannot decode into quotes or backslashes.
                    ASSERT_TRUE(url.compare(i, 3, "%25") == 0 || url.compare(i, 3, "%23") == 0) << url;
                }
            }
            script_call::Call call;
            ASSERT_TRUE(script_call::ParseCall(url, call)) << "round " << round << ": " << url;
            EXPECT_EQ(call.function, "handler");
            // Exactly one argument after any leading number: an unescaped quote or comma in the
            // text would split or end it.
            ASSERT_EQ(call.arguments.size(), style.textArgument + 1) << url;
            // The text must arrive as a quoted string in either quote style, never as a bare
            // token.
            ASSERT_TRUE(call.quoted[style.textArgument]) << url;
            // Shift-JIS input must arrive converted, so expected holds the UTF-8 form.
            EXPECT_EQ(call.arguments[style.textArgument], expected) << "round " << round << " " << style.key;
        }
    }
}

} // namespace
