// Appending scene files made with the test writer: the first file of a scene against a later one, the hierarchy,
// tracks, groups and their chains across files, the scene scale, skins, routes, the camera, refused files and the
// inspection floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChainsWalked.h"
#include "FakeThreeDLib.h"
#include "Kub.h"
#include "KubMath.h"
#include "KubWriter.h"
#include "SceneObject.h"
#include "SortRecords.h"
#include "TestPlayer.h"

using namespace kubwriter;

namespace
{

// ---- Scene building -----------------------------------------------------------------------------------------------

void AddObject(KubScene& s, const std::string& name, uint16_t kind, int32_t parent)
{
    KubScene::Object o;
    o.name = name;
    o.kind = kind;
    o.parent = parent;
    s.objects.push_back(o);
}

RawMaterial Material(const std::string& name)
{
    RawMaterial m;
    m.name = name;
    return m;
}

RawKey Key(uint16_t frame, float x, float y = 0, float z = 0)
{
    RawKey k;
    k.frame = frame;
    k.value[0] = x, k.value[1] = y, k.value[2] = z;
    return k;
}

// The first file: a room 2000 deep with a door, a lamp, two cameras, a billboard, a pivot, a bone, a skin, a clone,
// object tracks, four groups (two move the camera, one chains), stored routes, and a material that plays group 2
// and a sound on load. Objects:
//   0 Room (model)   1 Door (model, child of 0)   2 Lamp (light)   3 Eye (camera)   4 Cam2 (second camera)
//   5 Sign (billboard, child of 1)   6 Pivot (dummy, child of 0)   7 Arm (bone of Door, child of 0)
//   8 Skin (skin of Door, child of 6)   9 Twin (clone of Room)
KubScene RoomScene()
{
    KubScene s;
    s.materials = {Material("Plaster"), Material("Loader")};
    s.materials[1].trigger = 8;
    s.materials[1].animGroup = 2;
    s.materials[1].soundName = 0;
    s.materials[1].useFlags = 1u << 11 | 1u << 13; // its sound and group are used
    s.urls = {"sounds/bell.wav"};
    AddQuadModel(s, "Room", -1, {0, 0, 0}, {100, 50, 2000});
    AddQuadModel(s, "Door", 0, {10, 0, 10}, {20, 40, 12}, 1);
    AddObject(s, "Lamp", 2, -1);
    AddObject(s, "Eye", 3, -1);
    AddObject(s, "Cam2", 3, -1);
    AddObject(s, "Sign", 7, 1);
    AddObject(s, "Pivot", 4, 0);
    AddObject(s, "Arm", 9, 0);
    AddObject(s, "Skin", 10, 6);
    AddObject(s, "Twin", 5, -1);

    RawLight lamp;
    lamp.type = 1;
    s.lights = {lamp};
    RawCamera eye, second;
    eye.position[1] = 100;
    eye.position[2] = 400;
    eye.lens = 2;
    s.cameras = {eye, second};
    s.billboards = {"images/tree.png"};
    s.cloneSources = {0};
    RawBone arm;
    arm.model = 1;
    arm.sizeZ = 10;
    RawInfluence i0;
    i0.vertex = 2;
    arm.influences = {i0};
    s.bones = {arm};
    s.skins = {{1, {0, 0, 0, 0, 0}}};
    RawSkinWeights weights;
    weights.model = 1;
    for (int v = 0; v < 4; ++v) {
        RawSkinVertex sv;
        sv.objects[0] = 8;
        sv.objects[1] = v == 3 ? 2 : -1; // the lamp: a slot that holds no skin
        sv.weights[0] = 0.5f;
        sv.weights[1] = 0.25f;
        weights.vertices.push_back(sv);
    }
    s.skinWeights = {weights};

    s.objectTracks = {{1, 0, {Key(0, 1), Key(20, 21)}, {}}, {3, 5, {Key(0, 2)}, {}}};
    s.animGroups = {
        {{3, 0, 10, 0, 0, 0}}, // 0: the camera, 10 frames
        {{1, 0, 20, 2, 2, 0}}, // 1: the door, then group 2
        {{6, 0, 20, 1, 0, 0}}, // 2: the pivot, looping
        {{3, 0, 20, 0, 0, 0}}, // 3: the camera, 20 frames
    };
    RawRoutes routes;
    routes.animGroup = 2;
    routes.routes = {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, 12}}};
    s.routes = routes;
    return s;
}

