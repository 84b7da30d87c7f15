// Deleting, copying and swapping furniture, the page's moves, positions, scales and sizes, and posing a chain of
// joints: what each changes, what one undo brings back, and the requests each refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "EditScene.h"
#include "FakeThreeDLib.h"
#include "KubMath.h"
#include "KubWriter.h"
#include "MathAsserts.h"

using namespace kubwriter;

namespace
{

void Name(kubModel* m, const char* name)
{
    std::snprintf(m->name, sizeof m->name, "%s", name);
}

// A furniture file of two models, the second below the first, after count one-model files of EditScene.
struct ChairScene : EditScene {
    explicit ChairScene(int count = 1, int extraui = 4 | 16) : EditScene(count, extraui)
    {
        p.objects.ReAllocate(uint32_t(count + 2));
        const int32_t file = int32_t(p.scene.files.size());
        seat = p.objects.AddModel(file, 0);
        leg = p.objects.AddModel(file, 1);
        Name(seat, "seat");
        Name(leg, "leg");
        leg->parentIndex = int32_t(seat->objectIndex);
        seat->hasChildren = 1;
        KUBDATA f;
        f.fileName = "http://kub.test/furn_chair.kub";
        f.firstObject = int32_t(seat->objectIndex);
        f.objectCount = 2;
        p.scene.files.push_back(f);
    }
    kubModel* seat;
    kubModel* leg;
};

bool Deleted(EditScene& s, int slot)
{
    return s.p.objects.FindByIndex(slot)->deleted != 0;
}

// ---- Deleting ----

TEST(ObjectEditing, FurnitureGoesWholeAndOnlyThroughItsFirstPickableModel)
{
    ChairScene s;
    s.p.edit.selected = s.leg;
    s.p.DeleteObject();
    EXPECT_FALSE(s.leg->deleted);
    EXPECT_EQ(s.p.edit.selected, s.leg) << "refused: nothing changes";
    EXPECT_TRUE(s.p.CallsOf("Fire_OnDeselect").empty());

    s.p.edit.selected = s.seat;
    s.p.DeleteObject();
    EXPECT_TRUE(s.seat->deleted && s.leg->deleted);
    EXPECT_FALSE(Deleted(s, 0)) << "another file stays";
    EXPECT_EQ(s.p.edit.selected, nullptr);
    EXPECT_EQ(s.p.CallsOf("Fire_OnDeselect").size(), 1u);

    s.p.Undo();
    EXPECT_FALSE(s.seat->deleted || s.leg->deleted) << "one step brings the whole file back";
    EXPECT_EQ(s.p.edit.selected, s.seat);
}

TEST(ObjectEditing, DeleteByNumberChecksTheNumberAndDeselectsOnlyWhatWent)
{
    ChairScene s(2);
    s.p.edit.selected = s.Model(0);
    for (int32_t bad : {-1, 4, 1000})
        s.p.DeleteObjectByNo(bad);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_FALSE(Deleted(s, slot));

    s.p.draw.redrawRequest = 0;
    s.p.DeleteObjectByNo(1);
    EXPECT_TRUE(Deleted(s, 1));
    EXPECT_EQ(s.p.edit.selected, s.Model(0)) << "the selection stays";
    EXPECT_EQ(s.p.draw.redrawRequest, 1);
    s.p.DeleteObjectByNo(0);
    EXPECT_EQ(s.p.edit.selected, nullptr);
    EXPECT_EQ(s.p.CallsOf("Fire_OnDeselect").size(), 1u);
    s.p.Undo();
    EXPECT_FALSE(Deleted(s, 0));
    EXPECT_EQ(s.p.edit.selected, s.Model(0));
}

TEST(ObjectEditing, DeleteByNameModesAndRedraw)
{
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<int> deleted;
    } const cases[] = {
        {"leg", 0, {0, 1, 2}}, {"leg", 1, {2}}, {"leg", 5, {2}}, {"leg", -1, {0}}, {"top", 0, {3}}, {"Leg", 0, {}},
    };
    for (const Case& c : cases) {
        EditScene s(4);
        for (int slot = 0; slot < 3; ++slot)
            Name(s.Model(slot), "leg");
        Name(s.Model(3), "top");
        s.p.DeleteObjectByName(c.name, c.mode);
        for (int slot = 0; slot < 4; ++slot) {
            const bool expected = std::find(c.deleted.begin(), c.deleted.end(), slot) != c.deleted.end();
            EXPECT_EQ(Deleted(s, slot), expected) << c.name << " mode " << c.mode << " slot " << slot;
        }
        EXPECT_EQ(s.p.draw.redrawRequest, 1) << "the deletion shows at once";
        if (c.deleted.empty()) continue;
        s.p.Undo();
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_FALSE(Deleted(s, slot)) << "one undo brings all back";
    }
    EditScene s(1);
    s.p.DeleteObjectByName(nullptr, 0);
    EXPECT_FALSE(Deleted(s, 0));
}

