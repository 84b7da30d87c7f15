// Scalar helpers and the angle clamping and snapping used when objects are turned (angles in degrees).
#include "KubMath.h"

#include <cmath>

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr double kHalfSqrt2 = 0.7071067811865476;

} // namespace

double cosinv(double v)
{
    // Near +-1 the arc cosine loses precision; the arc sine of the complement does not.
    if (v >= 1.0) return 0.0;
    if (v >= kHalfSqrt2) return std::asin(std::sqrt(1.0 - v * v));
    if (v >= -kHalfSqrt2) return std::acos(v);
    if (v > -1.0) return kPi - std::asin(std::sqrt(1.0 - v * v));
    return kPi;
}

float Gauss(float x, float s)
{
    const float r = x / s;
    return static_cast<float>(std::exp(-0.5 * static_cast<double>(r) * r));
}

void GetRotationAngle(_D3DVECTOR& e, const _D3DVECTOR& from, const _D3DVECTOR& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const double toDegrees = 180.0 / kPi;
    e.y = static_cast<float>(std::atan2(dx, dz) * toDegrees);
    e.x = static_cast<float>(-std::atan2(dy, std::sqrt(dz * dz + dx * dx)) * toDegrees);
    e.z = 0.0f;
    ClampAngle(e);
}

void ClampAngle(float& a)
{
    if (a >= 360.0f)
        a -= 360.0f;
    else if (a < 0.0f)
        a += 360.0f;
}

void ClampAngle(_D3DVECTOR& a)
{
    ClampAngle(a.x);
    ClampAngle(a.y);
    ClampAngle(a.z);
}

void SnapValue(float& v, float step)
{
    const float sign = v < 0.0f ? -1.0f : 1.0f;
    v = sign * std::floor((std::fabs(v) + step / 2.0f) / step) * step;
}

void SnapTo90(float& a, float tol)
{
    // Kept in float: truncating through an integer would be undefined for huge or NaN angles.
    const float k = std::trunc(a / 90.0f);
    const float base = 90.0f * k;
    const float r = a - base;
    if (std::fabs(r) < tol + 1e-6f)
        a = base;
    else if (std::fabs(r) > 90.0f - tol - 1e-6f)
        a = std::fabs(k) == 3.0f ? 0.0f : base + std::copysign(90.0f, r);
}

void SnapTo90(_D3DVECTOR& a, float tol)
{
    SnapTo90(a.x, tol);
    SnapTo90(a.y, tol);
    SnapTo90(a.z, tol);
}
