// The JSON scene description: the writer on scenes built in code, the reader on a page from the web (records only),
// and the round trip writer, reader, apply steps, writer.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "KubJson.h"
#include "LoadTestPlayer.h"
#include "RecordSceneFixture.h"

namespace
{

constexpr int32_t kFailed = static_cast<int32_t>(0x80000008u);

// The scene as an Orv document; "(null)" while its writer gives no text.
std::string SceneInfo(CQenPlyr& p)
{
    char* out = nullptr;
    p.GetSceneInfo(&out);
    if (!out) return "(null)";
    std::string text(out);
    delete[] out;
    return text;
}

std::string Map(CQenPlyr& p)
{
    char* out = reinterpret_cast<char*>(1);
    p.MapJSON(&out);
    if (!out) return "(null)";
    std::string text(out);
    delete[] out;
    return text;
}

// Two files: a chair file of two models (the second a clone of the first) and a table file of one model.
struct FurnishedScene : RecordScene {
    FurnishedScene()
    {
        AddFile("chair", 1);
        AddClone(0, 1, 0);
        p.scene.files[0].objectCount = 2;
        AddFile("table", 1);
        GiveParts(0, {"seat", "leg"});
        GiveParts(2, {"top"});
    }
};

// ---- Writer ----

TEST(SceneJsonWriter, AnEmptyPlayerWritesOnlyTheVersion)
{
    TestPlayer p;
    EXPECT_EQ(Map(p), "{\"version\":\"1.00\"}");
    p.docs.orvversion = 2;
    EXPECT_EQ(Map(p), "{\"version\":\"1.02\"}");
}

TEST(SceneJsonWriter, ObjectEntriesCarryOnlyWhatDiffersFromTheDefaults)
{
    FurnishedScene s;
    kubModel& chair = *s.Model(0);
    chair.offsetPosition = {0, 0.0005f, 0};
    chair.offsetRotation = {0, 90, 0};
    chair.locked = 1;
    chair.collision = 0;
    chair.metadata = "a \"b\"/c";
    kubObject& clone = *s.p.objects.FindByIndex(1);
    clone.offsetPosition = {0, 0.001f, 0};
    clone.offsetScale = {2, 1, 1};
    clone.deleted = 1;
    const std::string text = Map(s.p);
    EXPECT_EQ(text, "{\"kubs\":["
                    "{\"filename\":\"\\/data\\/chair.kub\",\"objs\":["
                    "{\"collision\":false,\"locked\":true,\"meta\":\"a \\\"b\\\"\\/c\",\"name\":\"chair_0\",\"no\":0,"
                    "\"rot\":[0,90,0]},"
                    "{\"deleted\":true,\"name\":\"\",\"no\":1,\"pos\":[0,0.001000,0],\"scl\":[2,1,1]}]},"
                    "{\"filename\":\"\\/data\\/table.kub\",\"objs\":[{\"name\":\"table_0\",\"no\":0}]}],"
                    "\"version\":\"1.00\"}");
}

TEST(SceneJsonWriter, FilesWithoutLiveModelsAreLeftOutAndRunsRepeatTheirFile)
{
    RecordScene s;
    s.AddFile("a", 1);
    s.AddFile("b", 1);
    s.p.objects.ReAllocate(s.p.objects.Size() + 1);
    s.p.objects.AddModel(0, 1); // another run of file a, after b
    s.p.scene.files[0].metadata = "m";
    s.Model(1)->deleted = 1; // b has no live model
    const std::string text = Map(s.p);
    EXPECT_EQ(text, "{\"kubs\":[{\"filename\":\"\\/data\\/a.kub\",\"meta\":\"m\",\"objs\":[{\"name\":\"a_0\",\"no\":0}]},"
                    "{\"filename\":\"\\/data\\/a.kub\",\"meta\":\"m\",\"objs\":[{\"name\":\"\",\"no\":1}]}],"
                    "\"version\":\"1.00\"}");
}

TEST(SceneJsonWriter, PartsListTheirChangesAndSequencesAndGroupsAreRenumbered)
{
    FurnishedScene s;
    s.p.records.groups.resize(3);
    s.p.records.sequences.resize(3);
    s.Model(0)->groupId = 2;
    s.Model(2)->groupId = 2;
    kubAttribute& seat = s.Model(0)->attributes[0];
    seat.sequence = 1;
    s.Model(2)->attributes[0].sequence = 1;
    seat.changed[kubAttribute::ChangedDiffuse] = 1;
    seat.colour[1] = seat.colour[2] = 0;
    seat.changed[kubAttribute::ChangedTransparency] = 1;
    seat.colour[3] = 0.25f;
    seat.changed[kubAttribute::ChangedPassThrough] = 1;
    seat.changed[kubAttribute::ChangedRemapped] = 1;
    seat.changed[kubAttribute::ChangedSmoothing] = 1;
    seat.smoothingCos = 0.5f;
    s.Model(0)->attributes[1].metadata = "only meta";
    const std::string text = Map(s.p);
    // The clone carries its source's parts under its own number.
    const std::string chairParts =
        "{\"ang\":60,\"dif\":16711680,\"name\":\"seat\",\"objno\":0,\"pas\":false,\"rem\":true,\"seq\":0,\"trn\":75},"
        "{\"meta\":\"only meta\",\"name\":\"leg\",\"objno\":0},"
        "{\"ang\":60,\"dif\":16711680,\"name\":\"seat\",\"objno\":1,\"pas\":false,\"rem\":true,\"seq\":0,\"trn\":75},"
        "{\"meta\":\"only meta\",\"name\":\"leg\",\"objno\":1}";
    EXPECT_NE(text.find("\"atrs\":[" + chairParts + "]"), std::string::npos) << text;
    EXPECT_NE(text.find("{\"grp\":0,\"name\":\"chair_0\",\"no\":0}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"atrs\":[{\"name\":\"top\",\"objno\":0,\"seq\":0}]"), std::string::npos) << text;
}

TEST(SceneJsonWriter, TopLevelKeysFollowThePlayersSettings)
{
    TestPlayer p;
    p.sceneDraw.backdropFile = "data:image/png;base64,AA==";
    p.sceneDraw.backdropRect[0] = 5;
    p.view.viewMode = 2;
    CameraData camera;
    camera.position = {1, 2, 3};
    camera.orbit = 1;
    camera.orbitDistance = 2.5f;
    p.view.cameraHistory.push_back(camera);
    EXPECT_EQ(Map(p), "{\"backdropdata\":\"data:image\\/png;base64,AA==\",\"backdropparam\":{\"cx\":5,\"cy\":0,\"ry\":0,"
                      "\"sx\":1,\"sy\":1},\"camerainfo\":[{\"dist\":2.500000,\"pos\":[1,2,3],\"rot\":[0,0,0]}],"
                      "\"version\":\"1.00\",\"viewmode\":2}");
}

TEST(SceneJsonWriter, NumbersThatAreNoNumbersAreWrittenAsZero)
{
    RecordScene s;
    s.AddFile("a", 1);
    s.Model(0)->offsetPosition = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1};
    EXPECT_NE(Map(s.p).find("\"pos\":[0,0,1]"), std::string::npos);
}

