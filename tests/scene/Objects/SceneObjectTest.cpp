/*
 * Checks kubObject and its derived kinds through their public fields and methods: constructor
 * defaults, release of owned arrays through a base pointer, local-matrix building in
 * ComputeTransform, the user offset in UpdateOffset, frame-0 values read from the position,
 * rotation and scale tracks, box-side choice in GetSideToAlign, and the kubModel plan and geometry
 * helpers. Every test builds its own objects, so no state passes between tests. The
 * anonymous-namespace helpers build vectors and linear keyframes and push a point through a
 * matrix, so each expectation is one comparison against hand-worked numbers.
 */
#include "SceneObject.h"

#include "KubMath.h"

#include "MathAsserts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

_D3DVECTOR V(float x, float y, float z)
{
    return _D3DVECTOR{x, y, z};
}

_D3DVECTOR Transform(const _D3DVECTOR& p, const _D3DMATRIX& m)
{
    _D3DVECTOR out;
    TransformVector(out, p, m);
    return out;
}

// Sets only the frame, the three value components (x, y, z into value[0..2]) and Linear
// interpolation; the frame-5 checks below rely on Linear, where frame 5 between keys at 0 and 10
// lands halfway.
KEYFRAME Key(uint16_t frame, const _D3DVECTOR& v)
{
    KEYFRAME k;
    k.frame = frame;
    k.value[0] = v.x;
    k.value[1] = v.y;
    k.value[2] = v.z;
    k.interpolation = CKeyframes::Linear;
    return k;
}

// Compares all sixteen entries with the identity; the default tolerance of 0 demands exact
// equality, so a caller whose matrix went through sines and cosines passes a small tolerance.
bool IsIdentity(const _D3DMATRIX& m, float tol = 0)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m.m[r][c] - (r == c ? 1.0f : 0.0f)) > tol) return false;
    return true;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------------------------

TEST(SceneObject, FreshObjectDefaults)
{
    // A default-constructed object is the dummy kind with all three matrices at identity, unit
    // scales, visible and colliding, and -1 in each of the index fields checked below.
    kubObject o;
    EXPECT_TRUE(IsIdentity(o.localMatrix));
    EXPECT_TRUE(IsIdentity(o.fileMatrix));
    EXPECT_TRUE(IsIdentity(o.worldMatrix));
    EXPECT_TRUE(VectorNear(o.offsetScale, V(1, 1, 1)));
    EXPECT_TRUE(VectorNear(o.animScale, V(1, 1, 1)));
    EXPECT_TRUE(VectorNear(o.scale, V(1, 1, 1)));
    EXPECT_TRUE(VectorNear(o.zeroScale, V(1, 1, 1)));
    EXPECT_TRUE(VectorNear(o.position, V(0, 0, 0)));
    EXPECT_EQ(o.visible, 1);
    EXPECT_EQ(o.collision, 1u);
    EXPECT_EQ(o.parentIndex, -1);
    EXPECT_EQ(o.boxParentIndex, -1);
    EXPECT_EQ(o.groupId, -1);
    EXPECT_EQ(o.wallParentIndex, -1);
    EXPECT_EQ(o.billboardIndex, -1);
    EXPECT_EQ(o.targetIndex, -1);
    EXPECT_EQ(o.fileIndex, -1);
    EXPECT_EQ(o.indexInFile, -1);
    EXPECT_TRUE(o.metadata.empty());
    EXPECT_EQ(o.kind, KUB_DUMMY);
}

