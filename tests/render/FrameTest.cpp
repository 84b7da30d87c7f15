// The redraw entry, progressive antialiasing, stereo, the pass order of one image, the mini-map snapshot and the
// display setters, drawn for real offscreen.
#include "FrameScene.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Uses default stream formatting, six significant digits, which the call log is expected to match:
// 0.246490f prints as 0.24649.
std::string Jitter(float x, float y)
{
    std::ostringstream out;
    out << "jitter(" << x << "," << y << ")";
    return out.str();
}

// ---- The redraw entry ---------------------------------------------------------------------------------------------

TEST(FrameRedrawEntry, WhatEachStateDraws)
{
    // changed and present are the first two arguments to DrawHwnd; calls is the expected filtered
    // log and redrawRequestAfter the flag's value once the call returns.
    struct Case {
        const char* name;
        std::function<void(FrameRig&)> setUp;
        unsigned long changed;
        int present;
        std::string calls;
        int redrawRequestAfter;
    };
    // Only the batch update keeps the request pending; with no scene the buffer is cleared and
    // resolved, and swapped only when present is set; a full frame starts with a zero jitter.
    const std::vector<Case> cases = {
        {"batch update keeps the request", [](FrameRig& r) { r.player.edit.batchUpdate = 1; }, 1, 1, "", 1},
        {"not initialised", [](FrameRig& r) { r.player.host.initialized = 0; }, 1, 1, "", 0},
        {"no scene: status box only", [](FrameRig& r) { r.player.scene.sceneLoaded = 0; }, 1, 1,
         "clear(1) resolve() swap()", 0},
        {"no scene, not presented", [](FrameRig& r) { r.player.scene.sceneLoaded = 0; }, 1, 0, "clear(1) resolve()", 0},
        {"a reset after an append: the emptied scene shows, no ghost of the last image",
         [](FrameRig& r) {
             r.player.load.sceneAppended = 1;
             // Reset after an append must leave no scene, so the frame shows only the status box
             // and nothing from the earlier image.
             r.player.Reset();
         },
         1, 1, "clear(1) resolve() swap()", 0},
        {"renderer not current", [](FrameRig& r) { r.gl->refuseCurrent = true; }, 1, 1, "", 0},
        {"full frame", [](FrameRig&) {}, 1, 1, "jitter(0,0) clear(1) resolve() swap()", 0},
        {"unchanged with antialiasing off", [](FrameRig& r) { r.player.display.antiAliasing = 0; }, 0, 1, "", 0},
    };
    for (const Case& c : cases) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.AddModel({{-4, -4, 4, 4, 10, 1, 1, 1, 1}});
        c.setUp(rig);
        // Set after the set-up so every row starts with a pending request, including rows whose
        // set-up called Reset.
        rig.player.draw.redrawRequest = 1;
        rig.player.DrawHwnd(c.changed, c.present, 1);
        EXPECT_EQ(CallsNamed(*rig.gl, {"jitter", "clear", "accum", "resolve", "swap"}), c.calls) << c.name;
        EXPECT_EQ(rig.player.draw.redrawRequest, c.redrawRequestAfter) << c.name;
    }
}

// holdFramebuffers(0) is logged whenever a scene frame is tried, even when the renderer cannot be
// made current; a status-box frame, an uninitialised player or an unchanged frame leave it out.
TEST(FrameRedrawEntry, OnlyASceneFrameLetsTheMultisampledBuffersBeMade)
{
    struct Case {
        const char* name;
        std::function<void(FrameRig&)> setUp;
        unsigned long changed;
        std::string calls;
    };
    const std::vector<Case> cases = {
        {"no scene: the status box goes to the window", [](FrameRig& r) { r.player.scene.sceneLoaded = 0; }, 1, ""},
        {"not initialised", [](FrameRig& r) { r.player.host.initialized = 0; }, 1, ""},
        {"unchanged with antialiasing off", [](FrameRig& r) { r.player.display.antiAliasing = 0; }, 0, ""},
        {"renderer not current", [](FrameRig& r) { r.gl->refuseCurrent = true; }, 1, "holdFramebuffers(0)"},
        {"the scene", [](FrameRig&) {}, 1, "holdFramebuffers(0)"},
    };
    for (const Case& c : cases) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.AddModel({{-4, -4, 4, 4, 10, 1, 1, 1, 1}});
        c.setUp(rig);
        // Cleared after the set-up so calls made while building the rig and the model are not
        // counted.
        rig.gl->calls.clear();
        rig.player.DrawHwnd(c.changed, 1, 1);
        EXPECT_EQ(CallsNamed(*rig.gl, {"holdFramebuffers"}), c.calls) << c.name;
    }
}

