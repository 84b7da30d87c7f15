// Scene objects: the base kubObject (kind, links by slot number, matrices, boxes, pose, user offset and keyframe
// tracks) and its eight kinds. Objects refer to each other by slot number in the object table, except a clone's
// source model and the model of a bone or a skin, which are borrowed pointers.
//
// Angles are degrees, vectors _D3DVECTOR, matrices row-major with the translation in the fourth row.
// Arrays follow one rule: an owned array sits beside the count field that sizes it; a model's vertex array is
// shared with the models that reuse its geometry, so it lives as long as one of them holds it.
#pragma once

#include "Attribute.h"
#include "FloorPlan.h"
#include "Keyframes.h"
#include "KubMath.h"
#include "MathTypes.h"
#include "SkinData.h"

#include <cstdint>
#include <memory>
#include <string>

class Texture;

// Kind bits; each object has exactly one, object-table queries take a mask of them.
enum kubObjectKind : uint32_t {
    KUB_DUMMY = 0x1,
    KUB_MODEL = 0x2,
    KUB_LIGHT = 0x4,
    KUB_CAMERA = 0x8,
    KUB_CLONE = 0x10,
    KUB_PARTICLE = 0x20,
    KUB_BILLBOARD = 0x40,
    KUB_BONE = 0x200,
    KUB_SKIN = 0x400,
};

// Room role bits of a model (kubModel::roomKind).
enum ModelRoomKind : uint32_t {
    RoomKindModel = 1,  // ordinary model
    RoomKindMadori = 2, // string-form room model
    RoomKindWall = 4,
    RoomKindFloor = 8,
    RoomKindCeiling = 16,
    RoomKindWallPanel = 32, // free-standing wall panel
};

class kubObject
{
public:
    uint8_t visible = 1;       // 0 hides the object and keeps it out of boxes
    uint32_t objectIndex = 0;  // own slot number
    uint32_t kind = KUB_DUMMY; // one kubObjectKind bit
    int32_t parentIndex = -1;
    int32_t boxParentIndex = -1; // the root whose box gathers this object ("root number", "box owner")
    uint32_t hasChildren = 0;    // number of objects naming this one as parent ("child count")
    int32_t groupId = -1;
    int32_t wallParentIndex = -1;            // wall the object is attached to
    int32_t billboardIndex = -1;             // on a root: billboard hanging below it
    _D3DMATRIX localMatrix = IDENTITYMATRIX; // rebuilt by ComputeTransform
    _D3DMATRIX fileMatrix = IDENTITYMATRIX;  // fixed transform from the scene file, applied after localMatrix
    _D3DVECTOR centre{0, 0, 0};              // model-space centre; the world matrix starts with T(-centre)
    _D3DVECTOR boxMin{0, 0, 0};              // box in the object's own space
    _D3DVECTOR boxMax{0, 0, 0};
    _D3DVECTOR worldBoxMin{0, 0, 0}; // on a visible root: the box of its whole hierarchy ("combined box")
    _D3DVECTOR worldBoxMax{0, 0, 0};
    // The link of a detached object, kept to reconnect it.
    _D3DMATRIX savedLocalMatrix = IDENTITYMATRIX;
    _D3DVECTOR savedCentre{0, 0, 0};
    int32_t savedParentIndex = -1;
    _D3DMATRIX worldMatrix = IDENTITYMATRIX; // cached world matrix
    _D3DVECTOR pivot{0, 0, 0};               // added to the position inside the local matrix
    _D3DVECTOR position{0, 0, 0};
    _D3DVECTOR rotation{0, 0, 0};
    _D3DVECTOR scale{1, 1, 1};
    _D3DVECTOR zeroPosition{0, 0, 0}; // the frame-0 pose
    _D3DVECTOR zeroRotation{0, 0, 0};
    _D3DVECTOR zeroScale{1, 1, 1};
    CKeyframes positionTrack;
    CKeyframes rotationTrack;
    CKeyframes scaleTrack;              // empty means scale 1
    int32_t targetIndex = -1;           // object a light or camera aims at
    int32_t fileIndex = -1;             // loaded scene file the object came from ("file id")
    int32_t indexInFile = -1;           // its record in that file
    _D3DVECTOR offsetPosition{0, 0, 0}; // user placement offset
    _D3DVECTOR offsetRotation{0, 0, 0};
    _D3DVECTOR offsetScale{1, 1, 1};
    uint32_t deleted = 0; // deleted by the user; stays in its slot and is skipped
    uint32_t locked = 0;
    uint32_t collision = 1;
    uint32_t materialChanged = 0;     // appearance changed through scripting ("modified flag")
    _D3DVECTOR animPosition{0, 0, 0}; // last values read from the tracks
    _D3DVECTOR animRotation{0, 0, 0};
    _D3DVECTOR animScale{1, 1, 1};
    std::string objectName;
    uint8_t hidden = 0;             // wall-visibility state: 255, 1 or 0
    uint8_t placeholder = 0;        // small flat untextured model left out of boxes
    std::string metadata;           // document key "ometadata"
    _D3DVECTOR savedPivot{0, 0, 0}; // pivot of a detached object, beside savedLocalMatrix

