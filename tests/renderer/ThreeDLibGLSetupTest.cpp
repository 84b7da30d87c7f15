// The OpenGL renderer's set-up: the capability rules, init and its default state, the frame buffers with their
// resolve, contexts and done.
#include "OffscreenGL.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// ---- Capability rules (no context needed) -------------------------------------------------------------------------

struct CapsCase {
    const char* name;
    const char* version;
    const char* extensions;
    std::string expected; // entries 0..14 as digits, entry 3 shown as '-'
};

// Builds one character per capability entry, so each entry must be a single digit from 0 to 9;
// entry 3 becomes '-' because the test presets it to 0x8058 and checks it separately. For example,
// entries all 0 with entry 3 at 0x8058 give "000-00000000000".
std::string CapsText(const int32_t caps[ThreeDLib::tdlCapsCount])
{
    std::string text;
    for (int i = 0; i < ThreeDLib::tdlCapsCount; ++i)
        text += i == 3 ? '-' : char('0' + caps[i]);
    return text;
}

// Each case feeds a version string and an extension list to ComputeCapabilities and compares every
// entry at once. The cases with both EXT names of each pair set entries 10 and 12 just as the ARB
// name does, while half of each pair leaves them at 0.
TEST(CapabilityRules, FollowTheVersionAndTheExtensionNames)
{
    const CapsCase cases[] = {
        {"no version, no extensions", nullptr, nullptr, "000-00000000000"},
        {"1.1 is no more than 1.1", "1.1", "", "000-00000000000"},
        {"1.2 passes the 1.1 rules", "1.2 Vendor", "", "101-00000001000"},
        {"1.3 passes the 1.2 rules", "1.3", "", "101-11111001000"},
        {"1.5 adds buffer objects and secondary colour", "1.5.0", "", "111-11111101000"},
        {"2.1 is no more than 2.1", "2.1 Mesa", "", "111-11111101010"},
        {"2.1 with the ARB frame buffer name", "2.1", "GL_ARB_framebuffer_object", "111-11111111110"},
        {"2.1 with the EXT names in pairs", "2.1",
         "GL_EXT_framebuffer_object GL_EXT_packed_depth_stencil GL_EXT_framebuffer_multisample "
         "GL_EXT_framebuffer_blit",
         "111-11111111110"},
        {"2.1 with half of each pair", "2.1", "GL_EXT_framebuffer_object GL_EXT_framebuffer_blit", "111-11111101010"},
        {"3.0 is no more than 3.0", "3.0", "", "111-11111111110"},
        {"3.1 adds rectangle textures", "3.1", "", "111-11111111111"},
        {"1.0 with DOT3 and its three prerequisites", "1.0",
         "GL_ARB_multitexture GL_ARB_texture_env_combine GL_ARB_texture_cube_map GL_ARB_texture_env_dot3",
         "000-11111000000"},
        {"1.0 with DOT3 but no cube maps", "1.0",
         "GL_ARB_multitexture GL_ARB_texture_env_combine GL_ARB_texture_env_dot3", "000-11000000000"},
        {"1.0 with secondary colour gives separate specular", "1.0", "GL_EXT_secondary_color", "110-00000000000"},
        {"1.0 with reflection texgen alone", "1.0", "GL_NV_texgen_reflection", "000-00010000000"},
        {"1.0 with the other single names", "1.0",
         "GL_EXT_bgra GL_ARB_vertex_buffer_object GL_SGIS_texture_edge_clamp GL_ARB_texture_non_power_of_two "
         "GL_ARB_texture_rectangle",
         "001-00000101011"},
        {"names are found as plain substrings", "1.0", "GL_EXT_bgra_and_more", "001-00000000000"},
    };
    for (const CapsCase& c : cases) {
        // The table starts at zero so that any entry ComputeCapabilities does not write reads back
        // as 0.
        int32_t caps[ThreeDLib::tdlCapsCount] = {};
        caps[3] = 0x8058;
        ComputeCapabilities(c.version, c.extensions, caps);
        EXPECT_EQ(CapsText(caps), c.expected) << c.name;
        EXPECT_EQ(caps[3], 0x8058) << c.name;
    }
}

