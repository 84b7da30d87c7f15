/*
 * Tests kubObjectManager, the slot table that holds a scene's objects. It covers sizing and
 * clearing the table, the per-kind factories that fill the next slot, and iteration filtered by
 * kind bits. It also covers lookups by pointer, by file position, by slot and by stored index, the
 * parent, group and wall relation queries, pick order, the scene bounding box, looping parent
 * chains, and kubModel::Create. Most tests build the seven-object Hierarchy fixture. Iteration
 * state is a single cursor stored in the table, so a walk started inside another walk moves the
 * outer one, and one test pins that down.
 */
#include "ObjectManager.h"

#include "SceneObject.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Every kind bit a factory can set, so Count(kAllKinds) counts each object in the table whatever
// its kind.
constexpr uint32_t kAllKinds =
    KUB_DUMMY | KUB_MODEL | KUB_LIGHT | KUB_CAMERA | KUB_CLONE | KUB_PARTICLE | KUB_BILLBOARD | KUB_BONE | KUB_SKIN;

// A small scene:
//   0 wall (hidden)          4 other root, group 5, no children
//   1 root, on wall 0, group 5, has children     5 light
//   2 child of 1, has children                   6 clone of 1, group 6
//   3 grandchild of 2
struct Hierarchy {
    // The table holds the objects in slots 0 to 6; the typed pointers below point into those
    // slots.
    kubObjectManager table;
    kubModel* wall;
    kubModel* root;
    kubModel* child;
    kubObject* grandchild;
    kubModel* other;
    kubLight* light;
    kubClone* clone;

    // Each factory fills the next free slot, so creation order fixes each object's slot and the
    // slot numbers used in the layout comment.
    Hierarchy()
    {
        // Seven slots must exist before any factory runs, because a factory with no free slot
        // answers null.
        table.ReAllocate(7);
        wall = table.AddModel(0, 0);
        root = table.AddModel(0, 1);
        child = table.AddModel(0, 2);
        grandchild = table.AddDummy(0, 3);
        other = table.AddModel(0, 4);
        light = table.AddLight(0, 5);
        clone = table.AddClone(0, 6);

        wall->hidden = 1;
        // Root hangs on wall 0, which is hidden, so everything under root reads as hidden through
        // its chain.
        root->wallParentIndex = 0;
        root->groupId = 5;
        // Relation walks only descend from parents carrying this mark; RelationQueries shows root
        // losing its grandchild once it is cleared.
        root->hasChildren = 1;
        child->parentIndex = 1;
        child->hasChildren = 1;
        grandchild->parentIndex = 2;
        other->groupId = 5;
        // The clone shares root's source but sits in group 6, so group queries keep it apart from
        // root and other in group 5.
        clone->source = root;
        clone->groupId = 6;
    }
};

} // namespace

// ---- Growth and factories -----------------------------------------------------------------------------------------

TEST(ObjectTable, NewTableIsEmpty)
{
    kubObjectManager table;
    // Even a mask with every bit set counts nothing in a table without slots.
    EXPECT_EQ(table.Count(~0u), 0u);
    EXPECT_EQ(table.Start(), nullptr);
    EXPECT_EQ(table.FindByIndex(0), nullptr);
    EXPECT_EQ(table.Size(), 0u);
}

