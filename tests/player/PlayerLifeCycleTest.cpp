// The player's life cycle: emptying the scene, shutting down twice, destruction, and the single-field operations.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "Clock.h"
#include "FakeClock.h"
#include "FakeThreeDLib.h"
#include "FreshState.h"
#include "LoadTestPlayer.h"
#include "NetscapeHelperObject.h"
#include "SceneObject.h"
#include "SoundDevice.h"
#include "SoundFiles.h"
#include "TestPlayer.h"

namespace
{

// A real file in the temporary folder that the test can watch disappear.
std::string MakeTempFile(const char* tag)
{
    // mkstemp replaces the trailing XXXXXX in place, which the writable data() buffer allows. The
    // descriptor is closed so only the file remains. If the call fails, the template is returned
    // and the Exists checks in the tests fail.
    std::string path = std::string("/tmp/kub-h7-") + tag + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    return path;
}

bool Exists(const std::string& path)
{
    // F_OK tests only that the path exists, not whether it can be read.
    return access(path.c_str(), F_OK) == 0;
}

// A virtual run-loop clock for the sound output while it lives, and WAV files of a tone.
struct SoundClock {
    SoundClock() { SetCurrentRunLoopClock(&clock); }
    ~SoundClock() { SetCurrentRunLoopClock(nullptr); }
    // The frame count is milliseconds times the sample rate divided by 1000. The multiply comes
    // first so short tones are not truncated: 1000 ms gives 44100 frames, 100 ms gives 4410.
    std::string Wav(uint32_t milliseconds)
    {
        return dir.Write("tone" + std::to_string(milliseconds) + ".wav",
                         soundfiles::Wav(soundfiles::Tone(44100 * milliseconds / 1000, 2, 44100), 2, 44100));
    }
    VirtualRunLoopClock clock{1000000};
    kubwriter::ScratchDir dir;
};

// Command that does nothing: undo and redo report failure and updated always says true. Its key
// uses its own address, so no two instances share a key.
class StepCommand : public ICommand
{
public:
    StepCommand() : ICommand(CommandAddRemove) {}
    bool overwrite(ICommand*) override { return false; }
    bool undo(CQenPlyr*) override { return false; }
    bool redo(CQenPlyr*) override { return false; }
    bool updated() const override { return true; }
    kubCommandKey key() const override { return {type, this, 0, {}}; }
};

// Puts something into every piece of scene state that ClearObjects empties, and changes settings it keeps.
void FillScene(CQenPlyr& p)
{
    p.view.orbitCenter = {1, 2, 3};
    p.view.homeOrbitCenter = {4, 5, 6};
    p.view.orbitDistance = p.view.homeOrbitDistance = 7;
    p.view.homeCameraPosition = {1, 1, 1};
    p.view.homeCameraRotation = {2, 2, 2};
    p.view.cameraHistory.resize(2);
    p.view.viewMode = 1;
    p.view.zoom = p.view.topZoom = 3;

    // One texture fills every texture pointer, so the clear has to reset each pointer separately
    // for the fresh check to pass.
    Texture* t = p.textures.Add("wood.jpg", false);
    p.sceneDraw.bkImage = p.sceneDraw.fileBkImage = p.sceneDraw.envTexture = p.sceneDraw.particleTexture =
        p.sceneDraw.normalizeCubeMap = t;
    for (Texture*& c : p.sceneDraw.controllerTextures)
        c = t;
    p.sceneDraw.camIconTexture = p.sceneDraw.anchorTexture = p.sceneDraw.guideImage = p.sceneDraw.defaultGuideImage =
        p.sceneDraw.backdropTexture = t;

    p.objects.ReAllocate(2);
    // The selection and the pick both point into the object table that ClearObjects empties.
    p.edit.selected = p.objects.AddDummy(0, 0);
    p.edit.pick.object = p.edit.selected;
    p.edit.pick.hit = 1;
    p.edit.selectedAttribute = reinterpret_cast<kubAttribute*>(&p); // only compared, never used
    p.scene.animGroups.resize(2);
    // The playlist entry points at an animation group that the clear discards.
    p.playlist.Add(1, &p.scene.animGroups[1]);
    p.sceneDraw.lightCount = 2;

    // The buffer's capacity (64) and the count in use (4) are set independently, so the check
    // covers both.
    p.sceneDraw.sortBuffer.resize(64);
    p.sceneDraw.sortBufferSize = 4;
    p.sceneDraw.segmentVisibility.resize(32);
    p.room.floors.Add();
    p.room.ceilings.Add();
    p.controlPanel.pageCount = 3;

    p.sceneDraw.backdropFile = "plan.png";
    p.sceneDraw.backdropRect[0] = p.sceneDraw.backdropRect[1] = 5;
    p.sceneDraw.backdropScale[0] = p.sceneDraw.backdropScale[1] = 2;
    p.sceneDraw.backdropAngle = 30;
    p.records.orvMinor = 3;
    p.edit.measuring = 1;
    p.edit.measurePoints.push_back({0, 0, 0});
    p.edit.measureEnds.push_back({1, 0, 0});
    p.edit.groupingmode = 1;

    p.scene.files.resize(2);
    p.records.objParams.resize(2);
    p.records.atrParams.resize(2);
    p.records.groups.resize(2);
    p.records.sequences.resize(2);
    p.scene.currentFileId = p.records.groupCount = p.records.mergedCount = 2;

    p.scene.sceneLoaded = p.scene.onLoadPending = 1;
    p.scene.retryCount = 3;
    p.view.gamepadState = 101;
    // A heap image with its own pixel buffer. The reset tests expect the clear to leave
    // printForm.image null.
    p.draw.printForm.image = new CBitmap;
    p.draw.printForm.image->pixels = new uint8_t[16];

    p.records.chunks.emplace_back("k", "v");
    p.operations.enabled = true;
    p.operations.operation = new kubOperation;
    // The open operation holds one step. Undo and redo each hold one operation, all for the clear
    // to empty.
    p.operations.operation->commands.push_back(new StepCommand);
    p.operations.undoStack.push_back(new kubOperation);
    p.operations.redoStack.push_back(new kubOperation);
    p.edit.addingObject = 1;
    p.edit.urmode = 1;
    p.scene.unitScale = 10;
    p.view.cameraQuaternion = {0.5f, 0.5f, 0.5f, 0.5f};
    p.plan.extents.resize(1);
    p.plan.planPoints.resize(1);
    p.plan.planPoints2.resize(1);
    p.plan.planSegments.resize(1);
    p.edit.batchUpdate = 1;
    p.plan.madoriConverted = 2;
    p.plan.attachWall = 4;
    p.plan.tatamiCount = 6;
    p.plan.tatamiDivisions = 3;
}

// ---- ClearObjects and Reset ----

// Every per-scene struct must hold something before the clear, or its check after it proves nothing.
void ExpectEverySceneStructFilled(const CQenPlyr& p)
{
    // StaleSceneState pairs each per-scene struct's name with a description of what it still
    // holds. An empty description means the struct is fresh.
    for (const auto& [name, stale] : fresh::StaleSceneState(p))
        EXPECT_NE(stale, "") << name << " holds nothing before the clear";
}

void ExpectEverySceneStructFresh(const CQenPlyr& p)
{
    for (const auto& [name, stale] : fresh::StaleSceneState(p))
        EXPECT_EQ(stale, "") << name << " keeps " << stale << " after the clear";
}

TEST(PlayerReset, EmptiesTheSceneState)
{
    TestPlayer p;
    // Bit 4 puts the control panel in use, and only then does the clear reset its page count.
    p.overlay.extraui = 4;
    FillScene(p);
    // The renderer is attached after FillScene, so Reset runs its renderer calls as well.
    p.renderer = new FakeThreeDLib;
    ExpectEverySceneStructFilled(p);
    p.Reset();

    ExpectEverySceneStructFresh(p);
    EXPECT_EQ(p.textures.textures, nullptr);
    EXPECT_EQ(p.textures.textureCount, 0);
    EXPECT_EQ(p.objects.Size(), 0u);
    EXPECT_TRUE(p.playlist.IsEmpty());
    EXPECT_EQ(p.room.floors.count, 0);
    EXPECT_EQ(p.room.ceilings.count, 0);
    EXPECT_EQ(p.controlPanel.pageCount, 0) << "extraui bit 4 clears the panel";
    EXPECT_EQ(p.draw.printForm.image, nullptr);
    EXPECT_EQ(p.operations.operation, nullptr);
    EXPECT_TRUE(p.operations.undoStack.empty());
    EXPECT_TRUE(p.operations.redoStack.empty());
}

// A scene loaded through the load chain, then selected, pressed on and dragged, measured, planned and annotated as
// navigation, the room builder and the documents do: a reset leaves nothing of it, and no pointer into the table.
TEST(PlayerReset, LeavesNothingOfALoadedAndEditedScene)
{
    WebPageRig page;
    LoadTestPlayer& p = page.player;
    p.renderer = new FakeThreeDLib;
    kubwriter::KubScene scene = kubwriter::MinimalScene();
    kubwriter::RawRender render;
    render.backgroundImage = "sky.jpg";
    scene.render = render;
    page.served.Write("room.kub", scene.File());
    p.SetDocumentBase(("file://" + page.served.path()).c_str());
    p.Filename("room.kub");
    // The file URL lets Filename load the scene within the call, so the scene can be checked
    // straight away.
    ASSERT_TRUE(p.scene.sceneLoaded);
    ASSERT_GT(p.objects.Size(), 0u);
    kubObject* model = p.objects.objects[0].get();
    ASSERT_NE(model, nullptr);

    // The last argument packs two coordinates, 20 in the high 16 bits and 10 in the low ones.
    p.OnLButtonDown(0, 1, (20 << 16) | 10);
    p.edit.pick.hit = 1;
    p.edit.pick.object = model;
    p.edit.selected = model;
    p.edit.selectedAttribute = reinterpret_cast<kubAttribute*>(model); // only compared, never used
    p.drag.dragging = 1;
    p.drag.dragOffset = {1, 0, 0};
    p.edit.measurePoints.push_back({0, 0, 0});
    p.edit.measureEnds.push_back({1, 0, 0});
    p.plan.planPoints.resize(3);
    p.plan.tatamiCount = 6;
    p.view.cameraHistory.resize(1);
    p.SetMyChunk("note", "kept with the scene");
    // Proves every per-scene struct was dirtied, so the fresh check after Reset shows real
    // clearing.
    ExpectEverySceneStructFilled(p);

    p.Reset();

    ExpectEverySceneStructFresh(p);
    EXPECT_EQ(p.objects.Size(), 0u);
}

TEST(PlayerReset, KeepsSettingsHandlersDocumentBaseAndCamera)
{
    TestPlayer p;
    FillScene(p);
    p.renderer = new FakeThreeDLib;
    p.SetDocumentBase("http://example.test/rooms/");
    CopyToSlot(p.host.handlerNames[evLoad], kHandlerNameSize, "init");
    CopyToSlot(p.host.pendingAction, kPendingActionSize, "OnInitialized");
    // Camera matrices and position are set to marked values that Reset must leave untouched.
    p.camera.cameraMatrix.m[3][0] = 11;
    p.camera.viewMatrix.m[3][1] = 12;
    p.camera.savedCameraMatrix.m[3][2] = 13;
    p.camera.cameraPosition = {11, 0, 0};
    p.nav.speed = 1.8f;
    p.editing.readonlymode = 3;
    p.overlay.extraui = 0x14;
    p.display.antiAliasing = 2;
    p.load.reloadUrl = "next.kub";
    p.load.pendingOrvText = "//ORV file v1.05";
    p.room.roomPoints = "0,0;1,1";
    p.host.initialized = 1;
    // The pointer is saved to show Reset keeps the same renderer object instead of replacing it.
    ThreeDLib* renderer = p.renderer;

    p.Reset();

    EXPECT_EQ(p.load.documentBase, "http://example.test/rooms/");
    EXPECT_STREQ(p.host.handlerNames[evLoad], "init");
    EXPECT_STREQ(p.host.pendingAction, "OnInitialized");
    EXPECT_FLOAT_EQ(p.camera.cameraMatrix.m[3][0], 11);
    EXPECT_FLOAT_EQ(p.camera.viewMatrix.m[3][1], 12);
    EXPECT_FLOAT_EQ(p.camera.savedCameraMatrix.m[3][2], 13);
    EXPECT_FLOAT_EQ(p.camera.cameraPosition.x, 11);
    EXPECT_FLOAT_EQ(p.nav.speed, 1.8f);
    EXPECT_EQ(p.editing.readonlymode, 3);
    EXPECT_EQ(p.overlay.extraui, 0x14);
    EXPECT_EQ(p.display.antiAliasing, 2);
    EXPECT_EQ(p.load.reloadUrl, "next.kub");
    EXPECT_EQ(p.load.pendingOrvText, "//ORV file v1.05");
    EXPECT_EQ(p.room.roomPoints, "0,0;1,1");
    EXPECT_EQ(p.renderer, renderer);
    EXPECT_EQ(p.host.initialized, 1);
}

TEST(PlayerReset, RendererIsMadeCurrentFirstAndResetLast)
{
    TestPlayer p;
    auto* renderer = new FakeThreeDLib;
    p.renderer = renderer;
    p.Reset();
    // setCurrent comes first so the following calls reach this renderer. reset() comes last, after
    // background, splash and zoom 1 are set.
    const std::vector<std::string> expected = {"setCurrent(0)", "background(0)", "splash(0)", "setZoom(1)", "reset()"};
    EXPECT_EQ(renderer->calls, expected);
}

TEST(PlayerClearObjects, WithoutARendererOrPanelOrUndo)
{
    TestPlayer p;
    FillScene(p);
    p.overlay.extraui = 0;
    p.operations.enabled = false;
    p.ClearObjects();
    EXPECT_EQ(p.controlPanel.pageCount, 3) << "the panel is only cleared while it is in use (extraui bit 4)";
    // Its steps point into the table just emptied: they go even while undo is off.
    EXPECT_EQ(p.operations.operation, nullptr);
    EXPECT_TRUE(p.operations.undoStack.empty());
    EXPECT_TRUE(p.operations.redoStack.empty());
    EXPECT_EQ(p.objects.Size(), 0u);
    // Reset without a renderer skips the renderer calls but still empties the scene files.
    p.Reset(); // no renderer: the scene is still emptied
    EXPECT_TRUE(p.scene.files.empty());
}

// ---- Done and destruction ----

TEST(PlayerDone, TwiceDeletesTheRendererOnce)
{
    // The fake counts its own destruction in deletions, which outlives the player's scope.
    int deletions = 0;
    {
        TestPlayer p;
        p.renderer = new FakeThreeDLib(&deletions);
        p.host.initialized = 1;
        p.Done();
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(p.renderer, nullptr);
        EXPECT_EQ(p.host.initialized, 0);
        // After the first Done the renderer pointer is null, so a second Done has nothing to
        // delete.
        p.Done();
        EXPECT_EQ(deletions, 1);
    }
    EXPECT_EQ(deletions, 1) << "destruction after an explicit Done";
}

TEST(PlayerDone, RemovesCachedDownloadsAndStopsSound)
{
    TestPlayer p;
    const std::string first = MakeTempFile("cache1");
    const std::string second = MakeTempFile("cache2");
    ASSERT_TRUE(Exists(first) && Exists(second));
    p.cache.emplace_back("http://example.test/a.kub", first);
    p.cache.emplace_back("http://example.test/b.jpg", second);
    // An entry with an empty path must be handled while the real files are removed.
    p.cache.emplace_back("http://example.test/c.jpg", "");
    SoundClock sounds;
    // A 1000 ms tone on a clock that is never advanced is still playing when Done cuts it off.
    p.PlaySoundFile(sounds.Wav(1000).c_str());
    ASSERT_FALSE(PlayedSounds().back().ended);
    FillScene(p);

    p.Done();

    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(p.cache.empty());
    EXPECT_TRUE(PlayedSounds().back().cutOff);
    EXPECT_TRUE(p.scene.files.empty()) << "Done clears the scene";
}

TEST(PlayerDestruction, LeavesNoTemporaryFilesAndFreesItsBuffers)
{
    const std::string cached = MakeTempFile("cache");
    const std::string played = MakeTempFile("sound");
    int deletions = 0;
    {
        auto p = std::make_unique<TestPlayer>();
        p->cache.emplace_back("http://example.test/a.kub", cached);
        p->soundColl.Add("http://example.test/a.wav", played);
        p->renderer = new FakeThreeDLib(&deletions);
        // The test does not observe these frees itself. A leak checker run over the test would.
        p->overlay.statusPixels = new uint8_t[200 * 22 * 4];
        p->overlay.eventPixels = new uint8_t[256 * 64 * 4];
        p->overlay.sizePixels = new uint8_t[256 * 32 * 4];
        p->draw.imageText = new char[8];
        p->draw.shadowBuffer = new uint8_t[16];
        p->draw.shadowBuffer2 = new uint8_t[4];
        p->draw.mirrorBuffer = new float[4];
        FillScene(*p);
        // Deleted through the base, as the shell deletes the platform player.
        std::unique_ptr<CQenPlyr> base(p.release());
    }
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(Exists(cached));
    EXPECT_FALSE(Exists(played));
}

// ---- Instance and document base ----

TEST(PlayerLifeCycle, InstanceReachesTheDownloader)
{
    // SetInstance stores the handle on the player and forwards it to the downloader.
    TestPlayer p;
    int handle = 0;
    p.SetInstance(&handle);
    EXPECT_EQ(p.host.instance, &handle);
    EXPECT_EQ(p.downloader->instance, &handle);
    p.SetDocumentBase("file:///home/user/");
    EXPECT_EQ(p.load.documentBase, "file:///home/user/");
    // A null document base becomes an empty string.
    p.SetDocumentBase(nullptr);
    EXPECT_EQ(p.load.documentBase, "");
}

// ---- Single-field operations ----

TEST(PlayerFieldOperations, SetTheirField)
{
    // apply changes a fresh player and read extracts the value to compare, widened to double.
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> apply;
        std::function<double(const CQenPlyr&)> read;
        double expected;
    };
    const Case cases[] = {
        {"SetUIEnable", [](CQenPlyr& p) { p.SetUIEnable(0); }, [](const CQenPlyr& p) { return p.nav.uienable; }, 0},
        {"SetPickEnable", [](CQenPlyr& p) { p.SetPickEnable(0); }, [](const CQenPlyr& p) { return p.nav.pickenable; },
         0},
        {"SetGravityEnable", [](CQenPlyr& p) { p.SetGravityEnable(1); },
         [](const CQenPlyr& p) { return p.nav.gravityenable; }, 1},
        {"SetCollisionEnable", [](CQenPlyr& p) { p.SetCollisionEnable(0); },
         [](const CQenPlyr& p) { return p.nav.cameracollisionenable; }, 0},
        {"SetHeadLightEnable", [](CQenPlyr& p) { p.SetHeadLightEnable(0); },
         [](const CQenPlyr& p) { return p.nav.headlight; }, 0},
        {"SetOpenInSelfEnable", [](CQenPlyr& p) { p.SetOpenInSelfEnable(1); },
         [](const CQenPlyr& p) { return p.nav.openlinkinsamewindow; }, 1},
        {"Speed", [](CQenPlyr& p) { p.Speed(0.2f); }, [](const CQenPlyr& p) { return p.nav.speed; }, 0.2},
        {"SetGravity", [](CQenPlyr& p) { p.SetGravity(3.5f); }, [](const CQenPlyr& p) { return p.nav.gravity; }, 3.5},
        {"NavigationMode", [](CQenPlyr& p) { p.NavigationMode(2); },
         [](const CQenPlyr& p) { return p.nav.navigationmode; }, 2},
        {"WalkThroughMode", [](CQenPlyr& p) { p.WalkThroughMode(5); },
         [](const CQenPlyr& p) { return p.nav.walkthroughmode; }, 5},
        {"SetEnvMapping", [](CQenPlyr& p) { p.SetEnvMapping(0); },
         [](const CQenPlyr& p) { return p.display.envMapping; }, 0},
        {"Pause", [](CQenPlyr& p) { p.Pause(); }, [](const CQenPlyr& p) { return p.anim.paused; }, 1},
        {"Play after Pause", [](CQenPlyr& p) { p.Pause(), p.Play(); }, [](const CQenPlyr& p) { return p.anim.paused; },
         0},
        {"RenderingHint adds no bit", [](CQenPlyr& p) { p.RenderingHint(0x10); },
         [](const CQenPlyr& p) { return p.display.renderinghint; }, 0x10},
        {"ArgOfOnClick", [](CQenPlyr& p) { p.ArgOfOnClick(1); }, [](const CQenPlyr& p) { return p.host.argofonclick; },
         1},
        {"GetSceneScale", [](CQenPlyr& p) { p.scene.unitScale = 2.54f; },
         [](const CQenPlyr& p) { return p.GetSceneScale(); }, 2.54},
        {"SetOptimize field", [](CQenPlyr& p) { p.SetOptimize(5); },
         [](const CQenPlyr& p) { return p.display.optimize; }, 5},
        {"SetOptimize table flag", [](CQenPlyr& p) { p.SetOptimize(5); },
         [](const CQenPlyr& p) { return p.objects.optimize; }, 1},
        {"DrawBox ignored", [](CQenPlyr& p) { p.DrawBox(1, 2), p.AddKUB("a.kub", 1, 2), p.ResetParentWindowRgn(); },
         [](const CQenPlyr& p) { return p.scene.files.size(); }, 0},
    };
    // Every case starts from a new player, so no case sees another's changes.
    for (const Case& c : cases) {
        TestPlayer p;
        c.apply(p);
        EXPECT_NEAR(c.read(p), c.expected, 1e-6) << c.name;
        EXPECT_TRUE(p.calls.empty()) << c.name << " calls no platform operation";
    }
}