// The parse reads only the leading number, so "1.5.0 NVIDIA" stops at the second dot and gives
// 1.5. Text that starts with a letter, an empty string or null gives 0.
TEST(CapabilityRules, VersionIsTheLeadingNumberAsAFloat)
{
    EXPECT_EQ(GLVersionNumber("4.5 (Compatibility Profile) Mesa 22.3.6"), 4.5f);
    EXPECT_EQ(GLVersionNumber("2.1"), 2.1f);
    // The result is exactly the float 2.1f, so a rule of the form "version > 2.1" is false for a
    // 2.1 context.
    EXPECT_FALSE(GLVersionNumber("2.1") > 2.1f);
    EXPECT_EQ(GLVersionNumber("1.5.0 NVIDIA"), 1.5f);
    EXPECT_EQ(GLVersionNumber(""), 0.0f);
    EXPECT_EQ(GLVersionNumber(nullptr), 0.0f);
    EXPECT_EQ(GLVersionNumber("OpenGL ES 3.0"), 0.0f);
}

// A name counts only where it stands between spaces or the ends of the list. A name that merely
// starts a longer word, or ends inside one, gives 0.
TEST(CapabilityRules, ExtensionWordsMatchWholeWordsOnly)
{
    const char* list = "GL_ARB_multitexture GL_EXT_bgra GL_ARB_multitexture_more GL_last";
    EXPECT_EQ(HasExtensionWord(list, "GL_ARB_multitexture"), 1);
    EXPECT_EQ(HasExtensionWord(list, "GL_last"), 1);
    EXPECT_EQ(HasExtensionWord(list, "GL_ARB_multi"), 0);
    EXPECT_EQ(HasExtensionWord(list, "EXT_bgra"), 0);
    // The first "GL_a" in the list is the start of "GL_a_b", so the search must move past that
    // partial match to find the whole word at the end.
    EXPECT_EQ(HasExtensionWord("GL_a_b GL_a", "GL_a"), 1) << "searching goes on after a partial match";
    EXPECT_EQ(HasExtensionWord(list, ""), 0);
    // This text is a substring of the list, but it spans two words, so it is not one extension
    // word and must give 0.
    EXPECT_EQ(HasExtensionWord(list, "GL_EXT_bgra GL_ARB"), 0);
    EXPECT_EQ(HasExtensionWord(nullptr, "GL_EXT_bgra"), 0);
}

// ---- A live renderer, with and without multisampled frame buffers -------------------------------------------------

using SetupTest = OffscreenGLTest;
// Runs every TEST_P below twice, once with Multisampled() true and once false, and the
// expectations branch on that value.
INSTANTIATE_FRAMEBUFFER_SUITE(SetupTest);

