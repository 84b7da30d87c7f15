// The undo manager over sequences of edits: which sequences leave which steps, what undo and redo put back, the
// events that follow them, and that no step outlives the scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditScene.h"
#include "MathAsserts.h"
#include "UndoCommands.h"

namespace
{

// ---- Edits on model A (slot 0) and model B (slot 1) ----

using Step = void (*)(EditScene&);

void SelectA(EditScene& s)
{
    s.p.edit.selected = s.Model(0);
}
// One tick of a drag: A moves 10 along x, the step stays open.
void DragA(EditScene& s)
{
    SelectA(s);
    const kubObject* a = s.Model(0);
    s.p.UpdateOffsets({a->offsetPosition.x + 10, 0, 0}, a->offsetRotation, a->offsetScale);
}
// A move too small to count.
void NudgeA(EditScene& s)
{
    SelectA(s);
    const kubObject* a = s.Model(0);
    s.p.UpdateOffsets({a->offsetPosition.x + 0.0005f, 0, 0}, a->offsetRotation, a->offsetScale);
}
void TurnA(EditScene& s)
{
    SelectA(s);
    s.p.SetObjectRotation(0, s.Model(0)->offsetRotation.y + 90, 0);
}
void ClickA(EditScene& s) // selects the already selected object
{
    s.p.operations.addSelObjCommand(&s.p.edit.selected, s.p.edit.selected, s.p.edit.selected);
    s.p.operations.pushoperation();
}
void ClickB(EditScene& s)
{
    s.p.operations.addSelObjCommand(&s.p.edit.selected, s.p.edit.selected, s.Model(1));
    s.p.edit.selected = s.Model(1);
    s.p.operations.pushoperation();
}
void Push(EditScene& s)
{
    s.p.operations.pushoperation();
}
void Undo(EditScene& s)
{
    s.p.Undo();
}
void Redo(EditScene& s)
{
    s.p.Redo();
}
void Begin(EditScene& s)
{
    s.p.BeginUpdate();
}
void End(EditScene& s)
{
    s.p.EndUpdate();
}

struct Sequence {
    const char* name;
    int extraui;
    std::vector<Step> steps;
    size_t undoSteps, redoSteps;
    float ax, ay; // A's x position and y rotation afterwards
};

const Sequence kSequences[] = {
    {"a drag makes one merged step", 4 | 16, {DragA, DragA, DragA, DragA, DragA, Push}, 1, 0, 50, 0},
    {"one undo takes a whole drag back", 4 | 16, {DragA, DragA, DragA, Push, Undo}, 0, 1, 0, 0},
    {"undo then redo", 4 | 16, {DragA, Push, Undo, Redo}, 1, 0, 10, 0},
    {"a step that changes nothing is dropped and redo survives", 4 | 16, {DragA, Push, Undo, ClickA}, 0, 1, 0, 0},
    {"a move below 0.001 is dropped and redo survives", 4 | 16, {DragA, Push, Undo, NudgeA, Push}, 0, 1, 0.0005f, 0},
    {"any recorded change empties redo", 4 | 16, {DragA, Push, Undo, ClickB}, 1, 0, 0, 0},
    {"a turn is a step of its own", 4 | 16, {TurnA, TurnA}, 2, 0, 0, 180},
    {"a batch makes one step", 4 | 16, {Begin, TurnA, DragA, TurnA, End}, 1, 0, 10, 180},
    {"a batch is undone as a whole", 4 | 16, {Begin, TurnA, DragA, TurnA, End, Undo}, 0, 1, 0, 0},
    {"a batch drops the gesture step open when it began", 4 | 16, {DragA, Begin, End}, 0, 0, 10, 0},
    {"undo is off without extraui 16", 4, {DragA, Push, TurnA, Undo}, 0, 0, 10, 90},
    {"undo is off without extraui 4", 16, {DragA, Push, Undo}, 0, 0, 10, 0},
    {"nothing to undo or redo", 4 | 16, {Undo, Redo, Undo}, 0, 0, 0, 0},
};

TEST(UndoManager, SequencesOfEdits)
{
    for (const Sequence& c : kSequences) {
        EditScene s(2, c.extraui);
        for (Step step : c.steps)
            step(s);
        const kubObject* a = s.Model(0);
        EXPECT_EQ(s.p.operations.undoStack.size(), c.undoSteps) << c.name;
        EXPECT_EQ(s.p.operations.redoStack.size(), c.redoSteps) << c.name;
        EXPECT_NEAR(a->offsetPosition.x, c.ax, 1e-4) << c.name;
        EXPECT_NEAR(a->offsetRotation.y, c.ay, 1e-4) << c.name;
        EXPECT_NEAR(a->position.x, c.ax, 1e-4) << c.name << ": the pose follows the offset";
        EXPECT_EQ(s.p.edit.batchUpdate, 0) << c.name;
    }
}

TEST(UndoManager, ADragRecordsOneCommandPerThingChanged)
{
    EditScene s(2);
    for (int i = 0; i < 20; ++i)
        DragA(s);
    ASSERT_NE(s.p.operations.operation, nullptr);
    ASSERT_EQ(s.p.operations.operation->commands.size(), 1u);
    const auto* offset = static_cast<const kubOffsetCommand*>(s.p.operations.operation->commands[0]);
    EXPECT_TRUE(VectorNear(offset->before, {0, 0, 0}));
    EXPECT_TRUE(VectorNear(offset->after, {200, 0, 0}));
    EXPECT_TRUE(s.p.operations.ismoved());
    s.p.operations.cleanupoperation();
    EXPECT_FALSE(s.p.operations.ismoved()) << "no step, no move";
    NudgeA(s);
    EXPECT_FALSE(s.p.operations.ismoved()) << "0.0005 is a click, not a drag";
}

// ---- What undo answers and sends ----

TEST(UndoManager, UndoOfAMoveSendsTheTransformEventAndAnswersZero)
{
    EditScene s(2);
    DragA(s);
    Push(s);
    s.p.calls.clear();
    EXPECT_EQ(s.p.Undo(), 0);
    EXPECT_EQ(s.p.CallsOf("Fire_OnTransform"), std::vector<std::string>{"Fire_OnTransform()"});
    EXPECT_EQ(s.p.Redo(), 0);
}

TEST(UndoManager, UndoOfAScaleAnswersOneWithoutTheTransformEvent)
{
    EditScene s(2);
    SelectA(s);
    s.p.SetChildObjectScale(0, 2, 2, 2);
    s.p.calls.clear();
    EXPECT_EQ(s.p.Undo(), 1);
    EXPECT_TRUE(s.p.CallsOf("Fire_OnTransform").empty());
    EXPECT_TRUE(VectorNear(s.Model(0)->offsetScale, {1, 1, 1}));
}

TEST(UndoManager, UndoOfASelectionChangeReportsTheSelection)
{
    EditScene s(2);
    s.p.scene.files[1].metadata = "sofa";
    ClickB(s);
    s.p.operations.addSelObjCommand(&s.p.edit.selected, s.p.edit.selected, nullptr);
    s.p.edit.selected = nullptr;
    Push(s);
    s.p.edit.groupingmode = 1;
    s.p.calls.clear();

    s.p.Undo(); // back to B: "onclick" with its name and its file's metadata
    EXPECT_EQ(s.p.edit.selected, s.Model(1));
    EXPECT_EQ(s.p.CallsOf("Fire_OnClick"), std::vector<std::string>{"Fire_OnClick(furn_1:sofa)"});
    s.Model(1)->metadata = "own";
    s.p.Undo(); // back to nothing: "ondeselect", and grouping mode ends
    EXPECT_EQ(s.p.edit.selected, nullptr);
    EXPECT_EQ(s.p.CallsOf("Fire_OnDeselect").size(), 1u);
    EXPECT_EQ(s.p.CallsOf("Fire_OnGroupingModeEnd").size(), 1u);
    EXPECT_EQ(s.p.edit.groupingmode, 0);
    s.p.Redo();
    EXPECT_EQ(s.p.CallsOf("Fire_OnClick").back(), "Fire_OnClick(furn_1:own)") << "the object's own metadata first";
}

TEST(UndoManager, TellsWhatCanBeUndoneAndRedone)
{
    EditScene s(2);
    DragA(s);
    Push(s);
    EXPECT_EQ(s.p.operations.isenable(), 1);
    Undo(s);
    EXPECT_EQ(s.p.operations.isenable(), 2);
    s.p.operations.enabled = false;
    EXPECT_EQ(s.p.operations.isenable(), 0) << "nothing while disabled";
}

// ---- Batches of scripted changes ----

TEST(UndoManager, ABatchOfColourChangesIsOneCommand)
{
    EditScene s(1, 4 | 16 | 64);
    s.GiveParts(0, 2);
    kubAttribute& part = s.Model(0)->attributes[1];
    part.colour[0] = 1.0f;
    s.p.BeginUpdate();
    for (int32_t colour : {0x000000, 0x00FF00, 0x0000FF}) {
        s.p.operations.addMaterialCommand(s.Model(0), &part, 0, 0xFF0000, colour);
        part.colour[0] = 0;
    }
    s.p.EndUpdate();
    ASSERT_EQ(s.p.operations.undoStack.size(), 1u);
    EXPECT_EQ(s.p.operations.undoStack.back()->commands.size(), 1u);
    EXPECT_EQ(s.p.Undo(), 1);
    EXPECT_FLOAT_EQ(part.colour[0], 1.0f) << "the colour from before the first change";
    EXPECT_FLOAT_EQ(part.colour[2], 0.0f);
    s.p.Redo();
    EXPECT_FLOAT_EQ(part.colour[0], 0.0f);
    EXPECT_FLOAT_EQ(part.colour[2], 1.0f) << "the last change's colour";
}

TEST(UndoManager, MaterialChangesAreRecordedOnlyWithExtraui64)
{
    EditScene s(1, 4 | 16);
    s.GiveParts(0, 1);
    s.p.operations.addMaterialCommand(s.Model(0), &s.Model(0)->attributes[0], 4, 0, 50);
    s.p.operations.addMapCommand(s.Model(0), nullptr, 0, nullptr, nullptr);
    s.p.operations.addMetadataCommand(s.Model(0), nullptr, "a", "b");
    s.p.operations.addAnimation2Command(0, {}, {1});
    EXPECT_EQ(s.p.operations.operation, nullptr);
}

// ---- Steps never outlive what they point at ----

TEST(UndoManager, ClearingTheSceneFreesStepsEvenWhileUndoIsOff)
{
    EditScene s(2);
    DragA(s);
    Push(s);
    DragA(s);
    Push(s);
    Undo(s);
    DragA(s); // open
    s.p.operations.enabled = false;
    s.p.ClearObjects();
    EXPECT_EQ(s.p.operations.operation, nullptr);
    EXPECT_TRUE(s.p.operations.undoStack.empty());
    EXPECT_TRUE(s.p.operations.redoStack.empty());
    s.p.operations.enabled = true;
    EXPECT_EQ(s.p.Undo(), 0) << "nothing left that names the freed objects";
    EXPECT_EQ(s.p.Redo(), 0);
}

TEST(UndoManager, APartCommandReachesTheModelsPartsAfterARebuild)
{
    EditScene s(1, 4 | 16 | 64);
    s.GiveParts(0, 3);
    kubModel* m = s.Model(0);
    s.p.operations.addMaterialCommand(m, &m->attributes[2], 9, 100, 50);
    s.p.operations.addMetadataCommand(m, &m->attributes[2], "", "note");
    Push(s);
    s.GiveParts(0, 3); // a rebuild gives the model new parts
    Undo(s);
    EXPECT_FLOAT_EQ(m->attributes[2].brightness, 1.0f);
    Redo(s);
    EXPECT_FLOAT_EQ(m->attributes[2].brightness, 0.5f);
    EXPECT_EQ(m->attributes[2].metadata, "note");
    s.GiveParts(0, 1); // the part is gone: nothing to put back
    Undo(s);
    EXPECT_FLOAT_EQ(m->attributes[0].brightness, 1.0f);
}

} // namespace