// A later file: a small chair with a light and a camera (both become dummies), two chained groups and no tracks.
//   0 Seat (model)   1 Bulb (light, child of 0)   2 View (camera)   3 Back (dummy, child of 0)
KubScene ChairScene()
{
    KubScene s;
    s.materials = {Material("Fabric")};
    AddQuadModel(s, "Seat", -1, {0, 0, 0}, {40, 40, 40});
    AddObject(s, "Bulb", 2, 0);
    AddObject(s, "View", 3, -1);
    AddObject(s, "Back", 4, 0);
    s.objects[3].matrix._41 = 5, s.objects[3].matrix._42 = 6, s.objects[3].matrix._43 = 7;
    s.objects[0].centre = {2, 4, 6};
    s.lights = {RawLight()};
    s.cameras = {RawCamera()};
    s.animGroups = {{{0, 0, 5, 2, 1, 0}}, {{3, 5, 0, 1, 0, 0}}};
    return s;
}

// ---- The player ---------------------------------------------------------------------------------------------------

struct RadeonGL : FakeThreeDLib {
    int32_t isRadeon() override { return 1; }
};

struct Loader {
    ScratchDir dir;
    TestPlayer p;
    FakeThreeDLib* gl;

    explicit Loader(FakeThreeDLib* renderer = new FakeThreeDLib) : gl(renderer)
    {
        p.renderer = gl;
        p.load.sceneDirectory = dir.path();
    }

    // Adds a loaded-file entry named name and appends the file written from scene under that name.
    int32_t Append(const KubScene& scene, const std::string& name = "scene.kub")
    {
        return AppendBytes(scene.File(), name);
    }
    int32_t AppendBytes(const Bytes& bytes, const std::string& name)
    {
        p.scene.files.emplace_back();
        p.scene.files.back().fileName = "http://example.com/" + name;
        p.scene.currentFileId = static_cast<int32_t>(p.scene.files.size() - 1);
        return p.AppendKub(dir.Write(name, bytes).c_str());
    }

    kubObject* Obj(uint32_t slot) { return p.objects.FindByIndex(static_cast<int32_t>(slot)); }
    template <class T> T* As(uint32_t slot) { return dynamic_cast<T*>(Obj(slot)); }
};

