// Rotation, transform and window-projection builders, the D3DX-named helpers and the decomposition of a
// matrix into position, Euler angles and scale.
//
// Sections: native rotations - projection - D3DX helpers and ComputeMatrix - decomposition.
#include "KubMath.h"

#include <cmath>

namespace
{

// kGimbal: |sin| above this is treated as ±1 in the Euler decomposition. kRadToDeg: degrees per
// radian.
constexpr double kPi = 3.141592653589793;
constexpr float kHalfPi = 1.5707964f;
constexpr double kGimbal = 0.99999;
constexpr float kRadToDeg = 57.29578f;

// Identity with the translation in the fourth row, matching the row-vector convention of
// TransformVector.
void SetTranslation(_D3DMATRIX& m, float x, float y, float z)
{
    m = IDENTITYMATRIX;
    m._41 = x;
    m._42 = y;
    m._43 = z;
}

} // namespace

// ---- Native rotations ---------------------------------------------------------------------------------------------

void D3DUtil_SetRotateXMatrix(_D3DMATRIX& m, float a)
{
    const float c = std::cos(a), s = std::sin(a);
    m = IDENTITYMATRIX;
    m._22 = c;
    // With row vectors, y goes to (c, -s) in y, z: the sign sits opposite the D3DX layout, so the
    // native rotation by a equals the D3DX rotation by -a. The D3DXMatrixRotation wrappers negate
    // for this reason.
    m._23 = -s;
    m._32 = s;
    m._33 = c;
}

void D3DUtil_SetRotateYMatrix(_D3DMATRIX& m, float a)
{
    const float c = std::cos(a), s = std::sin(a);
    m = IDENTITYMATRIX;
    m._11 = c;
    m._13 = s;
    m._31 = -s;
    m._33 = c;
}

void D3DUtil_SetRotateZMatrix(_D3DMATRIX& m, float a)
{
    const float c = std::cos(a), s = std::sin(a);
    m = IDENTITYMATRIX;
    m._11 = c;
    m._12 = -s;
    m._21 = s;
    m._22 = c;
}

void D3DUtil_SetRotateXYZMatrix(_D3DMATRIX& m, const _D3DVECTOR& angles, float f)
{
    _D3DMATRIX rx, ry, rz;
    // f scales all three angles before use. In row order the product applies X first, then Y, then
    // Z.
    D3DUtil_SetRotateXMatrix(rx, f * angles.x);
    D3DUtil_SetRotateYMatrix(ry, f * angles.y);
    D3DUtil_SetRotateZMatrix(rz, f * angles.z);
    MultiplyMatrix(m, rx, ry);
    MultiplyMatrix(m, rz);
}

void D3DUtil_SetRotateCenterMatrix(_D3DMATRIX& m, const _D3DVECTOR& angles, const _D3DVECTOR& centre, float f)
{
    _D3DMATRIX rot, to, back;
    D3DUtil_SetRotateXYZMatrix(rot, angles, f);
    SetTranslation(to, -centre.x, -centre.y, -centre.z);
    SetTranslation(back, centre.x, centre.y, centre.z);
    // Moves the centre to the origin, rotates, then moves it back, so the centre stays fixed.
    MultiplyMatrix(m, to, rot);
    MultiplyMatrix(m, back);
}

// ---- Projection ---------------------------------------------------------------------------------------------------

int D3DUtil_SetProjectionMatrix(_D3DMATRIX& out, const _D3DMATRIX& a, const _D3DMATRIX& b, const _D3DMATRIX& c,
                                const int viewport[4])
{
    // The viewport is x, y, width, height in pixels.
    const float x = static_cast<float>(viewport[0]);
    const float y = static_cast<float>(viewport[1]);
    const float width = static_cast<float>(viewport[2]);
    const float height = static_cast<float>(viewport[3]);

    // Device coordinates to window pixels, y downwards, depth -1..1 to 0..1.
    _D3DMATRIX v = {};
    v._11 = width * 0.5f;
    v._22 = -height * 0.5f;
    v._33 = 0.5f;
    // Example: width 640 at x 0 maps device x -1 to 0 and +1 to 640. Height is negated so that
    // device y +1 lands on the top row y.
    v._41 = x + width * 0.5f;
    v._42 = y + height * 0.5f;
    v._43 = 0.5f;
    v._44 = 1.0f;

    _D3DMATRIX r;
    // a, then b, then c, then the viewport map, in row-vector order. The function always returns
    // 0.
    MultiplyMatrix(r, a, b);
    MultiplyMatrix(r, c);
    MultiplyMatrix(out, r, v);
    return 0;
}

