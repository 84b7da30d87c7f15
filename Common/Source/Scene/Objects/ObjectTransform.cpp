// Scene objects: the local transform, its pose at a keyframe frame, the user offset, the frame-0 values of the
// tracks and the box side that a direction points through.
//
// Sections: local matrix - user offset - frame-0 values - box side.
#include "SceneObject.h"

#include "KubMath.h"

namespace
{

// Degrees to radians in double precision with the full double pi, stored back as a float.
float ToRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * 3.141592653589793 / 180.0);
}

_D3DVECTOR TrackValue(const CKeyframes& track, uint16_t frame)
{
    return _D3DVECTOR{track.Value(frame, 0), track.Value(frame, 1), track.Value(frame, 2)};
}

} // namespace

// ---- Local matrix -------------------------------------------------------------------------------------------------

void kubObject::ComputeTransform(const _D3DVECTOR& pos, const _D3DVECTOR& rot, const _D3DVECTOR& scl,
                                 _D3DMATRIX& out) const
{
    // R = B * Rx * Ry * Rz; B turns a bone that asks for it by -90 degrees about X first.
    _D3DMATRIX r = IDENTITYMATRIX;
    if (kind == KUB_BONE && static_cast<const kubBone*>(this)->rotateX90 != 0) D3DUtil_SetRotateXMatrix(r, -1.5707964f);
    _D3DMATRIX axis;
    D3DUtil_SetRotateXMatrix(axis, ToRadians(rot.x));
    MultiplyMatrix(r, axis);
    D3DUtil_SetRotateYMatrix(axis, ToRadians(rot.y));
    MultiplyMatrix(r, axis);
    D3DUtil_SetRotateZMatrix(axis, ToRadians(rot.z));
    MultiplyMatrix(r, axis);

    // S * R * T(position + pivot): the scale acts first and the translation last.
    _D3DMATRIX m;
    D3DXMatrixScaling(&m, scl.x, scl.y, scl.z);
    MultiplyMatrix(m, r);
    _D3DMATRIX t;
    D3DXMatrixTranslation(&t, pos.x + pivot.x, pos.y + pivot.y, pos.z + pivot.z);
    MultiplyMatrix(out, m, t);
}

void kubObject::ComputeTransform(const _D3DVECTOR& pos, const _D3DVECTOR& rot, const _D3DVECTOR& scl)
{
    position = pos;
    rotation = rot;
    scale = scl;
    ComputeTransform(position, rotation, scale, localMatrix);
}

void kubObject::ComputeTransform(const _D3DVECTOR& pos, const _D3DVECTOR& rot, float uniformScale)
{
    ComputeTransform(pos, rot, _D3DVECTOR{uniformScale, uniformScale, uniformScale});
}

void kubObject::ComputeTransform()
{
    ComputeTransform(position, rotation, scale, localMatrix);
}

void kubObject::ComputeTransform(uint16_t frame, _D3DMATRIX& out) const
{
    // Objects without a track of their own keep their stored pose (files with animation leave the tracks of
    // unanimated objects empty).
    const _D3DVECTOR pos = positionTrack.Empty() ? position : TrackValue(positionTrack, frame);
    const _D3DVECTOR rot = rotationTrack.Empty() ? rotation : TrackValue(rotationTrack, frame);
    const _D3DVECTOR scl = scaleTrack.Empty() ? _D3DVECTOR{1, 1, 1} : TrackValue(scaleTrack, frame);
    ComputeTransform(pos, rot, scl, out);
}

// ---- User offset --------------------------------------------------------------------------------------------------

void kubObject::UpdateOffset(const _D3DVECTOR& pos, const _D3DVECTOR& rot, const _D3DVECTOR& scl)
{
    // The displacement the running animation has from its first frame survives the new base placement.
    _D3DVECTOR dP = animPosition;
    _D3DVECTOR dR = animRotation;
    _D3DVECTOR dS = animScale;
    offsetPosition = pos;
    offsetRotation = rot;
    offsetScale = scl;

    if (positionTrack.Empty()) {
        position = pos;
    } else {
        const _D3DVECTOR z = TrackValue(positionTrack, 0);
        SubtractVector(dP, z);
        AddVector(position, z, pos);
    }
    if (rotationTrack.Empty()) {
        rotation = rot;
    } else {
        const _D3DVECTOR z = TrackValue(rotationTrack, 0);
        SubtractVector(dR, z);
        AddVector(rotation, z, rot);
    }
    if (scaleTrack.Empty()) {
        scale = scl;
    } else {
        const _D3DVECTOR z = TrackValue(scaleTrack, 0);
        if (z.x != 0) dS.x /= z.x;
        if (z.y != 0) dS.y /= z.y;
        if (z.z != 0) dS.z /= z.z;
        MultVector(scale, z, scl);
    }

    zeroPosition = position;
    zeroRotation = rotation;
    zeroScale = scale;

    _D3DVECTOR newPosition, newRotation, newScale;
    AddVector(newPosition, position, dP);
    AddVector(newRotation, rotation, dR);
    MultVector(newScale, scale, dS);
    ComputeTransform(newPosition, newRotation, newScale);
}

// ---- Frame-0 values -----------------------------------------------------------------------------------------------

_D3DVECTOR kubObject::GetZeroFramePosition() const
{
    return positionTrack.Empty() ? _D3DVECTOR{0, 0, 0} : TrackValue(positionTrack, 0);
}

_D3DVECTOR kubObject::GetZeroFrameRotation() const
{
    return rotationTrack.Empty() ? _D3DVECTOR{0, 0, 0} : TrackValue(rotationTrack, 0);
}

_D3DVECTOR kubObject::GetZeroFrameScale() const
{
    return scaleTrack.Empty() ? _D3DVECTOR{1, 1, 1} : TrackValue(scaleTrack, 0);
}

// ---- Box side -----------------------------------------------------------------------------------------------------

int kubObject::GetSideToAlign(_D3DVECTOR& direction, int withTopAndBottom) const
{
    _D3DVECTOR extent;
    SubtractVector(extent, boxMax, boxMin);
    const _D3DVECTOR d = Normalize(extent);
    VectorNormalize(direction);

    const _D3DVECTOR corners[8] = {
        {-d.x, -d.y, -d.z}, {d.x, -d.y, -d.z}, {d.x, -d.y, d.z}, {-d.x, -d.y, d.z},
        {-d.x, d.y, -d.z},  {d.x, d.y, -d.z},  {d.x, d.y, d.z},  {-d.x, d.y, d.z},
    };
    static const int sides[6][4] = {
        {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {0, 1, 5, 4}, {3, 2, 1, 0}, {4, 5, 6, 7},
    };

    // The plane through the box centre (the origin here) and the edge a-b; its normal is cb x ca, normalised.
    const auto facesPlane = [&](int a, int b) {
        _D3DVECTOR n;
        CrossProduct(n, corners[b], corners[a]);
        if (Magnitude(n) < 0.001f) return true;
        return DotProduct(direction, Normalize(n)) >= 0;
    };

    const int sideCount = withTopAndBottom ? 6 : 4;
    for (int i = 0; i < sideCount; ++i) {
        const int* q = sides[i];
        bool accepted;
        if (withTopAndBottom)
            accepted =
                facesPlane(q[0], q[1]) && facesPlane(q[1], q[2]) && facesPlane(q[2], q[3]) && facesPlane(q[3], q[0]);
        else
            accepted = facesPlane(q[1], q[2]) && facesPlane(q[3], q[0]);
        if (accepted) return i;
    }
    return 6;
}
