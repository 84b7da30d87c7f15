// The 3-D math library: free functions on the plain values of MathTypes.h.
// Conventions (see MathTypes.h): row vectors p' = p * M, translation in the fourth row, a * b applies a first,
// radians unless a function says degrees. Nothing allocates or throws. Results: 1 success / true, 0 failure / false.
// Outputs may alias inputs everywhere: each result is computed in full before it is written.
//
// Sections: vectors - matrices - rotation, transform and projection builders - D3DX-named helpers -
// decomposition - quaternions - scalar helpers - intersection, plane and angle tests.
#pragma once

#include "MathTypes.h"

// ---- Vectors ------------------------------------------------------------------------------------------------------
void SetVector(_D3DVECTOR& v, float s); // (s, s, s)
void SetVector(_D3DVECTOR& v, float x, float y, float z);
void AddVector(_D3DVECTOR& v, const _D3DVECTOR& a);                             // v += a
void AddVector(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b);      // out = a + b
void SubtractVector(_D3DVECTOR& v, const _D3DVECTOR& a);                        // v -= a
void SubtractVector(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b); // out = a - b
// v *= s; in line with the box and equality tests below: model building runs them for every vertex of a file.
inline void ScaleVector(_D3DVECTOR& v, float s)
{
    v.x *= s;
    v.y *= s;
    v.z *= s;
}
void ScaleVector(_D3DVECTOR& out, const _D3DVECTOR& v, float s);                // out = v * s
void MultVector(_D3DVECTOR& v, const _D3DVECTOR& a);                            // per-component product
void MultVector(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b);
void DivideVector(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b); // per component, no zero test
void CrossProduct(_D3DVECTOR& out, const _D3DVECTOR& a, const _D3DVECTOR& b);
float DotProduct(const _D3DVECTOR& a, const _D3DVECTOR& b);
float Magnitude(const _D3DVECTOR& v);
void VectorNormalize(_D3DVECTOR& v);                        // a vector of length exactly 0 stays as it is
_D3DVECTOR Normalize(const _D3DVECTOR& v);                  // normalised copy; length exactly 0 gives v back
int IsEqualError(const _D3DVECTOR& a, const _D3DVECTOR& b); // every component differs by less than 0.001

