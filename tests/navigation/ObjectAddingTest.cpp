// Adding furniture from the page: the requests' roads (at once in a local scene, through the download slot in a
// remote one), the busy and local-file refusals, the placement ahead of the camera with its search for a free place,
// at a point with the lift onto the floor, the page's placement parameters, documents merged or failing, and the
// one undoable step an add makes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FakeThreeDLib.h"
#include "LoadTestPlayer.h"
#include "PlacementParameters.h"
#include "SceneObject.h"

namespace
{

using namespace kubwriter;

struct Block {
    _D3DVECTOR lo, hi;
};

// A model of closed boxes (twelve triangles each), the file's only object.
KubScene BoxModel(const std::string& name, const std::vector<Block>& blocks)
{
    KubScene s;
    RawMaterial m;
    m.name = name;
    s.materials.push_back(m);
    KubScene::Object o;
    o.name = name;
    s.objects.push_back(o);
    for (const Block& b : blocks) {
        const int32_t v = int32_t(s.vertices.size());
        for (int n = 0; n < 8; ++n)
            s.vertices.push_back({n & 1 ? b.hi.x : b.lo.x, n & 4 ? b.hi.y : b.lo.y, n & 2 ? b.hi.z : b.lo.z});
        // The top first: the floor query goes by the first face over the point.
        const int faces[6][4] = {{4, 6, 7, 5}, {0, 1, 3, 2}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces)
            for (int t = 0; t < 2; ++t) {
                KubScene::Face face;
                face.v[0] = v + f[0], face.v[1] = v + f[1 + t], face.v[2] = v + f[2 + t];
                s.faces.push_back(face);
            }
    }
    s.meshes.push_back({0, uint32_t(s.vertices.size()), 0, uint32_t(s.faces.size()), 0});
    return s;
}

// The room: a floor slab 600 x 600 whose top is at 0, and optional blocks standing on it (all one file).
KubScene Room(const std::vector<Block>& furniture = {})
{
    std::vector<Block> blocks{{{0, -2, 0}, {600, 0, 600}}};
    blocks.insert(blocks.end(), furniture.begin(), furniture.end());
    return BoxModel("Floor", blocks);
}

// A renderer whose perspective gives the camera a radius of 1.5 x 20 / cos 45 degrees.
struct PerspectiveGL : FakeThreeDLib {
    void getPers(float& angle, float& aspect, float& nearZ, float& farZ) override
    {
        angle = 90, aspect = 1.5f, nearZ = 20, farZ = 10000;
    }
};

constexpr float kCameraRadius = 1.5f * 20 / 0.70710678f;

// A page with the room and the furniture in its folder: local (its base a "file:" URL) or on the web. Undo is in
// use; the camera stands at (300, 100, 50) looking along +z.
struct Site : WebPageRig {
    explicit Site(bool local, const std::vector<Block>& roomFurniture = {})
    {
        served.Write("room.kub", Room(roomFurniture).File());
        served.Write("furn_chair.kub", BoxModel("furn_chair", {{{-20, 0, -20}, {20, 90, 20}}}).File());
        served.Write("furn_low.kub", BoxModel("furn_low", {{{-10, -10, -10}, {10, 30, 10}}}).File());
        served.Write("broken.kub", Bytes{'n', 'o', 't'});
        served.Write("chairs.orv", Orv("furn_chair.kub"));
        player.renderer = new PerspectiveGL;
        player.SetProperty("extraui", "20");
        player.SetProperty("onerrorloadingdata", "failed");
        if (local) player.SetDocumentBase(("file://" + served.path()).c_str());
        player.Filename("room.kub");
        Settle();
        _D3DMATRIX camera = IDENTITYMATRIX;
        camera._41 = 300, camera._42 = 100, camera._43 = 50;
        player.camera.cameraMatrix = camera;
        player.camera.cameraMode = 0;
    }

    static Bytes Orv(const std::string& file)
    {
        const std::string text = "//ORV file v1.00\nnofile=1\nnoobj=1\nnoatr=0\nfilename=\"" + file +
                                 "\"\n\tobjid=0\n\t\tpos=10.000,0.000,-20.000\n";
        return Bytes(text.begin(), text.end());
    }

