// Embed parameters: every setting key stored, parsed by its kind and read back, the effects of the keys that do
// more than store, handler names in their slots, and bounded texts.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TestPlayer.h"

namespace
{

// Checks CQenPlyr's SetProperty and GetProperty on a fresh TestPlayer per case: each value is
// parsed by its field's kind, stored, and read back as text, with keys given in lowercase or
// capitals. Get reads into a kPropertyTextSize buffer filled with 'z', so an empty answer has to
// come from GetProperty writing a terminator and cannot come from a zeroed buffer. EffectCase and
// RunEffectCases apply ordered settings after an optional setup and then check fields that other
// keys reach, such as orvversion, innerviewmode, renderinghint, redrawRequest and the object table
// bit. Further tests cover unknown and null keys, null values, text bounds and float overflow.
std::string Get(const CQenPlyr& p, const char* key)
{
    char out[kPropertyTextSize];
    std::memset(out, 'z', sizeof out);
    p.GetProperty(key, out);
    return out;
}

// The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One setting: the value given, the stored field as a number and the text GetProperty answers.
struct SettingCase {
    const char* key;
    const char* value;
    // Returns the stored field as a double so that ints, floats, the unsigned color and string
    // matches (1 or 0) all compare through one column.
    std::function<double(const CQenPlyr&)> field;
    // This can differ from the value given wherever parsing or a key's effect changes it.
    double expected;
    // Integer fields read back plain and float fields with six decimals, so "12" for a float key
    // reads "12.000000".
    const char* text;
};

// The cast to double lets unsigned and float members share the expected column with the int
// members.
#define FIELD(name) [](const CQenPlyr& p) { return static_cast<double>(p.name); }

const std::vector<SettingCase>& SettingCases()
{
    // Switch keys give 1 for "1" and "true" in any case, while "yes", "on", "no" and even "01"
    // give 0. Integer keys take the leading number, so " 3xyz" gives 3. The edgecolor "-16776961"
    // is stored as unsigned 0xFF0000FF (2^32 minus 16776961) and reads back signed. tatamisize is
    // compared with double(1.76f) because the field holds the float nearest 1.76.
    // supportedviewmode keeps its 7, so the 3 given is dropped.
    static const std::vector<SettingCase> cases = {
        {"uienable", "yes", FIELD(nav.uienable), 0, "0"},
        {"pickenable", "01", FIELD(nav.pickenable), 0, "0"},
        {"gravityenable", "TRUE", FIELD(nav.gravityenable), 1, "1"},
        {"cameracollisionenable", "on", FIELD(nav.cameracollisionenable), 0, "0"},
        {"openlinkinsamewindow", "1", FIELD(nav.openlinkinsamewindow), 1, "1"},
        {"headlight", "false", FIELD(nav.headlight), 0, "0"},
        {"walkthroughmode", "4", FIELD(nav.walkthroughmode), 4, "4"},
        {"navigationmode", " 3xyz", FIELD(nav.navigationmode), 3, "3"},
        {"speed", "2.5", FIELD(nav.speed), 2.5, "2.500000"},
        {"gravity", "-1.25", FIELD(nav.gravity), -1.25, "-1.250000"},
        {"renderinghint", "5", FIELD(display.renderinghint), 5, "5"},
        {"translationmode", "2", FIELD(editing.translationmode), 2, "2"},
        {"boundingbox", "0", FIELD(overlay.boundingbox), 0, "0"},
        {"limitmotion", "True", FIELD(nav.limitmotion), 1, "1"},
        {"putonfloor", "no", FIELD(editing.putonfloor), 0, "0"},
        {"floorspace", "12", FIELD(editing.floorspace), 12, "12.000000"},
        {"atelierunit", "0.5", FIELD(editing.atelierunit), 0.5, "0.500000"},
        {"mousemode", "1", FIELD(input.mousemode), 1, "1"},
        {"hidebusymsg", "1", FIELD(load.hidebusymsg), 1, "1"},
        {"edgedraw", "2", FIELD(display.edgedraw), 2, "2"},
        {"edgecolor", "-16776961", FIELD(display.edgecolor), 0xFF0000FFu, "-16776961"},
        {"guidemode", "3", FIELD(display.guidemode), 3, "3"},
        {"gamepadmode", "1", FIELD(pad.gamepadmode), 1, "1"},
        {"debugattribute", "true", FIELD(nav.debugattribute), 1, "1"},
        {"optimize", "5", FIELD(display.optimize), 5, "5"},
        {"madoriwidth", "640", FIELD(display.madoriwidth), 640, "640"},
        {"madoriheight", "480", FIELD(display.madoriheight), 480, "480"},
        {"madoriformat", "png",
         [](const CQenPlyr& p) { return std::string(p.display.madoriformat) == "png" ? 1.0 : 0.0; }, 1, "png"},
        {"fogrange", "250.5", FIELD(display.fogrange), 250.5, "250.500000"},
        {"fogcolor", "255", FIELD(display.fogcolor), 255, "255"},
        {"fogmode", "2", FIELD(display.fogmode), 2, "2"},
        {"mirrorrange", "100", FIELD(display.mirrorrange), 100, "100.000000"},
        {"mirrormode", "1", FIELD(display.mirrormode), 1, "1"},
        {"shadowmode", "1", FIELD(display.shadowmode), 1, "1"},
        {"stereoseparation", "6.5", FIELD(display.stereoseparation), 6.5, "6.500000"},
        {"stereoconvergence", "400", FIELD(display.stereoconvergence), 400, "400.000000"},
        {"stereomode", "3", FIELD(display.stereomode), 3, "3"},
        {"inspectionmode", "1", FIELD(nav.inspectionmode), 1, "1"},
        {"useplayedanim", "1", FIELD(anim.useplayedanim), 1, "1"},
        {"floortex", "wood.jpg", [](const CQenPlyr& p) { return p.room.floortex == "wood.jpg" ? 1.0 : 0.0; }, 1,
         "wood.jpg"},
        {"floorlig", "light.jpg", [](const CQenPlyr& p) { return p.room.floorlig == "light.jpg" ? 1.0 : 0.0; }, 1,
         "light.jpg"},
        {"floorref", "7", FIELD(room.floorref), 7, "7"},
        {"clickmodechange", "1", FIELD(editing.clickmodechange), 1, "1"},
        {"extraui", "3", FIELD(overlay.extraui), 3, "3"},
        {"readonlymode", "1", FIELD(editing.readonlymode), 1, "1"},
        {"orvversion", "2", FIELD(docs.orvversion), 2, "2"},
        {"groundgrid", "1", FIELD(display.groundgrid), 1, "1"},
        {"savecamera", "1", FIELD(docs.savecamera), 1, "1"},
        {"selattr3d", "1", FIELD(editing.selattr3d), 1, "1"},
        {"moveobjonmouse3d", "1", FIELD(editing.moveobjonmouse3d), 1, "1"},
        {"moveabovefloor", "1", FIELD(editing.moveabovefloor), 1, "1"},
        {"showexchangeicon", "1", FIELD(overlay.showexchangeicon), 1, "1"},
        {"groupingmode", "1", FIELD(edit.groupingmode), 1, "1"},
        {"usejoingesture", "0", FIELD(editing.usejoingesture), 0, "0"},
        {"hidecopyicon", "1", FIELD(overlay.hidecopyicon), 1, "1"},
        {"stviewwlkscl", "2", FIELD(nav.stviewwlkscl), 2, "2.000000"},
        {"stviewmovscl", "3", FIELD(nav.stviewmovscl), 3, "3.000000"},
        {"stviewrotscl", "0.25", FIELD(nav.stviewrotscl), 0.25, "0.250000"},
        {"stviewrxmax", "45", FIELD(nav.stviewrxmax), 45, "45.000000"},
        {"stviewrxmin", "-45", FIELD(nav.stviewrxmin), -45, "-45.000000"},
        {"stviewrxlimit", "0", FIELD(nav.stviewrxlimit), 0, "0"},
        {"tatamisize", "1.76", FIELD(room.tatamisize), double(1.76f), "1.760000"},
        {"urmode", "1", FIELD(edit.urmode), 1, "1"},
        {"initcamlatitude", "30", FIELD(nav.initcamlatitude), 30, "30.000000"},
        {"initcamlongitude", "-60", FIELD(nav.initcamlongitude), -60, "-60.000000"},
        {"initcamscale", "1.5", FIELD(nav.initcamscale), 1.5, "1.500000"},
        {"stviewwlktozoom", "1", FIELD(nav.stviewwlktozoom), 1, "1"},
        {"wallalpha", "1", FIELD(display.wallalpha), 1, "1.000000"},
        {"hidewallmode", "0", FIELD(display.hidewallmode), 0, "0"},
        {"flooralpha", "0.75", FIELD(display.flooralpha), 0.75, "0.750000"},
        // Without extraui bit 4 the request is dropped; the key reads the view mode in use.
        {"innerviewmode", "1", FIELD(camera.innerviewmode), -1, "-1"},
        {"useeasing", "1", FIELD(camera.useeasing), 1, "1"},
        {"showbackdrop", "0", FIELD(display.showbackdrop), 0, "0"},
        // Panel settings count only with extraui bit 4; without it they read "0".
        {"showctrlthresh", "30", FIELD(controlPanel.showThreshold), 0, "0"},
        {"supportedviewmode", "3", FIELD(controlPanel.supportedViewModes), 7, "0"},
    };
    // Built once and returned by reference, so every test sees the rows in the same order;
    // OtherKeysChangeNoSetting relies on this to pair its saved texts with keys by index.
    return cases;
}

#undef FIELD

TEST(EmbedParameters, EverySettingIsStoredAndReadBack)
{
    // 75 rows; any row added or dropped must change this count too.
    ASSERT_EQ(SettingCases().size(), 75u);
    for (const SettingCase& c : SettingCases()) {
        // A fresh player per row keeps one key's effects, such as extraui's on innerviewmode, from
        // reaching the next row.
        TestPlayer p;
        // Written in capitals, then read both ways, so key matching ignores case in both
        // directions.
        p.SetProperty(Upper(c.key).c_str(), c.value);
        EXPECT_EQ(c.field(p), c.expected) << c.key << " = " << c.value;
        EXPECT_EQ(Get(p, c.key), c.text) << c.key << " = " << c.value;
        EXPECT_EQ(Get(p, Upper(c.key).c_str()), c.text) << c.key << " read in capitals";
    }
}

TEST(EmbedParameters, NewPlayerReadsItsDefaults)
{
    TestPlayer p;
    EXPECT_EQ(Get(p, "speed"), "1.000000");
    // The defaults come from Get on an untouched player: -1 means readonlymode was never set, and
    // edgecolor -16777216 is 0xFF000000 read signed.
    EXPECT_EQ(Get(p, "readonlymode"), "-1");
    EXPECT_EQ(Get(p, "edgecolor"), "-16777216");
    EXPECT_EQ(Get(p, "madoriformat"), "jpg");
    EXPECT_EQ(Get(p, "floortex"), "");
    // A handler key fills its slot in host.handlerNames, yet GetProperty answers it with an empty
    // text.
    p.SetProperty("onload", "init");
    EXPECT_STREQ(p.host.handlerNames[evLoad], "init");
    EXPECT_EQ(Get(p, "onload"), "") << "handler keys are not readable";
    EXPECT_EQ(Get(p, "src"), "");
    // A null key gets an empty answer rather than the 'z' filling.
    EXPECT_EQ(Get(p, nullptr), "");
}

// Keys that are not settings (handlers, tag attributes, nonsense) leave every setting as it was.
TEST(EmbedParameters, OtherKeysChangeNoSetting)
{
    TestPlayer p;
    std::vector<std::string> before;
    for (const SettingCase& c : SettingCases())
        before.push_back(Get(p, c.key));
    // "speedy" and "uienable " (trailing space) show that keys match whole, not by prefix; the
    // empty key and, just below, the null key are ignored as well.
    for (const char* key : {"src", "filename", "width", "height", "onclick", "speedy", "", "uienable "})
        p.SetProperty(key, "1");
    p.SetProperty(nullptr, "1");
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Get(p, SettingCases()[i].key), before[i]) << SettingCases()[i].key;
    // Besides leaving every setting unchanged, none of these keys records a call on the player.
    EXPECT_TRUE(p.calls.empty());
}

