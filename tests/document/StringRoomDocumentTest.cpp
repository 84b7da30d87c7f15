// A string-form room travels through the Orv document: the document a page reads back for a textured room, handed
// back with SetSceneInfo, builds the same room with the same textures, and is written again byte for byte; read
// with the conversion to the JSON form on, the textures reach the JSON-form walls.

#include <gtest/gtest.h>

#include <string>

#include "LocalDocumentPage.h"
#include "PathUtil.h"
#include "SceneObject.h"

namespace
{

// A local page; the room's package and textures are named in its folder.
struct LocalRoomPage : LocalDocumentPage {
    void BuildTexturedRoom()
    {
        float camera[3] = {200, 140, 150};
        player.ScriptCreateMadori("0,0,400,0,400,300,0,300", "0,0,1,1,1,1,2,2,2,2,3,3,3,3,0,0", "0,1,2,3,0",
                                  "w0,paper.jpg,,skirting.jpg,8,w1,paper.jpg,,skirting.jpg,8,"
                                  "w2,brick.jpg,,skirting.jpg,8,w3,paper.jpg,,skirting.jpg,8,"
                                  "fl,oak.jpg,,0,90,cl,plaster.jpg,,0,0",
                                  240, camera, 0, "room.zup");
        Ticks();
    }
    // The file names of the base textures of the room model's parts, in part order ("-" for none).
    std::string Textures() const
    {
        std::string names;
        for (const auto& object : player.objects.objects) {
            if (!object || object->kind != KUB_MODEL) continue;
            const kubModel& model = static_cast<const kubModel&>(*object);
            if (model.roomKind != RoomKindMadori && model.roomKind != RoomKindWall && model.roomKind != RoomKindFloor &&
                model.roomKind != RoomKindCeiling)
                continue;
            for (uint32_t i = 0; i < model.attributeCount; ++i) {
                const Texture* texture = model.attributes[i].textures[Texture::Base];
                names += (texture ? GetFileNameString(texture->title) : std::string("-")) + " ";
            }
        }
        return names;
    }
};

TEST(StringRoomDocument, ATexturedRoomComesBackWithItsTexturesAndItsDocument)
{
    for (int32_t version : {0, 1}) {
        LocalRoomPage page;
        page.player.docs.orvversion = version;
        page.BuildTexturedRoom();
        const std::string textures = page.Textures();
        ASSERT_NE(textures.find("brick.jpg"), std::string::npos) << "version " << version << ": " << textures;
        const std::string document = page.Orv();
        EXPECT_NE(document.find("\tzupname=\"file://" + page.served.path() + "room.zup\"\n"), std::string::npos)
            << "version " << version << "\n"
            << document;

        page.player.SetSceneInfo(document.c_str());
        page.Ticks();
        EXPECT_EQ(page.Textures(), textures) << "version " << version;
        EXPECT_EQ(page.Orv(), document) << "version " << version;
    }
}

TEST(StringRoomDocument, TheTexturesReachTheJsonFormWhenTheRoomIsConverted)
{
    LocalRoomPage page;
    page.BuildTexturedRoom();
    const std::string document = page.Orv();
    page.player.docs.orvversion = 2;
    page.player.SetSceneInfo(document.c_str());
    page.Ticks();
    const std::string converted = page.Orv();
    EXPECT_NE(converted.find("\"tex\":\"brick.jpg\""), std::string::npos) << converted;
    EXPECT_NE(converted.find("\"tex\":\"oak.jpg\""), std::string::npos) << converted;
}

} // namespace
