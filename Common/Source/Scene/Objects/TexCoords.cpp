// Texture coordinate generation from mapping records.
// Sections: helpers, rotation and angle, per-vertex coordinates (CalcUV), per-corner coordinates (CalcUV2), seam.
#include "TexCoords.h"

#include "KubMath.h"

#include <cfloat>
#include <cmath>

// ---- Helpers -------------------------------------------------------------------------------------------------------

namespace
{

// Used only by the per-vertex generator; its angles are in degrees and turn into radians through
// this value.
constexpr double kPi = 3.141592653589793;
// One turn as the per-corner generator divides by it.
constexpr float kTurn = 6.283184f;

float OneIfZero(float f)
{
    // Negative zero also compares equal to 0.0f, so it becomes 1 as well; callers wrap scales and
    // aspects in this so that they can divide by them.
    return f == 0.0f ? 1.0f : f;
}

// A 32-bit size as a float, high half and low half apart.
float SizeAsFloat(uint32_t size)
{
    // Each 16-bit half is exact in a float, so only the final sum rounds; for example 0x00010005
    // gives 1 x 65536 + 5 = 65541.
    return float(size >> 16) * 65536.0f + float(size & 0xFFFF);
}

// Returns null for any other pair; CalcUV2 rejects pairs outside TexPairBase to TexPairBump before
// it writes through the result.
TDLUV* PairOf(INDEX& corner, int32_t pair)
{
    switch (pair) {
    case TexPairBase:
        return &corner.baseUV;
    case TexPairLightMap:
        return &corner.lightMapUV;
    case TexPairSpecular:
        return &corner.specularUV;
    case TexPairBump:
        return &corner.bumpUV;
    default:
        return nullptr;
    }
}

// Angle of a point around the y axis, in turns.
float TurnsAround(const _D3DVECTOR& q)
{
    // Measured from +z towards +x, so the result lies within about -0.5 to 0.5; for example q =
    // (1, 0, 0) gives atan2(1, 0) / kTurn, about 0.25.
    return static_cast<float>(std::atan2(double(q.x), double(q.z)) / double(kTurn));
}

// Elevation of a point seen from the pivot, in turns (negative upwards). The pivot itself counts as level, and
// rounding cannot push the sine outside -1..1.
float TurnsUp(const _D3DVECTOR& q)
{
    const double length = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (!(length > 0.0)) return 0.0f;
    const double sine = std::fmax(-1.0, std::fmin(1.0, q.y / length));
    // A point straight above the pivot, (0, 1, 0), gives asin(1) / -kTurn, about -0.25.
    return static_cast<float>(std::asin(sine) / -double(kTurn));
}

} // namespace

// ---- Rotation and angle --------------------------------------------------------------------------------------------

void MatCalcYxz(float m[9], float ax, float ay, float az)
{
    // The y and z angles are negated before use, and all three arrive in degrees; for example ax =
    // 90 gives a = pi / 2.
    const double a = kPi * ax / 180.0, b = -kPi * ay / 180.0, c = -kPi * az / 180.0;
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c),
                 cc = std::cos(c);
    // The nine values are a 3 x 3 matrix by rows; CalcUV takes the dot product of each row with
    // the point, so m[6] to m[8] give its third coordinate, and m[7] depends only on ax.
    m[0] = float(cb * cc - sb * sa * sc);
    m[1] = float(ca * sc);
    m[2] = float(sb * cc + sa * sc * cb);
    m[3] = float(-cb * sc - sb * sa * cc);
    m[4] = float(cc * ca);
    m[5] = float(-sc * sb + sa * cc * cb);
    m[6] = float(-ca * sb);
    m[7] = float(-sa);
    m[8] = float(cb * ca);
}

float ArcTan2(float y, float x)
{
    // A zero x returns a quarter turn in radians, with y = 0 counted as positive, so (0, 0) gives
    // +1.5707964.
    if (x == 0.0f) return y >= 0.0f ? 1.5707964f : -1.5707964f;
    const float r = std::atan(y / x);
    if (x >= 0.0f) return r;
    // For negative x the half turn moves the result into -pi..pi; for example y = 1, x = -1 gives
    // atan(-1) + pi = 3pi/4.
    return static_cast<float>(y < 0.0f ? r - kPi : r + kPi);
}

// ---- Per-vertex coordinates ----------------------------------------------------------------------------------------

