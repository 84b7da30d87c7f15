// The object transform API: the page's getters and setters of the selection's pose, size and axes, the group that
// UpdateOffsets carries along, scales and sizes with their linked copies, and numbers from the page that are not
// numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "EditScene.h"
#include "KubMath.h"
#include "MathAsserts.h"

namespace
{

_D3DVECTOR Get(void (CQenPlyr::*getter)(float*, float*, float*), CQenPlyr& p, float start = 0)
{
    _D3DVECTOR v{start, start, start};
    (p.*getter)(&v.x, &v.y, &v.z);
    return v;
}

_D3DVECTOR GetChild(void (CQenPlyr::*getter)(int32_t, float*, float*, float*), CQenPlyr& p, int32_t n, float start = 0)
{
    _D3DVECTOR v{start, start, start};
    (p.*getter)(n, &v.x, &v.y, &v.z);
    return v;
}

// ---- Axes and modes ----

TEST(TransformApi, AxisMasks)
{
    struct Case {
        int32_t x, y, z;
        uint8_t mask;
    } const cases[] = {{1, 0, 1, 5}, {0, 1, 0, 2}, {1, 1, 1, 7}, {2, 0, 0, 8}, {0, 0, 0, 0}, {-1, 0, 0, 0xFC}};
    for (const Case& c : cases) {
        EditScene s(1);
        s.p.SetMoveAxis(c.x, c.y, c.z);
        s.p.SetRotationAxis(c.x, c.y, c.z);
        EXPECT_EQ(s.p.editing.moveAxis, c.mask) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(s.p.editing.rotationAxis, c.mask) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(TransformApi, TranslationModeZeroDeselectsWithUndo)
{
    EditScene s(1);
    s.p.TranslationMode(0);
    EXPECT_TRUE(s.p.calls.empty()) << "no selection: only the modes";
    EXPECT_EQ(s.p.draw.redrawRequest, 1);

    s.p.edit.selected = s.Model(0);
    s.p.TranslationMode(2);
    EXPECT_EQ(s.p.editing.prevTranslationMode, 2);
    EXPECT_EQ(s.p.edit.selected, s.Model(0));
    s.p.TranslationMode(0);
    EXPECT_EQ(s.p.edit.selected, nullptr);
    EXPECT_EQ(s.p.CallsOf("Fire_OnDeselect").size(), 1u);
    EXPECT_EQ(s.p.Undo(), 0);
    EXPECT_EQ(s.p.edit.selected, s.Model(0)) << "the deselection was a step";
}

// ---- Getters ----

TEST(TransformApi, GettersWithoutASelectionLeaveTheDefaults)
{
    EditScene s(1);
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectPosition, s.p), {0, 0, 0}));
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectScale, s.p, 1), {1, 1, 1}));
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectSize, s.p), {0, 0, 0}));
    EXPECT_TRUE(VectorNear(GetChild(&CQenPlyr::GetChildObjectScale, s.p, 0, 1), {1, 1, 1}));
}

TEST(TransformApi, GettersAnswerInUserUnits)
{
    EditScene s(1);
    s.p.scene.unitScale = 10;
    kubModel* m = s.Model(0);
    m->boxMin = {0, 0, 0};
    m->boxMax = {20, 10, 40};
    m->UpdateOffset({100, 50, 30}, {0, 45, 0}, {2, 1, 0.5f});
    s.p.edit.selected = m;
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectPosition, s.p), {10, 5, -3})) << "z negated";
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectRotation, s.p), {0, 45, 0}));
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectScale, s.p), {2, 1, 0.5f}));
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectSize, s.p), {4, 1, 2}));
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectCenter, s.p), {2, 0.5f, 1})) << "z not negated";

    m->roomKind = RoomKindWallPanel;
    m->pointCount = 2;
    m->points.reset(new kubPoint[2]{kubPoint(10, 0), kubPoint(310, 0)});
    m->height = 250;
    m->thickness = 12;
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectSize, s.p), {30, 25, 1.2f})) << "a panel by its plan";
}

