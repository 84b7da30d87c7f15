// The control panel's layout document: how each attribute is read, damaged documents, the layout shipped in the
// bundle, and the player's set-up and operations reaching its buttons.
#include "Bundle.h"
#include "ControlPanel.h"
#include "FakeThreeDLib.h"
#include "TestPlayer.h"
#include "TextureManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace
{

// Wraps page markup in the controlpanel root and its one pages element, the smallest document the
// reader accepts, so each case only has to write the pages themselves.
std::string Layout(const std::string& pages)
{
    return "<controlpanel><pages>" + pages + "</pages></controlpanel>";
}

// The panel made from one document; ok tells whether the reader accepted it.
ControlPanel Read(const std::string& text, bool* ok = nullptr, TextureManager* cache = nullptr)
{
    // A fresh panel each time, so cases cannot see one another's pages; a null cache means no
    // pictures are looked up.
    ControlPanel panel;
    panel.SetTextureManager(cache);
    // The length is passed explicitly, so the reader never needs a terminator; the cut-prefix test
    // relies on this.
    const bool read = panel.ReadLayout(text.data(), text.size());
    if (ok) *ok = read;
    return panel;
}

// The layout as found in the bundle's resources folder, the same file CreateControlPanel reads.
std::string ShippedLayoutPath()
{
    return BundleResourcePath(BundleResourcesFolder(nullptr), "control", "xml", "CONTROL");
}

std::string FileText(const std::string& path)
{
    // Reads the whole file as raw bytes; a file that cannot be opened yields an empty string,
    // which the shipped-layout test checks for.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of its own under the temporary folder, removed with everything in it.
struct TempFolder {
    TempFolder()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable and path
        // is taken from it only after the call.
        char name[] = "/tmp/kubpanelXXXXXX";
        // On failure path stays empty, and the destructor then removes nothing.
        path = mkdtemp(name) ? name : "";
    }
    ~TempFolder()
    {
        // Removes the folder and everything in it; the quotes keep the shell from splitting the
        // path.
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    void Write(const std::string& name, const std::string& text) const
    {
        // Creates the parent folders of the name first, so nested names such as
        // CONTROL/control.xml can be written.
        std::system(("mkdir -p \"$(dirname '" + path + "/" + name + "')\"").c_str());
        // The stream is a temporary, so the text is flushed and the file closed before Write
        // returns.
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }
    std::string path;
};

// ---- Attributes ---------------------------------------------------------------------------------------------------

TEST(ControlPanelLayout, PageAttributes)
{
    using Get = std::function<int64_t(const ControlPanelPage&)>;
    // Every getter widens its field to int64_t, so one table can hold signed positions and the
    // unsigned colour together.
    const Get left = [](const ControlPanelPage& p) { return p.left; };
    const Get top = [](const ControlPanelPage& p) { return p.top; };
    const Get vint = [](const ControlPanelPage& p) { return p.vint; };
    const Get width = [](const ControlPanelPage& p) { return p.width; };
    const Get height = [](const ControlPanelPage& p) { return p.height; };
    const Get align = [](const ControlPanelPage& p) { return p.align; };
    const Get valign = [](const ControlPanelPage& p) { return p.valign; };
    const Get color = [](const ControlPanelPage& p) { return p.color; };
    // Each case puts its attributes on a lone page. Missing numbers read -1 and non-numbers 0.
    // Out-of-range values clamp to the int32 limits, the last of two duplicates wins, and names
    // are case-sensitive. Colour defaults to 0xFFFFFFFF and takes its base from a 0x or leading-0
    // prefix. A negative colour wraps, so -2 gives 0xFFFFFFFE, and an overflowing one clamps to
    // 0xFFFFFFFF.
    struct Case {
        const char* attributes;
        Get field;
        int64_t expected;
    } cases[] = {
        {"", left, -1},
        {"left='12'", left, 12},
        {"top=' -7'", top, -7},
        {"vint='+3px'", vint, 3},
        {"width='abc'", width, 0},
        {"height='99999999999'", height, INT32_MAX},
        {"left='-99999999999'", left, INT32_MIN},
        {"left='1' left='2'", left, 2},
        {"align='left'", align, 0},
        {"align='center'", align, 1},
        {"align='right'", align, 2},
        {"align='Center'", align, -1},
        {"align='right' align='middle'", align, 2},
        {"valign='top'", valign, 0},
        {"valign='center'", valign, 1},
        {"valign='bottom'", valign, 2},
        {"valign='left'", valign, -1},
        {"", color, 0xFFFFFFFF},
        {"color='0x80FF0000'", color, 0x80FF0000},
        {"color='255'", color, 255},
        {"color='010'", color, 8},
        {"color='0X10'", color, 16},
        {"color='-1'", color, 0xFFFFFFFF},
        {"color='-2'", color, 0xFFFFFFFE},
        {"color='0x1FFFFFFFF'", color, 0xFFFFFFFF},
        {"color='green'", color, 0},
        {"color='- 5'", color, 0},
        {"Left='5'", left, -1},
        {"unknown='5' left='4'", left, 4},
    };
    // ASSERT stops at the first case that does not parse, and the streamed attributes name the
    // failing case.
    for (const Case& c : cases) {
        bool ok = false;
        const ControlPanel panel = Read(Layout(std::string("<page ") + c.attributes + "/>"), &ok);
        // Every case, even nonsense values, must still be accepted; bad attribute values are never
        // a reason to reject the document.
        ASSERT_TRUE(ok) << c.attributes;
        ASSERT_EQ(panel.pages.size(), 1u) << c.attributes;
        EXPECT_EQ(c.field(panel.pages[0]), c.expected) << c.attributes;
    }
}

TEST(ControlPanelLayout, ButtonAttributes)
{
    using Get = std::function<std::string(const ControlPanelItem&)>;
    // Every getter renders its field as text, so one table compares numbers, rectangles, point
    // lists and tooltips alike.
    const auto number = [](int64_t v) { return std::to_string(v); };
    const Get id = [&](const ControlPanelItem& b) { return number(b.id); };
    const Get rect = [&](const ControlPanelItem& b) {
        return number(b.rect.left) + "," + number(b.rect.top) + "," + number(b.rect.right) + "," +
               number(b.rect.bottom);
    };
    const Get mask = [&](const ControlPanelItem& b) {
        std::string text;
        for (const ControlPanelItem::MaskPoint& m : b.mask)
            text += "(" + number(m.x) + "," + number(m.y) + ")";
        return text;
    };
    const Get mode = [&](const ControlPanelItem& b) { return number(b.mode); };
    const Get view = [&](const ControlPanelItem& b) { return number(b.view); };
    const Get type = [&](const ControlPanelItem& b) { return number(b.type); };
    const Get state = [&](const ControlPanelItem& b) { return number(b.state); };
    const Get tips = [](const ControlPanelItem& b) { return b.tten + "|" + b.ttjp; };
    // A rect needs exactly four comma-separated fields, a trailing comma allowed, or all four stay
    // 0; an unreadable field reads 0. Mask numbers pair up, an odd one left over is dropped, and
    // repeated masks append. Unknown or wrongly cased names keep the defaults: mode 3, view 7,
    // type 0. State takes only words, and the last one wins.
    struct Case {
        const char* attributes;
        Get field;
        const char* expected;
    } cases[] = {
        {"", id, "-1"},
        {"id='12'", id, "12"},
        {"id='7' id='9'", id, "9"},
        {"rect='1,2,30,40'", rect, "1,2,30,40"},
        {"rect=' 1, 2 ,x,40'", rect, "1,2,0,40"},
        {"rect='1,2,3'", rect, "0,0,0,0"},
        {"rect='1,2,3,4,5'", rect, "0,0,0,0"},
        {"rect='1,2,3,4,'", rect, "1,2,3,4"},
        {"rect='1;2;3;4'", rect, "0,0,0,0"},
        {"mask='1,2,3,4'", mask, "(1,2)(3,4)"},
        {"mask='1,2,3'", mask, "(1,2)"},
        {"mask='5'", mask, ""},
        {"mask='1,2' mask='3,4'", mask, "(1,2)(3,4)"},
        {"", mode, "3"},
        {"mode='window'", mode, "1"},
        {"mode='fullscreen'", mode, "2"},
        {"mode='all'", mode, "3"},
        {"mode='Window'", mode, "3"},
        {"", view, "7"},
        {"view='2D'", view, "1"},
        {"view='3D'", view, "6"},
        {"view='all'", view, "7"},
        {"view='3d'", view, "7"},
        {"", type, "0"},
        {"type='toggle'", type, "1"},
        {"type='radio'", type, "2"},
        {"type='3state'", type, "3"},
        {"type='push'", type, "0"},
        {"type='check'", type, "0"},
        {"state='on'", state, "1"},
        {"state='indet'", state, "2"},
        {"state='on' state='off'", state, "0"},
        {"state='1'", state, "0"},
        {"tten='Home' ttjp='ホーム'", tips, "Home|ホーム"},
        {"tten='Home' tten=''", tips, "Home|"},
        {"tten='a &amp; b'", tips, "a & b|"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const ControlPanel panel =
            Read(Layout(std::string("<page><buttons><b ") + c.attributes + "/></buttons></page>"), &ok);
        ASSERT_TRUE(ok) << c.attributes;
        ASSERT_EQ(panel.pages.size(), 1u) << c.attributes;
        ASSERT_EQ(panel.pages[0].buttons.size(), 1u) << c.attributes;
        EXPECT_EQ(c.field(panel.pages[0].buttons[0]), c.expected) << c.attributes;
    }
}

TEST(ControlPanelLayout, ElementsAreTakenByPlaceNotByName)
{
    bool ok = false;
    // Names carry no meaning. Every child of the first pages element is a page and every child of
    // a page's first buttons element is a button. Text, comments, later pages and buttons
    // elements, and elements outside those places are skipped.
    const ControlPanel panel = Read("<?xml version='1.0'?><controlpanel version='2'><button id='99'/>"
                                    "<pages><first desc='a'><buttons>text<one id='1'/><!-- note --><two id='2'/>"
                                    "</buttons><buttons><three id='3'/></buttons></first>"
                                    "loose text<second desc=''/><third><button id='4'/></third></pages>"
                                    "<pages><fourth/></pages></controlpanel>",
                                    &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(panel.pages.size(), 3u) << "every element of the first pages element, whatever its name";
    EXPECT_EQ(panel.pageCount, 3);
    EXPECT_EQ(panel.pages[0].desc, "a");
    ASSERT_EQ(panel.pages[0].buttons.size(), 2u) << "only the first buttons element, elements only";
    EXPECT_EQ(panel.pages[0].buttons[0].id, 1);
    EXPECT_EQ(panel.pages[0].buttons[1].id, 2);
    // An empty desc leaves the page's description as it was.
    EXPECT_EQ(panel.pages[1].desc, "") << "an empty desc is ignored";
    EXPECT_TRUE(panel.pages[1].buttons.empty());
    EXPECT_TRUE(panel.pages[2].buttons.empty()) << "buttons outside a buttons element are not looked at";
}

TEST(ControlPanelLayout, ReadingAppendsToThePagesThere)
{
    // The same panel reads twice, so the second document's pages follow the first's and pageCount
    // counts both.
    ControlPanel panel;
    const std::string one = Layout("<p desc='one'/>"), two = Layout("<p desc='two'/><p desc='three'/>");
    ASSERT_TRUE(panel.ReadLayout(one.data(), one.size()));
    ASSERT_TRUE(panel.ReadLayout(two.data(), two.size()));
    ASSERT_EQ(panel.pages.size(), 3u);
    EXPECT_EQ(panel.pages[0].desc, "one");
    EXPECT_EQ(panel.pages[2].desc, "three");
    EXPECT_EQ(panel.pageCount, 3);
}

// ---- Damaged documents ----------------------------------------------------------------------------------------------

TEST(ControlPanelLayout, DamagedDocumentsAddNothing)
{
    // Two well-formed pages, so a failure on junk after them shows the reader rejects the whole
    // text rather than keeping what it read before the damage.
    const std::string good = Layout("<p desc='a'><buttons><b id='1'/></buttons></p><p desc='b'/>");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not XML", "control panel"},
        {"cut inside a tag", "<controlpanel><pages"},
        {"cut after the pages", Layout("<p/><p/>").substr(0, 30)},
        {"unclosed page", "<controlpanel><pages><p desc='a'></pages></controlpanel>"},
        {"junk after good pages", good + "<junk"},
        {"a second root after good pages", good + "<controlpanel/>x<"},
        {"unquoted attribute", Layout("<p desc=a/>")},
        {"another root", "<panel><pages><p/></pages></panel>"},
        {"binary", std::string("\x00\xff\xfe<\x01", 5)},
    };
    // Each case starts from a panel holding one good page, to show a failed read neither adds
    // pages nor removes earlier ones.
    for (const Case& c : cases) {
        ControlPanel panel;
        const std::string before = Layout("<kept desc='kept'/>");
        ASSERT_TRUE(panel.ReadLayout(before.data(), before.size()));
        std::string reason;
        // The optional third argument receives why the read failed; every damaged case must fill
        // it.
        EXPECT_FALSE(panel.ReadLayout(c.text.data(), c.text.size(), &reason)) << c.what;
        EXPECT_NE(reason, "") << c.what << ": a reason is given";
        ASSERT_EQ(panel.pages.size(), 1u) << c.what << ": nothing added, nothing lost";
        EXPECT_EQ(panel.pages[0].desc, "kept") << c.what;
        EXPECT_EQ(panel.pageCount, 1) << c.what;
    }
}

TEST(ControlPanelLayout, EveryCutOfTheShippedLayoutFailsCleanly)
{
    const std::string text = FileText(ShippedLayoutPath());
    ASSERT_NE(text, "") << "the build installs the layout";
    // Ends just past the closing root tag, so anything the file has after it is left out of the
    // full read.
    const size_t end = text.rfind("</controlpanel>") + std::string("</controlpanel>").size();
    // Every shorter prefix, down to zero bytes, must fail and leave the panel empty; a full
    // layout's length in bytes means that many reads.
    for (size_t length = 0; length < end; ++length) {
        ControlPanel panel;
        ASSERT_FALSE(panel.ReadLayout(text.data(), length)) << "prefix of " << length << " bytes";
        ASSERT_TRUE(panel.pages.empty()) << "prefix of " << length << " bytes";
    }
    ControlPanel panel;
    EXPECT_TRUE(panel.ReadLayout(text.data(), end));
    // The shipped layout has six pages, a count the tests on the shipped panel also rely on.
    EXPECT_EQ(panel.pages.size(), 6u);
}

TEST(ControlPanelLayout, ABundleWithoutAGoodLayoutLeavesThePanelEmptyAndSaysWhy)
{
    // The differently cased folder and file names check that the lookup in the resources folder
    // ignores case.
    struct Case {
        const char* what;
        const char* file; // written into the folder; null writes nothing
        const char* text;
        const char* logged;
    } cases[] = {
        {"no layout", nullptr, "", "not found"},
        {"damaged layout", "CONTROL/control.xml", "<controlpanel><pages><p/>", "control.xml"},
        {"a folder in its place", "Control/control.xml/inner", "", "cannot be opened"},
        {"another root", "control/Control.XML", "<layout/>", "no controlpanel element"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.file) folder.Write(c.file, c.text);
        TextureManager cache;
        cache.resourceFolder = folder.path;
        ControlPanel panel;
        panel.SetTextureManager(&cache);
        // Captures what CreateControlPanel writes to stderr, where the panel explains why it
        // stayed empty.
        testing::internal::CaptureStderr();
        panel.CreateControlPanel();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(panel.pages.empty()) << c.what;
        // Each message must name the control panel and carry the case's own reason.
        EXPECT_NE(log.find("control panel"), std::string::npos) << c.what << ": " << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
    }
}

// ---- Pictures -------------------------------------------------------------------------------------------------------

TEST(ControlPanelLayout, PicturesGoToTheCacheOnceAndOnlyWithACache)
{
    const std::string shipped = BundleResourcesFolder(nullptr);
    // Names the same picture twice with different case, names one missing picture and one empty
    // name, and uses one title on two pages.
    const std::string text = Layout("<p img='cp_home.png'><buttons><b img='CP_HOME.png' imgdown='cp_grid_on.png' "
                                    "imgindet='missing.png'/><b img=''/></buttons></p><p img='cp_home.png'/>");
    TextureManager cache;
    cache.resourceFolder = shipped;
    const ControlPanel panel = Read(text, nullptr, &cache);
    ASSERT_EQ(panel.pages.size(), 2u);
    const ControlPanelPage& first = panel.pages[0];
    ASSERT_NE(first.img, nullptr);
    EXPECT_TRUE(first.img->panelImage);
    EXPECT_TRUE(first.img->loaded) << "a shipped picture loads at once";
    EXPECT_EQ(first.img, panel.pages[1].img) << "two pages naming one picture share its texture";
    // With true, FindTitle looks among panel pictures; with false, among scene images, where these
    // must not appear.
    EXPECT_EQ(first.img, cache.FindTitle("cp_home.png", true));
    // The upper-case title gets its own texture even though it loads the same file.
    EXPECT_NE(first.buttons[0].img, first.img) << "titles are kept as written";
    EXPECT_TRUE(first.buttons[0].img->loaded) << "the bundle lookup ignores case";
    ASSERT_NE(first.buttons[0].imgindet, nullptr);
    EXPECT_FALSE(first.buttons[0].imgindet->loaded) << "a missing picture stays an empty texture";
    EXPECT_EQ(first.buttons[1].img, nullptr) << "an empty name names nothing";
    EXPECT_EQ(cache.FindTitle("cp_home.png", false), nullptr) << "panel pictures are not scene images";

    // The same text with no cache set, so the panel points at no texture at all.
    const ControlPanel bare = Read(text);
    EXPECT_EQ(bare.pages[0].img, nullptr) << "without a cache no picture is loaded";
}

// ---- The shipped layout -------------------------------------------------------------------------------------------

ControlPanel ShippedPanel(TextureManager& cache)
{
    // The resources folder must be set before CreateControlPanel, which looks the layout up
    // through the cache.
    cache.resourceFolder = BundleResourcesFolder(nullptr);
    ControlPanel panel;
    panel.SetTextureManager(&cache);
    panel.CreateControlPanel();
    // Sizes the panel for a 640 x 480 screen after its pages are read.
    panel.SetScreenDimension(640, 480);
    return panel;
}

TEST(ControlPanelShippedLayout, EveryPictureLoads)
{
    TextureManager cache;
    // The pictures the panel points at are in the caller's cache, which is still alive while the
    // loop looks at them.
    const ControlPanel panel = ShippedPanel(cache);
    ASSERT_EQ(panel.pages.size(), 6u);
    for (const ControlPanelPage& page : panel.pages)
        for (const ControlPanelItem& b : page.buttons) {
            ASSERT_NE(b.img, nullptr) << b.id;
            EXPECT_TRUE(b.img->loaded) << b.id;
            for (const Texture* t : {b.imgdown, b.imgindet})
                if (t) {
                    EXPECT_TRUE(t->loaded) << b.id << " " << t->title;
                }
            // Toggle and radio buttons have a down state, so each must name a picture for it; down
            // and indeterminate pictures are otherwise optional.
            if (b.type == ControlPanelItem::Toggle || b.type == ControlPanelItem::Radio) {
                EXPECT_NE(b.imgdown, nullptr) << b.id << " shows when it is down";
            }
            EXPECT_NE(b.tten, "") << b.id;
            EXPECT_NE(b.ttjp, "") << b.id;
        }
}

// ---- The player and its panel ---------------------------------------------------------------------------------------

// A player whose scene set-up built the shipped panel with every option.
void SetUpPanel(TestPlayer& p, int32_t extraui)
{
    // The player takes the renderer over and deletes it; the test must not.
    p.renderer = new FakeThreeDLib; // the player's own from here on
    p.textures.resourceFolder = BundleResourcesFolder(nullptr);
    p.overlay.extraui = extraui;
    p.docs.orvversion = 2;
    p.display.hidewallmode = 0;
    p.display.showbackdrop = 1;
    // The scene set-up the test counts on to build the bundle's panel and set its buttons from the
    // display options above.
    p.LoadEnvironmentMap("");
    // Sized after set-up, as in the shipped-layout tests.
    p.controlPanel.SetScreenDimension(640, 480);
}

TEST(ControlPanelShippedLayout, ThePlayersSetUpReachesItsButtons)
{
    TestPlayer p;
    SetUpPanel(p, 4 | 0x10 | 0x80);
    ControlPanel& panel = p.controlPanel;
    EXPECT_EQ(panel.pages.size(), 6u);
    // GetState answers by button id and GetEnabled tells whether that button can be used.
    EXPECT_EQ(panel.GetState(1), 1) << "walk-through view: the plan toggle is up";
    EXPECT_EQ(panel.GetState(8), 1) << "walls shown";
    EXPECT_EQ(panel.GetState(12), 1) << "backdrop shown";
    EXPECT_EQ(panel.GetState(13), 1) << "backdrop toggle";
    EXPECT_FALSE(panel.GetEnabled(12));
    EXPECT_FALSE(panel.GetEnabled(13));
    EXPECT_FALSE(panel.GetEnabled(9)) << "nothing to undo";
    EXPECT_FALSE(panel.GetEnabled(10)) << "nothing to redo";
    EXPECT_TRUE(panel.GetEnabled(6));

    // Each player operation must move its button, so the panel follows the player without being
    // told directly.
    p.ShowGrid(2);
    EXPECT_EQ(panel.GetState(5), 2) << "half-spacing grid";
    p.SetProperty("showbackdrop", "0");
    EXPECT_EQ(panel.GetState(12), 0);
    p.ScriptFullScreenMode(1, 0, 0);
    EXPECT_EQ(panel.GetState(4), 1);
    EXPECT_EQ(panel.mode, 2);

    // After Reset the pages are gone, and asking for any id gives -1, as for an id that was never
    // read.
    p.Reset();
    EXPECT_TRUE(panel.pages.empty()) << "a cleared scene clears the panel";
    EXPECT_EQ(panel.GetState(8), -1);
}

TEST(ControlPanelShippedLayout, ALayoutFromThePageLeavesThePanelAsItIs)
{
    TestPlayer p;
    SetUpPanel(p, 4 | 0x10);
    // A state set before the page's layouts arrive, to show they overwrite neither pages nor
    // states.
    p.controlPanel.SetState(5, 2);
    // Cleared here so only what the parses below cause is counted.
    p.calls.clear();
    const std::string page = Layout("<p desc='main'><buttons><b id='5' type='toggle' state='off'/><b id='77'/>"
                                    "</buttons></p>");
    p.ParseCPXML(page.c_str());
    // A picture name that reaches outside the resources folder; no texture may be made for it.
    p.ParseCPXML(Layout("<p img='../../etc/passwd'/>").c_str());
    // A damaged document and a null pointer must both be ignored.
    p.ParseCPXML("<controlpanel><pages");
    p.ParseCPXML(nullptr);
    ASSERT_EQ(p.controlPanel.pages.size(), 6u) << "the bundle's layout stays";
    EXPECT_EQ(p.controlPanel.GetState(5), 2) << "and so do its states";
    EXPECT_EQ(p.controlPanel.GetState(77), -1);
    EXPECT_EQ(p.textures.FindTitle("passwd", true), nullptr) << "nothing named by the page is loaded";
    // None of the four layouts from the page leads the player to record any call.
    EXPECT_TRUE(p.calls.empty());
}

} // namespace
