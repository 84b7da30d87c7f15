// The OpenGL renderer: matrices, the projection with its mirrored z, the viewport, mapping points between object and
// window coordinates, and picking a material part under a window point.
//
// Sections: matrices | projection and viewport | project and unproject | picking | depth extremes
#include "ThreeDLibGL.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{

// A float truncated toward zero into an int; NaN gives 0 and values beyond the range its ends.
int32_t TruncateToInt(float v)
{
    // Truncates toward zero, so -2.7 gives -2. 2147483520 is the largest float below 2^31, so 3e9
    // gives INT32_MAX.
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The selection buffer holds 100 GLuint words. When it overflows, pick scans as many as 25
// records, and NearestHit still stops at the end of the buffer.
constexpr GLsizei kSelectWords = 100;
constexpr GLint kOverflowHits = 25;

// Runs draw in selection mode with name 0 on the name stack, then pops the projection the caller pushed and selects
// the modelview. Answers the hit count (-1 when the buffer overflowed).
GLint SelectHits(GLuint* buffer, GLsizei words, const std::function<void()>& draw)
{
    // The buffer must be set before entering selection mode. Leaving selection mode answers the
    // hit count, which is negative on overflow.
    glSelectBuffer(words, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    draw();
    glPopName();
    const GLint hits = glRenderMode(GL_RENDER);
    // The caller must have pushed the projection before calling, because this pops it.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return hits;
}

// The current modelview and projection in double precision and the viewport the renderer answers.
struct WindowTransform {
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
};

} // namespace

// ---- Matrices -----------------------------------------------------------------------------------------------------

int32_t ThreeDLibGL::matrixMode(tdlMatrixMode mode)
{
    // Any mode other than tdlModelView selects the projection.
    glMatrixMode(mode == tdlModelView ? GL_MODELVIEW : GL_PROJECTION);
    return 0;
}

int32_t ThreeDLibGL::loadMatrix(const float* matrix)
{
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The projection is the renderer's own.
    if (matrix && mode != GL_PROJECTION) glLoadMatrixf(matrix);
    return 0;
}

int32_t ThreeDLibGL::multMatrix(const float* matrix)
{
    // Unlike loadMatrix, this multiplies in either matrix mode.
    if (matrix) glMultMatrixf(matrix);
    return 0;
}

int32_t ThreeDLibGL::loadIdentity()
{
    glLoadIdentity();
    return 0;
}

int32_t ThreeDLibGL::pushMatrix()
{
    glPushMatrix();
    return 0;
}

int32_t ThreeDLibGL::popMatrix()
{
    glPopMatrix();
    return 0;
}

void ThreeDLibGL::loadModelView()
{
    // A row vector meets the world matrix first and the view matrix second.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
    glMultMatrixf(world);
}

int32_t ThreeDLibGL::setView(const float* matrix)
{
    // A null matrix keeps the old view, but the modelview is still reloaded and left as the
    // current mode.
    if (matrix) std::memcpy(view, matrix, sizeof view);
    loadModelView();
    return 0;
}

int32_t ThreeDLibGL::setWorld(const float* matrix)
{
    if (matrix) std::memcpy(world, matrix, sizeof world);
    loadModelView();
    return 0;
}

int32_t ThreeDLibGL::getProjection(float* matrix)
{
    // Answers the projection last kept by applyProjection, which is the one computeProjection
    // builds.
    if (matrix) std::memcpy(matrix, projection, sizeof projection);
    return 0;
}

// ---- Projection and viewport --------------------------------------------------------------------------------------

void ThreeDLibGL::applyProjection(double l, double r, double b, double t, bool perspective, bool keep)
{
    const double n = nearPlane, f = farPlane;
    // Degenerate bounds, or a perspective with a near or far plane at or behind the eye, leave the
    // projection unchanged.
    if (l == r || b == t || n == f || (perspective && (n <= 0 || f <= 0))) return;
    float m[16] = {};
    if (perspective) {
        // The perspective matrix follows glFrustum's layout and the parallel one follows
        // glOrtho's, both in column-major order with the translation in elements 12 to 14.
        m[0] = float(2 * n / (r - l));
        m[5] = float(2 * n / (t - b));
        m[8] = float((r + l) / (r - l));
        m[9] = float((t + b) / (t - b));
        m[10] = float(-(f + n) / (f - n));
        m[11] = -1.0f;
        m[14] = float(-2 * f * n / (f - n));
    } else {
        m[0] = float(2 / (r - l));
        m[5] = float(2 / (t - b));
        m[10] = float(-2 / (f - n));
        m[12] = float(-(r + l) / (r - l));
        m[13] = float(-(t + b) / (t - b));
        m[14] = float(-(f + n) / (f - n));
        m[15] = 1.0f;
    }
    // Mirror z: points in front of the eye have positive z, and their depth still grows from near to far.
    m[0] *= zoom;
    m[5] *= zoom;
    // Negating elements 10 and 11 mirrors eye z. With near 1 and far 100, a point at z 1 gets
    // (101/99) * 1 - 200/99 = -1, its w is +1, and its depth is -1: the near end.
    m[10] = -m[10];
    if (perspective) m[11] = -m[11];
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m);
    if (keep) std::memcpy(projection, m, sizeof projection);
}