TEST(EmbedParameters, NullValueReadsAsEmpty)
{
    TestPlayer p;
    // A null value is parsed as empty text: 0 for numbers and switches, and an empty name for a
    // handler slot.
    p.SetProperty("speed", nullptr);
    p.SetProperty("headlight", nullptr);
    p.SetProperty("onload", nullptr);
    EXPECT_EQ(p.nav.speed, 0.0f);
    EXPECT_EQ(p.nav.headlight, 0);
    EXPECT_STREQ(p.host.handlerNames[evLoad], "");
}

TEST(EmbedParameters, TextsAreBoundedToTheirSlots)
{
    struct Case {
        const char* name;
        const char* key;
        std::string value;
        std::function<std::string(const CQenPlyr&)> stored;
        std::string expected;
    };
    // 31 characters is the most a handler slot keeps; the 40-character case shows the extra nine
    // are cut.
    const std::string name31(31, 'h');
    // 300 characters in all; the distinct letters at indexes 250 to 258 show where a cut lands.
    const std::string long300 = std::string(250, 'a') + "bcdefghij" + std::string(41, 'k');
    const Case cases[] = {
        {"handler of 31 characters is kept whole", "onclick", name31,
         [](const CQenPlyr& p) { return std::string(p.host.handlerNames[evClick]); }, name31},
        {"handler of 40 characters is cut to 31", "oncameramove", name31 + "XYZxyzXYZ",
         [](const CQenPlyr& p) { return std::string(p.host.handlerNames[evCameraMove]); }, name31},
        {"format of 9 characters is cut to 7", "madoriformat", "jpeg2000x",
         [](const CQenPlyr& p) { return std::string(p.display.madoriformat); }, "jpeg200"},
        {"floor texture of any length", "floortex", long300, [](const CQenPlyr& p) { return p.room.floortex; },
         long300},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.SetProperty(c.key, c.value.c_str());
        EXPECT_EQ(c.stored(p), c.expected) << c.name;
    }

    TestPlayer p;
    p.SetProperty("floorlig", long300.c_str());
    // Eight spare 'z' bytes past kPropertyTextSize show whether GetProperty keeps within the size
    // it is given.
    char out[kPropertyTextSize + 8];
    std::memset(out, 'z', sizeof out);
    p.GetProperty("floorlig", out);
    // 255 characters end at index 254, the 'f', so the read ends "…abcdef".
    EXPECT_EQ(std::string(out), long300.substr(0, 255)) << "a long text reads cut at 255 characters";
    EXPECT_EQ(out[kPropertyTextSize], 'z') << "nothing is written past the buffer";
}

