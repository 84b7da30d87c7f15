// Scene objects: life cycle of the object kinds, a model's clean-up and light entries, and its floor-list query.
// The transform operations are in ObjectTransform.cpp.
#include "SceneObject.h"

// ---- Destructors --------------------------------------------------------------------------------------------------
// Members release themselves (tracks, strings, owned arrays); a model drops its mesh before its plan.

kubObject::~kubObject() = default;

kubModel::~kubModel()
{
    Cleanup3D();
    Cleanup2D();
}

kubLight::~kubLight() = default;
kubCamera::~kubCamera() = default;
kubClone::~kubClone() = default;
kubParticle::~kubParticle() = default;
kubBillboard::~kubBillboard() = default;
kubBone::~kubBone() = default;
kubSkin::~kubSkin() = default;

// ---- Model --------------------------------------------------------------------------------------------------------

void kubModel::Cleanup3D()
{
    lightCount = 0;
    vertexCount = 0;
    attributeCount = 0;
    attributes.reset(); // delete[] destroys the parts last to first
    vertices.reset();   // a shared array stays with the model it came from
    skinData.reset();
    bindVertices.reset();
    lightEntries.reset();
}

void kubModel::Cleanup2D()
{
    pointCount = 0;
    segmentCount = 0;
    outlineCount = 0;
    voidCount = 0;
    floorListCount = 0;
    points.reset();
    segments.reset();
    outline.reset();
    voids.reset();
    floorList.reset();
}

void kubModel::SetLightCount(uint32_t n)
{
    lightCount = 0;
    lightEntries.reset();
    if (n > 0) {
        lightEntries = std::make_unique<_D3DVECTOR[]>(n);
        lightCount = n;
    }
    for (uint32_t i = 0; attributes && i < attributeCount; ++i)
        attributes[i].SetLightCount(n);
}

int32_t kubModel::FindSegment(uint32_t i) const
{
    if (!floorList || !segments || i >= floorListCount || floorListCount - i < 2) return -1;
    const int32_t a = floorList[i];
    const int32_t b = floorList[i + 1];
    for (uint32_t s = 0; s < segmentCount; ++s) {
        const kubSegment& seg = segments[s];
        if (seg.start == a && (seg.control1 == b || seg.control2 == b)) return static_cast<int32_t>(s);
    }
    for (uint32_t s = 0; s < segmentCount; ++s) {
        const kubSegment& seg = segments[s];
        if (seg.end == a && (seg.control2 == b || seg.control1 == b)) return static_cast<int32_t>(s);
    }
    return -1;
}
