// Skinned models: every vertex follows up to three skin objects (kubSkin, by slot number) with a weight each, and
// the weight left over follows the model itself. The skinned positions and normals are in world space, so the
// renderer draws a skinned model with an identity world transform.
#pragma once

#include "MathTypes.h"
#include "SceneObject.h"

#include <cstddef>
#include <type_traits>

class kubObjectManager;

// KUBSKINDATA (SceneObject.h) is one vertex's record: three i32 skin slots, then three float weights.
static_assert(sizeof(KUBSKINDATA) == 24, "three skin slots and three weights");
static_assert(std::is_standard_layout<KUBSKINDATA>::value, "fixed record layout");
static_assert(offsetof(KUBSKINDATA, weight) == 12, "weights follow the three slots");

// kubModel::preprocessBoneData and kubModel::transformBoneVertices are defined in Skin.cpp.
