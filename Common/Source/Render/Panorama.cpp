// The omnidirectional panorama: every output column is a vertical strip of the surroundings at one azimuth, drawn
// through a frame buffer one pixel wide and resampled so that the rows are evenly spaced in angle.
//
// Sections: strips and their frame buffer | resampling a half-column | the panorama
#include "Captures.h"

#include "KubMath.h"
#include "QenPlyr.h"
#include "ThreeDLib.h"
#include "ThreeDLibGL.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// ---- Strips and their frame buffer --------------------------------------------------------------------------------

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kMostStripRows = 4096;
constexpr uint32_t kHintNoShadows = 0x04;

// How a half-column is drawn: `strips` / 2 strips of `rows` pixels each, every strip `halfAngle` either side of
// its centre.
struct StripSplit {
    int32_t rows = 0;
    int32_t strips = 2;
    double halfAngle = kPi / 4;
};

StripSplit SplitStrips(int32_t halfRows, int32_t maxTextureSize)
{
    const int32_t limit = std::max(1, std::min(maxTextureSize, kMostStripRows));
    StripSplit split;
    split.rows = halfRows;
    while (split.rows > limit) {
        split.rows >>= 1;
        split.strips <<= 1;
    }
    split.halfAngle = kPi / (2.0 * split.strips);
    return split;
}

// The frame buffer a strip is drawn into: a 1 x rows colour texture and a depth (and stencil, for mirrors)
// buffer, bound while it lives; frame buffer 0 is bound again when it goes.
class StripFramebuffer
{
public:
    explicit StripFramebuffer(int32_t rows)
    {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, rows);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~StripFramebuffer()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteTextures(1, &colour);
        glDeleteRenderbuffers(1, &depth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
    }
    StripFramebuffer(const StripFramebuffer&) = delete;
    StripFramebuffer& operator=(const StripFramebuffer&) = delete;

    bool complete = false;

private:
    GLuint framebuffer = 0, colour = 0, depth = 0;
};

// The renderer's multisampled frame buffers set aside while it lives: the frame then draws into the strip's frame
// buffer, which is bound, instead of binding its own.
class MultisamplingAside
{
public:
    explicit MultisamplingAside(ThreeDLib* renderer) : gl(dynamic_cast<ThreeDLibGL*>(renderer))
    {
        if (!gl) return;
        saved = gl->msaa;
        gl->msaa = 0;
    }
    ~MultisamplingAside()
    {
        if (!gl || !saved) return;
        gl->msaa = saved;
        gl->setCurrent(0);
    }
    MultisamplingAside(const MultisamplingAside&) = delete;
    MultisamplingAside& operator=(const MultisamplingAside&) = delete;

private:
    ThreeDLibGL* gl;
    int32_t saved = 0;
};

// Loads the projection of one strip: one column's share of the full turn across, halfAngle either way up and down,
// the perspective zoom, and z mirrored as the renderer's own projections have it.
void LoadStripProjection(ThreeDLib& renderer, int32_t width, double halfAngle, float zoom)
{
    float angle = 0, aspect = 0, nearZ = 0, farZ = 0;
    renderer.getPers(angle, aspect, nearZ, farZ);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Pictures under five columns wide would make a strip half a turn wide or more, which no frustum holds.
    const double r = nearZ * std::tan(std::min(kPi / width, kPi / 4));
    const double t = nearZ * std::tan(halfAngle);
    glFrustum(-r, r, -t, t, nearZ, farZ);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    m[0] *= zoom;
    m[5] *= zoom;
    m[10] = -m[10];
    m[11] = -m[11];
    glLoadMatrixf(m);
    glMatrixMode(GL_MODELVIEW);
}

} // namespace

// ---- Resampling a half-column -------------------------------------------------------------------------------------

