// The Cocoa bridge's GL contexts on the offscreen stand-in: the order of pixel-format tries and the flags it writes
// back, and the drawables a context moves between (resize, off-screen window, release).
#include "CocoaBridge.h"
#include "GLContext.h"
#include "OffscreenGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Pixel formats that answer as a test says and record what they were asked for.
class ScriptedFormats : public GLPixelFormats
{
public:
    std::function<bool(const GLPixelFormat& wanted, GLPixelFormat& chosen)> answer;
    mutable std::vector<std::string> asked;

    bool Choose(const GLPixelFormat& wanted, GLPixelFormat& chosen) const override
    {
        std::string text;
        if (wanted.rendererId)
            text = "software " + std::to_string(wanted.rendererId);
        else if (wanted.sampleBuffers)
            text = "samples " + std::to_string(wanted.samples) + (wanted.stereo ? " stereo" : "");
        else
            text = "hardware";
        asked.push_back(text);
        return answer(wanted, chosen);
    }
};

// The machine's own formats, taken before a test puts others in place.
const GLPixelFormats& Machine()
{
    static const GLPixelFormats& machine = CurrentGLPixelFormats();
    return machine;
}

// The machine's answer, except that multisampled lists report the given buffers and samples.
std::function<bool(const GLPixelFormat&, GLPixelFormat&)> MultisampleReports(int32_t buffers, int32_t samples)
{
    return [buffers, samples](const GLPixelFormat& wanted, GLPixelFormat& chosen) {
        if (!wanted.sampleBuffers) return Machine().Choose(wanted, chosen);
        chosen = wanted;
        chosen.sampleBuffers = buffers;
        chosen.samples = samples == 0 ? wanted.samples : samples;
        return true;
    };
}

std::function<bool(const GLPixelFormat&, GLPixelFormat&)> Refusing(std::function<bool(const GLPixelFormat&)> refuse)
{
    return [refuse](const GLPixelFormat& wanted, GLPixelFormat& chosen) {
        return !refuse(wanted) && Machine().Choose(wanted, chosen);
    };
}

struct TryCase {
    const char* name;
    int32_t hardware, multisample, stereo;                            // asked
    std::function<bool(const GLPixelFormat&, GLPixelFormat&)> answer; // the system
    std::vector<std::string> tries;
    int32_t gotHardware, gotMultisample, gotStereo;
    bool context;
};

TEST(CocInitGL, TriesPixelFormatsInOrderAndWritesBackWhatItGot)
{
    Machine();
    const std::string generic = "software " + std::to_string(0x20200);
    const std::string apple = "software " + std::to_string(0x20600);
    const TryCase cases[] = {
        {"software clears all three wishes", 0, 1, 1, MultisampleReports(1, 0), {generic}, 0, 0, 0, true},
        {"software falls back to the Apple renderer",
         0,
         0,
         0,
         Refusing([](const GLPixelFormat& f) { return f.rendererId == 0x20200; }),
         {generic, apple},
         0,
         0,
         0,
         true},
        {"no software renderer at all",
         0,
         1,
         0,
         Refusing([](const GLPixelFormat& f) { return f.rendererId != 0; }),
         {generic, apple},
         0,
         0,
         0,
         false},
        {"two sample buffers fail both multisample checks",
         1,
         1,
         1,
         MultisampleReports(2, 0),
         {"samples 4 stereo", "samples 2 stereo", "hardware"},
         1,
         0,
         0,
         true},
        {"eight samples for four asked is refused, two for two kept",
         1,
         1,
         0,
         [](const GLPixelFormat& wanted, GLPixelFormat& chosen) {
             chosen = wanted;
             chosen.samples = wanted.samples == 4 ? 8 : wanted.samples;
             return true;
         },
         {"samples 4", "samples 2"},
         1,
         1,
         0,
         false /* this system cannot make a multisampled context */},
        {"stereo without multisampling ends without stereo",
         1,
         0,
         1,
         MultisampleReports(1, 0),
         {"hardware"},
         1,
         0,
         0,
         true},
        {"no hardware format leaves the flags as they came",
         1,
         0,
         1,
         Refusing([](const GLPixelFormat&) { return true; }),
         {"hardware"},
         1,
         0,
         1,
         false},
        {"this machine: multisampling falls through to the hardware list",
         1,
         1,
         0,
         [](const GLPixelFormat& wanted, GLPixelFormat& chosen) { return Machine().Choose(wanted, chosen); },
         {"samples 4", "samples 2", "hardware"},
         1,
         0,
         0,
         true},
    };
    for (const TryCase& c : cases) {
        ScriptedFormats formats;
        formats.answer = c.answer;
        SetGLPixelFormats(&formats);
        int32_t hardware = c.hardware, multisample = c.multisample, stereo = c.stereo;
        void* context = reinterpret_cast<void*>(1);
        CocInitGL(0, 0, 8, 8, &hardware, &multisample, &stereo, &context);
        SetGLPixelFormats(nullptr);
        EXPECT_EQ(formats.asked, c.tries) << c.name;
        EXPECT_EQ(hardware, c.gotHardware) << c.name;
        EXPECT_EQ(multisample, c.gotMultisample) << c.name;
        EXPECT_EQ(stereo, c.gotStereo) << c.name;
        EXPECT_EQ(context != nullptr, c.context) << c.name;
        CocReleaseGL(context);
    }
}