TEST(ObjectEditing, DeleteByNameTakesChildrenAndGroupButNeverTheUngroupedAsOneGroup)
{
    // One file of four models: leg (group 2), its child, a top in group 2 and a shelf in no group.
    for (const bool grouped : {false, true}) {
        EditScene s(0, grouped ? 4 | 8 | 16 : 4 | 16);
        s.p.objects.ReAllocate(4);
        std::vector<kubModel*> m;
        for (int i = 0; i < 4; ++i)
            m.push_back(s.p.objects.AddModel(0, i));
        Name(m[0], "leg");
        Name(m[1], "foot");
        Name(m[2], "top");
        Name(m[3], "shelf");
        m[1]->parentIndex = 0;
        m[0]->hasChildren = 1;
        m[0]->groupId = m[2]->groupId = 2;
        KUBDATA f;
        f.fileName = "table.kub";
        f.objectCount = 4;
        s.p.scene.files.push_back(f);

        s.p.DeleteObjectByName("leg", 0);
        EXPECT_TRUE(m[0]->deleted && m[1]->deleted);
        EXPECT_EQ(m[2]->deleted != 0, grouped);
        EXPECT_FALSE(m[3]->deleted);

        m[3]->deleted = 0;
        s.p.DeleteObjectByName("shelf", 0);
        EXPECT_TRUE(m[3]->deleted);
        if (!grouped) {
            EXPECT_FALSE(m[2]->deleted) << "group -1 is no group";
        }
    }
}

// ---- Swapping ----

TEST(ObjectEditing, SwapDeletesTheSelectionsFileAndPlacesTheNewPiece)
{
    EditScene s(3);
    s.p.edit.selected = s.Model(0);
    s.p.scene.currentFileId = 2;
    s.p.placement.placementPosition = {5, 0, 7};
    s.p.placement.placementRotation = {0, 90, 0};
    s.p.placement.placementScale = {2, 2, 2};
    s.p.placement.placementGroup = 4;
    s.p.placement.placementReplaceMode = 1;
    s.p.placement.placementPending = 1;
    s.p.SwapObject();
    s.p.operations.pushoperation();

    EXPECT_TRUE(Deleted(s, 0));
    EXPECT_FALSE(Deleted(s, 1));
    kubObject* piece = s.Model(2);
    EXPECT_EQ(s.p.edit.selected, piece);
    EXPECT_TRUE(VectorNear(piece->offsetPosition, _D3DVECTOR({5, 0, 7}), 1e-5f));
    EXPECT_TRUE(VectorNear(piece->offsetRotation, _D3DVECTOR({0, 90, 0}), 1e-5f));
    EXPECT_TRUE(VectorNear(piece->offsetScale, _D3DVECTOR({2, 2, 2}), 1e-5f));
    EXPECT_EQ(piece->groupId, 4);
    EXPECT_EQ(s.p.placement.placementReplaceMode, 0);
    EXPECT_EQ(s.p.placement.placementPending, 0);
    EXPECT_EQ(s.p.placement.placementGroup, -1);

    s.p.Undo();
    EXPECT_FALSE(Deleted(s, 0));
    EXPECT_EQ(s.p.edit.selected, s.Model(0));
}

TEST(ObjectEditing, SwapWithReplaceModeTwoDeletesTheWholeDocumentEntry)
{
    EditScene s(4);
    s.p.scene.files[0].orvId = s.p.scene.files[1].orvId = 7;
    s.p.edit.selected = s.Model(0);
    s.p.scene.currentFileId = 3;
    s.p.placement.placementReplaceMode = 2;
    s.p.SwapObject();
    EXPECT_TRUE(Deleted(s, 0) && Deleted(s, 1));
    EXPECT_FALSE(Deleted(s, 2) || Deleted(s, 3));
}