// ---- Reader ----

struct Page : WebPageRig {
    Page()
    {
        player.load.localLoad = 0;
        player.load.baseDirectory = "http://example.test/docs/";
    }
    const OBJDATA& Object(size_t i) const { return player.records.objParams.at(i); }
    const ATRDATA& Part(size_t i) const { return player.records.atrParams.at(i); }
    const KUBDATA& File(size_t i) const { return player.scene.files.at(i); }
};

TEST(SceneJsonReader, ATextThatDoesNotParseChangesNothing)
{
    for (const char* text : {"", "{", "[1,2]", "\"kubs\"", "{\"kubs\":[}"}) {
        Page page;
        page.player.sceneDraw.backdropFile = "kept";
        page.player.records.objParams.emplace_back();
        EXPECT_EQ(page.player.UnmapJSON(text), kFailed) << text;
        EXPECT_EQ(page.player.sceneDraw.backdropFile, "kept") << text;
        EXPECT_EQ(page.player.records.objParams.size(), 1u) << text;
    }
    Page page;
    EXPECT_EQ(page.player.UnmapJSON(nullptr), kFailed);
}

TEST(SceneJsonReader, VersionsAndTrailingText)
{
    struct Case {
        const char* text;
        int32_t minor;
    };
    const Case cases[] = {{"{}", 2},
                          {"{\"version\":\"1.00\"}", 0},
                          {"{\"version\":\"1.05\"}", 5},
                          {"{\"version\":\"9.99\"} {\"version\":\"1.00\"}", 899},
                          {"{\"version\":1.00}", 2},
                          {"{\"version\":\"x\"}", 0}};
    for (const Case& c : cases) {
        Page page;
        EXPECT_EQ(page.player.UnmapJSON(c.text), 0) << c.text;
        EXPECT_EQ(page.player.records.orvMinor, c.minor) << c.text;
    }
}