TEST(SceneObject, EachKindCarriesItsBitAndDefaults)
{
    // Holding each object as unique_ptr<kubObject> reads kind through the base type, so the check
    // sees the value each derived constructor left in place of the base's dummy kind.
    struct Case {
        const char* name;
        std::unique_ptr<kubObject> object;
        uint32_t kind;
    };
    std::vector<Case> cases;
    cases.push_back({"dummy", std::make_unique<kubObject>(), 0x1});
    cases.push_back({"model", std::make_unique<kubModel>(), 0x2});
    cases.push_back({"light", std::make_unique<kubLight>(), 0x4});
    cases.push_back({"camera", std::make_unique<kubCamera>(), 0x8});
    cases.push_back({"clone", std::make_unique<kubClone>(), 0x10});
    cases.push_back({"particle", std::make_unique<kubParticle>(), 0x20});
    cases.push_back({"billboard", std::make_unique<kubBillboard>(), 0x40});
    cases.push_back({"bone", std::make_unique<kubBone>(), 0x200});
    cases.push_back({"skin", std::make_unique<kubSkin>(), 0x400});
    for (const Case& c : cases)
        EXPECT_EQ(c.object->kind, c.kind) << c.name;

    kubModel model;
    EXPECT_EQ(model.pickable, 1u);
    EXPECT_EQ(model.pickableInChain, 1u);
    EXPECT_EQ(model.roomKind, 1u);
    EXPECT_EQ(model.name[0], 0);
    kubLight light;
    EXPECT_FLOAT_EQ(light.shadowDensity, 0.4f);
    EXPECT_EQ(light.lightType, 3u);
    EXPECT_FLOAT_EQ(light.spotCutoff, 180);
    EXPECT_FLOAT_EQ(light.constantAttenuation, 1);
    kubBone bone;
    EXPECT_FLOAT_EQ(bone.falloff, 1);
    EXPECT_TRUE(VectorNear(bone.size, V(50, 50, 50)));
    EXPECT_TRUE(VectorNear(bone.restScale, V(1, 1, 1)));
    kubParticle particle;
    EXPECT_FLOAT_EQ(particle.particle.spriteSize, 10);
    EXPECT_FLOAT_EQ(particle.particle.routeScale, 1);
}

TEST(SceneObject, KindsReleaseTheirArraysThroughTheBasePointer)
{
    // Run under LeakSanitizer: every owned array goes with the object deleted as a kubObject.
    std::vector<std::unique_ptr<kubObject>> objects;

    auto bone = std::make_unique<kubBone>();
    bone->influenceCount = 3;
    bone->influenceOriginal = std::make_unique<_D3DVECTOR[]>(3);
    bone->influencePositions = std::make_unique<_D3DVECTOR[]>(3);
    bone->influenceVertices = std::make_unique<uint32_t[]>(3);
    objects.push_back(std::move(bone));

    auto particle = std::make_unique<kubParticle>();
    particle->particle.data = std::make_unique<uint8_t[]>(16);
    particle->particle.routeCount = 2;
    particle->particle.routePointCount = 4;
    particle->particle.routes = std::make_unique<RouteEntry[]>(2);
    for (int i = 0; i < 2; ++i)
        particle->particle.routes[i].points = std::make_unique<_D3DVECTOR[]>(4);
    objects.push_back(std::move(particle));

    auto light = std::make_unique<kubLight>();
    light->colourTrack.keys.push_back(Key(0, V(1, 2, 3)));
    objects.push_back(std::move(light));

    auto model = std::make_unique<kubModel>();
    model->attributeCount = 2;
    model->attributes = std::make_unique<kubAttribute[]>(2);
    model->vertexCount = 4;
    // The array form of shared_ptr frees with delete[]; vertices are shared so that another model
    // can hold the same array, as the sharing tests below do.
    model->vertices = std::shared_ptr<_D3DVECTOR[]>(new _D3DVECTOR[4]);
    model->pointCount = 2;
    model->points = std::make_unique<kubPoint[]>(2);
    model->points[0].connections.push_back(kubConnection{});
    model->segmentCount = 1;
    model->segments = std::make_unique<kubSegment[]>(1);
    model->segments[0].columnBreaks.assign(5, 1.0f);
    // Long enough to leave the small-string buffer, so the leak check also covers a heap-held
    // std::string inside the derived model.
    model->objectName = "a name long enough to live on the heap, not in the small buffer";
    objects.push_back(std::move(model));

    // Clearing destroys each object through unique_ptr<kubObject>; the derived members are only
    // freed this way when kubObject's destructor is virtual, which the leak run observes.
    objects.clear();
    // No expectation here can fail; the test stands or falls on the sanitizer's leak report.
    SUCCEED();
}