int D3DUtil_SetUnProjectionMatrix(_D3DMATRIX& out, const _D3DMATRIX& a, const _D3DMATRIX& b, const _D3DMATRIX& c,
                                  const int viewport[4])
{
    _D3DMATRIX projection;
    D3DUtil_SetProjectionMatrix(projection, a, b, c, viewport);
    // Inverting the whole chain takes window x, y and depth 0..1 back to the space before a;
    // points need TransformCoord because the result carries a w.
    InvertMatrix(out, projection);
    return 0;
}

// ---- D3DX helpers and ComputeMatrix -------------------------------------------------------------------------------

float D3DXToRadian(float degrees)
{
    // Uses 3.141592f, so 180 degrees gives 3.141592 rather than the float nearest pi.
    return degrees / 180.0f * 3.141592f;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* m)
{
    *m = IDENTITYMATRIX;
    return m;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* m, float x, float y, float z)
{
    SetTranslation(*m, x, y, z);
    return m;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* m, float x, float y, float z)
{
    *m = IDENTITYMATRIX;
    m->_11 = x;
    m->_22 = y;
    m->_33 = z;
    return m;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* m, float a)
{
    // Negated angle: gives the D3DX sense of rotation from the native builder.
    D3DUtil_SetRotateXMatrix(*m, -a);
    return m;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* m, float a)
{
    D3DUtil_SetRotateYMatrix(*m, -a);
    return m;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* m, float a)
{
    D3DUtil_SetRotateZMatrix(*m, -a);
    return m;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    MultiplyMatrix(*out, *a, *b);
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* p, const D3DXMATRIX* m)
{
    // Goes through TransformVector, so no divide by w is done.
    TransformVector(*out, *p, *m);
    return out;
}

D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = {a->x < b->x ? a->x : b->x, a->y < b->y ? a->y : b->y, a->z < b->z ? a->z : b->z};
    return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    *out = {b->x > a->x ? b->x : a->x, b->y > a->y ? b->y : a->y, b->z > a->z ? b->z : a->z};
    return out;
}

void ComputeMatrix(D3DXMATRIX* out, const D3DXVECTOR3* rotation, const D3DXVECTOR3* position, const D3DXVECTOR3* scale,
                   const D3DXVECTOR3* pivot)
{
    // rotation, position and scale must not be null. A null pivot starts from identity and skips
    // the translation back.
    D3DXMATRIX m, step;
    if (pivot)
        D3DXMatrixTranslation(&m, -pivot->x, -pivot->y, -pivot->z);
    else
        D3DXMatrixIdentity(&m);
    // Angles are in degrees. Row order: Y, then X, then Z, then scale, then pivot back, then
    // position.
    MultiplyMatrix(m, *D3DXMatrixRotationY(&step, D3DXToRadian(rotation->y)));
    MultiplyMatrix(m, *D3DXMatrixRotationX(&step, D3DXToRadian(rotation->x)));
    MultiplyMatrix(m, *D3DXMatrixRotationZ(&step, D3DXToRadian(rotation->z)));
    MultiplyMatrix(m, *D3DXMatrixScaling(&step, scale->x, scale->y, scale->z));
    if (pivot) MultiplyMatrix(m, *D3DXMatrixTranslation(&step, pivot->x, pivot->y, pivot->z));
    MultiplyMatrix(m, *D3DXMatrixTranslation(&step, position->x, position->y, position->z));
    *out = m;
}