bool SameMatrix(const _D3DMATRIX& a, const _D3DMATRIX& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// ---- The first file -----------------------------------------------------------------------------------------------

TEST(AppendKub, FirstFileBuildsItsObjectsAndLinksTheHierarchy)
{
    Loader l;
    ASSERT_EQ(l.Append(RoomScene()), 0);
    const KUBDATA& entry = l.p.scene.files[0];
    EXPECT_EQ(entry.firstObject, 0);
    EXPECT_EQ(entry.objectCount, 10);
    EXPECT_EQ(entry.rootObject, 0);
    EXPECT_EQ(l.p.scene.sceneLoaded, 1);
    EXPECT_EQ(l.p.load.sceneAppended, 1);

    const struct {
        uint32_t slot;
        uint32_t kind;
        int32_t boxParent;
        uint32_t children;
    } expected[] = {
        {0, KUB_MODEL, -1, 3}, {1, KUB_MODEL, 0, 1},     {2, KUB_LIGHT, -1, 0},     {3, KUB_CAMERA, -1, 0},
        {4, KUB_DUMMY, -1, 0}, {5, KUB_BILLBOARD, 0, 0}, {6, KUB_DUMMY, 0, 1},      {7, KUB_BONE, 0, 0},
        {8, KUB_SKIN, 0, 0},   {9, KUB_CLONE, -1, 0},    {10, KUB_PARTICLE, -1, 0},
    };
    ASSERT_EQ(l.p.objects.Size(), 11u) << "ten records and the route particle";
    for (const auto& e : expected) {
        const kubObject* o = l.Obj(e.slot);
        ASSERT_NE(o, nullptr) << "slot " << e.slot;
        EXPECT_EQ(o->kind, e.kind) << "slot " << e.slot << " (the second camera is a dummy)";
        EXPECT_EQ(o->boxParentIndex, e.boxParent) << "slot " << e.slot;
        EXPECT_EQ(o->hasChildren, e.children) << "slot " << e.slot;
        EXPECT_EQ(o->fileIndex, 0) << "slot " << e.slot;
    }
    EXPECT_EQ(l.Obj(0)->billboardIndex, 5) << "the billboard under the door hangs below the room";
    EXPECT_EQ(l.As<kubModel>(1)->pickableInChain, 1u);
    EXPECT_EQ(entry.packagePath, l.dir.path() + "scene.zup") << "a local scene's package sits beside it";
}

TEST(AppendKub, HierarchyLinksAreThoseOfTheWalkUpEachChain)
{
    // A file of models (non-pickable ones marked) and dummies by parent; the links of every new object are taken
    // once with the world matrices held and once walking each chain.
    struct Record {
        int32_t parent;
        bool dummy = false;
        bool noPick = false;
    };
    const auto chain = [](int32_t n, bool fromItsEnd) {
        std::vector<Record> r;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t parent = fromItsEnd ? (i + 1 < n ? i + 1 : -1) : i - 1;
            // Nothing up the first half of the chain may be picked; a dummy every fifth link.
            const int32_t depth = fromItsEnd ? n - 1 - i : i;
            r.push_back({parent, depth % 5 == 4, depth < n / 2});
        }
        return r;
    };
    std::vector<Record> tree = {{-1, false, true}};
    for (int32_t c = 0; c < 4; ++c) {
        tree.push_back({0, c == 2, c != 1});
        const int32_t child = int32_t(tree.size()) - 1;
        for (int32_t g = 0; g < 3; ++g)
            tree.push_back({child, false, true});
    }
    const struct Case {
        const char* name;
        std::vector<Record> records;
        bool afterAnotherFile;
        int32_t lastBoxParent; // of the last record, counted from the file's first slot; -1 none
        uint32_t pickable;     // models that are pickable or hang below one
    } cases[] = {
        {"flat", {{-1}, {-1, false, true}, {-1, true}, {-1}}, false, -1, 2},
        {"deep chain", chain(60, false), false, 0, 24},
        {"deep chain listed from its end", chain(60, true), false, -1, 24},
        {"wide tree", tree, false, 0, 4},
        {"deep chain after another file", chain(40, false), true, 0, 16},
    };
    for (const Case& c : cases) {
        KubScene s;
        s.materials = {Material("Paint")};
        for (size_t i = 0; i < c.records.size(); ++i) {
            const Record& r = c.records[i];
            if (r.dummy) {
                AddObject(s, "d" + std::to_string(i), KUB_KIND_DUMMY, r.parent);
                continue;
            }
            const float x = float(i) * 10;
            AddQuadModel(s, "m" + std::to_string(i), r.parent, {x, 0, 0}, {x + 8, 8, 8});
            if (r.noPick) s.objects.back().flags |= KUB_OBJFLAG_NOPICK;
        }
        // With object tracks the kinds stay as written; a file without them has its kinds given in record order.
        s.objectTracks = {{0, 0, {Key(0, 0)}, {}}};
        struct Links {
            uint32_t base;
            int32_t root;
            std::vector<int32_t> boxParents;
            std::vector<uint32_t> children, pickable;
        } links[2];
        for (const bool walked : {false, true}) {
            Loader l;
            std::unique_ptr<ChainsWalked> walking(walked ? new ChainsWalked(l.p.objects) : nullptr);
            if (c.afterAnotherFile) {
                ASSERT_EQ(l.Append(ChairScene(), "chair.kub"), 0) << c.name;
            }
            const uint32_t base = l.p.objects.Size();
            ASSERT_EQ(l.Append(s), 0) << c.name;
            Links& out = links[walked];
            out.base = base;
            out.root = l.p.scene.files.back().rootObject;
            for (uint32_t slot = base; slot < base + c.records.size(); ++slot) {
                const kubObject* o = l.Obj(slot);
                ASSERT_NE(o, nullptr) << c.name << ", slot " << slot;
                out.boxParents.push_back(o->boxParentIndex);
                out.children.push_back(o->hasChildren);
                out.pickable.push_back(o->kind == KUB_MODEL ? static_cast<const kubModel*>(o)->pickableInChain : 2);
            }
        }
        EXPECT_EQ(links[0].root, links[1].root) << c.name;
        EXPECT_EQ(links[0].boxParents, links[1].boxParents) << c.name;
        EXPECT_EQ(links[0].children, links[1].children) << c.name;
        EXPECT_EQ(links[0].pickable, links[1].pickable) << c.name;
        const int32_t last = links[0].boxParents.back();
        EXPECT_EQ(last == -1 ? -1 : last - int32_t(links[0].base), c.lastBoxParent) << c.name;
        EXPECT_EQ(uint32_t(std::count(links[0].pickable.begin(), links[0].pickable.end(), 1u)), c.pickable) << c.name;
    }
}