    // Ticks and browser answers until the slot is idle.
    void Settle()
    {
        for (int i = 0; i < 40; ++i) {
            player.OnTimer(0, 0, 0);
            browser.Pump();
            clock.Advance(33000);
        }
    }

    size_t Files() const { return player.scene.files.size(); }
    kubObject* Last() { return player.objects.FindByIndex(player.scene.files.back().firstObject); }
    std::vector<std::string> Events(const char* name) const { return player.CallsOf(name); }
};

void ExpectAt(const kubObject* o, const _D3DVECTOR& at, const char* name)
{
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NEAR(o->offsetPosition.x, at.x, 1e-3) << name;
    EXPECT_NEAR(o->offsetPosition.y, at.y, 1e-3) << name;
    EXPECT_NEAR(o->offsetPosition.z, at.z, 1e-3) << name;
}

// No placement waits: every field of the pending placement at its default.
bool Idle(const PlacementState& s)
{
    return !s.placeDefault && !s.placeAhead && !s.placementPending && s.placementWall == -1 && s.placementGroup == -1 &&
           s.placementReplaceMode == 0 && s.attachWall == -1 && s.placementSize.x == -1 && s.placementScale.x == 1 &&
           s.placementPosition.x == 0 && s.placementPosition.z == 0 && s.placementRotation.y == 0;
}

} // namespace

// ---- Ahead of the camera ------------------------------------------------------------------------------------------

// The chair's box (40 deep, centred on its origin) stands d ahead of the camera: its centre at z = 50 + d.
TEST(ObjectAdding, AheadOfTheCameraTheFarthestFreeDistanceUpToTheDefault)
{
    struct Case {
        const char* name;
        std::vector<Block> blocks; // in the room
        float floorspace;
        float distance; // expected
    };
    const float clearance = std::floor(20 + kCameraRadius) + 1; // the box's near side just beyond the camera's cube
    const Case cases[] = {
        {"nothing in the way: the default distance", {}, -1, 150},
        {"a block at the default distance: the nearest free one short of it",
         {{{250, 0, 170}, {350, 50, 230}}},
         -1,
         100},
        {"a block all along the way: no nearer than the camera's clearance",
         {{{250, 0, 60}, {350, 50, 599}}},
         -1,
         clearance},
        {"a floor space given: the default distance alone, taken though it collides",
         {{{250, 0, 170}, {350, 50, 230}}},
         0,
         150},
    };
    for (const Case& c : cases) {
        Site site(true, c.blocks);
        CQenPlyr& p = site.player;
        p.editing.floorspace = c.floorspace;
        const size_t files = site.Files();
        p.AddObject("furn_chair.kub");
        ASSERT_EQ(site.Files(), files + 1) << c.name;
        kubObject* chair = site.Last();
        EXPECT_EQ(p.camera.floorHeight, c.floorspace < 0 ? 0 : -2)
            << c.name << ": the slab's top or the scene's bottom";
        ExpectAt(chair, {300, p.camera.floorHeight, 50 + c.distance}, c.name);
        EXPECT_EQ(p.edit.selected, chair) << c.name;
        EXPECT_EQ(chair->offsetRotation.y, 0) << c.name;
        EXPECT_TRUE(Idle(p.placement)) << c.name;
        EXPECT_EQ(p.edit.addingObject, 0) << c.name;
        EXPECT_EQ(chair->deleted, 0u) << c.name;
    }
}

TEST(ObjectAdding, AheadAtADistanceTruncatedEvenWhereItCollides)
{
    Site site(true, {{{250, 0, 40}, {350, 50, 70}}});
    CQenPlyr& p = site.player;
    p.AddObjectAhead("furn_chair.kub", 2.7f);
    ExpectAt(site.Last(), {300, p.camera.floorHeight, 52}, "distance 2");
}

