// Vector arithmetic on _D3DVECTOR.
#include "KubMath.h"

#include <cmath>

void SetVector(_D3DVECTOR& v, float s)
{
    // All three components set to s.
    v = {s, s, s};
}

void SetVector(_D3DVECTOR& v, float x, float y, float z)
{
    v = {x, y, z};
}

void AddVector(_D3DVECTOR& v, const _D3DVECTOR& a)
{
    // The in-place overloads forward to the three-argument forms. Those build the result before
    // assigning, so out may alias either input.
    AddVector(v, v, a);
}

void AddVector(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    out = {a.x + b.x, a.y + b.y, a.z + b.z};
}

void SubtractVector(_D3DVECTOR& v, const _D3DVECTOR& a)
{
    SubtractVector(v, v, a);
}

void SubtractVector(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    out = {a.x - b.x, a.y - b.y, a.z - b.z};
}

void ScaleVector(_D3DVECTOR& out, const _D3DVECTOR& v, float s)
{
    out = {v.x * s, v.y * s, v.z * s};
}

void MultVector(_D3DVECTOR& v, const _D3DVECTOR& a)
{
    MultVector(v, v, a);
}

void MultVector(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    // Component-wise product, not a dot or cross product.
    out = {a.x * b.x, a.y * b.y, a.z * b.z};
}

void DivideVector(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    // Component-wise quotient; a zero component in b yields an infinity or NaN in that slot.
    out = {a.x / b.x, a.y / b.y, a.z / b.z};
}

void CrossProduct(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float DotProduct(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Magnitude(const _D3DVECTOR& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void VectorNormalize(_D3DVECTOR& v)
{
    const float len = Magnitude(v);
    // A zero-length vector is left unchanged, not divided.
    if (len != 0.0f) v = {v.x / len, v.y / len, v.z / len};
}

_D3DVECTOR Normalize(const _D3DVECTOR& v)
{
    // Returns a normalized copy; v itself is untouched.
    _D3DVECTOR r = v;
    VectorNormalize(r);
    return r;
}

int IsEqualError(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    const float eps = 0.001f;
    // Equal when every component differs by strictly less than 0.001.
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