// ---- Progressive antialiasing -------------------------------------------------------------------------------------

struct AntialiasCase {
    // passes is the antiAliasing value; offsets lists the jitter expected for each pass, in order.
    int passes;
    std::vector<std::pair<float, float>> offsets;
};

class FrameAntialias : public ::testing::TestWithParam<AntialiasCase>
{
};

TEST_P(FrameAntialias, IdleTicksAccumulateJitteredPassesAndShowTheAverageOnce)
{
    const AntialiasCase& c = GetParam();
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.AddEyeLight();
    // Edges off the pixel grid, so that sub-pixel offsets change their coverage.
    rig.AddModel({{-4.1f, -3.3f, 3.7f, 4.2f, 10, 1, 1, 1, 1}});
    rig.player.display.antiAliasing = c.passes;
    // A red channel strictly between 24 and 231 marks a blended edge pixel; the white quad and
    // black background both fall outside that range.
    const auto grey = [](Rgba p) { return p.r > 24 && p.r < 231; };

    // A plain frame first; its own calls are cleared so only the refinement ticks are counted.
    const PixelImage plain = rig.Frame();
    EXPECT_EQ(plain.Count(0, 0, 64, 48, grey), 0) << "a plain frame has hard edges";
    rig.gl->calls.clear();
    // Each idle tick with changed 0 adds one jittered pass, and only the last tick swaps, showing
    // the average.
    for (int tick = 1; tick <= c.passes; ++tick) {
        rig.player.DrawHwnd(0, 1, 1);
        EXPECT_EQ(rig.gl->Count("swap"), tick == c.passes ? 1u : 0u) << "tick " << tick;
    }
    std::string jitters;
    for (const auto& [x, y] : c.offsets)
        jitters += (jitters.empty() ? "" : " ") + Jitter(x, y);
    EXPECT_EQ(CallsNamed(*rig.gl, {"jitter"}), jitters);
    EXPECT_EQ(rig.gl->Count("clear"), size_t(c.passes) + 1) << "the accumulation buffer once, each pass once";
    EXPECT_EQ(rig.gl->Count("accum"), size_t(c.passes) + 1);
    const PixelImage averaged = rig.Shown();
    EXPECT_GT(averaged.Count(0, 0, 64, 48, grey), 0) << "the averaged edges";
    // The middle of the quad stays white: averaging changes only the pixels along the edges.
    EXPECT_TRUE(NearColour(averaged.At(32, 24), 255, 255, 255, 3)) << Describe(averaged.At(32, 24));

    // Once all passes are done, a further idle tick draws nothing.
    rig.gl->calls.clear();
    rig.player.DrawHwnd(0, 1, 1);
    EXPECT_TRUE(rig.gl->calls.empty()) << "refinement is finished";
    EXPECT_EQ(OffscreenGL::Errors(), "");
}

// Each offset lies within half a pixel of the centre; the two-pass pair is mirrored about it. Each
// instance is named by its pass count.
INSTANTIATE_TEST_SUITE_P(
    Passes, FrameAntialias,
    ::testing::Values(
        AntialiasCase{2, {{0.246490f, 0.249999f}, {-0.246490f, -0.249999f}}},
        AntialiasCase{3, {{-0.373411f, -0.250550f}, {0.256263f, 0.368119f}, {0.117148f, -0.117570f}}},
        AntialiasCase{
            4, {{-0.208147f, 0.353730f}, {0.203849f, -0.353780f}, {-0.292626f, -0.149945f}, {0.296924f, 0.149994f}}},
        AntialiasCase{8,
                      {{-0.334818f, 0.435331f},
                       {0.286438f, -0.393495f},
                       {0.459462f, 0.141540f},
                       {-0.414498f, -0.192829f},
                       {-0.183790f, 0.082102f},
                       {-0.079263f, -0.317383f},
                       {0.102254f, 0.299133f},
                       {0.164216f, -0.054399f}}}),
    [](const ::testing::TestParamInfo<AntialiasCase>& info) { return std::to_string(info.param.passes); });

