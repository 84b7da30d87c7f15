// The player's life cycle: emptying the scene, shutting down twice, destruction, and the single-field operations.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "FakeClock.h"
#include "FakeThreeDLib.h"
#include "SceneObject.h"
#include "TestPlayer.h"

namespace
{

// A real file in the temporary folder that the test can watch disappear.
std::string MakeTempFile(const char* tag)
{
    std::string path = std::string("/tmp/kub-h7-") + tag + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    return path;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

class StepCommand : public ICommand
{
};

// Puts something into every piece of scene state that ClearObjects empties, and changes settings it keeps.
void FillScene(CQenPlyr& p)
{
    p.orbitCenter = {1, 2, 3};
    p.homeOrbitCenter = {4, 5, 6};
    p.orbitDistance = p.homeOrbitDistance = 7;
    p.homeCameraPosition = {1, 1, 1};
    p.homeCameraRotation = {2, 2, 2};
    p.cameraHistory.resize(2);
    p.viewMode = 1;
    p.zoom = p.topZoom = 3;

    Texture* t = p.textures.Add("wood.jpg", false);
    p.bkImage = p.fileBkImage = p.envTexture = p.particleTexture = p.normalizeCubeMap = t;
    for (Texture*& c : p.controllerTextures)
        c = t;
    p.camIconTexture = p.anchorTexture = p.guideImage = p.defaultGuideImage = p.backdropTexture = t;

    p.objects.ReAllocate(2);
    p.selected = p.objects.AddDummy(0, 0);
    p.pick.object = p.selected;
    p.pick.hit = 1;
    p.selectedAttribute = reinterpret_cast<kubAttribute*>(&p); // only compared, never used
    p.animGroups.resize(2);
    p.playlist.Add(1, &p.animGroups[1]);
    p.lightCount = 2;

    p.sortBuffer.resize(64);
    p.sortBufferSize = 4;
    p.segmentVisibility.resize(32);
    p.floors.Add();
    p.ceilings.Add();
    p.controlPanel.pageCount = 3;

    p.backdropFile = "plan.png";
    p.backdropRect[0] = p.backdropRect[1] = 5;
    p.backdropScale[0] = p.backdropScale[1] = 2;
    p.backdropAngle = 30;
    p.orvMinor = 3;
    p.measuring = 1;
    p.measurePoints.push_back({0, 0, 0});
    p.measureEnds.push_back({1, 0, 0});
    p.groupingmode = 1;

    p.files.resize(2);
    p.objParams.resize(2);
    p.atrParams.resize(2);
    p.groups.resize(2);
    p.sequences.resize(2);
    p.currentFileId = p.groupCount = p.mergedCount = 2;

    p.sceneLoaded = p.onLoadPending = 1;
    p.retryCount = 3;
    p.gamepadState = 101;
    p.printForm.image = new CBitmap;
    p.printForm.image->pixels = new uint8_t[16];

    p.chunks.emplace_back("k", "v");
    p.operations.enabled = true;
    p.operations.operation = new kubOperation;
    p.operations.operation->commands.push_back(new StepCommand);
    p.operations.undoStack.push_back(new kubOperation);
    p.operations.redoStack.push_back(new kubOperation);
    p.addingObject = 1;
    p.urmode = 1;
    p.unitScale = 10;
    p.cameraQuaternion = {0.5f, 0.5f, 0.5f, 0.5f};
    p.extents.resize(1);
    p.planPoints.resize(1);
    p.planPoints2.resize(1);
    p.planSegments.resize(1);
    p.batchUpdate = 1;
    p.madoriConverted = 2;
    p.attachWall = 4;
    p.tatamiCount = 6;
    p.tatamiDivisions = 3;
}

// ---- ClearObjects and Reset ----

TEST(PlayerReset, EmptiesTheSceneState)
{
    TestPlayer p;
    p.extraui = 4;
    FillScene(p);
    p.renderer = new FakeThreeDLib;
    p.Reset();

    EXPECT_FLOAT_EQ(p.orbitCenter.x + p.homeOrbitCenter.z + p.orbitDistance + p.homeOrbitDistance, 0);
    EXPECT_FLOAT_EQ(p.homeCameraPosition.x + p.homeCameraRotation.y, 0);
    EXPECT_TRUE(p.cameraHistory.empty());
    EXPECT_EQ(p.viewMode, -1);
    EXPECT_FLOAT_EQ(p.zoom, 1);
    EXPECT_FLOAT_EQ(p.topZoom, 1);

    EXPECT_EQ(p.textures.textures, nullptr);
    EXPECT_EQ(p.textures.textureCount, 0);
    Texture* pointers[] = {p.bkImage,        p.fileBkImage,   p.envTexture, p.particleTexture,   p.normalizeCubeMap,
                           p.camIconTexture, p.anchorTexture, p.guideImage, p.defaultGuideImage, p.backdropTexture};
    for (std::size_t i = 0; i < std::size(pointers); ++i)
        EXPECT_EQ(pointers[i], nullptr) << "texture pointer #" << i;
    for (Texture* c : p.controllerTextures)
        EXPECT_EQ(c, nullptr);
    EXPECT_EQ(p.selected, nullptr);
    EXPECT_EQ(p.selectedAttribute, nullptr);
    EXPECT_EQ(p.pick.object, nullptr);
    EXPECT_EQ(p.pick.hit, 0);

    EXPECT_EQ(p.objects.Size(), 0u);
    EXPECT_TRUE(p.playlist.IsEmpty());
    EXPECT_TRUE(p.animGroups.empty());
    EXPECT_EQ(p.lightCount, 0);
    EXPECT_TRUE(p.sortBuffer.empty());
    EXPECT_EQ(p.sortBufferSize, 0);
    EXPECT_TRUE(p.segmentVisibility.empty());
    EXPECT_EQ(p.floors.count, 0);
    EXPECT_EQ(p.ceilings.count, 0);
    EXPECT_EQ(p.controlPanel.pageCount, 0) << "extraui bit 4 clears the panel";

    EXPECT_TRUE(p.backdropFile.empty());
    EXPECT_FLOAT_EQ(p.backdropRect[0] + p.backdropRect[1] + p.backdropAngle, 0);
    EXPECT_FLOAT_EQ(p.backdropScale[0] * p.backdropScale[1], 1);
    EXPECT_EQ(p.orvMinor, 0);
    EXPECT_EQ(p.measuring, 0);
    EXPECT_TRUE(p.measurePoints.empty());
    EXPECT_TRUE(p.measureEnds.empty());
    EXPECT_EQ(p.groupingmode, 0);

    EXPECT_TRUE(p.files.empty() && p.objParams.empty() && p.atrParams.empty());
    EXPECT_TRUE(p.groups.empty() && p.sequences.empty());
    EXPECT_EQ(p.currentFileId + p.groupCount + p.mergedCount, 0);
    EXPECT_EQ(p.sceneLoaded + p.onLoadPending + p.retryCount + p.gamepadState, 0);
    EXPECT_EQ(p.printForm.image, nullptr);

    EXPECT_TRUE(p.chunks.empty());
    EXPECT_EQ(p.operations.operation, nullptr);
    EXPECT_TRUE(p.operations.undoStack.empty());
    EXPECT_TRUE(p.operations.redoStack.empty());
    EXPECT_EQ(p.addingObject, 0);
    EXPECT_EQ(p.urmode, 0);
    EXPECT_FLOAT_EQ(p.unitScale, 1);
    EXPECT_FLOAT_EQ(p.cameraQuaternion.w, 1);
    EXPECT_FLOAT_EQ(p.cameraQuaternion.x, 0);
    EXPECT_TRUE(p.extents.empty() && p.planPoints.empty() && p.planPoints2.empty() && p.planSegments.empty());
    EXPECT_EQ(p.batchUpdate, 0);
    EXPECT_EQ(p.madoriConverted, 0);
    EXPECT_EQ(p.attachWall, 0);
    EXPECT_EQ(p.tatamiCount, 0);
    EXPECT_EQ(p.tatamiDivisions, 10);
}

TEST(PlayerReset, KeepsSettingsHandlersDocumentBaseAndCamera)
{
    TestPlayer p;
    FillScene(p);
    p.renderer = new FakeThreeDLib;
    p.SetDocumentBase("http://example.test/rooms/");
    CopyToSlot(p.handlerNames[evLoad], kHandlerNameSize, "init");
    CopyToSlot(p.pendingAction, kPendingActionSize, "OnInitialized");
    p.cameraMatrix.m[3][0] = 11;
    p.viewMatrix.m[3][1] = 12;
    p.savedCameraMatrix.m[3][2] = 13;
    p.cameraPosition = {11, 0, 0};
    p.speed = 1.8f;
    p.readonlymode = 3;
    p.extraui = 0x14;
    p.antiAliasing = 2;
    p.reloadUrl = "next.kub";
    p.pendingOrvText = "//ORV file v1.05";
    p.roomPoints = "0,0;1,1";
    p.initialized = 1;
    ThreeDLib* renderer = p.renderer;

    p.Reset();

    EXPECT_EQ(p.documentBase, "http://example.test/rooms/");
    EXPECT_STREQ(p.handlerNames[evLoad], "init");
    EXPECT_STREQ(p.pendingAction, "OnInitialized");
    EXPECT_FLOAT_EQ(p.cameraMatrix.m[3][0], 11);
    EXPECT_FLOAT_EQ(p.viewMatrix.m[3][1], 12);
    EXPECT_FLOAT_EQ(p.savedCameraMatrix.m[3][2], 13);
    EXPECT_FLOAT_EQ(p.cameraPosition.x, 11);
    EXPECT_FLOAT_EQ(p.speed, 1.8f);
    EXPECT_EQ(p.readonlymode, 3);
    EXPECT_EQ(p.extraui, 0x14);
    EXPECT_EQ(p.antiAliasing, 2);
    EXPECT_EQ(p.reloadUrl, "next.kub");
    EXPECT_EQ(p.pendingOrvText, "//ORV file v1.05");
    EXPECT_EQ(p.roomPoints, "0,0;1,1");
    EXPECT_EQ(p.renderer, renderer);
    EXPECT_EQ(p.initialized, 1);
}

TEST(PlayerReset, RendererIsMadeCurrentFirstAndResetLast)
{
    TestPlayer p;
    auto* renderer = new FakeThreeDLib;
    p.renderer = renderer;
    p.Reset();
    const std::vector<std::string> expected = {"setCurrent(0)", "background(0)", "splash(0)", "setZoom(1)", "reset()"};
    EXPECT_EQ(renderer->calls, expected);
}

TEST(PlayerClearObjects, WithoutARendererOrPanelOrUndo)
{
    TestPlayer p;
    FillScene(p);
    p.extraui = 0;
    p.operations.enabled = false;
    p.ClearObjects();
    EXPECT_EQ(p.controlPanel.pageCount, 3) << "the panel is only cleared while it is in use (extraui bit 4)";
    EXPECT_NE(p.operations.operation, nullptr) << "a disabled undo manager keeps its steps";
    EXPECT_EQ(p.operations.undoStack.size(), 1u);
    EXPECT_EQ(p.objects.Size(), 0u);
    p.Reset(); // no renderer: the scene is still emptied
    EXPECT_TRUE(p.files.empty());
}

// ---- Done and destruction ----

TEST(PlayerDone, TwiceDeletesTheRendererOnce)
{
    int deletions = 0;
    {
        TestPlayer p;
        p.renderer = new FakeThreeDLib(&deletions);
        p.initialized = 1;
        p.Done();
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(p.renderer, nullptr);
        EXPECT_EQ(p.initialized, 0);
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
    p.cache.emplace_back("http://example.test/c.jpg", "");
    p.sound->playing = true;
    FillScene(p);

    p.Done();

    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(p.cache.empty());
    EXPECT_FALSE(p.sound->playing);
    EXPECT_TRUE(p.files.empty()) << "Done clears the scene";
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
        p->statusPixels = new uint8_t[200 * 22 * 4];
        p->eventPixels = new uint8_t[256 * 64 * 4];
        p->sizePixels = new uint8_t[256 * 32 * 4];
        p->imageText = new char[8];
        p->shadowBuffer = new uint8_t[16];
        p->shadowBuffer2 = new uint8_t[4];
        p->mirrorBuffer = new float[4];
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
    TestPlayer p;
    int handle = 0;
    p.SetInstance(&handle);
    EXPECT_EQ(p.instance, &handle);
    EXPECT_EQ(p.downloader->instance, &handle);
    p.SetDocumentBase("file:///home/user/");
    EXPECT_EQ(p.documentBase, "file:///home/user/");
    p.SetDocumentBase(nullptr);
    EXPECT_EQ(p.documentBase, "");
}

// ---- Single-field operations ----

TEST(PlayerFieldOperations, SetTheirField)
{
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> apply;
        std::function<double(const CQenPlyr&)> read;
        double expected;
    };
    const Case cases[] = {
        {"SetUIEnable", [](CQenPlyr& p) { p.SetUIEnable(0); }, [](const CQenPlyr& p) { return p.uienable; }, 0},
        {"SetPickEnable", [](CQenPlyr& p) { p.SetPickEnable(0); }, [](const CQenPlyr& p) { return p.pickenable; }, 0},
        {"SetGravityEnable", [](CQenPlyr& p) { p.SetGravityEnable(1); },
         [](const CQenPlyr& p) { return p.gravityenable; }, 1},
        {"SetCollisionEnable", [](CQenPlyr& p) { p.SetCollisionEnable(0); },
         [](const CQenPlyr& p) { return p.cameracollisionenable; }, 0},
        {"SetHeadLightEnable", [](CQenPlyr& p) { p.SetHeadLightEnable(0); },
         [](const CQenPlyr& p) { return p.headlight; }, 0},
        {"SetOpenInSelfEnable", [](CQenPlyr& p) { p.SetOpenInSelfEnable(1); },
         [](const CQenPlyr& p) { return p.openlinkinsamewindow; }, 1},
        {"Speed", [](CQenPlyr& p) { p.Speed(0.2f); }, [](const CQenPlyr& p) { return p.speed; }, 0.2},
        {"SetGravity", [](CQenPlyr& p) { p.SetGravity(3.5f); }, [](const CQenPlyr& p) { return p.gravity; }, 3.5},
        {"NavigationMode", [](CQenPlyr& p) { p.NavigationMode(2); }, [](const CQenPlyr& p) { return p.navigationmode; },
         2},
        {"WalkThroughMode", [](CQenPlyr& p) { p.WalkThroughMode(5); },
         [](const CQenPlyr& p) { return p.walkthroughmode; }, 5},
        {"SetEnvMapping", [](CQenPlyr& p) { p.SetEnvMapping(0); }, [](const CQenPlyr& p) { return p.envMapping; }, 0},
        {"Pause", [](CQenPlyr& p) { p.Pause(); }, [](const CQenPlyr& p) { return p.paused; }, 1},
        {"Play after Pause", [](CQenPlyr& p) { p.Pause(), p.Play(); }, [](const CQenPlyr& p) { return p.paused; }, 0},
        {"RenderingHint adds no bit", [](CQenPlyr& p) { p.RenderingHint(0x10); },
         [](const CQenPlyr& p) { return p.renderinghint; }, 0x10},
        {"ArgOfOnClick", [](CQenPlyr& p) { p.ArgOfOnClick(1); }, [](const CQenPlyr& p) { return p.argofonclick; }, 1},
        {"GetSceneScale", [](CQenPlyr& p) { p.unitScale = 2.54f; }, [](const CQenPlyr& p) { return p.GetSceneScale(); },
         2.54},
        {"SetOptimize field", [](CQenPlyr& p) { p.SetOptimize(5); }, [](const CQenPlyr& p) { return p.optimize; }, 5},
        {"SetOptimize table flag", [](CQenPlyr& p) { p.SetOptimize(5); },
         [](const CQenPlyr& p) { return p.objects.optimize; }, 1},
        {"DrawBox ignored", [](CQenPlyr& p) { p.DrawBox(1, 2), p.AddKUB("a.kub", 1, 2), p.ResetParentWindowRgn(); },
         [](const CQenPlyr& p) { return p.files.size(); }, 0},
    };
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
    EXPECT_EQ(p.SetOptimize(5), 1);
    EXPECT_EQ(p.SetOptimize(4), 0);
    EXPECT_EQ(p.objects.optimize, 0u);
}

TEST(PlayerFieldOperations, AntiAliasingPassCounts)
{
    const int values[] = {-3, 0, 1, 2, 4, 5, 100};
    const int stored[] = {0, 0, 0, 2, 4, 8, 8};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        TestPlayer p;
        p.SetAntiAliasing(values[i]);
        EXPECT_EQ(p.antiAliasing, stored[i]) << "without renderer, value " << values[i];
        auto* renderer = new FakeThreeDLib;
        p.renderer = renderer;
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
             p.configWindow = &dialog;
             p.ScriptConfigure();
             p.configWindow = nullptr;
         },
         {}},
        {"ScriptEnableControl", [](TestPlayer& p) { p.ScriptEnableControl(0); }, {"EnableControl(0)"}},
        {"ShowBusyMsg", [](TestPlayer& p) { p.ShowBusyMsg(); }, {"Alert(128)"}},
        {"ShowBusyMsg hidden",
         [](TestPlayer& p) {
             p.hidebusymsg = 1;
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

TEST(PlayerFieldOperations, FullScreenDrivesTheControlPanelOnlyWhenInUse)
{
    TestPlayer p;
    p.ScriptFullScreenMode(1, 640, 480);
    EXPECT_EQ(p.controlPanel.mode, 3) << "no panel without extraui bit 4";
    p.extraui = 4;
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
    for (const auto& c : cases) {
        TestPlayer p;
        p.localLoad = c.localLoad;
        p.downloader->state = c.downloadState;
        p.reloadPending = c.reloadPending;
        p.copying = c.copying;
        EXPECT_EQ(p.IsBusy(), c.expected) << c.name;
    }
}

TEST(PlayerFieldOperations, GetTicksIsMillisecondsOfASixtyFourBitClock)
{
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
    p.SetClock(nullptr); // back to the system clock
    const uint32_t first = p.GetTicks();
    EXPECT_GE(p.GetTicks(), first);
}

TEST(PlayerFieldOperations, StopSoundStopsAnUnfinishedMovie)
{
    TestPlayer p;
    int movie;
    p.sound->playing = true;
    p.sound->movie = &movie;
    p.sound->movieDone = true;
    p.StopSound();
    EXPECT_TRUE(p.sound->playing) << "a finished movie is left alone";
    p.sound->movieDone = false;
    p.StopSound();
    EXPECT_FALSE(p.sound->playing);
}

} // namespace
