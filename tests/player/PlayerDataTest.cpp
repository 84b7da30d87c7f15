// The player's shape after construction: every default, the member wiring, the version and the fixed slots.

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "TestPlayer.h"

namespace
{

struct NumberCase {
    const char* field;
    double actual;
    double expected;
};

TEST(PlayerDefaults, NumbersMatchTheTable)
{
    TestPlayer p;
    const NumberCase cases[] = {
        {"isOpera", double(p.isOpera), 0},
        {"isChrome", double(p.isChrome), 0},
        {"initialized", double(p.initialized), 0},
        {"fullScreen", double(p.fullScreen), 0},
        {"uienable", double(p.uienable), 1},
        {"pickenable", double(p.pickenable), 1},
        {"gravityenable", double(p.gravityenable), 0},
        {"cameracollisionenable", double(p.cameracollisionenable), 1},
        {"headlight", double(p.headlight), 1},
        {"openlinkinsamewindow", double(p.openlinkinsamewindow), 0},
        {"paused", double(p.paused), 0},
        {"gravity", double(p.gravity), 9.8},
        {"speed", double(p.speed), 1.0},
        {"navigationmode", double(p.navigationmode), 0},
        {"walkthroughmode", double(p.walkthroughmode), 0},
        {"projectionAngle", double(p.projectionAngle), 63.43},
        {"projectionDistance", double(p.projectionDistance), 1.0},
        {"antiAliasing", double(p.antiAliasing), 4},
        {"envMapping", double(p.envMapping), 1},
        {"pitchButton", double(p.pitchButton), 0},
        {"moveButton", double(p.moveButton), 0},
        {"stripButton4", double(p.stripButton4), 1},
        {"bankButton", double(p.bankButton), 0},
        {"urmode", double(p.urmode), 0},
        {"savecamera", double(p.savecamera), 0},
        {"innerviewmode", double(p.innerviewmode), -1},
        {"viewMode", double(p.viewMode), -1},
        {"useeasing", double(p.useeasing), 0},
        {"unitScale", double(p.unitScale), 1.0},
        {"inspectionmode", double(p.inspectionmode), 0},
        {"useplayedanim", double(p.useplayedanim), 0},
        {"hidebusymsg", double(p.hidebusymsg), 0},
        {"mousemode", double(p.mousemode), 0},
        {"gamepadmode", double(p.gamepadmode), 0},
        {"translationmode", double(p.translationmode), 0},
        {"prevTranslationMode", double(p.prevTranslationMode), 0},
        {"cameraMode", double(p.cameraMode), 0},
        {"topView", double(p.topView), 0},
        {"cameraHeight", double(p.cameraHeight), 100},
        {"zoom", double(p.zoom), 1.0},
        {"topZoom", double(p.topZoom), 1.0},
        {"limitmotion", double(p.limitmotion), 0},
        {"stviewwlkscl", double(p.stviewwlkscl), 1.0},
        {"stviewmovscl", double(p.stviewmovscl), 1.0},
        {"stviewrotscl", double(p.stviewrotscl), 1.0},
        {"stviewrxmax", double(p.stviewrxmax), 89},
        {"stviewrxmin", double(p.stviewrxmin), -89},
        {"stviewrxlimit", double(p.stviewrxlimit), 1},
        {"stviewwlktozoom", double(p.stviewwlktozoom), 0},
        {"initCamSet", double(p.initCamSet), 0},
        {"initcamlatitude", double(p.initcamlatitude), 0},
        {"initcamlongitude", double(p.initcamlongitude), 0},
        {"initcamscale", double(p.initcamscale), 1.0},
        {"orbitDistance", double(p.orbitDistance), 0},
        {"homeOrbitDistance", double(p.homeOrbitDistance), 0},
        {"walkStep", double(p.walkStep), -1},
        {"groupCount", double(p.groupCount), 0},
        {"mergedCount", double(p.mergedCount), 0},
        {"currentFileId", double(p.currentFileId), 0},
        {"autoPlayGroup", double(p.autoPlayGroup), -1},
        {"sceneLoaded", double(p.sceneLoaded), 0},
        {"sceneAppended", double(p.sceneAppended), 0},
        {"localLoad", double(p.localLoad), 1},
        {"retryCount", double(p.retryCount), 0},
        {"onLoadPending", double(p.onLoadPending), 0},
        {"reloadPending", double(p.reloadPending), 0},
        {"addingObject", double(p.addingObject), 0},
        {"addingWithPlacement", double(p.addingWithPlacement), 0},
        {"addAtCamera", double(p.addAtCamera), 0},
        {"copying", double(p.copying), 0},
        {"orvversion", double(p.orvversion), 0},
        {"orvMinor", double(p.orvMinor), 0},
        {"madoriConverted", double(p.madoriConverted), 0},
        {"leftDown", double(p.leftDown), 0},
        {"rightDown", double(p.rightDown), 0},
        {"pressTime", double(p.pressTime), 0},
        {"wheelTicks", double(p.wheelTicks), 0},
        {"measuring", double(p.measuring), 0},
        {"groupingmode", double(p.groupingmode), 0},
        {"usejoingesture", double(p.usejoingesture), 1},
        {"hidecopyicon", double(p.hidecopyicon), 0},
        {"readonlymode", double(p.readonlymode), -1},
        {"extraui", double(p.extraui), 0},
        {"clickmodechange", double(p.clickmodechange), 0},
        {"showexchangeicon", double(p.showexchangeicon), 0},
        {"selattr3d", double(p.selattr3d), 0},
        {"moveobjonmouse3d", double(p.moveobjonmouse3d), 0},
        {"moveabovefloor", double(p.moveabovefloor), 0},
        {"putonfloor", double(p.putonfloor), 1},
        {"boundingbox", double(p.boundingbox), 1},
        {"floorspace", double(p.floorspace), -1.0},
        {"atelierunit", double(p.atelierunit), 0.01},
        {"moveAxis", double(p.moveAxis), 5},
        {"rotationAxis", double(p.rotationAxis), 2},
        {"rotationIncrement", double(p.rotationIncrement), 1.0},
        {"batchUpdate", double(p.batchUpdate), 0},
        {"blinkCounter", double(p.blinkCounter), -1},
        {"gamepad", double(p.gamepad), 0},
        {"eventBanner", double(p.eventBanner), -1},
        {"swapLStickButton", double(p.swapLStickButton), 0},
        {"ffbEnable", double(p.ffbEnable), 0},
        {"hotKeyGroup", double(p.hotKeyGroup), -1},
        {"argofonclick", double(p.argofonclick), 0},
        {"renderinghint", double(p.renderinghint), 0},
        {"redrawRequest", double(p.redrawRequest), 0},
        {"lightCount", double(p.lightCount), 0},
        {"bkColor", double(p.bkColor), 0},
        {"fileBkColor", double(p.fileBkColor), 0},
        {"gridShown", double(p.gridShown), 0},
        {"gridSpacing", double(p.gridSpacing), 20},
        {"gridBaseSpacing", double(p.gridBaseSpacing), 20},
        {"gridLineWidth", double(p.gridLineWidth), 0.1},
        {"gridColor", double(p.gridColor), double(0xFFF2F2F2u)},
        {"guidemode", double(p.guidemode), 0},
        {"showbackdrop", double(p.showbackdrop), 1},
        {"flooralpha", double(p.flooralpha), 0.5},
        {"wallalpha", double(p.wallalpha), 1.0},
        {"hidewallmode", double(p.hidewallmode), 1},
        {"groundgrid", double(p.groundgrid), 0},
        {"floorref", double(p.floorref), 5},
        {"edgedraw", double(p.edgedraw), 0},
        {"edgecolor", double(p.edgecolor), double(0xFF000000u)},
        {"debugattribute", double(p.debugattribute), 0},
        {"optimize", double(p.optimize), 4},
        {"fogrange", double(p.fogrange), 1000},
        {"fogcolor", double(p.fogcolor), double(0xFFFFFFu)},
        {"fogmode", double(p.fogmode), 0},
        {"mirrorrange", double(p.mirrorrange), 600},
        {"mirrormode", double(p.mirrormode), 0},
        {"shadowmode", double(p.shadowmode), 0},
        {"stereoseparation", double(p.stereoseparation), 7.0},
        {"stereoconvergence", double(p.stereoconvergence), 500},
        {"stereomode", double(p.stereomode), 0},
        {"quadBuffer", double(p.quadBuffer), 0},
        {"mipmap", double(p.mipmap), 0},
        {"useRay", double(p.useRay), 1},
        {"madoriwidth", double(p.madoriwidth), 0},
        {"madoriheight", double(p.madoriheight), 0},
        {"tatamisize", double(p.tatamisize), 1.82},
        {"roomHeight", double(p.roomHeight), 240},
        {"roomCameraRot", double(p.roomCameraRot), 0},
        {"tatamiCount", double(p.tatamiCount), 0},
        {"tatamiDivisions", double(p.tatamiDivisions), 10},
        {"attachWall", double(p.attachWall), 0},
        {"sortBufferSize", double(p.sortBufferSize), 0},
        {"showOverviewAxis", double(p.showOverviewAxis), 0},
        {"aaPass", double(p.aaPass), 1},
        {"envMapPass", double(p.envMapPass), 0},
        {"translucencyPass", double(p.translucencyPass), 0},
        {"drawPass", double(p.drawPass), 0},
        {"mirrorPass", double(p.mirrorPass), 0},
        {"layoutPass", double(p.layoutPass), 0},
        {"dragging", double(p.dragging), 0},
        {"dragScale", double(p.dragScale), 1.0},
        {"guideShown", double(p.guideShown), 0},
        {"backdropAngle", double(p.backdropAngle), 0},
        {"backdropToggle", double(p.backdropToggle), -1},
        {"dragWall", double(p.dragWall), -1},
        {"objectAlpha", double(p.objectAlpha), 1.0},
        {"floorOffset", double(p.floorOffset), 4.65},
        {"frameTime", double(p.frameTime), 0},
        {"doubleClicked", double(p.doubleClicked), 0},
        {"gamepadState", double(p.gamepadState), 0},
        {"animLength", double(p.animLength), 0},
        {"animProgress", double(p.animProgress), 0},
        {"printForm.resolution", double(p.printForm.resolution), 96},
        {"printForm.argument", double(p.printForm.argument), 0},
        {"placementWall", double(p.placementWall), -1},
        {"placementGroup", double(p.placementGroup), -1},
        {"placementReplaceMode", double(p.placementReplaceMode), 0},
        {"nextOrvId", double(p.nextOrvId), 0},
        {"undoableAdd", double(p.undoableAdd), 0},
        {"orvMerge", double(p.orvMerge), 0},
        {"hoverRequest", double(p.hoverRequest), 0},
        {"padMoved", double(p.padMoved), 0},
    };
    for (const NumberCase& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5) << c.field;
}

TEST(PlayerDefaults, TextsArraysAndPointers)
{
    TestPlayer p;
    const std::string* emptyTexts[] = {&p.documentBase,
                                       &p.scenePath,
                                       &p.pendingZupUrl,
                                       &p.sceneSoundUrl,
                                       &p.sceneDirectory,
                                       &p.baseDirectory,
                                       &p.reloadUrl,
                                       &p.pendingOrvText,
                                       &p.pendingMergeText,
                                       &p.pendingJsonText,
                                       &p.pendingMetadata,
                                       &p.pendingActionArg,
                                       &p.selectedAttributeName,
                                       &p.backdropFile,
                                       &p.floortex,
                                       &p.floorlig,
                                       &p.roomPoints,
                                       &p.roomWalls,
                                       &p.roomFloors,
                                       &p.roomAttrs,
                                       &p.roomPackage,
                                       &p.room2Walls,
                                       &p.room2Floors,
                                       &p.room2Ceilings,
                                       &p.room2Points,
                                       &p.defaultSaveName};
    for (std::size_t i = 0; i < std::size(emptyTexts); ++i)
        EXPECT_TRUE(emptyTexts[i]->empty()) << "text #" << i;

    EXPECT_STREQ(p.madoriformat, "jpg");
    EXPECT_STREQ(p.pendingAction, "");
    for (int e = 0; e < kEventCount; ++e)
        EXPECT_STREQ(p.handlerNames[e], "") << "handler " << e;

    const float grid[5] = {0, 0.5f, 0, 6000, 6000};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(p.gridGeometry[i], grid[i]) << "gridGeometry " << i;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p.gamepadButtons[i], i) << "gamepadButtons " << i;
    for (Texture* t : p.controllerTextures)
        EXPECT_EQ(t, nullptr);
    EXPECT_FLOAT_EQ(p.backdropScale[0], 1);
    EXPECT_FLOAT_EQ(p.backdropScale[1], 1);
    EXPECT_FLOAT_EQ(p.roomCameraPos.y, 140);
    EXPECT_FLOAT_EQ(p.cameraQuaternion.w, 1);
    EXPECT_FLOAT_EQ(p.cameraQuaternion.x + p.cameraQuaternion.y + p.cameraQuaternion.z, 0);
    EXPECT_FLOAT_EQ(p.placementScale.x * p.placementScale.y * p.placementScale.z, 1);
    EXPECT_FLOAT_EQ(p.placementSize.x + p.placementSize.y + p.placementSize.z, -3);