// ---- Local matrix -------------------------------------------------------------------------------------------------

TEST(SceneObject, ComputeTransformScalesThenRotatesThenTranslatesWithPivot)
{
    kubObject o;
    o.pivot = V(1, 2, 3);
    // Rotation is in degrees, so 90 is a quarter turn; the call both stores the three inputs and
    // rebuilds localMatrix from them.
    o.ComputeTransform(V(10, 0, 0), V(0, 90, 0), V(2, 3, 4));
    // (1, 1, 1) scaled to (2, 3, 4), turned 90 degrees about Y (x' = -z, z' = x) to (-4, 3, 2), then moved by
    // position + pivot (11, 2, 3).
    EXPECT_TRUE(VectorNear(Transform(V(1, 1, 1), o.localMatrix), V(7, 5, 5)));
    EXPECT_TRUE(VectorNear(o.position, V(10, 0, 0)));
    EXPECT_TRUE(VectorNear(o.rotation, V(0, 90, 0)));
    EXPECT_TRUE(VectorNear(o.scale, V(2, 3, 4)));
}

TEST(SceneObject, EulerAnglesApplyXThenYThenZ)
{
    struct Case {
        const char* name;
        _D3DVECTOR rotation, point, expected;
    } cases[] = {
        {"X then Y", V(90, 90, 0), V(0, 1, 0), V(1, 0, 0)},
        {"X then Z", V(90, 0, 90), V(1, 0, 0), V(0, -1, 0)},
        {"X alone takes +Y to -Z", V(90, 0, 0), V(0, 1, 0), V(0, 0, -1)},
    };
    // Trace for "X then Y": +Y under 90 about X goes to -Z, then 90 about Y (x' = -z) takes -Z to
    // +X; for "X then Z", +X is unmoved by X and 90 about Z turns it to -Y.
    for (const Case& c : cases) {
        kubObject o;
        o.ComputeTransform(V(0, 0, 0), c.rotation, 1.0f);
        EXPECT_TRUE(VectorNear(Transform(c.point, o.localMatrix), c.expected)) << c.name;
    }
}

TEST(SceneObject, ComputeTransformOverloads)
{
    kubObject o;
    o.ComputeTransform(V(1, 2, 3), V(0, 0, 0), 2.5f);
    EXPECT_TRUE(VectorNear(o.scale, V(2.5f, 2.5f, 2.5f)));

    const _D3DMATRIX before = o.localMatrix;
    _D3DMATRIX out;
    // The form with an out matrix writes only into out: position and localMatrix keep what the
    // previous call stored, which the byte compare of localMatrix confirms.
    o.ComputeTransform(V(5, 5, 5), V(0, 0, 0), V(1, 1, 1), out);
    EXPECT_TRUE(VectorNear(o.position, V(1, 2, 3))) << "the out form stores nothing";
    EXPECT_EQ(0, std::memcmp(&before, &o.localMatrix, sizeof before));
    EXPECT_TRUE(VectorNear(Transform(V(0, 0, 0), out), V(5, 5, 5)));

    o.position = V(-1, 0, 0);
    // The no-argument form rebuilds localMatrix from the stored fields, so a direct edit of
    // position shows in the matrix only after this call.
    o.ComputeTransform();
    EXPECT_TRUE(VectorNear(Transform(V(0, 0, 0), o.localMatrix), V(-1, 0, 0)));
}