int32_t CalcUV(const KUBMAP& map, const _D3DVECTOR* vertices, uint32_t count, TDLUV* out)
{
    // Mappings above 2 leave out untouched, and 0 is returned either way.
    if (map.mapping > 2) return 0;
    const float s1 = OneIfZero(map.scale1), asp = OneIfZero(map.aspect), s2 = OneIfZero(map.scale2);
    const float w = SizeAsFloat(map.width), h = SizeAsFloat(map.height);
    const float cx = map.centre[0], cy = map.centre[1], cz = map.centre[2];
    float m[9];
    MatCalcYxz(m, map.angles[0], map.angles[1], map.angles[2]);

    // These per-map factors are hoisted out of the vertex loop; planarV below uses them for
    // mappings 0 and 1.
    const float kv = s2 / s1 * asp / map.repeatV;
    const float vOffset = (160.0f - map.offsetV) / s1 * asp / map.repeatV;
    const float uOffset = (map.offsetU - 160.0f) / s1 / asp / map.repeatU;
    // The wrap-around projections turn an angle into a share of the image width (or height).
    auto share = [asp](float angle, double turn) { return ((double(angle) / double(asp * asp) - kPi) + kPi) / turn; };

    for (uint32_t i = 0; i < count; ++i) {
        const _D3DVECTOR& v = vertices[i];
        // z is mirrored before the centre is subtracted, so each vertex is rotated about the map's
        // centre.
        const float px = v.x - cx, py = v.y - cy, pz = -v.z - cz;
        const float a = px * m[0] + py * m[1] + pz * m[2] + cx + map.shiftU;
        const float b = px * m[3] + py * m[4] + pz * m[5] + cy + map.shiftV;
        const float c = px * m[6] + py * m[7] + pz * m[8] + cy + map.shiftV; // the third row adds cy as well
        const float planarV = (vOffset - b * kv) / h;
        // Mapping 0 takes u straight from a, mapping 1 takes u from the angle of (a, c), and
        // mapping 2 takes both u and v from angles.
        switch (map.mapping) {
        case 0:
            out[i] = {(a * s2 / s1 / asp / map.repeatU - uOffset) / w, planarV};
            break;
        case 1:
            out[i] = {(float(share(ArcTan2(a * s2, c * s2), 2 * kPi) * w) - uOffset) / w, planarV};
            break;
        default: {
            const float across = ArcTan2(a * s2, c * s2), up = ArcTan2(b * kv, c * s2);
            const float v2 = float(share(up, -2 * kPi)) * (h / asp) * map.repeatV;
            out[i] = {(float(share(across, 2 * kPi) * w) - uOffset) / w, (v2 + vOffset) / h};
        }
        }
    }
    return 0;
}

// ---- Per-corner coordinates ----------------------------------------------------------------------------------------

