// Matrix products, inversion, transposition and the three point transforms.
#include "KubMath.h"

#include <cmath>

void MultiplyMatrix(_D3DMATRIX& out, const _D3DMATRIX& a, const _D3DMATRIX& b)
{
    _D3DMATRIX r;
    // Row-vector convention: r = a·b, so a point transformed by the product goes through a first,
    // then b. Building r before assigning lets out alias a or b.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    out = r;
}

void MultiplyMatrix(_D3DMATRIX& m, const _D3DMATRIX& a)
{
    // Appends a: m becomes m·a, so a applies after the old m.
    MultiplyMatrix(m, m, a);
}

int InvertMatrix(_D3DMATRIX& out, const _D3DMATRIX& m)
{
    // The cofactors from the 2 x 2 determinants of the upper two rows (s) and the lower two rows (c),
    // written transposed: the adjugate.
    const float(&a)[4][4] = m.m;
    // s terms are the 2 x 2 minors of rows 0 and 1, and c terms those of rows 2 and 3, each
    // pairing two columns.
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1], s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3], s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3], s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1], c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3], c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3], c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];

    _D3DMATRIX adj;
    float(&r)[4][4] = adj.m;
    r[0][0] = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
    r[0][1] = -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3;
    r[0][2] = a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3;
    r[0][3] = -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3;
    r[1][0] = -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1;
    r[1][1] = a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1;
    r[1][2] = -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1;
    r[1][3] = a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1;
    r[2][0] = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
    r[2][1] = -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0;
    r[2][2] = a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0;
    r[2][3] = -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0;
    r[3][0] = -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0;
    r[3][1] = a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0;
    r[3][2] = -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0;
    r[3][3] = a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0;

    // The first column of m against the first row of the adjugate.
    const float det = m._11 * adj._11 + m._21 * adj._12 + m._31 * adj._13 + m._41 * adj._14;
    // With an exactly zero determinant, out receives the unscaled adjugate and 0 is returned.
    // Near-singular matrices still go through the division.
    if (det == 0.0f) {
        out = adj;
        return 0;
    }
    const float inv = 1.0f / det;
    // Adjugate divided by the determinant is the inverse.
    for (auto& row : r)
        for (float& v : row)
            v *= inv;
    out = adj;
    return 1;
}

void TransposeMatrix(_D3DMATRIX& out, const _D3DMATRIX& m)
{
    // The temporary lets out be the same matrix as m.
    _D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m.m[j][i];
    out = r;
}

void TransformVector(_D3DVECTOR& out, const _D3DVECTOR& p, const _D3DMATRIX& m)
{
    // p is a row vector with w taken as 1: the fourth row adds the translation, and the fourth
    // column is not used, so there is no perspective divide.
    out = {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
           p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

void TransformVector(_D3DVECTOR& p, const _D3DMATRIX& m)
{
    TransformVector(p, p, m);
}

void TransformCoord(_D3DVECTOR& out, const _D3DVECTOR& p, const _D3DMATRIX& m)
{
    // Homogeneous w from the fourth column. Example: _34 = 1, _44 = 0 and p.z = 2 give w = 2,
    // halving all three results; w = 0 yields infinities.
    const float w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
    _D3DVECTOR r;
    TransformVector(r, p, m);
    out = {r.x / w, r.y / w, r.z / w};
}

void TransformCoord(_D3DVECTOR& p, const _D3DMATRIX& m)
{
    TransformCoord(p, p, m);
}

void TransformNormal(_D3DVECTOR& out, const _D3DVECTOR& n, const _D3DMATRIX& m)
{
    // Only the upper 3 x 3 is applied, so translation has no effect on directions.
    out = {n.x * m._11 + n.y * m._21 + n.z * m._31, n.x * m._12 + n.y * m._22 + n.z * m._32,
           n.x * m._13 + n.y * m._23 + n.z * m._33};
}

void TransformNormal(_D3DVECTOR& n, const _D3DMATRIX& m)
{
    TransformNormal(n, n, m);
}

void NormalizeMatrix(_D3DMATRIX& m)
{
    // Clears the translation, then scales each of the first three rows to unit length, removing
    // per-axis scale. The fourth column is left unchanged.
    m._41 = m._42 = m._43 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float* row = m.m[i];
        const float len = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
        row[0] /= len;
        row[1] /= len;
        row[2] /= len;
    }
}

void MatrixReflect(_D3DMATRIX& out, const _D3DVECTOR& n, float d)
{
    // Reflection about the plane n·p + d = 0 with unit n: I - 2nnᵀ plus translation -2dn. Example:
    // n=(0,1,0), d=-1 (plane y=1) takes y=3 to 3·(1-2) + 2 = -1.
    const float v[3] = {n.x, n.y, n.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = (i == j ? 1.0f : 0.0f) - 2.0f * v[i] * v[j];
        out.m[i][3] = 0.0f;
        out.m[3][i] = -2.0f * d * v[i];
    }
    out._44 = 1.0f;
}

int IsScaleToZero(const _D3DMATRIX& m)
{
    for (int i = 0; i < 3; ++i) {
        const float* row = m.m[i];
        // Any of the first three rows shorter than 0.001 counts as collapsed to zero scale.
        if (std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]) < 0.001f) return 1;
    }
    return 0;
}