TEST(SceneObject, BoneRotateX90CancelsAQuarterTurnAboutX)
{
    kubBone bone;
    // rotateX90 folds an extra quarter turn about X into the bone's matrix; with an input of +90
    // about X the two cancel, leaving identity up to float error in the trig, hence the 1e-6
    // tolerance.
    bone.rotateX90 = 1;
    bone.ComputeTransform(V(0, 0, 0), V(90, 0, 0), 1.0f);
    EXPECT_TRUE(IsIdentity(bone.localMatrix, 1e-6f));

    kubBone plain;
    plain.ComputeTransform(V(0, 0, 0), V(0, 0, 0), 1.0f);
    EXPECT_TRUE(IsIdentity(plain.localMatrix, 0));
    bone.ComputeTransform(V(0, 0, 0), V(0, 0, 0), 1.0f);
    // With no rotation of its own the bone keeps the -90 degrees: +Y goes to +Z.
    EXPECT_TRUE(VectorNear(Transform(V(0, 1, 0), bone.localMatrix), V(0, 0, 1)));
}

TEST(SceneObject, TransformAtFrameReadsTracksAndFallsBackWhenEmpty)
{
    kubObject o;
    o.position = V(7, 8, 9);
    o.rotation = V(0, 0, 0);
    o.scale = V(3, 3, 3);
    _D3DMATRIX m;
    // The uint16_t frame argument picks the overload that samples the tracks at that frame into m.
    // Here (1, 0, 0) at scale 1 plus the stored (7, 8, 9) gives (8, 8, 9).
    o.ComputeTransform(uint16_t{5}, m);
    // No tracks: the stored position and rotation, scale 1 (not the stored scale).
    EXPECT_TRUE(VectorNear(Transform(V(1, 0, 0), m), V(8, 8, 9)));

    o.positionTrack.keys = {Key(0, V(0, 0, 0)), Key(10, V(10, 0, 0))};
    o.scaleTrack.keys = {Key(0, V(2, 2, 2))};
    // At frame 5 the position track is halfway to (10, 0, 0), so (5, 0, 0); the one-key scale
    // track gives 2 at any frame; the empty rotation track falls back to the stored zero. So x
    // becomes 1 * 2 + 5 = 7.
    o.ComputeTransform(uint16_t{5}, m);
    EXPECT_TRUE(VectorNear(Transform(V(1, 0, 0), m), V(7, 0, 0)));
    EXPECT_TRUE(VectorNear(o.position, V(7, 8, 9))) << "nothing stored";
}

// ---- User offset --------------------------------------------------------------------------------------------------

TEST(SceneObject, UpdateOffsetWithoutTracksAddsTheAnimValues)
{
    kubObject o;
    o.animPosition = V(1, 1, 1);
    o.animRotation = V(0, 10, 0);
    o.animScale = V(2, 2, 2);
    // With no tracks the offset adds to the anim values, (1, 1, 1) + (5, 0, 0) = (6, 1, 1) and 10
    // + 20 = 30, while scale multiplies, (2, 2, 2) times (3, 1, 1) = (6, 2, 2).
    o.UpdateOffset(V(5, 0, 0), V(0, 20, 0), V(3, 1, 1));
    EXPECT_TRUE(VectorNear(o.offsetPosition, V(5, 0, 0)));
    EXPECT_TRUE(VectorNear(o.zeroPosition, V(5, 0, 0)));
    EXPECT_TRUE(VectorNear(o.zeroScale, V(3, 1, 1)));
    EXPECT_TRUE(VectorNear(o.position, V(6, 1, 1)));
    EXPECT_TRUE(VectorNear(o.rotation, V(0, 30, 0)));
    EXPECT_TRUE(VectorNear(o.scale, V(6, 2, 2)));
}

