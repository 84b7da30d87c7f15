// Scene scale and skin preparation: the unit scale a first file sets, what scaling changes on each kind of object,
// later files, the skins' inverse bind matrices and the skin data clean-up from a first slot on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "KubMath.h"
#include "SceneObject.h"
#include "TestPlayer.h"

namespace
{

// Checks scene scaling and skin preparation by building objects in a TestPlayer's object table and
// calling ScaleTheScene, ComputeSkinInverseTransforms or PreprocessBoneData with a first slot.
// BoxModel appends one model per call, so slots follow the order of the calls. The expectations
// show that only a call for slot 0 sets the unit scale, and that objects of earlier files keep
// their values. Key gives a linear keyframe, at frame 0 unless told otherwise, whose first three
// values are x, y and z.
KEYFRAME Key(float x, float y, float z, uint16_t frame = 0)
{
    KEYFRAME k;
    k.frame = frame;
    k.interpolation = CKeyframes::Linear;
    k.value[0] = x, k.value[1] = y, k.value[2] = z;
    return k;
}

// A model whose box runs from z = 0 to z = depth.
kubModel* BoxModel(CQenPlyr& p, float depth)
{
    // Grows the table by one before adding, so the index Size() - 1 is the new last slot and
    // repeated calls append after earlier models.
    p.objects.ReAllocate(p.objects.Size() + 1);
    kubModel* model = p.objects.AddModel(0, static_cast<int32_t>(p.objects.Size() - 1));
    model->boxMin = {0, 0, 0};
    model->boxMax = {10, 10, depth};
    return model;
}

void ExpectVector(const _D3DVECTOR& v, float x, float y, float z, const std::string& what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

} // namespace

TEST(SceneScale, FirstFileSetsTheUnitScaleFromItsDepth)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<float> depths; // one model per depth; none: an empty scene
        float unitScale;
    };
    // Among several models the deepest box decides: 2000 gives 0.5 and 4000 gives 0.25, both 1000
    // over the depth, while depths up to 1000, no models at all and infinite or NaN depths give
    // 1.0.
    const std::vector<Case> cases = {
        {"2000 deep is halved", {2000}, 0.5f},
        {"4000 deep across two models", {1000, 4000}, 0.25f},
        {"exactly 1000 deep stays", {1000}, 1.0f},
        {"shallower stays", {10}, 1.0f},
        {"zero depth stays", {0}, 1.0f},
        {"empty scene stays", {}, 1.0f},
        {"a box reaching infinity stays", {inf}, 1.0f},
        {"a NaN box stays", {std::numeric_limits<float>::quiet_NaN()}, 1.0f},
    };
    for (const Case& c : cases) {
        TestPlayer p;
        // Starting from a stale 0.125 shows the call writes the scale in every case here, even
        // those expecting 1.0.
        p.scene.unitScale = 0.125f; // left over from an earlier scene
        for (float d : c.depths)
            BoxModel(p, d);
        p.ScaleTheScene(0);
        EXPECT_EQ(p.scene.unitScale, c.unitScale) << c.name;
    }
}

