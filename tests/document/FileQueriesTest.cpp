// The page's queries about the loaded files: display names, deleted marks, the lines of GetOrvInfo and the JSON of
// GetOrvInfo2 (which objects and parts it lists, its layout, and texts that would break a hand-made JSON text).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KubJson.h"
#include "RecordSceneFixture.h"

namespace
{

std::string Answer(CQenPlyr& p, void (CQenPlyr::*query)(char**))
{
    // The sentinel is not null, so a query that returns without touching the pointer cannot be
    // read as a null answer.
    char* out = reinterpret_cast<char*>(1); // every query sets it before it writes
    (p.*query)(&out);
    // The answer is taken over with array delete. A null answer becomes "(null)", which keeps it
    // apart from the empty texts the first test expects.
    std::unique_ptr<char[]> owned(out);
    return out ? std::string(out) : std::string("(null)");
}

// A parse failure is reported with the raw text but does not stop the test. The value is then
// returned as it was left.
kubjson::Value OrvInfo2(RecordScene& s)
{
    const std::string text = Answer(s.p, &CQenPlyr::GetOrvInfo2);
    kubjson::Value value;
    EXPECT_TRUE(kubjson::Parse(text, value)) << text;
    return value;
}

// A missing key gives a reference to one static empty array. Callers can then use size() and
// empty() without checking, and a missing "objs" reads as an empty list.
const kubjson::Array& Array(const kubjson::Value& v, const char* key)
{
    static const kubjson::Array none;
    const kubjson::Array* a = kubjson::FindArray(v, key);
    return a ? *a : none;
}

// Starts from "(missing)", so a key that GetString writes nothing for cannot match an expected
// text, not even an empty one.
std::string Text(const kubjson::Value& v, const char* key)
{
    std::string out = "(missing)";
    kubjson::GetString(v, key, out);
    return out;
}

// With no files, the two line-based queries answer an empty text, while GetOrvInfo2 still opens
// and closes its array on separate lines.
TEST(FileQueries, NoLoadedFilesGiveEmptyAnswers)
{
    RecordScene s;
    EXPECT_EQ(Answer(s.p, &CQenPlyr::GetKubNames), "");
    EXPECT_EQ(Answer(s.p, &CQenPlyr::GetOrvInfo), "");
    EXPECT_EQ(Answer(s.p, &CQenPlyr::GetOrvInfo2), "[\n]");
}

TEST(FileQueries, DisplayNamesByQuery)
{
    struct Case {
        const char* name;
        const char* fileName;
        int32_t kind;
        const char* names;    // GetKubNames
        const char* orvInfo;  // GetOrvInfo's name
        const char* orvInfo2; // GetOrvInfo2's filename
    };
    // The tests expect the part after the last slash or backslash, with four characters cut when
    // the name is longer than four. For example, "chair.kub" has nine characters and gives
    // "chair", "ab" stays whole, and "abcd" becomes empty. An unnamed file of kind 2 shows
    // "(madori)" in both info queries, and kind 4 shows "(madori2)" only in GetOrvInfo2.
    const Case cases[] = {
        {"a path", "/data/rooms/chair.kub", 1, "chair", "chair", "chair"},
        {"a URL with a backslash", "http://host/a\\sofa.kub", 1, "sofa", "sofa", "sofa"},
        {"shorter than four characters", "dir/ab", 1, "ab", "ab", "ab"},
        {"exactly four characters", "dir/abcd", 1, "", "", ""},
        {"a string-form room", "", 2, "", "(madori)", "(madori)"},
        {"a JSON-form room", "", 4, "", "", "(madori2)"},
        {"an unnamed scene file", "", 1, "", "", ""},
    };
    for (const Case& c : cases) {
        RecordScene s;
        s.AddFile("x", 1);
        s.p.scene.files[0].fileName = c.fileName;
        s.p.scene.files[0].kind = c.kind;
        EXPECT_EQ(Answer(s.p, &CQenPlyr::GetKubNames), c.names) << c.name;
        // Each GetOrvInfo line is name, metadata and root object, joined by commas and ended by CR
        // LF. Here the metadata is empty and the root object is -1.
        EXPECT_EQ(Answer(s.p, &CQenPlyr::GetOrvInfo), std::string(c.orvInfo) + ",,-1\r\n") << c.name;
        const kubjson::Value files = OrvInfo2(s);
        ASSERT_EQ(kubjson::AsArray(files)->size(), 1u) << c.name;
        EXPECT_EQ(Text(files.get<kubjson::Array>()[0], "filename"), c.orvInfo2) << c.name;
    }
}

// furn_a holds model slot 0 and furn_b holds slots 1 and 2. With both of furn_b's models deleted,
// furn_b is starred in both line queries and flagged deleted in GetOrvInfo2.
TEST(FileQueries, DeletedFilesAreMarkedAndTheirModelsLeftOut)
{
    RecordScene s;
    s.AddFile("furn_a", 1);
    s.AddFile("furn_b", 2);
    s.p.scene.files[0].metadata = "m:1";
    // The root object is the third field of furn_b's GetOrvInfo line.
    s.p.scene.files[1].rootObject = 1;
    s.Model(1)->deleted = 1;
    s.Model(2)->deleted = 1;
    EXPECT_EQ(Answer(s.p, &CQenPlyr::GetKubNames), "furn_a,*furn_b");
    EXPECT_EQ(Answer(s.p, &CQenPlyr::GetOrvInfo), "furn_a,m:1,-1\r\n*furn_b,,1\r\n");
    const kubjson::Value files = OrvInfo2(s);
    const kubjson::Array& list = files.get<kubjson::Array>();
    ASSERT_EQ(list.size(), 2u);
    bool deleted = false;
    EXPECT_TRUE(kubjson::GetBool(list[1], "deleted", deleted) && deleted);
    EXPECT_TRUE(Array(list[1], "objs").empty()) << "no model of a deleted file is listed";
    EXPECT_EQ(Text(list[0], "metadata"), "m:1");
}

TEST(FileQueries, OrvInfo2ListsShownObjectsOnly)
{
    struct Case {
        const char* name;
        void (*change)(kubModel&);
        bool listed;
    };
    // A model is left out when hidden, scaled to zero, placed with a zero first matrix row, or not
    // pickable. Wall parts bring back an unpickable model. A room wall is listed even when it is
    // unpickable and its matrix is degenerate.
    const Case cases[] = {
        {"an ordinary pickable model", [](kubModel&) {}, true},
        {"hidden", [](kubModel& m) { m.visible = 0; }, false},
        {"scaled to nothing", [](kubModel& m) { m.scale = {0, 0, 0}; }, false},
        {"placed with a degenerate matrix", [](kubModel& m) { m.localMatrix._11 = m.localMatrix._12 = m.localMatrix._13 = 0; },
         false},
        {"not pickable", [](kubModel& m) { m.pickable = 0; }, false},
        {"not pickable but with wall parts", [](kubModel& m) { m.pickable = 0, m.hasWallParts = 1; }, true},
        {"a room wall that is not pickable",
         [](kubModel& m) {
             m.pickable = 0;
             m.roomKind = RoomKindWall;
             m.localMatrix._11 = 0;
         },
         true},
    };
    for (const Case& c : cases) {
        RecordScene s;
        s.AddFile("furn_a", 1);
        c.change(*s.Model(0));
        const kubjson::Value files = OrvInfo2(s);
        EXPECT_EQ(Array(files.get<kubjson::Array>()[0], "objs").size(), c.listed ? 1u : 0u) << c.name;
    }
}

// The file has two models, and only the first gets a group, metadata and parts.
TEST(FileQueries, OrvInfo2ObjectAndPartKeys)
{
    RecordScene s;
    s.AddFile("furn_a", 2);
    s.GiveParts(0, {"seat", "leg", "back"});
    kubModel& m = *s.Model(0);
    m.groupId = 3;
    m.metadata = "obj-meta";
    m.attributes[0].metadata = "seat-meta";
    // Only file names reach the filename key, joined by a colon: "/img/sub/tex.jpg" in
    // "/packs/pack.zup" gives "tex.jpg:pack.zup".
    m.attributes[0].textures[kubAttribute::TextureBase] = s.p.textures.Add("/img/sub/tex.jpg", false);
    m.attributes[0].textures[kubAttribute::TextureBase]->packagePath = "/packs/pack.zup";
    m.attributes[2].metadata = "back-meta"; // no texture: no filename line

    const kubjson::Value files = OrvInfo2(s);
    const kubjson::Array& objs = Array(files.get<kubjson::Array>()[0], "objs");
    ASSERT_EQ(objs.size(), 2u);
    int32_t number = -1, group = -1;
    EXPECT_TRUE(kubjson::GetInt(objs[0], "objno", number) && number == 0);
    EXPECT_TRUE(kubjson::GetInt(objs[0], "group", group) && group == 3);
    // Object names are the file name, an underscore and the object's number.
    EXPECT_EQ(Text(objs[0], "objname"), "furn_a_0");
    EXPECT_EQ(Text(objs[0], "metadata"), "obj-meta");
    EXPECT_EQ(kubjson::Find(objs[1], "group"), nullptr) << "group -1 has no line";
    EXPECT_EQ(kubjson::Find(objs[1], "metadata"), nullptr) << "empty metadata has no line";

    const kubjson::Array& parts = Array(objs[0], "atrs");
    // Only parts with metadata are listed.
    ASSERT_EQ(parts.size(), 2u) << "the leg has no metadata";
    EXPECT_EQ(Text(parts[0], "atrname"), "seat");
    EXPECT_EQ(Text(parts[0], "filename"), "tex.jpg:pack.zup");
    EXPECT_EQ(Text(parts[1], "atrname"), "back");
    EXPECT_EQ(kubjson::Find(parts[1], "filename"), nullptr);
}

// The exact text: tab indents, one key per line, and keys in the order filename, deleted,
// metadata, objs. The file's metadata line appears even when empty, unlike an object's, and the
// object here has no metadata line.
TEST(FileQueries, OrvInfo2KeepsItsLayout)
{
    RecordScene s;
    s.AddFile("furn_a", 1);
    s.GiveParts(0, {"p"});
    s.Model(0)->attributes[0].metadata = "x";
    EXPECT_EQ(Answer(s.p, &CQenPlyr::GetOrvInfo2),
              "[\n\t{\n\t\t\"filename\":\"furn_a\",\n\t\t\"deleted\":false,\n\t\t\"metadata\":\"\",\n\t\t\"objs\":[\n"
              "\t\t\t{\n\t\t\t\t\"objno\":0,\n\t\t\t\t\"objname\":\"furn_a_0\",\n\t\t\t\t\"atrs\":[\n"
              "\t\t\t\t\t{\n\t\t\t\t\t\t\"atrname\":\"p\",\n\t\t\t\t\t\t\"metadata\":\"x\"\n\t\t\t\t\t}\n"
              "\t\t\t\t]\n\t\t\t}\n\t\t]\n\t}\n]");
}

// Quotes, backslashes, newlines, tabs and control bytes must survive a parse unchanged, so each
// text has to be escaped when written.
TEST(FileQueries, OrvInfo2EscapesTextsFromFilesAndPages)
{
    RecordScene s;
    s.AddFile("furn_a", 1);
    s.p.scene.files[0].fileName = "/d/say \"hi\"\\x.kub";
    s.p.scene.files[0].metadata = "line\nbreak\ttab";
    s.GiveParts(0, {"p\"q"});
    s.Model(0)->metadata = "{\"k\":1}";
    s.Model(0)->attributes[0].metadata = "\x01";
    const kubjson::Value files = OrvInfo2(s);
    ASSERT_TRUE(kubjson::AsArray(files));
    const kubjson::Value& file = files.get<kubjson::Array>()[0];
    EXPECT_EQ(Text(file, "filename"), "x") << "the backslash starts the file name";
    EXPECT_EQ(Text(file, "metadata"), "line\nbreak\ttab");
    const kubjson::Value& obj = Array(file, "objs")[0];
    EXPECT_EQ(Text(obj, "metadata"), "{\"k\":1}");
    EXPECT_EQ(Text(Array(obj, "atrs")[0], "atrname"), "p\"q");
    EXPECT_EQ(Text(Array(obj, "atrs")[0], "metadata"), "\x01");

    // A quote inside the file name is kept and escaped as well.
    s.p.scene.files[0].fileName = "/d/a\"b.kub";
    EXPECT_EQ(Text(OrvInfo2(s).get<kubjson::Array>()[0], "filename"), "a\"b");
}

// A new element starts each time the run of objects changes file: furn_a, then furn_b, then furn_a
// again. That gives three elements for two files.
TEST(FileQueries, OrvInfo2GivesOneElementPerRunOfAFile)
{
    RecordScene s;
    s.AddFile("furn_a", 1);
    s.AddFile("furn_b", 1);
    s.p.objects.ReAllocate(s.p.objects.Size() + 2);
    s.p.objects.AddModel(0, 1);
    s.p.objects.AddModel(7, 0); // names no loaded file: passed over
    // The light keeps the third run going but is not counted among its objects, so that element
    // lists one object.
    s.p.objects.AddLight(0, 2); // keeps furn_a's second run going without being listed
    const kubjson::Value files = OrvInfo2(s);
    const kubjson::Array& list = files.get<kubjson::Array>();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Text(list[0], "filename"), "furn_a");
    EXPECT_EQ(Text(list[1], "filename"), "furn_b");
    EXPECT_EQ(Text(list[2], "filename"), "furn_a");
    EXPECT_EQ(Array(list[2], "objs").size(), 1u);
}

} // namespace