TEST(CocInitGL, RefusesSizesNoWindowCanHave)
{
    for (float side : {-1.0f, NAN, INFINITY, 20000.0f}) {
        int32_t hardware = 1, multisample = 0, stereo = 0;
        void* context = nullptr;
        CocInitGL(0, 0, side, 8, &hardware, &multisample, &stereo, &context);
        EXPECT_EQ(context, nullptr) << side;
    }
}

// ---- Drawables ----------------------------------------------------------------------------------------------------

class Bridge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int32_t hardware = 1, multisample = 1, stereo = 0;
        CocInitGL(0, 0, 24, 16, &hardware, &multisample, &stereo, &context);
        ASSERT_NE(context, nullptr);
        CocSetCurrentContext(context);
    }
    void TearDown() override
    {
        EXPECT_EQ(OffscreenGL::Errors(), "");
        CocSetCurrentContext(nullptr);
        CocReleaseGL(context);
    }

    // Clears the context's drawable to a colour and swaps.
    void Fill(float r, float g, float b)
    {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        CocSwapBuffers(context);
    }

    static Rgba FirstPixel(void* view)
    {
        const uint8_t* p = CocGetDrawablePixels(view);
        return {p[0], p[1], p[2], p[3]};
    }

    static std::pair<int32_t, int32_t> Size(void* view)
    {
        int32_t w = -1, h = -1;
        CocGetDrawableSize(view, &w, &h);
        return {w, h};
    }

    void* context = nullptr;
};

TEST_F(Bridge, SwappingMakesTheFrameReadableInTheDrawable)
{
    void* view = nullptr;
    CocGetDrawable(context, &view);
    EXPECT_EQ(Size(view), std::make_pair(24, 16));
    Fill(1, 0, 0);
    EXPECT_TRUE(NearColour(FirstPixel(view), 255, 0, 0, 0)) << Describe(FirstPixel(view));
    void* current = nullptr;
    CocGetCurrentContext(&current);
    EXPECT_EQ(current, context);
    CocSetCurrentContext(nullptr);
    CocGetCurrentContext(&current);
    EXPECT_EQ(current, nullptr);
}

TEST_F(Bridge, UpdateDrawableReplacesTheWindowOnlyWhenANewOneCanBeMade)
{
    CocUpdateDrawable(context, 0, 0, 40, 30);
    void* view = nullptr;
    CocGetDrawable(context, &view);
    EXPECT_EQ(Size(view), std::make_pair(40, 30));
    Fill(0, 1, 0);
    EXPECT_TRUE(NearColour(FirstPixel(view), 0, 255, 0, 0)) << "the current context draws into the new window";
    for (float bad : {-5.0f, NAN, 1.0e9f}) {
        CocUpdateDrawable(context, 0, 0, bad, 30);
        void* after = nullptr;
        CocGetDrawable(context, &after);
        EXPECT_EQ(after, view) << bad;
    }
}

TEST_F(Bridge, RenderToMemoryWindowComesAndGoesAroundTheSavedDrawable)
{
    void* saved = nullptr;
    CocGetDrawable(context, &saved);
    Fill(0, 0, 1);
    CocCreateRTWindow(context, 0, 0, 640, 480);
    void* offscreen = nullptr;
    CocGetDrawable(context, &offscreen);
    ASSERT_NE(offscreen, saved);
    EXPECT_EQ(Size(offscreen), std::make_pair(640, 480));
    Fill(1, 1, 0);
    EXPECT_TRUE(NearColour(FirstPixel(offscreen), 255, 255, 0, 0));
    CocDeleteRTWindow(context);
    void* none = reinterpret_cast<void*>(1);
    CocGetDrawable(context, &none);
    EXPECT_EQ(none, nullptr);
    GLuint name = 0;
    glGenTextures(1, &name);
    EXPECT_NE(name, 0u) << "the context works without a drawable";
    glDeleteTextures(1, &name);
    CocSetDrawable(context, saved);
    EXPECT_TRUE(NearColour(FirstPixel(saved), 0, 0, 255, 0)) << "the saved window kept its frame";
    CocCreateRTWindow(context, 0, 0, -1, 480);
    void* unchanged = nullptr;
    CocGetDrawable(context, &unchanged);
    EXPECT_EQ(unchanged, saved) << "no window, nothing changes";
}

TEST_F(Bridge, NullHandlesDoNothing)
{
    CocSwapBuffers(nullptr);
    CocReleaseGL(nullptr);
    CocUpdateDrawable(nullptr, 0, 0, 8, 8);
    CocCreateRTWindow(nullptr, 0, 0, 8, 8);
    CocDeleteRTWindow(nullptr);
    CocSetDrawable(nullptr, nullptr);
    void* view = reinterpret_cast<void*>(1);
    CocGetDrawable(nullptr, &view);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(Size(nullptr), std::make_pair(0, 0));
    EXPECT_EQ(CocGetDrawablePixels(nullptr), nullptr);
}

} // namespace