// ---- Copying ----

// A chair file of a seat and a leg below it, one material "cloth".
KubScene ChairFile(bool withLeg = true)
{
    KubScene s;
    RawMaterial m;
    m.name = "cloth";
    s.materials = {m};
    AddQuadModel(s, "seat", -1, {0, 40, 0}, {40, 44, 40});
    if (withLeg) AddQuadModel(s, "leg", 0, {0, 0, 0}, {4, 40, 4});
    return s;
}

struct CopyScene {
    ScratchDir dir;
    TestPlayer p;
    std::string path;

    CopyScene()
    {
        p.renderer = new FakeThreeDLib;
        p.overlay.extraui = 4 | 16;
        p.operations.enabled = true;
        p.load.sceneDirectory = dir.path();
        // A room first, so the chair is a later file of the scene.
        Append(ChairFile(false), "room.kub");
        path = Append(ChairFile(), "furn_chair.kub");
    }
    std::string Append(const KubScene& scene, const std::string& name)
    {
        const std::string file = dir.Write(name, scene.File());
        p.scene.files.emplace_back();
        p.scene.files.back().fileName = file;
        p.scene.currentFileId = int32_t(p.scene.files.size() - 1);
        EXPECT_EQ(p.AppendKub(file.c_str()), 0);
        return file;
    }
    kubObject* Obj(int slot) { return p.objects.FindByIndex(slot); }
};

TEST(ObjectEditing, CopyAppendsTheFileAgainWithTheSourcesEdits)
{
    CopyScene c;
    ASSERT_EQ(c.p.objects.Size(), 3u);
    kubObject* seat = c.Obj(1);
    c.p.edit.selected = seat;
    seat->UpdateOffset({10, 0, 20}, {0, 45, 0}, {1, 1, 1});
    EXPECT_EQ(c.p.SetMaterial(seat, "cloth", 0, 0xFF0000), 1);
    c.p.operations.pushoperation();
    c.p.docs.nextOrvId = 3;
    c.p.scene.files[1].orvId = 1;

    const float u = c.p.scene.unitScale;
    c.p.CopySelectedObject(5, 0, 2);
    ASSERT_EQ(c.p.objects.Size(), 5u);
    ASSERT_EQ(c.p.scene.files.size(), 3u);
    kubObject* copy = c.Obj(3);
    EXPECT_EQ(c.p.edit.selected, copy);
    EXPECT_TRUE(VectorNear(copy->offsetPosition, _D3DVECTOR({10 + 5 * u, 0, 20 - 2 * u}), 1e-3f));
    EXPECT_TRUE(VectorNear(copy->offsetRotation, _D3DVECTOR({0, 45, 0}), 1e-5f));
    const kubAttribute& part = static_cast<kubModel*>(copy)->attributes[0];
    EXPECT_FLOAT_EQ(part.colour[0], 1.0f);
    EXPECT_FLOAT_EQ(part.colour[1], 0.0f);
    EXPECT_TRUE(part.changed[kubAttribute::ChangedDiffuse]);
    EXPECT_EQ(c.p.scene.files[2].orvId, 3) << "the copy takes the next free document entry";
    EXPECT_EQ(c.p.docs.nextOrvId, 4);
    EXPECT_EQ(c.p.scene.currentFileId, 1) << "restored";
    EXPECT_EQ(c.p.placement.undoableAdd, 0);
    EXPECT_EQ(c.p.editing.copying, 0);

    c.p.Undo();
    EXPECT_TRUE(c.Obj(3)->deleted && c.Obj(4)->deleted) << "undo takes the copy away";
    EXPECT_EQ(c.p.edit.selected, seat);
}

