// docs/room-format.md holds what the room builder does: its example is a description that UnmapJSON builds as it
// stands, MapJSON reads back every key and value the example gives, and the example uses every key the page's
// tables list, so each of them is one the reader takes.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "FakeThreeDLib.h"
#include "KubJson.h"
#include "LoadTestPlayer.h"
#include "SceneObject.h"
#include "SourceFiles.h"

namespace
{

const char kPage[] = "docs/room-format.md";

// The page's example: its one block marked json.
std::string Example(const std::string& page)
{
    const std::string open = "```json\n";
    const std::size_t start = page.find(open);
    if (start == std::string::npos) return std::string();
    const std::size_t end = page.find("\n```", start + open.size());
    if (end == std::string::npos) return std::string();
    return page.substr(start + open.size(), end - start - open.size());
}

// The keys the page's tables list: each row whose first cell is a key written `key`.
std::vector<std::string> TableKeys(const std::string& page)
{
    std::vector<std::string> keys;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        const std::size_t end = line.find('`', 3);
        if (end != std::string::npos) keys.push_back(line.substr(3, end - 3));
    }
    return keys;
}

// Where actual fails to hold expected: every member of an expected object is in actual and holds its value, arrays
// are as long and hold theirs element by element, numbers agree to a thousandth. "" when it holds all.
std::string Missing(const kubjson::Value& expected, const kubjson::Value& actual, const std::string& at)
{
    if (const kubjson::Object* object = kubjson::AsObject(expected)) {
        if (!kubjson::AsObject(actual)) return at + ": not an object";
        for (const auto& [key, value] : *object) {
            const kubjson::Value* found = kubjson::Find(actual, key.c_str());
            if (!found) return at + "." + key + ": not read back";
            const std::string missing = Missing(value, *found, at + "." + key);
            if (!missing.empty()) return missing;
        }
        return std::string();
    }
    if (const kubjson::Array* array = kubjson::AsArray(expected)) {
        const kubjson::Array* other = kubjson::AsArray(actual);
        if (!other || other->size() != array->size()) return at + ": not an array of " + std::to_string(array->size());
        for (std::size_t i = 0; i < array->size(); ++i) {
            const std::string missing = Missing((*array)[i], (*other)[i], at + "[" + std::to_string(i) + "]");
            if (!missing.empty()) return missing;
        }
        return std::string();
    }
    double a = 0, b = 0;
    if (kubjson::AsNumber(expected, a))
        return kubjson::AsNumber(actual, b) && std::fabs(a - b) < 1e-3 ? std::string()
                                                                       : at + ": " + actual.serialize();
    return expected == actual ? std::string() : at + ": " + actual.serialize();
}

// A local page whose folder holds none of the example's images: its parts keep the names they were given.
struct LocalPage : WebPageRig {
    LocalPage()
    {
        player.SetDocumentBase(("file://" + served.path() + "/").c_str());
        player.renderer = new FakeThreeDLib;
        player.SetProperty("onmadoricreated", "built");
        player.SetProperty("onerrorloadingdata", "failed");
    }
};

TEST(RoomFormatPage, TheExampleBuildsAndReadsBackAsItStands)
{
    const std::string example = Example(SourceFile(kPage));
    ASSERT_FALSE(example.empty()) << kPage << " has no json example";
    kubjson::Value given;
    ASSERT_TRUE(kubjson::Parse(example, given)) << "the example is no JSON";
    const kubjson::Array* entries = kubjson::FindArray(given, "kubs");
    ASSERT_TRUE(entries && !entries->empty());
    kubjson::Value room = (*entries)[0];
    // The package comes back as the reader resolved it, in the page's folder.
    std::string package;
    ASSERT_TRUE(kubjson::GetString(room, "yomname", package));
    room.get<picojson::object>().erase("yomname");

    LocalPage page;
    page.player.ScriptUnmapJSON(example.c_str());
    for (int i = 0; i < 3; ++i)
        page.player.OnTimer(0, 0, 0);
    EXPECT_EQ(page.player.CallsOf("Fire_OnMadoriCreated").size(), 1u);
    EXPECT_TRUE(page.player.CallsOf("Fire_OnErrorLoadingData").empty());
    EXPECT_EQ(RoomModels(page.player, RoomKindWall), 4);
    EXPECT_EQ(RoomModels(page.player, RoomKindFloor), 1);
    EXPECT_EQ(RoomModels(page.player, RoomKindCeiling), 1);
    const kubObject* wall = page.player.objects.FindByIndex(0);
    ASSERT_TRUE(wall && wall->kind == KUB_MODEL);
    EXPECT_EQ(static_cast<const kubModel*>(wall)->attributes[0].sequence, 0) << "the door wall's inner face";
    EXPECT_EQ(static_cast<const kubModel*>(wall)->attributes[1].sequence, 1) << "its skirting";

    kubjson::Value read;
    ASSERT_TRUE(kubjson::Parse(SceneDescription(page.player), read));
    const kubjson::Array* readEntries = kubjson::FindArray(read, "kubs");
    ASSERT_TRUE(readEntries && !readEntries->empty());
    EXPECT_EQ(Missing(room, (*readEntries)[0], "kubs[0]"), "");
    std::string readPackage;
    EXPECT_TRUE(kubjson::GetString((*readEntries)[0], "yomname", readPackage));
    EXPECT_EQ(readPackage, page.served.path() + "/" + package);
}

TEST(RoomFormatPage, TheExampleUsesEveryKeyThePageLists)
{
    const std::string page = SourceFile(kPage);
    const std::string example = Example(page);
    const std::vector<std::string> keys = TableKeys(page);
    EXPECT_GT(keys.size(), 30u) << "the page's key tables";
    for (const std::string& key : keys) {
        // The sides are keys of attr.
        EXPECT_NE(example.find("\"" + key + "\":"), std::string::npos) << key << " is listed but not in the example";
    }
}

} // namespace