    kubObject() = default;
    virtual ~kubObject();
    kubObject(const kubObject&) = delete;
    kubObject& operator=(const kubObject&) = delete;

    // Store the pose and rebuild localMatrix = S * R * T(position + pivot).
    void ComputeTransform(const _D3DVECTOR& position, const _D3DVECTOR& rotation, const _D3DVECTOR& scale);
    void ComputeTransform(const _D3DVECTOR& position, const _D3DVECTOR& rotation, float uniformScale);
    void ComputeTransform(); // from the stored position, rotation and scale
    // The same matrix into out; nothing stored.
    void ComputeTransform(const _D3DVECTOR& position, const _D3DVECTOR& rotation, const _D3DVECTOR& scale,
                          _D3DMATRIX& out) const;
    // The matrix at a keyframe frame; an empty position or rotation track contributes the stored value, an empty
    // scale track scale 1.
    void ComputeTransform(uint16_t frame, _D3DMATRIX& out) const;

    // Sets the user offset and re-poses the object, keeping its displacement from the animation's first frame.
    void UpdateOffset(const _D3DVECTOR& position, const _D3DVECTOR& rotation, const _D3DVECTOR& scale);

    // Side of the box a direction points through: 0 +X, 1 +Z, 2 -X, 3 -Z, 4 bottom, 5 top, 6 none. Normalises
    // direction in place; sides 4 and 5 only when withTopAndBottom is non-zero.
    int GetSideToAlign(_D3DVECTOR& direction, int withTopAndBottom) const;

    // Frame-0 values of the tracks ("base offset"): position and rotation 0 and scale 1 for an empty track.
    _D3DVECTOR GetZeroFramePosition() const;
    _D3DVECTOR GetZeroFrameRotation() const;
    _D3DVECTOR GetZeroFrameScale() const;
};


class kubObjectManager;

class kubModel : public kubObject
{
public:
    // Base heights of a wall, in the order of the wall-parameter sides "r", "l", "f", "c".
    enum BaseSide { BaseR = 0, BaseL = 1, BaseF = 2, BaseC = 3 };

    char name[16] = {}; // model name from the scene file
    uint32_t attributeCount = 0;
    std::unique_ptr<kubAttribute[]> attributes; // material parts
    uint32_t pickable = 1;                      // 0 keeps the model out of picking ("pick flag")
    uint32_t pickableInChain = 1;               // the model or a model ancestor is pickable ("pick priority")
    std::unique_ptr<_D3DVECTOR[]> lightEntries; // per light, the direction its shadow volumes were built for
    uint32_t lightCount = 0;
    uint32_t boneCount = 0; // non-zero when bones deform this model
    uint32_t vertexCount = 0;
    std::shared_ptr<_D3DVECTOR[]> vertices; // shared by every part, and by models reusing the geometry
    uint32_t sharedVertices = 0;            // 1 when vertices came from another model
    uint32_t verticesChanged = 0;           // animation rewrote the vertices; shadow volumes are stale
    uint32_t skinned = 0;
    std::unique_ptr<KUBSKINDATA[]> skinData;    // vertexCount entries
    std::unique_ptr<_D3DVECTOR[]> bindVertices; // un-skinned vertices, made on the first skinning pass
    uint32_t roomKind = RoomKindModel;          // ModelRoomKind bit
    // Floor plan: a string-form room's plan, or a wall panel's own two points and one segment.
    uint32_t pointCount = 0;
    std::unique_ptr<kubPoint[]> points;
    uint32_t segmentCount = 0;
    std::unique_ptr<kubSegment[]> segments;
    uint32_t outlineCount = 0; // a generated floor's or ceiling's outline (room point indexes)
    std::unique_ptr<uint32_t[]> outline;
    uint32_t voidCount = 0; // openings cut into a wall ("voids")
    std::unique_ptr<kubHole[]> voids;
    uint32_t hasWallParts = 0;
    float height = 0;                     // wall or room height
    float thickness = 0;                  // wall thickness
    float baseHeights[4] = {0, 0, 0, 0};  // by BaseSide
    uint32_t floorListCount = 0;          // a string-form room's floor loops, one after another, each
    std::unique_ptr<int32_t[]> floorList; // closed by repeating its first point index

    kubModel() { kind = KUB_MODEL; }
    ~kubModel() override;

    // The segment joining floor-list entry i to entry i + 1: the first segment starting at entry i with a control
    // point at entry i + 1, else the first ending at entry i with a control point at entry i + 1; -1 when none or
    // when entry i + 1 does not exist.
    int32_t FindSegment(uint32_t i) const;

    // Gives a new model attributeCount default material parts and room for vertexCount vertices (left unset), or,
    // with a source, the source's vertex array (sharedVertices 1). Answers 1, or 0 when the memory cannot be had or
    // the source holds fewer than vertexCount vertices; attributeCount and vertexCount then stay 0.
    uint32_t Create(uint32_t attributeCount, uint32_t vertexCount, kubModel* source);