TEST(PlayerFieldOperations, SetOptimizeAnswersBitOne)
{
    TestPlayer p;
    // SetOptimize returns bit 1 of its argument and stores that bit in the object table: 5 gives
    // 1, then 4 gives 0 and clears the flag.
    EXPECT_EQ(p.SetOptimize(5), 1);
    EXPECT_EQ(p.SetOptimize(4), 0);
    EXPECT_EQ(p.objects.optimize, 0u);
}

TEST(PlayerFieldOperations, AntiAliasingPassCounts)
{
    const int values[] = {-3, 0, 1, 2, 4, 5, 100};
    // From the cases, values up to 1 give 0, 2 and 4 stay as given, and 5 or more give 8.
    const int stored[] = {0, 0, 0, 2, 4, 8, 8};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        TestPlayer p;
        p.SetAntiAliasing(values[i]);
        EXPECT_EQ(p.display.antiAliasing, stored[i]) << "without renderer, value " << values[i];
        auto* renderer = new FakeThreeDLib;
        p.renderer = renderer;
        // With a renderer the same mapping is passed on in a single enableAntialias call.
        p.SetAntiAliasing(values[i]);
        ASSERT_EQ(renderer->calls.size(), 1u) << values[i];
        EXPECT_EQ(renderer->calls[0], "enableAntialias(" + std::to_string(stored[i]) + ")") << values[i];
    }
}

