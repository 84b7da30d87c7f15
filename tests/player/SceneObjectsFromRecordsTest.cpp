// Lights, the camera, plain nodes, clones, bones, skins and billboards built from scene files made with the test
// writer; records with broken references, in files and in a reader's lists, never crash a builder.
#include "FakeThreeDLib.h"
#include "Kub.h"
#include "KubMath.h"
#include "KubWriter.h"
#include "MathAsserts.h"
#include "RecordBuilders.h"
#include "SceneObject.h"
#include "TestPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

using namespace kubwriter;

namespace
{

// Writes the scene into a scratch directory and returns the reader's load status, which callers
// compare with KUB_OK.
int32_t LoadScene(CKub& kub, const KubScene& scene)
{
    ScratchDir dir;
    return kub.Load(dir.Write("scene.kub", scene.File()).c_str());
}

// A file holding one light; keyframes adds an object track so the file counts as animated.
KubScene LightScene(const RawLight& light, uint16_t version = 3, uint16_t subversion = 0, bool keyframes = false)
{
    // Version and subversion go into the file, so the light tests can choose the attenuation rule
    // by them.
    KubScene s;
    s.version = version;
    s.subversion = subversion;
    KubScene::Object o;
    o.name = "Lamp";
    o.kind = KUB_KIND_LIGHT;
    s.objects.push_back(o);
    s.lights = {light};
    // One object track with one default key is enough for the file to count as animated.
    if (keyframes) s.objectTracks = {{0, 0, {RawKey{}}, {}}};
    return s;
}

kubLight* BuildLight(TestPlayer& player, const KubScene& scene)
{
    CKub kub;
    // A failed load gives nullptr, which each caller checks with ASSERT_NE before reading fields.
    if (LoadScene(kub, scene) != KUB_OK) return nullptr;
    BuildRecords(player, kub);
    // The lamp is the file's only object and is built as the first file, so it sits in slot 0.
    return dynamic_cast<kubLight*>(player.objects.FindByIndex(0));
}

template <class T> T* ObjectIn(const TestPlayer& player, int32_t slot)
{
    // Returns nullptr both for an empty slot and for an object of another type.
    return dynamic_cast<T*>(player.objects.FindByIndex(slot));
}

} // namespace

// ---- Lights --------------------------------------------------------------------------------------------------------

TEST(LightsFromRecords, ShadowDensityFromItsPercentByte)
{
    // Each case gives a stored percent byte and the density expected from it.
    const struct {
        uint8_t percent;
        float density;
    } cases[] = {{0, 0.4f}, {255, 0.4f}, {60, 0.6f}, {254, 2.54f}, {1, 0.01f}};
    // From the table: a byte is read as percent / 100, e.g. 60 gives 0.6 and 254 gives 2.54,
    // except that 0 and 255 both give 0.4.
    for (const auto& c : cases) {
        TestPlayer player;
        RawLight light;
        light.shadowDensity = c.percent;
        kubLight* built = BuildLight(player, LightScene(light));
        ASSERT_NE(built, nullptr);
        EXPECT_FLOAT_EQ(built->shadowDensity, c.density) << "percent byte " << int(c.percent);
    }
}

TEST(LightsFromRecords, OnlyShadowCastingLightsOfType3Count)
{
    // Each case gives a light type and a castShadow byte, the flag and light count expected, and a
    // label.
    const struct {
        const char* name;
        uint16_t type;
        uint8_t castShadow;
        uint32_t expectCast;
        int32_t expectCount;
    } cases[] = {
        {"type 3 without the flag", 3, 0, 0, 0},
        {"type 3 with the flag", 3, 1, 1, 1},
        {"type 1 with the flag", 1, 1, 1, 0},
        {"spot with the flag", 2, 7, 1, 0},
    };
    // Any non-zero castShadow byte, 7 included, sets the flag to 1, but the player's light count
    // only grows for type 3 with the flag.
    for (const auto& c : cases) {
        TestPlayer player;
        RawLight light;
        light.type = c.type;
        light.castShadow = c.castShadow;
        kubLight* built = BuildLight(player, LightScene(light));
        ASSERT_NE(built, nullptr) << c.name;
        EXPECT_EQ(built->castShadow, c.expectCast) << c.name;
        EXPECT_EQ(player.sceneDraw.lightCount, c.expectCount) << c.name;
        EXPECT_EQ(built->lightType, c.type) << c.name;
    }
}