TEST(ObjectAdding, AheadTheHeadingFollowsTheCameraAndAPlanViewUsesTheKeptCamera)
{
    Site site(true);
    CQenPlyr& p = site.player;
    // Looking along +x: forward (1, 0, 0), heading 270.
    _D3DMATRIX turned{};
    turned._13 = -1, turned._22 = 1, turned._31 = 1, turned._44 = 1;
    turned._41 = 100, turned._42 = 100, turned._43 = 300;
    p.camera.savedCameraMatrix = turned;
    p.camera.cameraMode = 2; // a plan camera mode: the kept perspective camera counts
    p.AddObjectAhead("furn_chair.kub", 40);
    kubObject* chair = site.Last();
    ExpectAt(chair, {140, p.camera.floorHeight, 300}, "ahead along x");
    EXPECT_NEAR(chair->offsetRotation.y, 270, 1e-3);
}

// Looking straight down, no distance carries the piece clear of the camera: the search gives up after its last step
// and the piece goes to the default distance, which here is under the camera.
TEST(ObjectAdding, AheadTheClearanceSearchEndsWhenNoDistanceClearsTheCamera)
{
    Site site(true);
    CQenPlyr& p = site.player;
    _D3DMATRIX down{};
    down._11 = 1, down._23 = 1, down._32 = -1, down._44 = 1;
    down._41 = 300, down._42 = 100, down._43 = 50;
    p.camera.cameraMatrix = down;
    p.AddObject("furn_chair.kub");
    ExpectAt(site.Last(), {300, p.camera.floorHeight, 50}, "under the camera");
    EXPECT_TRUE(Idle(p.placement));
}

// ---- At a point ----------------------------------------------------------------------------------------------------

TEST(ObjectAdding, AtAPointAFileReachingBelowItsOriginStandsOnTheFloor)
{
    Site site(true);
    CQenPlyr& p = site.player;
    p.AddObjectAt("furn_low.kub", 120, 0, -200, 0, 45, 0);
    kubObject* low = site.Last();
    ExpectAt(low, {120, 10 + p.camera.floorHeight, 200}, "lifted by 10");
    EXPECT_FLOAT_EQ(low->offsetRotation.y, 45);
    EXPECT_EQ(p.edit.selected, low);
    EXPECT_TRUE(Idle(p.placement));
}

TEST(ObjectAdding, AnAddIsOneUndoableStep)
{
    Site site(true);
    CQenPlyr& p = site.player;
    kubObject* before = p.edit.selected;
    p.AddKUBAt("furn_chair.kub", "", 100, 0, -100, 0, 0, 0, 2, 2, 2);
    kubObject* chair = site.Last();
    EXPECT_FLOAT_EQ(chair->offsetScale.x, 2);
    ASSERT_EQ(p.operations.undoStack.size(), 1u);
    p.Undo();
    EXPECT_NE(chair->deleted, 0u) << "the added chair goes with the undo";
    EXPECT_EQ(p.edit.selected, before);
    p.Redo();
    EXPECT_EQ(chair->deleted, 0u);
    EXPECT_EQ(p.edit.selected, chair);
}

// ---- The page's placement parameters -------------------------------------------------------------------------------

TEST(ObjectAdding, PlacementParametersTakeTheirKeysAndKeepDefaultsForTheRest)
{
    struct Case {
        const char* name;
        const char* json;
        bool added;
        _D3DVECTOR position; // in the scene: the page's z negated
        _D3DVECTOR scale;
    };
    const Case cases[] = {
        {"empty", "{}", true, {0, 0, 0}, {1, 1, 1}},
        {"position, rotation, scale",
         R"({"pos":[100,0,-150],"rot":[0,90,0],"scl":[2,1,3]})",
         true,
         {100, 0, 150},
         {2, 1, 3}},
        {"a size overrides the scale", R"({"siz":[100,45,80],"scl":[2,2,2]})", true, {0, 0, 0}, {2.5f, 0.5f, 2}},
        {"a size with a negative part leaves the scale",
         R"({"siz":[100,-1,80],"scl":[2,2,2]})",
         true,
         {0, 0, 0},
         {2, 2, 2}},
        {"a short array is the default", R"({"pos":[100,5],"scl":[3]})", true, {0, 0, 0}, {1, 1, 1}},
        {"wrong types are the default", R"({"pos":"100,0,0","scl":[1,"2",3],"replace":1})", true, {0, 0, 0}, {1, 1, 1}},
        {"delorv alone is a plain add", R"({"delorv":true,"pos":[50,0,-60]})", true, {50, 0, 60}, {1, 1, 1}},
        {"replace without a selection adds nothing", R"({"replace":true})", false, {}, {}},
        {"not JSON adds nothing", R"({"pos":[1,2,3])", false, {}, {}},
        {"not an object adds nothing", "[1,2,3]", false, {}, {}},
    };
    for (const Case& c : cases) {
        Site site(true);
        CQenPlyr& p = site.player;
        p.edit.selected = nullptr;
        const size_t files = site.Files();
        p.AddObjectWithParameter("furn_chair.kub", c.json);
        EXPECT_TRUE(Idle(p.placement)) << c.name;
        if (!c.added) {
            EXPECT_EQ(site.Files(), files) << c.name;
            continue;
        }
        ASSERT_EQ(site.Files(), files + 1) << c.name;
        kubObject* chair = site.Last();
        ExpectAt(chair, {c.position.x, c.position.y + p.camera.floorHeight, c.position.z}, c.name);
        EXPECT_NEAR(chair->offsetScale.x, c.scale.x, 1e-5) << c.name;
        EXPECT_NEAR(chair->offsetScale.y, c.scale.y, 1e-5) << c.name;
        EXPECT_NEAR(chair->offsetScale.z, c.scale.z, 1e-5) << c.name;
    }
}