// A float setting takes the nearest float: the band up to half a float step above the largest float rounds down
// to it (the standard text of that float lies there); only beyond the band, or "inf", is it infinity.
TEST(EmbedParameters, FloatSettingsRoundAtTheTopOfTheRange)
{
    // The largest float's last mantissa bit is odd, so in the "exactly half" row
    // round-half-to-even goes up to 2^128, which does not fit and becomes infinity.
    const float largest = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        const char* value;
        float expected;
    };
    const Case cases[] = {
        {"standard text of the largest float", "3.40282347e+38", largest},
        {"just inside half a step above", "3.4028235677973362e+38", largest},
        {"exactly half a step above, rounding to even", "3.4028235677973366e+38", inf},
        {"just beyond half a step above", "3.402823567797337e+38", inf},
        {"negative largest float", "-3.40282347e+38", -largest},
        {"negative, just inside", "-3.4028235677973362e+38", -largest},
        {"negative, just beyond", "-3.402823567797337e+38", -inf},
        {"infinity", "inf", inf},
        {"negative infinity", "-INF", -inf},
        {"far beyond", "1e39", inf},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        // Each row uses a fresh player, and "-INF" shows that infinity is accepted in capitals
        // too.
        p.SetProperty("speed", c.value);
        EXPECT_EQ(p.nav.speed, c.expected) << c.name;
    }
    TestPlayer p;
    p.SetProperty("fogrange", "3.40282347e+38");
    // The %f text of the largest float writes out all 39 integer digits rather than switching to
    // an exponent.
    EXPECT_EQ(Get(p, "fogrange"), "340282346638528859811704183484516925440.000000") << "reads back as a number";
}