void ThreeDLibGL::computeProjection(float jx, float jy)
{
    if (projectionLocked) return;
    // a is half the view angle in radians, and tangent is its tangent. t is the half-height at the
    // near plane in perspective mode, or at the distance reference in parallel mode.
    const float a = viewAngle * 3.14159f / 180.0f / 2.0f;
    const float tangent = std::sin(a) / std::cos(a);
    const bool perspective = prjMode == 0;
    const float t = (perspective ? nearPlane : reference) * tangent;
    // A zero height reads as one pixel, so an empty area gives a finite projection.
    const float width = float(std::max(viewWidth, 1));
    const float height = float(std::max(viewHeight, 1));
    // The half-width uses the viewport's aspect. With a 90 degree angle, near plane 1 and an 800 x
    // 600 viewport, t is 1 and r is about 1.333.
    const float r = (float(viewWidth) / height) * t;
    // The jitter shifts the bounds by jx and jy pixels' worth of frustum size: jx 0.5 on that
    // 800-wide view moves them by 2 * 1.333 * 0.5 / 800, about 0.00167.
    const float dy = -(2 * t * jy) / height;
    const float dx = -(2 * r * jx) / width;
    applyProjection(-r + dx, r + dx, -t + dy, t + dy, perspective, true);
}

int32_t ThreeDLibGL::setViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    viewWidth = width;
    viewHeight = height;
    // Negative sizes go to GL as 0, but the stored sizes keep the values given.
    glViewport(x, y, std::max(width, 0), std::max(height, 0));
    computeProjection(0, 0);
    return 0;
}

void ThreeDLibGL::getViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    // When GL reports an empty viewport, the answer is the stored size at the origin.
    if (vp[2] == 0 || vp[3] == 0) {
        vp[0] = vp[1] = 0;
        vp[2] = viewWidth;
        vp[3] = viewHeight;
    }
    if (x) *x = vp[0];
    if (y) *y = vp[1];
    if (width) *width = vp[2];
    if (height) *height = vp[3];
}

int32_t ThreeDLibGL::setViewAngle(float degrees)
{
    viewAngle = degrees;
    computeProjection(0, 0);
    return 0;
}

void ThreeDLibGL::setPers(float& angle, float& aspect, float& nearZ, float& farZ)
{
    viewAngle = angle;
    // The width comes from the height and aspect: a height of 600 and an aspect of 1.5 give a
    // width of 900. The references are only read.
    viewWidth = TruncateToInt(float(viewHeight) * aspect);
    nearPlane = nearZ;
    farPlane = farZ;
    computeProjection(0, 0);
}

void ThreeDLibGL::getPers(float& angle, float& aspect, float& nearZ, float& farZ)
{
    angle = viewAngle;
    aspect = float(viewWidth) / float(std::max(viewHeight, 1));
    nearZ = nearPlane;
    farZ = farPlane;
}

void ThreeDLibGL::setZoom(float factor)
{
    zoom = factor;
    computeProjection(0, 0);
}

void ThreeDLibGL::setPrjMode(long mode)
{
    prjMode = mode;
    computeProjection(0, 0);
}

void ThreeDLibGL::setFloorCeiling(float floorY, float ceilingY)
{
    // renderToMemory measures its parallel-mode extent from floorLevel.
    floorLevel = floorY;
    ceilingLevel = ceilingY;
}