TEST(LightsFromRecords, AttenuationByFileVersion)
{
    // The reference quadratic term for an attenuation of 10: 1.1 to the power 10, times 1e-5.
    const float power10 = float(std::pow(double(1.1f), 10.0) * 1.0e-5);
    // Each case gives the file version and subversion, whether it has keyframes, the light's range
    // and attenuation, and the constant and quadratic terms expected; the linear term is always 0.
    const struct {
        const char* name;
        uint16_t version, subversion;
        bool keyframes;
        float range, attenuation;
        float constant, quadratic;
    } cases[] = {
        {"2.0 fades by its range", 2, 0, false, 100, 0, 1.0f, 0.0004f},
        {"2.0 with range 0 does not fade", 2, 0, false, 0, 3, 1.0f, 0.0f},
        {"2.0 ignores the attenuation", 2, 0, true, 200, 10, 1.0f, 0.0001f},
        {"2.1 by its attenuation", 2, 1, false, 100, 10, 1.0e-7f, power10},
        {"3.0 attenuation 0 does not fade", 3, 0, true, 100, 0, 1.0f, 0.0f},
        {"1.0 without keyframes by its attenuation", 1, 0, false, 0, 10, 1.0e-7f, power10},
        {"1.0 with keyframes, fixed", 1, 0, true, 100, 10, 1.0f, 3.8146973e-6f},
        {"0.5 with keyframes, fixed", 0, 5, true, 0, 0, 1.0f, 3.8146973e-6f},
    };
    // From the table: 2.0 fades by range alone, e.g. range 100 gives 0.0004 and 200 gives 0.0001,
    // and range 0 does not fade. 2.1, and 1.0 without keyframes, use the attenuation with a
    // constant of 1e-7. An animated 1.0 or 0.5 file gets one fixed quadratic term.
    for (const auto& c : cases) {
        TestPlayer player;
        RawLight light;
        light.type = 1;
        light.range = c.range;
        light.attenuation = c.attenuation;
        kubLight* built = BuildLight(player, LightScene(light, c.version, c.subversion, c.keyframes));
        ASSERT_NE(built, nullptr) << c.name;
        EXPECT_FLOAT_EQ(built->constantAttenuation, c.constant) << c.name;
        EXPECT_EQ(built->linearAttenuation, 0.0f) << c.name;
        EXPECT_FLOAT_EQ(built->quadraticAttenuation, c.quadratic) << c.name;
    }
}

TEST(LightsFromRecords, AnAttenuationBeyondTheFloatRangeSaturates)
{
    TestPlayer player;
    RawLight light;
    // With version 3 and no keyframes, an attenuation of 1e6 pushes the quadratic term past the
    // float range, and it is expected to become positive infinity.
    light.attenuation = 1.0e6f;
    kubLight* built = BuildLight(player, LightScene(light));
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(std::isinf(built->quadraticAttenuation) && built->quadraticAttenuation > 0);
}

TEST(LightsFromRecords, SpotConeAndExponent)
{
    TestPlayer player;
    RawLight light;
    light.type = 2;
    light.hotspot = 30;
    light.falloff = 60;
    // With a hotspot of 30 and a falloff of 60 the cutoff is expected to equal the hotspot; the
    // exponent is compared with -0.3 / ln(cos 22.5 degrees).
    kubLight* built = BuildLight(player, LightScene(light));
    ASSERT_NE(built, nullptr);
    EXPECT_FLOAT_EQ(built->spotCutoff, 30.0f);
    EXPECT_NEAR(built->spotExponent, -0.3 / std::log(std::cos(22.5 * M_PI / 180)), 1e-3);
}

