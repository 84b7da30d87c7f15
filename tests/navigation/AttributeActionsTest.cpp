// A part's actions: its link opens a page (or reloads the scene for a scene file), its animation starts, "onclick"
// tells the page, each only for the triggers in the part's mask; the camera's touch jolts the game pad.

#include <gtest/gtest.h>

#include <cstring>

#include "NavigationScene.h"

using namespace navigation_scene;

namespace
{

kubAttribute& Part(Scene& s, const char* name, const char* link, uint16_t mask)
{
    kubAttribute& part = s.wall->attributes[0];
    std::strncpy(part.name, name, sizeof part.name - 1);
    part.link = link;
    part.triggerMask = mask;
    return part;
}

TEST(AttributeActions, LinksOpenForMatchingTriggersOnly)
{
    struct Case {
        const char* name;
        const char* link;
        uint16_t mask, trigger;
        int sameWindow;
        int ran;
        const char* opened; // "" none
    } cases[] = {
        {"a page in a new window", "http://kub.test/a.html", 1, 1, 0, 1, "Fire_OnLink(http://kub.test/a.html,_blank)"},
        {"a page in the same window", "http://kub.test/a.html", 1, 1, 1, 1, "Fire_OnLink(http://kub.test/a.html,_self)"},
        {"a double-click part on a single click (its own mask)", "http://kub.test/b.html", 2, 2, 0, 1,
         "Fire_OnLink(http://kub.test/b.html,_blank)"},
        {"a double-click part on a touch", "http://kub.test/b.html", 2, 4, 0, 0, ""},
        {"a link of three characters", "a.b", 1, 1, 0, 0, ""},
        {"a script link the loader let through", "javascript:shown('room')", 1, 1, 0, 1,
         "Fire_OnLink(javascript:shown('room'),_blank)"},
    };
    for (const Case& c : cases) {
        Scene s;
        s.p.SetProperty("onclick", "clicked");
        s.p.nav.openlinkinsamewindow = c.sameWindow;
        kubAttribute& part = Part(s, "Door", c.link, c.mask);
        EXPECT_EQ(s.p.FireAttribute(&part, c.trigger), c.ran) << c.name;
        EXPECT_EQ(s.p.CallsOf("Fire_OnLink").size(), c.opened[0] ? 1u : 0u) << c.name;
        if (c.opened[0]) {
            EXPECT_TRUE(Called(s.p, c.opened)) << c.name;
        }
        EXPECT_EQ(Called(s.p, "Fire_OnClick(Door)"), c.ran == 1) << c.name;
    }
}

TEST(AttributeActions, SceneFileLinksReloadInAnyCase)
{
    for (const char* link : {"http://kub.test/next.kub", "http://kub.test/NEXT.KUB", "rooms/a.Kub?v=2"}) {
        Scene s;
        kubAttribute& part = Part(s, "Door", link, 1);
        EXPECT_EQ(s.p.FireAttribute(&part, 1), 1) << link;
        EXPECT_EQ(s.p.load.reloadPending, 1) << link;
        EXPECT_EQ(s.p.load.reloadUrl, link);
        EXPECT_TRUE(s.p.CallsOf("Fire_OnLink").empty()) << link;
    }
}

TEST(AttributeActions, APartWithoutActionsTellsThePageOnlyWhenDebugging)
{
    for (const int debug : {0, 1}) {
        Scene s;
        s.p.nav.debugattribute = debug;
        kubAttribute& part = Part(s, "Plain", "", 1);
        EXPECT_EQ(s.p.FireAttribute(&part, 1), 0);
        EXPECT_EQ(Called(s.p, "Fire_OnClick(Plain)"), debug == 1) << debug;
    }
    Scene s;
    EXPECT_EQ(s.p.FireAttribute(nullptr, 1), 0);
}

TEST(AttributeActions, TheCameraTouchJoltsThePadWhateverRan)
{
    for (const int preference : {0, 1}) {
        Scene s;
        s.p.pad.ffbEnable = preference;
        kubAttribute& part = Part(s, "Plain", "", 1);
        s.p.FireAttribute(&part, 4);
        s.p.FireAttribute(&part, 1);
        EXPECT_EQ(s.p.CallsOf("ForceFeedBack").size(), preference ? 1u : 0u) << preference;
    }
}

TEST(AttributeActions, AnAnimationGroupStartsAndClosesTheStep)
{
    Scene s;
    s.p.scene.animGroups.resize(1);
    kubAttribute& part = Part(s, "Door", "", 1);
    part.animationGroup = 0;
    EXPECT_EQ(s.p.FireAttribute(&part, 1), 1);
    EXPECT_TRUE(Called(s.p, "Fire_OnClick(Door)"));
    part.animationGroup = 0xFFFE; // a group the file did not hold
    s.p.calls.clear();
    EXPECT_EQ(s.p.FireAttribute(&part, 1), 0);
}

TEST(AttributeActions, PartNamesReachThePageAsOneString)
{
    Scene s;
    s.p.SetProperty("onclick", "clicked");
    kubAttribute& part = Part(s, "a\");x(\"", "http://kub.test/a.html", 1);
    s.p.FireAttribute(&part, 1);
    const std::vector<std::string> urls = s.p.Urls();
    ASSERT_FALSE(urls.empty());
    const std::string& event = urls.back();
    EXPECT_EQ(event.rfind("javascript:clicked(", 0), 0u) << event;
    EXPECT_EQ(event.find("\");x(\""), std::string::npos) << event;
}

} // namespace
