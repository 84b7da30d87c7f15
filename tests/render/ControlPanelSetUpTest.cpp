// The player's set-up and operations reaching the buttons of the control panel shipped in the bundle.
#include "Bundle.h"
#include "ControlPanel.h"
#include "FakeThreeDLib.h"
#include "TestPlayer.h"
#include "TextureManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Wraps page markup in the controlpanel and pages envelope that ParseCPXML reads, so each case
// writes only its page elements.
std::string Layout(const std::string& pages)
{
    return "<controlpanel><pages>" + pages + "</pages></controlpanel>";
}

// A player whose scene set-up built the shipped panel with every option.
void SetUpPanel(TestPlayer& p, int32_t extraui)
{
    p.renderer = new FakeThreeDLib; // the player's own from here on
    p.textures.resourceFolder = BundleResourcesFolder(nullptr);
    p.overlay.extraui = extraui;
    p.docs.orvversion = 2;
    p.display.hidewallmode = 0;
    p.display.showbackdrop = 1;
    // The panel is expected to be built from the bundle's layout during this load, so the display
    // and document fields set above are what its first button states are checked against.
    p.LoadEnvironmentMap("");
    p.controlPanel.SetScreenDimension(640, 480);
}

TEST(ControlPanelShippedLayout, ThePlayersSetUpReachesItsButtons)
{
    TestPlayer p;
    SetUpPanel(p, 4 | 0x10 | 0x80);
    ControlPanel& panel = p.controlPanel;
    // Six pages marks the bundle's own layout; the second test uses the same count to show that no
    // layout from a page replaced it.
    EXPECT_EQ(panel.pages.size(), 6u);
    EXPECT_EQ(panel.GetState(1), 1) << "walk-through view: the plan toggle is up";
    EXPECT_EQ(panel.GetState(8), 1) << "walls shown";
    EXPECT_EQ(panel.GetState(12), 1) << "backdrop shown";
    EXPECT_EQ(panel.GetState(13), 1) << "backdrop toggle";
    EXPECT_FALSE(panel.GetEnabled(12));
    EXPECT_FALSE(panel.GetEnabled(13));
    EXPECT_FALSE(panel.GetEnabled(9)) << "nothing to undo";
    EXPECT_FALSE(panel.GetEnabled(10)) << "nothing to redo";
    EXPECT_TRUE(panel.GetEnabled(6));

    p.ShowGrid(2);
    EXPECT_EQ(panel.GetState(5), 2) << "half-spacing grid";
    p.SetProperty("showbackdrop", "0");
    EXPECT_EQ(panel.GetState(12), 0);
    p.ScriptFullScreenMode(1, 0, 0);
    EXPECT_EQ(panel.GetState(4), 1);
    EXPECT_EQ(panel.mode, 2);

    // Reset empties the pages, and with no pages GetState returns -1, as it does for an id the
    // layout never had.
    p.Reset();
    EXPECT_TRUE(panel.pages.empty()) << "a cleared scene clears the panel";
    EXPECT_EQ(panel.GetState(8), -1);
}

TEST(ControlPanelShippedLayout, ALayoutFromThePageLeavesThePanelAsItIs)
{
    TestPlayer p;
    SetUpPanel(p, 4 | 0x10);
    // A state that differs from the 'off' named by the page below, so the check on button 5 shows
    // whether that layout was applied.
    p.controlPanel.SetState(5, 2);
    // Emptying the call log leaves only calls made by the four ParseCPXML attempts for the last
    // check.
    p.calls.clear();
    const std::string page = Layout("<p desc='main'><buttons><b id='5' type='toggle' state='off'/><b id='77'/>"
                                    "</buttons></p>");
    // Four inputs follow: a well-formed layout, one naming an image path that climbs out of the
    // folder, a truncated document and null; each is expected to leave the pages, states and
    // textures as they were.
    p.ParseCPXML(page.c_str());
    p.ParseCPXML(Layout("<p img='../../etc/passwd'/>").c_str());
    p.ParseCPXML("<controlpanel><pages");
    p.ParseCPXML(nullptr);
    ASSERT_EQ(p.controlPanel.pages.size(), 6u) << "the bundle's layout stays";
    EXPECT_EQ(p.controlPanel.GetState(5), 2) << "and so do its states";
    EXPECT_EQ(p.controlPanel.GetState(77), -1);
    EXPECT_EQ(p.textures.FindTitle("passwd", true), nullptr) << "nothing named by the page is loaded";
    EXPECT_TRUE(p.calls.empty());
}

} // namespace