TEST(AppendKub, FirstFileBackgroundIsItsImageOrItsColour)
{
    struct Case {
        const char* name;
        std::string image;
        uint16_t flags;
        bool isImage;
    };
    const std::vector<Case> cases = {
        {"image", "images/sky.jpg", 0, true},
        {"image switched off", "images/sky.jpg", 1, false},
        {"no image", "", 0, false},
    };
    for (const Case& c : cases) {
        Loader l;
        KubScene s = ChairScene();
        RawRender render;
        render.backgroundColour = 0xFF336699;
        render.backgroundImage = c.image;
        render.backgroundFlags = c.flags;
        s.render = render;
        ASSERT_EQ(l.Append(s), 0) << c.name;
        if (c.isImage) {
            ASSERT_NE(l.p.sceneDraw.bkImage, nullptr) << c.name;
            EXPECT_EQ(l.p.sceneDraw.bkImage, l.p.sceneDraw.fileBkImage) << c.name;
            EXPECT_EQ(l.p.sceneDraw.bkImage->title, l.dir.path() + c.image) << c.name;
            EXPECT_TRUE(l.p.sceneDraw.bkImage->linear) << c.name;
        } else {
            EXPECT_EQ(l.p.sceneDraw.bkImage, nullptr) << c.name;
            EXPECT_EQ(l.p.display.bkColor, 0xFF336699u) << c.name;
            EXPECT_EQ(l.p.display.fileBkColor, 0xFF336699u) << c.name;
            EXPECT_EQ(l.gl->CallsOf("background").back(), "background(0.2,0.4,0.6)") << c.name;
        }
    }
}

TEST(AppendKub, FirstFileSetsScaleCameraHeightsAndGroups)
{
    Loader l;
    ASSERT_EQ(l.Append(RoomScene()), 0);
    EXPECT_EQ(l.p.scene.unitScale, 0.5f) << "2000 deep";
    _D3DVECTOR min, max;
    l.p.GetSceneBox(min, max);
    EXPECT_FLOAT_EQ(max.z - min.z, 1000.0f);
    EXPECT_FLOAT_EQ(l.p.camera.floorHeight, min.y);
    EXPECT_FLOAT_EQ(l.p.camera.ceilingHeight, max.y);
    EXPECT_FLOAT_EQ(l.p.nav.fallSpeed, (max.y - min.y) * l.p.nav.gravity * 0.001f);
    EXPECT_EQ(l.gl->CallsOf("setFloorCeiling").size(), 1u);
    EXPECT_FALSE(l.gl->CallsOf("splash").empty());

    // The home camera is the first camera object's world pose.
    _D3DMATRIX eye;
    l.p.GetWorldTransform(eye, l.Obj(3));
    EXPECT_TRUE(SameMatrix(l.p.camera.cameraMatrix, eye));
    EXPECT_TRUE(SameMatrix(l.p.camera.savedCameraMatrix, l.p.camera.cameraMatrix));
    EXPECT_EQ(l.p.view.homeCameraPosition.x, eye._41);
    EXPECT_EQ(l.p.view.homeCameraPosition.z, eye._43);
    EXPECT_EQ(l.p.view.homeCameraRotation.y, l.p.camera.cameraRotation.y);
    _D3DMATRIX view;
    InvertMatrix(view, l.p.camera.cameraMatrix);
    EXPECT_TRUE(SameMatrix(l.p.camera.viewMatrix, view));

    ASSERT_EQ(l.p.scene.animGroups.size(), 4u);
    EXPECT_EQ(l.p.anim.hotKeyGroup, 3) << "the longest group that moves the camera";
    EXPECT_EQ(l.p.scene.animGroups[0].animatesCamera, 1u);
    EXPECT_EQ(l.p.scene.animGroups[1].animatesCamera, 0u);
    EXPECT_EQ(l.p.scene.animGroups[1].length, 20u);
    EXPECT_EQ(l.p.scene.animGroups[1].elements[0].nextGroup, 2u);
    EXPECT_EQ(l.p.load.autoPlayGroup, 2);
    ASSERT_FALSE(l.p.playlist.IsEmpty());
    EXPECT_EQ(l.p.playlist.First()->groupIndex, 2) << "the load group plays";
    EXPECT_EQ(l.p.load.sceneSoundUrl, l.dir.path() + "sounds/bell.wav");
}

