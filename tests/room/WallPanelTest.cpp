// Free-standing wall panels: which appended file names become a panel, its size (default, room height, requested
// size), parts, textures, plan and mesh, the pending placement it consumes, and the opening boxes traced over a
// file's geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FakeThreeDLib.h"
#include "KubFile.h"
#include "PathUtil.h"
#include "SortRecords.h"
#include "TextureManager.h"
#include "WallScene.h"

namespace
{

class WallPanel : public ::testing::Test
{
protected:
    WallPanel()
    {
        p.renderer = new FakeThreeDLib;
        p.load.localLoad = 0;
        p.load.sceneDirectory = "/scenes/";
    }

    // Appends a file of that name as the next loaded file; AppendKub's result.
    int32_t Append(const std::string& name)
    {
        KUBDATA file;
        file.fileName = "/scenes/" + name;
        p.scene.files.push_back(file);
        p.scene.currentFileId = static_cast<int32_t>(p.scene.files.size() - 1);
        return p.AppendKub(("/nowhere/" + name).c_str());
    }
    kubModel* Panel(int32_t slot) { return dynamic_cast<kubModel*>(p.objects.FindByIndex(slot)); }

    TestPlayer p;
};

TEST_F(WallPanel, ADwallFileBecomesADefaultPanel)
{
    ASSERT_EQ(Append("dwall.kub"), KUB_OK) << "the file itself is never opened";
    kubModel* panel = Panel(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->name, "dwall");
    EXPECT_EQ(panel->roomKind, RoomKindWallPanel);
    EXPECT_EQ(panel->pickable, 1u);
    EXPECT_EQ(panel->fileIndex, 0);
    EXPECT_FLOAT_EQ(panel->height, 240);
    EXPECT_FLOAT_EQ(panel->thickness, 14);
    for (float base : panel->baseHeights)
        EXPECT_FLOAT_EQ(base, 8);
    ASSERT_EQ(panel->pointCount, 2u);
    EXPECT_FLOAT_EQ(panel->points[0].x, -90);
    EXPECT_FLOAT_EQ(panel->points[1].x, 90);
    ASSERT_EQ(panel->segmentCount, 1u);
    EXPECT_FLOAT_EQ(panel->segments[0].length, 180);
    EXPECT_FLOAT_EQ(panel->segments[0].thickness, 14);

    const char* names[WallPartCount] = {"dwall_R", "dwall_R_b", "dwall_L", "dwall_L_b", "F_dwall",
                                        "F_dwall_b", "C_dwall", "C_dwall_b", "T_dwall", "B_dwall"};
    ASSERT_EQ(panel->attributeCount, static_cast<uint32_t>(WallPartCount));
    for (int i = 0; i < WallPartCount; ++i) {
        const kubAttribute& part = panel->attributes[i];
        EXPECT_STREQ(part.name, names[i]);
        ASSERT_NE(part.textures[kubAttribute::TextureBase], nullptr) << names[i];
        EXPECT_EQ(GetFileNameString(p.textures.Title(*part.textures[kubAttribute::TextureBase])), "wall_00.jpg");
        ASSERT_NE(part.textures[kubAttribute::TextureSpecular], nullptr) << names[i];
        EXPECT_EQ(GetFileNameString(p.textures.Title(*part.textures[kubAttribute::TextureSpecular])), "nospec.jpg");
    }
    EXPECT_NEAR(PartArea(*panel, WallT), 180 * 14, 1) << "the mesh is built";
    EXPECT_NEAR(PartArea(*panel, WallR) + PartArea(*panel, WallRBase), 180 * 240, 1);

    const KUBDATA& file = p.scene.files[0];
    EXPECT_EQ(file.rootObject, 0);
    EXPECT_EQ(file.firstObject, 0);
    EXPECT_EQ(file.objectCount, 1);
    EXPECT_EQ(p.sceneDraw.sortBuffer.size(), WallPartCount * sizeof(DepthRecord));
}

TEST_F(WallPanel, OnlyTheExactNamesMakeAPanel)
{
    for (const char* name : {"DWALL.kub", "dwall.KUB", "my_dwall.kub"}) {
        TestPlayer other;
        other.load.localLoad = 0;
        KUBDATA file;
        file.fileName = name;
        other.scene.files.push_back(file);
        EXPECT_NE(other.AppendKub((std::string("/nowhere/") + name).c_str()), KUB_OK) << name << " is read";
        EXPECT_EQ(other.objects.Size(), 0u) << name;
    }
}

TEST_F(WallPanel, DefaultHeightFollowsAStringFormRoom)
{
    struct Case {
        const char* name;
        int32_t roomKind;
        float height;
    };
    for (const Case& c : {Case{"after a string-form room", 2, 250}, Case{"after a JSON-form room", 4, 240}}) {
        TestPlayer q;
        q.renderer = new FakeThreeDLib;
        q.load.localLoad = 0;
        q.room.roomHeight = 250;
        KUBDATA room;
        room.kind = c.roomKind;
        q.scene.files.push_back(room);
        q.objects.ReAllocate(1);
        q.objects.AddModel(0, 0);
        KUBDATA file;
        file.fileName = "furn_dwall.kub";
        q.scene.files.push_back(file);
        q.scene.currentFileId = 1;
        ASSERT_EQ(q.AppendKub("/x/furn_dwall.kub"), KUB_OK) << c.name;
        const kubModel* panel = dynamic_cast<kubModel*>(q.objects.FindByIndex(1));
        ASSERT_NE(panel, nullptr) << c.name;
        EXPECT_FLOAT_EQ(panel->height, c.height) << c.name;
        EXPECT_STREQ(panel->name, "furn_dwall") << c.name;
    }
}

TEST_F(WallPanel, ARequestedSizeAndPlacementAreSpent)
{
    p.placement.placementSize = {360, 120, 28};
    p.placement.placementPending = 1;
    p.placement.placementPosition = {50, 0, -20};
    p.placement.placementRotation = {0, 90, 0};
    p.placement.placementWall = 3;
    ASSERT_EQ(Append("dwall.kub"), KUB_OK);
    kubModel* panel = Panel(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->points[1].x - panel->points[0].x, 360);
    EXPECT_FLOAT_EQ(panel->height, 120);
    EXPECT_FLOAT_EQ(panel->thickness, 28);
    EXPECT_FLOAT_EQ(panel->position.x, 50);
    EXPECT_FLOAT_EQ(panel->rotation.y, 90);
    EXPECT_EQ(p.edit.selected, panel);
    const PlacementState& placed = p.placement;
    EXPECT_EQ(placed.placementPending, 0);
    EXPECT_FLOAT_EQ(placed.placementScale.x, 1);
    EXPECT_FLOAT_EQ(placed.placementScale.y, 1);
    EXPECT_FLOAT_EQ(placed.placementSize.x, -1);
    EXPECT_EQ(placed.placementWall, -1);
    EXPECT_EQ(p.operations.undoStack.size(), 0u) << "no undo step for the selection";
}

TEST_F(WallPanel, InLocalModeThePanelReadsItsPackage)
{
    p.load.localLoad = 1;
    ASSERT_EQ(Append("dwall.kub"), KUB_OK);
    EXPECT_EQ(p.scene.files[0].packagePath, "dwall.zup");
    p.scene.files.clear();
    p.objects.Clear();
    KUBDATA file;
    file.fileName = "dwall.kub";
    file.packageName = "/packs/walls.zup";
    p.scene.files.push_back(file);
    p.scene.currentFileId = 0;
    ASSERT_EQ(p.AppendKub("/x/dwall.kub"), KUB_OK);
    EXPECT_EQ(p.scene.files[0].packagePath, "/packs/walls.zup");
}

// ---- Opening boxes ----

TEST_F(WallPanel, OpeningBoxesCoverTheFilesGeometryWithSquares)
{
    // Two upright slabs side by side in the x-y plane, 40 wide each with a 20 gap, 100 high.
    KUBDATA file;
    p.scene.files.push_back(file);
    p.objects.ReAllocate(1);
    kubModel& m = *p.objects.AddModel(0, 0);
    m.Create(1, 8, nullptr);
    const _D3DVECTOR corners[8] = {{0, 0, -1},  {40, 0, -1},  {40, 100, -1}, {0, 100, -1},
                                   {60, 0, 1}, {100, 0, 1}, {100, 100, 1}, {60, 100, 1}};
    std::copy(corners, corners + 8, m.vertices.get());
    std::unique_ptr<INDEX[]> index(new INDEX[12]);
    const uint32_t order[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (int k = 0; k < 12; ++k)
        index[k].vertex = order[k];
    m.attributes[0].displayList = std::make_shared<DISPLAYLIST>(8, m.vertices.get(), 12, std::move(index));
    m.boxMin = {0, 0, -1};
    m.boxMax = {100, 100, 1};

    p.GetComplexHole(0);
    const KUBDATA& out = p.scene.files[0];
    ASSERT_EQ(out.outline.size(), out.outline2.size());
    ASSERT_FALSE(out.outline.empty());
    double area = 0;
    for (size_t k = 0; k < out.outline.size(); ++k) {
        const _D3DVECTOR& lo = out.outline[k];
        const _D3DVECTOR& hi = out.outline2[k];
        EXPECT_FLOAT_EQ(hi.x - lo.x, hi.y - lo.y) << "box " << k << " is a square of cells";
        EXPECT_TRUE(hi.x <= 40.001f || lo.x >= 59.999f) << "box " << k << " lies in a slab";
        EXPECT_FLOAT_EQ(lo.z, -1);
        EXPECT_FLOAT_EQ(hi.z, 1);
        area += double(hi.x - lo.x) * (hi.y - lo.y);
    }
    EXPECT_NEAR(area, 2 * 40 * 100, 1e-3) << "the squares cover both slabs once";
    EXPECT_EQ(out.outline.size(), 8u) << "40 x 40, 40 x 40, then two 20 x 20 squares in each slab";

    p.GetComplexHole(5); // no such file
    EXPECT_EQ(p.scene.files.size(), 1u);
}

} // namespace