void ComputeMatrix(_D3DMATRIX& out, const _D3DVECTOR& rotation, const _D3DVECTOR& position, const _D3DVECTOR& scale,
                   const _D3DVECTOR& pivot)
{
    // Passes pivot's address, so the pivot branch always runs for this overload.
    ComputeMatrix(&out, &rotation, &position, &scale, &pivot);
}

void ComputeMatrix(_D3DMATRIX& out, const _D3DVECTOR& rotation, const _D3DVECTOR& position, float s,
                   const _D3DVECTOR& pivot)
{
    // Uniform scale s on all three axes.
    const _D3DVECTOR scale = {s, s, s};
    ComputeMatrix(&out, &rotation, &position, &scale, &pivot);
}

// ---- Decomposition ------------------------------------------------------------------------------------------------

namespace
{

// The upper 3 x 3 elements the Euler steps read, already divided by the row lengths where the caller wants that.
struct RotationElements {
    // m11, m12, m13, m22, m23, m32, m33 are the elements of those positions.
    float m11, m12, m13, m22, m23, m32, m33;
};

// Inverts RotX(x) * RotY(y) * RotZ(z); y may leave -pi/2..pi/2 so that cos y carries the sign of m11.
_D3DVECTOR EulerFromElements(const RotationElements& r)
{
    // |m13| near 1: y is ±pi/2, x and z turn about the same axis, so z is set to 0 and x takes the
    // whole angle from m32 and m22.
    if (r.m13 < -kGimbal) return {std::atan2(r.m32, r.m22), -kHalfPi, 0.0f};
    if (r.m13 > kGimbal) return {std::atan2(r.m32, r.m22), kHalfPi, 0.0f};

    float y = std::asin(r.m13);
    // When m11 < 0, the other y with the same sine is taken so that cos y is negative. Example:
    // m13 = 0.5 gives y = pi - pi/6 = 5pi/6.
    if (r.m11 < 0.0f) y = static_cast<float>(r.m13 > 0.0f ? kPi - y : -kPi - y);
    const float c = std::cos(y);
    // Dividing by c, which may be negative, restores the signs of sin x and cos x for atan2.
    const float x = std::atan2(-r.m23 / c, r.m33 / c);
    const float s = -r.m12 / c;
    float z;
    // s is sin z; values pushed past ±kGimbal by rounding are clamped to ±pi/2 before asin.
    if (s < -kGimbal)
        z = -kHalfPi;
    else if (s > kGimbal)
        z = kHalfPi;
    else
        z = std::asin(s);
    return {x, y, z};
}

} // namespace

void MatrixToEuler(_D3DVECTOR& e, const _D3DMATRIX& m)
{
    // The raw elements are passed, so the rows are expected to have unit length already;
    // ResolveMatrix divides first.
    e = EulerFromElements({m._11, m._12, m._13, m._22, m._23, m._32, m._33});
}

void RotFromMatrix(_D3DVECTOR& e, const _D3DMATRIX& m)
{
    MatrixToEuler(e, m);
    // Converted to degrees.
    ScaleVector(e, kRadToDeg);
}

void ResolveMatrix(_D3DVECTOR& position, _D3DVECTOR& rotation, _D3DVECTOR& scale, const _D3DMATRIX& m)
{
    // Each row's length is that axis's scale. It is never negative, so a mirroring matrix still
    // yields a positive scale.
    const float sx = std::sqrt(m._11 * m._11 + m._12 * m._12 + m._13 * m._13);
    const float sy = std::sqrt(m._21 * m._21 + m._22 * m._22 + m._23 * m._23);
    const float sz = std::sqrt(m._31 * m._31 + m._32 * m._32 + m._33 * m._33);
    position = {m._41, m._42, m._43};
    scale = {sx, sy, sz};
    // Each element is divided by the length of its own row before the Euler step.
    rotation = EulerFromElements({m._11 / sx, m._12 / sx, m._13 / sx, m._22 / sy, m._23 / sy, m._32 / sz, m._33 / sz});
    ScaleVector(rotation, kRadToDeg);
}