TEST(SceneObject, UpdateOffsetMidAnimationKeepsTheDisplacementFromFrameZero)
{
    kubObject o;
    o.positionTrack.keys = {Key(0, V(10, 0, 0)), Key(10, V(20, 0, 0))};
    o.rotationTrack.keys = {Key(0, V(0, 40, 0)), Key(10, V(0, 60, 0))};
    o.scaleTrack.keys = {Key(0, V(2, 0, 4)), Key(10, V(4, 0, 8))};
    // As the pose step leaves them at frame 5.
    o.animPosition = V(15, 0, 0);
    o.animRotation = V(0, 50, 0);
    o.animScale = V(3, 5, 6);

    // The zero values are the tracks' frame-0 values with the offset applied: (10, 0, 0) + (1, 2,
    // 3) = (11, 2, 3), 40 + 5 = 45, (2, 0, 4) times (1, 1, 2) = (2, 0, 8). The pose then adds how
    // far the animation has moved since frame 0: (11, 2, 3) + (15 - 10, 0, 0) = (16, 2, 3) and 45
    // + (50 - 40) = 55.
    o.UpdateOffset(V(1, 2, 3), V(0, 5, 0), V(1, 1, 2));

    EXPECT_TRUE(VectorNear(o.zeroPosition, V(11, 2, 3)));
    EXPECT_TRUE(VectorNear(o.zeroRotation, V(0, 45, 0)));
    EXPECT_TRUE(VectorNear(o.zeroScale, V(2, 0, 8)));
    EXPECT_TRUE(VectorNear(o.position, V(16, 2, 3))) << "frame-0 base + offset + 5 of animation";
    EXPECT_TRUE(VectorNear(o.rotation, V(0, 55, 0)));
    // dS = (3 / 2, 5 undivided because the track's frame-0 y is 0, 6 / 4).
    EXPECT_TRUE(VectorNear(o.scale, V(3, 0, 12)));
    EXPECT_TRUE(VectorNear(Transform(V(0, 0, 0), o.localMatrix), V(16, 2, 3)));
}

// ---- Frame-0 values -----------------------------------------------------------------------------------------------

TEST(SceneObject, ZeroFrameValues)
{
    kubObject o;
    // With empty tracks the getters return unit scale and zero position and rotation, not anything
    // stored on the object.
    EXPECT_TRUE(VectorNear(o.GetZeroFrameScale(), V(1, 1, 1)));
    EXPECT_TRUE(VectorNear(o.GetZeroFramePosition(), V(0, 0, 0)));
    EXPECT_TRUE(VectorNear(o.GetZeroFrameRotation(), V(0, 0, 0)));
    o.position = V(4, 4, 4);
    EXPECT_TRUE(VectorNear(o.GetZeroFramePosition(), V(0, 0, 0))) << "the stored pose is not a track value";

    // The first position key sits at frame 3, yet the frame-0 value is that key's (1, 2, 3):
    // before the first key a track holds the first key's value.
    o.positionTrack.keys = {Key(3, V(1, 2, 3)), Key(9, V(5, 5, 5))};
    o.rotationTrack.keys = {Key(0, V(0, 90, 0))};
    o.scaleTrack.keys = {Key(0, V(2, 3, 4)), Key(10, V(1, 1, 1))};
    EXPECT_TRUE(VectorNear(o.GetZeroFramePosition(), V(1, 2, 3)));
    EXPECT_TRUE(VectorNear(o.GetZeroFrameRotation(), V(0, 90, 0)));
    EXPECT_TRUE(VectorNear(o.GetZeroFrameScale(), V(2, 3, 4)));
}

// ---- Box side -----------------------------------------------------------------------------------------------------