TEST(LightsFromRecords, SpotExponentStaysInsideTheRangeOpenGLTakes)
{
    // Each case gives a hotspot, a falloff and the exponent expected; -1 means only the 0 to 128
    // range is checked.
    const struct {
        const char* name;
        float hotspot, falloff;
        float exponent; // -1: anything inside the range
    } cases[] = {
        {"a cone of nothing is as sharp as allowed", 0, 0, 128},
        {"a cone of one degree", 1, 1, 128},
        {"a half sphere", 180, 180, 0},
        {"a full turn", 360, 360, 0},
        {"a wide cone", 100, 170, -1},
    };
    // Narrow cones of 0 or 1 degree reach the upper end, 128, and cones of 180 or 360 degrees
    // reach 0.
    for (const auto& c : cases) {
        TestPlayer player;
        RawLight light;
        light.type = 2;
        light.hotspot = c.hotspot;
        light.falloff = c.falloff;
        kubLight* built = BuildLight(player, LightScene(light));
        ASSERT_NE(built, nullptr) << c.name;
        EXPECT_GE(built->spotExponent, 0.0f) << c.name;
        EXPECT_LE(built->spotExponent, 128.0f) << c.name;
        if (c.exponent >= 0) {
            EXPECT_EQ(built->spotExponent, c.exponent) << c.name;
        }
    }
}

TEST(LightsFromRecords, ColourPoseAndTargetFromTheRecord)
{
    TestPlayer player;
    CKub kub;
    ASSERT_EQ(LoadScene(kub, FullScene()), KUB_OK);
    // Five slots taken ahead of the build put the file's object 0 at slot 5, so the lamp, object
    // 1, lands at slot 6.
    player.objects.ReAllocate(5); // an earlier file's slots: this file starts at 5
    BuildRecords(player, kub);
    kubLight* lamp = ObjectIn<kubLight>(player, 6);
    ASSERT_NE(lamp, nullptr);
    // Both baseColour and colour are expected to hold the same four values, with alpha 1.
    const float expected[4] = {1.5f, 1.5f * 0xE0 / 255.0f, 1.5f * 0xC0 / 255.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(lamp->baseColour[i], expected[i]) << "component " << i;
        EXPECT_FLOAT_EQ(lamp->colour[i], expected[i]) << "component " << i;
    }
    // The light's target is the file's object 0 moved by the base of 5, not the raw index.
    EXPECT_EQ(lamp->targetIndex, 5) << "the model, object 0 of the file";
    EXPECT_TRUE(VectorNear({lamp->localMatrix._41, lamp->localMatrix._42, lamp->localMatrix._43}, {0, 250, 0}));
    EXPECT_TRUE(VectorNear(lamp->rotation, {-90, 0, 0}));
    EXPECT_EQ(lamp->parentIndex, -1);
}

// ---- Camera --------------------------------------------------------------------------------------------------------

TEST(CameraFromRecord, LensSetsTheViewAngleWhenPositive)
{
    // Each case gives a lens value, the view angle expected and how many times the renderer's
    // setViewAngle should be called.
    const struct {
        float lens;
        float angle;
        size_t rendererCalls;
    } cases[] = {{0, 63.43f, 0}, {-4, 63.43f, 0}, {2, 45.0f, 1}, {4, 26.565f, 1}};
    // A lens of 0 or below leaves the angle at 63.43 and makes no renderer call; lens 2 gives 45
    // and lens 4 gives 26.565, each with one call.
    for (const auto& c : cases) {
        TestPlayer player;
        auto* renderer = new FakeThreeDLib;
        player.renderer = renderer;
        KubScene scene = FullScene();
        scene.cameras[0].lens = c.lens;
        CKub kub;
        ASSERT_EQ(LoadScene(kub, scene), KUB_OK);
        BuildRecords(player, kub);
        EXPECT_NEAR(player.nav.projectionAngle, c.angle, 1e-3) << "lens " << c.lens;
        const auto calls = renderer->CallsOf("setViewAngle");
        ASSERT_EQ(calls.size(), c.rendererCalls) << "lens " << c.lens;
        // The test owns the fake renderer, so it deletes it and clears the pointer before the
        // player goes out of scope.
        delete player.renderer;
        player.renderer = nullptr;
    }
}

