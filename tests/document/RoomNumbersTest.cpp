// The numbers of a JSON-form room inside an Orv document are written in the system's number form (a whole number
// when within 0.00001 of one, otherwise six decimals), as the JSON scene description and the wall parameter text
// write them: values a float cannot hold exactly do not come out in full double precision.

#include <gtest/gtest.h>

#include <string>

#include "LocalDocumentPage.h"
#include "RecordSceneFixture.h"
#include "SceneObject.h"

namespace
{

// The line of the document that starts with start, without its line feed; "(none)" when there is none.
std::string LineOf(const std::string& document, const std::string& start)
{
    const size_t at = document.find("\n" + start);
    if (at == std::string::npos) return "(none)";
    const size_t end = document.find('\n', at + 1);
    return document.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

TEST(RoomNumbers, AJsonFormRoomsNumbersAreWrittenInTheSystemsForm)
{
    LocalDocumentPage page;
    // Thickness 0.1, a texture turned by 33.3 degrees and a ceiling 250.7 high: none of them is exact in a float.
    const std::string plain = "{\"attr\":{\"l\":{},\"r\":{}},\"height\":240,";
    page.player.SetSceneInfo(
        ("//ORV file v1.00\nnofile=1\nnoobj=0\nnoatr=0\nfilename=\"\"\n\tgenerate=room2\n"
         "\twalls2=[{\"attr\":{\"l\":{},\"r\":{}},\"height\":240.5,\"name\":\"w0\",\"pts\":[0,1],\"thick\":0.1,"
         "\"voids\":[[50.2,200,150,20.6]]}," +
         plain + "\"name\":\"w1\",\"pts\":[1,2],\"thick\":10}," + plain +
         "\"name\":\"w2\",\"pts\":[2,3],\"thick\":10}," + plain +
         "\"name\":\"w3\",\"pts\":[3,0],\"thick\":10}]\n"
         "\tfloors2=[{\"ang\":33.3,\"name\":\"fl\",\"pts\":[0,1,2,3],\"ref\":12}]\n"
         "\tceilings2=[{\"ang\":90,\"height\":250.7,\"name\":\"cl\",\"pts\":[0,1,2,3]}]\n"
         "\tpoints2=[[0,0],[400.3,0],[400.3,300.9],[0,300.9]]\n")
            .c_str());
    page.Ticks();
    const std::string document = page.Orv();

    // Without a texture package the top, base and cut faces keep their default textures.
    const std::string top = R"({"spc":"nospec.jpg","tex":"wall_00.jpg"})";
    const std::string sides =
        R"({"attr":{"b":)" + top +
        R"(,"c":{"bheight":0,"bspc":"nospec.jpg","btex":"wall_00.jpg","spc":"nospec.jpg","tex":"wall_00.jpg"},)"
        R"("f":{"bheight":0,"bspc":"nospec.jpg","btex":"wall_00.jpg","spc":"nospec.jpg","tex":"wall_00.jpg"},)"
        R"("l":{"bheight":0},"r":{"bheight":0},"t":)" + top + "},";
    const struct {
        const char* key;
        std::string line;
    } cases[] = {
        {"walls2", "\twalls2=[" + sides +
                       "\"height\":240.500000,\"name\":\"w0\",\"pts\":[0,1],\"thick\":0.100000,"
                       "\"voids\":[[50.200001,200,150,20.600000]],\"width\":400.299988}," +
                       sides + "\"height\":240,\"name\":\"w1\",\"pts\":[1,2],\"thick\":10,\"width\":300.899994}," +
                       sides + "\"height\":240,\"name\":\"w2\",\"pts\":[2,3],\"thick\":10,\"width\":400.299988}," +
                       sides + "\"height\":240,\"name\":\"w3\",\"pts\":[3,0],\"thick\":10,\"width\":300.899994}]"},
        {"floors2", "\tfloors2=[{\"ang\":33.300000,\"name\":\"fl\",\"pts\":[0,1,2,3],\"ref\":12}]"},
        {"ceilings2", "\tceilings2=[{\"ang\":90,\"height\":250.699997,\"name\":\"cl\",\"pts\":[0,1,2,3]}]"},
        {"points2", "\tpoints2=[[0,0],[400.299988,0],[400.299988,300.899994],[0,300.899994]]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineOf(document, std::string("\t") + c.key + "="), c.line) << c.key << "\n" << document;
}

TEST(RoomNumbers, APanelsOpeningsAreWrittenInTheSystemsForm)
{
    RecordScene s;
    s.AddFile("panel", 1);
    kubModel* panel = s.Model(0);
    panel->roomKind = RoomKindWallPanel;
    panel->pointCount = 2;
    panel->points.reset(new kubPoint[2]{kubPoint(-90, 0), kubPoint(90, 0)});
    panel->height = 240;
    panel->thickness = 14;
    panel->voidCount = 1;
    panel->voids.reset(new kubHole[1]{{10.1f, 200, 50, 0.3f}});
    EXPECT_EQ(LineOf(OrvDocument(s.p), "\t\tholes="), "\t\tholes=[[10.100000,200,50,0.300000]]");
}

} // namespace