// All three components exactly equal.
inline int IsEqual(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Grows a box minimum.
inline void GetMinimumVector(_D3DVECTOR& v, const _D3DVECTOR& a)
{
    if (a.x < v.x) v.x = a.x;
    if (a.y < v.y) v.y = a.y;
    if (a.z < v.z) v.z = a.z;
}

// Grows a box maximum.
inline void GetMaximumVector(_D3DVECTOR& v, const _D3DVECTOR& a)
{
    if (a.x > v.x) v.x = a.x;
    if (a.y > v.y) v.y = a.y;
    if (a.z > v.z) v.z = a.z;
}

// ---- Matrices -----------------------------------------------------------------------------------------------------
void MultiplyMatrix(_D3DMATRIX& out, const _D3DMATRIX& a, const _D3DMATRIX& b); // out = a * b
void MultiplyMatrix(_D3DMATRIX& m, const _D3DMATRIX& a);                        // m = m * a
// Inverse by cofactors: 1, or 0 when the determinant is exactly 0 (out then holds the unscaled adjugate).
int InvertMatrix(_D3DMATRIX& out, const _D3DMATRIX& m);
void TransposeMatrix(_D3DMATRIX& out, const _D3DMATRIX& m);
void TransformVector(_D3DVECTOR& out, const _D3DVECTOR& p, const _D3DMATRIX& m); // p * m with translation, no w
void TransformVector(_D3DVECTOR& p, const _D3DMATRIX& m);
void TransformCoord(_D3DVECTOR& out, const _D3DVECTOR& p, const _D3DMATRIX& m); // (p * m) / w, w not tested
void TransformCoord(_D3DVECTOR& p, const _D3DMATRIX& m);
void TransformNormal(_D3DVECTOR& out, const _D3DVECTOR& n, const _D3DMATRIX& m); // upper-left 3 x 3 only
void TransformNormal(_D3DVECTOR& n, const _D3DMATRIX& m);
// Clears the translation and scales rows 1 to 3 to unit length (no zero test); the fourth column stays.
void NormalizeMatrix(_D3DMATRIX& m);
void MatrixReflect(_D3DMATRIX& out, const _D3DVECTOR& n, float d); // mirror in n . p + d = 0, n of unit length
int IsScaleToZero(const _D3DMATRIX& m); // 1 when one of the first three rows is shorter than 0.001

// ---- Rotation, transform and projection builders ------------------------------------------------------------------
void D3DUtil_SetRotateXMatrix(_D3DMATRIX& m, float a); // native layout: m23 = -sin a
void D3DUtil_SetRotateYMatrix(_D3DMATRIX& m, float a); // m13 = sin a
void D3DUtil_SetRotateZMatrix(_D3DMATRIX& m, float a); // m12 = -sin a
// m = RotX(f x) * RotY(f y) * RotZ(f z); f is 0.017453292 for degrees, 1 for radians.
void D3DUtil_SetRotateXYZMatrix(_D3DMATRIX& m, const _D3DVECTOR& angles, float f);
// The same rotation about a centre point: T(-centre) * RotXYZ * T(centre).
void D3DUtil_SetRotateCenterMatrix(_D3DMATRIX& m, const _D3DVECTOR& angles, const _D3DVECTOR& centre, float f);
// out = a * b * c * V; viewport is (x, y, width, height); V maps device coordinates to window pixels, y downwards,
// depth 0 to 1. Always answers 0.
int D3DUtil_SetProjectionMatrix(_D3DMATRIX& out, const _D3DMATRIX& a, const _D3DMATRIX& b, const _D3DMATRIX& c,
                                const int viewport[4]);
// The inverse of the above: window pixels and depth back to object space. Always answers 0.
int D3DUtil_SetUnProjectionMatrix(_D3DMATRIX& out, const _D3DMATRIX& a, const _D3DMATRIX& b, const _D3DMATRIX& c,
                                  const int viewport[4]);
// out = T(-pivot) * RY * RX * RZ * S(scale) * T(pivot) * T(position); rotation in degrees, D3DX layout.
// A null pivot leaves both pivot translations out.
void ComputeMatrix(D3DXMATRIX* out, const D3DXVECTOR3* rotation, const D3DXVECTOR3* position, const D3DXVECTOR3* scale,
                   const D3DXVECTOR3* pivot);
void ComputeMatrix(_D3DMATRIX& out, const _D3DVECTOR& rotation, const _D3DVECTOR& position, const _D3DVECTOR& scale,
                   const _D3DVECTOR& pivot);
void ComputeMatrix(_D3DMATRIX& out, const _D3DVECTOR& rotation, const _D3DVECTOR& position, float s,
                   const _D3DVECTOR& pivot);

// ---- D3DX-named helpers (each answers its output) -----------------------------------------------------------------
float D3DXToRadian(float degrees); // d / 180 * 3.141592
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* m);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* m, float x, float y, float z);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* m, float x, float y, float z);
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* m, float a); // the native rotation for -a
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* m, float a);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* m, float a);
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* p, const D3DXMATRIX* m); // no division
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);

// ---- Decomposition ------------------------------------------------------------------------------------------------
void MatrixToEuler(_D3DVECTOR& e, const _D3DMATRIX& m); // radians of RotX(x) * RotY(y) * RotZ(z)
void RotFromMatrix(_D3DVECTOR& e, const _D3DMATRIX& m); // the same in degrees
// position = fourth row, scale = lengths of rows 1 to 3, rotation = Euler degrees of the unscaled rows.
void ResolveMatrix(_D3DVECTOR& position, _D3DVECTOR& rotation, _D3DVECTOR& scale, const _D3DMATRIX& m);