// Each case pairs a factory with the kind bit it must set and a dynamic_cast check of the object's
// type. The dummy case checks only the kind, since any object passes its test.
TEST(ObjectTable, EachFactoryMakesItsKindAndCountsIt)
{
    struct Case {
        const char* name;
        std::function<kubObject*(kubObjectManager&)> add;
        uint32_t kind;
        std::function<bool(kubObject*)> isType;
    };
    const std::vector<Case> cases = {
        {"dummy", [](kubObjectManager& t) { return t.AddDummy(3, 7); }, KUB_DUMMY, [](kubObject*) { return true; }},
        {"model", [](kubObjectManager& t) { return t.AddModel(3, 7); }, KUB_MODEL,
         [](kubObject* o) { return dynamic_cast<kubModel*>(o) != nullptr; }},
        {"light", [](kubObjectManager& t) { return t.AddLight(3, 7); }, KUB_LIGHT,
         [](kubObject* o) { return dynamic_cast<kubLight*>(o) != nullptr; }},
        {"camera", [](kubObjectManager& t) { return t.AddCamera(3, 7); }, KUB_CAMERA,
         [](kubObject* o) { return dynamic_cast<kubCamera*>(o) != nullptr; }},
        {"clone", [](kubObjectManager& t) { return t.AddClone(3, 7); }, KUB_CLONE,
         [](kubObject* o) { return dynamic_cast<kubClone*>(o) != nullptr; }},
        {"particle", [](kubObjectManager& t) { return t.AddParticle(3, 7); }, KUB_PARTICLE,
         [](kubObject* o) { return dynamic_cast<kubParticle*>(o) != nullptr; }},
        {"billboard", [](kubObjectManager& t) { return t.AddBillboard(3, 7); }, KUB_BILLBOARD,
         [](kubObject* o) { return dynamic_cast<kubBillboard*>(o) != nullptr; }},
        {"bone", [](kubObjectManager& t) { return t.AddBone(3, 7); }, KUB_BONE,
         [](kubObject* o) { return dynamic_cast<kubBone*>(o) != nullptr; }},
        {"skin", [](kubObjectManager& t) { return t.AddSkin(3, 7); }, KUB_SKIN,
         [](kubObject* o) { return dynamic_cast<kubSkin*>(o) != nullptr; }},
    };
    kubObjectManager table;
    // ReAllocate returns 1 on success. The table is sized to exactly one slot per case, so no
    // factory is refused.
    ASSERT_EQ(table.ReAllocate(static_cast<uint32_t>(cases.size())), 1u);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        kubObject* o = c.add(table);
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(o->kind, c.kind) << c.name;
        EXPECT_TRUE(c.isType(o)) << c.name;
        // Slots fill in order, so the i-th object created lands in slot i and gets objectIndex i,
        // while fileIndex and indexInFile keep the factory's arguments.
        EXPECT_EQ(o->objectIndex, i) << c.name;
        EXPECT_EQ(o->fileIndex, 3) << c.name;
        EXPECT_EQ(o->indexInFile, 7) << c.name;
        EXPECT_EQ(table.FindByIndex(static_cast<int32_t>(i)), o) << c.name;
        EXPECT_EQ(table.Count(c.kind), 1u) << c.name;
    }
    EXPECT_EQ(table.Count(kAllKinds), cases.size());
    EXPECT_EQ(table.Count(0x80 | 0x100 | 0x800), 0u) << "bits of no kind count nothing";
    // One model and one clone were made, so a mask of both kinds counts 2.
    EXPECT_EQ(table.Count(KUB_MODEL | KUB_CLONE), 2u);
}

TEST(ObjectTable, FactoryBeyondTheTableAnswersNull)
{
    kubObjectManager table;
    EXPECT_EQ(table.AddModel(0, 0), nullptr) << "no slot at all";
    ASSERT_EQ(table.ReAllocate(1), 1u);
    ASSERT_NE(table.AddModel(0, 0), nullptr);
    EXPECT_EQ(table.AddLight(0, 1), nullptr) << "table full";
    EXPECT_EQ(table.Size(), 1u);
    // A refused factory leaves nextSlot where it was.
    EXPECT_EQ(table.nextSlot, 1u);
    EXPECT_EQ(table.Count(kAllKinds), 1u) << "a refused object is not counted";
}

TEST(ObjectTable, ReAllocateKeepsObjectsAndFactoriesFillNextSlot)
{
    kubObjectManager table;
    ASSERT_EQ(table.ReAllocate(3), 1u);
    kubObject* a = table.AddModel(0, 0);
    kubObject* b = table.AddModel(0, 1);
    kubObject* c = table.AddModel(0, 2);

    EXPECT_EQ(table.ReAllocate(3), 1u) << "same size";
    EXPECT_EQ(table.Size(), 3u);
    // Growing keeps every object in its slot. The new slots 3 and 4 start empty.
    ASSERT_EQ(table.ReAllocate(5), 1u);
    EXPECT_EQ(table.Size(), 5u);
    EXPECT_EQ(table.FindByIndex(0), a);
    EXPECT_EQ(table.FindByIndex(1), b);
    EXPECT_EQ(table.FindByIndex(2), c);
    EXPECT_EQ(table.FindByIndex(3), nullptr);

    // This empties slot 1 while nextSlot stays 3.
    table.objects[1].reset(); // an empty slot below nextSlot
    kubObject* d = table.AddDummy(1, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectIndex, 3u) << "fills nextSlot, not the first empty slot";
    EXPECT_EQ(table.FindByIndex(1), nullptr);

    // Size stays 4 although only three slots hold objects, so the lower limit follows nextSlot (4
    // here), not the number of live objects.
    ASSERT_EQ(table.ReAllocate(1), 1u);
    EXPECT_EQ(table.Size(), 4u) << "never shrinks below the objects it holds";
    EXPECT_EQ(table.FindByIndex(3), d);
}

