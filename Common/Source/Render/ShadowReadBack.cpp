// Pixel read-backs of the shadow and mirror passes, and the work buffers they read into.
//
// Sections: read-backs | work buffers
#include "ShadowReadBack.h"

#include "GLMatrices.h"
#include "KubAssert.h"
#include "QenPlyr.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <new>

// ---- Read-backs ---------------------------------------------------------------------------------------------------

namespace
{

// A single-sampled frame buffer holding a copy of a rectangle of the multisampled one bound now; bound for reading
// while it lives, and the previous bindings restored when it goes.
class SingleSampledCopy
{
public:
    SingleSampledCopy(GLbitfield mask, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedDraw);
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        // The renderer's multisampled buffers keep depth and stencil packed; a blit needs the same format.
        const bool colour = mask == GL_COLOR_BUFFER_BIT;
        glRenderbufferStorage(GL_RENDERBUFFER, colour ? GL_RGBA8 : GL_DEPTH24_STENCIL8, x + width, y + height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, colour ? GL_COLOR_ATTACHMENT0 : GL_DEPTH_STENCIL_ATTACHMENT,
                                  GL_RENDERBUFFER, renderbuffer);
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(savedDraw));
            return;
        }
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        if (scissor) glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, mask, GL_NEAREST);
        if (scissor) glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        ready = true;
    }
    ~SingleSampledCopy()
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(savedRead));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(savedDraw));
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &renderbuffer);
    }
    SingleSampledCopy(const SingleSampledCopy&) = delete;
    SingleSampledCopy& operator=(const SingleSampledCopy&) = delete;

    bool ready = false;

private:
    GLint savedRead = 0, savedDraw = 0;
    GLuint framebuffer = 0, renderbuffer = 0;
};

GLbitfield BufferOf(uint32_t format)
{
    if (format == GL_STENCIL_INDEX) return GL_STENCIL_BUFFER_BIT;
    if (format == GL_DEPTH_COMPONENT) return GL_DEPTH_BUFFER_BIT;
    return GL_COLOR_BUFFER_BIT;
}

void ReadTightly(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type, void* out)
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(x, y, width, height, format, type, out);
    glPopClientAttrib();
}

} // namespace

bool ReadBackPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t format, uint32_t type, void* out)
{
    if (!out || width <= 0 || height <= 0) return false;
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers <= 0) {
        ReadTightly(x, y, width, height, format, type, out);
        return true;
    }
    SingleSampledCopy copy(BufferOf(format), x, y, width, height);
    if (!copy.ready) return false;
    ReadTightly(x, y, width, height, format, type, out);
    return true;
}

void DrawViewImage(int32_t width, int32_t height, const uint8_t* rgba)
{
    KUB_ASSERT(rgba && width > 0 && height > 0);
    PushIdentityMatrices();
    glRasterPos2f(-1, -1);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPopClientAttrib();
    glFlush();
    PopMatrices();
}

void CurrentViewport(int32_t rect[4])
{
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    for (int i = 0; i < 4; ++i)
        rect[i] = vp[i];
}

// ---- Work buffers -------------------------------------------------------------------------------------------------

void CQenPlyr::ReleaseWorkBuffers()
{
    delete[] draw.shadowBuffer;
    delete[] draw.shadowBuffer2;
    delete[] draw.mirrorBuffer;
    draw.shadowBuffer = draw.shadowBuffer2 = nullptr;
    draw.mirrorBuffer = nullptr;
    draw.workBufferPixels = 0;
}

bool CQenPlyr::ReserveWorkBuffers(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return false;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (draw.shadowBuffer && draw.shadowBuffer2 && draw.mirrorBuffer && pixels <= draw.workBufferPixels) return true;
    ReleaseWorkBuffers();
    // Four bytes a pixel must still be addressable on a 32-bit build.
    if (pixels > uint64_t(SIZE_MAX) / 4) return false;
    const size_t n = size_t(pixels);
    draw.shadowBuffer = new (std::nothrow) uint8_t[n * 4];
    draw.shadowBuffer2 = new (std::nothrow) uint8_t[n];
    draw.mirrorBuffer = new (std::nothrow) float[n];
    if (!draw.shadowBuffer || !draw.shadowBuffer2 || !draw.mirrorBuffer) {
        ReleaseWorkBuffers();
        return false;
    }
    draw.workBufferPixels = pixels;
    return true;
}