void projectToODS(int width, int rows, const unsigned char* column, unsigned char* output)
{
    if (!column || !output || width < 1 || rows < 1) return;
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < rows; ++y, output += stride) {
        // Angles -45..+45 degrees, evenly spaced, onto the rows of a perspective strip.
        const double f = (std::tan((y + 0.5) / rows * (kPi / 2) - kPi / 4) * 0.5 + 0.5) * rows;
        const int i = std::clamp(int(std::floor(f)), 0, rows - 1);
        const double s = f - i;
        const unsigned char* p = column + size_t(i) * 4;
        if (i == rows - 1) {
            std::memcpy(output, p, 4);
            continue;
        }
        for (int c = 0; c < 3; ++c)
            output[c] = static_cast<unsigned char>(p[c] + int((p[c + 4] - p[c]) * s));
        output[3] = p[3];
    }
}

// ---- The panorama -------------------------------------------------------------------------------------------------

void CQenPlyr::RenderOmniDirectionalImage(int width, int height, unsigned char* buffer)
{
    const int32_t halfRows = height / 2;
    if (!renderer || !buffer || width < 1 || halfRows < 1) return;

    kubObject* const savedSelected = edit.selected;
    const uint32_t savedHint = display.renderinghint;
    edit.selected = nullptr;
    display.renderinghint |= kHintNoShadows;
    renderer->setCurrent(0);

    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    const StripSplit split = SplitStrips(halfRows, maxTextureSize);
    std::vector<uint8_t> column = capture::NewPixels(1, halfRows);
    {
        MultisamplingAside aside(renderer);
        StripFramebuffer target(split.rows);
        if (!target.complete) {
            std::printf("RenderOmniDirectionalImage: FrameBuffer NOT COMPLETE!\n");
        } else if (!column.empty()) {
            GLint savedViewport[4] = {0, 0, 0, 0};
            glGetIntegerv(GL_VIEWPORT, savedViewport);
            LoadStripProjection(*renderer, width, split.halfAngle, view.zoom);
            glViewport(0, 0, 1, split.rows);
            const _D3DMATRIX savedView = camera.viewMatrix;

            // Only the yaw of the camera counts; the plan view turns around the camera it will return to.
            _D3DVECTOR position = camera.cameraPosition;
            _D3DVECTOR angles = camera.cameraRotation;
            if (camera.cameraMode && camera.topView) {
                _D3DVECTOR scale{};
                ResolveMatrix(position, angles, scale, camera.savedCameraMatrix);
            }
            const double yaw = angles.y * kPi / 180.0;

            const size_t stripBytes = size_t(split.rows) * 4;
            for (int32_t x = 0; x < width; ++x) {
                const float azimuth = float(((x + 0.5) / width * 2.0 - 1.0) * kPi + yaw);
                for (int32_t half = 0; half < 2; ++half) {
                    double pitch = half == 0 ? -(kPi / 2 - split.halfAngle) : split.halfAngle;
                    for (int32_t strip = 0; strip < split.strips / 2; ++strip, pitch += 2 * split.halfAngle) {
                        _D3DMATRIX stripCamera, stripView;
                        D3DUtil_SetRotateXYZMatrix(stripCamera, _D3DVECTOR{float(pitch), azimuth, 0.0f}, 1.0f);
                        stripCamera._41 = position.x;
                        stripCamera._42 = position.y;
                        stripCamera._43 = position.z;
                        InvertMatrix(stripView, stripCamera);
                        SetViewMatrix(stripView);
                        DrawHwnd(1, 0, 0);
                        glFlush();
                        capture::ReadPixels(1, split.rows, column.data() + size_t(strip) * stripBytes);
                    }
                    const size_t at = (size_t(half) * size_t(halfRows) * size_t(width) + size_t(width - 1 - x)) * 4;
                    projectToODS(width, halfRows, column.data(), buffer + at);
                }
            }

            glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            SetViewMatrix(savedView);
        }
    }
    edit.selected = savedSelected;
    display.renderinghint = savedHint;
}
