// Writing the Orv document: which objects and parts are written and how, placement on walls by document version,
// lines kept whole, and the round trip through the reader: a document of the writer's own form read and written
// again gives the same bytes, and any scene is a fixed point after one cycle.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "FakeThreeDLib.h"
#include "LoadTestPlayer.h"
#include "LocalFurniturePage.h"
#include "RecordSceneFixture.h"
#include "SceneObject.h"

namespace
{

using namespace kubwriter;

std::string Document(CQenPlyr& player)
{
    char* text = nullptr;
    player.GetSceneInfo(&text);
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string("(null)");
}

TEST(OrvWriter, AnEmptySceneHasTheHeaderAndTheCounts)
{
    TestPlayer player;
    EXPECT_EQ(Document(player), "//ORV file v1.00\nnofile=0\nnoobj=0\nnoatr=0\n");
    player.docs.orvversion = 2;
    player.view.viewMode = 1;
    EXPECT_EQ(Document(player), "//ORV file v1.02\nviewmode=1\nnofile=0\nnoobj=0\nnoatr=0\n");
}

TEST(OrvWriter, OnlyWhatDiffersFromTheSceneFileIsWritten)
{
    RecordScene s;
    s.AddFile("a", 9);
    s.GiveParts(1, {"seat", "leg"});
    s.GiveParts(8, {"p"});
    CQenPlyr& p = s.p;
    // 0: untouched (no block). 1: one part's colour changed. 2: metadata without ":". 3: alone in its group.
    // 4: moved, turned, scaled, locked, no collision. 5: deleted, in a group with 6. 7: metadata of three pieces.
    // 8: a part with a sequence shared with nobody else and metadata of two pieces.
    s.Model(1)->attributes[0].changed[kubAttribute::ChangedDiffuse] = 1;
    s.Model(1)->attributes[0].colour[0] = 1.0f;
    s.Model(1)->attributes[0].colour[1] = 0.5f;
    s.Model(1)->attributes[0].colour[2] = 0.0f;
    s.Model(2)->metadata = "lonely";
    p.records.groups.resize(2);
    s.Model(3)->groupId = 0;
    s.Model(4)->offsetPosition = {1.5f, 0, -2.25f};
    s.Model(4)->offsetRotation = {0, 90, 0};
    s.Model(4)->offsetScale = {2, 1, 1};
    s.Model(4)->locked = 1;
    s.Model(4)->collision = 0;
    s.Model(5)->deleted = 1;
    s.Model(5)->groupId = 1;
    s.Model(6)->groupId = 1;
    s.Model(6)->offsetPosition = {0.0005f, 0, 0}; // within 0.001 of the origin: not a move
    s.Model(7)->metadata = "x:y:z:w";
    p.records.sequences.resize(1);
    s.Model(8)->attributes[0].sequence = 0;
    s.Model(8)->attributes[0].metadata = "k:v";

    EXPECT_EQ(Document(p), "//ORV file v1.00\nnofile=1\nnoobj=6\nnoatr=2\n"
                           "filename=\"/data/a.kub\"\n"
                           "\tobjid=1\n\t\tatrname=\"seat\"\n\t\t\tcol=255,128,0\n"
                           "\tobjid=2\n"
                           "\tobjid=4\n\t\tpos=1.500,0.000,-2.250\n\t\trot=0.000,90.000,0.000\n"
                           "\t\tscl=2.000000,1.000000,1.000000\n\t\tlocked=true\n\t\tcollision=false\n"
                           "\tobjid=5\n\t\tdeleted=true\n"
                           "\tobjid=7\n\t\tometadata=x:y\n\t\tosimid=z\n"
                           "\tobjid=8\n\t\tatrname=\"p\"\n\t\t\tametadata=k:v\n");
    // The group of the deleted model has one live member left: model 6 stays out too. The appearance flags follow
    // what was decided.
    EXPECT_EQ(s.Model(1)->materialChanged, 1u);
    EXPECT_EQ(s.Model(4)->materialChanged, 0u);

    // With the inspection setting on, a model named "dummyfloor" is neither counted nor written.
    std::snprintf(s.Model(4)->name, sizeof s.Model(4)->name, "dummyfloor");
    p.nav.inspectionmode = 1;
    const std::string inspected = Document(p);
    EXPECT_NE(inspected.find("noobj=5\n"), std::string::npos) << inspected;
    EXPECT_EQ(inspected.find("objid=4"), std::string::npos) << inspected;
}

TEST(OrvWriter, FileBlocksCarryPackageMetadataAndIds)
{
    struct Case {
        const char* name;
        std::string fileName, package, metadata;
        int32_t behaviour;
        std::string expected; // the file block
    };
    const Case cases[] = {
        {"package of the file's own stem", "/d/chair.kub", "/d/chair.zup", "", 0, "filename=\"/d/chair.kub\"\n"},
        {"package of another stem", "/d/chair.kub", "/d/set.zup", "", 0,
         "filename=\"/d/chair.kub\"\n\tzupname=\"/d/set.zup\"\n"},
        {"package of a file without a name", "", "/d/room.zup", "", 0, "filename=\"\"\n\tzupname=\"/d/room.zup\"\n"},
        {"metadata of two pieces", "/d/c.kub", "", "m:n", 0, "filename=\"/d/c.kub\"\n\tmetadata=m:n\n"},
        {"metadata of three", "/d/c.kub", "", "m:n:s:t", 4,
         "filename=\"/d/c.kub\"\n\tmetadata=m:n\n\tsimid=s\n\tbehavior=4\n"},
        {"metadata without a colon", "/d/c.kub", "", "solo", 0, "filename=\"/d/c.kub\"\n"},
        {"a relative name made absolute", "c.kub", "", "", 0, "filename=\"/base/dir/c.kub\"\n"},
        {"line breaks blanked", "/d/a\nb.kub", "", "m\r:n", 0, "filename=\"/d/a b.kub\"\n\tmetadata=m :n\n"},
    };
    for (const Case& c : cases) {
        RecordScene s;
        s.AddFile("f", 1);
        s.p.load.baseDirectory = "/base/dir/";
        KUBDATA& entry = s.p.scene.files[0];
        entry.fileName = c.fileName;
        entry.packageName = c.package;
        entry.metadata = c.metadata;
        entry.behavior = c.behaviour;
        EXPECT_EQ(Document(s.p), "//ORV file v1.00\nnofile=1\nnoobj=0\nnoatr=0\n" + c.expected) << c.name;
    }
}

TEST(OrvWriter, APartBlockWritesEachChangedProperty)
{
    RecordScene s;
    s.AddFile("a", 1);
    s.GiveParts(0, {"top"});
    kubAttribute& part = s.Model(0)->attributes[0];
    for (uint32_t& flag : part.changed)
        flag = 1;
    Texture* wood = s.p.textures.Add("http://x.test/tex/oak.jpg", false);
    wood->packagePath = "http://x.test/tex/set.zup";
    part.textures[Texture::Base] = wood;
    part.power = 70;
    part.colour[3] = 0.25f;
    part.smoothingCos = 0.5f;
    part.reflectionType = 3;
    part.reflection = 0.4f;
    part.passThrough = 1;
    part.brightness = 1.2f;
    EXPECT_EQ(Document(s.p), "//ORV file v1.00\nnofile=1\nnoobj=1\nnoatr=1\nfilename=\"/data/a.kub\"\n\tobjid=0\n"
                             "\t\tatrname=\"top\"\n\t\t\ttex=\"oak.jpg\"\n\t\t\ttexyom=\"set.zup\"\n"
                             "\t\t\tcol=255,255,255\n\t\t\tbmp=\"\"\n\t\t\tlig=\"\"\n\t\t\tenv=\"\"\n\t\t\tspf=\"\"\n"
                             "\t\t\tamb=0,0,0\n\t\t\tspc=255,255,255\n\t\t\tgls=30\n\t\t\ttrn=75\n\t\t\tang=60\n"
                             "\t\t\tref=3\n\t\t\tfct=40\n\t\t\tpas=1\n\t\t\tbri=120\n\t\t\tremapped\n");
}

TEST(OrvWriter, AModelOnAWallIsDetachedBeforeVersionTwo)
{
    RecordScene s;
    s.AddFile("room", 1);
    s.AddFile("window", 1);
    CQenPlyr& p = s.p;
    kubModel* wall = s.Model(0);
    wall->offsetPosition = wall->position = {100, 0, 0};
    wall->offsetRotation = wall->rotation = {0, 90, 0};
    wall->ComputeTransform();
    kubModel* window = s.Model(1);
    window->wallParentIndex = 0;
    window->offsetPosition = {10, 20, 0};
    window->offsetRotation = {0, 180, 0};

    p.docs.orvversion = 1;
    const std::string detached = Document(p);
    EXPECT_EQ(detached.find("towall"), std::string::npos) << detached;
    // The wall turns the window's offset a quarter turn about y (x towards z) and moves it by its own position; the
    // window's half turn adds 180 to the wall's 90.
    EXPECT_NE(detached.find("\tobjid=0\n\t\tpos=100.000,20.000,10.000\n\t\trot=0.000,270.000,0.000\n"),
              std::string::npos)
        << detached;

    p.docs.orvversion = 2;
    const std::string attached = Document(p);
    EXPECT_NE(attached.find("\tobjid=0\n\t\ttowall=0\n\t\tpos=10.000,20.000,0.000\n\t\trot=0.000,180.000,0.000\n"),
              std::string::npos)
        << attached;
}

TEST(OrvWriter, AFreeStandingPanelIsWrittenWithItsSize)
{
    struct Case {
        float width;
        bool opening;
        const char* block; // "" none
    };
    const Case cases[] = {
        {360, false, "\tobjid=0\n\t\tscl=2.000000,1.000000,1.000000\n"},
        {180, false, ""},
        {180, true, "\tobjid=0\n\t\tholes=[[10,200,50,0]]\n"},
    };
    for (const Case& c : cases) {
        RecordScene s;
        s.AddFile("panel", 1);
        kubModel* panel = s.Model(0);
        panel->roomKind = RoomKindWallPanel;
        panel->pointCount = 2;
        panel->points.reset(new kubPoint[2]{kubPoint(-c.width / 2, 0), kubPoint(c.width / 2, 0)});
        panel->height = 240;
        panel->thickness = 14;
        if (c.opening) {
            panel->voidCount = 1;
            panel->voids.reset(new kubHole[1]{{10, 200, 50, 0}});
        }
        const std::string counts = *c.block ? "noobj=1\n" : "noobj=0\n";
        EXPECT_EQ(Document(s.p),
                  "//ORV file v1.00\nnofile=1\n" + counts + "noatr=0\nfilename=\"/data/panel.kub\"\n" + c.block)
            << c.width;
    }
}

// ---- The round trip ----

using LocalPage = LocalFurniturePage;

const char* const kRoom =
    "filename=\"\"\n\tgenerate=room2\n\tcamerapos=200.000,140.000,290.000\n\tcamerarot=0.000\n\tmadorimodule=0\n"
    "\tmadoripitch=10\n\ttatamisize=1.820\n";

TEST(OrvWriter, ADocumentOfTheWritersOwnFormComesBackByteForByte)
{
    LocalPage page;
    // The room names no package: its end faces, top and bottom keep the default textures of the page's folder.
    const std::string defaults = R"("spc":"nospec.jpg","tex":"wall_00.jpg")";
    const std::string stripDefaults = R"("bspc":"nospec.jpg","btex":"wall_00.jpg",)" + defaults;
    const std::string walls =
        R"(	walls2=[{"attr":{"b":{)" + defaults + R"(},"c":{"bheight":0,)" + stripDefaults +
        R"(},"f":{"bheight":0,)" + stripDefaults + R"(},"l":{"bheight":0},)"
        R"("r":{"bheight":20,"meta":"m:n"},"t":{)" + defaults + R"(}},"height":240,"name":"w0","pts":[0,1],"thick":10,)"
        R"("voids":[[50,200,150,20]],"width":400}])"
        "\n";
    const std::string room = std::string(kRoom) + walls + "\tfloors2=[{\"name\":\"floor\",\"pts\":[0,1,2],\"ref\":5}]\n" +
                             "\tpoints2=[[0,0],[400,0],[400,300]]\n";
    const std::string documents[] = {
        "//ORV file v1.00\nnofile=1\nnoobj=1\nnoatr=0\n" + page.File("furn_a.kub") +
            "\tobjid=0\n\t\tpos=120.000,0.000,-120.000\n\t\trot=0.000,45.500,0.000\n",
        "//ORV file v1.00\nwish=a cosy room\nnofile=2\nnoobj=2\nnoatr=1\n" + page.File("furn_a.kub") +
            "\tobjid=0\n\t\tgroup=0\n\t\tscl=1.500000,1.000000,1.000000\n\t\tlocked=true\n" +
            page.File("furn_b.kub") +
            "\tmetadata=shop:item\n\tsimid=77\n\tobjid=0\n\t\tometadata=a:b\n\t\tgroup=0\n\t\tcollision=false\n"
            "\t\tatrname=\"Wood\"\n\t\t\tcol=255,0,0\n\t\t\tgls=30\n\t\t\ttrn=50\n",
        "//ORV file v1.00\nnofile=2\nnoobj=1\nnoatr=0\n" + room + page.File("furn_c.kub") +
            "\tobjid=0\n\t\tpos=100.000,0.000,-150.000\n\t\tlocked=true\n",
    };
    for (const std::string& document : documents) {
        page.Load(document);
        EXPECT_EQ(Document(page.player), document);
    }
}

// Random furniture scenes: whatever the writer writes, reading it and writing again gives the same bytes.
TEST(OrvWriter, WritingIsAFixedPointAfterOneCycle)
{
    std::mt19937 random(44);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 40; ++round) {
        LocalPage page;
        std::string document = "//ORV file v1.00\nnofile=3\nnoobj=3\nnoatr=3\n";
        for (const char* name : {"furn_a.kub", "furn_b.kub", "furn_c.kub"}) {
            document += page.File(name) + "\tobjid=0\n";
            if (pick(2)) document += "\t\tgroup=" + std::to_string(pick(2)) + "\n";
            document += "\t\tpos=" + std::to_string(pick(4000) / 7.0) + ",0," + std::to_string(-pick(3000) / 3.0) +
                        "\n\t\trot=0," + std::to_string(pick(3600) / 10.0) + ",0\n";
            if (pick(2)) document += "\t\tscl=" + std::to_string(0.5 + pick(100) / 37.0) + ",1,1\n";
            if (pick(3) == 0) document += "\t\tlocked=true\n";
            if (pick(3) == 0) document += "\t\tometadata=a:b\n\t\tosimid=c\n";
            document += "\t\tatrname=\"Wood\"\n";
            if (pick(2)) document += "\t\t\tcol=" + std::to_string(pick(256)) + ",7," + std::to_string(pick(256)) + "\n";
            if (pick(2)) document += "\t\t\ttrn=" + std::to_string(pick(101)) + "\n";
            if (pick(2)) document += "\t\t\tbri=" + std::to_string(pick(200)) + "\n";
        }
        page.Load(document);
        const std::string first = Document(page.player);
        page.Load(first);
        EXPECT_EQ(Document(page.player), first) << "round " << round << " from\n" << document;
    }
}

} // namespace