TEST(PlayerFieldOperations, PlatformPassThroughs)
{
    struct Case {
        const char* name;
        std::function<void(TestPlayer&)> run;
        std::vector<std::string> expectedCalls;
    };
    const Case cases[] = {
        {"ScriptConfigure", [](TestPlayer& p) { p.ScriptConfigure(); }, {"Configure()"}},
        {"ScriptConfigure with the dialog open",
         [](TestPlayer& p) {
             int dialog;
             // A non-null configWindow marks the dialog as open, so Configure is not called again.
             // The pointer is cleared before the local variable goes out of scope.
             p.host.configWindow = &dialog;
             p.ScriptConfigure();
             p.host.configWindow = nullptr;
         },
         {}},
        {"ScriptEnableControl", [](TestPlayer& p) { p.ScriptEnableControl(0); }, {"EnableControl(0)"}},
        {"ShowBusyMsg", [](TestPlayer& p) { p.ShowBusyMsg(); }, {"Alert(128)"}},
        {"ShowBusyMsg hidden",
         [](TestPlayer& p) {
             p.load.hidebusymsg = 1;
             p.ShowBusyMsg();
         },
         {}},
        {"ScriptFullScreenMode on",
         [](TestPlayer& p) { p.ScriptFullScreenMode(1, 800, 600); },
         {"FullScreenMode(1,800,600)"}},
        {"ScriptFullScreenMode unchanged", [](TestPlayer& p) { p.ScriptFullScreenMode(0, 800, 600); }, {}},
        {"HTML5Test", [](TestPlayer& p) { p.HTML5Test("iVBORw0KGgo="), p.HTML5Test(nullptr); }, {}},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        c.run(p);
        EXPECT_EQ(p.calls, c.expectedCalls) << c.name;
    }
}