    EXPECT_EQ(p.renderer, nullptr);
    EXPECT_EQ(p.instance, nullptr);
    EXPECT_EQ(p.selected, nullptr);
    EXPECT_EQ(p.imageText, nullptr);
    EXPECT_EQ(p.printForm.image, nullptr);
    EXPECT_EQ(p.guideImage, p.defaultGuideImage);
}

TEST(PlayerDefaults, MembersAreWiredAndHelpersOwned)
{
    TestPlayer p;
    EXPECT_EQ(p.operations.player, &p);
    EXPECT_FALSE(p.operations.enabled);
    EXPECT_EQ(p.controlPanel.textureManager, &p.textures);
    EXPECT_EQ(p.controlPanel.mode, 3);
    EXPECT_EQ(p.controlPanel.version, -1);
    EXPECT_EQ(p.controlPanel.supportedViewModes, 7);
    ASSERT_NE(p.downloader, nullptr);
    EXPECT_EQ(p.downloader->state, 0);
    ASSERT_NE(p.sound, nullptr);
    EXPECT_EQ(p.objects.optimize, 0u) << "bit 1 of the default optimize 4";
    EXPECT_EQ(p.objects.Size(), 0u);
    EXPECT_EQ(p.textures.textures, nullptr);
    EXPECT_EQ(p.pick.hit, 0);
    EXPECT_EQ(p.pick.animationGroup, -1);
    EXPECT_EQ(p.pick.depth, FLT_MAX);
    EXPECT_TRUE(std::regex_match(p.soundChannel, std::regex("KUBSound[0-9a-f]+"))) << p.soundChannel;
    EXPECT_TRUE(p.calls.empty()) << "construction calls no platform operation";
}

