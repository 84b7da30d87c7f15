// Texture swaps of parts and billboards: names beside the initial texture, emptied slots, refused kinds, undo,
// where a page's texture may be read from, Zup package names, and remapping texture coordinates to the object's
// scale.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "EditScene.h"
#include "MeshScene.h"
#include "TextureManager.h"

namespace
{

constexpr int kUndoMaps = 4 | 16 | 64;

// One model whose part "seat" has the given initial textures (by map slot), selected, in a scene loaded from
// sceneDir.
struct MapScene : EditScene {
    explicit MapScene(const std::string& sceneDir = "http://shop.example/scenes/")
        : EditScene(1, kUndoMaps)
    {
        GiveParts(0, 1);
        std::snprintf(Seat().name, sizeof Seat().name, "seat");
        p.scene.files[0].fileName = sceneDir + "furn_0.kub";
        p.load.sceneDirectory = sceneDir;
        p.load.documentBase = "http://shop.example/page.html";
        Give(kubAttribute::TextureBase, kubAttribute::OriginalBase, sceneDir + "tex/wood.png");
        Give(kubAttribute::TextureBump, kubAttribute::OriginalBump, sceneDir + "tex/wood_n.png");
        p.edit.selected = Model(0);
    }
    kubAttribute& Seat() { return Model(0)->attributes[0]; }
    void Give(int slot, int original, const std::string& title)
    {
        Texture* t = p.textures.Add(title.c_str(), false);
        t->type = slot;
        Seat().textures[slot] = Seat().originalTextures[original] = t;
    }
    std::string ObjectMap(int32_t kind)
    {
        char text[kPropertyTextSize] = "stale";
        p.GetObjectMap("seat", kind, text);
        return text;
    }
};

TEST(TextureMaps, NamesResolveBesideTheInitialTexture)
{
    struct Case {
        const char* given;
        const char* title;
    } const cases[] = {
        {"oak.png", "http://shop.example/scenes/tex/oak.png"},
        {"other/dir/oak.png", "http://shop.example/scenes/tex/oak.png"},
        {"http://cdn.example/img/oak.png", "http://cdn.example/img/oak.png"},
    };
    for (const Case& c : cases) {
        MapScene s;
        s.p.SetObjectTexture("seat", c.given);
        ASSERT_NE(s.Seat().textures[kubAttribute::TextureBase], nullptr) << c.given;
        EXPECT_EQ(s.Seat().textures[kubAttribute::TextureBase]->title, c.title) << c.given;
        EXPECT_EQ(s.ObjectMap(0), "oak.png") << c.given;
        EXPECT_EQ(s.Seat().changed[kubAttribute::ChangedBaseTexture], 1u) << c.given;
    }
}

TEST(TextureMaps, EmptyNameEmptiesTheSlotAndUndoBringsItBack)
{
    MapScene s;
    Texture* bump = s.Seat().textures[kubAttribute::TextureBump];
    s.p.SetObjectMap("seat", 1, "");
    EXPECT_EQ(s.Seat().textures[kubAttribute::TextureBump], nullptr);
    EXPECT_EQ(s.ObjectMap(1), "");
    s.p.CloseEditStep();
    s.p.Undo();
    EXPECT_EQ(s.Seat().textures[kubAttribute::TextureBump], bump);
}

TEST(TextureMaps, RefusedKindsSlotsAndUnchangedTexturesRecordNothing)
{
    MapScene s;
    s.p.SetObjectMap("seat", 2, "oak.png"); // not a map kind
    s.p.SetObjectMap("seat", 3, "oak.png"); // no initial light map
    s.p.SetObjectMap("nothing", 0, "oak.png");
    EXPECT_EQ(s.p.operations.operation, nullptr);
    s.p.SetObjectTexture("seat", "wood.png"); // already there
    EXPECT_TRUE(s.p.operations.operation == nullptr || !s.p.operations.operation->updated());
    EXPECT_EQ(s.ObjectMap(3), "");
    EXPECT_EQ(s.ObjectMap(0), "wood.png");
}

TEST(TextureMaps, AttributeTextureReachesEveryModelAndBillboards)
{
    MapScene s;
    s.p.edit.selected = nullptr;
    s.p.SetAttributeTexture("seat", "oak.png");
    char text[kPropertyTextSize];
    s.p.GetAttributeTexture("seat", text);
    EXPECT_STREQ(text, "oak.png");

    // A model without the part that names a billboard swaps the billboard's image.
    s.p.objects.ReAllocate(2);
    kubBillboard* board = s.p.objects.AddBillboard(0, 1);
    Texture* sign = s.p.textures.Add("http://shop.example/scenes/sign.png", false);
    board->texture = board->originalTexture = sign;
    s.Model(0)->billboardIndex = int32_t(board->objectIndex);
    s.p.edit.selected = s.Model(0);
    s.p.SetObjectTexture("@billboard", "sale.png");
    ASSERT_NE(board->texture, sign);
    EXPECT_EQ(board->texture->title, "http://shop.example/scenes/sale.png");
    s.p.CloseEditStep();
    s.p.Undo();
    EXPECT_EQ(board->texture, sign);
}

// ---- Where textures come from ----

// An image file at dir/tex/name.
std::string WriteImage(const std::string& dir, const std::string& name)
{
    std::filesystem::create_directories(dir + "tex");
    const std::string path = dir + "tex/" + name;
    std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    EXPECT_TRUE(TextureManager::SaveRawBitsToFile(path.c_str(), pixels.data(), 4, 4, 90));
    return path;
}

TEST(TextureMaps, LocalFilesAreReadOnlyForALocalScene)
{
    const std::string dir = (std::filesystem::temp_directory_path() / "kub_maps_test").string() + "/";
    const std::string image = WriteImage(dir, "kub_maps_test_oak.jpg");
    {
        MapScene s(dir);
        s.p.load.localLoad = 1;
        s.p.load.documentBase = "file://" + dir + "page.html";
        s.p.SetObjectTexture("seat", "kub_maps_test_oak.jpg");
        EXPECT_TRUE(s.Seat().textures[0]->loaded) << "a local scene reads its textures";
    }
    {
        MapScene s;
        s.p.SetObjectTexture("seat", image.c_str());
        EXPECT_FALSE(s.Seat().textures[0]->loaded) << "a remote page's name is never read from this machine";
    }
    {
        MapScene s(dir);
        s.p.load.localLoad = 1; // but the page is remote
        s.p.SetObjectTexture("seat", "kub_maps_test_oak.jpg");
        EXPECT_FALSE(s.Seat().textures[0]->loaded);
    }
    std::filesystem::remove_all(dir);
}

TEST(TextureMaps, PackageNamesResolveAgainstTheFileAndEmptyLoadsNothing)
{
    MapScene s;
    s.p.SetObjectMap2("seat", 0, "oak.png", "packs/oak.zup");
    EXPECT_EQ(s.Seat().textures[0]->packagePath, "http://shop.example/scenes/packs/oak.zup");

    MapScene e;
    e.p.SetObjectMap2("seat", 0, "oak.png", "");
    EXPECT_EQ(e.Seat().textures[0]->packagePath, "");
    e.p.SetKubMap(0, "seat", 10, "gloss.png", "");
    EXPECT_EQ(e.ObjectMap(10), "") << "no initial specular map";
    e.p.SetKubMap(0, "seat", 1, "rough.png", "");
    EXPECT_EQ(e.ObjectMap(1), "rough.png");
    EXPECT_EQ(e.Seat().textures[1]->packagePath, "");
}

// ---- Remapping ----

kubModel* TexturedQuad(CQenPlyr& p, float size)
{
    using namespace mesh_scene;
    kubModel* m = AddMeshModel(p, 0, {{UprightQuad(0, 0, size, 0, 0, size)}, {UprightQuad(0, size, size, size, 0, size)}});
    std::snprintf(m->attributes[0].name, sizeof m->attributes[0].name, "face");
    std::snprintf(m->attributes[1].name, sizeof m->attributes[1].name, "bare");
    kubAttribute& face = m->attributes[0];
    face.textures[kubAttribute::TextureBase] = p.textures.Add("tile.png", false);
    face.maps[kubAttribute::MapBase].mapping = 0;
    face.maps[kubAttribute::MapBase].width = 64;
    face.maps[kubAttribute::MapBase].height = 64;
    face.maps[kubAttribute::MapBase].scale1 = 100;
    face.maps[kubAttribute::MapBase].scale2 = 100;
    return m;
}

TEST(TextureMaps, RemapAtScaleTwoMatchesAMeshTwiceTheSize)
{
    EditScene s(0, kUndoMaps);
    kubModel* scaled = TexturedQuad(s.p, 1);
    kubModel* big = TexturedQuad(s.p, 2);
    scaled->scale = {2, 2, 2};
    s.p.edit.selected = scaled;
    s.p.RemapObjectTexture("");
    s.p.edit.selected = big;
    s.p.RemapObjectTexture("");
    const INDEX* a = scaled->attributes[0].displayList->corners.get();
    const INDEX* b = big->attributes[0].displayList->corners.get();
    for (int c = 0; c < 6; ++c) {
        EXPECT_NEAR(a[c].baseUV.u, b[c].baseUV.u, 1e-5f) << c;
        EXPECT_NEAR(a[c].baseUV.v, b[c].baseUV.v, 1e-5f) << c;
    }
    EXPECT_EQ(scaled->attributes[0].changed[kubAttribute::ChangedRemapped], 1u);
    EXPECT_EQ(scaled->attributes[1].changed[kubAttribute::ChangedRemapped], 0u) << "an untextured part is left";
    EXPECT_TRUE(s.p.operations.undoStack.empty()) << "remapping alone is not undoable";
}

TEST(TextureMaps, TextureAngleComesFromTheFirstRoomModelWithThePart)
{
    EditScene s(3, kUndoMaps);
    for (int i = 0; i < 3; ++i)
        s.GiveParts(i, 6);
    auto name = [&](int model, int part, const char* text) {
        kubAttribute& a = s.Model(model)->attributes[part];
        std::snprintf(a.name, sizeof a.name, "%s", text);
        a.textureAngle = 3.1415927f / 2;
    };
    name(0, 1, "floor"); // an ordinary model: never asked
    name(1, 1, "floor");
    name(2, 1, "tile");
    name(2, 2, "rug");
    s.Model(0)->attributes[1].textureAngle = 1;
    s.Model(1)->roomKind = RoomKindFloor;
    s.Model(2)->roomKind = RoomKindMadori;
    s.Model(2)->pointCount = 2; // of six parts only part 2 lies in the string-form room's range
    struct Case {
        const char* part;
        float degrees;
    } cases[] = {{"floor", 90}, {"rug", 90}, {"tile", 0}, {"none", 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(s.p.GetTextureAngle(c.part), c.degrees, 1e-3) << c.part;
    s.Model(1)->deleted = 1;
    EXPECT_EQ(s.p.GetTextureAngle("floor"), 0.0f) << "a deleted room is not asked";
}

} // namespace
