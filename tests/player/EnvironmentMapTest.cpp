// The scene's environment map, the built-in and handle textures, the control panel and undo set-up that extraui
// asks for, and the splash image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeThreeDLib.h"
#include "TestPlayer.h"

namespace
{

// Fake renderer that reports bump-mapping support, so LoadEnvironmentMap takes the branch that
// builds the normalisation cube map, which the plain FakeThreeDLib never reaches.
class BumpRenderer : public FakeThreeDLib
{
public:
    int32_t hasBump() override { return 1; }
};

} // namespace

// Empty, null and 255-character names all fall back to the built-in map. A 254-character name (250
// letters plus ".jpg") still loads a file texture. A short name is resolved against
// sceneDirectory.
TEST(EnvironmentMap, EmptyOrFullNamesGiveTheBuiltInMap)
{
    struct Case {
        const char* name;
        std::string text;
        bool isNull;
        // An empty title means a file texture whose title is not compared. Only the short-name
        // case checks the full joined path.
        const char* title; // null: the built-in map 128
    } cases[] = {
        {"empty", "", false, nullptr},
        {"null", "", true, nullptr},
        {"255 characters", std::string(255, 'a'), false, nullptr},
        {"254 characters", std::string(250, 'a') + ".jpg", false, ""},
        {"a name", "env/sky.jpg", false, "/tmp/scene/env/sky.jpg"},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.load.sceneDirectory = "/tmp/scene";
        // The null case passes nullptr instead of the empty text, so a missing name and an empty
        // one are checked separately.
        p.LoadEnvironmentMap(c.isNull ? nullptr : c.text.c_str());
        ASSERT_NE(p.sceneDraw.envTexture, nullptr) << c.name;
        if (!c.title) {
            EXPECT_EQ(p.sceneDraw.envTexture->builtinId, BuiltinBumpRef) << c.name;
            // Comparing with Add(BuiltinBumpRef) holds only if Add hands back the entry already
            // registered, so the map is the shared built-in record and not a second copy.
            EXPECT_EQ(p.sceneDraw.envTexture, p.textures.Add(BuiltinBumpRef)) << c.name;
        } else {
            EXPECT_EQ(p.sceneDraw.envTexture->builtinId, 0) << c.name;
            EXPECT_FALSE(p.sceneDraw.envTexture->panelImage) << c.name;
            // For "env/sky.jpg" under "/tmp/scene" the title becomes "/tmp/scene/env/sky.jpg". The
            // long-name case skips this check.
            if (*c.title) {
                EXPECT_EQ(p.sceneDraw.envTexture->title, c.title) << c.name;
            }
        }
    }
}

TEST(EnvironmentMap, RegistersTheBuiltInAndHandleTextures)
{
    TestPlayer p;
    // The plain fake reports no bump mapping, which is why no cube map and no normalizemap call
    // are expected below.
    p.renderer = new FakeThreeDLib;
    p.LoadEnvironmentMap("");
    EXPECT_EQ(p.sceneDraw.particleTexture, p.textures.Add(BuiltinParticle));
    EXPECT_EQ(p.sceneDraw.defaultGuideImage, p.textures.Add(BuiltinGuide));
    EXPECT_EQ(p.sceneDraw.guideImage, p.sceneDraw.defaultGuideImage);
    ASSERT_NE(p.sceneDraw.controllerTextures[0], nullptr);
    EXPECT_EQ(p.sceneDraw.controllerTextures[0]->builtinId, BuiltinDropArrow);
    EXPECT_TRUE(p.sceneDraw.controllerTextures[0]->stopped) << "the handle drawing plays it";
    const char* panelImages[] = {"rotate.png",     "gear.png",     "copy.png",    "delete.png",
                                 "horizontal.png", "vertical.png", "exchange.png"};
    // Slot 0 of controllerTextures holds the drop arrow. Slots 1 to 7 hold the panel images in
    // this order, each found by title as a built-in texture.
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(p.sceneDraw.controllerTextures[i + 1], nullptr);
        EXPECT_EQ(p.sceneDraw.controllerTextures[i + 1], p.textures.FindTitle(panelImages[i], true)) << panelImages[i];
    }
    EXPECT_EQ(p.sceneDraw.camIconTexture, p.textures.FindTitle("camicon.png", true));
    EXPECT_EQ(p.sceneDraw.anchorTexture, p.textures.FindTitle("anchor.png", true));
    EXPECT_EQ(p.sceneDraw.normalizeCubeMap, nullptr) << "no bump mapping, no cube map";
    auto* renderer = static_cast<FakeThreeDLib*>(p.renderer);
    EXPECT_TRUE(renderer->CallsOf("normalizemap").empty());

    const int32_t count = p.textures.textureCount;
    // 13 is the environment map, particle, guide and drop arrow (4), the seven panel images (11),
    // then camicon and anchor (13).
    EXPECT_EQ(count, 13);
    // A second load must look up each of the 13 textures by id or title instead of adding new
    // ones.
    p.LoadEnvironmentMap("");
    EXPECT_EQ(p.textures.textureCount, count) << "a second scene finds the same textures";
}