    // Normalises the skin data once after loading (Skin.cpp): empty slots move to the end of each vertex's list and
    // weights summing above 1 are scaled down to 1. Nothing happens without skinData.
    void preprocessBoneData();

    // The skinning pass (Skin.cpp): rewrites vertices and corner normals from the bind pose through the skin objects
    // of table; modelWorld is the model's current world matrix. Nothing happens unless the model is skinned; a pass
    // that runs out of memory stops where it is.
    void transformBoneVertices(const kubObjectManager& table, const _D3DMATRIX& modelWorld);

    // Gives the model and each of its parts n zero-filled light entries.
    void SetLightCount(uint32_t n);

    // Frees the mesh: parts (last to first), vertices (the model's hold on them), skin data, bind vertices and
    // light entries; counts to 0.
    void Cleanup3D();
    // Frees the plan: points, segments, outline, voids and floor list; counts to 0.
    void Cleanup2D();
};

class kubLight : public kubObject
{
public:
    enum LightType : uint32_t { LightPoint = 1, LightSpot = 2, LightDirectional = 3 };

    CKeyframes intensityTrack;          // one component, a multiplier
    CKeyframes colourTrack;             // three components 0..255
    float baseColour[4] = {0, 0, 0, 1}; // file colour times file intensity
    uint32_t castShadow = 0;
    float shadowDensity = 0.4f;
    char lightName[16] = {};
    float colour[4] = {1, 1, 1, 1}; // diffuse colour in effect
    float specularColour[4] = {1, 1, 1, 1};
    float ambientColour[4] = {0, 0, 0, 1};
    float constantAttenuation = 1;
    float linearAttenuation = 0;
    float quadraticAttenuation = 0;
    float spotCutoff = 180; // degrees
    float spotExponent = 0;
    uint32_t lightType = LightDirectional; // 1 point, 2 spot; any other shines along -Z

    kubLight() { kind = KUB_LIGHT; }
    ~kubLight() override;
};

class kubCamera : public kubObject
{
public:
    CKeyframes lensTrack; // one component; v > 0 sets the view angle

    kubCamera() { kind = KUB_CAMERA; }
    ~kubCamera() override;
};

class kubClone : public kubObject
{
public:
    kubModel* source = nullptr; // the model whose geometry and parts it draws; borrowed

    kubClone() { kind = KUB_CLONE; }
    ~kubClone() override;
};

// One route of a route particle.
struct RouteEntry {
    char file[256] = {};                  // path or URL of its route file; empty for routes in the scene file
    uint32_t loaded = 0;                  // points filled or file taken in hand
    std::unique_ptr<_D3DVECTOR[]> points; // the particle's routePointCount points
};

struct PARTICLE_DATA {
    std::unique_ptr<uint8_t[]> data;      // owned bytes, not used by the player
    uint32_t playedRoutes = 0;            // route count while playing, 0 otherwise
    float spriteSize = 10.0f;             // side of a sprite in user units
    std::unique_ptr<RouteEntry[]> routes; // routeCount entries
    uint32_t routeCount = 0;
    uint32_t routePointCount = 0;    // points per route
    uint32_t frameCounter = 0;       // route points reached
    _D3DVECTOR routeOffset{0, 0, 0}; // added to route-file points
    float routeScale = 1.0f;         // multiplies route-file points before the offset
    uint32_t routeGroup = 0;         // route animation group in the file's group list
};

class kubParticle : public kubObject
{
public:
    PARTICLE_DATA particle;

    kubParticle() { kind = KUB_PARTICLE; }
    ~kubParticle() override;
};

class kubBillboard : public kubObject
{
public:
    Texture* texture = nullptr;         // image in use; owned by the texture cache
    Texture* originalTexture = nullptr; // image as loaded

    kubBillboard() { kind = KUB_BILLBOARD; }
    ~kubBillboard() override;
};

class kubBone : public kubObject
{
public:
    kubModel* model = nullptr;   // model whose vertices the bone moves; borrowed
    float falloff = 1.0f;        // 0 makes the bone rigid
    uint32_t rotateX90 = 0;      // non-zero: -90 degrees about X before the rotation
    _D3DVECTOR size{50, 50, 50}; // size.z is the bone's length
    _D3DVECTOR restPosition{0, 0, 0};
    _D3DVECTOR restRotation{0, 0, 0};
    _D3DVECTOR restScale{1, 1, 1};
    uint32_t influenceCount = 0;
    std::unique_ptr<_D3DVECTOR[]> influenceOriginal;  // model-space positions as loaded
    std::unique_ptr<_D3DVECTOR[]> influencePositions; // the same in the bone's space
    std::unique_ptr<uint32_t[]> influenceVertices;    // vertex indexes into the model

    kubBone() { kind = KUB_BONE; }
    ~kubBone() override;
};

class kubSkin : public kubObject
{
public:
    kubModel* model = nullptr;                // the skinned model; borrowed
    uint32_t skinValues[5] = {0, 0, 0, 0, 0}; // from the file's skin record
    _D3DMATRIX inverseBindMatrix = IDENTITYMATRIX;

    kubSkin() { kind = KUB_SKIN; }
    ~kubSkin() override;
};
