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

#include <algorithm>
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

namespace
{

// Makes a texture name with nearest sampling and edges clamped, bound; 0 when none could be made.
GLuint NewRectTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (!texture) return 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GLint InternalFormat(uint32_t format)
{
    return format == GL_ALPHA ? GL_ALPHA8 : GL_RGBA8;
}

// Uploads the pixels into the kept texture's lower left corner, (re)making it when it is missing or too small;
// the texture stays bound. False when no texture could be made.
bool UploadKept(KeptTexture& kept, const ScreenRect& rect, const ScreenRect& viewport, uint32_t format,
                const uint8_t* pixels)
{
    if (!kept.name) {
        kept.name = NewRectTexture();
        kept.width = kept.height = 0;
        if (!kept.name) return false;
    } else {
        glBindTexture(GL_TEXTURE_2D, kept.name);
    }
    if (kept.width < rect.width || kept.height < rect.height) {
        // Room for the whole view, so a moving shadow does not remake it.
        kept.width = std::max({kept.width, rect.width, viewport.width});
        kept.height = std::max({kept.height, rect.height, viewport.height});
        glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(format), kept.width, kept.height, 0, GLenum(format),
                     GL_UNSIGNED_BYTE, nullptr);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rect.width, rect.height, GLenum(format), GL_UNSIGNED_BYTE, pixels);
    return true;
}

} // namespace

void DrawRectImage(const ScreenRect& rect, const ScreenRect& viewport, uint32_t format, const uint8_t* pixels,
                   bool anySize, KeptTexture* kept)
{
    KUB_ASSERT(pixels && !rect.Empty() && !viewport.Empty());
    PushIdentityMatrices();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE); // the quad's winding is its own business
    glColor4f(0, 0, 0, 1);   // the colour of alpha-only pixels
    if (!anySize) {
        glRasterPos2f(-1, -1);
        glBitmap(0, 0, 0, 0, float(rect.x - viewport.x), float(rect.y - viewport.y), nullptr);
        glDrawPixels(rect.width, rect.height, GLenum(format), GL_UNSIGNED_BYTE, pixels);
    } else {
        GLuint texture = 0;
        float s1 = 1, t1 = 1; // the texture's share the pixels fill
        if (kept && UploadKept(*kept, rect, viewport, format, pixels)) {
            s1 = float(rect.width) / float(kept->width);
            t1 = float(rect.height) / float(kept->height);
        } else {
            texture = NewRectTexture();
            glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(format), rect.width, rect.height, 0, GLenum(format),
                         GL_UNSIGNED_BYTE, pixels);
        }
        // Replace keeps the texture's colour, or for alpha-only pixels the black given above.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glEnable(GL_TEXTURE_2D);
        const float x0 = float(rect.x - viewport.x) / float(viewport.width) * 2.0f - 1.0f;
        const float x1 = float(rect.x + rect.width - viewport.x) / float(viewport.width) * 2.0f - 1.0f;
        const float y0 = float(rect.y - viewport.y) / float(viewport.height) * 2.0f - 1.0f;
        const float y1 = float(rect.y + rect.height - viewport.y) / float(viewport.height) * 2.0f - 1.0f;
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(x0, y0);
        glTexCoord2f(s1, 0);
        glVertex2f(x1, y0);
        glTexCoord2f(s1, t1);
        glVertex2f(x1, y1);
        glTexCoord2f(0, t1);
        glVertex2f(x0, y1);
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
        if (texture) glDeleteTextures(1, &texture);
    }
    glPopAttrib();
    glPopClientAttrib();
    if (!kept) glFlush();
    PopMatrices();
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