TEST(ObjectAdding, PlacementParametersGroupBehaviourMetadataAndPackage)
{
    Site site(true);
    CQenPlyr& p = site.player;
    const size_t groups = p.records.groups.size();
    p.AddObjectWithParameter("furn_chair.kub",
                             R"({"makegroup":true,"behavior":3,"metadata":"sku=7","yomname":"chair.zup"})");
    kubObject* chair = site.Last();
    ASSERT_EQ(p.records.groups.size(), groups + 1);
    EXPECT_EQ(chair->groupId, int32_t(groups));
    const KUBDATA& file = p.scene.files.back();
    EXPECT_EQ(file.behavior, 3);
    EXPECT_EQ(file.metadata, "sku=7");
    EXPECT_EQ(file.packageName, site.served.path() + "chair.zup");
    EXPECT_TRUE(p.placement.pendingMetadata.empty());
}

TEST(ObjectAdding, TheParameterReaderKeepsItsDefaultsForWhatDoesNotFit)
{
    PlacementParameters read;
    ASSERT_TRUE(ReadPlacementParameters(R"({"towall":1e12,"behavior":2.9,"siz":[1,2,1e300],"replace":true,
                                          "delorv":true})",
                                        read));
    EXPECT_FALSE(read.hasWall);
    EXPECT_EQ(read.behavior, 2);
    EXPECT_FALSE(read.hasSize);
    EXPECT_EQ(read.ReplaceMode(), 2);
    EXPECT_FALSE(ReadPlacementParameters(nullptr, read));
    EXPECT_FALSE(ReadPlacementParameters("", read));
}

// ---- The roads and their refusals ---------------------------------------------------------------------------------

TEST(ObjectAdding, ARemoteSceneAddsThroughTheDownloadSlot)
{
    Site site(false);
    CQenPlyr& p = site.player;
    const size_t files = site.Files();
    p.AddObject("furn_chair.kub");
    EXPECT_EQ(site.browser.RequestedUrls().back(), "http://example.test/furn_chair.kub");
    EXPECT_EQ(p.edit.addingObject, 1) << "the step closes when the file is in";
    site.Settle();
    ASSERT_EQ(site.Files(), files + 1);
    kubObject* chair = site.Last();
    ASSERT_NE(chair, nullptr);
    ExpectAt(chair, {300, p.camera.floorHeight, 200}, "remote chair");
    EXPECT_EQ(p.edit.selected, chair);
    EXPECT_EQ(p.edit.addingObject, 0);
    ASSERT_EQ(p.operations.undoStack.size(), 1u);
    p.Undo();
    EXPECT_NE(chair->deleted, 0u);
}