// Refinement is skipped both when the rig has multisampled frame buffers and when antiAliasing is
// 0.
TEST(FrameAntialiasOff, NoRefinementWhenItCannotOrNeedNotRun)
{
    struct Case {
        const char* name;
        bool framebuffers;
        std::function<void(FrameRig&)> setUp;
    };
    const std::vector<Case> cases = {
        {"multisampled frame buffers", true, [](FrameRig&) {}},
        {"antialiasing off", false, [](FrameRig& r) { r.player.display.antiAliasing = 0; }},
    };
    for (const Case& c : cases) {
        // The argument asks the rig for multisampled frame buffers, as the case field shows.
        FrameRig rig(c.framebuffers);
        ASSERT_EQ(rig.initResult, 0);
        rig.AddModel({{-4, -4, 4, 4, 10, 1, 1, 1, 1}});
        c.setUp(rig);
        rig.Frame();
        rig.gl->calls.clear();
        // Five idle ticks after a plain frame must log no jitter, clear, accum or swap.
        for (int tick = 0; tick < 5; ++tick)
            rig.player.DrawHwnd(0, 1, 1);
        EXPECT_EQ(CallsNamed(*rig.gl, {"jitter", "clear", "accum", "swap"}), "") << c.name;
    }
}

TEST(FrameAntialiasRestart, AHeldButtonOrAChangeDrawsAPlainFrameAndStartsOver)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.AddModel({{-4, -4, 4, 4, 10, 1, 1, 1, 1}});
    rig.Frame();
    // One idle tick after the plain frame has moved aaPass to 2.
    rig.player.DrawHwnd(0, 1, 1);
    EXPECT_EQ(rig.player.draw.aaPass, 2);
    // With the left button held, the next tick draws an unjittered plain frame and swaps it with
    // no accumulation, putting aaPass back to 1.
    rig.player.input.leftDown = 1;
    rig.gl->calls.clear();
    rig.player.DrawHwnd(0, 1, 1);
    EXPECT_EQ(CallsNamed(*rig.gl, {"jitter", "clear", "accum", "swap"}), "jitter(0,0) clear(1) swap()");
    EXPECT_EQ(rig.player.draw.aaPass, 1);
}

// ---- Stereo -------------------------------------------------------------------------------------------------------

// The first and last non-black pixels of row y.
std::pair<Rgba, Rgba> RowEnds(const PixelImage& image, int32_t y)
{
    // first is set at the first non-black pixel only; last moves on to each later one.
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < image.Width(); ++x)
        if (!IsBlack(image.At(x, y))) {
            if (first < 0) first = x;
            last = x;
        }
    return {image.At(first, y), image.At(last, y)};
}

// Wide thresholds leave room for blending at the edges; a cyan pixel carries only the green and
// blue channels.
bool Cyan(Rgba p)
{
    return p.r < 8 && p.g > 200 && p.b > 200;
}

bool Red(Rgba p)
{
    return p.r > 200 && p.g < 8 && p.b < 8;
}

// A white quad nearer than the convergence distance, seen by eyes far apart.
FrameRig& StereoScene(FrameRig& rig, int mode)
{
    // The quad at depth 10 is far nearer than the convergence distance of 1000, so with separation
    // 2 the eyes see it shifted apart and each edge is seen by one eye alone.
    rig.AddEyeLight();
    rig.AddModel({{-2, -2, 2, 2, 10, 1, 1, 1, 1}});
    rig.player.display.stereomode = mode;
    rig.player.display.stereoseparation = 2;
    rig.player.display.stereoconvergence = 1000;
    return rig;
}