// ---- Quaternions --------------------------------------------------------------------------------------------------
void SetQuaternion(Quaternion& q, float x, float y, float z, float w);
// (-axis sin(a/2), cos(a/2)); the axis is taken as given, not normalised.
void AngleAxisToQuaternion(Quaternion& q, float a, float ax, float ay, float az);
void MultiplyQuaternion(Quaternion& out, const Quaternion& a, const Quaternion& b); // rotation a first, then b
float QuaternionNorm(const Quaternion& q);
void QuaternionNormalize(Quaternion& q); // a norm of exactly 0 leaves q as it is
void QuaternionToMatrix(_D3DMATRIX& m, const Quaternion& q);
void MatrixToQuaternion(Quaternion& q, const _D3DMATRIX& m);
void QuaternionToEuler(_D3DVECTOR& e, const Quaternion& q);                // radians
void Trackball(Quaternion& q, const _D3DVECTOR& p1, const _D3DVECTOR& p2); // turns direction p1 into p2

// ---- Scalar helpers -----------------------------------------------------------------------------------------------
double cosinv(double v);       // arc cosine, accurate near +-1; 0 at or above 1, pi at or below -1
float Gauss(float x, float s); // exp(-0.5 (x / s)^2)

// ---- Intersection, plane and angle tests --------------------------------------------------------------------------
// The line o + t dir through triangle a-b-c from either side; t may be negative (callers compare it).
int intersect_triangle(const _D3DVECTOR& o, const _D3DVECTOR& dir, const _D3DVECTOR& a, const _D3DVECTOR& b,
                       const _D3DVECTOR& c, float& t);
// As above, only when dir points against (b - a) x (c - a).
int intersect_fronttriangle(const _D3DVECTOR& o, const _D3DVECTOR& dir, const _D3DVECTOR& a, const _D3DVECTOR& b,
                            const _D3DVECTOR& c, float& t);
// The ray passes within 5.0 units of segment a-b; t the ray parameter of the closest approach.
int intersect_line(const _D3DVECTOR& o, const _D3DVECTOR& dir, const _D3DVECTOR& a, const _D3DVECTOR& b, float& t);
int isinvolved3(const _D3DVECTOR& p, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c); // strictly in
int isinvolved4(const _D3DVECTOR& p, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c,
                const _D3DVECTOR& d); // strictly inside the convex quadrilateral
// The segment a-b comes within the radius of the centre; r2 is the SQUARED radius.
int cutsphere(const _D3DVECTOR& centre, float r2, const _D3DVECTOR& a, const _D3DVECTOR& b);
int insphere(const _D3DVECTOR& centre, float r, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c);
// The plane n . p + d = 0 through a, b, c (n of unit length); 0 for collinear points (n zero, d untouched).
int PlaneFromPoints(_D3DVECTOR& n, float& d, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c);
// Foot f of the perpendicular from p onto the line a-b, its (unclamped) line parameter t and the distance.
void GetFoot(_D3DVECTOR& f, float& t, float& dist, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& p);
// Writes the unit normal of (b - a) x (c - a) (zero for a degenerate triangle) and answers the triangle's area.
float GetNormalVector(_D3DVECTOR& n, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c);
// Heading (y) and pitch (x) in degrees, each in 0..360, of the direction from one point to another; z = 0.
void GetRotationAngle(_D3DVECTOR& e, const _D3DVECTOR& from, const _D3DVECTOR& to);
void ClampAngle(float& a);            // degrees into 0..360 by one addition or subtraction of 360
void ClampAngle(_D3DVECTOR& a);       // each component
void SnapValue(float& v, float step); // nearest multiple of step, halves away from zero
void SnapTo90(float& a, float tol);   // degrees to a multiple of 90 when within tol of it
void SnapTo90(_D3DVECTOR& a, float tol);