TEST(CameraFromRecord, BecomesThePlayersCamera)
{
    TestPlayer player;
    auto* renderer = new FakeThreeDLib;
    player.renderer = renderer;
    CKub kub;
    ASSERT_EQ(LoadScene(kub, FullScene()), KUB_OK);
    BuildRecords(player, kub);

    EXPECT_TRUE(VectorNear(player.camera.cameraPosition, {1, 2, 3}));
    EXPECT_TRUE(VectorNear(player.camera.cameraRotation, {0, 45, 0}, 1e-3f));
    EXPECT_TRUE(VectorNear(
        {player.camera.cameraMatrix._41, player.camera.cameraMatrix._42, player.camera.cameraMatrix._43}, {1, 2, 3}));
    _D3DMATRIX product;
    // The camera matrix times the view matrix must give the identity, so the view is the camera
    // matrix's inverse.
    MultiplyMatrix(product, player.camera.cameraMatrix, player.camera.viewMatrix);
    EXPECT_TRUE(MatrixNear(product, IDENTITYMATRIX, 1e-5f)) << "the view is the camera's inverse";
    EXPECT_EQ(renderer->CallsOf("setView").size(), 1u);

    // The camera is object 2 of FullScene; its local matrix must equal the player's camera matrix
    // exactly.
    kubCamera* eye = ObjectIn<kubCamera>(player, 2);
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(MatrixNear(eye->localMatrix, player.camera.cameraMatrix, 0));
    EXPECT_EQ(eye->targetIndex, 0);
    delete player.renderer;
    player.renderer = nullptr;
}

// ---- Names and node fields -----------------------------------------------------------------------------------------

TEST(ObjectsFromRecords, OnlyModelsAndLightsTakeTheRecordName)
{
    TestPlayer player;
    CKub kub;
    ASSERT_EQ(LoadScene(kub, FullScene()), KUB_OK);
    BuildRecords(player, kub);
    // FullScene's object 0 is the model named Quad and object 1 the light named Lamp; the name
    // lands in name and lightName respectively.
    ASSERT_NE(ObjectIn<kubModel>(player, 0), nullptr);
    EXPECT_STREQ(ObjectIn<kubModel>(player, 0)->name, "Quad");
    ASSERT_NE(ObjectIn<kubLight>(player, 1), nullptr);
    EXPECT_STREQ(ObjectIn<kubLight>(player, 1)->lightName, "Lamp");
    // The first eight objects of FullScene all leave objectName empty, and with a base of 0 their
    // objectIndex and indexInFile both equal the slot.
    for (int32_t slot = 0; slot < 8; ++slot) {
        kubObject* object = player.objects.FindByIndex(slot);
        ASSERT_NE(object, nullptr) << "slot " << slot;
        EXPECT_EQ(object->objectName, "") << "slot " << slot;
        EXPECT_EQ(object->objectIndex, uint32_t(slot));
        EXPECT_EQ(object->indexInFile, slot);
    }
}