int32_t ThreeDLibGL::jitter(float dx, float dy)
{
    // The offsets stay in the projection until another jitter or projection change recomputes it
    // without them; while the projection is locked, the call changes nothing.
    computeProjection(dx, dy);
    return 0;
}

// ---- Project and unproject ----------------------------------------------------------------------------------------

namespace
{

WindowTransform ReadWindowTransform(ThreeDLib& renderer)
{
    WindowTransform t;
    glGetDoublev(GL_MODELVIEW_MATRIX, t.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, t.projection);
    // The viewport comes from getViewport, so an empty GL viewport falls back to the stored size.
    renderer.getViewport(&t.viewport[0], &t.viewport[1], &t.viewport[2], &t.viewport[3]);
    return t;
}

} // namespace

void ThreeDLibGL::project(float* x, float* y, float* z)
{
    if (!x || !y || !z) return;
    const WindowTransform t = ReadWindowTransform(*this);
    GLdouble wx = 0, wy = 0, wz = 0;
    // The window y is flipped to count from the top: with a viewport of 0, 0, 800, 600, wy 100
    // gives 500. On failure the inputs are left untouched.
    if (gluProject(*x, *y, *z, t.modelview, t.projection, t.viewport, &wx, &wy, &wz) != GL_TRUE) return;
    *x = float(wx);
    *y = float(t.viewport[1] + t.viewport[3] - wy);
    *z = float(wz);
}

void ThreeDLibGL::unProject(float* x, float* y, float* z)
{
    if (!x || !y || !z) return;
    const WindowTransform t = ReadWindowTransform(*this);
    // The inverse flip of project: y counts from the top, and z is a window depth from 0 to 1.
    const GLdouble wy = double(t.viewport[1]) + t.viewport[3] - *y;
    GLdouble ox = 0, oy = 0, oz = 0;
    if (gluUnProject(*x, wy, *z, t.modelview, t.projection, t.viewport, &ox, &oy, &oz) != GL_TRUE) return;
    *x = float(ox);
    *y = float(oy);
    *z = float(oz);
}

// ---- Picking ------------------------------------------------------------------------------------------------------

namespace
{

// The smallest minimum depth of the hit records (count, minimum, maximum, names...) as a fraction.
bool NearestHit(const GLuint* buffer, GLint hits, float& depth)
{
    // Each record is a name count, a minimum depth, a maximum depth and then its names, so the
    // next record starts 3 + count words on. The depth is scaled by 2^32, so 2^31 gives 0.5.
    bool any = false;
    GLuint nearest = 0;
    size_t at = 0;
    for (GLint i = 0; i < hits && at + 3 <= size_t(kSelectWords); ++i) {
        const GLuint minimum = buffer[at + 1];
        if (!any || minimum < nearest) nearest = minimum;
        any = true;
        at += 3 + size_t(buffer[at]);
    }
    if (any) depth = float(double(nearest) / 4294967296.0);
    return any;
}

} // namespace

