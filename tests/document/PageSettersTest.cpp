// The page's setters: texture paths renamed, material parts put into a new sequence or taken out of theirs, group
// metadata; texts of the wrong form change nothing.

#include <gtest/gtest.h>

#include "RecordSceneFixture.h"

namespace
{

TEST(UpdateFilePath, RenamesTheFirstSceneTextureOfThatNameAndTheBackdropWithIt)
{
    TestPlayer p;
    Texture* panel = p.textures.Add("/a/tex.jpg", true);
    Texture* first = p.textures.Add("/a/tex.jpg", false);
    Texture* other = p.textures.Add("/a/other.jpg", false);
    p.sceneDraw.backdropFile = "/a/tex.jpg";
    p.UpdateFilePath(R"([{"from":"/a/tex.jpg","to":"/b/new.jpg"},{"from":"/a/none.jpg","to":"/x.jpg"},7,{"to":"/y"}])");
    EXPECT_EQ(panel->title, "/a/tex.jpg") << "a control-panel picture keeps its name";
    EXPECT_EQ(first->title, "/b/new.jpg");
    EXPECT_EQ(other->title, "/a/other.jpg");
    EXPECT_EQ(p.sceneDraw.backdropFile, "/b/new.jpg");
    p.UpdateFilePath(R"([{"from":"/a/other.jpg","to":"/c.jpg"})");
    EXPECT_EQ(other->title, "/a/other.jpg") << "a text that does not parse changes nothing";
    p.UpdateFilePath(nullptr);
    p.UpdateFilePath(R"({"from":"/a/other.jpg","to":"/c.jpg"})");
    EXPECT_EQ(other->title, "/a/other.jpg") << "no array";
}

// Slot 0 "pillar_x" and slot 1 "shelf" in file 0, each with parts a and b; slot 2 a deleted model; slot 3 a clone.
struct SequenceScene : RecordScene {
    SequenceScene()
    {
        AddFile("pillar", 1);
        std::strcpy(Model(0)->name, "pillar_x");
        AddFile("shelf", 2);
        Model(2)->deleted = 1;
        AddClone(1, 2, 1);
        for (int32_t slot : {0, 1, 2})
            GiveParts(slot, {"a", "b", "a"});
        for (int32_t slot : {0, 1, 2})
            for (int part = 0; part < 3; ++part)
                Model(slot)->attributes[part].sequence = 9;
        p.records.sequences.resize(3);
    }
    int32_t Sequence(int32_t slot, int part) { return Model(slot)->attributes[part].sequence; }
};

TEST(SetSequence, EntriesOfTwoOrMoreMembersMakeANewSequenceAndOneTakesItsPartsOut)
{
    struct Case {
        const char* name;
        const char* text;
        int32_t pillarA, pillarB, shelfA; // sequences of slot 0 parts a and b, slot 1 part a; 9 unchanged
        size_t tableAfter;
    };
    const Case cases[] = {
        {"one entry takes its part out", R"([{"index":1,"name":"a"}])", 9, 9, -1, 3},
        {"two models make a new sequence", R"([{"index":0,"name":"a"},{"index":1,"name":"a"}])", 3, 9, 3, 4},
        {"two parts of one pillar one after the other count once", R"([{"index":0,"name":"a"},{"index":0,"name":"b"}])",
         -1, -1, 9, 3},
        {"two parts of a shelf count twice", R"([{"index":1,"name":"a"},{"index":1,"name":"b"}])", 9, 9, 3, 4},
        {"a deleted model, a clone, an empty slot and bad entries count nothing",
         R"([{"index":2,"name":"a"},{"index":3,"name":"a"},{"index":77,"name":"a"},{"name":"a"},5,{"index":-2}])", 9, 9,
         9, 3},
        {"a -1 entry names every model of the first file", R"([{"index":-1,"name":"b"},{"index":1,"name":"b"}])", 9, 3,
         9, 4},
        {"no array", R"({"index":1,"name":"a"})", 9, 9, 9, 3},
        {"no JSON", R"([{"index":1,)", 9, 9, 9, 3},
    };
    for (const Case& c : cases) {
        SequenceScene s;
        s.p.ScriptSetSequence(c.text);
        EXPECT_EQ(s.Sequence(0, 0), c.pillarA) << c.name;
        EXPECT_EQ(s.Sequence(0, 1), c.pillarB) << c.name;
        EXPECT_EQ(s.Sequence(1, 0), c.shelfA) << c.name;
        EXPECT_EQ(s.Sequence(1, 2), 9) << c.name << ": only the first part of a name";
        EXPECT_EQ(s.Sequence(2, 0), 9) << c.name << ": the deleted model";
        EXPECT_EQ(s.p.records.sequences.size(), c.tableAfter) << c.name;
    }
}

TEST(SetSequence, NothingWithoutALoadedFileOrAText)
{
    SequenceScene s;
    s.p.ScriptSetSequence(nullptr);
    s.p.scene.files.clear();
    s.p.ScriptSetSequence(R"([{"index":0,"name":"a"},{"index":1,"name":"a"}])");
    EXPECT_EQ(s.Sequence(0, 0), 9);
    EXPECT_EQ(s.p.records.sequences.size(), 3u);
}

TEST(SetGrpData, TextsOfTheWrongFormChangeNothing)
{
    RecordScene s;
    s.AddFile("furn", 1);
    s.p.scene.files[0].metadata = "kept";
    for (const char* text : {"", "[", "{}", "[1,\"x\",{\"meta\":\"m\"},{\"index\":99,\"meta\":\"m\"}]",
                             "[{\"index\":-1,\"meta\":\"m\"}]"})
        s.p.SetGrpData(text);
    s.p.SetGrpData(nullptr);
    EXPECT_EQ(s.p.scene.files[0].metadata, "kept");
}

} // namespace