TEST(SceneObject, SideToAlignTable)
{
    // The expected codes are 0 for +X, 1 for +Z, 2 for -X, 3 for -Z, and, with withTopAndBottom
    // set, 4 for down and 5 for up; with it clear, straight up or down gives 0, as does a zero
    // direction.
    struct Case {
        const char* name;
        _D3DVECTOR boxMax;
        _D3DVECTOR direction;
        int withTopAndBottom;
        int expected;
    } cases[] = {
        {"+X", V(1, 1, 1), V(1, 0, 0), 0, 0},
        {"+Z", V(1, 1, 1), V(0, 0, 1), 0, 1},
        {"-X", V(1, 1, 1), V(-1, 0, 0), 0, 2},
        {"-Z", V(1, 1, 1), V(0, 0, -1), 0, 3},
        {"down without top and bottom", V(1, 1, 1), V(0, -1, 0), 0, 0},
        {"up without top and bottom", V(1, 1, 1), V(0, 1, 0), 0, 0},
        {"down with top and bottom", V(1, 1, 1), V(0, -1, 0), 1, 4},
        {"up with top and bottom", V(1, 1, 1), V(0, 1, 0), 1, 5},
        {"+X with top and bottom", V(1, 1, 1), V(1, 0.2f, 0), 1, 0},
        {"long box, nearly along X", V(10, 1, 1), V(1, 0, 0.05f), 0, 0},
        {"long box, steeper than its corner", V(10, 1, 1), V(0.5f, 0, 1), 0, 1},
        {"long box, toward -Z", V(10, 1, 1), V(-0.5f, 0, -1), 0, 3},
        {"zero direction", V(1, 1, 1), V(0, 0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        kubObject o;
        o.boxMin = V(-c.boxMax.x, -c.boxMax.y, -c.boxMax.z);
        o.boxMax = c.boxMax;
        _D3DVECTOR d = c.direction;
        // d is a copy because GetSideToAlign rewrites its argument in place, as the next test
        // shows.
        EXPECT_EQ(o.GetSideToAlign(d, c.withTopAndBottom), c.expected) << c.name;
    }
}

TEST(SceneObject, SideToAlignNormalisesTheDirection)
{
    kubObject o;
    o.boxMin = V(0, 0, 0);
    o.boxMax = V(2, 2, 2);
    _D3DVECTOR d = V(0, 0, -5);
    // The -5 comes back as -1 in the caller's vector, and a box from 0 to 2, away from the origin,
    // still gives -Z as 3.
    EXPECT_EQ(o.GetSideToAlign(d, 0), 3);
    EXPECT_TRUE(VectorNear(d, V(0, 0, -1)));
}

// ---- Model --------------------------------------------------------------------------------------------------------

TEST(SceneObject, FindSegmentTable)
{
    kubModel m;
    m.segmentCount = 4;
    m.segments = std::make_unique<kubSegment[]>(4);
    m.segments[0] = kubSegment(0, 0, 1, 1); // 0 -> 1
    m.segments[1] = kubSegment(1, 5, 2, 2); // 1 -> 2 through control 5
    m.segments[2] = kubSegment(3, 3, 2, 2); // 3 -> 2, walked backwards from 2
    m.segments[3] = kubSegment(4, 4, 0, 0); // 4 -> 0
    const int32_t floor[] = {0, 1, 2, 3, 0, 4, 9};
    m.floorListCount = 7;
    m.floorList = std::make_unique<int32_t[]>(7);
    std::copy(std::begin(floor), std::end(floor), m.floorList.get());

    // FindSegment(entry) looks for a segment joining floorList[entry] and floorList[entry + 1] in
    // either direction and returns its index, or -1; entry 2 pairs 2 and 3, met by segment 2
    // stored as 3 -> 2, and entry 4 pairs 0 and 4, met by segment 3 stored as 4 -> 0.
    struct Case {
        const char* name;
        uint32_t entry;
        int32_t expected;
    } cases[] = {
        {"start point with control 2 at the next entry", 0, 0},
        {"second control point matches", 1, 1},
        {"end point, walked backwards", 2, 2},
        {"no segment joins 3 to 0", 3, -1},
        {"end point 0 with control 1 at entry 4", 4, 3},
        {"no segment joins 4 to 9", 5, -1},
        {"last entry has no successor", 6, -1},
        {"beyond the list", 40, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.FindSegment(c.entry), c.expected) << c.name;

    kubModel empty;
    EXPECT_EQ(empty.FindSegment(0), -1);
}

TEST(SceneObject, SetLightCountReachesEveryPart)
{
    kubModel m;
    m.attributeCount = 3;
    m.attributes = std::make_unique<kubAttribute[]>(3);
    // SetLightCount sizes the model's lightEntries and each attribute's lightLists to one count,
    // zero-filled, so every part agrees on the number of lights; a count of 0 sets them all back
    // to zero.
    m.SetLightCount(2);
    EXPECT_EQ(m.lightCount, 2u);
    ASSERT_NE(m.lightEntries, nullptr);
    EXPECT_TRUE(VectorNear(m.lightEntries[1], V(0, 0, 0)));
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m.attributes[i].lightListCount, 2u) << i;
        EXPECT_EQ(m.attributes[i].lightLists[1].id, 0u) << i;
    }
    m.SetLightCount(0);
    EXPECT_EQ(m.lightCount, 0u);
    EXPECT_EQ(m.attributes[0].lightListCount, 0u);
}

TEST(SceneObject, Cleanup3DOnASharingModelLeavesTheSourceIntact)
{
    kubModel source;
    source.vertexCount = 3;
    source.vertices = std::shared_ptr<_D3DVECTOR[]>(new _D3DVECTOR[3]{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});

    {
        kubModel sharer;
        sharer.vertexCount = 3;
        sharer.vertices = source.vertices;
        // sharedVertices marks the vertex array as held with another model; Cleanup3D then drops
        // only the sharer's reference.
        sharer.sharedVertices = 1;
        sharer.attributeCount = 1;
        sharer.attributes = std::make_unique<kubAttribute[]>(1);
        sharer.skinData = std::make_unique<KUBSKINDATA[]>(3);
        sharer.bindVertices = std::make_unique<_D3DVECTOR[]>(3);
        sharer.SetLightCount(2);

        // Cleanup3D releases vertices, attributes, skin and bind data and light entries, and
        // zeroes their counts.
        sharer.Cleanup3D();
        EXPECT_EQ(sharer.vertices, nullptr);
        EXPECT_EQ(sharer.attributes, nullptr);
        EXPECT_EQ(sharer.skinData, nullptr);
        EXPECT_EQ(sharer.bindVertices, nullptr);
        EXPECT_EQ(sharer.lightEntries, nullptr);
        EXPECT_EQ(sharer.vertexCount, 0u);
        EXPECT_EQ(sharer.attributeCount, 0u);
        EXPECT_EQ(sharer.lightCount, 0u);
        sharer.vertices = source.vertices; // dies with the sharer
    }
    ASSERT_NE(source.vertices, nullptr);
    EXPECT_TRUE(VectorNear(source.vertices[2], V(7, 8, 9)));
    // A count of 1 means neither the cleanup nor the sharer's destructor left a reference behind,
    // and the data survived both.
    EXPECT_EQ(source.vertices.use_count(), 1);
}

TEST(SceneObject, TheVertexArrayOutlivesItsFirstModelWhileShared)
{
    auto source = std::make_unique<kubModel>();
    source->vertexCount = 1;
    source->vertices = std::shared_ptr<_D3DVECTOR[]>(new _D3DVECTOR[1]{{1, 1, 1}});
    kubModel sharer;
    sharer.vertices = source->vertices;
    sharer.sharedVertices = 1;
    source.reset();
    EXPECT_TRUE(VectorNear(sharer.vertices[0], V(1, 1, 1)));
}

TEST(SceneObject, Cleanup2DEmptiesThePlan)
{
    kubModel m;
    m.pointCount = 2;
    m.points = std::make_unique<kubPoint[]>(2);
    m.segmentCount = 1;
    m.segments = std::make_unique<kubSegment[]>(1);
    m.outlineCount = 3;
    m.outline = std::make_unique<uint32_t[]>(3);
    m.voidCount = 1;
    m.voids = std::make_unique<kubHole[]>(1);
    m.floorListCount = 4;
    m.floorList = std::make_unique<int32_t[]>(4);
    // Cleanup2D releases the points, segments, outline, voids and floor list and zeroes their
    // counts; the counts are unsigned, so a sum of 0 means each one is 0.
    m.Cleanup2D();
    EXPECT_EQ(m.pointCount + m.segmentCount + m.outlineCount + m.voidCount + m.floorListCount, 0u);
    EXPECT_EQ(m.points, nullptr);
    EXPECT_EQ(m.segments, nullptr);
    EXPECT_EQ(m.outline, nullptr);
    EXPECT_EQ(m.voids, nullptr);
    EXPECT_EQ(m.floorList, nullptr);
}