TEST(FrameStereo, AnaglyphGivesCyanLeftAndRedRightFringesAroundWhite)
{
    // Quad buffers need stereo buffers, which this pixel format lacks: the eyes become an anaglyph.
    for (int mode : {1, 3}) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        const PixelImage image = StereoScene(rig, mode).Frame();
        const auto [left, right] = RowEnds(image, 24);
        EXPECT_TRUE(Cyan(left)) << "mode " << mode << ": the right eye alone sees the left fringe " << Describe(left);
        EXPECT_TRUE(Red(right)) << "mode " << mode << ": the left eye alone sees the right fringe " << Describe(right);
        EXPECT_TRUE(NearColour(image.At(32, 24), 255, 255, 255, 3)) << "both eyes: " << Describe(image.At(32, 24));
        // Each eye offsets the view, and the offset must be undone once both eyes are drawn.
        EXPECT_EQ(rig.player.camera.viewMatrix._41, 0.0f) << "the view is put back";
        EXPECT_EQ(OffscreenGL::Errors(), "") << "mode " << mode;
    }
}

TEST(FrameStereo, SideBySidePutsOneEyeInEachHalf)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    const PixelImage image = StereoScene(rig, 2).Frame();
    EXPECT_TRUE(NearColour(image.At(16, 24), 255, 255, 255, 3)) << "left half " << Describe(image.At(16, 24));
    EXPECT_TRUE(NearColour(image.At(48, 24), 255, 255, 255, 3)) << "right half " << Describe(image.At(48, 24));
    // One quad in each half, with black between them at the centre column.
    EXPECT_TRUE(IsBlack(image.At(32, 24))) << "between the halves " << Describe(image.At(32, 24));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport must be back to the full 64-pixel width once both halves are drawn.
    EXPECT_EQ(viewport[2], 64) << "the whole view again";
}

TEST(FrameStereo, TopViewAndUnknownModesDrawOneImage)
{
    struct Case {
        const char* name;
        int mode;
        bool topView;
        bool quadShown;
    };
    // The top view draws a single image even in mode 1; modes -1 and 4 draw no eye, so the centre
    // stays black; no row may show a cyan fringe.
    for (const Case& c : {Case{"top view", 1, true, true}, Case{"negative mode draws no eye", -1, false, false},
                          Case{"mode 4 draws no eye", 4, false, false}}) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        StereoScene(rig, c.mode);
        rig.player.camera.cameraMode = rig.player.camera.topView = c.topView ? 1 : 0;
        const PixelImage image = rig.Frame();
        const Rgba centre = image.At(32, 24);
        if (c.quadShown)
            EXPECT_TRUE(NearColour(centre, 255, 255, 255, 3)) << c.name << " " << Describe(centre);
        else
            EXPECT_TRUE(IsBlack(centre)) << c.name << " " << Describe(centre);
        EXPECT_EQ(image.Count(0, 0, 64, 48, Cyan), 0) << c.name;
    }
}

TEST(FrameStereo, StereoModeSetterKeepsToTheModesThePixelFormatAllows)
{
    // start is the mode before the call, quadBuffer the stored preference and stereoFormat whether
    // the pixel format has stereo buffers; stored is the mode expected after StereoMode(mode).
    struct Case {
        const char* name;
        int start;
        int quadBuffer;
        bool stereoFormat;
        int mode;
        int stored;
        bool redraws;
    };
    // Modes 5 and 3 become 3 only when quad buffers are preferred and the format has stereo
    // buffers, and 1 otherwise; a repeat of the current mode draws nothing, and a negative mode is
    // stored as given.
    const std::vector<Case> cases = {
        {"same mode", 1, 0, false, 1, 1, false},
        {"side by side", 0, 0, false, 2, 2, true},
        {"5 without quad buffers", 0, 0, false, 5, 1, true},
        {"5 with quad buffers", 0, 1, true, 5, 3, true},
        {"3 with quad buffers", 0, 1, true, 3, 3, true},
        {"3 without quad buffers", 0, 0, true, 3, 1, true},
        {"3 preferred but no stereo buffers", 0, 1, false, 3, 1, true},
        {"negative kept", 0, 0, false, -1, -1, true},
    };
    for (const Case& c : cases) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        rig.player.display.stereomode = c.start;
        rig.player.display.quadBuffer = c.quadBuffer;
        rig.gl->stereoPixelFormat = c.stereoFormat;
        rig.player.StereoMode(c.mode);
        EXPECT_EQ(rig.player.display.stereomode, c.stored) << c.name;
        // A change of mode redraws once, counted as one swap.
        EXPECT_EQ(rig.gl->Count("swap"), c.redraws ? 1u : 0u) << c.name;
    }
}

