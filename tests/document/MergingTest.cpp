// Merging furniture into a room: the merge text composed from a page's document and furniture blocks, the room and
// fixture entries of an added document removed with their records renumbered, and the scene's furniture written
// for the next room.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordSceneFixture.h"

namespace
{

std::string Composed(CQenPlyr& p, const char* document, const char* furniture)
{
    p.SetFurnInfo(document, furniture);
    return p.load.pendingMergeText;
}

// ---- SetFurnInfo ----

TEST(SetFurnInfo, KeepsTheDocumentsFurnitureAfterThePagesBlocks)
{
    RecordScene s;
    const char* document = "//ORV file v1.02\n"
                           "viewmode=1\n"
                           "nofile=3\nnoobj=2\nnoatr=0\n"
                           "filename=\"\"\n\tmadori=1\n\tpoints=\"1,2\"\n"
                           "filename=\"wnd_a.kub\"\n\tobjid=0\n"
                           "filename=\"furn_chair.kub\"\n\tobjid=0\n";
    const char* furniture = "filename=\"furn_table.kub\"\n\tobjid=0\n";
    EXPECT_EQ(Composed(s.p, document, furniture), "//ORV file v1.02\n"
                                                  "viewmode=1\n"
                                                  "nofile=2\nnoobj=2\nnoatr=0\n"
                                                  "filename=\"furn_table.kub\"\n\tobjid=0\n"
                                                  "filename=\"furn_chair.kub\"\n\tobjid=0\n");
}

TEST(SetFurnInfo, WhichBlocksOfTheDocumentStay)
{
    struct Case {
        const char* name;
        const char* value;
        bool kept;
    };
    const Case cases[] = {
        {"a window by prefix", "\"win2_x.kub\"", false},
        {"a covering known only here", "\"shade_a.kub\"", false},
        {"an infix anywhere", "\"room_hakidashi_2.kub\"", false},
        {"a fixture in a folder", "\"http://h/p/door_c.kub\"", false},
        {"a prefix in another case", "\"Wnd_a.kub\"", true},
        {"furniture named after a window", "\"furn_wnd_a.kub\"", true},
        {"without quotes", "furn_b.kub", true},
        {"only quotes", "\"\"\"\"", false},
    };
    for (const Case& c : cases) {
        RecordScene s;
        const std::string document = std::string("//ORV file v1.02\nnofile=2\nnoobj=2\nnoatr=1\n") +
                                     "filename=\"\"\n\tobjid=0\n" + "filename=" + c.value +
                                     "\n\tobjid=0\n\tatrname=a\n";
        const std::string expected =
            c.kept ? std::string("//ORV file v1.02\nnofile=1\nnoobj=1\nnoatr=1\nfilename=") + c.value +
                         "\n\tobjid=0\n\tatrname=a\n"
                   : "//ORV file v1.02\nnofile=0\nnoobj=0\nnoatr=0\n";
        EXPECT_EQ(Composed(s.p, document.c_str(), ""), expected) << c.name;
    }
}

TEST(SetFurnInfo, TheFirstFileBlockIsTheRoomWhateverItsName)
{
    RecordScene s;
    EXPECT_EQ(Composed(s.p, "//h\nnofile=1\nfilename=furn_a.kub\n\tobjid=0\nfilename=furn_b.kub\n", nullptr),
              "//h\nnofile=1\nnoobj=0\nnoatr=0\nfilename=furn_b.kub\n");
}

TEST(SetFurnInfo, WithoutADocumentTheHeaderCarriesTheDocumentVersion)
{
    RecordScene s;
    s.p.docs.orvversion = 2;
    const char* furniture = "filename=furn_a.kub\n\tobjid=0\n\n\tatrname=x\nfilename=furn_b.kub\n\tobjid=0\n";
    const std::string blocks = "filename=furn_a.kub\n\tobjid=0\n\n\tatrname=x\nfilename=furn_b.kub\n\tobjid=0\n";
    for (const char* document : {static_cast<const char*>(nullptr), ""})
        EXPECT_EQ(Composed(s.p, document, furniture), "//ORV file v1.02\nnofile=2\nnoobj=2\nnoatr=1\n" + blocks)
            << "empty lines inside the furniture blocks are copied";
}

TEST(SetFurnInfo, ADocumentWithoutCountLineGivesNoMergeText)
{
    RecordScene s;
    s.p.load.pendingMergeText = "an earlier merge text";
    EXPECT_EQ(Composed(s.p, "//ORV file v1.02\nfilename=\"\"\nfilename=furn_a.kub\n", "filename=furn_b.kub\n"), "");
    EXPECT_EQ(Composed(s.p, "nofile=1\nfilename=\"\"\n", "filename=furn_b.kub\n"), "")
        << "the header line never serves as the count line";
}

TEST(SetFurnInfo, LinesOutsideTheBlocks)
{
    RecordScene s;
    // Count lines of the document are recounted; its lines between them and the first block, the furniture text's
    // lines before its first block and the document's empty lines among its blocks are not copied.
    const char* document = "//h\nmychunk=a\nnofile=9\nnoobj=9\nnoatr=9\nstray=1\n"
                           "filename=\"\"\n\troom=1\n\nfilename=furn_c.kub\n\n\tobjid=0\r\n";
    const char* furniture = "comment\nfilename=furn_a.kub\n\tobjid=0\n";
    EXPECT_EQ(Composed(s.p, document, furniture), "//h\nmychunk=a\nnofile=2\nnoobj=2\nnoatr=0\n"
                                                  "filename=furn_a.kub\n\tobjid=0\n"
                                                  "filename=furn_c.kub\n\tobjid=0\r\n");
}

TEST(SetFurnInfo, KeysAreReadAfterLeadingBlanksUpToTheFirstEquals)
{
    RecordScene s;
    // Counted: an indented filename line, one without a value, an objid line with "=" in its value. Not counted:
    // a key with a blank before its "=", and longer or shorter words.
    const char* furniture = "\t filename=furn_a.kub\nfilename\n objid=a=b\nfilename =x\nfilenames=x\nobjids=1\n"
                            "atrnam=1\natrname\r\n";
    EXPECT_EQ(Composed(s.p, nullptr, furniture), std::string("//ORV file v1.00\nnofile=2\nnoobj=1\nnoatr=0\n") +
                                                     furniture);
}

// ---- RemoveRoomAndFixtures ----

TEST(RemoveRoomAndFixtures, KeepsTheFurnitureEntriesAndRenumbersTheirRecords)
{
    RecordScene s;
    for (const char* name : {"", "http://h/wnd_a.kub", "/d/furn_b.kub", "door_c.kub", "furn_d.kub"}) {
        KUBDATA file;
        file.fileName = name;
        s.p.scene.files.push_back(file);
    }
    for (int32_t file = 0; file < 5; ++file) {
        OBJDATA object;
        object.fileIndex = file;
        object.objectId = 0;
        s.p.records.objParams.push_back(object);
        ATRDATA part;
        part.fileIndex = file;
        part.objectId = 0;
        s.p.records.atrParams.push_back(part);
    }
    ATRDATA orphan; // a part record of file 4 without an object record for its object
    orphan.fileIndex = 4;
    orphan.objectId = 5;
    s.p.records.atrParams.push_back(orphan);

    s.p.RemoveRoomAndFixtures(1);
    std::vector<std::string> names;
    for (const KUBDATA& f : s.p.scene.files)
        names.push_back(f.fileName);
    EXPECT_EQ(names, (std::vector<std::string>{"", "/d/furn_b.kub", "furn_d.kub"}));
    const int32_t expected[5] = {0, -1, 1, -1, 2};
    for (int32_t file = 0; file < 5; ++file) {
        EXPECT_EQ(s.p.records.objParams[file].fileIndex, expected[file]) << "object record of file " << file;
        EXPECT_EQ(s.p.records.atrParams[file].fileIndex, expected[file]) << "part record of file " << file;
    }
    EXPECT_EQ(s.p.records.atrParams[5].fileIndex, 4) << "renumbered only through an object record";

    s.p.RemoveRoomAndFixtures(3);
    s.p.RemoveRoomAndFixtures(-1); // the room entry at 0 goes; the rest is furniture
    EXPECT_EQ(s.p.scene.files.size(), 2u);
}

// ---- MergeToRoom ----

// These hold with the Orv writer that is built: the text kept is the text the writer answers for the marked scene.
TEST(MergeToRoom, MarksTheRoomAndKeepsTheWrittenSceneForTheNextRoom)
{
    RecordScene s;
    s.AddFile("room", 2);   // slots 0, 1
    s.AddClone(0, 2, 2);    // slot 2: a clone of the fixture below
    s.AddFile("wnd_a", 1);  // slot 3
    s.AddFile("furn_b", 1); // slot 4
    s.AddFile("wnd_c", 1);  // slot 5: after the first furniture
    s.p.objects.ReAllocate(s.p.objects.Size() + 1);
    s.p.objects.AddLight(0, 3);
    // The clone in slot 2 draws the model in slot 3.
    static_cast<kubClone*>(s.p.objects.FindByIndex(2))->source = s.Model(3);
    std::strncpy(s.Model(4)->name, "furn_b", sizeof s.Model(4)->name);
    s.p.load.pendingMergeText = "stale";

    s.p.MergeToRoom("/rooms/next.kub", "/rooms/next.zup");

    const uint32_t marked[] = {1, 1, 0, 1, 0, 0, 0};
    for (int32_t slot = 0; slot < 7; ++slot)
        EXPECT_EQ(s.p.objects.FindByIndex(slot)->deleted, marked[slot]) << "slot " << slot;
    char* written = nullptr;
    s.p.GetSceneInfo(&written);
    std::unique_ptr<char[]> owned(written);
    EXPECT_EQ(s.p.load.pendingMergeText, written) << "the writer's answer for the marked scene";
    EXPECT_EQ(s.p.load.reloadPending, 1);
    EXPECT_EQ(s.p.load.reloadUrl, "/rooms/next.kub");
    EXPECT_EQ(s.p.load.pendingZupUrl, "/rooms/next.zup");
}

TEST(MergeToRoom, ASceneThatStartsWithFurnitureKeepsEverything)
{
    RecordScene s;
    s.AddFile("furn_a", 1);
    s.AddFile("room", 1);
    std::strncpy(s.Model(0)->name, "furn_a", sizeof s.Model(0)->name);
    s.p.MergeToRoom("r.kub", nullptr);
    EXPECT_EQ(s.Model(0)->deleted, 0u);
    EXPECT_EQ(s.Model(1)->deleted, 0u);
    EXPECT_EQ(s.p.load.reloadPending, 1);
}

} // namespace