TEST(EnvironmentMap, BumpMappingGetsTheNormalisationCubeMap)
{
    TestPlayer p;
    auto* renderer = new BumpRenderer;
    p.renderer = renderer;
    p.LoadEnvironmentMap("");
    ASSERT_NE(p.sceneDraw.normalizeCubeMap, nullptr);
    EXPECT_EQ(p.sceneDraw.normalizeCubeMap->builtinId, BuiltinNormalizeMap);
    // Exactly one normalizemap call, recorded with argument 0.
    EXPECT_EQ(renderer->CallsOf("normalizemap"), (std::vector<std::string>{"normalizemap(0)"}));
}

// Each extraui bit has effect only together with bit 4. With 4 the panel is set up. 16 turns on
// undo, 0x20 the view-mode buttons, and 0x80 the backdrop buttons. In plan view the mask stays 1
// where the walk-through view gives 2.
TEST(EnvironmentMap, ExtraUiSetsUpThePanelAndUndo)
{
    struct Case {
        const char* name;
        int32_t extraui;
        bool planView;
        bool panel; // the panel was set up: its version is the player's
        bool overview;
        // The view mask seen after loading: 2 for a walk-through view with the panel, 1 in every
        // other case listed.
        int32_t viewMask;
        bool backdropUI;
        bool undo;
    } cases[] = {
        {"4: panel, walk-through view, no undo", 4, false, true, false, 2, false, false},
        {"4 + 16: undo on", 4 | 16, false, true, false, 2, false, true},
        {"16 alone: no panel, undo stays off", 16, false, false, false, 1, false, false},
        {"view-mode buttons", 4 | 0x20, false, true, true, 1, false, false},
        {"plan view keeps its view", 4, true, true, false, 1, false, false},
        {"backdrop buttons", 4 | 0x80, false, true, false, 2, true, false},
        {"backdrop bit alone", 0x80, false, false, false, 1, false, false},
        {"nothing", 0, false, false, false, 1, false, false},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        p.overlay.extraui = c.extraui;
        // orvversion is 3 so a set-up panel shows version 3, which is distinguishable from its -1
        // default.
        p.docs.orvversion = 3;
        // cameraMode and topView are both set, so plan view is consistent in both fields.
        p.camera.cameraMode = p.camera.topView = c.planView ? 1 : 0;
        p.LoadEnvironmentMap("");
        EXPECT_EQ(p.controlPanel.version, c.panel ? 3 : -1) << c.name;
        EXPECT_EQ(p.controlPanel.useOverview, c.overview) << c.name;
        EXPECT_EQ(p.controlPanel.viewMask, c.viewMask) << c.name;
        EXPECT_EQ(p.controlPanel.useBackdropUI, c.backdropUI) << c.name;
        // backdropToggle goes from its -1 default to 1 only when the backdrop buttons are turned
        // on.
        EXPECT_EQ(p.display.backdropToggle, c.backdropUI ? 1 : -1) << c.name;
        EXPECT_EQ(p.controlPanel.useUndoRedo, c.undo) << c.name;
        EXPECT_EQ(p.operations.enabled, c.undo) << c.name;
    }
}

// isenable reports bit 1 for a non-empty undo stack and bit 2 for a non-empty redo stack, and 0
// while operations are disabled, whatever the stacks hold.
TEST(EnvironmentMap, UndoAvailabilityFollowsTheStacks)
{
    TestPlayer p;
    p.operations.undoStack.push_back(new kubOperation);
    EXPECT_EQ(p.operations.isenable(), 0) << "disabled";
    p.overlay.extraui = 4 | 16;
    p.display.backdropToggle = 0; // an explicit state is kept
    p.LoadEnvironmentMap("");
    // extraui 4|16 enabled operations during the load, so the undo entry pushed beforehand now
    // shows as bit 1.
    EXPECT_EQ(p.operations.isenable(), 1);
    p.operations.redoStack.push_back(new kubOperation);
    // Undo and redo entries together give 1|2 = 3.
    EXPECT_EQ(p.operations.isenable(), 3);
    // resetundo empties the undo stack, so bit 1 drops. The test does not check bit 2.
    p.operations.resetundo();
    EXPECT_EQ(p.operations.isenable() & 1, 0);
    // Bit 0x80 is off here, so the load left the 0 set before it in place.
    EXPECT_EQ(p.display.backdropToggle, 0);
}

TEST(EnvironmentMap, SplashHandsTheBuiltInImageToTheRenderer)
{
    TestPlayer p;
    auto* renderer = new FakeThreeDLib;
    p.renderer = renderer;
    p.SetSplash();
    // SetSplash already registered BuiltinSplash, so Add returns that record and the count stays
    // at 1.
    Texture* splash = p.textures.Add(BuiltinSplash);
    EXPECT_EQ(p.textures.textureCount, 1);
    // The renderer is made current first. It then gets texture name 0, because the image has not
    // been uploaded yet.
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"setCurrent(0)", "splash(0)"}));

    splash->pages[0].textureName = 7; // as the image loader leaves it
    splash->loaded = true;
    renderer->calls.clear();
    // The same record is reused, and the renderer now receives the uploaded name 7.
    p.SetSplash();
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"setCurrent(0)", "splash(7)"}));
    splash->pages[0].textureName = 0; // no upload to delete it with

    // A player without a renderer still gets the splash record, but no renderer calls are
    // possible.
    TestPlayer headless;
    headless.SetSplash(); // no renderer yet: only the record
    EXPECT_EQ(headless.textures.textureCount, 1);
}
