// The player's shape after construction: every default, the member wiring, the version and the fixed slots.

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "NetscapeHelperObject.h"
#include "TestPlayer.h"

namespace
{

// Every checked field is widened to double, so integer, byte and float fields share one table.
// field names the case in a failure message.
struct NumberCase {
    const char* field;
    double actual;
    double expected;
};

TEST(PlayerDefaults, NumbersMatchTheTable)
{
    TestPlayer p;
    // Expected construction defaults, one row per field, grouped by the member struct they live
    // in.
    const NumberCase cases[] = {
        {"isOpera", double(p.host.isOpera), 0},
        {"isChrome", double(p.host.isChrome), 0},
        {"initialized", double(p.host.initialized), 0},
        {"fullScreen", double(p.host.fullScreen), 0},
        {"uienable", double(p.nav.uienable), 1},
        {"pickenable", double(p.nav.pickenable), 1},
        {"gravityenable", double(p.nav.gravityenable), 0},
        {"cameracollisionenable", double(p.nav.cameracollisionenable), 1},
        {"headlight", double(p.nav.headlight), 1},
        {"openlinkinsamewindow", double(p.nav.openlinkinsamewindow), 0},
        {"paused", double(p.anim.paused), 0},
        {"gravity", double(p.nav.gravity), 9.8},
        {"speed", double(p.nav.speed), 1.0},
        {"navigationmode", double(p.nav.navigationmode), 0},
        {"walkthroughmode", double(p.nav.walkthroughmode), 0},
        {"projectionAngle", double(p.nav.projectionAngle), 63.43},
        {"projectionDistance", double(p.nav.projectionDistance), 1.0},
        {"antiAliasing", double(p.display.antiAliasing), 4},
        {"envMapping", double(p.display.envMapping), 1},
        {"pitchButton", double(p.nav.pitchButton), 0},
        {"moveButton", double(p.nav.moveButton), 0},
        {"stripButton4", double(p.nav.stripButton4), 1},
        {"bankButton", double(p.nav.bankButton), 0},
        {"urmode", double(p.edit.urmode), 0},
        {"savecamera", double(p.docs.savecamera), 0},
        {"innerviewmode", double(p.camera.innerviewmode), -1},
        {"viewMode", double(p.view.viewMode), -1},
        {"useeasing", double(p.camera.useeasing), 0},
        {"unitScale", double(p.scene.unitScale), 1.0},
        {"inspectionmode", double(p.nav.inspectionmode), 0},
        {"useplayedanim", double(p.anim.useplayedanim), 0},
        {"hidebusymsg", double(p.load.hidebusymsg), 0},
        {"mousemode", double(p.input.mousemode), 0},
        {"gamepadmode", double(p.pad.gamepadmode), 0},
        {"translationmode", double(p.editing.translationmode), 0},
        {"prevTranslationMode", double(p.editing.prevTranslationMode), 0},
        {"cameraMode", double(p.camera.cameraMode), 0},
        {"topView", double(p.camera.topView), 0},
        {"cameraHeight", double(p.camera.cameraHeight), 100},
        {"zoom", double(p.view.zoom), 1.0},
        {"topZoom", double(p.view.topZoom), 1.0},
        {"limitmotion", double(p.nav.limitmotion), 0},
        {"stviewwlkscl", double(p.nav.stviewwlkscl), 1.0},
        {"stviewmovscl", double(p.nav.stviewmovscl), 1.0},
        {"stviewrotscl", double(p.nav.stviewrotscl), 1.0},
        {"stviewrxmax", double(p.nav.stviewrxmax), 89},
        {"stviewrxmin", double(p.nav.stviewrxmin), -89},
        {"stviewrxlimit", double(p.nav.stviewrxlimit), 1},
        {"stviewwlktozoom", double(p.nav.stviewwlktozoom), 0},
        {"initCamSet", double(p.nav.initCamSet), 0},
        {"initcamlatitude", double(p.nav.initcamlatitude), 0},
        {"initcamlongitude", double(p.nav.initcamlongitude), 0},
        {"initcamscale", double(p.nav.initcamscale), 1.0},
        {"orbitDistance", double(p.view.orbitDistance), 0},
        {"homeOrbitDistance", double(p.view.homeOrbitDistance), 0},
        {"walkStep", double(p.camera.walkStep), -1},
        {"groupCount", double(p.records.groupCount), 0},
        {"mergedCount", double(p.records.mergedCount), 0},
        {"currentFileId", double(p.scene.currentFileId), 0},
        {"autoPlayGroup", double(p.load.autoPlayGroup), -1},
        {"sceneLoaded", double(p.scene.sceneLoaded), 0},
        {"sceneAppended", double(p.load.sceneAppended), 0},
        {"localLoad", double(p.load.localLoad), 1},
        {"retryCount", double(p.scene.retryCount), 0},
        {"onLoadPending", double(p.scene.onLoadPending), 0},
        {"reloadPending", double(p.load.reloadPending), 0},
        {"addingObject", double(p.edit.addingObject), 0},
        {"addingWithPlacement", double(p.load.addingWithPlacement), 0},
        {"addAtCamera", double(p.placement.addAtCamera), 0},
        {"copying", double(p.editing.copying), 0},
        {"orvversion", double(p.docs.orvversion), 0},
        {"orvMinor", double(p.records.orvMinor), 0},
        {"madoriConverted", double(p.plan.madoriConverted), 0},
        {"leftDown", double(p.input.leftDown), 0},
        {"rightDown", double(p.input.rightDown), 0},
        {"pressTime", double(p.input.pressTime), 0},
        {"wheelTicks", double(p.input.wheelTicks), 0},
        {"measuring", double(p.edit.measuring), 0},
        {"groupingmode", double(p.edit.groupingmode), 0},
        {"usejoingesture", double(p.editing.usejoingesture), 1},
        {"hidecopyicon", double(p.overlay.hidecopyicon), 0},
        {"readonlymode", double(p.editing.readonlymode), -1},
        {"extraui", double(p.overlay.extraui), 0},
        {"clickmodechange", double(p.editing.clickmodechange), 0},
        {"showexchangeicon", double(p.overlay.showexchangeicon), 0},
        {"selattr3d", double(p.editing.selattr3d), 0},
        {"moveobjonmouse3d", double(p.editing.moveobjonmouse3d), 0},
        {"moveabovefloor", double(p.editing.moveabovefloor), 0},
        {"putonfloor", double(p.editing.putonfloor), 1},
        {"boundingbox", double(p.overlay.boundingbox), 1},
        {"floorspace", double(p.editing.floorspace), -1.0},
        {"atelierunit", double(p.editing.atelierunit), 0.01},
        {"moveAxis", double(p.editing.moveAxis), 5},
        {"rotationAxis", double(p.editing.rotationAxis), 2},
        {"rotationIncrement", double(p.editing.rotationIncrement), 1.0},
        {"batchUpdate", double(p.edit.batchUpdate), 0},
        {"blinkCounter", double(p.overlay.blinkCounter), -1},
        {"gamepad", double(p.pad.gamepad), 0},
        {"eventBanner", double(p.overlay.eventBanner), -1},
        {"swapLStickButton", double(p.pad.swapLStickButton), 0},
        {"ffbEnable", double(p.pad.ffbEnable), 0},
        {"hotKeyGroup", double(p.anim.hotKeyGroup), -1},
        {"argofonclick", double(p.host.argofonclick), 0},
        {"renderinghint", double(p.display.renderinghint), 0},
        {"redrawRequest", double(p.draw.redrawRequest), 0},
        {"lightCount", double(p.sceneDraw.lightCount), 0},
        {"bkColor", double(p.display.bkColor), 0},
        {"fileBkColor", double(p.display.fileBkColor), 0},
        {"gridShown", double(p.display.gridShown), 0},
        {"gridSpacing", double(p.display.gridSpacing), 20},
        {"gridBaseSpacing", double(p.display.gridBaseSpacing), 20},
        {"gridLineWidth", double(p.display.gridLineWidth), 0.1},
        {"gridColor", double(p.display.gridColor), double(0xFFF2F2F2u)},
        {"guidemode", double(p.display.guidemode), 0},
        {"showbackdrop", double(p.display.showbackdrop), 1},
        {"flooralpha", double(p.display.flooralpha), 0.5},
        {"wallalpha", double(p.display.wallalpha), 1.0},
        {"hidewallmode", double(p.display.hidewallmode), 1},
        {"groundgrid", double(p.display.groundgrid), 0},
        {"floorref", double(p.room.floorref), 5},
        {"edgedraw", double(p.display.edgedraw), 0},
        {"edgecolor", double(p.display.edgecolor), double(0xFF000000u)},
        {"debugattribute", double(p.nav.debugattribute), 0},
        {"optimize", double(p.display.optimize), 4},
        {"fogrange", double(p.display.fogrange), 1000},
        {"fogcolor", double(p.display.fogcolor), double(0xFFFFFFu)},
        {"fogmode", double(p.display.fogmode), 0},
        {"mirrorrange", double(p.display.mirrorrange), 600},
        {"mirrormode", double(p.display.mirrormode), 0},
        {"shadowmode", double(p.display.shadowmode), 0},
        {"stereoseparation", double(p.display.stereoseparation), 7.0},
        {"stereoconvergence", double(p.display.stereoconvergence), 500},
        {"stereomode", double(p.display.stereomode), 0},
        {"quadBuffer", double(p.display.quadBuffer), 0},
        {"mipmap", double(p.display.mipmap), 0},
        {"useRay", double(p.nav.useRay), 1},
        {"madoriwidth", double(p.display.madoriwidth), 0},
        {"madoriheight", double(p.display.madoriheight), 0},
        {"tatamisize", double(p.room.tatamisize), 1.82},
        {"roomHeight", double(p.room.roomHeight), 240},
        {"roomCameraRot", double(p.room.roomCameraRot), 0},
        {"tatamiCount", double(p.plan.tatamiCount), 0},
        {"tatamiDivisions", double(p.plan.tatamiDivisions), 10},
        {"attachWall", double(p.plan.attachWall), 0},
        {"sortBufferSize", double(p.sceneDraw.sortBufferSize), 0},
        {"showOverviewAxis", double(p.overlay.showOverviewAxis), 0},
        {"aaPass", double(p.draw.aaPass), 1},
        {"envMapPass", double(p.draw.envMapPass), 0},
        {"translucencyPass", double(p.draw.translucencyPass), 0},
        {"drawPass", double(p.draw.drawPass), 0},
        {"mirrorPass", double(p.draw.mirrorPass), 0},
        {"layoutPass", double(p.draw.layoutPass), 0},
        {"dragging", double(p.drag.dragging), 0},
        {"dragScale", double(p.drag.dragScale), 1.0},
        {"guideShown", double(p.display.guideShown), 0},
        {"backdropAngle", double(p.sceneDraw.backdropAngle), 0},
        {"backdropToggle", double(p.display.backdropToggle), -1},
        {"dragWall", double(p.drag.dragWall), -1},
        {"objectAlpha", double(p.draw.objectAlpha), 1.0},
        {"floorOffset", double(p.nav.floorOffset), 4.65},
        {"frameTime", double(p.draw.frameTime), 0},
        {"doubleClicked", double(p.input.doubleClicked), 0},
        {"gamepadState", double(p.view.gamepadState), 0},
        {"animLength", double(p.anim.animLength), 0},
        {"animProgress", double(p.anim.animProgress), 0},
        {"printForm.resolution", double(p.draw.printForm.resolution), 96},
        {"printForm.argument", double(p.draw.printForm.argument), 0},
        {"placementWall", double(p.placement.placementWall), -1},
        {"placementGroup", double(p.placement.placementGroup), -1},
        {"placementReplaceMode", double(p.placement.placementReplaceMode), 0},
        {"nextOrvId", double(p.docs.nextOrvId), 0},
        {"undoableAdd", double(p.placement.undoableAdd), 0},
        {"orvMerge", double(p.docs.orvMerge), 0},
        {"hoverRequest", double(p.input.hoverRequest), 0},
        {"padMoved", double(p.pad.padMoved), 0},
    };
    // A tolerance of 1e-5 absorbs float rounding of values like 63.43, 1.82 or 0.01 (63.43f
    // differs from 63.43 by under 2e-6). Integer and colour fields convert to double exactly, so
    // for them the comparison is effectively exact.
    for (const NumberCase& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5) << c.field;
}

TEST(PlayerDefaults, TextsArraysAndPointers)
{
    TestPlayer p;
    // Pointers to every text field that must start empty. Failures can report only the index in
    // this list.
    const std::string* emptyTexts[] = {&p.load.documentBase,
                                       &p.load.scenePath,
                                       &p.load.pendingZupUrl,
                                       &p.load.sceneSoundUrl,
                                       &p.load.sceneDirectory,
                                       &p.load.baseDirectory,
                                       &p.load.reloadUrl,
                                       &p.load.pendingOrvText,
                                       &p.load.pendingMergeText,
                                       &p.load.pendingJsonText,
                                       &p.placement.pendingMetadata,
                                       &p.host.pendingActionArg,
                                       &p.editing.selectedAttributeName,
                                       &p.sceneDraw.backdropFile,
                                       &p.room.floortex,
                                       &p.room.floorlig,
                                       &p.room.roomPoints,
                                       &p.room.roomWalls,
                                       &p.room.roomFloors,
                                       &p.room.roomAttrs,
                                       &p.room.roomPackage,
                                       &p.room.room2Walls,
                                       &p.room.room2Floors,
                                       &p.room.room2Ceilings,
                                       &p.room.room2Points,
                                       &p.docs.defaultSaveName};
    for (std::size_t i = 0; i < std::size(emptyTexts); ++i)
        EXPECT_TRUE(emptyTexts[i]->empty()) << "text #" << i;

    // madoriformat is a fixed char array, so it is compared as a C string.
    EXPECT_STREQ(p.display.madoriformat, "jpg");
    EXPECT_STREQ(p.host.pendingAction, "");
    // Every one of the kEventCount handler slots starts as an empty string.
    for (int e = 0; e < kEventCount; ++e)
        EXPECT_STREQ(p.host.handlerNames[e], "") << "handler " << e;

    // Expected gridGeometry values in order. All five are compared as floats.
    const float grid[5] = {0, 0.5f, 0, 6000, 6000};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(p.display.gridGeometry[i], grid[i]) << "gridGeometry " << i;
    // The twelve gamepad buttons start mapped to themselves: button i goes to i.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p.pad.gamepadButtons[i], i) << "gamepadButtons " << i;
    // The handle and panel textures stay null until LoadEnvironmentMap registers them.
    for (Texture* t : p.sceneDraw.controllerTextures)
        EXPECT_EQ(t, nullptr);
    EXPECT_FLOAT_EQ(p.sceneDraw.backdropScale[0], 1);
    EXPECT_FLOAT_EQ(p.sceneDraw.backdropScale[1], 1);
    EXPECT_FLOAT_EQ(p.room.roomCameraPos.y, 140);
    EXPECT_FLOAT_EQ(p.view.cameraQuaternion.w, 1);
    // Only w and the sum of x, y and z are checked against the identity rotation.
    EXPECT_FLOAT_EQ(p.view.cameraQuaternion.x + p.view.cameraQuaternion.y + p.view.cameraQuaternion.z, 0);
    // The product of the three scale components is 1, as three components of 1 give.
    EXPECT_FLOAT_EQ(p.placement.placementScale.x * p.placement.placementScale.y * p.placement.placementScale.z, 1);
    // The size components sum to -3, as three components of -1 give.
    EXPECT_FLOAT_EQ(p.placement.placementSize.x + p.placement.placementSize.y + p.placement.placementSize.z, -3);

    EXPECT_EQ(p.renderer, nullptr);
    EXPECT_EQ(p.host.instance, nullptr);
    EXPECT_EQ(p.edit.selected, nullptr);
    EXPECT_EQ(p.draw.imageText, nullptr);
    EXPECT_EQ(p.draw.printForm.image, nullptr);
    // The guide image starts equal to its default, the same relation LoadEnvironmentMap later sets
    // up.
    EXPECT_EQ(p.sceneDraw.guideImage, p.sceneDraw.defaultGuideImage);
}

TEST(PlayerDefaults, MembersAreWiredAndHelpersOwned)
{
    TestPlayer p;
    // The operations helper holds a back pointer to its own player, and undo starts disabled.
    EXPECT_EQ(p.operations.player, &p);
    EXPECT_FALSE(p.operations.enabled);
    EXPECT_EQ(p.controlPanel.textureManager, &p.textures);
    // Panel mode 3 is the value full-screen changes later replace with 1 or 2 once the panel is in
    // use.
    EXPECT_EQ(p.controlPanel.mode, 3);
    EXPECT_EQ(p.controlPanel.version, -1);
    EXPECT_EQ(p.controlPanel.supportedViewModes, 7);
    // The downloader and the sound helper exist from construction. The downloader starts in state
    // 0, which IsBusy treats as idle.
    ASSERT_NE(p.downloader, nullptr);
    EXPECT_EQ(p.downloader->state, 0);
    ASSERT_NE(p.sound, nullptr);
    EXPECT_EQ(p.objects.optimize, 0u) << "bit 1 of the default optimize 4";
    EXPECT_EQ(p.objects.Size(), 0u);
    EXPECT_EQ(p.textures.textures, nullptr);
    EXPECT_EQ(p.edit.pick.hit, 0);
    EXPECT_EQ(p.edit.pick.animationGroup, -1);
    // Pick depth starts at FLT_MAX, so any real hit is nearer than the empty pick.
    EXPECT_EQ(p.edit.pick.depth, FLT_MAX);
    // Only the shape of the channel name is checked: "KUBSound" followed by one or more lowercase
    // hex digits.
    EXPECT_TRUE(std::regex_match(p.load.soundChannel, std::regex("KUBSound[0-9a-f]+"))) << p.load.soundChannel;
    // The player records platform calls in p.calls. An empty list means construction made none.
    EXPECT_TRUE(p.calls.empty()) << "construction calls no platform operation";
}

TEST(PlayerDefaults, ConstructionLeavesTheProcessLocaleAlone)
{
    // setlocale with nullptr queries the locale without changing it. The result is copied into a
    // std::string because later setlocale calls may overwrite the returned buffer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    TestPlayer p;
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

// Sets one environment variable for the life of the object.
class ScopedEnv
{
public:
    // The old value is copied before setenv runs, because the pointer getenv returned may not
    // survive the change. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had) saved = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores the saved value, or removes the variable if it did not exist before.
    ~ScopedEnv()
    {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. Every use here passes a
    // string literal.
    const char* name;
    bool had = false;
    std::string saved;
};

// LC_ALL and LC_MESSAGES are unset first, because under POSIX rules they take precedence over
// LANG, and a set value in the test environment would hide it.
TEST(PlayerDefaults, JapaneseFollowsTheUserLanguage)
{
    const struct {
        const char* lang;
        int expected;
    } cases[] = {{"ja_JP.UTF-8", 1}, {"en_US.UTF-8", 0}, {"C", 0}};
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    for (const auto& c : cases) {
        // Declared inside the loop, so each case sets LANG for its own player and the previous
        // value is restored at the end of the iteration.
        ScopedEnv lang("LANG", c.lang);
        TestPlayer p;
        EXPECT_EQ(p.host.japanese, c.expected) << "LANG=" << c.lang;
    }
}

// ---- Version ----

TEST(PlayerVersionText, ParsesUpToFourParts)
{
    // Missing parts read as 0, a non-numeric part reads as 0 without stopping the parse, parts
    // past the fourth are ignored, and null behaves like empty.
    const struct {
        const char* name;
        const char* text;
        PlayerVersion expected;
    } cases[] = {
        {"two parts", "2.1", {2, 1, 0, 0}},
        {"no version", nullptr, {0, 0, 0, 0}},
        {"empty", "", {0, 0, 0, 0}},
        {"one part", "3", {3, 0, 0, 0}},
        {"four parts", "1.2.3.4", {1, 2, 3, 4}},
        {"five parts", "1.2.3.4.5", {1, 2, 3, 4}},
        {"text part", "1.x.2", {1, 0, 2, 0}},
        {"trailing dot", "7.", {7, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PlayerVersion v = ParsePlayerVersion(c.text);
        EXPECT_EQ(v.major, c.expected.major) << c.name;
        EXPECT_EQ(v.minor, c.expected.minor) << c.name;
        EXPECT_EQ(v.release, c.expected.release) << c.name;
        EXPECT_EQ(v.build, c.expected.build) << c.name;
    }
}

// Four hundred dots follow "4.5", so the empty third and fourth parts read as 0, and the final 9
// lies far past the fourth part and never reaches build.
TEST(PlayerVersionText, AnOverlongTextIsReadThroughItsBuffer)
{
    std::string text = "4.5";
    text.append(400, '.');
    text += "9";
    const PlayerVersion v = ParsePlayerVersion(text.c_str());
    EXPECT_EQ(v.major, 4);
    EXPECT_EQ(v.minor, 5);
    EXPECT_EQ(v.build, 0);
}

TEST(PlayerVersionText, ThePlayerReportsTheBundleVersion)
{
    TestPlayer p;
    const PlayerVersion v = ParsePlayerVersion(BundleShortVersion());
    char expected[64];
    // The expected text is rebuilt from the parsed parts, so it always has four dotted numbers,
    // even when the bundle string has fewer parts.
    std::snprintf(expected, sizeof expected, "%d.%d.%d.%d", v.major, v.minor, v.release, v.build);
    char buffer[256];
    // The buffer is filled with 'x' first, so a missing terminator would show as trailing x's in
    // the string comparison.
    std::memset(buffer, 'x', sizeof buffer);
    p.GetVersion(buffer);
    EXPECT_STREQ(buffer, expected);
    EXPECT_NE(std::string(BundleShortVersion()), "");
}

// ---- Fixed slots ----

TEST(FixedSlots, CopiesAreBoundedAndTerminated)
{
    // The cases show a slot keeps at most 31 characters plus the terminator: 31 letters are kept
    // whole, and "cdefgh" after 31 b's is dropped.
    const std::string exact(31, 'a');
    const std::string longer = std::string(31, 'b') + "cdefgh";
    const struct {
        const char* name;
        const char* text;
        std::string expected;
    } cases[] = {
        {"short", "init", "init"},
        {"31 characters kept whole", exact.c_str(), exact},
        {"longer cut at 31", longer.c_str(), std::string(31, 'b')},
        {"null", nullptr, ""},
    };
    for (const auto& c : cases) {
        TestPlayer p;
        // Filling the slot with 'z' makes leftover bytes visible if the copy does not terminate
        // the text, including the null case, which must leave an empty string.
        std::memset(p.host.handlerNames[evLoad], 'z', kHandlerNameSize);
        CopyToSlot(p.host.handlerNames[evLoad], kHandlerNameSize, c.text);
        EXPECT_EQ(std::string(p.host.handlerNames[evLoad]), c.expected) << c.name;
        // The next handler slot starts empty. It is still empty afterwards, so the copy wrote no
        // further than kHandlerNameSize bytes.
        EXPECT_EQ(p.host.handlerNames[evLoad + 1][0], '\0') << c.name << ": the next slot is untouched";
    }
}

} // namespace