// A case applies its settings in order to a player prepared by setup, then checks the outcome.
struct EffectCase {
    const char* name;
    // May be null; RunEffectCases skips it then.
    std::function<void(TestPlayer&)> setup;
    // Applied in list order, which matters where a later key reacts to an earlier one, as
    // wallalpha and renderinghint do.
    std::vector<std::pair<const char*, const char*>> settings;
    // Receives the case name so failures say which row broke.
    std::function<void(const TestPlayer&, const char*)> check;
};

// Each case gets its own fresh player, so state never carries from one case to the next.
void RunEffectCases(const std::vector<EffectCase>& cases)
{
    for (const EffectCase& c : cases) {
        TestPlayer p;
        if (c.setup) c.setup(p);
        for (const auto& setting : c.settings)
            p.SetProperty(setting.first, setting.second);
        c.check(p, c.name);
    }
}

TEST(EmbedParameters, ExtraUIAndReadOnlyModeEffects)
{
    // readonlymode ends with bit 0 set whenever it is nonzero: 2 gives 3, 12 gives 13, 1 and 0
    // stay. objects.optimize follows bit 0 of optimize: 5 sets it, 6 clears it even after 1 had
    // set it.
    RunEffectCases({
        {"extraui 36 with orvversion 0",
         nullptr,
         {{"extraui", "36"}},
         [](const TestPlayer& p, const char* name) {
             // extraui 36 holds bit 4, which raises orvversion 0 to 1; with it, the view request
             // becomes 0.
             EXPECT_EQ(p.docs.orvversion, 1) << name;
             EXPECT_EQ(p.camera.innerviewmode, 0) << name;
         }},
        {"extraui 4 keeps a set orvversion and the view request",
         nullptr,
         {{"orvversion", "3"}, {"extraui", "4"}},
         [](const TestPlayer& p, const char* name) {
             // A nonzero orvversion set earlier is kept, and extraui 4 alone leaves the view
             // request at -1.
             EXPECT_EQ(p.docs.orvversion, 3) << name;
             EXPECT_EQ(p.camera.innerviewmode, -1) << name;
         }},
        {"extraui 32 without bit 4 only stores",
         nullptr,
         {{"extraui", "32"}},
         [](const TestPlayer& p, const char* name) {
             // Bit 4 is missing from 32, so the value is stored but orvversion and the view
             // request stay as they were.
             EXPECT_EQ(p.overlay.extraui, 32) << name;
             EXPECT_EQ(p.docs.orvversion, 0) << name;
             EXPECT_EQ(p.camera.innerviewmode, -1) << name;
         }},
        {"readonlymode 2 gives 3",
         nullptr,
         {{"readonlymode", "2"}},
         [](const TestPlayer& p, const char* name) { EXPECT_EQ(p.editing.readonlymode, 3) << name; }},
        {"readonlymode 1 stays 1",
         nullptr,
         {{"readonlymode", "1"}},
         [](const TestPlayer& p, const char* name) { EXPECT_EQ(p.editing.readonlymode, 1) << name; }},
        {"readonlymode 0 stays 0",
         nullptr,
         {{"readonlymode", "0"}},
         [](const TestPlayer& p, const char* name) { EXPECT_EQ(p.editing.readonlymode, 0) << name; }},
        {"readonlymode 12 gives 13",
         nullptr,
         {{"readonlymode", "12"}},
         [](const TestPlayer& p, const char* name) { EXPECT_EQ(Get(p, "readonlymode"), "13") << name; }},
        {"optimize 5 gives the object table bit 1",
         nullptr,
         {{"optimize", "5"}},
         [](const TestPlayer& p, const char* name) { EXPECT_EQ(p.objects.optimize, 1u) << name; }},
        {"optimize 6 clears the object table bit",
         nullptr,
         {{"optimize", "1"}, {"optimize", "6"}},
         [](const TestPlayer& p, const char* name) { EXPECT_EQ(p.objects.optimize, 0u) << name; }},
        {"initial camera keys mark the initial camera",
         nullptr,
         {{"initcamscale", "2"}},
         [](const TestPlayer& p, const char* name) { EXPECT_EQ(p.nav.initCamSet, 1) << name; }},
    });
}