TEST(SceneScale, ScalingChangesLengthsOnly)
{
    TestPlayer p;
    kubModel* model = BoxModel(p, 2000);
    // The nullptr gives this model storage of its own, used here as one part box and two vertices;
    // the model at slot 4 passes this model instead and shares it.
    model->Create(1, 2, nullptr);
    model->vertices[0] = {2, 4, 6};
    model->vertices[1] = {-8, 0, 8};
    model->attributes[0].boxMax = {4, 4, 4};
    // _41 is a translation entry and is expected to halve from 10 to 5, while _11 belongs to the
    // rotation part and keeps 3.
    model->localMatrix._41 = 10, model->localMatrix._11 = 3;
    model->centre = {2, 2, 2};
    model->position = model->zeroPosition = model->animPosition = {6, 6, 6};
    model->positionTrack.keys = {Key(10, 20, 30)};
    model->rotationTrack.keys = {Key(90, 0, 0)};
    model->scaleTrack.keys = {Key(2, 2, 2)};
    model->rotation = {45, 0, 0};

    p.objects.ReAllocate(6);
    kubLight* point = p.objects.AddLight(0, 1);
    point->lightType = kubLight::LightPoint;
    // For a point light the expectations divide by the scale: linear 1 / 0.5 = 2 and quadratic 1 /
    // 0.25 = 4.
    point->linearAttenuation = 1, point->quadraticAttenuation = 1;
    kubLight* sun = p.objects.AddLight(0, 2);
    sun->lightType = kubLight::LightDirectional;
    sun->linearAttenuation = 1, sun->quadraticAttenuation = 1;
    kubBone* bone = p.objects.AddBone(0, 3);
    bone->size = {50, 50, 12};
    bone->influenceCount = 1;
    bone->influencePositions.reset(new _D3DVECTOR[1]{{2, 2, 2}});
    bone->influenceOriginal.reset(new _D3DVECTOR[1]{{4, 4, 4}});
    kubModel* sharing = p.objects.AddModel(0, 4);
    // Sharing the first model's data: its vertex (2, 4, 6) must end at (1, 2, 3), so shared data
    // is scaled once, not twice.
    sharing->Create(0, 2, model);

    p.ScaleTheScene(0);
    ASSERT_EQ(p.scene.unitScale, 0.5f);
    ExpectVector(model->vertices[0], 1, 2, 3, "vertex, scaled once although shared");
    ExpectVector(model->attributes[0].boxMax, 2, 2, 2, "part box");
    ExpectVector(model->boxMax, 5, 5, 1000, "model box");
    EXPECT_EQ(model->localMatrix._41, 5.0f) << "translation row";
    EXPECT_EQ(model->localMatrix._11, 3.0f) << "rotation part";
    ExpectVector(model->centre, 1, 1, 1, "centre");
    ExpectVector(model->position, 3, 3, 3, "position");
    ExpectVector(model->zeroPosition, 3, 3, 3, "zero position");
    ExpectVector(model->animPosition, 3, 3, 3, "anim position");
    // Position keys are lengths and halve, 30 to 15; rotation and scale keys do not.
    EXPECT_EQ(model->positionTrack.keys[0].value[2], 15.0f) << "position keys";
    EXPECT_EQ(model->rotationTrack.keys[0].value[0], 90.0f) << "rotation keys";
    EXPECT_EQ(model->scaleTrack.keys[0].value[0], 2.0f) << "scale keys";
    EXPECT_EQ(model->rotation.x, 45.0f);
    EXPECT_EQ(point->linearAttenuation, 2.0f);
    EXPECT_EQ(point->quadraticAttenuation, 4.0f);
    EXPECT_EQ(sun->linearAttenuation, 1.0f) << "a directional light keeps its attenuation";
    EXPECT_EQ(sun->quadraticAttenuation, 1.0f);
    EXPECT_EQ(bone->size.z, 6.0f);
    EXPECT_EQ(bone->size.x, 50.0f);
    ExpectVector(bone->influencePositions[0], 1, 1, 1, "influence");
    ExpectVector(bone->influenceOriginal[0], 2, 2, 2, "influence original");
}

TEST(SceneScale, LaterFilesTakeTheFirstFilesScaleAndEarlierObjectsStay)
{
    TestPlayer p;
    kubModel* first = BoxModel(p, 2000);
    p.ScaleTheScene(0);
    ASSERT_EQ(p.scene.unitScale, 0.5f);
    kubModel* later = BoxModel(p, 10);
    later->centre = {4, 4, 4};
    // Slot 1 keeps the first file's 0.5 although its own depth of 10 would give 1.0, and only the
    // model from slot 1 on is scaled.
    p.ScaleTheScene(1);
    EXPECT_EQ(p.scene.unitScale, 0.5f);
    ExpectVector(later->boxMax, 5, 5, 5, "a small later file is halved too");
    ExpectVector(later->centre, 2, 2, 2, "centre");
    ExpectVector(first->boxMax, 5, 5, 1000, "the first file is not scaled again");

    TestPlayer q;
    kubModel* small = BoxModel(q, 100);
    q.ScaleTheScene(0);
    q.ScaleTheScene(0);
    ExpectVector(small->boxMax, 10, 10, 100, "scale 1 changes nothing");
}

