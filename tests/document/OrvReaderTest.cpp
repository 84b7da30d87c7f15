// The Orv document reader on a page from the web, where a document only fills the record tables: versions, the
// key table with its value forms and defaults, user data items, file names, and hostile documents.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FakeThreeDLib.h"
#include "LoadTestPlayer.h"

namespace
{

constexpr int32_t kFailed = static_cast<int32_t>(0x80000008u);

struct Page : WebPageRig {
    Page()
    {
        player.renderer = new FakeThreeDLib;
        player.SetProperty("onorvversionerror", "versionError");
        player.SetProperty("onerrorloadingdata", "failed");
        player.load.localLoad = 0;
        player.load.baseDirectory = "http://example.test/docs/";
    }
    int32_t Parse(const std::string& text)
    {
        std::vector<char> copy(text.begin(), text.end());
        copy.push_back('\0');
        return player.ParseSceneInfo(copy.data());
    }
    const OBJDATA& Object(size_t i) const { return player.records.objParams.at(i); }
    const ATRDATA& Part(size_t i) const { return player.records.atrParams.at(i); }
    const KUBDATA& File(size_t i) const { return player.scene.files.at(i); }
};

// One file with one object of one part, around the given object and part lines.
std::string OneObject(const std::string& objectLines, const std::string& partLines = "")
{
    return "//ORV file v1.00\nnofile=1\nnoobj=1\nnoatr=1\nfilename=\"furn_a.kub\"\n\tobjid=3\n" + objectLines +
           "\t\tatrname=\"seat\"\n" + partLines;
}

bool Equal(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// ---- Versions ----

TEST(OrvReader, AHeaderNewerThanThePageAllowsIsRefusedWithTheVersionEvent)
{
    struct Case {
        const char* name;
        const char* header;
        int32_t orvversion;
        bool accepted;
        int32_t minor;
    };
    const Case cases[] = {
        {"1.00 by default", "//ORV file v1.00", 0, true, 0},
        {"1.02 with orvversion 2", "//ORV file v1.02", 2, true, 2},
        {"1.02 with orvversion 1", "//ORV file v1.02", 1, false, 2},
        {"1.03 with orvversion 2", "//ORV file v1.03", 2, false, 3},
        {"a version beyond any int reads as none", "//ORV file v1e300", 0, true, -100},
        {"no number", "//ORV file vX", 0, true, -100},
    };
    for (const Case& c : cases) {
        Page page;
        page.player.docs.orvversion = c.orvversion;
        const int32_t result = page.Parse(std::string(c.header) + "\nnoobj=1\nfilename=\"a.kub\"\n\tobjid=0\n");
        EXPECT_EQ(result, c.accepted ? 0 : kFailed) << c.name;
        EXPECT_EQ(page.player.records.orvMinor, c.minor) << c.name;
        EXPECT_EQ(page.player.records.objParams.size(), c.accepted ? 1u : 0u) << c.name;
        const auto urls = page.player.Urls();
        const bool fired = !urls.empty() && urls.back().find("versionError(") != std::string::npos;
        EXPECT_EQ(fired, !c.accepted) << c.name;
    }
    Page page;
    page.player.docs.orvversion = 2;
    page.Parse("//ORV file v1.03\n");
    EXPECT_EQ(page.player.Urls().back(), "javascript:versionError(1.030000)");
}

TEST(OrvReader, ADocumentWithoutAHeaderKeepsTheMinorVersion)
{
    Page page;
    page.player.records.orvMinor = 7;
    EXPECT_EQ(page.Parse("nofile=1\nfilename=\"a.kub\"\n"), 0);
    EXPECT_EQ(page.player.records.orvMinor, 7);
    EXPECT_EQ(page.Parse(""), kFailed);
    EXPECT_EQ(page.player.ParseSceneInfo(nullptr), kFailed);
}

// ---- Keys and values ----

TEST(OrvReader, ObjectKeysTakeTheirValuesAndDefaults)
{
    struct Case {
        const char* name;
        const char* lines;
        _D3DVECTOR position, rotation, scale;
        int32_t deleted, locked, collision, group, towall;
    };
    const Case cases[] = {
        {"nothing given", "", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0, 0, 1, -1, -1},
        {"all given",
         "\t\tpos=1.5,2,-3\n\t\trot=0,90,0\n\t\tscl=2,2,2\n\t\tdeleted=true\n\t\tlocked=TRUE\n\t\tcollision=false\n"
         "\t\tgroup=4\n\t\ttowall=2\n",
         {1.5f, 2, -3},
         {0, 90, 0},
         {2, 2, 2},
         1,
         1,
         0,
         4,
         2},
        {"missing items read 0, a scale item too",
         "\t\tpos=1,2\n\t\tscl=2\n",
         {1, 2, 0},
         {0, 0, 0},
         {2, 0, 0},
         0,
         0,
         1,
         -1,
         -1},
        {"NaN in any case reads 0", "\t\tpos=NaN,nan,3\n", {0, 0, 3}, {0, 0, 0}, {1, 1, 1}, 0, 0, 1, -1, -1},
        {"infinite and out-of-range numbers read 0",
         "\t\tpos=inf,1e39,-1e400\n\t\tgroup=99999999999\n",
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         0,
         0,
         1,
         0,
         -1},
        {"a boolean is only true", "\t\tdeleted=1\n\t\tlocked=yes\n", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0, 0, 1, -1, -1},
        {"empty group and wall store 0", "\t\tgroup=\n\t\ttowall=\n", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0, 0, 1, 0, 0},
        {"strtok skips empty items", "\t\tpos=1,,3\n", {1, 3, 0}, {0, 0, 0}, {1, 1, 1}, 0, 0, 1, -1, -1},
        {"a hexadecimal number reads as atof reads it",
         "\t\tpos=0x10,+2,-0\n",
         {16, 2, 0},
         {0, 0, 0},
         {1, 1, 1},
         0,
         0,
         1,
         -1,
         -1},
    };
    for (const Case& c : cases) {
        Page page;
        ASSERT_EQ(page.Parse(OneObject(c.lines)), 0) << c.name;
        const OBJDATA& o = page.Object(0);
        EXPECT_EQ(o.fileIndex, 0) << c.name;
        EXPECT_EQ(o.objectId, 3) << c.name;
        EXPECT_TRUE(Equal(o.position, c.position)) << c.name;
        EXPECT_TRUE(Equal(o.rotation, c.rotation)) << c.name;
        EXPECT_TRUE(Equal(o.scale, c.scale)) << c.name;
        EXPECT_EQ(o.deleted, c.deleted) << c.name;
        EXPECT_EQ(o.locked, c.locked) << c.name;
        EXPECT_EQ(o.collision, c.collision) << c.name;
        EXPECT_EQ(o.group, c.group) << c.name;
        EXPECT_EQ(o.towall, c.towall) << c.name;
    }
}

TEST(OrvReader, PartKeysMarkWhatChanged)
{
    Page page;
    ASSERT_EQ(
        page.Parse(OneObject("", "\t\t\ttex=\"\"\n\t\t\tbmp=\"bump.jpg\"\n\t\t\tbmpyom=\"pack.zup\"\n"
                                 "\t\t\tcol=255,128,1\n\t\t\tamb=300,-1\n\t\t\tgls=\n\t\t\ttrn=40\n\t\t\tbri=257\n"
                                 "\t\t\tremapped\n\t\t\tsequence=5\n\t\t\tametadata=\"a b:c=d\"\n"
                                 "\t\t\tasimid=9\n")),
        0);
    const ATRDATA& a = page.Part(0);
    EXPECT_STREQ(a.name, "seat");
    EXPECT_EQ(a.objectId, 3);
    EXPECT_EQ(a.texChanged, 1) << "empty quotes ask for no texture";
    EXPECT_EQ(a.tex, "");
    EXPECT_EQ(a.bmpChanged, 1);
    EXPECT_EQ(a.bmp, "bump.jpg");
    EXPECT_EQ(a.bmpPackage, "pack.zup");
    EXPECT_EQ(a.ligChanged, 0);
    EXPECT_EQ(a.colorChanged, 1);
    EXPECT_EQ(a.color, 0xFFFF8001u);
    EXPECT_EQ(a.ambientChanged, 1);
    EXPECT_EQ(a.ambient, 0xFF2CFF00u) << "low 8 bits of each item, a missing item 0";
    EXPECT_EQ(a.specularChanged, 0);
    EXPECT_EQ(a.glsChanged, 1) << "a missing value still marks the value changed";
    EXPECT_EQ(a.gls, 0);
    EXPECT_EQ(a.trn, 40);
    EXPECT_EQ(a.bri, 1);
    EXPECT_EQ(a.remapped, 1);
    EXPECT_EQ(a.sequence, 5);
    EXPECT_EQ(a.metadata, "a b:c=d:9");

    Page withValue;
    ASSERT_EQ(withValue.Parse(OneObject("", "\t\t\tremapped=no\n")), 0);
    EXPECT_EQ(withValue.Part(0).remapped, 1);
}

TEST(OrvReader, FileKeysFillTheLoadedFileEntry)
{
    Page page;
    page.player.anim.useplayedanim = 1;
    ASSERT_EQ(page.Parse("//ORV file v1.00\nnofile=3\nnoobj=0\nnoatr=0\n"
                         "filename=\"\"\n\tzupname=\"early.zup\"\n\tgenerate=room2\n\tzupname=\"room.zup\"\n"
                         "\tcamerapos=1,2,3\n\tcamerarot=45\n\tmadorimodule=3\n\tmadoripitch=12\n\ttatamisize=1.5\n"
                         "\twalls2=[{\"pts\":[0,1]}]\n\tpoints2=[[0,0],[1,0]]\n"
                         "filename=\"sub/furn_a.kub\"\n\tmetadata=\"x y=z:w\"\n\tsimid=7\n\tbehavior=2\n\torvid=4\n"
                         "\tplayedanim=0,2\n\tplayedanim=5\n\tgenerate=other\n"
                         "filename=\"http://other.test/b.kub\"\n"),
              0);
    ASSERT_EQ(page.player.scene.files.size(), 3u);
    EXPECT_EQ(page.File(0).kind, 4);
    EXPECT_EQ(page.File(0).packageName, "http://example.test/docs/room.zup");
    EXPECT_EQ(page.player.room.roomPackage, "http://example.test/docs/room.zup") << "only after generate";
    EXPECT_TRUE(Equal(page.player.room.roomCameraPos, {1, 2, 3}));
    EXPECT_EQ(page.player.room.roomCameraRot, 45.0f);
    EXPECT_EQ(page.player.plan.tatamiCount, 3);
    EXPECT_EQ(page.player.plan.tatamiDivisions, 12);
    EXPECT_EQ(page.player.room.tatamisize, 1.5f);
    EXPECT_EQ(page.player.room.room2Walls, "[{\"pts\":[0,1]}]");
    EXPECT_EQ(page.player.room.room2Points, "[[0,0],[1,0]]");
    EXPECT_EQ(page.File(1).fileName, "http://example.test/docs/sub/furn_a.kub");
    EXPECT_EQ(page.File(1).packageName, "http://example.test/docs/sub/furn_a.zup");
    EXPECT_EQ(page.File(1).metadata, "x y=z:w:7");
    EXPECT_EQ(page.File(1).behavior, 2);
    EXPECT_EQ(page.File(1).orvId, 4);
    EXPECT_EQ(page.File(1).playedAnims, (std::vector<int32_t>{0, 2, 5}));
    EXPECT_EQ(page.File(1).kind, 1);
    EXPECT_EQ(page.File(1).loaded, 0) << "the load chain fetches it";
    EXPECT_EQ(page.File(2).fileName, "http://other.test/b.kub");
}

TEST(OrvReader, DocumentKeysSetTheSceneAndTheCameraList)
{
    Page page;
    ASSERT_EQ(page.Parse("//ORV file v1.00\nbackdropdata=http://example.test/plan.png\n"
                         "backdropparam=1,2,NaN,4\ncamerainfo=[{\"pos\":[1,2,3],\"rot\":[0,90,0],\"dist\":5}]\n"
                         "nofile=0\nnoobj=0\nnoatr=0\n"),
              0);
    EXPECT_EQ(page.player.sceneDraw.backdropFile, "http://example.test/plan.png");
    EXPECT_EQ(page.player.sceneDraw.backdropRect[0], 1.0f);
    EXPECT_EQ(page.player.sceneDraw.backdropRect[1], 2.0f);
    EXPECT_EQ(page.player.sceneDraw.backdropScale[0], 0.0f);
    EXPECT_EQ(page.player.sceneDraw.backdropScale[1], 4.0f);
    EXPECT_EQ(page.player.sceneDraw.backdropAngle, 0.0f);
    ASSERT_EQ(page.player.view.cameraHistory.size(), 1u);
    EXPECT_EQ(page.player.view.cameraHistory[0].orbit, 1);
}

TEST(OrvReader, TheDocumentViewModeGoesThroughInnerViewMode)
{
    struct Case {
        const char* name;
        int32_t inner;
        const char* line;
        int32_t expected;
    };
    const Case cases[] = {
        {"innerviewmode unset drops the document's", -1, "viewmode=2\n", -1},
        {"innerviewmode without its flag wins", 0x11, "viewmode=2\n", 1},
        {"with its flag the document's counts", 8, "viewmode=1\n", 1},
        {"with its flag and no document mode", 8 | 2, "", 2},
    };
    for (const Case& c : cases) {
        Page page;
        page.player.camera.innerviewmode = c.inner;
        ASSERT_EQ(page.Parse(std::string("//ORV file v1.00\n") + c.line), 0) << c.name;
        EXPECT_EQ(page.player.view.viewMode, c.expected) << c.name;
    }
}

// ---- User data items ----

TEST(OrvReader, UnknownKeysAtColumnZeroAreUserItemsAndInsideAFileBlockAreDropped)
{
    Page page;
    ASSERT_EQ(page.Parse("//ORV file v1.00\nmyitem=two words\nempty=\nmyitem= again\nviewmode=1\nmetadata=top\n"
                         "nofile=2\nfilename=\"a.kub\"\n\tinside=dropped\n\tmetadata=\"m\"\n\n\tstill=dropped\n"
                         "between=kept \"quoted\"\n\tsimid=late\nfilename=\"b.kub\"\n// a comment=no\n"
                         "\t// an indented comment=no\n"),
              0);
    std::vector<std::string> items;
    for (const MyChunk& chunk : page.player.records.chunks)
        items.push_back(chunk.name + "=" + chunk.value);
    EXPECT_EQ(items, (std::vector<std::string>{"myitem=two words", "myitem= again", "between=kept \"quoted\""}));
    EXPECT_EQ(page.File(0).metadata, "m") << "metadata at column 0 is ignored, an empty line keeps the block";
}

// ---- Line ends and quotes ----

TEST(OrvReader, CrLfLinesReadAsLfLines)
{
    const std::string lf = OneObject("\t\tpos=1,2,3\n\t\tometadata=\"a:b\"\n", "\t\t\ttex=wood.jpg\n") +
                           "\t\tholes=[[1,2,3,4]]\ncamerainfo=[]\nname=value\n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Page a, b;
    ASSERT_EQ(a.Parse(lf), 0);
    ASSERT_EQ(b.Parse(crlf), 0);
    EXPECT_TRUE(Equal(b.Object(0).position, {1, 2, 3}));
    EXPECT_EQ(b.Part(0).tex, "wood.jpg");
    EXPECT_EQ(b.Object(0).holes, "[[1,2,3,4]]");
    ASSERT_EQ(b.player.records.chunks.size(), 1u);
    EXPECT_EQ(b.player.records.chunks[0].value, "value");
    EXPECT_EQ(a.Object(0).metadata, b.Object(0).metadata);
    // Only the CR before the LF goes; the others stay in the item's value as blanks, so it keeps to one line.
    Page c;
    ASSERT_EQ(c.Parse("name=a\rb\r\r\n"), 0);
    EXPECT_EQ(c.player.records.chunks.at(0).value, "a b ");
}

TEST(OrvReader, AQuoteOrApostropheEndsAValue)
{
    Page page;
    ASSERT_EQ(page.Parse(OneObject("\t\tometadata=\"it's:here\"\n")), 0);
    EXPECT_EQ(page.Object(0).metadata, "it");
}

// ---- Hostile documents ----

TEST(OrvReader, CountsCapTheTablesAndNeverReserveThem)
{
    struct Case {
        const char* name;
        const char* counts;
        size_t files, objects, parts;
    };
    const Case cases[] = {
        {"exact", "nofile=2\nnoobj=2\nnoatr=2\n", 2, 2, 2},
        {"fewer than the blocks", "nofile=1\nnoobj=1\nnoatr=1\n", 1, 1, 1},
        {"negative", "nofile=-5\nnoobj=-1\nnoatr=-2147483648\n", 0, 0, 0},
        {"huge", "nofile=2147483647\nnoobj=2147483647\nnoatr=2147483647\n", 2, 2, 2},
        {"missing", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        Page page;
        const std::string blocks = "filename=\"a.kub\"\n\tobjid=0\n\t\tpos=1,1,1\n\t\tatrname=\"p\"\n\t\t\ttrn=5\n"
                                   "filename=\"b.kub\"\n\tobjid=1\n\t\tpos=2,2,2\n\t\tatrname=\"q\"\n\t\t\ttrn=6\n";
        ASSERT_EQ(page.Parse(std::string("//ORV file v1.00\n") + c.counts + blocks), 0) << c.name;
        EXPECT_EQ(page.player.scene.files.size(), c.files) << c.name;
        EXPECT_EQ(page.player.records.objParams.size(), c.objects) << c.name;
        EXPECT_EQ(page.player.records.atrParams.size(), c.parts) << c.name;
        EXPECT_LE(page.player.records.objParams.capacity(), 2u) << c.name;
        EXPECT_LE(page.player.records.atrParams.capacity(), 2u) << c.name;
        if (c.objects == 1) {
            EXPECT_TRUE(Equal(page.Object(0).position, {1, 1, 1})) << c.name << ": keys of a dropped block";
            EXPECT_EQ(page.Part(0).trn, 5) << c.name;
        }
    }
}

TEST(OrvReader, KeysWithNoRecordOpenAreDropped)
{
    Page page;
    ASSERT_EQ(page.Parse("//ORV file v1.00\nnofile=1\nnoobj=1\nnoatr=2\nzupname=\"x.zup\"\ngenerate=room2\n"
                         "\tpos=1,2,3\n\ttex=\"early.jpg\"\n\tatrname=\"before\"\nfilename=\"a.kub\"\n\tobjid=0\n"
                         "\t\tatrname=\"after\"\n"),
              0);
    EXPECT_EQ(page.File(0).kind, 1);
    EXPECT_TRUE(Equal(page.Object(0).position, {0, 0, 0}));
    ASSERT_EQ(page.player.records.atrParams.size(), 1u) << "a part before any object has no object id";
    EXPECT_STREQ(page.Part(0).name, "after");
    EXPECT_EQ(page.Part(0).tex, "");
}

TEST(OrvReader, APartNameIsCutToItsSlotAtACharacterBoundary)
{
    struct Case {
        const char* name;
        std::string part;
        std::string expected;
    };
    const std::string sjis = "\x83\x65\x81\x5B\x83\x75\x83\x8B"; // four double-byte characters
    const std::string utf8 = "\xE3\x83\x86\xE3\x83\xBC\xE3\x83\x96\xE3\x83\xAB";
    const Case cases[] = {
        {"fits", "fifteen_bytes_x", "fifteen_bytes_x"},
        {"ASCII", "a_part_name_of_twenty", "a_part_name_of_"},
        {"Shift-JIS after an odd prefix", "abcdefg" + sjis + "x", "abcdefg" + sjis.substr(0, 8)},
        {"Shift-JIS after an even prefix", "abcdef" + sjis, "abcdef" + sjis.substr(0, 8)},
        {"UTF-8", "abcd" + utf8, "abcd" + utf8.substr(0, 9)},
    };
    for (const Case& c : cases) {
        Page page;
        ASSERT_EQ(page.Parse("noobj=1\nnoatr=1\nfilename=\"a.kub\"\n\tobjid=0\n\t\tatrname=\"" + c.part + "\"\n"), 0)
            << c.name;
        EXPECT_EQ(std::string(page.Part(0).name), c.expected) << c.name;
        EXPECT_EQ(page.Part(0).name[15], '\0') << c.name;
    }
}

TEST(OrvReader, AWebPagesDocumentNamesNoLocalFile)
{
    Page page;
    ASSERT_EQ(page.Parse("nofile=2\nfilename=\"file:///etc/passwd.kub\"\n\tzupname=\"file:///etc/x.zup\"\n"
                         "filename=\"furn_b.kub\"\n"),
              0);
    EXPECT_EQ(page.File(0).fileName, "");
    EXPECT_EQ(page.File(0).packageName, "");
    EXPECT_EQ(page.File(1).fileName, "http://example.test/docs/furn_b.kub");
    EXPECT_EQ(page.player.CallsOf("Fire_OnErrorLoadingData").size(), 2u);
    EXPECT_EQ(page.player.CallsOf("Fire_OnErrorLoadingData")[0], "Fire_OnErrorLoadingData(515)");
}

TEST(OrvReader, EveryPrefixOfADocumentReadsWithoutFault)
{
    const std::string document =
        "//ORV file v1.00\nitem=value\nbackdropdata=x.png\nbackdropparam=1,2,3,4,5\ncamerainfo=[{\"pos\":[1,2,3]}]\n"
        "viewmode=1\nnofile=2\nnoobj=2\nnoatr=2\nfilename=\"\"\n\tgenerate=room2\n\twalls2=[]\n"
        "filename=\"furn_a.kub\"\n\tmetadata=\"a:b\"\n\tsimid=c\n\tobjid=0\n\t\tpos=1,2,3\n\t\tholes=[[1,2,3,4]]\n"
        "\t\tatrname=\"seat\"\n\t\t\ttex=\"wood.jpg\"\n\t\t\tcol=1,2,3\n\t\t\tremapped\n\tobjid=1\n"
        "\t\tatrname=\"back\"\n\t\t\tgls=50\n";
    Page page;
    for (size_t n = 1; n <= document.size(); ++n) {
        page.player.scene.files.clear();
        EXPECT_EQ(page.Parse(document.substr(0, n)), 0) << n;
    }
    page.player.scene.files.clear();
    ASSERT_EQ(page.Parse(document), 0);
    EXPECT_EQ(page.player.scene.files.size(), 2u);
    EXPECT_EQ(page.player.records.objParams.size(), 2u);
    EXPECT_EQ(page.player.records.atrParams.size(), 2u);
    EXPECT_EQ(page.Part(1).gls, 50);
}

// ---- LoadOrv ----

TEST(OrvReader, LoadOrvReadsOnlyARegularFileOfADocumentsSize)
{
    Page page;
    const std::string folder = page.served.path();
    page.served.Write("plan.orv",
                      kubwriter::Bytes{'n', 'o', 'o', 'b', 'j',  '=',  '1', '\n', 'f', 'i', 'l', 'e', 'n', 'a',
                                       'm', 'e', '=', 'a', '\n', '\t', 'o', 'b',  'j', 'i', 'd', '=', '4'});
    EXPECT_EQ(page.player.LoadOrv((folder + "plan.orv").c_str()), 0);
    ASSERT_EQ(page.player.records.objParams.size(), 1u);
    EXPECT_EQ(page.Object(0).objectId, 4);

    const std::string big = folder + "big.orv";
    FILE* file = std::fopen(big.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fclose(file);
    ASSERT_EQ(truncate(big.c_str(), (64 << 20) + 1), 0); // sparse: nothing is written
    const std::string fifo = folder + "pipe.orv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder + "missing.orv", folder, big, fifo, std::string()})
        EXPECT_EQ(page.player.LoadOrv(path.c_str()), kFailed) << path;
    EXPECT_EQ(page.player.LoadOrv(nullptr), kFailed);
}

} // namespace