TEST(ObjectsFromRecords, NodeFieldsComeFromTheRecordWithSlotsBehindTheBase)
{
    // Two dummy nodes: a root with an offset of 7 and a centre, and a child of object 0 whose
    // offset of 9 is a correction matrix.
    KubScene scene;
    KubScene::Object root, child;
    root.name = "Root";
    root.kind = KUB_KIND_DUMMY;
    root.matrix._41 = 7;
    root.centre = {1, 2, 3};
    child.name = "Child";
    child.kind = KUB_KIND_DUMMY;
    child.parent = 0;
    child.matrix._42 = 9;
    child.flags = KUB_OBJFLAG_CANCEL; // the matrix is a correction matrix
    scene.objects = {root, child};

    TestPlayer player;
    player.scene.currentFileId = 3;
    CKub first, second;
    ASSERT_EQ(LoadScene(first, scene), KUB_OK);
    ASSERT_EQ(LoadScene(second, scene), KUB_OK);
    // Loading the same scene twice and building the second copy as a later file puts its two
    // objects behind the first two, at base 2.
    BuildRecords(player, first);
    const uint32_t base = BuildRecords(player, second, false);
    ASSERT_EQ(base, 2u);

    kubObject* r = player.objects.FindByIndex(2);
    kubObject* c = player.objects.FindByIndex(3);
    ASSERT_TRUE(r && c);
    EXPECT_EQ(r->kind, uint32_t(KUB_DUMMY));
    EXPECT_EQ(r->fileIndex, 3);
    EXPECT_EQ(r->parentIndex, -1);
    // The child's parent 0 in the file becomes slot 2 + 0 = 2.
    EXPECT_EQ(c->parentIndex, 2) << "parent 0 of the file is slot base + 0";
    EXPECT_TRUE(VectorNear(r->centre, {1, 2, 3}));
    EXPECT_EQ(r->localMatrix._41, 7.0f);
    // With the cancel flag, the child's matrix is expected only in fileMatrix, while localMatrix
    // is the identity.
    EXPECT_TRUE(MatrixNear(c->localMatrix, IDENTITYMATRIX, 0));
    EXPECT_EQ(c->fileMatrix._42, 9.0f);
}

// ---- Clones, bones, skins, billboards ------------------------------------------------------------------------------

TEST(ObjectsFromRecords, ClonesBonesAndSkinsPointAtTheirModels)
{
    TestPlayer player;
    CKub kub;
    ASSERT_EQ(LoadScene(kub, FullScene()), KUB_OK);
    BuildRecords(player, kub);
    // FullScene's layout used here: model 0, clone 3, bone 5, skin 6.
    kubModel* model = ObjectIn<kubModel>(player, 0);
    kubClone* clone = ObjectIn<kubClone>(player, 3);
    kubBone* bone = ObjectIn<kubBone>(player, 5);
    kubSkin* skin = ObjectIn<kubSkin>(player, 6);
    ASSERT_TRUE(model && clone && bone && skin);

    EXPECT_EQ(clone->source, model);
    // The clone takes its source's box and its parentIndex is 0.
    EXPECT_TRUE(VectorNear(clone->boxMin, model->boxMin));
    EXPECT_TRUE(VectorNear(clone->boxMax, model->boxMax));
    EXPECT_EQ(clone->parentIndex, 0);

    EXPECT_EQ(bone->model, model);
    // One bone pointing at the model makes the model's bone count 1.
    EXPECT_EQ(model->boneCount, 1u);
    EXPECT_FLOAT_EQ(bone->falloff, 0.75f);
    EXPECT_EQ(bone->rotateX90, 1u);
    EXPECT_TRUE(VectorNear(bone->size, {50, 50, 12}));
    EXPECT_TRUE(VectorNear(bone->restRotation, {0, 0, 90}));
    ASSERT_EQ(bone->influenceCount, 2u);
    EXPECT_TRUE(VectorNear(bone->influenceOriginal[1], kub.bones[0].influenceOriginal[1]));
    EXPECT_TRUE(VectorNear(bone->influencePositions[0], kub.bones[0].influencePositions[0]));
    // Influence vertices keep the order they have in the file: 3, then 1.
    EXPECT_EQ(bone->influenceVertices[0], 3u);
    EXPECT_EQ(bone->influenceVertices[1], 1u);

    EXPECT_EQ(skin->model, model);
    // The skin's five values are expected to be 1 to 5, in order.
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(skin->skinValues[i], i + 1);
}