TEST_P(SetupTest, InitMakesAContextWithTheExpectedCapabilities)
{
    OffscreenGL fx(64, 48, Multisampled());
    ASSERT_EQ(fx.initResult, 0);
    ThreeDLibGL& gl = fx.gl();
    EXPECT_NE(gl.getContext(), nullptr);
    EXPECT_EQ(gl.getCurrent(), gl.getContext());
    EXPECT_EQ(gl.isSSAA(), 0) << "the offscreen contexts have no multisampled pixel formats";
    EXPECT_EQ(gl.isMSAA(), Multisampled() ? 1 : 0);
    EXPECT_EQ(gl.isVBO(), 1);
    EXPECT_EQ(gl.hasBump(), 1);
    EXPECT_EQ(gl.hasEdgeClamp(), 1);
    EXPECT_EQ(gl.getCaps(ThreeDLib::tdlCapsTextureFormat), 0x8058);
    EXPECT_EQ(gl.getCaps(ThreeDLib::tdlCapsFBOPackedDepthStencil), Multisampled() ? 1 : 0);
    // Indices past either end of the table give 0 rather than reading outside it.
    EXPECT_EQ(gl.getCaps(ThreeDLib::tdlCaps(15)), 0) << "an index past the table";
    EXPECT_EQ(gl.getCaps(ThreeDLib::tdlCaps(-1)), 0);
    EXPECT_EQ(gl.getMaxLights(), 8);
    EXPECT_GE(gl.getMaxTexSize(), 64);
    EXPECT_EQ(gl.getSelection(), 1) << "the selection self-test passes";
    EXPECT_NE(gl.sizeTexture, 0u);
    // The hint buffer holds 512 × 32 pixels at 4 bytes each, which is 65536 bytes.
    EXPECT_EQ(gl.hintPixels.size(), size_t(512 * 32 * 4));
    EXPECT_EQ(gl.isRadeon(), 0);
    EXPECT_EQ(gl.isGeneric(), 0);
    EXPECT_EQ(gl.isFullScreen(), 0);
    EXPECT_EQ(gl.rebuild(), 0);
    // With a null argument, each of these calls returns 0 or false rather than failing.
    EXPECT_EQ(gl.releaseDC(nullptr), 0);
    EXPECT_EQ(gl.setProjection(nullptr), 0);
    EXPECT_FALSE(gl.hasStereoPixelFormat(nullptr));
    EXPECT_EQ(isExtensionSupported("GL_ARB_multitexture"), 1);
    EXPECT_EQ(isExtensionSupported("GL_ARB_multi"), 0);
}

TEST_P(SetupTest, InitLeavesTheDefaultState)
{
    OffscreenGL fx(32, 32, Multisampled());
    ASSERT_EQ(fx.initResult, 0);
    // Init leaves these five switches on and blending off.
    for (GLenum cap : {GL_LIGHTING, GL_NORMALIZE, GL_CULL_FACE, GL_DEPTH_TEST, GL_LINE_SMOOTH})
        EXPECT_TRUE(glIsEnabled(cap)) << std::hex << cap;
    // Making the resolve texture leaves its target disabled.
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), Multisampled() ? GL_FALSE : GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    const struct {
        GLenum name;
        GLint value;
    } settings[] = {
        {GL_FRONT_FACE, GL_CW},
        {GL_CULL_FACE_MODE, GL_BACK},
        {GL_DEPTH_FUNC, GL_LEQUAL},
        {GL_BLEND_SRC, GL_SRC_ALPHA},
        {GL_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA},
        {GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE},
        {GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR},
        {GL_LINE_SMOOTH_HINT, GL_NICEST},
    };
    // The sentinel -1 makes a query that writes nothing fail the comparison instead of passing by
    // chance.
    for (const auto& setting : settings) {
        GLint value = -1;
        glGetIntegerv(setting.name, &value);
        EXPECT_EQ(value, setting.value) << std::hex << setting.name;
    }
    GLfloat ambient[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // The four ambient components must add up to exactly 4.
    EXPECT_EQ(ambient[0] + ambient[1] + ambient[2] + ambient[3], 4.0f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 32);
    // In a 4 × 4 matrix stored as 16 floats, indices 0, 5, 10 and 15 (i % 5 == 0) are the
    // diagonal, so both matrices start as the identity.
    for (int i = 0; i < 16; ++i) {
        const float identity = i % 5 == 0 ? 1.0f : 0.0f;
        EXPECT_EQ(fx.gl().view[i], identity);
        EXPECT_EQ(fx.gl().world[i], identity);
    }
}

