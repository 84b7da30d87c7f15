// The page's metadata on files, objects and parts: shared file texts, part texts with undo, finding objects by
// their texts and exchanging a text everywhere.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditScene.h"

namespace
{

constexpr int kUndoMetadata = 4 | 16 | 64;

// Takes a new[] text from a getter; "" for null.
std::string Take(char* text)
{
    std::unique_ptr<char[]> owned(text);
    return text ? text : "";
}

std::string MetaByNo(CQenPlyr& p, int32_t index)
{
    char* text = nullptr;
    p.GetMetaDataByNo(index, &text);
    return Take(text);
}

std::string PartMeta(CQenPlyr& p, int32_t index, const char* part)
{
    char* text = nullptr;
    p.GetAttributeMetaData(index, part, &text);
    return Take(text);
}

TEST(Metadata, ObjectsOfOneFileShareItsTextAndUndoRestoresIt)
{
    EditScene s(3, kUndoMetadata);
    s.Model(1)->fileIndex = 0;
    s.p.scene.files[0].metadata = "before";
    s.p.SetMetaDataByNo(0, "sku-42");
    EXPECT_EQ(MetaByNo(s.p, 1), "sku-42");
    EXPECT_EQ(MetaByNo(s.p, 2), "");
    EXPECT_EQ(MetaByNo(s.p, 7), "") << "outside the table";
    s.p.Undo();
    EXPECT_EQ(MetaByNo(s.p, 1), "before");

    s.p.SetMetaDataByNo(9, "x");
    s.p.edit.selected = s.Model(2);
    char* text = nullptr;
    s.p.GetMetaData(&text);
    EXPECT_EQ(text, nullptr) << "a file without metadata answers nothing";
    s.p.ScriptSetMetaData("picked");
    s.p.GetMetaData(&text);
    EXPECT_EQ(Take(text), "picked");
}

TEST(Metadata, PartTextGoesToTheFirstPartOfThatNameOnly)
{
    EditScene s(3, kUndoMetadata);
    for (int i = 0; i < 3; ++i)
        s.GiveParts(i, 2);
    s.Model(0)->deleted = 1;
    s.p.SetAttributeMetaData(-1, "part1", "leg");
    EXPECT_EQ(s.Model(0)->attributes[1].metadata, "") << "deleted objects are skipped";
    EXPECT_EQ(s.Model(1)->attributes[1].metadata, "leg");
    EXPECT_EQ(s.Model(2)->attributes[1].metadata, "");
    EXPECT_EQ(PartMeta(s.p, -1, "part1"), "leg");
    EXPECT_EQ(PartMeta(s.p, 2, "part1"), "");
    EXPECT_EQ(PartMeta(s.p, 1, ""), "");

    s.p.SetAttributeMetaData(2, "part0", "seat");
    EXPECT_EQ(PartMeta(s.p, 2, "part0"), "seat");
    s.p.SetAttributeMetaData(5, "part0", "nowhere");
    s.p.Undo();
    EXPECT_EQ(PartMeta(s.p, 2, "part0"), "") << "undone";
}

TEST(Metadata, FindingAnObjectSkipsScaledAwayAndHiddenOnes)
{
    EditScene s(4);
    for (int i = 0; i < 4; ++i)
        s.Model(i)->metadata = "tag";
    s.Model(0)->scale = {0, 0, 0};
    s.Model(1)->visible = 0;
    s.Model(2)->pickable = 0;
    int32_t index = 0;
    s.p.GetObjectNoFromMetaData("tag", &index);
    EXPECT_EQ(index, 3);
    s.p.scene.files[0].metadata = "filetag";
    s.Model(0)->scale = {1, 1, 1};
    s.p.GetObjectNoFromMetaData("filetag", &index);
    EXPECT_EQ(index, 0) << "the file's text finds it too";
    s.p.GetObjectNoFromMetaData("", &index);
    EXPECT_EQ(index, -1);
}

TEST(Metadata, ExchangeReplacesExactTextsAtEveryLevel)
{
    EditScene s(2);
    s.GiveParts(0, 1);
    s.Model(0)->metadata = "red";
    s.p.scene.files[0].metadata = "red";
    s.Model(0)->attributes[0].metadata = "red";
    s.Model(1)->metadata = "redder";
    s.p.ExchangeMetaData("red", "blue");
    EXPECT_EQ(s.Model(0)->metadata, "blue");
    EXPECT_EQ(s.p.scene.files[0].metadata, "blue");
    EXPECT_EQ(s.Model(0)->attributes[0].metadata, "blue");
    EXPECT_EQ(s.Model(1)->metadata, "redder");
}

TEST(Metadata, PreSetKeepsTheTextForTheNextFile)
{
    EditScene s(0);
    s.p.PreSetMetaData("next");
    EXPECT_EQ(s.p.placement.pendingMetadata, "next");
    s.p.PreSetMetaData(nullptr);
    EXPECT_EQ(s.p.placement.pendingMetadata, "");
}

} // namespace