TEST(AppendKub, FirstFileTracksRoutesAndSkins)
{
    Loader l;
    ASSERT_EQ(l.Append(RoomScene()), 0);
    const kubModel* door = l.As<kubModel>(1);
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(door->positionTrack.keys.size(), 2u);
    EXPECT_EQ(door->positionTrack.keys[1].value[0], 10.5f) << "position keys are scaled with the scene";
    EXPECT_TRUE(l.Obj(0)->positionTrack.Empty()) << "a file with tracks gives no keys to the others";
    ASSERT_NE(l.As<kubCamera>(3), nullptr);
    EXPECT_EQ(l.As<kubCamera>(3)->lensTrack.keys.size(), 1u);

    // Stored routes: z mirrored, linked to group 2, whose first element now drives the particle.
    const kubParticle* particle = l.As<kubParticle>(10);
    ASSERT_NE(particle, nullptr);
    ASSERT_EQ(particle->particle.routeCount, 2u);
    const _D3DVECTOR& point = particle->particle.routes[0].points[0];
    EXPECT_EQ(point.x, 1.0f);
    EXPECT_EQ(point.y, 2.0f);
    EXPECT_EQ(point.z, -3.0f);
    EXPECT_EQ(l.p.scene.animGroups[2].elements[0].objectIndex, 10u);

    ASSERT_TRUE(door->skinned);
    for (uint32_t v = 0; v < door->vertexCount; ++v) {
        EXPECT_EQ(door->skinData[v].skin[0], 8) << "vertex " << v;
        EXPECT_EQ(door->skinData[v].skin[1], v == 3 ? 2 : -1) << "vertex " << v;
        EXPECT_EQ(door->skinData[v].weight[0], 0.5f) << "vertex " << v;
    }
    EXPECT_FALSE(l.As<kubModel>(0)->skinned);
    EXPECT_EQ(l.p.sceneDraw.sortBuffer.size(), sizeof(DepthRecord) * (1 + 1 + 1))
        << "room, door and the clone's source";
}

// ---- Later files --------------------------------------------------------------------------------------------------

TEST(AppendKub, LaterFileKeepsTheSceneSettingsAndOffsetsItsLinks)
{
    Loader l;
    ASSERT_EQ(l.Append(RoomScene()), 0);
    const _D3DMATRIX camera = l.p.camera.cameraMatrix;
    const _D3DVECTOR home = l.p.view.homeCameraPosition;
    const float floor = l.p.camera.floorHeight, ceiling = l.p.camera.ceilingHeight;
    const size_t floorCalls = l.gl->CallsOf("setFloorCeiling").size();
    const uint32_t base = l.p.objects.Size();
    l.p.load.sceneSoundUrl = "kept";

    ASSERT_EQ(l.Append(ChairScene(), "chair.kub"), 0);
    const KUBDATA& entry = l.p.scene.files[1];
    EXPECT_EQ(entry.firstObject, int32_t(base));
    EXPECT_EQ(entry.objectCount, 4);
    EXPECT_EQ(entry.rootObject, int32_t(base));
    EXPECT_EQ(l.Obj(base + 1)->kind, uint32_t(KUB_DUMMY)) << "a later file's light is a dummy";
    EXPECT_EQ(l.Obj(base + 2)->kind, uint32_t(KUB_DUMMY)) << "a later file's camera is a dummy";
    EXPECT_EQ(l.Obj(base + 1)->parentIndex, int32_t(base));
    EXPECT_EQ(l.Obj(base)->hasChildren, 2u);
    EXPECT_EQ(l.Obj(base + 3)->fileIndex, 1);

    EXPECT_EQ(l.p.scene.unitScale, 0.5f);
    _D3DVECTOR min, max;
    l.p.GetObjectBox(l.Obj(base), min, max, 0);
    EXPECT_FLOAT_EQ(max.x - min.x, 20.0f) << "a small later file is scaled by the first file's factor";
    EXPECT_TRUE(SameMatrix(l.p.camera.cameraMatrix, camera));
    EXPECT_EQ(l.p.view.homeCameraPosition.z, home.z);
    EXPECT_EQ(l.p.camera.floorHeight, floor);
    EXPECT_EQ(l.p.camera.ceilingHeight, ceiling);
    EXPECT_EQ(l.gl->CallsOf("setFloorCeiling").size(), floorCalls);
    EXPECT_EQ(l.p.load.sceneSoundUrl, "kept");

    // Its groups follow the four already loaded; the chain names the file's group 1, now group 5.
    ASSERT_EQ(l.p.scene.animGroups.size(), 6u);
    EXPECT_EQ(l.p.scene.animGroups[4].elements[0].objectIndex, base);
    EXPECT_EQ(l.p.scene.animGroups[4].elements[0].nextGroup, 5u);
    EXPECT_EQ(l.p.scene.animGroups[5].elements[0].objectIndex, base + 3);
    EXPECT_EQ(l.p.scene.animGroups[5].length, 5u);
    EXPECT_EQ(l.p.GetAnimationOffset(1), 4);

    l.p.playlist.Clear();
    l.p.AddAnimationGroup(4, 0, 0);
    for (int i = 0; i < 6; ++i)
        l.p.CheckAnimation();
    ASSERT_FALSE(l.p.playlist.IsEmpty());
    EXPECT_EQ(l.p.playlist.First()->groupIndex, 5) << "the chain started the file's own group 1";
}