TEST(ObjectsFromRecords, ABoneWithoutInfluencesStillMarksItsModel)
{
    KubScene scene = FullScene();
    // With no influences, the bone is expected to get a count of 0 and still raise its model's
    // bone count.
    scene.bones[0].influences.clear();
    TestPlayer player;
    CKub kub;
    ASSERT_EQ(LoadScene(kub, scene), KUB_OK);
    BuildRecords(player, kub);
    kubBone* bone = ObjectIn<kubBone>(player, 5);
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->influenceCount, 0u);
    EXPECT_EQ(ObjectIn<kubModel>(player, 0)->boneCount, 1u);
}

TEST(ObjectsFromRecords, BillboardImageBesideTheScene)
{
    // Runs once with a remote directory and once with a local one that does not exist.
    for (uint8_t local : {0, 1}) {
        TestPlayer player;
        player.load.sceneDirectory = local ? "/no/such/scenes/room/" : "http://example.com/scenes/room/";
        player.load.localLoad = local;
        CKub kub;
        ASSERT_EQ(LoadScene(kub, FullScene()), KUB_OK);
        BuildRecords(player, kub);
        kubBillboard* sign = ObjectIn<kubBillboard>(player, 4);
        ASSERT_NE(sign, nullptr);
        ASSERT_NE(sign->texture, nullptr);
        // The image title is the scene directory plus the relative path, whichever kind of
        // directory it is.
        EXPECT_EQ(sign->texture->title, player.load.sceneDirectory + "images/tree.png");
        EXPECT_EQ(sign->originalTexture, sign->texture);
        // The texture is registered but not loaded: no file exists locally, and a remote image
        // would come later by download.
        EXPECT_FALSE(sign->texture->loaded) << "no image there, and a remote one comes by download";
    }
}

// ---- Broken references ---------------------------------------------------------------------------------------------

TEST(ObjectsFromRecords, ReferencesToOtherKindsAreSkipped)
{
    TestPlayer player;
    CKub kub;
    ASSERT_EQ(LoadScene(kub, FullScene()), KUB_OK);
    // Each reference is changed after loading, so the reader's own checks are bypassed.
    kub.cloneSources[0] = 1;  // the light
    kub.bones[0].model = 7;   // the dummy
    kub.skins[0].model = 99;  // no object
    // FullScene has objects 0 to 7 in this test, so a target of 8 is one past the file.
    kub.lights[0].target = 8; // one past the file
    kub.cameras[0].target = -7;
    BuildRecords(player, kub);

    ASSERT_NE(ObjectIn<kubClone>(player, 3), nullptr);
    // A clone source that is not a model is dropped, leaving source null.
    EXPECT_EQ(ObjectIn<kubClone>(player, 3)->source, nullptr);
    ASSERT_NE(ObjectIn<kubBone>(player, 5), nullptr);
    EXPECT_EQ(ObjectIn<kubBone>(player, 5)->model, nullptr);
    // A bone aimed at a non-model leaves its model null and the real model's bone count at 0.
    EXPECT_EQ(ObjectIn<kubModel>(player, 0)->boneCount, 0u);
    ASSERT_NE(ObjectIn<kubSkin>(player, 6), nullptr);
    EXPECT_EQ(ObjectIn<kubSkin>(player, 6)->model, nullptr);
    // Targets past the file or below 0 both become -1.
    EXPECT_EQ(ObjectIn<kubLight>(player, 1)->targetIndex, -1);
    EXPECT_EQ(ObjectIn<kubCamera>(player, 2)->targetIndex, -1);
    // The bone's bad reference must not change the dummy it named.
    EXPECT_EQ(player.objects.FindByIndex(7)->kind, uint32_t(KUB_DUMMY)) << "the dummy was not written through";
}