TEST(SceneJsonReader, ObjectAndPartKeysTakeTheirValuesAndDefaults)
{
    Page page;
    const char* text =
        "{\"kubs\":[{\"filename\":\"furn_a.kub\",\"yomname\":\"furn_a.zup\",\"anims\":[0,2.7,\"x\"],\"behavior\":3,"
        "\"objs\":[{\"no\":4,\"deleted\":true,\"locked\":1,\"collision\":false,\"pos\":[1,2],\"rot\":[],"
        "\"grp\":2.9,\"towall\":7,\"meta\":\"m\",\"voids\":\"[[1,2,3,4]]\"},{\"name\":\"no number\"},"
        "{\"no\":5,\"collision\":0,\"scl\":\"big\"}],"
        "\"atrs\":[{\"objno\":4,\"name\":\"a part name too long\",\"tex\":\"oak.jpg:floor.zup\",\"bmp\":5,\"spf\":\"\","
        "\"dif\":16711680,\"trn\":300,\"pas\":1,\"rem\":false,\"seq\":1},{\"objno\":4}]}]}";
    ASSERT_EQ(page.player.UnmapJSON(text), 0);
    const KUBDATA& file = page.File(0);
    EXPECT_EQ(file.fileName, "http://example.test/docs/furn_a.kub");
    EXPECT_EQ(file.packageName, "http://example.test/docs/furn_a.zup");
    EXPECT_EQ(file.playedAnims, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(file.behavior, 3);
    EXPECT_EQ(file.orvId, -1);

    ASSERT_EQ(page.player.records.objParams.size(), 2u);
    const OBJDATA& a = page.Object(0);
    EXPECT_EQ(a.fileIndex, 0);
    EXPECT_EQ(a.objectId, 4);
    EXPECT_EQ(a.deleted, 1);
    EXPECT_EQ(a.locked, 0) << "only true locks";
    EXPECT_EQ(a.collision, 0);
    EXPECT_EQ(a.position.x, 1);
    EXPECT_EQ(a.position.y, 2);
    EXPECT_EQ(a.position.z, 0);
    EXPECT_EQ(a.group, 2);
    EXPECT_EQ(a.towall, 7);
    EXPECT_EQ(a.holes, "[[1,2,3,4]]");
    const OBJDATA& b = page.Object(1);
    EXPECT_EQ(b.collision, 1) << "only false clears it";
    EXPECT_EQ(b.scale.x, 1);
    EXPECT_EQ(b.group, -1);

    ASSERT_EQ(page.player.records.atrParams.size(), 1u);
    const ATRDATA& part = page.Part(0);
    EXPECT_STREQ(part.name, "a part name too");
    EXPECT_EQ(part.tex, "oak.jpg");
    EXPECT_EQ(part.texPackage, "floor.zup");
    EXPECT_EQ(part.texChanged, 1);
    EXPECT_EQ(part.bmpChanged, 0);
    EXPECT_EQ(part.spfChanged, 1);
    EXPECT_EQ(part.spf, "");
    EXPECT_EQ(part.color, 0x00FF0000u);
    EXPECT_EQ(part.trn, 44);
    EXPECT_EQ(part.pasChanged, 0);
    EXPECT_EQ(part.remapped, 0);
    EXPECT_EQ(part.sequence, 1);
}

TEST(SceneJsonReader, RoomEntriesBecomeTheRoomTexts)
{
    Page page;
    page.player.room.room2Walls = "kept";
    const char* text = "{\"kubs\":[{\"filename\":\"(madori)\",\"points\":[1,-2.5],\"walls\":[3.7,4],\"attrs\":[\"a\",\"\","
                       "\"b\"],\"camerapos\":[1,2,3]},{\"filename\":\"(madori2)\",\"madoripitch\":20,\"floors2\":[{\"n\":"
                       "0.5}],\"tatamisize\":\"x\"}]}";
    ASSERT_EQ(page.player.UnmapJSON(text), 0);
    const RoomState& room = page.player.room;
    EXPECT_EQ(room.roomPoints, "1.000,-2.500");
    EXPECT_EQ(room.roomWalls, "3,4");
    EXPECT_EQ(room.roomFloors, "");
    EXPECT_EQ(room.roomAttrs, "a,,b");
    EXPECT_EQ(room.roomHeight, 0);
    EXPECT_EQ(room.roomCameraPos.z, 3);
    EXPECT_EQ(room.room2Walls, "kept");
    EXPECT_EQ(room.room2Floors, "[{\"n\":0.500000}]");
    EXPECT_FLOAT_EQ(room.tatamisize, 1.82f);
    EXPECT_EQ(page.player.plan.tatamiDivisions, 20);
    EXPECT_EQ(page.File(0).kind, 2);
    EXPECT_EQ(page.File(0).fileName, "");
    EXPECT_EQ(page.File(1).kind, 4);
}

TEST(SceneJsonReader, DocumentKeysSetBackdropCamerasAndViewMode)
{
    struct Case {
        int32_t inner;
        int32_t expected;
    };
    for (const Case& c : {Case{-1, -1}, Case{2, 2}}) {
        Page page;
        page.player.camera.innerviewmode = c.inner;
        ASSERT_EQ(page.player.UnmapJSON("{\"viewmode\":1,\"backdropdata\":\"b.jpg\",\"backdropparam\":{\"cx\":5},"
                                        "\"camerainfo\":[{\"pos\":[1,2,3],\"rot\":[0,0,0]},{\"pos\":[],\"dist\":4}]}"),
                  0);
        EXPECT_EQ(page.player.view.viewMode, c.expected);
        EXPECT_EQ(page.player.sceneDraw.backdropFile, "b.jpg");
        EXPECT_EQ(page.player.sceneDraw.backdropRect[0], 5);
        EXPECT_EQ(page.player.sceneDraw.backdropScale[0], 1);
        ASSERT_EQ(page.player.view.cameraHistory.size(), 2u);
        EXPECT_EQ(page.player.view.cameraHistory[1].orbit, 1);
    }
}

TEST(SceneJsonReader, AWebPagesDocumentNamesNoLocalFile)
{
    Page page;
    ASSERT_EQ(page.player.UnmapJSON("{\"kubs\":[{\"filename\":\"file:///etc/passwd\",\"objs\":[]}]}"), 0);
    EXPECT_EQ(page.File(0).fileName, "");
}

// ---- Round trip ----

// The writer's text read back onto the same scene, its records applied, written again.
TEST(SceneJsonRoundTrip, WritingReadingAndWritingAgainGivesTheSameText)
{
    FurnishedScene s;
    s.p.scene.unitScale = 10;
    s.p.records.groups.resize(1);
    s.p.records.sequences.resize(1);
    kubModel& chair = *s.Model(0);
    chair.offsetPosition = {1.25f, 0, -3.333333f};
    chair.offsetRotation = {0, 2.9999996f, 0};
    chair.offsetScale = {1, 1.5f, 1};
    chair.metadata = "\x93\xfa\x96\x7b meta";
    chair.groupId = 0;
    s.Model(2)->groupId = 0;
    s.Model(2)->locked = 1;
    s.p.scene.files[0].metadata = "file meta";
    s.p.scene.files[0].packageName = "/data/chair.zup";
    kubAttribute& seat = chair.attributes[0];
    seat.changed[kubAttribute::ChangedDiffuse] = 1;
    seat.colour[1] = 0.5f;
    seat.changed[kubAttribute::ChangedGloss] = 1;
    seat.power = 30;
    seat.metadata = "seat meta";
    seat.sequence = 0;
    s.Model(2)->attributes[0].sequence = 0;

    const std::string first = Map(s.p);
    const std::string orvBefore = SceneInfo(s.p);

    // Back to a scene in its loaded state, then the document's records on it.
    chair.offsetPosition = {0, 0, 0};
    chair.offsetRotation = {0, 0, 0};
    chair.offsetScale = {1, 1, 1};
    chair.metadata.clear();
    chair.groupId = s.Model(2)->groupId = -1;
    s.Model(2)->locked = 0;
    seat.changed[kubAttribute::ChangedDiffuse] = seat.changed[kubAttribute::ChangedGloss] = 0;
    seat.colour[1] = 1;
    seat.power = 50;
    seat.metadata.clear();
    seat.sequence = s.Model(2)->attributes[0].sequence = -1;
    s.p.records.groups.clear();
    const std::vector<KUBDATA> files = s.p.scene.files;
    s.p.scene.files.clear();
    s.p.load.localLoad = 0;
    ASSERT_EQ(s.p.UnmapJSON(first.c_str()), 0);
    // The reader keeps file names as the document gives them; the object ranges are the loader's.
    for (size_t i = 0; i < files.size(); ++i) {
        s.p.scene.files[i].firstObject = files[i].firstObject;
        s.p.scene.files[i].objectCount = files[i].objectCount;
    }
    for (size_t i = 0; i < s.p.records.objParams.size(); ++i) {
        s.p.FixObject(static_cast<int>(i));
        s.p.FixGroup(static_cast<int>(i));
    }
    for (size_t i = 0; i < s.p.records.atrParams.size(); ++i)
        s.p.FixAttribute(static_cast<int>(i));

    EXPECT_EQ(Map(s.p), first);
    // With no user data items the Orv document is the same too.
    EXPECT_EQ(SceneInfo(s.p), orvBefore);
}

} // namespace