TEST(TransformApi, AWallFixtureAnswersInTheWallsTerms)
{
    EditScene s(2);
    kubModel* wall = s.Model(0);
    kubModel* window = s.Model(1);
    wall->UpdateOffset({100, 0, 0}, {0, 90, 0}, {1, 1, 1});
    window->wallParentIndex = 0;
    window->UpdateOffset({0, 0, 10}, {0, 180, 0}, {1, 1, 1});
    s.p.edit.selected = window;
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectPosition, s.p), {90, 0, 0}, 1e-3f)) << "through the wall";
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectRotation, s.p), {0, 270, 0})) << "turned to the other side";
    window->UpdateOffset({0, 0, 10}, {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(VectorNear(Get(&CQenPlyr::GetObjectRotation, s.p), {0, 90, 0}));

    s.p.SetObjectRotation(0, 120, 0); // given in the room's terms, kept in the wall's
    EXPECT_TRUE(VectorNear(window->offsetRotation, {0, 30, 0}));
}

// ---- Setters ----

TEST(TransformApi, SetObjectRotationRefusesWhatMayNotTurn)
{
    struct Case {
        const char* name;
        void (*prepare)(EditScene&);
        float expectedY;
    } const cases[] = {
        {"an ordinary model turns", [](EditScene&) {}, 30},
        {"a locked one does not", [](EditScene& s) { s.Model(0)->locked = 1; }, 0},
        {"readonlymode without bit 2", [](EditScene& s) { s.p.editing.readonlymode = 1; }, 0},
        {"a wall", [](EditScene& s) { s.Model(0)->roomKind = RoomKindWall; }, 0},
        {"a panel turns", [](EditScene& s) { s.Model(0)->roomKind = RoomKindWallPanel; }, 30},
        {"nothing selected", [](EditScene& s) { s.p.edit.selected = nullptr; }, 0},
        {"undo-redo mode", [](EditScene& s) { s.p.edit.urmode = 1; }, 0},
    };
    for (const Case& c : cases) {
        EditScene s(1);
        s.p.edit.selected = s.Model(0);
        c.prepare(s);
        s.p.SetObjectRotation(0, 30, 0);
        EXPECT_FLOAT_EQ(s.Model(0)->offsetRotation.y, c.expectedY) << c.name;
        EXPECT_EQ(s.p.CallsOf("Fire_OnOPInURMode").size(), s.p.edit.urmode ? 1u : 0u) << c.name;
    }
}

TEST(TransformApi, SetObjectRotationInInspectionModeTurnsTheScene)
{
    EditScene s(1);
    s.p.nav.inspectionmode = 1;
    s.p.camera.inspectionCenter = {10, 0, 0};
    s.p.edit.selected = s.Model(0);
    s.p.SetObjectRotation(0, 90, 0);
    EXPECT_TRUE(VectorNear(s.Model(0)->offsetRotation, {0, 0, 0})) << "the object stays";
    _D3DVECTOR centre{10, 0, 0}, beside{11, 0, 0};
    TransformCoord(centre, s.p.camera.cameraObject.localMatrix);
    TransformCoord(beside, s.p.camera.cameraObject.localMatrix);
    EXPECT_TRUE(VectorNear(centre, {10, 0, 0})) << "about the inspection centre";
    EXPECT_TRUE(VectorNear(beside, {10, 0, 1}));
    EXPECT_NEAR(std::fabs(s.p.view.cameraQuaternion.w), std::sqrt(0.5f), 1e-4);
}

TEST(TransformApi, ChildSettersAndGettersByOffsetFromTheSelection)
{
    EditScene s(3);
    s.p.edit.selected = s.Model(1);
    s.p.SetChildObjectScale(0, -3, 500, 0.001f);
    EXPECT_TRUE(VectorNear(s.Model(1)->offsetScale, {3, 100, 0.01f})) << "made positive and clamped";
    s.p.SetChildObjectRotation(1, 10, 20, 30);
    EXPECT_TRUE(VectorNear(GetChild(&CQenPlyr::GetChildObjectRotation, s.p, 1), {10, 20, 30}));
    s.p.SetChildObjectScale(-1, 2, 2, 2);
    EXPECT_TRUE(VectorNear(GetChild(&CQenPlyr::GetChildObjectScale, s.p, -1), {2, 2, 2}));
    EXPECT_EQ(s.p.operations.undoStack.size(), 3u) << "each a step";

    // Outside the table, on an empty slot or with offsets that overflow: nothing, and the getters' defaults.
    s.p.objects.objects[2].reset();
    for (int32_t n : {-2, 1, 2, 0x7FFFFFFF, int32_t(0x80000000)}) {
        s.p.SetChildObjectRotation(n, 1, 1, 1);
        s.p.SetChildObjectScale(n, 5, 5, 5);
        EXPECT_TRUE(VectorNear(GetChild(&CQenPlyr::GetChildObjectRotation, s.p, n), {0, 0, 0})) << n;
        EXPECT_TRUE(VectorNear(GetChild(&CQenPlyr::GetChildObjectScale, s.p, n, 1), {1, 1, 1})) << n;
    }
    EXPECT_EQ(s.p.operations.undoStack.size(), 3u);
    s.p.edit.selected = nullptr;
    s.p.SetChildObjectRotation(0, 1, 1, 1);
    EXPECT_EQ(s.p.operations.undoStack.size(), 3u);
}

TEST(TransformApi, NumbersThatAreNotNumbersChangeNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EditScene s(1);
    s.p.edit.selected = s.Model(0);
    for (float bad : {nan, inf, -inf}) {
        s.p.SetObjectRotation(bad, 0, 0);
        s.p.SetChildObjectRotation(0, 0, bad, 0);
        s.p.SetChildObjectScale(0, 1, 1, bad);
        s.p.SetRotationIncrement(bad);
        s.p.SetSizes(s.Model(0), bad, -1, -1);
    }
    EXPECT_TRUE(VectorNear(s.Model(0)->offsetRotation, {0, 0, 0}));
    EXPECT_TRUE(VectorNear(s.Model(0)->offsetScale, {1, 1, 1}));
    EXPECT_FLOAT_EQ(s.p.editing.rotationIncrement, 1.0f);
    EXPECT_FLOAT_EQ(CQenPlyr::RoundOffRotation(1e30f), 1e30f) << "no integer conversion";
    EXPECT_FLOAT_EQ(CQenPlyr::RoundOffRotation(12.3456f), 12.35f);
    EXPECT_TRUE(std::isnan(CQenPlyr::RoundOffRotation(nan)));
}

// ---- Scales and sizes ----

TEST(TransformApi, SetSizesScalesToUserUnits)
{
    EditScene s(1);
    s.p.scene.unitScale = 2;
    kubModel* m = s.Model(0);
    m->boxMax = {99, 69, 49}; // 100 x 70 x 50 user units across
    m->boxMin = {-101, -71, -51};
    s.p.SetSizes(m, 120, -1, 60);
    EXPECT_TRUE(VectorNear(m->offsetScale, {1.2f, 1, 1.2f})) << "a negative size keeps scale 1";
    m->boxMax = m->boxMin;
    s.p.SetSizes(m, 120, 10, 10);
    EXPECT_TRUE(VectorNear(m->offsetScale, {1, 1, 1})) << "an empty box keeps scale 1";
}

TEST(TransformApi, SetScalesReachesLinkedCopiesOnlyWithGroupBehaviour)
{
    for (int extraui : {4 | 16, 4 | 16 | 8}) {
        EditScene s(4, extraui);
        s.p.scene.files[1].fileName = s.p.scene.files[0].fileName; // a copy of the same furniture
        s.p.scene.files[2].fileName = s.p.scene.files[0].fileName; // a copy in another group
        s.Model(0)->groupId = s.Model(1)->groupId = s.Model(3)->groupId = 7;
        s.Model(2)->groupId = 8;
        s.p.SetScales(s.Model(0), 2, 2, 2);
        const bool linked = extraui & 8;
        EXPECT_FLOAT_EQ(s.Model(1)->offsetScale.x, linked ? 2 : 1) << extraui;
        EXPECT_FLOAT_EQ(s.Model(2)->offsetScale.x, 1) << "another group";
        EXPECT_FLOAT_EQ(s.Model(3)->offsetScale.x, 1) << "another file";
        s.p.operations.pushoperation();
        s.p.Undo();
        EXPECT_FLOAT_EQ(s.Model(0)->offsetScale.x, 1);
        EXPECT_FLOAT_EQ(s.Model(1)->offsetScale.x, 1) << "one step for all";
    }
}

// ---- The group follows the selection ----

TEST(TransformApi, UpdateOffsetsCarriesTheGroup)
{
    EditScene s(3, 4 | 16 | 8);
    kubModel* a = s.Model(0);
    kubModel* b = s.Model(1);
    b->UpdateOffset({10, 0, 0}, {0, 0, 0}, {1, 1, 1});
    a->groupId = b->groupId = 2;
    s.p.edit.selected = a;

    s.p.UpdateOffsets({0, 0, 5}, {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(VectorNear(b->offsetPosition, {10, 0, 5})) << "moved along";
    EXPECT_TRUE(VectorNear(s.Model(2)->offsetPosition, {0, 0, 0})) << "not in the group";

    s.p.UpdateOffsets({0, 0, 5}, {0, 90, 0}, {1, 1, 1});
    EXPECT_TRUE(VectorNear(b->offsetRotation, {0, 90, 0}));
    EXPECT_TRUE(VectorNear(b->offsetPosition, {0, 0, 15}, 1e-3f)) << "turned about the selection";

    s.p.operations.pushoperation();
    s.p.Undo();
    EXPECT_TRUE(VectorNear(b->offsetPosition, {10, 0, 0}, 1e-3f));
    EXPECT_TRUE(VectorNear(b->offsetRotation, {0, 0, 0}));

    s.p.edit.groupingmode = 1; // while grouping, the selection moves alone
    s.p.UpdateOffsets({0, 0, 50}, {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(VectorNear(b->offsetPosition, {10, 0, 0}, 1e-3f));
    s.p.edit.groupingmode = 0;
    s.p.scene.files[0].behavior = 1; // so does a stackable item
    s.p.UpdateOffsets({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(VectorNear(b->offsetPosition, {10, 0, 0}, 1e-3f));
}

} // namespace