// ---- Display setters ----------------------------------------------------------------------------------------------

TEST(FrameSetters, EachStoresItsValueAndRedrawsWhereItShows)
{
    // setUp prepares the player, call runs the setter, stored checks the result and redraws says
    // whether one swap is expected outside a batch.
    struct Case {
        const char* name;
        std::function<void(CQenPlyr&)> setUp;
        std::function<void(CQenPlyr&)> call;
        std::function<bool(CQenPlyr&)> stored;
        bool redraws;
    };
    const auto none = [](CQenPlyr&) {};
    // A setter redraws only when its value shows: mirror range needs mirrormode, fog parameters
    // need fogmode, stereo parameters need a stereo mode, and a mode set to its current value
    // draws nothing.
    const std::vector<Case> cases = {
        {"shadow mode changed", none, [](CQenPlyr& p) { p.ShadowMode(2); },
         [](CQenPlyr& p) { return p.display.shadowmode == 2; }, true},
        {"shadow mode unchanged", none, [](CQenPlyr& p) { p.ShadowMode(0); },
         [](CQenPlyr& p) { return p.display.shadowmode == 0; }, false},
        {"mirror mode changed", none, [](CQenPlyr& p) { p.MirrorMode(1); },
         [](CQenPlyr& p) { return p.display.mirrormode == 1; }, true},
        {"fog mode unchanged", none, [](CQenPlyr& p) { p.FogMode(0); },
         [](CQenPlyr& p) { return p.display.fogmode == 0; }, false},
        {"mirror range without mirrors", none, [](CQenPlyr& p) { p.MirrorParameter(300); },
         [](CQenPlyr& p) { return p.display.mirrorrange == 300.0f; }, false},
        {"mirror range with mirrors", [](CQenPlyr& p) { p.display.mirrormode = 1; },
         [](CQenPlyr& p) { p.MirrorParameter(300); }, [](CQenPlyr& p) { return p.display.mirrorrange == 300.0f; },
         true},
        {"fog range and colour without fog", none, [](CQenPlyr& p) { p.FogParameter(50, int(0xFF102030)); },
         [](CQenPlyr& p) { return p.display.fogrange == 50.0f && p.display.fogcolor == 0xFF102030u; }, false},
        {"fog range with fog", [](CQenPlyr& p) { p.display.fogmode = 1; }, [](CQenPlyr& p) { p.FogParameter(50, 0); },
         [](CQenPlyr& p) { return p.display.fogrange == 50.0f; }, true},
        {"stereo parameters in mono", none, [](CQenPlyr& p) { p.StereoParameter(3, 200); },
         [](CQenPlyr& p) { return p.display.stereoseparation == 3.0f && p.display.stereoconvergence == 200.0f; },
         false},
        {"stereo parameters in stereo", [](CQenPlyr& p) { p.display.stereomode = 1; },
         [](CQenPlyr& p) { p.StereoParameter(3, 200); }, [](CQenPlyr& p) { return p.display.stereoseparation == 3.0f; },
         true},
        {"edge drawing", none, [](CQenPlyr& p) { p.SetEdgeDraw(1); },
         [](CQenPlyr& p) { return p.display.edgedraw == 1; }, true},
        {"edge colour", none, [](CQenPlyr& p) { p.SetEdgeColor(int(0xFF00FF00)); },
         [](CQenPlyr& p) { return p.display.edgecolor == 0xFF00FF00u; }, true},
        {"mini-map on", none, [](CQenPlyr& p) { p.ScriptShowLayout(1); },
         [](CQenPlyr& p) { return (p.display.renderinghint & 0x80) != 0; }, true},
        {"mini-map off", [](CQenPlyr& p) { p.display.renderinghint = 0x90; },
         [](CQenPlyr& p) { p.ScriptShowLayout(0); }, [](CQenPlyr& p) { return p.display.renderinghint == 0x10; }, true},
        {"gamma", none, [](CQenPlyr& p) { p.SetGamma(0.5f); }, [](CQenPlyr& p) { return p.GetGamma() == 0.5f; }, true},
        {"gamma up to at most 1", [](CQenPlyr& p) { p.renderer->setGamma(0.98f); }, [](CQenPlyr& p) { p.IncGamma(); },
         [](CQenPlyr& p) { return p.GetGamma() == 1.0f; }, true},
        {"gamma down to at least 0", [](CQenPlyr& p) { p.renderer->setGamma(0.02f); },
         [](CQenPlyr& p) { p.DecGamma(); }, [](CQenPlyr& p) { return p.GetGamma() == 0.0f; }, true},
    };
    // Each row runs twice; inside a batch update the value is stored the same way but no swap
    // follows.
    for (const Case& c : cases)
        for (int batch : {0, 1}) {
            FrameRig rig;
            ASSERT_EQ(rig.initResult, 0);
            c.setUp(rig.player);
            rig.player.edit.batchUpdate = batch;
            c.call(rig.player);
            EXPECT_TRUE(c.stored(rig.player)) << c.name;
            EXPECT_EQ(rig.gl->Count("swap"), c.redraws && !batch ? 1u : 0u) << c.name << (batch ? " in a batch" : "");
        }
}