TEST(ObjectEditing, CopyOfAFileThatNoLongerReadsTheSameLeavesTheSceneAsItWas)
{
    CopyScene c;
    kubObject* seat = c.Obj(1);
    c.p.edit.selected = seat;
    // The file changed on disk since it was loaded: it now holds the seat alone.
    c.dir.Write("furn_chair.kub", ChairFile(false).File());
    const size_t steps = c.p.operations.undoStack.size();
    c.p.CopySelectedObject(5, 0, 0);
    EXPECT_EQ(c.p.edit.selected, seat);
    for (uint32_t slot = 3; slot < c.p.objects.Size(); ++slot)
        EXPECT_TRUE(c.Obj(int(slot))->deleted) << "nothing appended is left in the scene";
    for (size_t k = 2; k < c.p.scene.files.size(); ++k)
        EXPECT_TRUE(c.p.scene.files[k].deleted);
    EXPECT_EQ(c.p.editing.copying, 0);
    EXPECT_EQ(c.p.placement.undoableAdd, 0);
    if (c.p.operations.undoStack.size() > steps) {
        // A step may remain, but undoing it must not bring anything of the abandoned copy back.
        c.p.Undo();
        for (uint32_t slot = 3; slot < c.p.objects.Size(); ++slot)
            EXPECT_TRUE(c.Obj(int(slot))->deleted);
    }

    // A file that cannot be read any more appends nothing at all.
    std::remove(c.path.c_str());
    const uint32_t size = c.p.objects.Size();
    c.p.CopySelectedObject(5, 0, 0);
    EXPECT_EQ(c.p.objects.Size(), size);
    EXPECT_EQ(c.p.edit.selected, seat);
}

TEST(ObjectEditing, CopyRefusesAnyButTheFirstPickableModelOfFurniture)
{
    CopyScene c;
    c.p.edit.selected = c.Obj(2);
    c.p.CopySelectedObject(1, 0, 0);
    EXPECT_EQ(c.p.objects.Size(), 3u);
    EXPECT_EQ(c.p.scene.files.size(), 2u);
}

// ---- Moves, positions, scales and sizes ----

TEST(ObjectEditing, MoveObjectKeepsTheAllowedAxesOnly)
{
    EditScene s(1);
    s.p.edit.selected = s.Model(0);
    s.p.MoveObject(10, 10, 0);
    EXPECT_TRUE(VectorNear(s.Model(0)->offsetPosition, _D3DVECTOR({10, 0, 0}), 1e-5f));
    s.p.editing.moveAxis = 7;
    s.p.MoveObject(0, 3, 4);
    EXPECT_TRUE(VectorNear(s.Model(0)->offsetPosition, _D3DVECTOR({10, 3, -4}), 1e-5f)) << "z is negated";
    s.p.Undo();
    EXPECT_TRUE(VectorNear(s.Model(0)->offsetPosition, _D3DVECTOR({10, 0, 0}), 1e-5f)) << "one step per move";
}

TEST(ObjectEditing, SettersRefuseInUndoRedoModeLockedOrWithoutPermission)
{
    EditScene s(1);
    kubModel* m = s.Model(0);
    s.p.edit.selected = m;
    s.p.edit.urmode = 1;
    s.p.SetObjectScale(2, 2, 2);
    s.p.MoveObject(5, 0, 0);
    EXPECT_EQ(s.p.CallsOf("Fire_OnOPInURMode").size(), 2u);
    s.p.edit.urmode = 0;
    m->locked = 1;
    s.p.SetObjectPosition(1, 1, 1);
    m->locked = 0;
    s.p.editing.readonlymode = 1;
    s.p.SetObjectSize(5, 5, 5);
    s.p.editing.readonlymode = -1;
    m->roomKind = RoomKindFloor;
    s.p.SetObjectScale(3, 3, 3);
    EXPECT_TRUE(VectorNear(m->offsetPosition, _D3DVECTOR({0, 0, 0}), 1e-6f));
    EXPECT_TRUE(VectorNear(m->offsetScale, _D3DVECTOR({1, 1, 1}), 1e-6f));
}

TEST(ObjectEditing, SetObjectPositionScaleAndSize)
{
    EditScene s(1);
    kubModel* m = s.Model(0);
    s.p.edit.selected = m;
    s.p.scene.unitScale = 2;
    s.p.SetObjectPosition(1, 2, 3);
    EXPECT_TRUE(VectorNear(m->offsetPosition, _D3DVECTOR({2, 4, -6}), 1e-5f));

    s.p.SetObjectScale(0, 500, -2);
    EXPECT_TRUE(VectorNear(m->offsetScale, _D3DVECTOR({0.01f, 100, 2}), 1e-6f));
    s.p.Undo();
    EXPECT_TRUE(VectorNear(m->offsetScale, _D3DVECTOR({1, 1, 1}), 1e-6f));

    // A table of 100 x 70 x 50 user units.
    s.p.scene.unitScale = 1;
    m->boxMin = {-50, 0, -25};
    m->boxMax = {50, 70, 25};
    s.p.SetObjectSize(120, -1, 60);
    EXPECT_TRUE(VectorNear(m->offsetScale, _D3DVECTOR({1.2f, 1, 1.2f}), 1e-5f));
}

