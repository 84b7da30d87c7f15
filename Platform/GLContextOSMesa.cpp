// Offscreen OpenGL on Mesa's OSMesa: a compatibility context (stencil 8, accumulation 16 per channel) that draws into
// a caller's buffer. It has no multisampled, stereo or double-buffered formats; frame buffer objects give the
// multisampling. Mesa keeps one set of working buffers per drawable size and shares it between drawables of that
// size, so a drawable holds its frame once flushed (Flush copies it there), not what a later frame left behind.
#include "GLContext.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/osmesa.h>
#include <GL/glext.h>

namespace
{

class MesaPixelFormats : public GLPixelFormats
{
public:
    bool Choose(const GLPixelFormat& wanted, GLPixelFormat& chosen) const override
    {
        if (wanted.sampleBuffers > 0 || wanted.samples > 0 || wanted.stereo || wanted.doubleBuffer) return false;
        // The one renderer here serves for any renderer id, accelerated or not.
        chosen = wanted;
        chosen.colorSize = 24;
        chosen.alphaSize = 8;
        chosen.depthSize = wanted.depthSize > 0 ? 24 : 0;
        chosen.stencilSize = wanted.stencilSize > 0 ? 8 : 0;
        chosen.accumSize = wanted.accumSize > 0 ? 64 : 0;
        return true;
    }
};

const MesaPixelFormats kMesaFormats;
const GLPixelFormats* g_formats = nullptr;
GLContext* g_current = nullptr;

} // namespace

const GLPixelFormats& CurrentGLPixelFormats()
{
    return g_formats ? *g_formats : kMesaFormats;
}

void SetGLPixelFormats(const GLPixelFormats* formats)
{
    g_formats = formats;
}

// ---- Drawables ----------------------------------------------------------------------------------------------------

GLDrawable::GLDrawable(int32_t w, int32_t h)
    : width(w), height(h), pixels(size_t(w > 0 ? w : 1) * size_t(h > 0 ? h : 1) * 4, 0)
{
}

std::unique_ptr<GLDrawable> GLDrawable::Create(int32_t width, int32_t height)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    return std::unique_ptr<GLDrawable>(new GLDrawable(width, height));
}

// ---- Contexts -----------------------------------------------------------------------------------------------------

struct GLContext::Impl {
    OSMesaContext mesa = nullptr;
    uint8_t scratch[4] = {0, 0, 0, 0}; // drawn into while the context has no drawable

    ~Impl()
    {
        if (mesa) OSMesaDestroyContext(mesa);
    }
};

GLContext::GLContext(const GLPixelFormat& formatIn, std::unique_ptr<Impl> implIn)
    : format(formatIn), impl(std::move(implIn))
{
}

std::unique_ptr<GLContext> GLContext::Create(const GLPixelFormat& format)
{
    if (format.sampleBuffers > 0 || format.samples > 0 || format.stereo || format.doubleBuffer) return nullptr;
    const int accumPerChannel = format.accumSize > 0 ? 16 : 0;
    const int attributes[] = {OSMESA_FORMAT,
                              OSMESA_RGBA,
                              OSMESA_DEPTH_BITS,
                              format.depthSize > 0 ? 24 : 0,
                              OSMESA_STENCIL_BITS,
                              format.stencilSize > 0 ? 8 : 0,
                              OSMESA_ACCUM_BITS,
                              accumPerChannel,
                              OSMESA_PROFILE,
                              OSMESA_COMPAT_PROFILE,
                              0};
    auto impl = std::make_unique<Impl>();
    impl->mesa = OSMesaCreateContextAttribs(attributes, nullptr);
    if (!impl->mesa) return nullptr;
    return std::unique_ptr<GLContext>(new GLContext(format, std::move(impl)));
}

GLContext::~GLContext()
{
    if (g_current == this) ClearCurrent();
}

bool GLContext::Bind()
{
    if (!drawable) return OSMesaMakeCurrent(impl->mesa, impl->scratch, GL_UNSIGNED_BYTE, 1, 1);
    const int w = drawable->Width() > 0 ? drawable->Width() : 1;
    const int h = drawable->Height() > 0 ? drawable->Height() : 1;
    return OSMesaMakeCurrent(impl->mesa, drawable->Pixels(), GL_UNSIGNED_BYTE, w, h);
}

void GLContext::SetDrawable(GLDrawable* newDrawable)
{
    if (g_current == this && drawable) glFlush(); // the old drawable keeps what was drawn into it
    drawable = newDrawable;
    if (g_current == this && !Bind()) ClearCurrent();
}

bool GLContext::MakeCurrent()
{
    if (g_current == this) return true;
    if (g_current && g_current->drawable) glFlush();
    if (!Bind()) return false;
    g_current = this;
    return true;
}

void GLContext::ClearCurrent()
{
    if (!g_current) return;
    glFlush();
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    g_current = nullptr;
}

GLContext* GLContext::Current()
{
    return g_current;
}

namespace
{

// Copies the window's colour buffer into the drawable. Mesa copies on its own only after drawing calls, so writes
// such as an accumulation return would otherwise never reach it.
void CopyFrameInto(GLDrawable& drawable)
{
    if (drawable.Width() < 1 || drawable.Height() < 1) return;
    GLint readFramebuffer = 0, readBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_FRONT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, drawable.Width(), drawable.Height(), GL_RGBA, GL_UNSIGNED_BYTE, drawable.Pixels());
    glPopClientAttrib();
    glReadBuffer(GLenum(readBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
}

} // namespace

void GLContext::Flush()
{
    GLContext* previous = g_current;
    if (previous != this && !MakeCurrent()) return;
    glFlush();
    if (drawable) CopyFrameInto(*drawable);
    if (previous == this) return;
    if (previous)
        previous->MakeCurrent();
    else
        ClearCurrent();
}