// Texture i is read back as a single pixel. Its RGB must be white, 3 × 255 = 765, and its alpha
// must be i, checked here for 0, 1, 128 and 255.
TEST_P(SetupTest, AlphaTexturesHoldOneWhitePixelOfTheirAlpha)
{
    OffscreenGL fx(16, 16, Multisampled());
    ASSERT_EQ(fx.initResult, 0);
    for (int i : {0, 1, 128, 255}) {
        uint8_t pixel[4] = {};
        glBindTexture(GL_TEXTURE_2D, fx.gl().alphaTextures[i]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 3 * 255) << i;
        EXPECT_EQ(pixel[3], i);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// For each bad window, init returns -1, leaves no context behind, and a following done still
// returns 0.
TEST_P(SetupTest, InitRefusesWhatCannotGiveAContext)
{
    int layer = 0;
    PluginWindow carbon = LayerWindow(&layer, 16, 16);
    // Setting legacyModel to 1 is enough to make init refuse the window.
    carbon.legacyModel = 1;
    PluginWindow inverted = LayerWindow(&layer, 16, 16);
    // With right at -4 and left at 0, the drawing width is negative.
    inverted.drawing.right = -4;
    struct Case {
        const char* name;
        const PluginWindow* window;
    } cases[] = {
        {"no window", nullptr},
        {"a Carbon window has no drawing path here", &carbon},
        {"a negative width", &inverted},
    };
    for (const Case& c : cases) {
        ThreeDLibGL gl;
        EXPECT_EQ(gl.init(c.window), -1) << c.name;
        EXPECT_EQ(gl.getContext(), nullptr) << c.name;
        EXPECT_EQ(gl.done(), 0) << c.name;
    }
}

// When either side exceeds the limit, both sides shrink by the same factor, limit divided by the
// larger side, and are then rounded. For 300 × 6000, 300 × 4096 / 6000 = 204.8 rounds to 205. For
// 3000 × 2000 with a limit of 2048, 2000 × 2048 / 3000 = 1365.3 gives 1365. A side that would
// shrink below one pixel keeps 1, negative sides become 0, and INT32_MAX on both sides still gives
// 4096 × 4096.
TEST(DrawableSize, ScaledEvenlyWithinTheLargestSide)
{
    constexpr int32_t kMax = ThreeDLibGL::kMaxDrawableSide;
    ASSERT_EQ(kMax, 4096);
    struct Case {
        const char* name;
        int32_t width, height, limit;
        int32_t drawableWidth, drawableHeight;
    } cases[] = {
        {"small", 800, 600, kMax, 800, 600},
        {"exactly the largest side", 4096, 4096, kMax, 4096, 4096},
        {"the largest side on one side", 4096, 100, kMax, 4096, 100},
        {"over on the width", 8192, 1000, kMax, 4096, 500},
        {"over on the height, rounded", 300, 6000, kMax, 205, 4096},
        {"over on both sides", 8192, 8156, kMax, 4096, 4078},
        {"a thin side keeps one pixel", 100000, 3, kMax, 4096, 1},
        {"a lower limit of the context", 3000, 2000, 2048, 2048, 1365},
        {"zero width", 0, 600, kMax, 0, 600},
        {"zero with the other side over", 0, 9000, kMax, 0, 4096},
        {"zero", 0, 0, kMax, 0, 0},
        {"negative width", -5, 300, kMax, 0, 300},
        {"negative", -1, -1, kMax, 0, 0},
        {"the largest int", INT32_MAX, INT32_MAX, kMax, 4096, 4096},
    };
    for (const Case& c : cases) {
        const DrawableSize size = ChooseDrawableSize(c.width, c.height, c.limit);
        EXPECT_EQ(size.width, c.drawableWidth) << c.name;
        EXPECT_EQ(size.height, c.drawableHeight) << c.name;
    }
}

// At init, 5000 × 300 scales to 4096 × round(300 × 4096 / 5000 = 245.76) = 246. Later, 4200 × 120
// gives round(117.03) = 117, and 90 × 60 is kept as it is.
TEST_P(SetupTest, ADrawingRectangleOverTheLargestSideGetsAScaledDrawableAndFrameBuffers)
{
    OffscreenGL fx(5000, 300, Multisampled());
    ASSERT_EQ(fx.initResult, 0);
    ThreeDLibGL& gl = fx.gl();
    struct Step {
        const char* name;
        int32_t width, height; // the drawing rectangle
        int32_t drawableWidth, drawableHeight;
    } steps[] = {
        {"init", 5000, 300, 4096, 246}, {"a wider window", 4200, 120, 4096, 117}, {"back in bounds", 90, 60, 90, 60}};
    for (const Step& step : steps) {
        // The first step is the size given at init, so only the later steps pass a new rectangle
        // through updateWindow.
        if (step.width != 5000) {
            fx.record.drawing = tagRECT{0, 0, step.width, step.height};
            gl.updateWindow(&fx.record);
        }
        int32_t x = -1, y = -1, w = 0, h = 0;
        gl.getViewport(&x, &y, &w, &h);
        EXPECT_EQ(w, step.drawableWidth) << step.name;
        EXPECT_EQ(h, step.drawableHeight) << step.name;
        if (Multisampled()) {
            // The resolve buffer may be larger than the current drawable but never larger than the
            // limit.
            EXPECT_LE(gl.resolveWidth, ThreeDLibGL::kMaxDrawableSide) << step.name;
            EXPECT_GE(gl.resolveWidth, step.drawableWidth) << step.name;
        }
        gl.background(0.0f, 1.0f, 0.0f);
        gl.clear(1);
        const PixelImage image = fx.Present();
        ASSERT_EQ(image.Width(), step.drawableWidth) << step.name;
        ASSERT_EQ(image.Height(), step.drawableHeight) << step.name;
        // The far corner pixel is checked so that a frame which filled only part of the scaled
        // drawable fails.
        EXPECT_TRUE(NearColour(image.At(w - 1, h - 1), 0, 255, 0)) << step.name;
    }
}

// Target 0 binds the multisampled frame buffer and target 1 binds the resolve one. Without
// multisampling, both targets bind 0, the window itself.
TEST_P(SetupTest, SetCurrentBindsTheFramebufferOfTheTarget)
{
    OffscreenGL fx(16, 16, Multisampled());
    ASSERT_EQ(fx.initResult, 0);
    ThreeDLibGL& gl = fx.gl();
    GLint bound = -1;
    EXPECT_EQ(gl.setCurrent(0), 1);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(uint32_t(bound), Multisampled() ? gl.msaaFramebuffer : 0u);
    EXPECT_EQ(gl.setCurrent(1), 1);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(uint32_t(bound), Multisampled() ? gl.resolveFramebuffer : 0u);
    // Clearing the current context outside the renderer shows that setContext makes the context
    // current again and rebinds the drawing target's frame buffer.
    CocSetCurrentContext(nullptr);
    EXPECT_EQ(gl.getCurrent(), nullptr);
    EXPECT_EQ(gl.setContext(gl.getContext()), 1);
    EXPECT_EQ(gl.getCurrent(), gl.getContext());
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(uint32_t(bound), Multisampled() ? gl.msaaFramebuffer : 0u);
}

TEST_P(SetupTest, ResolveShowsTheFrameInTheDrawable)
{
    OffscreenGL fx(40, 30, Multisampled());
    ASSERT_EQ(fx.initResult, 0);
    fx.gl().background(0.0f, 0.0f, 1.0f);
    fx.gl().clear(1);
    const PixelImage image = fx.Present();
    ASSERT_EQ(image.Width(), 40);
    ASSERT_EQ(image.Height(), 30);
    EXPECT_EQ(image.Count(0, 0, 40, 30, [](Rgba p) { return NearColour(p, 0, 0, 255, 0); }), 40 * 30);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // Presenting resolves the frame, and afterwards the clear colour must again be the blue set by
    // background.
    EXPECT_EQ(clear[2], 1.0f) << "the clear colour comes back after the resolve";
    EXPECT_EQ(clear[3], 1.0f);
    EXPECT_EQ(fx.frameErrors, "");
}

// Growing the window resizes the viewport and the frame buffers. Shrinking it resizes only the
// viewport and keeps the larger buffers.
TEST_P(SetupTest, UpdateWindowFollowsANewSize)
{
    OffscreenGL fx(32, 24, Multisampled());
    ASSERT_EQ(fx.initResult, 0);
    ThreeDLibGL& gl = fx.gl();
    fx.record = LayerWindow(fx.record.window, 80, 60);
    gl.updateWindow(&fx.record);
    int32_t x = -1, y = -1, w = 0, h = 0;
    gl.getViewport(&x, &y, &w, &h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 60);
    if (Multisampled()) {
        EXPECT_GE(gl.resolveWidth, 80) << "the frame buffers grow to the new view";
        EXPECT_GE(gl.resolveHeight, 60);
        EXPECT_EQ(gl.isMSAA(), 1);
    }
    gl.background(1.0f, 0.0f, 0.0f);
    gl.clear(1);
    const PixelImage image = fx.Present();
    ASSERT_EQ(image.Width(), 80);
    EXPECT_EQ(image.Count(0, 0, 80, 60, [](Rgba p) { return NearColour(p, 255, 0, 0, 0); }), 80 * 60);

    fx.record.drawing = tagRECT{0, 0, 20, 10};
    gl.updateWindow(&fx.record);
    gl.getViewport(&x, &y, &w, &h);
    EXPECT_EQ(w, 20);
    if (Multisampled()) {
        EXPECT_GE(gl.resolveWidth, 80) << "shrinking keeps the larger frame buffers";
    }
    EXPECT_EQ(fx.frameErrors, "");
}

// After done, the context, window record, frame buffer and size texture are all cleared. A second
// done is harmless, and setCurrent returns 0 because there is no context left to make current.
TEST_P(SetupTest, DoneReleasesTheContextAndCanRunTwice)
{
    OffscreenGL fx(16, 16, Multisampled());
    ASSERT_EQ(fx.initResult, 0);
    ThreeDLibGL& gl = fx.gl();
    EXPECT_EQ(gl.done(), 0);
    EXPECT_EQ(gl.getContext(), nullptr);
    EXPECT_EQ(gl.windowRecord, nullptr);
    EXPECT_EQ(gl.msaaFramebuffer, 0u);
    EXPECT_EQ(gl.sizeTexture, 0u);
    EXPECT_EQ(gl.getCurrent(), nullptr);
    EXPECT_EQ(gl.done(), 0);
    EXPECT_EQ(gl.setCurrent(0), 0) << "no context to make current";
}

// The second fixture is made current, then the first is destroyed. Its done must delete only its
// own textures, and it leaves no context current.
TEST_P(SetupTest, DoneDeletesItsTexturesInItsOwnContext)
{
    // Two players, two contexts: destroying one while the other draws must not take the other's textures.
    auto first = std::make_unique<OffscreenGL>(16, 16, Multisampled());
    OffscreenGL second(16, 16, Multisampled());
    ASSERT_EQ(first->initResult, 0);
    ASSERT_EQ(second.initResult, 0);
    second.gl().setCurrent(0);
    first.reset();
    EXPECT_EQ(second.gl().getCurrent(), nullptr) << "done leaves no context current";
    // The second context has to be made current again after the first one's done, before its
    // textures can be queried.
    second.gl().setCurrent(0);
    EXPECT_TRUE(glIsTexture(second.gl().alphaTextures[0]));
    EXPECT_TRUE(glIsTexture(second.gl().alphaTextures[255]));
}

// Because this window's format is not multisampled, enableAntialias(0) leaves GL_MULTISAMPLE
// exactly as the test set it.
TEST_P(SetupTest, EnableAntialiasActsOnlyOnAMultisampledWindowFormat)
{
    OffscreenGL fx(16, 16, Multisampled());
    ASSERT_EQ(fx.initResult, 0);
    glEnable(GL_MULTISAMPLE);
    fx.gl().enableAntialias(0);
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE)) << "the window format is not multisampled";
}

