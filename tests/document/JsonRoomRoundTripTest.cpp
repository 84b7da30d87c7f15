// A generated room in the JSON form travels through the JSON scene description: the text MapJSON writes for a built
// room, handed back with UnmapJSON after the page has moved things, builds the same room again with its plan points
// and puts the furniture back where the text says.

#include <gtest/gtest.h>

#include <string>

#include "FakeThreeDLib.h"
#include "KubWriter.h"
#include "LoadTestPlayer.h"
#include "SceneObject.h"

namespace
{

struct LocalRoomPage : WebPageRig {
    LocalRoomPage()
    {
        served.Write("furn_a.kub", kubwriter::MinimalScene().File());
        player.SetDocumentBase(("file://" + served.path()).c_str());
        player.renderer = new FakeThreeDLib;
    }
    void Ticks()
    {
        for (int i = 0; i < 3; ++i)
            player.OnTimer(0, 0, 0);
    }
    std::string Map() { return SceneDescription(player); }
    int Walls() const { return RoomModels(player, RoomKindWall); }
};

TEST(JsonRoomRoundTrip, ABuiltRoomsDescriptionBuildsTheRoomAgain)
{
    LocalRoomPage page;
    page.player.SetSceneInfo(("//ORV file v1.00\nnofile=2\nnoobj=1\nnoatr=0\nfilename=\"\"\n\tgenerate=room2\n"
                              "\tcamerapos=200.000,140.000,290.000\n\tcamerarot=0.000\n"
                              "\twalls2=[{\"attr\":{\"l\":{},\"r\":{}},\"height\":240,\"name\":\"w0\",\"pts\":[0,1],"
                              "\"thick\":10},{\"attr\":{\"l\":{},\"r\":{}},\"height\":240,\"name\":\"w1\","
                              "\"pts\":[1,2],\"thick\":10},{\"attr\":{\"l\":{},\"r\":{}},\"height\":240,"
                              "\"name\":\"w2\",\"pts\":[2,0],\"thick\":10}]\n"
                              "\tfloors2=[{\"name\":\"floor\",\"pts\":[0,1,2]}]\n"
                              "\tpoints2=[[0,0],[400,0],[400,300]]\n"
                              "filename=\"" + page.served.path() + "/furn_a.kub\"\n"
                              "\tobjid=0\n\t\tpos=250.000,0.000,-100.000\n").c_str());
    page.Ticks();
    ASSERT_EQ(page.Walls(), 3);
    const std::string description = page.Map();
    EXPECT_NE(description.find("\"points2\":[[0,0],[400,0],[400,300]]"), std::string::npos) << description;

    // The page moves the piece, then hands the description back: the scene is replaced by the room it describes.
    const int32_t first = page.player.scene.files.at(1).firstObject;
    kubObject* piece = page.player.objects.objects.at(static_cast<size_t>(first)).get();
    ASSERT_NE(piece, nullptr);
    piece->offsetPosition = {20, 0, -20};
    page.player.ScriptUnmapJSON(description.c_str());
    page.Ticks();
    EXPECT_EQ(page.Walls(), 3);
    EXPECT_EQ(page.Map(), description);
}

} // namespace
