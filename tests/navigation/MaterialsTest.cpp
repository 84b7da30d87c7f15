// Material values of parts: the ten kinds with their clamps and read-back, linked copies, undo, colours and opacity
// from the page, visibility, blinking, scene brightness and lights.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "EditScene.h"
#include "MeshScene.h"

namespace
{

constexpr int kUndoMaterials = 4 | 16 | 64;

kubAttribute& Part(EditScene& s, int slot, int index = 0)
{
    return s.Model(slot)->attributes[index];
}

int32_t ObjectMaterial(CQenPlyr& p, const char* name, int32_t kind)
{
    int32_t value = -7;
    p.GetObjectMaterial(name, kind, &value);
    return value;
}

// ---- Kinds, clamps and read-back ----

TEST(Materials, EachKindStoresClampedValueAndReadsItBack)
{
    struct Case {
        const char* name;
        int32_t kind, value, answer;
    } const cases[] = {
        {"diffuse", 0, 0x336699, int32_t(0xFF336699)},
        {"diffuse ignores the alpha byte", 0, int32_t(0x7F102030), int32_t(0xFF102030)},
        {"ambient", 1, 0x010203, int32_t(0xFF010203)},
        {"specular", 2, 0xFFFFFF, int32_t(0xFFFFFFFF)},
        {"gloss", 3, 30, 30},
        {"gloss above range", 3, 170, 100},
        {"transparency", 4, 25, 25},
        {"transparency above range", 4, 150, 100},
        {"transparency below range", 4, -5, 0},
        {"smoothing", 5, 30, 30},
        {"smoothing above range", 5, 500, 180},
        {"reflection type", 6, 2, 2},
        {"reflection type above range", 6, 9, 3},
        {"reflection factor", 7, 250, 100},
        {"pass-through", 8, 7, 1},
        {"brightness", 9, 40, 40},
    };
    for (const Case& c : cases) {
        EditScene s(1);
        s.GiveParts(0, 2);
        s.p.edit.selected = s.Model(0);
        s.p.SetObjectMaterial("part1", c.kind, c.value);
        EXPECT_EQ(ObjectMaterial(s.p, "part1", c.kind), c.answer) << c.name;
        EXPECT_EQ(s.Model(0)->materialChanged, 1u) << c.name;
    }
}

TEST(Materials, NeighbouringValuesAreChangesAfterARoundTrip)
{
    // Stored as a cosine or a fraction, 31 degrees and 29 percent read back just below; cut instead of rounded they
    // would make 30 and 28 look like no change.
    struct Case {
        int32_t kind, first, second;
    } const cases[] = {{5, 31, 30}, {4, 29, 28}, {7, 29, 28}, {9, 57, 56}, {5, 1, 0}, {4, 1, 0}};
    for (const Case& c : cases)
        for (const auto& [from, to] : {std::pair{c.first, c.second}, std::pair{c.second, c.first}}) {
            EditScene s(1);
            s.GiveParts(0, 1);
            s.p.edit.selected = s.Model(0);
            s.p.SetObjectMaterial("part0", c.kind, from);
            s.p.SetObjectMaterial("part0", c.kind, to);
            EXPECT_EQ(ObjectMaterial(s.p, "part0", c.kind), to) << "kind " << c.kind << " from " << from;
        }
}

TEST(Materials, StoredForms)
{
    EditScene s(1);
    s.GiveParts(0, 1);
    kubObject* m = s.Model(0);
    kubAttribute& part = Part(s, 0);
    EXPECT_EQ(s.p.SetMaterial(m, "part0", 4, 150), 1);
    EXPECT_FLOAT_EQ(part.colour[3], 0.0f);
    EXPECT_EQ(s.p.SetMaterial(m, "part0", 3, 30), 1);
    EXPECT_EQ(part.power, 70u);
    EXPECT_EQ(s.p.SetMaterial(m, "part0", 6, 3), 1);
    EXPECT_EQ(part.mirror, 1u);
    EXPECT_EQ(s.p.SetMaterial(m, "part0", 6, 1), 1);
    EXPECT_EQ(part.mirror, 0u);
    EXPECT_EQ(part.changed[kubAttribute::ChangedReflectionType], 1u);
    EXPECT_EQ(part.changed[kubAttribute::ChangedDiffuse], 0u) << "only the kinds changed are marked";
}

TEST(Materials, RefusedKindsPartsAndObjectsChangeNothing)
{
    EditScene s(1, kUndoMaterials);
    s.GiveParts(0, 1);
    kubObject* m = s.Model(0);
    EXPECT_EQ(s.p.SetMaterial(m, "part0", 10, 5), 0);
    EXPECT_EQ(s.p.SetMaterial(m, "part0", -1, 5), 0);
    EXPECT_EQ(s.p.SetMaterial(m, "nothing", 0, 5), 0);
    EXPECT_EQ(s.p.SetMaterial(nullptr, "part0", 0, 5), 0);
    EXPECT_EQ(s.p.operations.operation, nullptr) << "nothing recorded";
    EXPECT_EQ(s.Model(0)->materialChanged, 0u);
    s.p.SetObjectMaterial("part0", 0, 5); // nothing selected
    EXPECT_FLOAT_EQ(Part(s, 0).colour[0], 1.0f);
    EXPECT_EQ(ObjectMaterial(s.p, "part0", 0), 0) << "no selection answers 0";
}

TEST(Materials, GetAttributeColorRoundsEachByte)
{
    EditScene s(2);
    s.GiveParts(1, 1);
    kubAttribute& part = Part(s, 1);
    part.colour[0] = 1.0f;
    part.colour[1] = 0.5f;
    part.colour[2] = 0.0f;
    int32_t value = 0;
    s.p.GetAttributeColor("part0", &value);
    EXPECT_EQ(uint32_t(value), 0xFFFF8000u);
    s.p.GetAttributeColor("missing", &value);
    EXPECT_EQ(value, 0);
}

TEST(Materials, ChangeIsUndoneAndRedone)
{
    EditScene s(1, kUndoMaterials);
    s.GiveParts(0, 1);
    s.p.edit.selected = s.Model(0);
    s.p.SetObjectMaterial("part0", 4, 150);
    s.p.SetObjectColor("part0", 255, 0, 0);
    s.p.CloseEditStep();
    EXPECT_EQ(ObjectMaterial(s.p, "part0", 4), 100);
    s.p.Undo();
    EXPECT_EQ(ObjectMaterial(s.p, "part0", 4), 0);
    EXPECT_EQ(uint32_t(ObjectMaterial(s.p, "part0", 0)), 0xFFFFFFFFu);
    s.p.Redo();
    EXPECT_EQ(ObjectMaterial(s.p, "part0", 4), 100);
    EXPECT_EQ(uint32_t(ObjectMaterial(s.p, "part0", 0)), 0xFFFF0000u);
}

TEST(Materials, SmoothingRecomputesNormalsOnlyWhenItChanges)
{
    EditScene s(0, kUndoMaterials);
    using namespace mesh_scene;
    kubModel* m = AddMeshModel(s.p, 0, {{LevelGrid(0, 0, 2, 2, 0, 2, true)}});
    ASSERT_NE(m, nullptr);
    std::snprintf(m->attributes[0].name, sizeof m->attributes[0].name, "top");
    s.p.edit.selected = m;
    INDEX* corners = m->attributes[0].displayList->corners.get();

    s.p.SetObjectMaterial("top", 5, 30);
    EXPECT_NEAR(corners[0].normal.y, 1.0f, 1e-5f) << "normals computed";
    EXPECT_NEAR(m->attributes[0].smoothingCos, std::cos(30.0f * 0.017453292f), 1e-6f);
    s.p.CloseEditStep();
    ASSERT_EQ(s.p.operations.undoStack.size(), 1u);

    corners[0].normal = {0, 0, 0};
    s.p.SetObjectMaterial("top", 5, 30);
    EXPECT_FLOAT_EQ(corners[0].normal.y, 0.0f) << "the same angle recomputes nothing";
    ASSERT_NE(s.p.operations.operation, nullptr) << "a command is still recorded";
    EXPECT_FALSE(s.p.operations.operation->updated());
    s.p.CloseEditStep();
    EXPECT_EQ(s.p.operations.undoStack.size(), 1u) << "a step that changed nothing is dropped";
}

// ---- Colours and opacity from the page ----

TEST(Materials, AttributeColorClampsEachByteAndRecordsTheChange)
{
    EditScene s(2, kUndoMaterials);
    s.GiveParts(0, 1);
    s.GiveParts(1, 1);
    s.p.SetAttributeColor("part0", 300, -4, 128);
    for (int slot : {0, 1}) {
        kubAttribute& part = Part(s, slot);
        EXPECT_FLOAT_EQ(part.colour[0], 1.0f) << slot;
        EXPECT_FLOAT_EQ(part.colour[1], 0.0f) << slot;
        EXPECT_FLOAT_EQ(part.colour[2], 128.0f / 255.0f) << slot;
        EXPECT_EQ(part.changed[kubAttribute::ChangedDiffuse], 1u);
    }
    s.p.CloseEditStep();
    s.p.Undo();
    EXPECT_FLOAT_EQ(Part(s, 1).colour[1], 1.0f) << "undone";
}

TEST(Materials, ObjectColorClampsBeforePacking)
{
    EditScene s(1);
    s.GiveParts(0, 1);
    s.p.edit.selected = s.Model(0);
    s.p.SetObjectColor("part0", 0, 256, -1);
    EXPECT_EQ(uint32_t(ObjectMaterial(s.p, "part0", 0)), 0xFF00FF00u) << "green does not spill into red";
}

TEST(Materials, AttributeAlphaIsNotRecordedObjectAlphaIs)
{
    EditScene s(1, kUndoMaterials);
    s.GiveParts(0, 1);
    s.p.SetAttributeAlpha("part0", 128);
    EXPECT_FLOAT_EQ(Part(s, 0).colour[3], 128.0f / 255.0f);
    EXPECT_EQ(s.p.operations.operation, nullptr);

    EditScene t(1, kUndoMaterials);
    t.GiveParts(0, 1);
    t.p.edit.selected = t.Model(0);
    t.p.SetObjectAlpha("part0", 50);
    EXPECT_FLOAT_EQ(Part(t, 0).colour[3], 0.5f);
    ASSERT_NE(t.p.operations.operation, nullptr);
    EXPECT_TRUE(t.p.operations.operation->updated());
}

// ---- Linked copies ----

struct LinkedScene : EditScene {
    // Slots 0 and 1: furniture from files of one name in group 3; slot 2 the same file name outside the group;
    // slot 3 a child of slot 0 in slot 0's file.
    explicit LinkedScene(int extraui) : EditScene(4, extraui)
    {
        for (int i = 0; i < 4; ++i)
            GiveParts(i, 1);
        for (int i = 0; i < 3; ++i)
            p.scene.files[size_t(i)].fileName = "furn_chair.kub";
        Model(0)->groupId = Model(1)->groupId = 3;
        Model(3)->fileIndex = 0;
        Model(3)->parentIndex = 0;
        Model(0)->hasChildren = 1;
        p.edit.selected = Model(0);
    }
    bool Red(int slot) { return Part(*this, slot).colour[1] == 0.0f; }
};

TEST(Materials, LinkedCopiesFollowOnlyWithGroupBehaviour)
{
    {
        LinkedScene s(4 | 16 | 8);
        s.p.SetObjectColor("part0", 255, 0, 0);
        EXPECT_TRUE(s.Red(0) && s.Red(1) && s.Red(3));
        EXPECT_FALSE(s.Red(2)) << "outside the group";
    }
    {
        LinkedScene s(4 | 16);
        s.p.SetObjectColor("part0", 255, 0, 0);
        EXPECT_TRUE(s.Red(0) && s.Red(3));
        EXPECT_FALSE(s.Red(1)) << "no group behaviour: no linked copies";
    }
    {
        LinkedScene s(4 | 16 | 8);
        s.p.SetObjectMaterial("part0", 0, 0xFF0000);
        EXPECT_TRUE(s.Red(0) && s.Red(1));
        EXPECT_FALSE(s.Red(2));
    }
    {
        LinkedScene s(4 | 16);
        s.p.SetObjectMaterial("part0", 0, 0xFF0000);
        EXPECT_TRUE(s.Red(0) && s.Red(3));
        EXPECT_FALSE(s.Red(1) || s.Red(2));
    }
}

TEST(Materials, KubMaterialReachesOneFile)
{
    EditScene s(3);
    for (int i = 0; i < 3; ++i)
        s.GiveParts(i, 1);
    s.Model(2)->fileIndex = 1;
    s.p.SetKubMaterial(1, "part0", 9, 20);
    int32_t value = 0;
    s.p.GetKubMaterial(1, "part0", 9, &value);
    EXPECT_EQ(value, 20);
    EXPECT_FLOAT_EQ(Part(s, 0).brightness, 1.0f);
    EXPECT_FLOAT_EQ(Part(s, 2).brightness, 0.2f);
}

// ---- Visibility, appearance and blinking ----

TEST(Materials, VisibilityByObjectAndPartName)
{
    EditScene s(3);
    for (int i = 0; i < 3; ++i) {
        s.GiveParts(i, 2);
        s.Model(i)->objectName = i == 2 ? "other" : "chair";
    }
    s.p.SetObjectVisibility("chair", 0);
    EXPECT_EQ(s.Model(0)->visible, 0);
    EXPECT_EQ(s.Model(1)->visible, 1) << "only the first of that name";
    s.p.SetObjectVisibility("", 0);
    EXPECT_EQ(s.Model(1)->visible + s.Model(2)->visible, 0);

    s.p.SetAttributeVisibility("part1", 0);
    EXPECT_EQ(Part(s, 2, 1).visible, 0);
    EXPECT_EQ(Part(s, 2, 0).visible, 1);
    s.p.SetAttributeVisibility("", 0);
    EXPECT_EQ(Part(s, 2, 0).visible, 0);

    s.p.SetObjectAppearance("chair", 3);
    EXPECT_FLOAT_EQ(Part(s, 1, 1).quality, 3.0f);
    EXPECT_FLOAT_EQ(Part(s, 2, 1).quality, 100.0f);
}

TEST(Materials, BlinkMarksFirstUndeletedPartAndStartsTheCount)
{
    EditScene s(2);
    s.GiveParts(0, 1);
    s.GiveParts(1, 1);
    s.Model(0)->deleted = 1;
    s.p.BlinkAttribute("part0");
    EXPECT_EQ(Part(s, 0).blink, 0);
    EXPECT_EQ(Part(s, 1).blink, 1);
    EXPECT_EQ(s.p.overlay.blinkCounter, 0);
}

// ---- Brightness and lights ----

TEST(Materials, SceneBrightnessModulationAndReset)
{
    EditScene s(1);
    s.GiveParts(0, 2);
    s.p.ModulateSceneBrightness(0, 0, 0, 1, 0, 0, 0.5f);
    EXPECT_FLOAT_EQ(Part(s, 0, 1).brightness, 1.5f);
    s.p.ModulateSceneBrightness(0, 0, 0, 0, 0, 0, 1.0f);
    EXPECT_FLOAT_EQ(Part(s, 0, 1).brightness, 1.5f) << "a zero denominator leaves brightness alone";
    s.p.ModulateSceneBrightness(0, 0, 0, 0, 0, 1, 1.0f);
    EXPECT_TRUE(std::isfinite(Part(s, 0, 0).brightness)) << "a part at the point: distance 0";
    s.p.ResetSceneBrightness();
    EXPECT_FLOAT_EQ(Part(s, 0, 0).brightness, 1.0f);
}

TEST(Materials, LightColourAndCompoundingIntensity)
{
    EditScene s(0);
    s.p.objects.ReAllocate(1);
    kubLight* light = s.p.objects.AddLight(0, 0);
    std::strcpy(light->lightName, "sun");
    s.p.SetLightColor("sun", 255, 102, 0);
    EXPECT_FLOAT_EQ(light->colour[1], 0.4f);
    s.p.SetLightIntensity("sun", 50);
    s.p.SetLightIntensity("sun", 50);
    EXPECT_FLOAT_EQ(light->colour[0], 0.25f);
    EXPECT_FLOAT_EQ(light->colour[1], 0.1f);
    s.p.SetLightIntensity("sun", 1000);
    EXPECT_FLOAT_EQ(light->colour[0], 1.0f) << "clamped";
}

} // namespace