TEST(AppendKub, FileWithoutTracksGivesEveryObjectOneKeyPerTrack)
{
    Loader l;
    ASSERT_EQ(l.Append(ChairScene()), 0);
    const kubObject* seat = l.Obj(0);
    const kubObject* back = l.Obj(3);
    for (const kubObject* o : {seat, back}) {
        EXPECT_EQ(o->positionTrack.keys.size(), 1u);
        EXPECT_EQ(o->rotationTrack.keys.size(), 1u);
        EXPECT_EQ(o->scaleTrack.keys.size(), 1u);
        EXPECT_FLOAT_EQ(o->scaleTrack.keys[0].value[0], 1.0f);
    }
    EXPECT_EQ(seat->positionTrack.keys[0].value[0], -2.0f) << "a model's position key is its negated centre";
    EXPECT_EQ(seat->positionTrack.keys[0].value[2], -6.0f);
    EXPECT_FLOAT_EQ(back->positionTrack.keys[0].value[0], 5.0f) << "others take their matrix's translation";
    EXPECT_FLOAT_EQ(back->position.y, 6.0f) << "and are posed at frame 0";
}

TEST(AppendKub, HotKeyGroupIsTheFirstOfTheLongestCameraGroups)
{
    Loader l;
    KubScene s = ChairScene();
    s.animGroups = {{{0, 0, 9, 0, 0, 0}}, {{2, 0, 7, 0, 0, 0}}, {{2, 10, 3, 0, 0, 0}}, {{3, 0, 30, 0, 0, 0}}};
    // The later-file rule does not apply to a first file: object 2 is a real camera here.
    ASSERT_EQ(l.Append(s), 0);
    EXPECT_EQ(l.p.anim.hotKeyGroup, 1) << "groups 1 and 2 are both 7 long and move the camera";
    EXPECT_EQ(l.p.scene.animGroups[2].elements[0].length, 7u) << "a reversed element's length";
    EXPECT_EQ(l.p.scene.animGroups[3].animatesCamera, 0u);
}

TEST(AppendKub, ClickModeChangeSwitchesToMoveModeForAFilledTable)
{
    Loader l;
    l.p.editing.clickmodechange = 1;
    ASSERT_EQ(l.Append(ChairScene()), 0);
    EXPECT_EQ(l.p.editing.translationmode, 0) << "the table was empty";
    ASSERT_EQ(l.Append(ChairScene(), "chair2.kub"), 0);
    EXPECT_EQ(l.p.editing.translationmode, 1);
    EXPECT_EQ(l.p.editing.prevTranslationMode, 1);
}

TEST(AppendKub, NamesOfTheFileAndItsModelsMarkTheEntry)
{
    Loader l;
    KubScene s = ChairScene();
    s.objects[0].name = "openspace";
    ASSERT_EQ(l.Append(s, "x_hanenmado.kub"), 0);
    EXPECT_EQ(l.p.scene.files[0].openSpace, 1);
    EXPECT_EQ(l.p.scene.files[0].hanenmado, 1);
    ASSERT_EQ(l.Append(ChairScene(), "plain.kub"), 0);
    EXPECT_EQ(l.p.scene.files[1].openSpace, 0);
    EXPECT_EQ(l.p.scene.files[1].hanenmado, 0);
}

// ---- Refused files ------------------------------------------------------------------------------------------------