TEST(ObjectsFromRecords, MissingRecordsLeaveTheirSlotsEmpty)
{
    TestPlayer player;
    CKub kub;
    ASSERT_EQ(LoadScene(kub, FullScene()), KUB_OK);
    // An animated file with more models, lights and cameras than records of them.
    kub.meshes.clear();
    // Clearing the records while keeping the objects makes objects 0, 1, 2 and 4 name records that
    // do not exist.
    kub.lights.clear();
    kub.cameras.clear();
    kub.billboards.clear();
    BuildRecords(player, kub);

    for (int32_t slot : {0, 1, 2, 4})
        EXPECT_EQ(player.objects.FindByIndex(slot), nullptr) << "slot " << slot;
    for (int32_t slot : {3, 5, 6, 7}) {
        kubObject* object = player.objects.FindByIndex(slot);
        ASSERT_NE(object, nullptr) << "slot " << slot;
        EXPECT_EQ(object->objectIndex, uint32_t(slot)) << "later objects keep their own slots";
    }
    // The clone survives in slot 3, but its source model was never built, so the source is null.
    EXPECT_EQ(ObjectIn<kubClone>(player, 3)->source, nullptr);
    // Slot 8 is expected to hold a particle object even when the other records were cleared.
    EXPECT_NE(ObjectIn<kubParticle>(player, 8), nullptr);
}

TEST(ObjectsFromRecords, ASlotThatIsTakenIsNotOverwritten)
{
    TestPlayer player;
    CKub kub;
    ASSERT_EQ(LoadScene(kub, FullScene()), KUB_OK);
    BuildRecords(player, kub);
    kubObject* first = player.objects.FindByIndex(7);
    // AddDummy is given slot 7, which is already taken, and then 99, for which the file has no
    // record; neither call may add an object.
    player.AddDummy(0, 7, 0, kub);  // slot 7 again
    player.AddDummy(0, 99, 0, kub); // no such record
    EXPECT_EQ(player.objects.FindByIndex(7), first);
    // One dummy in the whole table shows that neither call added one.
    EXPECT_EQ(player.objects.Count(KUB_DUMMY), 1u);
}