bool ThreeDLibGL::pick(int32_t x, int32_t y, void* displayList, float* depth, uint32_t wide)
{
    if (!displayList) return false;
    GLint vp[4];
    getViewport(&vp[0], &vp[1], &vp[2], &vp[3]);
    // y counts from the top of the viewport; with a viewport of 0, 0, 800, 600, y 100 gives wy
    // 500.
    const int32_t wy = vp[3] - y + vp[1];
    // The pick box is 2 pixels square, or 8 when wide; wide also passes style 2 to the display
    // list.
    const int32_t side = wide ? 8 : 2;
    const int32_t style = wide ? 2 : 0;
    float found = 0.0f;
    bool hit = false;

    // The selection flag comes from checkSelection. Without it, the depth buffer is read back
    // instead.
    if (selection) {
        GLdouble saved[16];
        glGetDoublev(GL_PROJECTION_MATRIX, saved);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        // The pick matrix must be applied before the current projection, so it is loaded first and
        // the saved projection multiplied after it.
        glLoadIdentity();
        gluPickMatrix(double(x) + vp[0], wy, side, side, vp);
        glMultMatrixd(saved);
        GLuint buffer[kSelectWords] = {};
        GLint hits = SelectHits(buffer, kSelectWords, [&] { callList(displayList, GL_SELECT, 4, style); });
        if (hits < 0) hits = kOverflowHits;
        hit = NearestHit(buffer, hits, found);
    } else {
        // Only depth is written, because colour writes are off. Depth 1 means nothing was drawn
        // there, so the smallest value below 1 is the hit.
        glClear(GL_DEPTH_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        callList(displayList, GL_SELECT, 4, style);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The box starts at the point and is cut to the frame buffer.
        int32_t fbWidth = 0, fbHeight = 0;
        framebufferSize(fbWidth, fbHeight);
        // For example, x 798 in an 800-pixel frame buffer with side 8 gives x1 800 and a width of
        // 2. At most 8 x 8 = 64 values are read, which fills the array.
        const int64_t x0 = std::max<int64_t>(int64_t(x) + vp[0], 0);
        const int64_t y0 = std::max<int64_t>(wy, 0);
        const int64_t x1 = std::min<int64_t>(int64_t(x) + vp[0] + side, fbWidth);
        const int64_t y1 = std::min<int64_t>(int64_t(wy) + side, fbHeight);
        if (x1 <= x0 || y1 <= y0) return false;
        float values[64];
        const int32_t w = int32_t(x1 - x0), h = int32_t(y1 - y0);
        readPixels(int32_t(x0), int32_t(y0), w, h, GL_DEPTH_COMPONENT, GL_FLOAT, values, GL_DEPTH_BUFFER_BIT);
        for (int32_t i = 0; i < w * h; ++i)
            if (values[i] < 1.0f && (!hit || values[i] < found)) {
                found = values[i];
                hit = true;
            }
    }
    if (hit && depth) *depth = found;
    return hit;
}

void ThreeDLibGL::checkSelection()
{
    // Selection draws no pixel: the test needs no multisampled frame buffers.
    bindTarget(0, false);
    // A quad covering the view at z 0.3 is drawn under identity matrices and picked at the
    // viewport's centre. Selection is used only if the recorded minimum depth is within 0.001 of
    // the expected value.
    glClear(GL_DEPTH_BUFFER_BIT);
    GLint vp[4];
    getViewport(&vp[0], &vp[1], &vp[2], &vp[3]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(TruncateToInt(float(vp[0]) + float(vp[2]) * 0.5f), TruncateToInt(float(vp[1]) + float(vp[3]) * 0.5f),
                  2, 2, vp);
    // Four words hold one hit record with the single name 0.
    GLuint buffer[4] = {};
    const GLint hits = SelectHits(buffer, 4, [] {
        glBegin(GL_QUADS);
        glVertex3f(1, 1, 0.3f);
        glVertex3f(1, -1, 0.3f);
        glVertex3f(-1, -1, 0.3f);
        glVertex3f(-1, 1, 0.3f);
        glEnd();
    });
    // Under identity matrices a quad at z 0.3 lies at window depth 0.65.
    selection = hits != 0 && std::fabs(0.65 - double(buffer[1]) / 4294967296.0) < 0.001 ? 1 : 0;
}

// ---- Depth extremes -----------------------------------------------------------------------------------------------

float ThreeDLibGL::depthExtreme(bool largest)
{
    // The area scanned starts at the frame buffer's origin, takes the viewport's size and is cut
    // to the frame buffer. An empty area answers -FLT_MAX for the largest and FLT_MAX for the
    // smallest.
    int32_t w = 0, h = 0;
    getViewport(nullptr, nullptr, &w, &h);
    int32_t fbWidth = 0, fbHeight = 0;
    framebufferSize(fbWidth, fbHeight);
    w = std::min(w, fbWidth);
    h = std::min(h, fbHeight);
    float extreme = largest ? -FLT_MAX : FLT_MAX;
    if (w <= 0 || h <= 0) return extreme;
    std::vector<float> row(size_t(w), 0.0f);
    const bool rebind = beginReadBack(GL_DEPTH_BUFFER_BIT, 0, 0, w, h);
    pushPlainPacking();
    // Depth is read one row at a time into a single row-sized buffer, so the memory used does not
    // depend on the height.
    for (int32_t y = 0; y < h; ++y) {
        glReadPixels(0, y, w, 1, GL_DEPTH_COMPONENT, GL_FLOAT, row.data());
        for (float v : row)
            extreme = largest ? std::max(extreme, v) : std::min(extreme, v);
    }
    popPacking();
    endReadBack(rebind);
    return extreme;
}

float ThreeDLibGL::getMinZ()
{
    return depthExtreme(false);
}

float ThreeDLibGL::getMaxZ()
{
    return depthExtreme(true);
}
