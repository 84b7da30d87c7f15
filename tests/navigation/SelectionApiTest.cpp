// The page's selection: by table index, by part name, the first object of a loaded file, and detaching an object
// from its parents.

#include <gtest/gtest.h>

#include <string>

#include "EditScene.h"
#include "KubFile.h"
#include "KubMath.h"
#include "MathAsserts.h"

namespace
{

// Slots 0..6: models, except slot 5, a light; slot 7 a clone of slot 1. Slot 3 is a child of slot 2, slot 4 a child
// of slot 3.
struct SelectionScene : EditScene {
    SelectionScene() : EditScene(5)
    {
        p.objects.ReAllocate(8);
        p.objects.AddLight(5, 0);
        p.objects.AddModel(6, 0);
        p.objects.AddClone(7, 0)->source = Model(1);
        Model(3)->parentIndex = 2;
        Model(4)->parentIndex = 3;
        Model(2)->hasChildren = Model(3)->hasChildren = 1;
    }
};

TEST(SelectionApi, SetSelectedObjectPicksTheFirstSelectableFromAnIndex)
{
    struct Case {
        const char* name;
        int32_t index;
        void (*prepare)(SelectionScene&);
        int32_t selected;
    };
    const Case cases[] = {
        {"a pickable model", 1, [](SelectionScene&) {}, 1},
        {"a light is skipped", 5, [](SelectionScene&) {}, 6},
        {"a deleted model is skipped", 6, [](SelectionScene& s) { s.Model(6)->deleted = 1; }, 7},
        {"an empty slot is skipped", 0, [](SelectionScene& s) { s.p.objects.objects[0].reset(); }, 1},
        {"a child that cannot be picked selects its topmost ancestor", 4,
         [](SelectionScene& s) { s.Model(4)->pickable = 0; }, 2},
        {"its ancestor cannot be picked either: nothing", 4,
         [](SelectionScene& s) { s.Model(4)->pickable = s.Model(2)->pickable = 0; }, -1},
        {"a clone", 7, [](SelectionScene&) {}, 7},
        {"a clone through its source's pick flag", 7, [](SelectionScene& s) { s.Model(1)->pickable = 0; }, -1},
        {"a negative index deselects", -1, [](SelectionScene&) {}, -1},
        {"past the end deselects", 8, [](SelectionScene&) {}, -1},
        {"a huge index deselects", 0x7FFFFFFF, [](SelectionScene&) {}, -1},
    };
    for (const Case& c : cases) {
        SelectionScene s;
        s.p.edit.selected = s.Model(1);
        c.prepare(s);
        s.p.calls.clear();
        s.p.SetSelectedObject(c.index);
        EXPECT_EQ(s.p.GetSelectedObject(), c.selected) << c.name;
        EXPECT_EQ(s.p.operations.operation, nullptr) << c.name << ": no undo record";
        EXPECT_TRUE(s.p.calls.empty()) << c.name << ": no event";
        EXPECT_EQ(s.p.editing.translationmode, c.selected == -1 ? 0 : 1) << c.name << ": move mode with a selection";
    }
}

TEST(SelectionApi, SelectingAHiddenObjectBringsTheWallsBack)
{
    SelectionScene s;
    s.p.display.hidewallmode = 1;
    s.Model(6)->hidden = 1;
    s.p.SetSelectedObject(6);
    EXPECT_EQ(s.p.display.hidewallmode, 0);
    s.p.display.hidewallmode = 1;
    s.p.camera.cameraMode = s.p.camera.topView = 1;
    s.p.SetSelectedObject(0);
    s.p.SetSelectedObject(6);
    EXPECT_EQ(s.p.display.hidewallmode, 1) << "the plan view shows it anyway";
}

TEST(SelectionApi, TheSelectionIsGoneAfterTheSceneIsCleared)
{
    SelectionScene s;
    s.p.SetSelectedObject(1);
    s.p.SetSelAttr("part0");
    s.p.ClearObjects();
    EXPECT_EQ(s.p.GetSelectedObject(), -1);
    char text[kPropertyTextSize] = "x";
    s.p.GetSelAttr(text);
    EXPECT_STREQ(text, "");
}

TEST(SelectionApi, SetSelAttrSelectsTheFirstPartOfThatName)
{
    SelectionScene s;
    s.GiveParts(2, 3);
    s.GiveParts(6, 2);
    std::snprintf(s.Model(6)->attributes[1].name, 16, "%s", "fifteen_chars__");
    char text[kPropertyTextSize];

    s.p.SetSelAttr("part1");
    EXPECT_EQ(s.p.edit.selectedAttribute, &s.Model(2)->attributes[1]) << "models in table order";
    s.p.SetSelAttr("part");
    s.p.SetSelAttr("PART0");
    s.p.SetSelAttr(nullptr);
    EXPECT_EQ(s.p.edit.selectedAttribute, &s.Model(2)->attributes[1]) << "no match keeps the part";
    s.p.SetSelAttr("fifteen_chars__");
    s.p.GetSelAttr(text);
    EXPECT_STREQ(text, "fifteen_chars__");

    s.GiveParts(6, 1); // the model's parts are made again: the old part is gone
    s.p.GetSelAttr(text);
    EXPECT_STREQ(text, "");
}

TEST(SelectionApi, SelectFirstParentSelectsTheLoadedFilesFirstRoot)
{
    SelectionScene s;
    KUBDATA file;
    file.firstObject = 3;
    file.objectCount = 5; // slots 3 to 7: 3 and 4 have parents, 5 is a light
    s.p.scene.files.push_back(file);

    s.p.editing.readonlymode = 2;
    s.p.SelectFirstParent();
    EXPECT_EQ(s.p.edit.selected, nullptr) << "selection not allowed";

    s.p.editing.readonlymode = 1;
    s.p.SelectFirstParent();
    EXPECT_EQ(s.p.GetSelectedObject(), 6);
    s.p.operations.pushoperation();
    EXPECT_EQ(s.p.operations.undoStack.size(), 1u) << "recorded for undo";
    s.p.SelectFirstParent();
    s.p.operations.pushoperation();
    EXPECT_EQ(s.p.operations.undoStack.size(), 1u) << "already selected: nothing changes";

    s.p.scene.files.back().kind = 4;
    s.p.edit.selected = nullptr;
    s.p.SelectFirstParent();
    EXPECT_EQ(s.p.edit.selected, nullptr) << "a generated room is not selected";
}

TEST(SelectionApi, DisconnectCarriesTheParentsAndReconnectRestores)
{
    SelectionScene s;
    s.Model(2)->ComputeTransform({10, 0, 0}, {0, 0, 0}, {1, 1, 1});
    s.Model(3)->ComputeTransform({0, 5, 0}, {0, 0, 0}, {1, 1, 1});
    s.Model(4)->ComputeTransform({0, 0, 3}, {0, 0, 0}, {1, 1, 1});
    const _D3DMATRIX own = s.Model(4)->localMatrix;

    EXPECT_EQ(s.p.DisconnectObject(s.Model(4)), 0);
    EXPECT_EQ(s.Model(4)->parentIndex, -1);
    _D3DVECTOR origin{0, 0, 0};
    TransformCoord(origin, s.Model(4)->localMatrix);
    EXPECT_TRUE(VectorNear(origin, {10, 5, 3}));

    EXPECT_EQ(s.p.ReconnectObject(s.Model(4)), 0);
    EXPECT_EQ(s.Model(4)->parentIndex, 3);
    EXPECT_TRUE(MatrixNear(s.Model(4)->localMatrix, own, 0));

    EXPECT_EQ(s.p.DisconnectObject(nullptr), KUB_FAILED);
    EXPECT_EQ(s.p.ReconnectObject(nullptr), KUB_FAILED);

    s.Model(2)->parentIndex = 4; // a damaged chain that loops still ends
    EXPECT_EQ(s.p.DisconnectObject(s.Model(3)), 0);
}

} // namespace