// Full-screen changes set the panel's mode only while extraui bit 4 is on: leaving full screen
// gives 1, entering gives 2. Each of the three calls changes the state, so each reaches the
// platform.
TEST(PlayerFieldOperations, FullScreenDrivesTheControlPanelOnlyWhenInUse)
{
    TestPlayer p;
    p.ScriptFullScreenMode(1, 640, 480);
    EXPECT_EQ(p.controlPanel.mode, 3) << "no panel without extraui bit 4";
    p.overlay.extraui = 4;
    p.ScriptFullScreenMode(0, 640, 480);
    EXPECT_EQ(p.controlPanel.mode, 1);
    p.ScriptFullScreenMode(1, 640, 480);
    EXPECT_EQ(p.controlPanel.mode, 2);
    EXPECT_EQ(p.CallsOf("FullScreenMode").size(), 3u);
}

TEST(PlayerFieldOperations, MessageBoxTypes)
{
    const struct {
        const char* name;
        int type;
        const char* expectedCall;
        int expectedResult;
    } cases[] = {
        {"alert", 0, "Alert(Title,Text)", 7},
        {"confirm", 4, "Confirm(Title,Text)", 7},
        {"other type", 1, nullptr, -99},
        {"yes/no type", 3, nullptr, -99},
    };
    // Type 0 maps to Alert and type 4 to Confirm, and both store the dialog's answer. Any other
    // type makes no call and leaves the result at -99.
    for (const auto& c : cases) {
        TestPlayer p;
        p.dialogAnswer = 7;
        int result = -99;
        p.MessageBox("Title", "Text", c.type, &result);
        EXPECT_EQ(result, c.expectedResult) << c.name;
        if (c.expectedCall)
            EXPECT_EQ(p.calls, std::vector<std::string>{c.expectedCall}) << c.name;
        else
            EXPECT_TRUE(p.calls.empty()) << c.name;
    }
    TestPlayer p;
    p.MessageBox("Title", "Text", 0, nullptr); // the dialog still shows; there is nowhere to put the answer
    EXPECT_EQ(p.calls.size(), 1u);
}