// With no renderer, gamma reads 1 whatever the setters asked, and the control panel parser, Redraw
// and OnPaint return without drawing; OnPaint returns 0.
TEST(FrameSetters, GammaWithoutARendererIsOneAndDrawsNothing)
{
    TestPlayer player;
    player.host.initialized = 1;
    player.IncGamma();
    player.DecGamma();
    player.SetGamma(0.3f);
    EXPECT_EQ(player.GetGamma(), 1.0f);
    player.ParseCPXML(nullptr);
    player.ParseCPXML("<controlpanel><pages><page id='1'/></pages></controlpanel>");
    player.ParseCPXML("<controlpanel><pages");
    player.Redraw();
    EXPECT_EQ(player.OnPaint(0, 0, 0), 0);
}

// ---- One image ----------------------------------------------------------------------------------------------------

TEST(FramePasses, OpaqueThenEnvironmentThenTranslucentThenEnvironmentAgain)
{
    struct Case {
        const char* name;
        bool sorted;
        std::string calls;
    };
    // The opaque red part, drawn once at full alpha.
    const std::string opaque = "materialDiffuse(1,0,0,1) callList(6,0)";
    // The environment pass draws the reflective red part again with blending on and depth writes
    // off, at alpha 0.5, the value set as its reflection below.
    const std::string environment =
        " blendEnable(1) blendFunc(5,2) depthMask(0) materialDiffuse(1,0,0,0.5) callList(6,0) depthMask(1) "
        "blendFunc(5,6) blendEnable(0)";
    // The green half-alpha part, drawn once with blending on.
    const std::string translucent = " blendEnable(1) materialDiffuse(0,1,0,0.5) callList(6,0) blendEnable(0)";
    // A second environment pass after the translucent one, which finds nothing to draw in this
    // scene.
    const std::string emptyEnvironment = " blendEnable(1) blendFunc(5,2) depthMask(0) depthMask(1) blendFunc(5,6) "
                                         "blendEnable(0)";
    // Fixed translucency passes and sorted translucency give the same log for this scene: opaque,
    // environment, translucent, environment again.
    for (const Case& c :
         {Case{"three fixed translucency passes", false, opaque + environment + translucent + emptyEnvironment},
          Case{"sorted translucency", true, opaque + environment + translucent + emptyEnvironment}}) {
        FrameRig rig;
        ASSERT_EQ(rig.initResult, 0);
        kubModel* model = rig.AddModel({{-4, -4, 4, 4, 10, 1, 0, 0, 1}, {-2, -2, 2, 2, 8, 0, 1, 0, 0.5f}});
        model->attributes[0].reflection = 0.5f;
        rig.player.sceneDraw.envTexture = rig.SolidTexture({255, 255, 255, 255});
        if (c.sorted) {
            rig.player.display.renderinghint |= 0x10;
            rig.SortRoom(2);
        }
        rig.player.Draw();
        EXPECT_EQ(CallsNamed(*rig.gl, {"materialDiffuse", "callList", "blendEnable", "blendFunc", "depthMask"}),
                  c.calls)
            << c.name;
    }
}

TEST(FramePasses, NothingWithoutModelsOrBillboards)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.AddEyeLight();
    rig.player.Draw();
    // Without models or billboards Draw issues no GL call at all, even with a light in the scene.
    EXPECT_TRUE(rig.gl->calls.empty());
}