TEST(AppendKub, RefusedFileLeavesTheSceneAsItWas)
{
    KubScene cyclic = ChairScene();
    cyclic.objects[0].parent = 3; // 0 -> 3 -> 0
    const Bytes good = RoomScene().File();
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"parent cycle", cyclic.File()},
        {"truncated", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"empty", Bytes()},
    };
    for (const auto& c : cases) {
        Loader l;
        ASSERT_EQ(l.Append(ChairScene()), 0);
        const uint32_t size = l.p.objects.Size();
        const size_t groups = l.p.scene.animGroups.size();
        const float scale = l.p.scene.unitScale;
        EXPECT_EQ(l.AppendBytes(c.bytes, "bad.kub"), KUB_FAILED) << c.name;
        EXPECT_EQ(l.p.objects.Size(), size) << c.name;
        EXPECT_EQ(l.p.objects.nextSlot, size) << c.name;
        EXPECT_EQ(l.p.scene.animGroups.size(), groups) << c.name;
        EXPECT_EQ(l.p.scene.unitScale, scale) << c.name;
        EXPECT_EQ(l.p.scene.files[1].objectCount, 0) << c.name;
        EXPECT_EQ(l.p.scene.files[1].rootObject, -1) << c.name;
    }

    Loader l;
    l.p.scene.files.emplace_back();
    l.p.scene.files[0].fileName = "folder/furn_dwall.kub";
    EXPECT_EQ(l.p.AppendKub("/no/such/file.kub"), 0) << "a wall panel reads no file";
    ASSERT_EQ(l.p.objects.Size(), 1u) << "it is built in place of the file";
    EXPECT_EQ(static_cast<kubModel*>(l.p.objects.FindByIndex(0))->roomKind, RoomKindWallPanel);
    l.p.scene.currentFileId = 3;
    EXPECT_EQ(l.p.AppendKub("/no/such/file.kub"), KUB_FAILED) << "no entry to append into";
    EXPECT_EQ(l.p.AppendKub(nullptr), KUB_FAILED);
}

TEST(AppendKub, FilesThatWouldTakeTheSceneOverItsBudgetAreRefused)
{
    // What each file builds, measured with the full budget: the room first, then the chair on top.
    Loader measured;
    ASSERT_EQ(measured.Append(RoomScene()), 0);
    const SceneCost room = SceneCostOf(measured.p.objects);
    ASSERT_EQ(measured.Append(ChairScene(), "chair.kub"), 0);
    const SceneCost both = SceneCostOf(measured.p.objects);
    const SceneCost chair{both.objects - room.objects, both.geometryBytes - room.geometryBytes};
    ASSERT_GT(chair.geometryBytes, 0u);
    ASSERT_LT(chair.geometryBytes, room.geometryBytes);

    const uint64_t plenty = uint64_t(1) << 40;
    const struct {
        const char* name;
        SceneCost budget;
        bool roomLoads, chairLoads;
    } cases[] = {
        {"the room exactly", room, true, false},
        {"one object short of the room", {room.objects - 1, plenty}, false, true},
        {"one byte of geometry short of the room", {plenty, room.geometryBytes - 1}, false, true},
        {"both files exactly", both, true, true},
        {"one object short of the chair on top", {both.objects - 1, plenty}, true, false},
        {"one byte of geometry short of the chair on top", {plenty, both.geometryBytes - 1}, true, false},
    };
    for (const auto& c : cases) {
        Loader l;
        l.p.load.sceneBudget = c.budget;
        EXPECT_EQ(l.Append(RoomScene()), c.roomLoads ? 0 : KUB_FAILED) << c.name;
        EXPECT_EQ(l.Append(ChairScene(), "chair.kub"), c.chairLoads ? 0 : KUB_FAILED) << c.name;
        const SceneCost after = SceneCostOf(l.p.objects);
        // A refused file builds nothing: the scene holds what the files that were taken build.
        const SceneCost expected{(c.roomLoads ? room.objects : 0) + (c.chairLoads ? chair.objects : 0),
                                 (c.roomLoads ? room.geometryBytes : 0) + (c.chairLoads ? chair.geometryBytes : 0)};
        EXPECT_EQ(after.objects, expected.objects) << c.name;
        EXPECT_EQ(after.geometryBytes, expected.geometryBytes) << c.name;
    }
}

TEST(AppendKub, SkinWeightBlockMustMatchItsModel)
{
    Loader l;
    KubScene s = RoomScene();
    s.skinWeights[0].vertices.pop_back();
    ASSERT_EQ(l.Append(s), 0);
    EXPECT_FALSE(l.As<kubModel>(1)->skinned);
    EXPECT_FALSE(l.As<kubModel>(1)->skinData);
}

