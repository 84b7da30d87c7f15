// Placing one object flush against a side of the selection: the sides that face each other, then the pose that
// puts the object's box against the selection's box on that side.

#include "QenPlyr.h"

#include <cmath>

#include "KubMath.h"
#include "SceneObject.h"

namespace
{

// Outward normals of the box sides 0 +x, 1 +z, 2 -x, 3 -z, 4 bottom, 5 top.
const _D3DVECTOR kSideNormals[6] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {0, 1, 0}};

bool Vertical(int side)
{
    return side >= 0 && side <= 3;
}

bool Flat(int side)
{
    return side == 4 || side == 5;
}

// The side of object's box that the origin of the other frame faces; from: that frame's matrix into object's frame.
int FacingSide(const kubObject& object, const _D3DMATRIX& from, int withTopAndBottom)
{
    _D3DVECTOR direction{0, 0, 0};
    TransformCoord(direction, from);
    return object.GetSideToAlign(direction, withTopAndBottom);
}

} // namespace

void CQenPlyr::GetPosRotForAlign(_D3DVECTOR& position, _D3DVECTOR& rotation, int selectionSide, int targetSide,
                                 kubObject* target)
{
    kubObject* s = edit.selected;
    if (!s || !target || selectionSide < 0 || selectionSide > 5 || targetSide < 0 || targetSide > 5) return;
    _D3DMATRIX world, inverse = IDENTITYMATRIX;
    GetWorldTransform(world, s);
    InvertMatrix(inverse, world);

    if (Vertical(selectionSide)) {
        _D3DMATRIX normals;
        TransposeMatrix(normals, inverse);
        _D3DVECTOR facing{-kSideNormals[selectionSide].x, -kSideNormals[selectionSide].y,
                          -kSideNormals[selectionSide].z};
        TransformNormal(facing, normals);
        VectorNormalize(facing);
        Quaternion q;
        Trackball(q, kSideNormals[targetSide], facing);
        _D3DMATRIX turn;
        QuaternionToMatrix(turn, q);
        RotFromMatrix(rotation, turn);
    } else {
        rotation = s->offsetRotation;
    }

    // The target's box, turned and placed at the selection's position, in the selection's frame.
    _D3DVECTOR tMin{0, 0, 0}, tMax{0, 0, 0}, sMin{0, 0, 0}, sMax{0, 0, 0};
    GetObjectBox(target, tMin, tMax, 0);
    _D3DMATRIX placed, inSelection;
    target->ComputeTransform(s->position, rotation, target->offsetScale, placed);
    MultiplyMatrix(inSelection, placed, inverse);
    TransformBB(tMin, tMax, inSelection);
    GetObjectBox(s, sMin, sMax, 0);

    const float up = sMin.y - tMin.y + 0.001f;
    _D3DVECTOR offset{0, 0, 0};
    switch (selectionSide) {
    case 0:
        offset = {sMax.x - tMin.x + 0.001f, up, 0};
        break;
    case 1:
        offset = {0, up, sMax.z - tMin.z + 0.001f};
        break;
    case 2:
        offset = {sMin.x - tMax.x - 0.001f, up, 0};
        break;
    case 3:
        offset = {0, up, sMin.z - tMax.z - 0.001f};
        break;
    case 4:
        offset = {0, sMin.y - tMax.y - 0.001f, 0};
        break;
    default:
        offset = {0, sMax.y - tMin.y + 0.001f, 0};
        break;
    }
    TransformCoord(position, offset, world);
}

void CQenPlyr::DoAlign(kubObject* target)
{
    kubObject* s = edit.selected;
    if (!s || !target) return;
    _D3DMATRIX selectionWorld, targetWorld, inverse, toSelection, toTarget;
    GetWorldTransform(selectionWorld, s);
    GetWorldTransform(targetWorld, target);
    if (!InvertMatrix(inverse, selectionWorld)) return;
    MultiplyMatrix(toSelection, targetWorld, inverse);
    if (!InvertMatrix(toTarget, toSelection)) return;

    int selectionSide = FacingSide(*s, toSelection, 1);
    int targetSide = FacingSide(*target, toTarget, 1);
    if ((Vertical(selectionSide) && Flat(targetSide)) || (Flat(selectionSide) && Vertical(targetSide))) {
        selectionSide = FacingSide(*s, toSelection, 0);
        targetSide = FacingSide(*target, toTarget, 0);
    }
    if (selectionSide == 6 || targetSide == 6) return;

    _D3DVECTOR position{0, 0, 0}, rotation{0, 0, 0};
    GetPosRotForAlign(position, rotation, selectionSide, targetSide, target);
    edit.selected = target;
    UpdateOffsets(position, rotation, target->offsetScale);
    edit.selected = s;
    operations.pushoperation();
}