TEST(ObjectEditing, SizeAlongAnAxisWithoutExtentKeepsScaleOne)
{
    EditScene s(1);
    kubModel* m = s.Model(0);
    s.p.edit.selected = m;
    m->boxMin = {-50, 0, -25};
    m->boxMax = {50, 0, 25}; // a flat sheet
    s.p.SetObjectSize(200, 30, 10000);
    EXPECT_TRUE(VectorNear(m->offsetScale, _D3DVECTOR({2, 1, 100}), 1e-5f));
    EXPECT_TRUE(std::isfinite(m->offsetScale.y));
}

// ---- Posing ----

// A chain root -> b -> a -> end along x, 10 apart, hinges about y.
struct ChainScene : EditScene {
    ChainScene() : EditScene(4)
    {
        for (int i = 1; i < 4; ++i) {
            Model(i)->parentIndex = i - 1;
            Model(i - 1)->hasChildren = 1;
            Model(i)->UpdateOffset({i == 1 ? 0.0f : 10.0f, 0, 0}, {0, 0, 0}, {1, 1, 1});
            Model(i)->collision = 0;
        }
        Model(0)->collision = 0;
        p.editing.rotationAxis = 2;
        p.edit.selected = Model(3);
    }
    _D3DVECTOR End()
    {
        _D3DMATRIX world;
        p.GetWorldTransform(world, Model(3));
        _D3DVECTOR at;
        TransformCoord(at, Model(3)->centre, world);
        return at;
    }
};

float Distance(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    _D3DVECTOR d;
    SubtractVector(d, a, b);
    return Magnitude(d);
}

TEST(ObjectEditing, PosingBringsTheEndTowardsTheTargetTurningAboutTheAxisOnly)
{
    ChainScene s;
    const _D3DVECTOR start = s.End();
    ASSERT_TRUE(VectorNear(start, _D3DVECTOR({20, 0, 0}), 1e-4f));
    const _D3DVECTOR target{12, 0, 10};
    s.p.HIK(start, target);
    EXPECT_LT(Distance(s.End(), target), Distance(start, target) / 2);
    for (int i = 1; i < 4; ++i) {
        EXPECT_FLOAT_EQ(s.Model(i)->offsetRotation.x, 0.0f);
        EXPECT_FLOAT_EQ(s.Model(i)->offsetRotation.z, 0.0f);
    }
    EXPECT_EQ(s.p.draw.redrawRequest, 1);
}

TEST(ObjectEditing, PosingAStraightChainAlongItselfStaysFinite)
{
    // The end pulled straight on along the chain: the cosines reach 1 and beyond by rounding.
    ChainScene s;
    s.p.HIK(s.End(), {35, 0, 0});
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(std::isfinite(s.Model(i)->offsetRotation.y)) << i;
    EXPECT_TRUE(std::isfinite(s.End().x));
}

TEST(ObjectEditing, PosingNeedsAChainOfThree)
{
    EditScene s(3);
    s.Model(1)->parentIndex = 0;
    s.Model(2)->parentIndex = 1;
    s.Model(1)->UpdateOffset({10, 0, 0}, {0, 0, 0}, {1, 1, 1});
    s.Model(2)->UpdateOffset({10, 0, 0}, {0, 0, 0}, {1, 1, 1});
    s.p.edit.selected = s.Model(2);
    s.p.HIK({20, 0, 0}, {10, 0, 10});
    EXPECT_TRUE(VectorNear(s.Model(1)->offsetRotation, _D3DVECTOR({0, 0, 0}), 1e-6f));
    EXPECT_TRUE(VectorNear(s.Model(2)->offsetRotation, _D3DVECTOR({0, 0, 0}), 1e-6f));
}

} // namespace
