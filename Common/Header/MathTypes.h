// Plain value types of the 3-D math library and the small records every subsystem shares.
// Conventions: row vectors (p' = p * M), matrices stored row by row with the translation in the fourth row,
// in a product a * b the transform a acts first. Angles are radians inside the math library.
#pragma once

#include <cstdint>

struct _D3DVECTOR {
    float x, y, z;
};

struct _D3DMATRIX {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

struct Quaternion {
    float x, y, z, w;
};

// The names the D3DX-style helpers take; the same layouts, passed without conversion.
using D3DXVECTOR3 = _D3DVECTOR;
using D3DXMATRIX = _D3DMATRIX;

// The constant identity matrix.
extern const _D3DMATRIX IDENTITYMATRIX;

// One texture coordinate pair.
struct TDLUV {
    float u, v;
};

// A pre-lit colour as three bytes (red, green, blue).
struct TDLRGB {
    uint8_t r, g, b;
};

// Rectangles and points in window pixels.
struct tagRECT {
    int32_t left, top, right, bottom;
};

struct tagPOINT {
    int32_t x, y;
};

// One member of an inverse-kinematics chain: the object, its joint position, its rotation before posing (degrees)
// and the turn accumulated while solving (radians, starts at zero).
struct IKData {
    int objectNumber = -1;
    _D3DVECTOR position{0, 0, 0};
    _D3DVECTOR rotation{0, 0, 0};
    _D3DVECTOR turn{0, 0, 0};

    IKData() = default;
    IKData(int object, const _D3DVECTOR& pos, const _D3DVECTOR& rot) : objectNumber(object), position(pos), rotation(rot)
    {
    }
};

static_assert(sizeof(_D3DVECTOR) == 12, "scene files and GPU arrays rely on 12-byte vectors");
static_assert(sizeof(_D3DMATRIX) == 64, "scene files and OpenGL rely on 64-byte matrices");
static_assert(sizeof(Quaternion) == 16, "four floats");
static_assert(sizeof(TDLUV) == 8, "two floats");
static_assert(sizeof(TDLRGB) == 3, "vertex records rely on 3-byte colours");
