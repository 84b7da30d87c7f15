// Sequences that documents bring: a part record's sequence number, and a room part's, make the sequence table grow
// to hold them, so the next document written carries them again, in either document form; a number beyond what a
// document may use is refused, as group numbers are.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Document/DocumentLimits.h"
#include "LocalFurniturePage.h"
#include "RecordSceneFixture.h"

namespace
{

// ---- Part records ----

ATRDATA PartRecord(const char* name, int32_t sequence)
{
    ATRDATA record;
    record.fileIndex = 0;
    record.objectId = 0;
    std::strncpy(record.name, name, sizeof record.name - 1);
    record.sequence = sequence;
    return record;
}

TEST(DocumentSequences, APartRecordsSequenceGrowsTheTableToHoldIt)
{
    struct Case {
        const char* name;
        int32_t sequence;
        size_t tableBefore;
        int32_t partAfter; // 7 is what the part had
        size_t tableAfter;
    };
    const Case cases[] = {
        {"sequence 2 into an empty table", 2, 0, 2, 3},
        {"a number the table holds already", 1, 4, 1, 4},
        {"no sequence line", -1, 2, 7, 2},
        {"a negative number is refused", -5, 2, 7, 2},
        {"the first number past the bound is refused", kMostDocumentSequences, 0, 7, 0},
        {"the largest int is refused", INT32_MAX, 0, 7, 0},
    };
    for (const Case& c : cases) {
        RecordScene s;
        s.AddFile("furn_a", 1);
        s.GiveParts(0, {"glass"});
        s.Model(0)->attributes[0].sequence = 7;
        s.p.records.sequences.resize(c.tableBefore);
        s.p.records.atrParams = {PartRecord("glass", c.sequence)};
        s.p.FixAttribute(0);
        EXPECT_EQ(s.Model(0)->attributes[0].sequence, c.partAfter) << c.name;
        EXPECT_EQ(s.p.records.sequences.size(), c.tableAfter) << c.name;
    }
}

// ---- Round trips ----

// The page, and the part block that puts the Wood part of one of its files into a sequence.
struct LocalPage : LocalFurniturePage {
    std::string Wood(const char* name, int sequence) const
    {
        return File(name) + "\tobjid=0\n\t\tatrname=\"Wood\"\n\t\t\tsequence=" + std::to_string(sequence) + "\n";
    }
};

// Documents of the writer's own form whose parts share sequences: furniture alone, and furniture in a room of
// either form whose own parts belong to sequences too.
struct SequenceDocument {
    const char* name;
    int32_t orvversion;
    std::string (*text)(const LocalPage&);
    bool described; // the JSON scene description holds its sequences too
};

// A room without a texture package still gives its top, base and cut faces the default textures, and writes them.
const std::string kDefaultTop = R"({"spc":"nospec.jpg","tex":"wall_00.jpg"})";
const std::string kDefaultSides =
    R"({"attr":{"b":)" + kDefaultTop +
    R"(,"c":{"bheight":0,"bspc":"nospec.jpg","btex":"wall_00.jpg","spc":"nospec.jpg","tex":"wall_00.jpg"},)"
    R"("f":{"bheight":0,"bspc":"nospec.jpg","btex":"wall_00.jpg","spc":"nospec.jpg","tex":"wall_00.jpg"},)"
    R"("l":{"bheight":0},)";

const SequenceDocument kDocuments[] = {
    {"furniture", 0,
     [](const LocalPage& page) {
         return "//ORV file v1.00\nnofile=3\nnoobj=3\nnoatr=3\n" + page.Wood("furn_a.kub", 0) +
                page.Wood("furn_b.kub", 0) + page.Wood("furn_c.kub", 0);
     },
     true},
    {"a room in the JSON form", 0,
     [](const LocalPage& page) {
         return "//ORV file v1.00\nnofile=2\nnoobj=1\nnoatr=1\nfilename=\"\"\n\tgenerate=room2\n"
                "\tcamerapos=200.000,140.000,290.000\n\tcamerarot=0.000\n\tmadorimodule=0\n\tmadoripitch=10\n"
                "\ttatamisize=1.820\n"
                "\twalls2=[" + kDefaultSides + R"("r":{"bheight":0,"seq":0},"t":)" + kDefaultTop +
                R"(},"height":240,"name":"w0","pts":[0,1],"thick":10,"width":400},)" + kDefaultSides +
                R"("r":{"bheight":20,"bseq":1,"seq":0},"t":)" + kDefaultTop +
                R"(},"height":240,"name":"w1","pts":[1,2],"thick":10,"width":300}])"
                "\n\tfloors2=[{\"name\":\"floor\",\"pts\":[0,1,2],\"ref\":0,\"seq\":1}]\n"
                "\tpoints2=[[0,0],[400,0],[400,300]]\n" +
                page.Wood("furn_a.kub", 1);
     },
     true},
    // Texture names are absolute: the room's texture texts carry the sequences only for parts with a texture.
    {"a room in the string form", 1,
     [](const LocalPage& page) {
         const std::string paper = page.served.path() + "/paper.jpg";
         return "//ORV file v1.01\nnofile=2\nnoobj=1\nnoatr=1\nfilename=\"\"\n\tgenerate=room\n\troomheight=240.000\n"
                "\tcamerapos=200.000,140.000,150.000\n\tcamerarot=0.000\n"
                "\tpoints=0.000,0.000,400.000,0.000,400.000,300.000,0.000,300.000\n"
                "\twalls=0,0,1,1,1,1,2,2,2,2,3,3,3,3,0,0\n\tfloors=0,1,2,3,0\n"
                "\tattrs=w0," +
                paper + ":::::0,,," + "0.000,w1," + paper + ":::::0,," + paper +
                ":::::1,8.000,w2,,,,0.000,"
                "w3,,,,0.000,fl," +
                paper + ":::::1,,0,90,cl,,,0,0\n" + page.Wood("furn_a.kub", 1);
     },
     true},
    // Version 0 writes a string-form room's sequences in part blocks of its model; the JSON scene description
    // holds them only in the texture texts of parts that have a texture.
    {"a room in the string form, version 0", 0,
     [](const LocalPage&) {
         return std::string("//ORV file v1.00\nnofile=1\nnoobj=1\nnoatr=2\nfilename=\"\"\n\tgenerate=room\n"
                            "\troomheight=240.000\n\tcamerapos=200.000,140.000,150.000\n\tcamerarot=0.000\n"
                            "\tpoints=0.000,0.000,400.000,0.000,400.000,300.000,0.000,300.000\n"
                            "\twalls=0,0,1,1,1,1,2,2,2,2,3,3,3,3,0,0\n\tfloors=0,1,2,3,0\n"
                            "\tattrs=w0,,,,0.000,w1,,,,0.000,w2,,,,0.000,w3,,,,0.000,fl,,,0,90,cl,,,0,0\n"
                            "\tobjid=6\n\t\tatrname=\"w1\"\n\t\t\tsequence=0\n\t\tatrname=\"fl\"\n\t\t\tsequence=0\n");
     },
     false},
};

TEST(DocumentSequences, AnOrvDocumentsSequencesAreWrittenAgain)
{
    for (const SequenceDocument& d : kDocuments) {
        LocalPage page;
        page.player.docs.orvversion = d.orvversion;
        const std::string document = d.text(page);
        page.Load(document);
        const std::string written = OrvDocument(page.player);
        EXPECT_EQ(written, document) << d.name;
        page.Load(written);
        EXPECT_EQ(OrvDocument(page.player), written) << d.name;
    }
}

TEST(DocumentSequences, AJsonSceneDescriptionsSequencesAreWrittenAgain)
{
    for (const SequenceDocument& d : kDocuments) {
        if (!d.described) continue;
        LocalPage page;
        page.player.docs.orvversion = d.orvversion;
        page.Load(d.text(page));
        const std::string description = SceneDescription(page.player);
        page.Unmap(description);
        EXPECT_EQ(SceneDescription(page.player), description) << d.name;
        EXPECT_EQ(OrvDocument(page.player), d.text(page)) << d.name;
    }
}

} // namespace