TEST(ObjectAdding, ARemoteAddWhileTheSlotIsBusyIsRefused)
{
    for (const bool quiet : {false, true}) {
        Site site(false);
        CQenPlyr& p = site.player;
        p.load.hidebusymsg = quiet;
        site.browser.SetAnswer("http://example.test/furn_chair.kub", FakeBrowser::Answer::Hold);
        p.AddObject("furn_chair.kub");
        const size_t requests = site.browser.requests.size();
        p.AddObjectAt("furn_low.kub", 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(site.browser.requests.size(), requests);
        EXPECT_EQ(site.Events("Alert").size(), quiet ? 0u : 1u);
        EXPECT_EQ(p.placement.placeDefault, 1) << "the waiting add keeps its placement";
    }
}

TEST(ObjectAdding, AWebPageCannotAddALocalFile)
{
    Site site(false);
    CQenPlyr& p = site.player;
    const size_t files = site.Files(), requests = site.browser.requests.size();
    p.AddObject(("file://" + site.served.path() + "furn_chair.kub").c_str());
    p.AddKUBAt("furn_chair.kub", (site.served.path() + "chair.zup").c_str(), 0, 0, 0, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(site.Files(), files);
    EXPECT_EQ(site.browser.requests.size(), requests);
    EXPECT_EQ(site.Events("Fire_OnErrorLoadingData"),
              std::vector<std::string>(2, "Fire_OnErrorLoadingData(" + std::to_string(kLoadErrorLocalRefused) + ")"));
    EXPECT_TRUE(Idle(p.placement));
}

TEST(ObjectAdding, RequestsThatAddNothing)
{
    Site site(true);
    CQenPlyr& p = site.player;
    const size_t files = site.Files();
    p.AddObject(nullptr);
    p.AddObject("");
    p.AddObjectAt("notes.txt", 0, 0, 0, 0, 0, 0);
    p.AddObjectAt("furn_chair.kub", NAN, 0, 0, 0, 0, 0);
    p.AddObjectAhead("furn_chair.kub", INFINITY);
    p.AttachKUBToWall("furn_chair.kub", "", 0, 0, 0); // no part selected
    EXPECT_EQ(site.Files(), files);
    EXPECT_TRUE(Idle(p.placement));
}

TEST(ObjectAdding, AnUnreadableLocalFileIsTakenBackAndReported)
{
    Site site(true);
    CQenPlyr& p = site.player;
    const size_t files = site.Files();
    const int32_t current = p.scene.currentFileId;
    p.AddObject("broken.kub");
    EXPECT_EQ(site.Files(), files);
    EXPECT_EQ(p.scene.currentFileId, current);
    EXPECT_EQ(p.edit.addingObject, 0);
    EXPECT_TRUE(Idle(p.placement));
    EXPECT_EQ(site.Events("Fire_OnErrorLoadingData").size(), 1u);
}

// ---- Documents -----------------------------------------------------------------------------------------------------

TEST(ObjectAdding, AFailedLocalDocumentLowersTheMergeAndAddFlags)
{
    Site site(true);
    CQenPlyr& p = site.player;
    p.AddObjectAt("missing.orv", 10, 0, 10, 0, 0, 0);
    EXPECT_EQ(p.load.addingWithPlacement, 0);
    EXPECT_EQ(p.edit.addingObject, 0);
    EXPECT_TRUE(Idle(p.placement));
    // The next add is placed as usual.
    p.AddObjectAt("furn_chair.kub", 120, 0, -200, 0, 0, 0);
    ExpectAt(site.Last(), {120, p.camera.floorHeight, 200}, "placed after the failed document");
}

TEST(ObjectAdding, ALocalDocumentIsMergedAtThePlaceAsOneStep)
{
    Site site(true);
    CQenPlyr& p = site.player;
    const size_t files = site.Files();
    const size_t groups = p.records.groups.size();
    p.AddObjectAt("chairs.orv", 100, 0, -100, 0, 0, 0);
    ASSERT_EQ(site.Files(), files + 1);
    EXPECT_EQ(p.records.groupCount, int32_t(groups));
    EXPECT_EQ(p.load.addingWithPlacement, 0);
    EXPECT_EQ(p.edit.addingObject, 0);
    // The document's place (10, 0, -20) shifted by the add's (100, 0, 100).
    ExpectAt(site.Last(), {110, 0, 80}, "merged chair");
    EXPECT_EQ(p.operations.undoStack.size(), 1u);
}