TEST(EmbedParameters, WallAlphaAddsTheTranslucencyHint)
{
    // Builds a check that compares renderinghint with one expected value.
    const auto hint = [](uint32_t expected) {
        return
            [expected](const TestPlayer& p, const char* name) { EXPECT_EQ(p.display.renderinghint, expected) << name; };
    };
    // The 0x10 bit comes from the wall alpha scaled to a byte and rounded: 0.999 gives 254.745,
    // which rounds to 255 (opaque), while 0.997 gives 254.235, which rounds to 254. 1.00784 gives
    // 257, which wraps to 1. The bit stays once set: renderinghint 3 afterwards reads 0x13, and
    // opaque walls later do not clear it.
    RunEffectCases({
        {"wallalpha 0.5", nullptr, {{"wallalpha", "0.5"}}, hint(0x10)},
        {"renderinghint 0 after wallalpha 0.5 keeps the bit",
         nullptr,
         {{"wallalpha", "0.5"}, {"renderinghint", "0"}},
         hint(0x10)},
        {"renderinghint 3 with translucent walls",
         nullptr,
         {{"wallalpha", "0.25"}, {"renderinghint", "3"}},
         hint(0x13)},
        {"renderinghint 3 with opaque walls", nullptr, {{"renderinghint", "3"}}, hint(3)},
        {"opaque wallalpha adds nothing", nullptr, {{"wallalpha", "1.0"}}, hint(0)},
        {"0.999 rounds to opaque", nullptr, {{"wallalpha", "0.999"}}, hint(0)},
        {"0.997 is translucent", nullptr, {{"wallalpha", "0.997"}}, hint(0x10)},
        {"opaque again does not clear the bit", nullptr, {{"wallalpha", "0.5"}, {"wallalpha", "1"}}, hint(0x10)},
        {"257/255 wraps to byte 1", nullptr, {{"wallalpha", "1.00784"}}, hint(0x10)},
        {"huge value", nullptr, {{"wallalpha", "1e30"}}, hint(0x10)},
        {"not a number", nullptr, {{"wallalpha", "nan"}}, hint(0x10)},
        {"infinity", nullptr, {{"wallalpha", "-inf"}}, hint(0x10)},
    });
}