TEST(PlayerFieldOperations, IsBusy)
{
    const struct {
        const char* name;
        uint8_t localLoad;
        int32_t downloadState;
        uint8_t reloadPending;
        int32_t copying;
        bool expected;
    } cases[] = {
        {"idle", 1, 0, 0, 0, false},
        {"local load with a running download", 1, 2, 0, 0, false},
        {"remote download running", 0, 2, 0, 0, true},
        {"remote, slot idle", 0, 0, 0, 0, false},
        {"reload pending", 1, 0, 1, 0, true},
        {"copy in progress", 1, 0, 0, 1, true},
    };
    // A running download makes the player busy only for a remote load. A pending reload or a copy
    // in progress makes it busy on its own.
    for (const auto& c : cases) {
        TestPlayer p;
        p.load.localLoad = c.localLoad;
        p.downloader->state = c.downloadState;
        p.load.reloadPending = c.reloadPending;
        p.editing.copying = c.copying;
        EXPECT_EQ(p.IsBusy(), c.expected) << c.name;
    }
}

TEST(PlayerFieldOperations, GetTicksIsMillisecondsOfASixtyFourBitClock)
{
    // Microseconds are divided by 1000 and kept to the low 32 bits.
    const struct {
        const char* name;
        uint64_t microseconds;
        uint32_t expected;
    } cases[] = {
        {"start", 0, 0},
        {"one second", 1000999, 1000},
        {"past 71.6 minutes (32-bit microseconds)", (1ull << 32) + 5000, 4294972},
        {"past 49.7 days (32-bit milliseconds)", ((1ull << 32) + 7) * 1000, 7},
    };
    for (const auto& c : cases) {
        TestPlayer p;
        FakeClock clock(c.microseconds);
        p.SetClock(&clock);
        EXPECT_EQ(p.GetTicks(), c.expected) << c.name;
    }
    TestPlayer p;
    // With the system clock only non-decreasing readings can be checked.
    p.SetClock(nullptr); // back to the system clock
    const uint32_t first = p.GetTicks();
    EXPECT_GE(p.GetTicks(), first);
}

TEST(PlayerFieldOperations, StopSoundStopsAnUnfinishedMovie)
{
    TestPlayer p;
    SoundClock sounds;
    const std::string wav = sounds.Wav(100);
    p.PlaySoundFile(wav.c_str());
    // 150000 µs is 150 ms on the virtual clock, past the end of the 100 ms tone, so StopSound
    // finds it finished.
    sounds.clock.Advance(150000);
    p.StopSound();
    EXPECT_FALSE(PlayedSounds().back().cutOff) << "a finished movie is left alone";
    p.PlaySoundFile(wav.c_str());
    sounds.clock.Advance(50000);
    p.StopSound();
    EXPECT_TRUE(PlayedSounds().back().cutOff);
    // 50000 µs is 50 ms, and 50 ms at 44100 Hz is 2205 frames before the cut.
    EXPECT_EQ(PlayedSounds().back().framesPlayed, 2205u);
    EXPECT_TRUE(p.sound->movie) << "disposed of at the next tick";
    // The stopped movie is released on the next idle tick, which runs only once the player is
    // initialized.
    p.host.initialized = 1;
    p.OnIdle(0, 0, 0);
    EXPECT_FALSE(p.sound->movie);
}

} // namespace