// Multisampling is chosen at init, but the frame buffers are made only when a binding first needs
// them. They are then made at the size current at that moment, 64 × 40 here, rather than the 32 ×
// 24 given at init.
TEST(LazyFramebuffers, InitChoosesThemAndTheFirstBindingMakesThemAtTheLargestSizeAskedFor)
{
    int layer = 0;
    PluginWindow record = LayerWindow(&layer, 32, 24);
    ThreeDLibGL gl;
    ASSERT_EQ(gl.init(&record), 0);
    EXPECT_EQ(gl.isMSAA(), 1) << "chosen at init";
    EXPECT_EQ(gl.msaaFramebuffer, 0u) << "but not made: a page may show nothing for a while";
    record = LayerWindow(&layer, 64, 40);
    gl.updateWindow(&record);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    ASSERT_NE(gl.msaaFramebuffer, 0u) << "made by the binding of the drawing target";
    EXPECT_EQ(uint32_t(bound), gl.msaaFramebuffer);
    EXPECT_EQ(gl.resolveWidth, 64);
    EXPECT_EQ(gl.resolveHeight, 40);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "init's state is kept";
    EXPECT_EQ(OffscreenGL::Errors(), "");
    EXPECT_EQ(gl.done(), 0);
}

TEST(LazyFramebuffers, HeldTheyStayUnmadeWhileFramesGoToTheWindowAndTheFirstFreeBindingMakesThem)
{
    int layer = 0;
    PluginWindow record = LayerWindow(&layer, 32, 24);
    ThreeDLibGL gl;
    ASSERT_EQ(gl.init(&record), 0);
    // While frame buffers are held, bindings and resizes make no frame buffers, and frames go to
    // frame buffer 0.
    gl.holdFramebuffers(1);
    record = LayerWindow(&layer, 48, 36);
    gl.updateWindow(&record);
    EXPECT_EQ(gl.setCurrent(0), 1);
    EXPECT_EQ(gl.setContext(gl.getContext()), 1);
    EXPECT_EQ(gl.msaaFramebuffer, 0u) << "held: neither a binding nor a new size makes them";
    EXPECT_EQ(gl.isMSAA(), 1) << "still chosen";
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "frames meanwhile go to the window itself";

    // A cleared frame, presented: how many of the window's pixels show the colour.
    const auto frameOf = [&gl](uint8_t r, uint8_t g, uint8_t b) {
        gl.background(r / 255.0f, g / 255.0f, b / 255.0f);
        gl.clear(1);
        gl.resolve();
        gl.swap();
        const PixelImage shown(48, 36, CocGetDrawablePixels(gl.getDC()));
        return shown.Count(0, 0, 48, 36, [&](Rgba p) { return NearColour(p, r, g, b, 0); });
    };
    EXPECT_EQ(frameOf(0, 255, 0), 48 * 36) << "drawn while held, the resolve leaves the window's picture alone";

    // Releasing the hold makes nothing at once. The next setCurrent makes the buffers at the size
    // the window has now, 48 × 36.
    gl.holdFramebuffers(0);
    EXPECT_EQ(gl.msaaFramebuffer, 0u) << "letting go makes nothing by itself";
    EXPECT_EQ(gl.setCurrent(0), 1);
    ASSERT_NE(gl.msaaFramebuffer, 0u) << "the first binding after the hold makes them";
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(uint32_t(bound), gl.msaaFramebuffer);
    EXPECT_EQ(gl.resolveWidth, 48) << "at the size the window grew to while they were held";
    EXPECT_EQ(gl.resolveHeight, 36);
    EXPECT_EQ(frameOf(0, 0, 255), 48 * 36);
    EXPECT_EQ(OffscreenGL::Errors(), "");
    EXPECT_EQ(gl.done(), 0);
}

} // namespace
