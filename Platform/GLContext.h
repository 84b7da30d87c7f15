// Offscreen OpenGL: the window system's pixel formats, GL contexts and drawables. A drawable is a buffer of
// width x height RGBA bytes, rows bottom-up, that holds what its context drew once the context has flushed; the
// layer and the host read frames from there. One context is current per process, as with a window system.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A pixel format: asked for with the wished sizes (the nearest the system has is given), answered with what the
// chosen format really has.
struct GLPixelFormat {
    int32_t rendererId = 0; // 0 any renderer
    bool accelerated = false;
    int32_t colorSize = 24;
    int32_t alphaSize = 8;
    int32_t depthSize = 0;
    int32_t stencilSize = 0;
    int32_t accumSize = 0; // all four channels together
    int32_t sampleBuffers = 0;
    int32_t samples = 0;
    bool stereo = false;
    bool doubleBuffer = false;
};

// The formats the system offers.
class GLPixelFormats
{
public:
    virtual ~GLPixelFormats() = default;
    // The format nearest to wanted into chosen; false when none can serve (multisampling, stereo or a double
    // buffer the system lacks).
    virtual bool Choose(const GLPixelFormat& wanted, GLPixelFormat& chosen) const = 0;
};

// The formats in use: the machine's own unless a test has put others in place.
const GLPixelFormats& CurrentGLPixelFormats();
// Puts formats in place of the machine's (not owned; null puts the machine's back).
void SetGLPixelFormats(const GLPixelFormats* formats);

class GLDrawable
{
public:
    // Largest side of a drawable.
    static constexpr int32_t kMaxSide = 16384;
    // A cleared drawable of that size; null for a negative side or one above kMaxSide. A side of 0 is allowed.
    static std::unique_ptr<GLDrawable> Create(int32_t width, int32_t height);

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    // width x height RGBA bytes, rows bottom-up (never null, also for an empty drawable).
    const uint8_t* Pixels() const { return pixels.data(); }
    uint8_t* Pixels() { return pixels.data(); }

private:
    GLDrawable(int32_t w, int32_t h);
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels; // at least one pixel, so a context always has somewhere to draw
};

class GLContext
{
public:
    // A context of a format that Choose answered; null when it cannot be made (a format of another system).
    static std::unique_ptr<GLContext> Create(const GLPixelFormat& format);
    // Stops being current first when it is.
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // The drawable it draws into (not owned; null for none). A current context moves to the new one at once, so the
    // old one may be destroyed right after.
    void SetDrawable(GLDrawable* drawable);
    GLDrawable* Drawable() const { return drawable; }
    const GLPixelFormat& Format() const { return format; }

    // Makes it the current context; its GL objects are usable even without a drawable. False when the system
    // refuses.
    bool MakeCurrent();
    // No context current afterwards.
    static void ClearCurrent();
    // The current context, or null.
    static GLContext* Current();

    // Finishes what was drawn into the drawable (the current context stays current).
    void Flush();

    struct Impl;

private:
    GLContext(const GLPixelFormat& format, std::unique_ptr<Impl> impl);
    bool Bind();

    GLPixelFormat format;
    std::unique_ptr<Impl> impl;
    GLDrawable* drawable = nullptr;
};
