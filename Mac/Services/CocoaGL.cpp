// The Cocoa bridge's OpenGL contexts and drawables, on the platform's offscreen GL. A context handle is a GLContext,
// a view handle a GLDrawable; a hidden window is a drawable owned through the context that draws into it.
//
// Sections: pixel formats | contexts | drawables
#include "CocoaBridge.h"

#include "GLContext.h"

#include <cmath>

namespace
{

GLContext* AsContext(void* handle)
{
    return static_cast<GLContext*>(handle);
}

GLDrawable* AsView(void* handle)
{
    return static_cast<GLDrawable*>(handle);
}

// A hidden window of the rectangle's size, or null (sizes that are not numbers, negative or too large).
GLDrawable* MakeHiddenWindow(float width, float height)
{
    if (!std::isfinite(width) || !std::isfinite(height)) return nullptr;
    if (width < 0 || height < 0 || width > GLDrawable::kMaxSide || height > GLDrawable::kMaxSide) return nullptr;
    return GLDrawable::Create(static_cast<int32_t>(width), static_cast<int32_t>(height)).release();
}

// ---- Pixel formats ------------------------------------------------------------------------------------------------

constexpr int32_t kGenericRenderer = 0x20200;
constexpr int32_t kAppleSoftwareRenderer = 0x20600;

// What every list asks for: 8-bit alpha, 24-bit colour, 32-bit depth, 8-bit stencil.
GLPixelFormat BaseList()
{
    GLPixelFormat f;
    f.alphaSize = 8;
    f.colorSize = 24;
    f.depthSize = 32;
    f.stencilSize = 8;
    return f;
}

GLPixelFormat MultisampleList(int32_t samples, bool stereo)
{
    GLPixelFormat f = BaseList();
    f.accelerated = true;
    f.sampleBuffers = 1;
    f.samples = samples;
    f.stereo = stereo;
    return f;
}

// The hardware and software lists differ only in the renderer they name.
GLPixelFormat AccumulatingList(int32_t rendererId)
{
    GLPixelFormat f = BaseList();
    f.accelerated = rendererId == 0;
    f.rendererId = rendererId;
    f.accumSize = 32;
    return f;
}

// A multisampled format is kept only when it has exactly the buffers and samples asked for.
bool ChooseMultisampled(int32_t samples, bool stereo, GLPixelFormat& format)
{
    return CurrentGLPixelFormats().Choose(MultisampleList(samples, stereo), format) && format.sampleBuffers == 1 &&
           format.samples == samples;
}

// The format by the order of tries; false when none. The flags are updated as the tries go.
bool ChoosePixelFormat(int32_t& hardware, int32_t& multisample, int32_t& stereo, GLPixelFormat& format)
{
    const GLPixelFormats& formats = CurrentGLPixelFormats();
    if (!hardware) {
        hardware = multisample = stereo = 0;
        return formats.Choose(AccumulatingList(kGenericRenderer), format) ||
               formats.Choose(AccumulatingList(kAppleSoftwareRenderer), format);
    }
    if (multisample && (ChooseMultisampled(4, stereo != 0, format) || ChooseMultisampled(2, stereo != 0, format)))
        return true;
    if (!formats.Choose(AccumulatingList(0), format)) return false;
    multisample = stereo = 0;
    return true;
}

} // namespace

// ---- Contexts -----------------------------------------------------------------------------------------------------

void CocInitGL(float, float, float width, float height, int32_t* hardware, int32_t* multisample, int32_t* stereo,
               void** context)
{
    if (!context) return;
    *context = nullptr;
    int32_t hw = hardware ? *hardware : 0;
    int32_t ms = multisample ? *multisample : 0;
    int32_t st = stereo ? *stereo : 0;
    GLPixelFormat format;
    const bool found = ChoosePixelFormat(hw, ms, st, format);
    if (hardware) *hardware = hw;
    if (multisample) *multisample = ms;
    if (stereo) *stereo = st;
    if (!found) return;

    std::unique_ptr<GLContext> made = GLContext::Create(format);
    if (!made) return;
    GLDrawable* window = MakeHiddenWindow(width, height);
    if (!window) return;
    made->SetDrawable(window);
    *context = made.release();
}

void CocSetCurrentContext(void* context)
{
    if (context)
        AsContext(context)->MakeCurrent();
    else
        GLContext::ClearCurrent();
}

void CocGetCurrentContext(void** context)
{
    if (context) *context = GLContext::Current();
}

void CocSwapBuffers(void* context)
{
    if (context) AsContext(context)->Flush();
}

void CocReleaseGL(void* context)
{
    if (!context) return;
    std::unique_ptr<GLContext> released(AsContext(context));
    GLDrawable* window = released->Drawable();
    released->SetDrawable(nullptr);
    released.reset();
    delete window;
}

// ---- Drawables ----------------------------------------------------------------------------------------------------

void CocSetDrawable(void* context, void* view)
{
    if (context) AsContext(context)->SetDrawable(AsView(view));
}

void CocGetDrawable(void* context, void** view)
{
    if (view) *view = context ? AsContext(context)->Drawable() : nullptr;
}

void CocUpdateDrawable(void* context, float, float, float width, float height)
{
    if (!context) return;
    GLDrawable* window = MakeHiddenWindow(width, height);
    if (!window) return;
    GLDrawable* old = AsContext(context)->Drawable();
    AsContext(context)->SetDrawable(window);
    delete old;
}

void CocCreateRTWindow(void* context, float, float, float width, float height)
{
    if (!context) return;
    GLDrawable* window = MakeHiddenWindow(width, height);
    if (window) AsContext(context)->SetDrawable(window);
}

void CocDeleteRTWindow(void* context)
{
    if (!context) return;
    GLDrawable* window = AsContext(context)->Drawable();
    AsContext(context)->SetDrawable(nullptr);
    delete window;
}

void CocGetDrawableSize(void* view, int32_t* width, int32_t* height)
{
    if (width) *width = view ? AsView(view)->Width() : 0;
    if (height) *height = view ? AsView(view)->Height() : 0;
}

const uint8_t* CocGetDrawablePixels(void* view)
{
    return view ? AsView(view)->Pixels() : nullptr;
}
