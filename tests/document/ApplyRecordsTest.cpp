// Applying object records: a local document loads its files and places their models at once; a record merged at a
// place is turned and moved by it; records that name no model change nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FakeThreeDLib.h"
#include "LoadTestPlayer.h"
#include "SceneObject.h"

namespace
{

using namespace kubwriter;

// A local page whose folder holds two furniture files of one model each.
struct LocalPage : WebPageRig {
    LocalPage()
    {
        served.Write("furn_a.kub", MinimalScene().File());
        served.Write("furn_b.kub", MinimalScene().File());
        const std::string base = "file://" + served.path();
        player.SetDocumentBase(base.c_str());
        player.renderer = new FakeThreeDLib;
        player.SetProperty("onload", "loaded");
        player.SetProperty("onerrorloadingdata", "failed");
    }
    void Load(const std::string& document)
    {
        player.SetSceneInfo(document.c_str());
        for (int i = 0; i < 3; ++i)
            player.OnTimer(0, 0, 0);
    }
    kubModel* Model(int32_t file) { return static_cast<kubModel*>(player.objects.Find(file, 0)); }
};

const char* const kTwoFurnitureFiles = "//ORV file v1.00\nnofile=2\nnoobj=2\nnoatr=0\n"
                                       "filename=\"furn_a.kub\"\n\tobjid=0\n\t\tpos=100,0,-50\n\t\trot=0,90,0\n"
                                       "\t\tscl=2,1,1\n\t\tlocked=true\n\t\tcollision=false\n\t\tometadata=\"m:n\"\n"
                                       "filename=\"furn_b.kub\"\n\tobjid=0\n\t\tpos=-30,0,20\n\t\tdeleted=true\n";

bool Near(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
}

// The model's placement is its user offset; its pose adds the file's own frame-0 track values.
bool PlacedAt(const kubModel& model, const _D3DVECTOR& position)
{
    const _D3DVECTOR track = model.GetZeroFramePosition();
    const _D3DVECTOR pose{position.x + track.x, position.y + track.y, position.z + track.z};
    return Near(model.offsetPosition, position) && Near(model.position, pose) &&
           Near({model.localMatrix._41, model.localMatrix._42, model.localMatrix._43},
                {pose.x + model.pivot.x, pose.y + model.pivot.y, pose.z + model.pivot.z});
}

TEST(ApplyRecords, ALocalDocumentPlacesItsFurnitureBeforeTheLoadEnds)
{
    LocalPage page;
    page.Load(kTwoFurnitureFiles);
    ASSERT_EQ(page.player.scene.files.size(), 2u);
    kubModel* a = page.Model(0);
    kubModel* b = page.Model(1);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(PlacedAt(*a, {100, 0, -50}));
    EXPECT_TRUE(Near(a->offsetRotation, {0, 90, 0}));
    EXPECT_TRUE(Near(a->offsetScale, {2, 1, 1}));
    EXPECT_EQ(a->locked, 1u);
    EXPECT_EQ(a->collision, 0u);
    EXPECT_EQ(a->metadata, "m:n");
    EXPECT_TRUE(PlacedAt(*b, {-30, 0, 20}));
    EXPECT_EQ(b->deleted, 1u);
    EXPECT_EQ(page.player.CallsOf("Fire_OnLoad").size(), 1u);
    EXPECT_TRUE(page.player.CallsOf("Fire_OnErrorLoadingData").empty());
    EXPECT_TRUE(page.browser.requests.empty());
}

TEST(ApplyRecords, AMergedRecordIsTurnedAndMovedByThePlacement)
{
    struct Case {
        const char* name;
        _D3DVECTOR turn;
        bool child;
        _D3DVECTOR position, rotation;
    };
    // The model's pivot is (10, 0, 0); the record puts it at (100, 0, 0) turned 5 degrees; the place is (1, 2, 3).
    const Case cases[] = {
        {"no turn: shifted", {0, 0, 0}, false, {101, 2, 3}, {0, 5, 0}},
        {"a quarter turn about y, pivot included", {0, 90, 0}, false, {0 - 10 + 1, 2, 110 + 3}, {0, 95, 0}},
        {"a child model ignores the place", {0, 90, 0}, true, {100, 0, 0}, {0, 5, 0}},
    };
    for (const Case& c : cases) {
        LocalPage page;
        page.Load(kTwoFurnitureFiles);
        kubModel* model = page.Model(0);
        ASSERT_TRUE(model) << c.name;
        model->pivot = {10, 0, 0};
        if (c.child) model->parentIndex = static_cast<int32_t>(page.Model(1)->objectIndex);
        OBJDATA record;
        record.fileIndex = 0;
        record.objectId = 0;
        record.position = {100, 0, 0};
        record.rotation = {0, 5, 0};
        page.player.records.objParams = {record};
        page.player.load.addingWithPlacement = 1;
        page.player.placement.placementPosition = {1, 2, 3};
        page.player.placement.placementRotation = c.turn;
        page.player.FixObject(0);
        EXPECT_TRUE(Near(model->offsetPosition, c.position))
            << c.name << ": " << model->offsetPosition.x << "," << model->offsetPosition.y << ","
            << model->offsetPosition.z;
        EXPECT_TRUE(Near(model->offsetRotation, c.rotation)) << c.name;
        EXPECT_EQ(model->metadata, "") << c.name << ": an empty record clears the metadata";
    }
}

TEST(ApplyRecords, ARecordThatNamesNoModelChangesNothing)
{
    LocalPage page;
    page.Load(kTwoFurnitureFiles);
    const _D3DVECTOR before = page.Model(0)->offsetPosition;
    OBJDATA none, beyond, noFile;
    none.fileIndex = 0; // object id -1
    beyond.fileIndex = 0;
    beyond.objectId = 99;
    noFile.objectId = 0; // file index -1
    none.position = beyond.position = noFile.position = {7, 7, 7};
    page.player.records.objParams = {none, beyond, noFile};
    for (int i = -1; i <= 3; ++i)
        page.player.FixObject(i);
    EXPECT_TRUE(Near(page.Model(0)->offsetPosition, before));
}

} // namespace