TEST(ObjectTable, ClearEmptiesButKeepsTheCursor)
{
    Hierarchy h;
    // The light is in slot 5, so the cursor ends at 6. Clear must leave that value as it was.
    h.table.Start(KUB_LIGHT);
    const uint32_t cursor = h.table.cursor;
    h.table.Clear();
    EXPECT_EQ(h.table.Count(kAllKinds), 0u);
    EXPECT_EQ(h.table.Size(), 0u);
    EXPECT_EQ(h.table.nextSlot, 0u);
    EXPECT_EQ(h.table.cursor, cursor);
    // A cleared table has no slots, so it needs ReAllocate before a factory can add anything.
    ASSERT_EQ(h.table.ReAllocate(1), 1u);
    ASSERT_NE(h.table.AddModel(0, 0), nullptr);
    EXPECT_EQ(h.table.FindByIndex(0)->objectIndex, 0u) << "a cleared table fills from slot 0";
}

TEST(ObjectTable, AllocateStartsOverFromSlotZero)
{
    Hierarchy h;
    // Allocate, unlike ReAllocate, drops the seven fixture objects and resets nextSlot to 0,
    // leaving two empty slots.
    ASSERT_EQ(h.table.Allocate(2), 1u);
    EXPECT_EQ(h.table.Size(), 2u);
    EXPECT_EQ(h.table.nextSlot, 0u);
    EXPECT_EQ(h.table.Start(), nullptr) << "no stale objects below nextSlot";
    EXPECT_EQ(h.table.Count(kAllKinds), 0u);
    kubObject* o = h.table.AddCamera(1, 1);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->objectIndex, 0u);
}

// ---- Iteration ----------------------------------------------------------------------------------------------------

TEST(ObjectTable, StartLeavesTheCursorOnePastTheHit)
{
    kubObjectManager table;
    table.ReAllocate(3);
    kubObject* light = table.AddLight(0, 0);
    kubObject* model = table.AddModel(0, 1);

    // The model is in slot 1, so the cursor stops at 2. Next then finds no further model and
    // leaves the cursor at the table size, 3.
    EXPECT_EQ(table.Start(KUB_MODEL), model);
    EXPECT_EQ(table.cursor, 2u);
    EXPECT_EQ(table.Next(KUB_MODEL), nullptr);
    EXPECT_EQ(table.cursor, 3u) << "at the end the cursor is the table size";

    EXPECT_EQ(table.Start(), light);
    EXPECT_EQ(table.cursor, 1u);
    EXPECT_EQ(table.Next(), model);
    EXPECT_EQ(table.Next(), nullptr) << "the empty last slot is skipped";

    // StartFrom begins its search at the given slot, filtered like Start. A start past the end
    // yields null and leaves the cursor at the table size.
    EXPECT_EQ(table.StartFrom(1), model);
    EXPECT_EQ(table.StartFrom(1, KUB_LIGHT), nullptr);
    EXPECT_EQ(table.StartFrom(99), nullptr);
    EXPECT_EQ(table.cursor, 3u);
}

TEST(ObjectTable, NestedIterationMovesTheOuterCursor)
{
    Hierarchy h;
    std::vector<uint32_t> outer;
    // The outer walk starts at the wall in slot 0. The inner Start finds the light in slot 5 and
    // leaves the cursor at 6, so the outer Next returns the clone and slots 1 to 5 are never seen.
    for (kubObject* o = h.table.Start(); o; o = h.table.Next()) {
        outer.push_back(o->objectIndex);
        if (o->objectIndex == 0) {
            EXPECT_EQ(h.table.Start(KUB_LIGHT), h.light); // inner walk over the same table
        }
    }
    EXPECT_EQ(outer, (std::vector<uint32_t>{0, 6})) << "the outer walk went on from the inner one's cursor";
}