// The child's drawing follows its parent's new transform from the next frame on, matching pixel
// for pixel a scene built with the parent already moved.
TEST(FramePasses, AMovedParentMovesItsChildInTheNextFrame)
{
    // A red parent on the left and a green child on the right, the child one level below the parent.
    const auto build = [](FrameRig& rig, float parentX) {
        rig.AddEyeLight();
        kubModel* parent = rig.AddModel({{-4, -2, -2, 2, 10, 1, 0, 0, 1}});
        kubModel* child = rig.AddModel({{0.5f, -2, 2, 2, 10, 0, 1, 0, 1}});
        child->parentIndex = int32_t(parent->objectIndex);
        parent->hasChildren = 1;
        parent->ComputeTransform(_D3DVECTOR{parentX, 0, 0}, _D3DVECTOR{0, 0, 0}, 1.0f);
        return parent;
    };
    FrameRig rig, placed;
    ASSERT_EQ(rig.initResult, 0);
    kubModel* parent = build(rig, 0);
    const PixelImage before = rig.Frame();
    parent->ComputeTransform(_D3DVECTOR{1.5f, 0, 0}, _D3DVECTOR{0, 0, 0}, 1.0f);
    const PixelImage after = rig.Frame();
    build(placed, 1.5f);
    // A tolerance of 8 for the moved pair; the comparison with the freshly built scene below
    // allows no difference at all.
    EXPECT_GT(after.Differences(before, 8), 0) << "the pair moved";
    EXPECT_EQ(after.Differences(placed.Frame(), 0), 0) << "the child moved with its parent";
}

// ---- The mini-map -------------------------------------------------------------------------------------------------

TEST(FrameLayout, SnapshotLeavesScenerySettingsAndStateAsTheyWere)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    rig.AddEyeLight();
    rig.AddModel({{-4, -4, 4, 4, 10, 1, 1, 1, 1}});
    kubModel* scenery = rig.AddModel({{-40, -40, 40, 40, 50, 0, 0, 1, 1}});
    // Names the large blue part as scenery, so the snapshot must neither draw it nor count it in
    // the box.
    std::strcpy(scenery->attributes[0].name, "BG_07");
    CQenPlyr& p = rig.player;
    // Every setting changed from here to the projection read is checked again after the snapshot.
    _D3DMATRIX view = IDENTITYMATRIX;
    view._41 = 3;
    p.SetViewMatrix(view);
    p.display.renderinghint = 0x10;
    p.draw.drawPass = 2;
    p.display.edgedraw = 0;
    p.display.edgecolor = 0xFF123456u;
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    GLfloat projection[16], projectionAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);

    p.MakeLayout();

    // One list is drawn, the white part's, and the box passed to makeLayout excludes the scenery.
    EXPECT_EQ(CallsNamed(*rig.gl, {"callList", "makeLayout"}), "callList(6,0) makeLayout(0,0,10,4)")
        << "the scenery part is left out of the drawing and of the box";
    EXPECT_EQ(p.camera.viewMatrix._41, 3.0f);
    EXPECT_EQ(p.display.renderinghint, 0x10u);
    EXPECT_EQ(p.draw.drawPass, 2);
    EXPECT_EQ(p.draw.layoutPass, 0);
    EXPECT_EQ(p.display.edgedraw, 0);
    EXPECT_EQ(p.display.edgecolor, 0xFF123456u);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(viewport[3], 48);
    GLfloat clearColour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_EQ(clearColour[1], 0.5f);
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    EXPECT_EQ(std::memcmp(projection, projectionAfter, sizeof projection), 0);
    // A non-zero value shows that the snapshot produced a mini-map texture.
    EXPECT_NE(rig.gl->isLayout(), 0u) << "the mini-map texture";
    EXPECT_EQ(OffscreenGL::Errors(), "");
}

TEST(FrameLayout, EmptySceneMakesNoSnapshot)
{
    FrameRig rig;
    ASSERT_EQ(rig.initResult, 0);
    // With no model in the scene no snapshot is made.
    rig.player.MakeLayout();
    EXPECT_EQ(rig.gl->Count("makeLayout"), 0u);
}

} // namespace