TEST(PlayerDefaults, ConstructionLeavesTheProcessLocaleAlone)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    TestPlayer p;
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

// Sets one environment variable for the life of the object.
class ScopedEnv
{
public:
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
    ~ScopedEnv()
    {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    bool had = false;
    std::string saved;
};

TEST(PlayerDefaults, JapaneseFollowsTheUserLanguage)
{
    const struct {
        const char* lang;
        int expected;
    } cases[] = {{"ja_JP.UTF-8", 1}, {"en_US.UTF-8", 0}, {"C", 0}};
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    for (const auto& c : cases) {
        ScopedEnv lang("LANG", c.lang);
        TestPlayer p;
        EXPECT_EQ(p.japanese, c.expected) << "LANG=" << c.lang;
    }
}

// ---- Version ----

TEST(PlayerVersionText, ParsesUpToFourParts)
{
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
    std::snprintf(expected, sizeof expected, "%d.%d.%d.%d", v.major, v.minor, v.release, v.build);
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    p.GetVersion(buffer);
    EXPECT_STREQ(buffer, expected);
    EXPECT_NE(std::string(BundleShortVersion()), "");
}

// ---- Fixed slots ----

TEST(FixedSlots, CopiesAreBoundedAndTerminated)
{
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
        std::memset(p.handlerNames[evLoad], 'z', kHandlerNameSize);
        CopyToSlot(p.handlerNames[evLoad], kHandlerNameSize, c.text);
        EXPECT_EQ(std::string(p.handlerNames[evLoad]), c.expected) << c.name;
        EXPECT_EQ(p.handlerNames[evLoad + 1][0], '\0') << c.name << ": the next slot is untouched";
    }
}

} // namespace