TEST(ObjectTable, DeletedObjectsAreStillIterated)
{
    Hierarchy h;
    // Start does not filter on the deleted flag.
    h.light->deleted = 1;
    EXPECT_EQ(h.table.Start(KUB_LIGHT), h.light);
}

// ---- Lookup -------------------------------------------------------------------------------------------------------

TEST(ObjectTable, Lookups)
{
    Hierarchy h;
    kubModel stranger;
    EXPECT_EQ(h.table.Find(h.child), 2);
    EXPECT_EQ(h.table.Find(nullptr), -1);
    EXPECT_EQ(h.table.Find(&stranger), -1);

    // Find(file, indexInFile) matches both numbers. Every fixture object is in file 0, and the
    // light was made with indexInFile 5.
    EXPECT_EQ(h.table.Find(0, 5), h.light);
    EXPECT_EQ(h.table.Find(0, 9), nullptr);
    EXPECT_EQ(h.table.Find(-1, 0), nullptr);
    EXPECT_EQ(h.table.Find(0, -1), nullptr);

    EXPECT_EQ(h.table.FindByIndex(-1), nullptr);
    // The fixture has seven slots, so 7 is one past the end.
    EXPECT_EQ(h.table.FindByIndex(7), nullptr);

    // FindByLoop matches the objectIndex stored in each object, not the slot position, and returns
    // the first match in slot order.
    EXPECT_EQ(h.table.FindByLoop(4), h.other);
    h.light->objectIndex = 4; // a later object claiming the same number is not the first
    EXPECT_EQ(h.table.FindByLoop(4), h.other);
    EXPECT_EQ(h.table.FindByLoop(99), nullptr);
}

// ---- Relations ----------------------------------------------------------------------------------------------------

