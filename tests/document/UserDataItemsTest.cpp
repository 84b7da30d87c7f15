// User data items: the page's named texts, kept in list order, carried by documents one line each. CR and LF
// never reach a document line, and names the document reads as structure are refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Document/UserDataItems.h"
#include "TestPlayer.h"

namespace
{

std::string Get(CQenPlyr& p, const char* name)
{
    char* text = nullptr;
    p.GetMyChunk(name, &text);
    const std::string value = text ? text : "<null>";
    delete[] text;
    return value;
}

std::string Lines(const CQenPlyr& p)
{
    std::string out;
    AppendItemLines(p.records.chunks, out);
    return out;
}

TEST(UserDataItems, SetReplacesInPlaceAndAnEmptyValueRemoves)
{
    TestPlayer p;
    p.SetMyChunk("a", "1");
    p.SetMyChunk("b", "2");
    p.SetMyChunk("a", "3");
    EXPECT_EQ(Lines(p), "a=3\nb=2\n");
    p.SetMyChunk("a", "");
    p.SetMyChunk("none", nullptr);
    p.SetMyChunk("", "x");
    p.SetMyChunk(nullptr, "x");
    EXPECT_EQ(Lines(p), "b=2\n");
    for (const char* name : {"B", "none", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(Get(p, name), "") << (name ? name : "null");
    EXPECT_EQ(Get(p, "b"), "2");
    p.ResetMyChunk();
    EXPECT_EQ(Lines(p), "");
}

TEST(UserDataItems, LineBreaksBecomeBlanksOnTheWayInAndOut)
{
    TestPlayer p;
    p.SetMyChunk("two\r\nlines", "v1\nnofile=99\r");
    EXPECT_EQ(Get(p, "two\r\nlines"), "v1 nofile=99 ");
    EXPECT_EQ(Get(p, "two  lines"), "v1 nofile=99 ");
    EXPECT_EQ(Lines(p), "two  lines=v1 nofile=99 \n");
    // Items put in the list some other way are written on one line all the same.
    p.records.chunks.emplace_back("k\n", "a\rb");
    EXPECT_EQ(Lines(p), "two  lines=v1 nofile=99 \nk =a b\n");
}

TEST(UserDataItems, NamesTheDocumentReadsAsStructureAreRefused)
{
    TestPlayer p;
    for (const char* name : {"nofile", "noobj", "noatr", "filename", "generate", "zupname", "orvid", "playedanim",
                             "objid", "group", "towall", "pos", "holes", "atrname", "tex", "remapped", "sequence",
                             "//ORV file v1.99", "\nnofile", "nofile x", "\tobjid", " =", "\"\""})
        p.SetMyChunk(name, "1");
    EXPECT_EQ(Lines(p), "");
    for (const char* name : {"viewmode", "camerainfo", "noFile", "files", "//comment", "my_key"})
        p.SetMyChunk(name, "1");
    EXPECT_EQ(Lines(p), "viewmode=1\ncamerainfo=1\nnoFile=1\nfiles=1\n//comment=1\nmy_key=1\n");
}

TEST(UserDataItems, ADocumentBringsItsItemsAndKeepsTwoOfOneName)
{
    TestPlayer p;
    p.SetDocumentBase("http://page.example/");
    std::string text = "//ORV file v1.00\nk=1\nk=2\nbare\ncr=a\rb\nviewmode=1\nnofile=0\nnoobj=0\nnoatr=0\n";
    ASSERT_EQ(p.ParseSceneInfo(text.data()), 0);
    EXPECT_EQ(Lines(p), "k=1\nk=2\ncr=a b\n");
    EXPECT_EQ(Get(p, "k"), "1");
    p.SetMyChunk("k", "");
    EXPECT_EQ(Get(p, "k"), "2");
}

} // namespace
