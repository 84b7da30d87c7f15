// World matrices and boxes of objects and of the scene, on small object tables built here with boxes and
// transforms whose results can be worked out by hand.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "KubMath.h"
#include "MathAsserts.h"
#include "SceneObject.h"
#include "TestPlayer.h"

namespace
{

_D3DMATRIX Translation(float x, float y, float z)
{
    _D3DMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

void SetBox(kubObject* o, _D3DVECTOR min, _D3DVECTOR max)
{
    o->boxMin = min;
    o->boxMax = max;
}

void Place(kubObject* o, _D3DVECTOR position, float scale = 1.0f)
{
    o->ComputeTransform(position, _D3DVECTOR{0, 0, 0}, _D3DVECTOR{scale, scale, scale});
}

// A root model with two generations below it, all gathered under the root:
// root at (10, 0, 0), box (-1..1)^3; child at (0, 5, 0) under root, box (0..1)^3; grandchild at (0, 0, 3) scaled 2
// under child, box (0, 0, 0)..(2, 1, 1).
struct Hierarchy {
    kubModel* root;
    kubModel* child;
    kubModel* grandchild;

    explicit Hierarchy(CQenPlyr& p)
    {
        p.objects.ReAllocate(8);
        root = p.objects.AddModel(0, 0);
        child = p.objects.AddModel(0, 1);
        grandchild = p.objects.AddModel(0, 2);
        Place(root, {10, 0, 0});
        Place(child, {0, 5, 0});
        Place(grandchild, {0, 0, 3}, 2.0f);
        SetBox(root, {-1, -1, -1}, {1, 1, 1});
        SetBox(child, {0, 0, 0}, {1, 1, 1});
        SetBox(grandchild, {0, 0, 0}, {2, 1, 1});
        child->parentIndex = 0;
        grandchild->parentIndex = 1;
        child->boxParentIndex = grandchild->boxParentIndex = 0;
        root->hasChildren = 1;
        child->hasChildren = 1;
    }
};

} // namespace

// ---- World matrices -----------------------------------------------------------------------------------------------

TEST(SceneBoxes, WorldTransformWalksParentsFileMatricesAndTheWall)
{
    TestPlayer p;
    Hierarchy h(p);
    h.child->fileMatrix = Translation(0, 0, 100);
    h.grandchild->centre = {1, 0, 0};
    _D3DMATRIX m;
    p.GetWorldTransform(m, h.grandchild);
    // T(-centre) S(2) T(0,0,3) | child T(0,5,0) T(0,0,100) | root T(10,0,0).
    _D3DVECTOR origin;
    TransformVector(origin, _D3DVECTOR{1, 0, 0}, m);
    EXPECT_TRUE(VectorNear(origin, {10, 5, 103}));
    EXPECT_TRUE(MatrixNear(h.grandchild->worldMatrix, m, 0)) << "cached in the object";

    // The topmost object's wall contributes its local matrix only.
    kubModel* wall = p.objects.AddModel(0, 3);
    Place(wall, {0, 0, -1000});
    wall->fileMatrix = Translation(7, 7, 7);
    h.root->wallParentIndex = 3;
    p.GetWorldTransform(m, h.grandchild);
    TransformVector(origin, _D3DVECTOR{1, 0, 0}, m);
    EXPECT_TRUE(VectorNear(origin, {10, 5, -897}));

    // A parent or wall naming an empty slot ends the chain there.
    h.root->wallParentIndex = 6;
    h.root->parentIndex = 7;
    p.GetWorldTransform(m, h.grandchild);
    TransformVector(origin, _D3DVECTOR{1, 0, 0}, m);
    EXPECT_TRUE(VectorNear(origin, {10, 5, 103}));
}

TEST(SceneBoxes, ParentCycleEnds)
{
    TestPlayer p;
    p.objects.ReAllocate(3);
    kubModel* a = p.objects.AddModel(0, 0);
    kubModel* b = p.objects.AddModel(0, 1);
    a->parentIndex = 1;
    b->parentIndex = 0;
    a->boxParentIndex = 1;
    b->hasChildren = a->hasChildren = 1;
    Place(a, {1, 0, 0});
    Place(b, {0, 1, 0});
    SetBox(a, {0, 0, 0}, {1, 1, 1});
    SetBox(b, {0, 0, 0}, {1, 1, 1});
    _D3DMATRIX m, n;
    p.GetWorldTransform(m, a);
    p.GetWorldTransformNoAnim(n, b);
    // Three table slots: the walk takes at most three parent steps.
    _D3DVECTOR origin;
    TransformVector(origin, _D3DVECTOR{0, 0, 0}, m);
    EXPECT_TRUE(VectorNear(origin, {2, 2, 0}));
    _D3DVECTOR lo, hi;
    p.GetObjectBox(b, lo, hi, 1);
    p.GetSceneBox(lo, hi);
    EXPECT_TRUE(std::isfinite(lo.x) && std::isfinite(hi.y));
}

TEST(SceneBoxes, InspectionRotationEntersOnlyTheAnimatedWorldMatrix)
{
    TestPlayer p;
    Hierarchy h(p);
    p.camera.cameraObject.localMatrix = Translation(0, -100, 0);
    p.nav.inspectionmode = 1;
    _D3DMATRIX animated, still;
    p.GetWorldTransform(animated, h.child);
    p.GetWorldTransformNoAnim(still, h.child);
    EXPECT_TRUE(MatrixNear(animated, Translation(10, -95, 0), 1e-5f));
    EXPECT_TRUE(MatrixNear(still, Translation(0, 0, 0), 1e-5f)) << "no offsets and no tracks: the identity";
}

TEST(SceneBoxes, TransformNoAnimIsTheOffsetOnTheFirstFrame)
{
    TestPlayer p;
    p.objects.ReAllocate(1);
    kubModel* m = p.objects.AddModel(0, 0);
    m->offsetPosition = {10, 0, 0};
    m->offsetScale = {2, 2, 2};
    m->positionTrack.Allocate(2);
    m->positionTrack.keys[0].frame = 0;
    m->positionTrack.keys[0].value[0] = 1;
    m->positionTrack.keys[0].value[1] = 2;
    m->positionTrack.keys[0].value[2] = 3;
    m->positionTrack.keys[0].interpolation = CKeyframes::Linear;
    m->positionTrack.keys[1].frame = 10;
    m->positionTrack.keys[1].value[0] = 500;
    m->scaleTrack.Allocate(1);
    m->animScale = {3, 1, 1};
    Place(m, {77, 77, 77}); // the animated pose is not used
    _D3DMATRIX out;
    p.GetTransformNoAnim(out, m);
    _D3DVECTOR a, b;
    TransformVector(a, _D3DVECTOR{0, 0, 0}, out);
    TransformVector(b, _D3DVECTOR{1, 1, 1}, out);
    EXPECT_TRUE(VectorNear(a, {11, 2, 3}));
    EXPECT_TRUE(VectorNear(b, {17, 4, 5})) << "scale (2, 2, 2) times the animation scale (3, 1, 1)";
}

// ---- Box transform and object boxes -------------------------------------------------------------------------------

TEST(SceneBoxes, TransformBBTakesTheBoxOfAllEightCorners)
{
    // (x, y, z) -> (-y, x, z) + (5, 0, 0): a quarter turn about z.
    _D3DMATRIX quarter = IDENTITYMATRIX;
    quarter._11 = 0;
    quarter._12 = 1;
    quarter._21 = -1;
    quarter._22 = 0;
    quarter._41 = 5;
    _D3DVECTOR lo{0, 0, 0}, hi{2, 1, 3};
    CQenPlyr::TransformBB(lo, hi, quarter);
    EXPECT_TRUE(VectorNear(lo, {4, 0, 0}));
    EXPECT_TRUE(VectorNear(hi, {5, 2, 3}));
}

// The box is taken term by term; it must be exactly the box of the eight transformed corners, and a box that is not
// finite must come out as the corners' comparisons make it.
TEST(SceneBoxes, TransformBBIsExactlyTheCornersBox)
{
    auto cornersBox = [](_D3DVECTOR lo, _D3DVECTOR hi, const _D3DMATRIX& m, _D3DVECTOR& min, _D3DVECTOR& max) {
        min = {FLT_MAX, FLT_MAX, FLT_MAX};
        max = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
        for (int corner = 0; corner < 8; ++corner) {
            const _D3DVECTOR c{(corner & 1) ? hi.x : lo.x, (corner & 4) ? hi.y : lo.y, (corner & 2) ? hi.z : lo.z};
            _D3DVECTOR q;
            TransformVector(q, c, m);
            GetMinimumVector(min, q);
            GetMaximumVector(max, q);
        }
    };
    uint32_t seed = 12345;
    auto next = [&seed](float scale) {
        seed = seed * 1664525u + 1013904223u;
        return (float(seed >> 8) / float(1u << 24) - 0.5f) * scale;
    };
    for (int trial = 0; trial < 2000; ++trial) {
        _D3DMATRIX m = IDENTITYMATRIX;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                m.m[i][j] = trial % 7 == 0 && i < 3 && i != j ? 0.0f : next(i == 3 ? 1000.0f : 4.0f);
        _D3DVECTOR lo{next(100), next(100), next(100)}, hi{next(100), next(100), next(100)};
        if (trial % 5 == 0) lo.x = FLT_MAX, hi.x = -FLT_MAX; // an empty box
        if (trial % 11 == 0) hi.y = NAN;
        _D3DVECTOR wantMin, wantMax, min = lo, max = hi;
        cornersBox(lo, hi, m, wantMin, wantMax);
        CQenPlyr::TransformBB(min, max, m);
        const float got[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
        const float want[6] = {wantMin.x, wantMin.y, wantMin.z, wantMax.x, wantMax.y, wantMax.z};
        EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << "trial " << trial;
    }
}

TEST(SceneBoxes, RootBoxGathersItsHierarchy)
{
    TestPlayer p;
    Hierarchy h(p);
    _D3DVECTOR lo, hi;
    p.GetObjectBox(h.root, lo, hi, 1);
    EXPECT_TRUE(VectorNear(lo, {9, -1, -1}));
    EXPECT_TRUE(VectorNear(hi, {14, 7, 5})) << "grandchild (10, 5, 3)..(14, 7, 5)";
    p.GetObjectBox(h.root, lo, hi, 0);
    EXPECT_TRUE(VectorNear(lo, {-1, -1, -1})) << "in the root's own space";
    EXPECT_TRUE(VectorNear(hi, {4, 7, 5}));
    p.GetObjectBox(h.child, lo, hi, 1);
    EXPECT_TRUE(VectorNear(lo, {10, 5, 0})) << "an object that is no root gathers nothing";
    EXPECT_TRUE(VectorNear(hi, {11, 6, 1}));

    struct Case {
        const char* name;
        void (*change)(Hierarchy&);
        _D3DVECTOR lo, hi;
    } cases[] = {
        {"placeholder root counts only its children",
         [](Hierarchy& g) { g.root->placeholder = 1; },
         {10, 5, 0},
         {14, 7, 5}},
        {"child scaled to nothing is left out",
         [](Hierarchy& g) {
             Place(g.grandchild, {0, 0, 3}, 0.0f);
         },
         {9, -1, -1},
         {11, 6, 1}},
        {"deleted child is left out", [](Hierarchy& g) { g.grandchild->deleted = 1; }, {9, -1, -1}, {11, 6, 1}},
        {"placeholder child is left out", [](Hierarchy& g) { g.child->placeholder = 1; }, {9, -1, -1}, {14, 7, 5}},
        {"without the children count only itself",
         [](Hierarchy& g) { g.root->hasChildren = 0; },
         {9, -1, -1},
         {11, 1, 1}},
    };
    for (const Case& c : cases) {
        TestPlayer q;
        Hierarchy g(q);
        c.change(g);
        q.GetObjectBox(g.root, lo, hi, 1);
        EXPECT_TRUE(VectorNear(lo, c.lo)) << c.name;
        EXPECT_TRUE(VectorNear(hi, c.hi)) << c.name;
    }
}

TEST(SceneBoxes, OpenSpaceFilesAreBoxedInTheirStillPose)
{
    TestPlayer p;
    Hierarchy h(p);
    p.scene.files.resize(1);
    p.scene.files[0].openSpace = 1;
    h.root->offsetPosition = {-3, 0, 0}; // the still pose, while the animated pose stands at (10, 0, 0)
    h.child->offsetPosition = {0, 5, 0};
    h.grandchild->offsetPosition = {0, 0, 3};
    h.grandchild->offsetScale = {2, 2, 2};
    _D3DVECTOR lo, hi;
    p.GetObjectBox(h.root, lo, hi, 1);
    EXPECT_TRUE(VectorNear(lo, {-4, -1, -1}));
    EXPECT_TRUE(VectorNear(hi, {1, 7, 5}));
}

TEST(SceneBoxes, RecalcBoundingBoxRefreshesTheVisibleRootsOfOneFile)
{
    TestPlayer p;
    Hierarchy h(p);
    kubModel* hidden = p.objects.AddModel(0, 3);
    hidden->visible = 0;
    SetBox(hidden, {0, 0, 0}, {1, 1, 1});
    p.scene.files.resize(1);
    p.scene.files[0].firstObject = 0;
    p.scene.files[0].objectCount = 4;
    h.child->worldBoxMin = {42, 42, 42};
    p.RecalcBoundingBox(-1);
    p.RecalcBoundingBox(5);
    EXPECT_TRUE(VectorNear(h.root->worldBoxMin, {0, 0, 0})) << "no file: nothing";
    p.RecalcBoundingBox(0);
    EXPECT_TRUE(VectorNear(h.root->worldBoxMin, {-1, -1, -1}));
    EXPECT_TRUE(VectorNear(h.root->worldBoxMax, {4, 7, 5}));
    EXPECT_TRUE(VectorNear(h.child->worldBoxMin, {42, 42, 42})) << "not a root";
    EXPECT_TRUE(VectorNear(hidden->worldBoxMax, {0, 0, 0})) << "not visible";
    p.scene.files[0].objectCount = 100; // a range past the table
    p.RecalcBoundingBox(0);
}

// ---- Scene boxes --------------------------------------------------------------------------------------------------

TEST(SceneBoxes, SceneBoxOfModelsClonesAndBillboards)
{
    TestPlayer p;
    _D3DVECTOR lo, hi;
    p.GetSceneBox(lo, hi);
    EXPECT_EQ(lo.x, FLT_MAX) << "an empty scene";
    EXPECT_EQ(hi.z, -FLT_MAX);

    p.objects.ReAllocate(4);
    p.objects.AddBillboard(0, 0);
    p.GetSceneBox(lo, hi);
    EXPECT_TRUE(VectorNear(lo, {-50, -50, 0}));
    EXPECT_TRUE(VectorNear(hi, {50, 50, 0}));
    p.scene.unitScale = 2;
    p.GetSceneBox(lo, hi);
    EXPECT_TRUE(VectorNear(hi, {100, 100, 0}));
    p.scene.unitScale = 1;

    kubModel* model = p.objects.AddModel(0, 1);
    SetBox(model, {0, 0, 0}, {10, 10, 10});
    Place(model, {100, 0, 0});
    kubClone* clone = p.objects.AddClone(0, 2);
    clone->source = model;
    SetBox(clone, {0, 0, 0}, {10, 10, 10});
    Place(clone, {0, 0, 0}, 0.0f); // scaled to nothing: left out
    p.GetSceneBox(lo, hi);
    EXPECT_TRUE(VectorNear(lo, {-50, -50, 0}));
    EXPECT_TRUE(VectorNear(hi, {110, 50, 10}));
}

TEST(SceneBoxes, ScriptGetSceneBoxReportsUserUnitsWithZNegated)
{
    TestPlayer p;
    p.objects.ReAllocate(1);
    SetBox(p.objects.AddModel(0, 0), {0, 0, -200}, {100, 50, 10});
    p.scene.unitScale = 2;
    float v[6];
    p.ScriptGetSceneBox(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    const float expected[6] = {0, 0, -5, 50, 25, 100};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(v[i], expected[i]) << "value " << i;
}

TEST(SceneBoxes, SubstanceBoxLeavesSceneryPartsOut)
{
    TestPlayer p;
    p.objects.ReAllocate(2);
    kubModel* model = p.objects.AddModel(0, 0);
    model->Create(3, 0, nullptr);
    const char* names[3] = {"BG_07", "wood", "Background"};
    for (int i = 0; i < 3; ++i) {
        std::strcpy(model->attributes[i].name, names[i]);
        model->attributes[i].boxMin = {-1000, -1000, -1000};
        model->attributes[i].boxMax = {1000, 1000, 1000};
    }
    model->attributes[1].boxMin = {0, 0, 0};
    model->attributes[1].boxMax = {1, 2, 3};
    Place(model, {5, 0, 0});
    model->deleted = 1; // no deleted test here
    _D3DVECTOR lo, hi;
    p.GetSubstanceBox(lo, hi);
    EXPECT_TRUE(VectorNear(lo, {5, 0, 0}));
    EXPECT_TRUE(VectorNear(hi, {6, 2, 3}));
}

TEST(SceneBoxes, SceneryPartsByName)
{
    struct Case {
        const char* name;
        int scenery;
    } cases[] = {{"bg", 1},    {"BG", 1},    {"background", 1}, {"Background", 1}, {"bground", 1},
                 {"BG_07", 1}, {"bg_00", 1}, {"bg_7a", 0},      {"bg_123", 0},     {"bg_1", 0},
                 {"bg-07", 0}, {"xbg", 0},   {"", 0},           {"backgrounds", 0}};
    TestPlayer p;
    for (const Case& c : cases) {
        kubAttribute part;
        std::strncpy(part.name, c.name, sizeof(part.name) - 1);
        EXPECT_EQ(p.IsScenery(&part), c.scenery) << c.name;
    }
    EXPECT_EQ(p.IsScenery(nullptr), 0);
}

TEST(SceneBoxes, RoomBoxIsTheFirstFileOnly)
{
    TestPlayer p;
    p.objects.ReAllocate(8);
    for (int i = 0; i < 5; ++i) {
        kubObject* o = i == 2 ? static_cast<kubObject*>(p.objects.AddLight(0, i)) : p.objects.AddModel(0, i);
        SetBox(o, {float(i), 0, 0}, {float(i) + 1, 1, 1});
    }
    p.objects.FindByIndex(4)->deleted = 1;
    SetBox(p.objects.AddModel(1, 0), {-100, -100, -100}, {100, 100, 100});
    SetBox(p.objects.AddModel(0, 5), {50, 50, 50}, {60, 60, 60}); // after the second file starts
    _D3DVECTOR lo, hi;
    p.GetRoomBox(lo, hi);
    EXPECT_TRUE(VectorNear(lo, {0, 0, 0}));
    EXPECT_TRUE(VectorNear(hi, {4, 1, 1})) << "every kind counts; the deleted one does not";
}

// ---- Bounding sphere ----------------------------------------------------------------------------------------------

TEST(SceneBoxes, SphereRadiusReachesTheFarthestVertex)
{
    TestPlayer p;
    p.objects.ReAllocate(4);
    kubModel* model = p.objects.AddModel(0, 0);
    model->Create(1, 2, nullptr);
    model->vertices[0] = {1, 0, 0};
    model->vertices[1] = {0, 2, 0};
    kubClone* clone = p.objects.AddClone(0, 1);
    clone->source = model;
    Place(clone, {0, 0, 10});
    kubClone* orphan = p.objects.AddClone(0, 2); // no source: nothing to measure
    Place(orphan, {1000, 0, 0});
    EXPECT_NEAR(p.GetSphereRadius({0, 0, 0}), std::sqrt(104.0f), 1e-4f) << "the clone's (0, 2, 10)";
    clone->deleted = 1;
    EXPECT_NEAR(p.GetSphereRadius({0, 0, 0}), 2.0f, 1e-5f);
    EXPECT_NEAR(p.GetSphereRadius({0, 2, 0}), std::sqrt(5.0f), 1e-5f);
}