TEST(EmbedParameters, GroupingHideWallAndBackdropEffects)
{
    RunEffectCases({
        {"groupingmode 0 ends grouping",
         nullptr,
         {{"groupingmode", "0"}},
         [](const TestPlayer& p, const char* name) {
             // groupingmode 0 fires the end event once and asks for one redraw.
             EXPECT_EQ(p.CallsOf("Fire_OnGroupingModeEnd").size(), 1u) << name;
             EXPECT_EQ(p.draw.redrawRequest, 1) << name;
         }},
        {"groupingmode 1 ends a running measure",
         [](TestPlayer& p) { p.edit.measuring = 1; },
         {{"groupingmode", "1"}},
         [](const TestPlayer& p, const char* name) {
             // groupingmode 1 stops a running measure without firing the grouping end event, yet
             // still asks for a redraw.
             EXPECT_EQ(p.edit.measuring, 0) << name;
             EXPECT_TRUE(p.CallsOf("Fire_OnGroupingModeEnd").empty()) << name;
             EXPECT_EQ(p.draw.redrawRequest, 1) << name;
         }},
        {"hidewallmode 0 before any file only stores",
         nullptr,
         {{"hidewallmode", "0"}},
         [](const TestPlayer& p, const char* name) {
             EXPECT_EQ(p.display.hidewallmode, 0) << name;
             // With no file in scene.files, hidewallmode is stored and no redraw is requested.
             EXPECT_EQ(p.draw.redrawRequest, 0) << name;
         }},
        {"hidewallmode 0 with a file loaded redraws",
         [](TestPlayer& p) { p.scene.files.emplace_back(); },
         {{"hidewallmode", "0"}},
         [](const TestPlayer& p, const char* name) {
             EXPECT_EQ(p.display.hidewallmode, 0) << name;
             // One loaded file is enough for the same setting to request a redraw.
             EXPECT_EQ(p.draw.redrawRequest, 1) << name;
         }},
        {"showbackdrop redraws",
         nullptr,
         {{"showbackdrop", "0"}},
         [](const TestPlayer& p, const char* name) {
             EXPECT_EQ(p.display.showbackdrop, 0) << name;
             // showbackdrop asks for a redraw even with no file loaded.
             EXPECT_EQ(p.draw.redrawRequest, 1) << name;
         }},
    });
}