TEST(SkinPreparation, InverseBindMatrixUndoesTheFrameZeroPoseUpTheParents)
{
    TestPlayer p;
    p.objects.ReAllocate(4);
    kubObject* root = p.objects.AddDummy(0, 0);
    // Two position keys, so a pose read at any frame but 0 would move the expected height from 2
    // to 99.
    root->positionTrack.keys = {Key(0, 2, 0), Key(0, 99, 0, 10)};
    root->rotationTrack.keys = {Key(0, 90, 0)};
    kubObject* arm = p.objects.AddDummy(0, 1);
    arm->parentIndex = 0;
    arm->position = {5, 0, 0}; // no tracks: the stored pose counts
    kubSkin* skin = p.objects.AddSkin(0, 2);
    skin->parentIndex = 1;
    skin->centre = {0, 0, 3};
    skin->positionTrack.keys = {Key(1, 0, 0)};
    skin->rotationTrack.keys = {Key(0, 0, 0)};
    kubSkin* cyclic = p.objects.AddSkin(0, 3);
    // A slot naming itself as parent; the test only needs the call to return.
    cyclic->parentIndex = 3; // a damaged chain ends instead of looping

    p.ComputeSkinInverseTransforms(0);

    // The expected bind pose: a translation by minus the skin's centre (0, 0, 3), then each
    // frame-0 transform from the skin up to the root, in that order.
    _D3DMATRIX bind, m;
    D3DXMatrixTranslation(&bind, 0, 0, -3);
    skin->ComputeTransform(0, m);
    MultiplyMatrix(bind, m);
    arm->ComputeTransform(0, m);
    MultiplyMatrix(bind, m);
    root->ComputeTransform(0, m);
    MultiplyMatrix(bind, m);
    const _D3DVECTOR points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0, 7}};
    // The inverse bind matrix must bring each posed point back within 1e-4.
    for (const _D3DVECTOR& q : points) {
        _D3DVECTOR posed, back;
        TransformCoord(posed, q, bind);
        TransformCoord(back, posed, skin->inverseBindMatrix);
        EXPECT_NEAR(back.x, q.x, 1e-4f);
        EXPECT_NEAR(back.y, q.y, 1e-4f);
        EXPECT_NEAR(back.z, q.z, 1e-4f);
    }
    _D3DVECTOR origin{0, 0, 0}, at;
    TransformCoord(at, origin, bind);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f) << "the root's frame-0 height, not its later key";

    // Skins before the first slot are left alone.
    skin->inverseBindMatrix = IDENTITYMATRIX;
    // Starting at slot 3 leaves the skin at slot 2 with the identity just stored, whose _41 is 0.
    p.ComputeSkinInverseTransforms(3);
    EXPECT_EQ(skin->inverseBindMatrix._41, 0.0f);
}

TEST(SkinPreparation, PreprocessBoneDataFromTheFirstSlotOn)
{
    TestPlayer p;
    p.objects.ReAllocate(2);
    // Both models sit at index 0 and differ in AddModel's first argument; the expectations treat
    // argument 0 as an earlier file.
    kubModel* models[2] = {p.objects.AddModel(0, 0), p.objects.AddModel(1, 0)};
    for (kubModel* m : models) {
        m->Create(0, 1, nullptr);
        m->skinData.reset(new KUBSKINDATA[1]);
        m->skinData[0].skin[0] = 0;
        m->skinData[0].weight[0] = 2.0f;
    }
    // Only the model with first argument 1 is expected to change its single weight, from 2 to 1.
    p.PreprocessBoneData(1);
    EXPECT_EQ(models[0]->skinData[0].weight[0], 2.0f) << "an earlier file's model";
    EXPECT_EQ(models[1]->skinData[0].weight[0], 1.0f);
}
