// The platform player's life: construction, start-up on the first window, preferences, the tick, the strip,
// full screen, the layer image and tear-down.
#include "PlyrCtrlFixture.h"

#include <cmath>

#include "OffscreenGL.h"
#include "TextureManager.h"
#include "TextureUpload.h"
#include "ThreeDLib.h"

namespace
{

// RGBA order; readbacks are compared with it channel by channel.
constexpr uint8_t kTileColour[4] = {200, 120, 40, 255};

// A 2 x 2 TGA of kTileColour written into folder and loaded by the player as the part's base texture.
const Texture* LoadTile(CPlyrCtrl& p, kubAttribute& part, const std::string& folder)
{
    // The header bytes are followed by the four pixels. Each pixel is appended with channels 0 and
    // 2 swapped, while readbacks are compared in kTileColour's order.
    std::vector<uint8_t> tga{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
    for (int i = 0; i < 4; ++i)
        tga.insert(tga.end(), {kTileColour[2], kTileColour[1], kTileColour[0], kTileColour[3]});
    const std::string file = folder + "/tile.tga";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
    // Ends in a slash because the file name passed to CreateTexture is relative to it.
    p.load.sceneDirectory = folder + "/";
    p.load.localLoad = 1;
    p.CreateTexture(&part, 0, "tile.tga");
    // The file is gone after CreateTexture returns, so the image must be decoded during that call;
    // each LoadTile writes it again.
    std::remove(file.c_str());
    // May be null if loading failed; callers check it before use.
    return part.textures[0];
}

// ---- Construction and start-up ----

TEST_F(PlyrCtrlFixture, ConstructionGivesTheDefaultsAndNoTimer)
{
    RecordingPlyrCtrl p;
    struct Case {
        const char* name;
        // int64_t holds each field whatever its own type is, so one table covers them all.
        int64_t value, expected;
    } cases[] = {
        {"cursorIndex", p.cursorIndex, 3},
        {"navButton", p.navButton, 3},
        {"speedState", p.speedState, 1},
        {"pressedStripButton", p.pressedStripButton, -1},
        {"inputEnabled", p.inputEnabled, 1},
        {"redrawPending", p.redrawPending, 0},
        {"hotKeyIncGamma", p.input.hotKeyIncGamma, 1},
        {"hotKeyStereo", p.input.hotKeyStereo, 7},
        {"hotKeyConfigure", p.input.hotKeyConfigure, 3},
        {"initialized", p.host.initialized, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_EQ(clock.TimerCount(), 0u);
    // Before a window every entry does nothing and answers its failure value.
    NPCocoaEvent tick{};
    tick.type = kTickEvent;
    EXPECT_EQ(p.HandleCocoaEvent(&tick), 1);
    EXPECT_FALSE(p.startDraw());
    EXPECT_EQ(p.ShowTip(tagRECT{0, 0, 10, 10}, "tip"), nullptr);
    p.FullScreenMode(1, 0, 0);
    EXPECT_EQ(p.host.fullScreen, 0);
    // Called only to show that drawing without a window returns without touching a renderer.
    p.doDraw();
}

TEST_F(PlyrCtrlFixture, InitializeStartsTheRendererBelowTheStripAndAsksForTheFirstDraw)
{
    StartPlayer(400, 300);
    int32_t x = 0, y = 0, w = 0, h = 0;
    player->renderer->getViewport(&x, &y, &w, &h);
    EXPECT_EQ(w, 400);
    // 300 − 36 = 264.
    EXPECT_EQ(h, 264) << "the strip takes the bottom 36 pixels";
    EXPECT_EQ(player->redrawPending, 1);
    EXPECT_STREQ(player->host.pendingAction, "OnInitialized");
    EXPECT_NE(player->draw.shadowBuffer, nullptr);
    EXPECT_NE(player->draw.mirrorBuffer, nullptr);
    EXPECT_GE(player->textures.maxTextureSize, 64);
    // Start-up registers exactly one timer on the virtual clock.
    EXPECT_EQ(clock.TimerCount(), 1u);
    EXPECT_EQ(Layer().StripHeight(), 36);
}

TEST_F(PlyrCtrlFixture, SceneTexturesGetTheirPixelsInTheRenderersContext)
{
    StartPlayer(400, 300);
    kubAttribute part;
    const Texture* texture = LoadTile(*player, part, configFolder);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->loaded);
    const uint32_t name = texture->CurrentName();
    ASSERT_NE(name, 0u) << "a decoded image without an OpenGL texture draws plain white";
    ASSERT_NE(texture->Upload(), nullptr);
    uint8_t pixels[2 * 2 * 4] = {};
    // Sixteen bytes hold the 2 × 2 RGBA texels.
    ASSERT_TRUE(texture->Upload()->ReadBack(name, 2, 2, pixels));
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(pixels[i * 4 + c], kTileColour[c]) << "pixel " << i << " channel " << c;
}

// ---- Two players in one process ----

// One player's GL names: a scene texture of its cache and the buffers its renderer made for a part's mesh.
struct SceneNames {
    // Three vertices make one triangle. The part is held by a unique_ptr so that a test can
    // destroy it at a moment it chooses, with a context it has made current.
    std::vector<_D3DVECTOR> vertices{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    std::unique_ptr<kubAttribute> part = std::make_unique<kubAttribute>();
    uint32_t texture = 0;
    uint32_t buffer = 0;
};

// Loads the tile (the second call on a player reuses the cached texture), builds a display list
// over vertices 0, 1 and 2, and draws it once so that the renderer creates its buffers. It then
// records the position buffer's name.
void MakeNames(CPlyrCtrl& p, SceneNames& names, const std::string& folder)
{
    const Texture* texture = LoadTile(p, *names.part, folder);
    names.texture = texture ? texture->CurrentName() : 0;
    auto corners = std::make_unique<INDEX[]>(3);
    for (uint32_t k = 0; k < 3; ++k)
        corners[k].vertex = k;
    names.part->displayList = std::make_shared<DISPLAYLIST>(3, names.vertices.data(), 3, std::move(corners));
    // Buffers are created in whichever context is current, so the player's own context is made
    // current before the draw.
    p.renderer->setCurrent(0);
    p.renderer->drawWithVBO(names.part->displayList.get(), GL_RENDER, 0);
    names.buffer = names.part->displayList->buffers[DISPLAYLIST::BufferPositions];
}

// Whether the texture and buffer are live names in the player's context (made current for the question).
bool Live(CPlyrCtrl& p, uint32_t texture, uint32_t buffer)
{
    // glIsTexture and glIsBuffer answer for the current context only.
    p.renderer->setCurrent(0);
    return glIsTexture(texture) && glIsBuffer(buffer);
}

void* CurrentContext()
{
    void* current = nullptr;
    CocGetCurrentContext(&current);
    return current;
}

TEST_F(PlyrCtrlFixture, TwoPlayersDeleteOnlyTheirOwnNamesEachInItsOwnContext)
{
    StartPlayer();
    StartSecondPlayer();
    // The same steps in both players; the second mesh of each shares the cached texture.
    SceneNames a, late, b, b2;
    MakeNames(*player, a, configFolder);
    MakeNames(*player, late, configFolder);
    MakeNames(*second, b, configFolder);
    MakeNames(*second, b2, configFolder);
    ASSERT_TRUE(Live(*player, a.texture, a.buffer));
    ASSERT_TRUE(Live(*second, b.texture, b.buffer));
    // Both contexts number their names alike, so a deletion in the wrong one would take the other's.
    ASSERT_EQ(a.texture, b.texture);
    ASSERT_EQ(a.buffer, b.buffer);
    ASSERT_EQ(late.buffer, b2.buffer);

    // The first player's part and textures go while the second one's context is current.
    void* secondContext = second->renderer->getContext();
    second->renderer->setCurrent(0);
    // Both deletions run while the second context is current; the checks that follow show that
    // they reached the first context and left the second one current.
    a.part.reset();
    player->textures.Reset();
    EXPECT_EQ(CurrentContext(), secondContext) << "the current context is put back";
    EXPECT_TRUE(Live(*second, b.texture, b.buffer)) << "the second player's names survive";
    player->renderer->setCurrent(0);
    EXPECT_FALSE(glIsTexture(a.texture)) << "the first player's texture is gone from its context";
    EXPECT_FALSE(glIsBuffer(a.buffer)) << "and so is its buffer";

    // A part that outlives its player drops its names: they went with the context.
    player.reset();
    second->renderer->setCurrent(0);
    late.part.reset();
    EXPECT_TRUE(Live(*second, b.texture, b.buffer));
    EXPECT_TRUE(Live(*second, b.texture, b2.buffer)) << "the buffer of the same number in the other context";
    const Texture* texture = b.part->textures[0];
    uint8_t pixels[2 * 2 * 4] = {};
    ASSERT_TRUE(texture->Upload()->ReadBack(b.texture, 2, 2, pixels));
    EXPECT_EQ(pixels[0], kTileColour[0]) << "the second player's texture still holds its pixels";

    // The second player's own names still go in its context.
    b.part.reset();
    second->textures.Reset();
    second->renderer->setCurrent(0);
    EXPECT_FALSE(glIsTexture(b.texture));
    EXPECT_FALSE(glIsBuffer(b.buffer));
}

// ---- Preferences ----

TEST_F(PlyrCtrlFixture, PreferencesAreReadAtStartAndWrittenAtTearDown)
{
    struct Case {
        const char* name;
        const char* file;
        float gamma;        // renderer's factor after start
        const char* kept;   // a line the written file holds
        const char* absent; // a text the written file lacks
    } cases[] = {
        {"missing file", nullptr, 1.0f, "KUBGamma=100\n", "KUBRay"},
        {"stored values", "KUBGamma=80\nKUBSeparation=9.5\nKUBButtons3=7\nKUBRay=1\n", 0.8f, "KUBButtons3=7\n",
         "KUBRay"},
        {"damaged values", "KUBGamma=abc\nno equals sign\n=5\nKUBMipmap=1x\n", 1.0f, "KUBMipmap=0\n", "abc"},
    };
    for (const Case& c : cases) {
        // Each case begins with no file, or with exactly its own file.
        std::remove(PrefsPath().c_str());
        if (c.file) WritePrefs(c.file);
        StartPlayer();
        EXPECT_FLOAT_EQ(player->renderer->getGamma(), c.gamma) << c.name;
        // Destroying the player writes the file.
        player.reset();
        const std::string written = ReadPrefs();
        EXPECT_NE(written.find(c.kept), std::string::npos) << c.name << ": " << written;
        EXPECT_EQ(written.find(c.absent), std::string::npos) << c.name << ": " << written;
        EXPECT_NE(written.find("KUBOSStart="), std::string::npos) << c.name;
        // Nulled after release so that TearDown's release does not act on this layer again.
        CocReleaseLayer(record.window);
        record.window = nullptr;
    }
}

TEST_F(PlyrCtrlFixture, GammaJustBelowAPercentIsWrittenTruncated)
{
    StartPlayer();
    // 0.79999995 × 100 = 79.999995, and the writer truncates it to 79 rather than rounding to 80.
    player->renderer->setGamma(0.79999995f);
    player.reset();
    EXPECT_NE(ReadPrefs().find("KUBGamma=79\n"), std::string::npos) << ReadPrefs();
}

TEST_F(PlyrCtrlFixture, APlayerThatNeverHadAWindowWritesNoPreferences)
{
    {
        RecordingPlyrCtrl p;
    }
    // No file was created, so ReadPrefs finds nothing to read.
    EXPECT_EQ(ReadPrefs(), "");
}

// ---- The tick ----

TEST_F(PlyrCtrlFixture, TheFirstTickDrawsAndTheNextOnesRunThePlayersTick)
{
    StartPlayer();
    // Start-up left redrawPending at 1, so the first tick only draws; the second runs the player's
    // tick, which fires the pending OnInitialized.
    Tick();
    EXPECT_EQ(player->redrawPending, 0);
    EXPECT_TRUE(player->events.empty()) << "the drawing tick does nothing else";
    Tick();
    ASSERT_EQ(player->events, std::vector<std::string>{"initialized"});
    // 33 ms apart: 100 ms hold three ticks.
    EXPECT_EQ(clock.Advance(100000), 3);
}

TEST_F(PlyrCtrlFixture, TearDownStopsTheTimer)
{
    StartPlayer();
    Tick(2);
    player.reset();
    EXPECT_EQ(clock.TimerCount(), 0u);
    // One second would otherwise hold 30 ticks.
    EXPECT_EQ(clock.Advance(1000000), 0) << "no tick reaches a destroyed player";
    // The four hot keys registered at start-up go with the player.
    EXPECT_EQ(HotKeyCount(), 0);
}

TEST_F(PlyrCtrlFixture, ProcessPicturesAreCountedAcrossInstances)
{
    // Read relative to the starting value; the count follows live instances even when they have no
    // window.
    const int32_t before = g_RefCount;
    {
        RecordingPlyrCtrl a;
        {
            RecordingPlyrCtrl b;
            EXPECT_EQ(g_RefCount, before + 2);
        }
        EXPECT_EQ(g_RefCount, before + 1);
    }
    EXPECT_EQ(g_RefCount, before);
}

// ---- Control strip ----

TEST_F(PlyrCtrlFixture, StripPressesSelectButtonsOrFallThrough)
{
    StartPlayer(400, 300);
    struct Case {
        const char* name;
        int x, y;
        bool taken;
        int navButton, pressed;
    } cases[] = {
        {"bank button", 20, 290, true, 0, 201},
        {"move button", 100, 290, true, 2, 205},
        {"band, no button", 300, 290, true, 2, -1},
        {"above the strip", 20, 250, false, 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(player->doUIMouseDown(c.x, c.y), c.taken) << c.name;
        EXPECT_EQ(player->navButton, c.navButton) << c.name;
        EXPECT_EQ(player->pressedStripButton, c.pressed) << c.name;
    }
    // The last selection was the move button, so its flag is set and the bank button's is cleared.
    EXPECT_EQ(player->nav.moveButton, 1);
    EXPECT_EQ(player->nav.bankButton, 0);
}

TEST_F(PlyrCtrlFixture, ThreeSpeedPressesCycleTheSpeed)
{
    StartPlayer(400, 300);
    // Starting from speedState 1, three presses at (180, 290) step the speed through 1.8 and 0.2
    // and back to 1.0.
    const float expected[] = {1.8f, 0.2f, 1.0f};
    for (float speed : expected) {
        EXPECT_TRUE(player->doUIMouseDown(180, 290));
        EXPECT_FLOAT_EQ(player->nav.speed, speed);
    }
}

// ---- The layer image ----

// A frame of plain red background, presented to the layer.
void PresentRedFrame(CPlyrCtrl& p)
{
    p.renderer->setCurrent(0);
    p.renderer->background(1.0f, 0.0f, 0.0f);
    p.renderer->splash(0u);
    p.renderer->clear(1);
    p.renderer->resolve();
    // Swapping presents the frame to the layer, where Composite can read it.
    p.renderer->swap();
}

TEST_F(PlyrCtrlFixture, TheLayerImageShowsTheFrameAboveTheStrip)
{
    StartPlayer(400, 300);
    // Tick runs before the frame so that the strip has been drawn into the layer.
    Tick(); // draws the strip
    PresentRedFrame(*player);
    const std::vector<uint8_t>& image = Layer().Composite();
    ASSERT_EQ(image.size(), size_t(400) * 300 * 4);
    // Rows count from the top of the element, so row 0 is the frame's top edge.
    auto pixel = [&](int x, int y) { return &image[(size_t(y) * 400 + x) * 4]; };
    struct Probe {
        const char* name;
        int x, y;
        uint8_t r, g, b;
    } probes[] = {
        {"frame top", 200, 0, 255, 0, 0},         {"frame bottom", 200, 263, 255, 0, 0},
        {"strip top", 390, 264, 128, 128, 128},   {"strip bottom right", 399, 299, 128, 128, 128},
        {"bank frame edge", 6, 299 - 6, 0, 0, 0},
    };
    for (const Probe& p : probes) {
        const uint8_t* px = pixel(p.x, p.y);
        EXPECT_EQ(px[0], p.r) << p.name;
        EXPECT_EQ(px[1], p.g) << p.name;
        EXPECT_EQ(px[2], p.b) << p.name;
        EXPECT_EQ(px[3], 255) << p.name;
    }
}

TEST_F(PlyrCtrlFixture, ALargeElementGetsASmallerDrawableStretchedOverIt)
{
    struct Case {
        const char* name;
        uint32_t width, height;                // the element; the strip takes 36 below the drawing
        int32_t drawableWidth, drawableHeight; // chosen for the drawing
    } cases[] = {
        {"small", 400, 300, 400, 264},
        {"the largest side", 4096, 336, 4096, 300},
        {"over on one side", 6000, 336, 4096, 205},
        {"over on both sides", 4200, 4236, 4096, 4096},
        {"no room above the strip", 400, 20, 400, 0},
    };
    for (const Case& c : cases) {
        StartPlayer(c.width, c.height);
        int32_t w = -1, h = -1;
        CocGetDrawableSize(player->renderer->getDC(), &w, &h);
        EXPECT_EQ(w, c.drawableWidth) << c.name;
        EXPECT_EQ(h, c.drawableHeight) << c.name;

        Tick(); // draws the strip
        PresentRedFrame(*player);
        const std::vector<uint8_t>& image = Layer().Composite();
        ASSERT_EQ(image.size(), size_t(c.width) * c.height * 4) << c.name << ": the page gets the element's size";
        // height − 37 is the drawing's last row above the strip; for height 20 it is −17, and the
        // corner loop is skipped.
        const int32_t right = int32_t(c.width) - 1, bottom = int32_t(c.height) - 37;
        const int32_t corners[4][2] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
        for (int k = 0; k < 4 && bottom >= 0; ++k) {
            const uint8_t* px = &image[(size_t(corners[k][1]) * c.width + size_t(corners[k][0])) * 4];
            EXPECT_TRUE(px[0] == 255 && px[1] == 0 && px[2] == 0)
                << c.name << ": corner " << k << " shows the frame's background";
        }
        // The image's last pixel is the strip's bottom-right corner.
        const uint8_t* strip = &image[(size_t(c.height) * c.width - 1) * 4];
        EXPECT_EQ(strip[0], 128) << c.name << ": the strip's grey in the last pixel";
        player.reset();
        CocReleaseLayer(record.window);
        record.window = nullptr;
    }
}

// ---- Full screen ----

TEST_F(PlyrCtrlFixture, FullScreenInAndOutReportsTheDisplayAndRestoresTheView)
{
    Screen::Main().SetModes({{1024, 768, 32}, {640, 480, 32}}, 0);
    StartPlayer(400, 300);
    void* view = player->renderer->getDC();
    player->ScriptFullScreenMode(1, 640, 480);
    ASSERT_EQ(player->host.fullScreen, 1);
    EXPECT_EQ(Screen::Main().Width(), 640);
    EXPECT_EQ(player->renderer->getDC(), Screen::Main().FullScreenView());
    // The timer drives the tick directly in full screen, pending redraw or not.
    player->redrawPending = 1;
    Tick(2);
    EXPECT_EQ(player->redrawPending, 1);
    player->ScriptFullScreenMode(0, 0, 0);
    EXPECT_EQ(player->host.fullScreen, 0);
    EXPECT_EQ(player->renderer->getDC(), view);
    EXPECT_EQ(Screen::Main().Width(), 1024);
    EXPECT_FALSE(Screen::Main().FullScreenWindowOpen());
    int32_t x = 0, y = 0, w = 0, h = 0;
    player->renderer->getViewport(&x, &y, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 264);
    // Entering reports mode 1 at the chosen 640 × 480; leaving reports mode 0 at the restored 1024
    // × 768.
    const std::vector<std::string> expected{"display 1 640 480", "display 0 1024 768"};
    std::vector<std::string> display;
    // rfind from position 0 is a prefix test.
    for (const std::string& e : player->events)
        if (e.rfind("display", 0) == 0) display.push_back(e);
    EXPECT_EQ(display, expected);
}

TEST_F(PlyrCtrlFixture, RefusedFullScreenLeavesThePlayerAsItWas)
{
    StartPlayer(400, 300);
    // Full screen is forbidden only after start-up; 1024 is the width the reset screen reports.
    Screen::Main().SetFullScreenAllowed(false);
    void* view = player->renderer->getDC();
    player->FullScreenMode(1, 0, 0);
    EXPECT_EQ(player->host.fullScreen, 0);
    EXPECT_EQ(player->renderer->getDC(), view);
    EXPECT_EQ(Screen::Main().Width(), 1024);
    EXPECT_TRUE(player->events.empty());
}

TEST_F(PlyrCtrlFixture, DestroyedInFullScreenGivesTheScreenBack)
{
    Screen::Main().SetModes({{1024, 768, 32}, {800, 600, 32}}, 0);
    StartPlayer();
    player->FullScreenMode(1, 800, 600);
    ASSERT_EQ(player->host.fullScreen, 1);
    player.reset();
    // Destroying the player while in full screen closes the full-screen window and restores the
    // screen's width.
    EXPECT_FALSE(Screen::Main().FullScreenWindowOpen());
    EXPECT_EQ(Screen::Main().Width(), 1024);
}

// ---- Cursor, tips and hot keys ----

TEST_F(PlyrCtrlFixture, CursorChangesOnlyWhenTheIndexChanges)
{
    StartPlayer();
    // Counted from here, because start-up may already have changed the cursor.
    const int before = CursorChangeCount();
    // 3 is the index a new player starts with, so nothing changes.
    player->SetCursorImage(3);
    EXPECT_EQ(CursorChangeCount(), before) << "already the arrow";
    player->SetCursorImage(0);
    EXPECT_EQ(CursorChangeCount(), before + 1);
    EXPECT_EQ(CurrentCursor(), g_Cursors[0]) << "a missing cursor shows the arrow (null)";
}

TEST_F(PlyrCtrlFixture, TipsGoBesideTheRectangleInsideTheLayer)
{
    StartPlayer(400, 300);
    void* tip = player->ShowTip(tagRECT{10, 20, 30, 40}, "Camera");
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(ShownTips().size(), 1u);
    const TipRecord& t = ShownTips().front();
    EXPECT_EQ(t.text, "Camera");
    EXPECT_FLOAT_EQ(t.x, 30.0f) << "right of the rectangle";
    // 300 − 40 − 20 = 240.
    EXPECT_FLOAT_EQ(t.y, 300.0f - 40.0f - 20.0f) << "lower edge at y + height from the top";
    player->HideTip(tip);
    EXPECT_TRUE(ShownTips().empty());
    // Near the right edge the tip moves left to stay inside.
    tip = player->ShowTip(tagRECT{390, 20, 399, 40}, "A long tip text");
    ASSERT_EQ(ShownTips().size(), 1u);
    // The tip is moved left until its right edge sits at the layer's width of 400.
    EXPECT_FLOAT_EQ(ShownTips().front().x + ShownTips().front().width, 400.0f);
    player->HideTip(tip);
}

TEST_F(PlyrCtrlFixture, TipTextsComeFromTheStringTableWithTheNumberForAMissingOne)
{
    StartPlayer();
    // The table is created after start-up, and the tips are read while it lives, so the texts are
    // looked up at call time.
    const StringTable strings(configFolder, "\"142\" = \"Camera\";\n\"144\" = \"\";\n");
    struct Case {
        const char* name;
        std::string tip;
        const char* expected;
    } cases[] = {
        {"camera icon, in the table", player->CameraGetTip(1), "Camera"},
        {"camera handle, not in the table", player->CameraGetTip(2), "143"},
        {"first handle, an empty text", player->ControllerGetTip(1), ""},
        {"exchange handle, not in the table", player->ControllerGetTip(5), "148"},
        {"a number beyond the table's keys", player->ControllerGetTip(INT32_MAX), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tip, c.expected) << c.name;
}

TEST_F(PlyrCtrlFixture, HotKeysReachOnlyTheirPlayer)
{
    StartPlayer();
    // One player registers four hot keys.
    EXPECT_EQ(HotKeyCount(), 4);
    EXPECT_TRUE(PressHotKey(5, 0x1000)) << "Control-G";
    EXPECT_FALSE(PressHotKey(5, 0)) << "G alone is no hot key";
    // An event whose id differs from the player's own is declined.
    HotKeyEvent foreign{kHotKeyEventClass, kHotKeyPressedKind, 0x41424344, 1};
    EXPECT_EQ(HotKeyEventHandler(nullptr, &foreign, player.get()), kEventNotHandled);
    HotKeyEvent ours{kHotKeyEventClass, kHotKeyPressedKind, 0x4B554250, 1};
    // Even the player's own id is declined when no player comes with the event.
    EXPECT_EQ(HotKeyEventHandler(nullptr, &ours, nullptr), kEventNotHandled) << "no player";
    EXPECT_EQ(HotKeyEventHandler(nullptr, &ours, player.get()), 0);
}

} // namespace
