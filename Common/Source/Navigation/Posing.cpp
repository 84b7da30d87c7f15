// Posing a jointed object by dragging its end (inverse kinematics): the selection is the end of a chain of its
// ancestors, each a hinge about the turn axis of the rotation axis mask. The joints are turned one after another,
// a few passes over the chain, so that the end comes as near the target as the hinges' limits allow. The new
// rotations are offset commands of the open undo step; a pose that collides is taken back.

#include "QenPlyr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "KubMath.h"
#include "SceneObject.h"

namespace
{

constexpr int kPasses = 10;
constexpr float kReached = 0.001f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kDegreesPerRadian = 57.29578f;

_D3DVECTOR AxisOf(uint32_t bits)
{
    return {(bits & 4) ? 1.0f : 0.0f, (bits & 2) ? 1.0f : 0.0f, (bits & 1) ? 1.0f : 0.0f};
}

// The three axis bits (x 4, y 2, z 1) rotated right within three bits: y becomes z, z becomes x.
uint32_t RotateAxisBits(uint32_t bits, int places)
{
    for (int i = 0; i < places; ++i)
        bits = ((bits >> 1) | (bits << 2)) & 7;
    return bits;
}

// The angle from a to b about axis, signed by the side of axis their cross product lies on; 0 when either has no
// length. The cosine is held within [-1, 1], which rounding may leave.
float SignedAngle(const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& axis)
{
    const float lengths = Magnitude(a) * Magnitude(b);
    if (!(lengths > 0)) return 0;
    const float angle = std::acos(std::clamp(DotProduct(a, b) / lengths, -1.0f, 1.0f));
    _D3DVECTOR cross;
    CrossProduct(cross, a, b);
    return DotProduct(cross, axis) < 0 ? -angle : angle;
}

_D3DVECTOR Minus(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    _D3DVECTOR out;
    SubtractVector(out, a, b);
    return out;
}

// The selection, then its parent, then each further ancestor that itself has a parent; root gets the topmost.
std::vector<kubObject*> Chain(const CQenPlyr& p, kubObject* s, kubObject*& root)
{
    std::vector<kubObject*> chain{s};
    kubObject* up = p.objects.FindByIndex(s->parentIndex);
    root = up;
    // A damaged chain may loop: at most one step per slot.
    for (uint32_t steps = 0; up && steps < p.objects.Size(); ++steps) {
        if (chain.size() == 1 || up->parentIndex != -1) chain.push_back(up);
        root = up;
        up = p.objects.FindByIndex(up->parentIndex);
    }
    return chain;
}

} // namespace

void CQenPlyr::HIK(const _D3DVECTOR& from, const _D3DVECTOR& to)
{
    kubObject* s = edit.selected;
    if (!s || s->parentIndex == -1) return;
    kubObject* root = nullptr;
    const std::vector<kubObject*> chain = Chain(*this, s, root);
    if (chain.size() < 3 || !root) return;
    const size_t n = chain.size();

    // Joint positions in the root's frame: each member turns about its own centre.
    _D3DMATRIX rootWorld, toRoot;
    GetWorldTransform(rootWorld, root);
    if (!InvertMatrix(toRoot, rootWorld)) return;
    std::vector<IKData> joints;
    for (kubObject* o : chain) {
        _D3DMATRIX world;
        GetWorldTransform(world, o);
        _D3DVECTOR at;
        TransformCoord(at, o->centre, world);
        TransformCoord(at, toRoot);
        joints.emplace_back(int(o->objectIndex), at, o->offsetRotation);
    }
    _D3DVECTOR target;
    TransformNormal(target, Minus(to, from), toRoot);
    AddVector(target, joints[0].position);

    const uint32_t mask = editing.rotationAxis;
    const _D3DVECTOR axis = AxisOf(mask);
    _D3DVECTOR bendReference = AxisOf(RotateAxisBits(mask & 7, (mask & 0x10) ? 2 : 1));
    if (mask & 0x20) ScaleVector(bendReference, -1.0f);

    for (int pass = 0; pass < kPasses; ++pass) {
        for (size_t i = 1; i < n; ++i) {
            const _D3DVECTOR& joint = joints[i].position;
            float angle = SignedAngle(Minus(joints[0].position, joint), Minus(target, joint), axis);
            const bool last = i == n - 1;
            const _D3DVECTOR d = last ? bendReference : Minus(joint, joints[i + 1].position);
            const float bend = SignedAngle(d, Minus(joints[i - 1].position, joint), axis);
            angle = last ? std::clamp(angle, -kHalfPi - bend, kHalfPi - bend) : std::clamp(angle, -bend, kPi - bend);

            _D3DVECTOR turn = axis;
            ScaleVector(turn, angle);
            _D3DMATRIX rotation;
            D3DUtil_SetRotateXYZMatrix(rotation, turn, -1.0f);
            for (size_t k = 0; k < i; ++k) {
                _D3DVECTOR moved;
                TransformNormal(moved, Minus(joints[k].position, joint), rotation);
                AddVector(moved, joint);
                joints[k].position = moved;
            }
            AddVector(joints[i].turn, turn);
            SubtractVector(joints[0].turn, turn);
        }
        if (Magnitude(Minus(joints[0].position, target)) < kReached) break;
    }

    auto pose = [&](bool before) {
        for (size_t i = 0; i < n; ++i) {
            kubObject* o = chain[i];
            _D3DVECTOR rotation = joints[i].rotation;
            if (!before) {
                _D3DVECTOR degrees = joints[i].turn;
                ScaleVector(degrees, -kDegreesPerRadian);
                AddVector(rotation, degrees);
            }
            operations.addOffsetCommand(o, 2, o->offsetRotation, rotation);
            o->UpdateOffset(o->offsetPosition, rotation, o->offsetScale);
        }
    };
    pose(false);

    GetMoveBB();
    const bool collides = IsCollide() != 0;
    const bool above = IsAboveFloor() != 0;
    if ((collides && !drag.dragCollided) || (!above && !drag.dragNoCollision)) {
        const uint32_t locked = s->locked;
        s->locked = 1;
        DrawHwnd(1, 1, 1);
        s->locked = locked;
        pose(true);
    } else {
        drag.dragCollided = collides;
        drag.dragNoCollision = !above;
    }
    draw.redrawRequest = 1;
}