TEST(ObjectTable, RelationQueries)
{
    Hierarchy h;
    struct Case {
        const char* name;
        bool actual;
        bool expected;
    };
    auto& t = h.table;
    const std::vector<Case> cases = {
        {"IsChild root>child", t.IsChild(h.root, h.child), true},
        {"IsChild root>grandchild", t.IsChild(h.root, h.grandchild), true},
        {"IsChild child>grandchild", t.IsChild(h.child, h.grandchild), true},
        {"IsChild grandchild>root", t.IsChild(h.grandchild, h.root), false},
        {"IsChild root>root", t.IsChild(h.root, h.root), false},
        {"IsChild root>other", t.IsChild(h.root, h.other), false},
        {"IsChild null", t.IsChild(nullptr, h.child), false},
        {"IsChildOrGroupChild root>grandchild", t.IsChildOrGroupChild(h.root, h.grandchild, false), true},
        {"IsChildOrGroupChild root>other no group", t.IsChildOrGroupChild(h.root, h.other, false), false},
        {"IsChildOrGroupChild root>other by group", t.IsChildOrGroupChild(h.root, h.other, true), true},
        {"IsChildOrGroupChild other>root by group", t.IsChildOrGroupChild(h.other, h.root, true), true},
        {"IsChildOrGroupChild other>grandchild by group", t.IsChildOrGroupChild(h.other, h.grandchild, true), true},
        {"IsChildOrGroupChild other>grandchild no group", t.IsChildOrGroupChild(h.other, h.grandchild, false), false},
        {"IsChildOrGroupChild same", t.IsChildOrGroupChild(h.root, h.root, true), false},
        {"IsChildOrGroupChild root>light", t.IsChildOrGroupChild(h.root, h.light, true), false},
        {"IsGroupChild root,grandchild", t.IsGroupChild(h.root, h.grandchild), true},
        {"IsGroupChild other,child", t.IsGroupChild(h.other, h.child), true},
        {"IsGroupChild root,clone", t.IsGroupChild(h.root, h.clone), false},
        {"IsGroupChild light,root (no group)", t.IsGroupChild(h.light, h.root), false},
        {"IsGroupChild same", t.IsGroupChild(h.root, h.root), false},
        {"IsRelated grandchild,root", t.IsRelated(h.grandchild, h.root), true},
        {"IsRelated root,grandchild", t.IsRelated(h.root, h.grandchild), true},
        {"IsRelated other,root", t.IsRelated(h.other, h.root), false},
        {"IsRelated null", t.IsRelated(nullptr, h.root), false},
        {"IsHidden wall", t.IsHidden(h.wall), true},
        {"IsHidden grandchild under hidden wall", t.IsHidden(h.grandchild), true},
        {"IsHidden other", t.IsHidden(h.other), false},
        {"IsHidden null", t.IsHidden(nullptr), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    // GetParentObject returns the top of the parent chain. A top-level object returns itself.
    EXPECT_EQ(t.GetParentObject(h.grandchild), h.root);
    EXPECT_EQ(t.GetParentObject(h.root), h.root);
    EXPECT_EQ(t.GetParentObject(nullptr), nullptr);
    // This returns the wall index of the chain's top object, 0 for root. Other's chain sets no
    // wall and gives -1.
    EXPECT_EQ(t.GetParentToWall(h.grandchild), 0);
    EXPECT_EQ(t.GetParentToWall(h.other), -1);

    h.root->hasChildren = 0;
    EXPECT_FALSE(t.IsChild(h.root, h.grandchild)) << "a parent without the children mark has no children";
    h.wall->hidden = 0;
    h.child->hidden = 1;
    EXPECT_FALSE(t.IsHidden(h.grandchild)) << "hidden bytes of intermediate ancestors are not consulted";
}

TEST(ObjectTable, FirstPickableAmongModelsAndClonesOfAFile)
{
    kubObjectManager t;
    t.ReAllocate(6);
    kubModel* source = t.AddModel(1, 0);
    kubClone* cloneA = t.AddClone(1, 1);
    kubModel* model = t.AddModel(1, 2);
    kubClone* cloneB = t.AddClone(1, 3);
    kubModel* otherFile = t.AddModel(2, 0);
    kubClone* orphan = t.AddClone(1, 4);
    cloneA->source = source;
    cloneB->source = model;

    // Among one file's models and clones, taken in slot order, only the first pickable one answers
    // true. A clone is judged by its source's pickable flag.
    EXPECT_TRUE(t.IsFirstPickable(source));
    EXPECT_FALSE(t.IsFirstPickable(cloneA)) << "its source comes first";
    EXPECT_TRUE(t.IsFirstPickable(otherFile)) << "files are judged apart";
    EXPECT_FALSE(t.IsFirstPickable(nullptr));

    source->pickable = 0;
    // Once source is not pickable, the next candidate in file 1 is model in slot 2. cloneB uses
    // model as its source, so model itself comes first.
    EXPECT_FALSE(t.IsFirstPickable(source));
    EXPECT_FALSE(t.IsFirstPickable(cloneA)) << "the clone answers with its source's flag";
    EXPECT_TRUE(t.IsFirstPickable(model));
    EXPECT_FALSE(t.IsFirstPickable(cloneB));

    // Here cloneA in slot 1 is pickable through otherFile. It stands before model in file 1, so
    // model stops being first.
    cloneA->source = otherFile; // a pickable source from another file
    EXPECT_TRUE(t.IsFirstPickable(cloneA)) << "the clone itself is first, judged by its own file";
    EXPECT_FALSE(t.IsFirstPickable(model));

    cloneA->source = source;
    model->pickable = 0;
    EXPECT_FALSE(t.IsFirstPickable(cloneB)) << "its source is not pickable either";
    EXPECT_FALSE(t.IsFirstPickable(orphan)) << "a clone without a source is never pickable";
}

TEST(ObjectTable, SceneBoxCountsModelsOnly)
{
    kubObjectManager t;
    _D3DVECTOR lo, hi;
    // In an empty table the box stays inverted, with lo at FLT_MAX and hi at -FLT_MAX, ready for a
    // min/max union.
    t.GetSceneBox(lo, hi);
    EXPECT_EQ(lo.x, FLT_MAX);
    EXPECT_EQ(hi.z, -FLT_MAX);

    t.ReAllocate(4);
    kubModel* a = t.AddModel(0, 0);
    kubModel* b = t.AddModel(0, 1);
    kubClone* c = t.AddClone(0, 2);
    kubObject* d = t.AddDummy(0, 3);
    a->boxMin = {-1, 0, 2};
    a->boxMax = {1, 3, 4};
    b->boxMin = {0, -2, 3};
    b->boxMax = {5, 1, 3};
    c->source = a;
    c->boxMin = {-100, -100, -100};
    c->boxMax = {100, 100, 100};
    d->boxMin = {-50, -50, -50};
    d->boxMax = {50, 50, 50};

    // Only the two models count. The union of their boxes gives lo (-1, -2, 2) and hi (5, 3, 4),
    // and the large clone and dummy boxes are ignored.
    t.GetSceneBox(lo, hi);
    EXPECT_EQ(lo.x, -1);
    EXPECT_EQ(lo.y, -2);
    EXPECT_EQ(lo.z, 2);
    EXPECT_EQ(hi.x, 5);
    EXPECT_EQ(hi.y, 3);
    EXPECT_EQ(hi.z, 4);
}

// A damaged scene file can make a parent chain loop; every walk must still end.
TEST(ObjectTable, CyclicParentChainsEnd)
{
    struct Case {
        const char* name;
        std::vector<int32_t> parents; // parentIndex per slot
    };
    const std::vector<Case> cases = {
        {"self parent", {0}},
        {"two-cycle", {1, 0}},
        {"tail into a three-cycle", {1, 2, 3, 1}},
        {"parent slot out of range", {5}},
    };
    for (const Case& c : cases) {
        kubObjectManager t;
        t.ReAllocate(static_cast<uint32_t>(c.parents.size()));
        for (size_t i = 0; i < c.parents.size(); ++i) {
            kubObject* o = t.AddDummy(0, static_cast<int32_t>(i));
            o->parentIndex = c.parents[i];
            // Marking every object as a parent lets the relation walks follow the loop instead of
            // stopping at the first object.
            o->hasChildren = 1;
        }
        // The outsider is in no slot and in group 3, which no looping object shares, so each
        // relation query must answer false, and must also return.
        kubModel outsider; // not in the table: not on any chain
        outsider.objectIndex = 99;
        outsider.hasChildren = 1;
        outsider.groupId = 3;
        kubObject* first = t.FindByIndex(0);
        // The walk must stop even where the chain never reaches a top, and still return an object.
        EXPECT_NE(t.GetParentObject(first), nullptr) << c.name;
        EXPECT_FALSE(t.IsHidden(first)) << c.name;
        EXPECT_EQ(t.GetParentToWall(first), -1) << c.name;
        EXPECT_FALSE(t.IsChild(&outsider, first)) << c.name;
        EXPECT_FALSE(t.IsChildOrGroupChild(&outsider, first, true)) << c.name;
        EXPECT_FALSE(t.IsGroupChild(&outsider, first)) << c.name;
        EXPECT_FALSE(t.IsRelated(&outsider, first)) << c.name;
    }
}

// ---- kubModel::Create ---------------------------------------------------------------------------------------------

TEST(ModelCreate, OwnOrSharedVertices)
{
    // The arguments are the part count, the vertex count and an optional source model. Without a
    // source the model gets its own vertex buffer.
    kubModel source;
    ASSERT_EQ(source.Create(2, 4, nullptr), 1u);
    EXPECT_EQ(source.attributeCount, 2u);
    EXPECT_EQ(source.vertexCount, 4u);
    ASSERT_TRUE(source.vertices);
    EXPECT_EQ(source.sharedVertices, 0u);
    EXPECT_EQ(source.attributes[1].power, 50u) << "parts start with their defaults";
    EXPECT_EQ(source.attributes[1].animationGroup, 0xffff);

    kubModel sharer;
    // With a source, the model uses the source's vertex buffer instead of allocating one, and
    // sharedVertices marks this.
    ASSERT_EQ(sharer.Create(1, 4, &source), 1u);
    EXPECT_EQ(sharer.vertices.get(), source.vertices.get());
    EXPECT_EQ(sharer.sharedVertices, 1u);

    kubModel greedy;
    // Asking for 5 vertices from a source holding 4 returns 0. The counts stay 0 and no buffer is
    // attached.
    EXPECT_EQ(greedy.Create(1, 5, &source), 0u) << "more vertices than the source holds";
    EXPECT_EQ(greedy.attributeCount, 0u);
    EXPECT_EQ(greedy.vertexCount, 0u);
    EXPECT_FALSE(greedy.vertices);
}
