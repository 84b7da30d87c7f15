// Window rectangles of boxes: corners through the clip matrix, with the box cut at the eye plane so a box that
// reaches behind the camera still projects to what can be seen of it.
#include "ScreenRect.h"

#include "KubMath.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{

struct ClipPoint {
    float x, y, w;
};

// In front of the eye, with room enough to divide by w.
constexpr float kNearestW = 1e-5f;

ClipPoint ToClip(const _D3DVECTOR& p, const _D3DMATRIX& m)
{
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
            p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44};
}

} // namespace

void ScreenRect::Unite(const ScreenRect& other)
{
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    const int32_t x1 = std::max(x + width, other.x + other.width), y1 = std::max(y + height, other.y + other.height);
    x = std::min(x, other.x);
    y = std::min(y, other.y);
    width = x1 - x;
    height = y1 - y;
}

ScreenRect ScreenRect::Grown(int32_t margin, const ScreenRect& within) const
{
    if (Empty()) return {};
    const int64_t x0 = std::max<int64_t>(int64_t(x) - margin, within.x);
    const int64_t y0 = std::max<int64_t>(int64_t(y) - margin, within.y);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + width + margin, int64_t(within.x) + within.width);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + height + margin, int64_t(within.y) + within.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

ScreenRect ProjectedRect(const _D3DVECTOR& low, const _D3DVECTOR& high, const _D3DMATRIX& toClip,
                         const ScreenRect& viewport)
{
    if (viewport.Empty()) return {};
    ClipPoint corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = ToClip({i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z}, toClip);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto take = [&](const ClipPoint& c) {
        const float nx = c.x / c.w, ny = c.y / c.w;
        x0 = std::min(x0, nx), x1 = std::max(x1, nx);
        y0 = std::min(y0, ny), y1 = std::max(y1, ny);
    };
    for (const ClipPoint& c : corners)
        if (c.w >= kNearestW) take(c);
    // Where an edge of the box crosses the eye plane, the crossing bounds what is seen of the box.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int j = i | bit;
            if (j == i) continue;
            const ClipPoint &a = corners[i], &b = corners[j];
            if ((a.w >= kNearestW) == (b.w >= kNearestW)) continue;
            const float t = (kNearestW - a.w) / (b.w - a.w);
            take({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), kNearestW});
        }
    if (!(x0 <= x1 && y0 <= y1)) return {}; // nothing in front, or not a number
    if (x1 < -1.0f || x0 > 1.0f || y1 < -1.0f || y0 > 1.0f) return {}; // wholly beside the view
    // Device coordinates to pixels, cut to the view first so huge values stay within range.
    auto pixel = [](float ndc, int32_t origin, int32_t size) {
        return double(origin) + (double(std::clamp(ndc, -1.0f, 1.0f)) + 1.0) * 0.5 * double(size);
    };
    const ScreenRect hull{int32_t(std::floor(pixel(x0, viewport.x, viewport.width))),
                          int32_t(std::floor(pixel(y0, viewport.y, viewport.height))), 0, 0};
    const int32_t right = int32_t(std::ceil(pixel(x1, viewport.x, viewport.width)));
    const int32_t top = int32_t(std::ceil(pixel(y1, viewport.y, viewport.height)));
    ScreenRect r = hull;
    r.width = std::max(right - hull.x, 1);
    r.height = std::max(top - hull.y, 1);
    return r.Grown(1, viewport);
}

ScreenRect ViewportRect()
{
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    return {vp[0], vp[1], vp[2], vp[3]};
}

void CurrentClipMatrix(_D3DMATRIX& out)
{
    // OpenGL's column-major matrices read as row-vector matrices of the same values.
    _D3DMATRIX modelView, projection;
    glGetFloatv(GL_MODELVIEW_MATRIX, &modelView._11);
    glGetFloatv(GL_PROJECTION_MATRIX, &projection._11);
    MultiplyMatrix(out, modelView, projection);
}
