// Textures of generated-room parts: texture texts applied to a part, the texture text written back for a
// string-form part, and turning a floor's texture about its centre.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FakeThreeDLib.h"
#include "TestPlayer.h"

namespace
{

struct TexturePlayer {
    TexturePlayer()
    {
        player.load.localLoad = 0;
        player.load.sceneDirectory = "/rooms/";
    }
    TestPlayer player;
};

std::string Title(const Texture* texture)
{
    return texture ? texture->title : "(none)";
}
std::string Package(const Texture* texture)
{
    return texture ? texture->packagePath : "(none)";
}

// A floor model 363.6 wide and 181.8 deep in slot 0 with parts parts; part named of them has two faces over its
// four corners.
kubModel& AddFloor(CQenPlyr& p, uint32_t roomKind, const char* partName, uint32_t parts = 1, uint32_t named = 0)
{
    p.objects.ReAllocate(1);
    kubModel& floor = *p.objects.AddModel(0, 0);
    floor.roomKind = roomKind;
    floor.Create(parts, 4, nullptr);
    floor.vertices[0] = {0, 0, 0};
    floor.vertices[1] = {363.6f, 0, 0};
    floor.vertices[2] = {363.6f, 0, -181.8f};
    floor.vertices[3] = {0, 0, -181.8f};
    floor.boxMin = {0, 0, -181.8f};
    floor.boxMax = {363.6f, 0, 0};
    std::unique_ptr<INDEX[]> corners(new INDEX[6]);
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
        corners[k].vertex = order[k];
    kubAttribute& part = floor.attributes[named];
    part.displayList = std::make_shared<DISPLAYLIST>(4, floor.vertices.get(), 6, std::move(corners));
    std::snprintf(part.name, sizeof part.name, "%s", partName);
    return floor;
}

} // namespace

TEST(RoomTextures, TextureTextsSetTheBaseAndSpecularTexturesWithTheirPackages)
{
    struct Case {
        const char* label;
        std::string tex, spc;
        std::string base, basePackage, specular, specularPackage;
        float alpha;
    };
    const Case cases[] = {
        {"image in a package", "wood.jpg:room.zup", "", "/rooms/wood.jpg", "/rooms/room.zup", "(none)", "(none)", 1},
        {"image alone", "wood.jpg", "", "/rooms/wood.jpg", "", "(none)", "(none)", 1},
        {"a URL keeps its scheme", "http://cdn.test/a.jpg:p.zup", "", "http://cdn.test/a.jpg", "/rooms/p.zup",
         "(none)", "(none)", 1},
        {"specular only", "", "shine.jpg:s.zup", "(none)", "(none)", "/rooms/shine.jpg", "/rooms/s.zup", 1},
        {"blank base", "blank.gif", "", "/rooms/blank.gif", "", "(none)", "(none)", 0.99f},
        {"blank specular", "", "blank.gif", "(none)", "(none)", "/rooms/blank.gif", "", 1},
        {"a package without an image", ":room.zup", "", "(none)", "(none)", "(none)", "(none)", 1},
        {"nothing", "", "", "(none)", "(none)", "(none)", "(none)", 1},
    };
    for (const Case& c : cases) {
        TexturePlayer t;
        kubAttribute part;
        t.player.SetMadori2Tex(&part, c.tex, c.spc, "/rooms/");
        EXPECT_EQ(Title(part.textures[Texture::Base]), c.base) << c.label;
        EXPECT_EQ(Package(part.textures[Texture::Base]), c.basePackage) << c.label;
        EXPECT_EQ(Title(part.textures[Texture::Specular]), c.specular) << c.label;
        EXPECT_EQ(Package(part.textures[Texture::Specular]), c.specularPackage) << c.label;
        EXPECT_FLOAT_EQ(part.colour[3], c.alpha) << c.label;
    }
}

TEST(RoomTextures, AStringFormPartsTextureTextListsImagePackageAndMetadata)
{
    struct Case {
        const char* label;
        const char* image; // "" none
        const char* package;
        const char* metadata;
        std::string text;
    };
    const Case cases[] = {
        {"image and package", "wood.jpg", "/rooms/room.zup", "", "wood.jpg:room.zup"},
        {"with metadata", "wood.jpg", "/rooms/room.zup", "a:b", "wood.jpg:room.zup:a:b"},
        {"empty pieces inside stay", "wood.jpg", "", "::c", "wood.jpg::::c"},
        {"absolute names whole", "http://cdn.test/a.jpg", "http://cdn.test/p.zup", "", "http://cdn.test/a.jpg:http://cdn.test/p.zup"},
        {"no texture", "", "", "a:b", ""},
    };
    for (const Case& c : cases) {
        TexturePlayer t;
        kubAttribute part;
        t.player.CreateTexture(&part, Texture::Base, c.image);
        if (part.textures[Texture::Base]) part.textures[Texture::Base]->packagePath = c.package;
        part.metadata = c.metadata;
        EXPECT_EQ(t.player.GetMadori1Tex(&part), c.text) << c.label;
    }
}

TEST(RoomTextures, AFloorsTextureTurnsAboutItsCentre)
{
    TestPlayer player;
    FakeThreeDLib* renderer = new FakeThreeDLib;
    player.renderer = renderer;
    kubModel& floor = AddFloor(player, RoomKindFloor, "floorA");
    player.SetTextureAngle("floorA", 90);

    const kubAttribute& part = floor.attributes[0];
    EXPECT_FLOAT_EQ(part.textureAngle, static_cast<float>(M_PI / 2));
    // Corner 0 at (0, 0); corner 5 at the box's minimum corner, which turns to (cx + cy, cy - cx).
    EXPECT_NEAR(part.displayList->corners[0].baseUV.u, 0.5f, 1e-5);
    EXPECT_NEAR(part.displayList->corners[0].baseUV.v, -0.5f, 1e-5);
    EXPECT_NEAR(part.displayList->corners[5].baseUV.u, 1.5f, 1e-5);
    EXPECT_NEAR(part.displayList->corners[5].baseUV.v, -0.5f, 1e-5);
    EXPECT_EQ(renderer->CallsOf("deleteVBO"), std::vector<std::string>{"deleteVBO(ptr,4)"});
    EXPECT_EQ(player.draw.redrawRequest, 1);
}

TEST(RoomTextures, OnlyAFloorPartTurns)
{
    struct Case {
        const char* label;
        uint32_t roomKind;
        const char* name;
        uint32_t part; // a single room model of one wall: wall, floor, ceiling, strip
        bool turns;
    };
    const Case cases[] = {
        {"another name", RoomKindFloor, "floorB", 0, false},
        {"an ordinary model", RoomKindModel, "floorA", 0, false},
        {"the room model's floor part", RoomKindMadori, "floorA", 1, true},
        {"the room model's wall part", RoomKindMadori, "floorA", 0, false},
        {"the room model's ceiling part", RoomKindMadori, "floorA", 2, false},
    };
    for (const Case& c : cases) {
        TestPlayer player;
        kubModel& floor = AddFloor(player, c.roomKind, c.name, 4, c.part);
        floor.segmentCount = 1;
        player.SetTextureAngle("floorA", 90);
        EXPECT_EQ(floor.attributes[c.part].textureAngle != 0, c.turns) << c.label;
        EXPECT_EQ(player.draw.redrawRequest, 1) << c.label;
    }
}
