// The operations that are still placeholders, listed here to be read in review; the list shrinks as they are
// built. Each calls the marker KubNotYetBuilt with its name (Platform/NotYetBuilt.h): the names the code's markers
// declare are gathered from the sources and held to the list, every file that says "Not yet built" has a marker,
// and the method table calls a method not built exactly when the player's operation behind it is a placeholder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "MethodTable.h"

#ifndef KUB_SOURCE_DIR
#error "the test reads the sources"
#endif

namespace
{

// Grouped by the file that holds them; none is left.
const std::vector<const char*> kPlaceholders = {};

// The folders whose code may hold placeholders.
const char* const kSourceFolders[] = {"Common/Source", "Mac"};

struct Sources {
    std::map<std::string, std::vector<std::string>> markers; // name -> files declaring it
    std::set<std::string> sayNotYetBuilt;                    // files whose comments say so
    std::set<std::string> withMarkers;
};

Sources ReadSources()
{
    Sources sources;
    const std::regex marker(R"re(KubNotYetBuilt\("([^"]*)"\))re");
    for (const char* folder : kSourceFolders)
    {
        const std::filesystem::path root = std::filesystem::path(KUB_SOURCE_DIR) / folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const std::string code = text.str();
            const std::string file = entry.path().lexically_relative(KUB_SOURCE_DIR).string();
            if (code.find("Not yet built") != std::string::npos) sources.sayNotYetBuilt.insert(file);
            for (std::sregex_iterator m(code.begin(), code.end(), marker), end; m != end; ++m) {
                sources.markers[(*m)[1]].push_back(file);
                sources.withMarkers.insert(file);
            }
        }
    }
    return sources;
}

TEST(Placeholders, TheListIsWhatTheMarkersDeclare)
{
    const Sources sources = ReadSources();
    std::set<std::string> listed;
    for (const char* name : kPlaceholders)
        EXPECT_TRUE(listed.insert(name).second) << name << " is listed twice";
    for (const auto& marker : sources.markers) {
        EXPECT_TRUE(listed.count(marker.first))
            << marker.first << " is marked in " << marker.second[0] << " but not listed here";
        EXPECT_EQ(marker.second.size(), 1u) << marker.first << " is marked more than once";
    }
    for (const std::string& name : listed)
        EXPECT_TRUE(sources.markers.count(name)) << name << " has no marker any more: take it off the list";
    EXPECT_EQ(listed.size(), kPlaceholders.size());
}

TEST(Placeholders, FilesThatSayNotYetBuiltMarkTheirPlaceholders)
{
    const Sources sources = ReadSources();
    for (const std::string& file : sources.sayNotYetBuilt)
        EXPECT_TRUE(sources.withMarkers.count(file)) << file << " says \"Not yet built\" but marks nothing";
    for (const std::string& file : sources.withMarkers)
        EXPECT_TRUE(sources.sayNotYetBuilt.count(file)) << file << " marks placeholders without saying what waits";
}

// A method is not built exactly when the player's operation its exported function calls is a placeholder.
TEST(Placeholders, MethodStatusesFollowTheMarkers)
{
    std::set<std::string> placeholders(std::begin(kPlaceholders), std::end(kPlaceholders));
    int notBuilt = 0;
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        const std::string operation =
            std::string("CQenPlyr::") + std::string(m.operation).substr(0, std::string(m.operation).find('('));
        const bool placeholder = placeholders.count(operation) > 0;
        notBuilt += m.status == kub_method::Status::not_built;
        switch (m.status) {
        case kub_method::Status::not_built:
            EXPECT_TRUE(placeholder) << m.name << " is not built, but " << operation << " is no placeholder";
            break;
        case kub_method::Status::built:
            EXPECT_FALSE(placeholder) << m.name << " is built, but " << operation << " is a placeholder";
            break;
        case kub_method::Status::by_design:
            EXPECT_FALSE(placeholder) << m.name << " does nothing by design, but " << operation << " waits to be built";
            break;
        }
    }
    EXPECT_EQ(notBuilt, 0);
}

} // namespace