int32_t CalcUV2(const KUBMAP& map, const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t faceCount,
                _D3DVECTOR scale, int32_t pair)
{
    // A rejected map or pair leaves every corner unchanged.
    if (map.mapping > 2 || pair < TexPairBase || pair > TexPairBump) return 0;
    // Anything neither planar nor spherical is mapping 1 here.
    const bool planar = map.mapping == 0, spherical = map.mapping == 2;

    // The mapped image's extent in scene units.
    const float asp = OneIfZero(map.aspect), s1 = OneIfZero(map.scale1), s2 = map.scale2;
    const float w = SizeAsFloat(map.width), h = SizeAsFloat(map.height);
    const float wm = OneIfZero(w * map.repeatU * s1 * asp);
    // A non-zero spare replaces the 1 / asp factor; for example h = 256, repeatV = 1, s1 = 1, asp
    // = 2 and spare = 0 give hm = 128.
    const float hm = OneIfZero(map.spare == 0.0f ? h * map.repeatV * s1 / asp : h * map.repeatV * s1 * map.spare);

    const _D3DVECTOR rotation{map.angles[0], map.angles[1], map.angles[2]};
    const _D3DVECTOR position{map.shiftU, map.shiftV, 0.0f};
    const _D3DVECTOR pivot{map.centre[0], map.centre[1], planar ? -map.centre[2] : map.centre[2]};
    const _D3DVECTOR scaled{scale.x * s2, scale.y * s2, scale.z * s2};

    // The mesh's extent after the placement; a flat mesh (zero extent) is measured as 1 so that nothing divides
    // by zero.
    _D3DMATRIX placement;
    // Built with scale 1, so the bounds measure the placed mesh before scaling.
    ComputeMatrix(placement, rotation, position, 1.0f, pivot);
    _D3DVECTOR lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const _D3DVECTOR p{vertices[i].x, vertices[i].y, -vertices[i].z};
        _D3DVECTOR t;
        D3DXVec3TransformCoord(&t, &p, &placement);
        D3DXVec3Minimize(&lo, &lo, &t);
        D3DXVec3Maximize(&hi, &hi, &t);
    }
    // With no vertices lo stays above hi; resetting both to zero lets OneIfZero turn the extents
    // into 1.
    if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z) lo = hi = {0, 0, 0};
    const float bw = OneIfZero(hi.x - lo.x), bh = OneIfZero(hi.y - lo.y);

    const float fu0 = (160.0f - (wm / 2 + map.offsetU)) / wm;
    const float fv0 = (160.0f - (hm / 2 + map.offsetV)) / hm;
    _D3DMATRIX m2;
    ComputeMatrix(m2, rotation, position, scaled, pivot);
    const float vSpan = (hm / (s2 * bh)) * s2;

    for (uint32_t f = 0; f < faceCount; ++f) {
        INDEX* face = corners + 3 * size_t(f);
        // Corners must hold 3 x faceCount entries; a face naming a vertex outside the array keeps
        // its old coordinates.
        if (face[0].vertex >= vertexCount || face[1].vertex >= vertexCount || face[2].vertex >= vertexCount) continue;
        float u[3], v[3];
        for (int k = 0; k < 3; ++k) {
            const _D3DVECTOR& vertex = vertices[face[k].vertex];
            const _D3DVECTOR p{vertex.x, vertex.y, planar ? vertex.z : -vertex.z};
            _D3DVECTOR q;
            D3DXVec3TransformCoord(&q, &p, &m2);
            if (planar) {
                // With s2 and bw cancelling this is q.x / wm plus the offset, so q.x = 0 gives fu0
                // + 0.5.
                u[k] = (q.x / bw) / ((wm / (bw * s2)) * s2) + fu0 + 0.5f;
                v[k] = -(q.y / bh) / (s2 * (hm / (s2 * bh))) + fv0 + 0.5f;
            } else {
                u[k] = TurnsAround(q);
                v[k] = spherical ? TurnsUp(q) : -(q.y / bh) / vSpan + fv0 + 0.5f;
            }
        }
        if (!planar) {
            // The seam is mended while u is still in turns, before scaling, so a face that crosses
            // the wrap gets neighbouring values rather than ones about a whole turn apart.
            MendSeam(u);
            for (float& value : u)
                value = (value + fu0) / asp + 0.5f;
            if (spherical) {
                MendSeam(v);
                for (float& value : v)
                    value = (value + fv0) / ((hm / (s2 * bh)) * 0.5f) + 0.5f;
            }
        }
        // Only the requested pair of each corner is written.
        for (int k = 0; k < 3; ++k)
            *PairOf(face[k], pair) = {u[k], v[k]};
    }
    return 0;
}

int32_t CalcUV2(const KUBMAP& map, const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t faceCount,
                float scale, int32_t pair)
{
    // A uniform scale, applied the same way on all three axes.
    return CalcUV2(map, vertices, vertexCount, corners, faceCount, _D3DVECTOR{scale, scale, scale}, pair);
}

// ---- Seam ----------------------------------------------------------------------------------------------------------

void MendSeam(float a[3])
{
    // The copies keep every test on the values as they were before any 1 is added; the first pair
    // more than half apart decides which values are raised. For example {0.45, -0.45, 0.4} becomes
    // {0.45, 0.55, 0.4}.
    const float a0 = a[0], a1 = a[1], a2 = a[2];
    if (a0 - a1 > 0.5f) {
        a[1] += 1;
        if (a0 - a2 > 0.5f) a[2] += 1;
    } else if (a1 - a2 > 0.5f) {
        a[2] += 1;
        if (a1 - a0 > 0.5f) a[0] += 1;
    } else if (a2 - a0 > 0.5f) {
        a[0] += 1;
        if (a2 - a1 > 0.5f) a[1] += 1;
    } else if (a1 - a0 > 0.5f) {
        a[0] += 1;
    } else if (a2 - a1 > 0.5f) {
        a[1] += 1;
    } else if (a0 - a2 > 0.5f) {
        a[2] += 1;
    }
}
