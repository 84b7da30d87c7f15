// Quaternions: products, norms, conversion to and from rotation matrices, and the inspection trackball.
#include "KubMath.h"

#include <algorithm>
#include <cmath>

void SetQuaternion(Quaternion& q, float x, float y, float z, float w)
{
    q = {x, y, z, w};
}

void AngleAxisToQuaternion(Quaternion& q, float a, float ax, float ay, float az)
{
    // Negated axis: the matrix of the result is the native rotation by a, RotX/RotY/RotZ for the coordinate axes.
    const float s = std::sin(a / 2.0f);
    q = {-ax * s, -ay * s, -az * s, std::cos(a / 2.0f)};
}

void MultiplyQuaternion(Quaternion& out, const Quaternion& a, const Quaternion& b)
{
    out = {a.w * b.x + a.x * b.w - a.y * b.z + a.z * b.y, a.w * b.y + a.x * b.z + a.y * b.w - a.z * b.x,
           a.w * b.z - a.x * b.y + a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

float QuaternionNorm(const Quaternion& q)
{
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    return static_cast<float>(std::sqrt(x * x + y * y + z * z + w * w));
}

void QuaternionNormalize(Quaternion& q)
{
    const float n = QuaternionNorm(q);
    if (n != 0.0f) q = {q.x / n, q.y / n, q.z / n, q.w / n};
}

void QuaternionToMatrix(_D3DMATRIX& m, const Quaternion& q)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m = IDENTITYMATRIX;
    m._11 = 1.0f - 2.0f * (y * y + z * z);
    m._22 = 1.0f - 2.0f * (z * z + x * x);
    m._33 = 1.0f - 2.0f * (x * x + y * y);
    m._12 = 2.0f * (x * y + z * w);
    m._21 = 2.0f * (x * y - z * w);
    m._13 = 2.0f * (x * z - y * w);
    m._31 = 2.0f * (x * z + y * w);
    m._23 = 2.0f * (y * z + x * w);
    m._32 = 2.0f * (y * z - x * w);
}

void MatrixToQuaternion(Quaternion& q, const _D3DMATRIX& m)
{
    const float t = m._11 + m._22 + m._33 + 1.0f;
    if (t > 0.0f) {
        const float s = static_cast<float>(0.5 / std::sqrt(static_cast<double>(t)));
        q = {(m._23 - m._32) * s, (m._31 - m._13) * s, (m._12 - m._21) * s, 0.25f / s};
    } else if (m._11 > m._22 && m._11 > m._33) {
        const float s = 2.0f * std::sqrt(1.0f + m._11 - m._22 - m._33);
        q = {s / 4.0f, (m._12 + m._21) / s, (m._13 + m._31) / s, (m._23 - m._32) / s};
    } else if (m._22 > m._33) {
        const float s = 2.0f * std::sqrt(1.0f + m._22 - m._11 - m._33);
        q = {(m._12 + m._21) / s, s / 4.0f, (m._23 + m._32) / s, (m._31 - m._13) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m._33 - m._11 - m._22);
        q = {(m._13 + m._31) / s, (m._23 + m._32) / s, s / 4.0f, (m._12 - m._21) / s};
    }
}

void QuaternionToEuler(_D3DVECTOR& e, const Quaternion& q)
{
    _D3DMATRIX m;
    QuaternionToMatrix(m, q);
    MatrixToEuler(e, m);
}

void Trackball(Quaternion& q, const _D3DVECTOR& p1, const _D3DVECTOR& p2)
{
    if (IsEqual(p1, p2)) {
        q = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    Quaternion a = {p1.x, p1.y, p1.z, 0.0f};
    Quaternion b = {p2.x, p2.y, p2.z, 0.0f};
    QuaternionNormalize(a);
    QuaternionNormalize(b);

    // The vector part of b * a is the cross product of the two directions: the turning axis.
    Quaternion r;
    MultiplyQuaternion(r, b, a);
    r.w = 0.0f;
    const float n = QuaternionNorm(r);
    _D3DVECTOR axis = {0.0f, 1.0f, 0.0f};
    if (n >= 0.001f) axis = {r.x / n, r.y / n, r.z / n};

    // Half the chord between the unit directions is the sine of half the angle between them.
    const Quaternion d = {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    const float h = std::min(QuaternionNorm(d) * 0.5f, 1.0f);
    q = {h * axis.x, h * axis.y, h * axis.z, std::cos(std::asin(h))};
}