// Files with references that name the wrong object, made with the writer: loaded, then every builder runs on what
// the reader accepts. The same damage put straight into a reader's lists reaches the builders whatever the reader
// checks. Neither may crash or touch memory it does not own (the sanitizer build watches).
TEST(ObjectsFromRecords, BrokenReferenceCorpusNeverCrashes)
{
    using Damage = std::function<void(KubScene&)>;
    // Each case damages the same reference twice: in the scene before writing, and in the reader's
    // lists after a clean load.
    const struct {
        const char* name;
        Damage file;
        std::function<void(CKub&)> reader;
    } cases[] = {
        {"clone of a light", [](KubScene& s) { s.cloneSources = {1}; }, [](CKub& k) { k.cloneSources = {1}; }},
        {"clone of itself", [](KubScene& s) { s.cloneSources = {3}; }, [](CKub& k) { k.cloneSources = {3}; }},
        {"clone of nothing", [](KubScene& s) { s.cloneSources = {0xFFFFFFFF}; },
         [](CKub& k) { k.cloneSources = {0xFFFFFFFF}; }},
        {"bone of the camera", [](KubScene& s) { s.bones[0].model = 2; }, [](CKub& k) { k.bones[0].model = 2; }},
        {"bone of a later object", [](KubScene& s) { s.bones[0].model = 7; }, [](CKub& k) { k.bones[0].model = 7; }},
        {"bone vertex outside the model", [](KubScene& s) { s.bones[0].influences[0].vertex = 1000; },
         [](CKub& k) { k.bones[0].influenceVertices[0] = 1000; }},
        {"bone count beyond its lists", [](KubScene&) {}, [](CKub& k) { k.bones[0].influenceCount = 1000; }},
        {"skin of a skin", [](KubScene& s) { s.skins[0].model = 6; }, [](CKub& k) { k.skins[0].model = 6; }},
        {"skin of nothing", [](KubScene& s) { s.skins[0].model = 0x80000000u; },
         [](CKub& k) { k.skins[0].model = 0x80000000u; }},
        {"light aiming past the file", [](KubScene& s) { s.lights[0].target = 50; },
         [](CKub& k) { k.lights[0].target = 50; }},
        {"parent past the file", [](KubScene& s) { s.objects[7].parent = 40; },
         [](CKub& k) { k.objects[7].parent = 40; }},
        {"parent below -1", [](KubScene& s) { s.objects[7].parent = -5; }, [](CKub& k) { k.objects[7].parent = -5; }},
        {"more models than meshes", [](KubScene& s) { s.objects[7].kind = KUB_KIND_MODEL; },
         [](CKub& k) { k.objects[7].kind = KUB_KIND_MODEL; }},
        {"more lights than lights", [](KubScene& s) { s.objects[7].kind = KUB_KIND_LIGHT; },
         [](CKub& k) { k.objects[7].kind = KUB_KIND_LIGHT; }},
        {"more bones than bones", [](KubScene& s) { s.objects[7].kind = KUB_KIND_BONE; },
         [](CKub& k) { k.objects[7].kind = KUB_KIND_BONE; }},
        {"more skins than skins", [](KubScene& s) { s.objects[7].kind = KUB_KIND_SKIN; },
         [](CKub& k) { k.objects[7].kind = KUB_KIND_SKIN; }},
        {"more billboards than names", [](KubScene& s) { s.billboards.clear(); },
         [](CKub& k) { k.billboards.clear(); }},
        {"mesh of too few parts", [](KubScene&) {}, [](CKub& k) { k.meshes[0].partCount = 3; }},
        {"mesh past the vertices", [](KubScene& s) { s.meshes[0].vertexCount = 400; },
         [](CKub& k) { k.meshes[0].vertexCount = 400; }},
        {"part of a missing material", [](KubScene& s) { s.faces[0].material = 9; },
         [](CKub& k) { k.meshes[0].partMaterials[0] = 9; }},
        {"part count above its faces", [](KubScene&) {}, [](CKub& k) { k.meshes[0].partFaceCounts[0] = 5; }},
        {"face outside its mesh", [](KubScene& s) { s.meshes[0].vertexCount = 2; },
         [](CKub& k) { k.faces[1].v[2] = 3000; }},
        {"route group past the groups", [](KubScene& s) { s.routes->animGroup = 77; },
         [](CKub& k) { k.routeAnimGroup = 77; }},
        {"routes longer than their points", [](KubScene&) {}, [](CKub& k) { k.routePointCount = 40; }},
        {"route count beyond the points", [](KubScene&) {}, [](CKub& k) { k.routeCount = 4000000; }},
    };
    // Counts the damaged files the reader accepted, so the file half of the test is shown to reach
    // the builders at least once.
    int builtFromFiles = 0;
    for (const auto& c : cases) {
        KubScene scene = FullScene();
        // Some file damage is rejected by the reader; then nothing is built for that half of the
        // case.
        c.file(scene);
        {
            TestPlayer player;
            // Optimize value 2 lets a model share geometry with an earlier model of the same file.
            player.display.optimize = 2;
            CKub kub;
            if (LoadScene(kub, scene) == KUB_OK) {
                BuildRecords(player, kub);
                ++builtFromFiles;
            }
        }
        // A new player and a clean load, with damage written straight into the reader's lists,
        // reach the builders whatever the reader checks.
        TestPlayer player;
        CKub kub;
        ASSERT_EQ(LoadScene(kub, FullScene()), KUB_OK) << c.name;
        c.reader(kub);
        BuildRecords(player, kub);
        // A second build as a later file runs each builder again with a base that is not 0.
        BuildRecords(player, kub, false);
        // Two builds of one file may fill at most twice its objects plus two slots.
        EXPECT_LE(player.objects.Size(), 2 * kub.objects.size() + 2) << c.name;
    }
    EXPECT_GT(builtFromFiles, 0) << "some damaged files are accepted by the reader and built";
}