// ---- Wall pairs and the inspection floor --------------------------------------------------------------------------

TEST(AppendKub, WallBackFacesPairWithTheirFrontOnlyOnRadeon)
{
    auto scene = [] {
        KubScene s;
        s.materials = {Material("wall1_b"), Material("wall1"), Material("floor_b")};
        AddQuadModel(s, "Back", -1, {0, 0, 0}, {10, 10, 0}, 0);
        AddQuadModel(s, "Front", -1, {0, 0, 1}, {10, 10, 1}, 1);
        AddQuadModel(s, "Floor", -1, {0, 0, 2}, {10, 10, 2}, 2);
        return s;
    };
    Loader radeon(new RadeonGL);
    ASSERT_EQ(radeon.Append(scene()), 0);
    kubModel* back = radeon.As<kubModel>(0);
    kubModel* front = radeon.As<kubModel>(1);
    EXPECT_EQ(back->attributes[0].pairedModel, front);
    EXPECT_EQ(front->attributes[0].pairedObject, back);
    EXPECT_EQ(front->attributes[0].pairedPartIndex, 0);
    EXPECT_EQ(radeon.As<kubModel>(2)->attributes[0].pairedModel, nullptr) << "not a wall part";

    Loader other;
    ASSERT_EQ(other.Append(scene()), 0);
    EXPECT_EQ(other.As<kubModel>(0)->attributes[0].pairedModel, nullptr);
}

TEST(AppendKub, InspectionModeAddsAReflectiveFloor)
{
    Loader l;
    l.p.nav.inspectionmode = 1;
    l.p.room.floortex = "floor.jpg";
    l.p.room.floorref = 40;
    KubScene s = ChairScene();
    s.objects.resize(2); // the seat and the bulb
    s.objects[0].centre = {0, 0, 0};
    s.lights = {RawLight()};
    s.cameras.clear();
    s.animGroups.clear();
    ASSERT_EQ(l.Append(s), 0);

    ASSERT_EQ(l.p.objects.Size(), 3u);
    const kubModel* floor = l.As<kubModel>(2);
    ASSERT_NE(floor, nullptr);
    EXPECT_STREQ(floor->name, "dummyfloor");
    EXPECT_EQ(floor->pickable, 0u);
    EXPECT_EQ(floor->fileIndex, 0);
    ASSERT_EQ(floor->vertexCount, 4u);
    ASSERT_EQ(floor->attributeCount, 1u);
    const kubAttribute& part = floor->attributes[0];
    EXPECT_EQ(part.mirror, 1u);
    EXPECT_EQ(part.reflectionType, 3u);
    EXPECT_FLOAT_EQ(part.reflection, 0.4f);
    ASSERT_TRUE(part.displayList);
    EXPECT_EQ(part.displayList->cornerCount, 6u);

    // Four times the scene's 40 units wide, at its floor, around its centre.
    const float h = 4 * 40 / 2.0f;
    EXPECT_FLOAT_EQ(floor->vertices[0].x, 20 - h);
    EXPECT_FLOAT_EQ(floor->vertices[0].z, 20 + h);
    EXPECT_FLOAT_EQ(floor->vertices[2].x, 20 + h);
    EXPECT_FLOAT_EQ(floor->vertices[2].z, 20 - h);
    EXPECT_EQ(floor->vertices[1].y, 0.0f);
    const uint32_t order[6] = {0, 1, 3, 2, 3, 1};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(part.displayList->corners[c].vertex, order[c]) << "corner " << c;
        EXPECT_EQ(part.displayList->corners[c].normal.y, 1.0f) << "corner " << c;
    }
    EXPECT_FLOAT_EQ(part.displayList->corners[1].baseUV.u, 160 / 148.0f);
    EXPECT_EQ(part.displayList->corners[3].lightMapUV.u, 1.0f);

    EXPECT_FLOAT_EQ(l.p.camera.inspectionCenter.x, 20.0f);
    EXPECT_FLOAT_EQ(l.p.camera.inspectionBoxMax.z, 40.0f);
    EXPECT_GT(l.p.camera.inspectionRadius, 0.0f);
    EXPECT_EQ(l.p.sceneDraw.sortBuffer.size(), sizeof(DepthRecord) * 2) << "the seat's part and the floor's";
}