TEST(EmbedParameters, ViewModeAndPanelSettingsFollowTheControlPanel)
{
    // Builds a check that compares camera.innerviewmode with one expected value.
    const auto inner = [](int expected) {
        return
            [expected](const TestPlayer& p, const char* name) { EXPECT_EQ(p.camera.innerviewmode, expected) << name; };
    };
    // Requests count only with extraui bit 4. Mode 2 needs 36 as well, so with only 4 it becomes
    // 0, and flag 8 stays on top of mode 1 as 9. supportedviewmode 2 leaves mode 0 unsupported, so
    // the request for 0 becomes 1; supportedviewmode 4 re-checks the 0 set by extraui 36 and moves
    // it to 2.
    RunEffectCases({
        {"innerviewmode without extraui bit 4 changes nothing", nullptr, {{"innerviewmode", "1"}}, inner(-1)},
        {"innerviewmode with the panel", nullptr, {{"extraui", "4"}, {"innerviewmode", "1"}}, inner(1)},
        {"overview needs the three-mode panel", nullptr, {{"extraui", "4"}, {"innerviewmode", "2"}}, inner(0)},
        {"flag 8 is kept", nullptr, {{"extraui", "4"}, {"innerviewmode", "9"}}, inner(9)},
        {"unsupported mode falls back",
         nullptr,
         {{"extraui", "36"}, {"supportedviewmode", "2"}, {"innerviewmode", "0"}},
         inner(1)},
        {"new supported modes re-check the request",
         nullptr,
         {{"extraui", "36"}, {"supportedviewmode", "4"}},
         inner(2)},
        {"panel settings with extraui bit 4",
         nullptr,
         {{"extraui", "4"}, {"showctrlthresh", "30"}, {"supportedviewmode", "5"}},
         [](const TestPlayer& p, const char* name) {
             // With bit 4 set, both panel keys are stored and read back as given, unlike the "0"
             // the table reads without it.
             EXPECT_EQ(p.controlPanel.showThreshold, 30) << name;
             EXPECT_EQ(Get(p, "showctrlthresh"), "30") << name;
             EXPECT_EQ(Get(p, "supportedviewmode"), "5") << name;
         }},
        {"innerviewmode reads the view mode in use",
         [](TestPlayer& p) { p.view.viewMode = 2; },
         {{"extraui", "4"}, {"innerviewmode", "1"}},
         [](const TestPlayer& p, const char* name) { EXPECT_EQ(Get(p, "innerviewmode"), "2") << name; }},
    });
}

} // namespace
