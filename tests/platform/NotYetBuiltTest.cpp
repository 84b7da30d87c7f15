// The marker of placeholders: one line in the system log the first time a name is reached in the process, and a
// count of every call in the process's record, in the order the names were first reached.
#include "NotYetBuilt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

const PlaceholderReached* Find(const std::vector<PlaceholderReached>& reached, const std::string& operation)
{
    const auto found = std::find_if(reached.begin(), reached.end(),
                                    [&](const PlaceholderReached& p) { return p.operation == operation; });
    return found == reached.end() ? nullptr : &*found;
}

TEST(NotYetBuilt, LogsANameOnceAndCountsEveryCall)
{
    const struct {
        const char* operation;
        const char* logged; // what the call writes to stderr
    } calls[] = {
        {"Test::First", "KubPlayer: not yet built: Test::First\n"},
        {"Test::Second", "KubPlayer: not yet built: Test::Second\n"},
        {"Test::First", ""},
        {"Test::First", ""},
        {"Test::Second", ""},
        {nullptr, ""},
    };
    for (const auto& call : calls) {
        testing::internal::CaptureStderr();
        KubNotYetBuilt(call.operation);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), call.logged) << (call.operation ? call.operation : "null");
    }
    const std::vector<PlaceholderReached> reached = PlaceholdersReached();
    const PlaceholderReached* first = Find(reached, "Test::First");
    const PlaceholderReached* second = Find(reached, "Test::Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->calls, 3u);
    EXPECT_EQ(second->calls, 2u);
    EXPECT_LT(first, second) << "listed in the order first reached";
}

TEST(NotYetBuilt, TheRecordKeepsNamesOfTextsThatAreGone)
{
    {
        std::string name = "Test::Transient";
        testing::internal::CaptureStderr();
        KubNotYetBuilt(name.c_str());
        testing::internal::GetCapturedStderr();
        name.assign(name.size(), 'x');
    }
    KubNotYetBuilt(std::string("Test::Transient").c_str());
    const std::vector<PlaceholderReached> reached = PlaceholdersReached();
    const PlaceholderReached* entry = Find(reached, "Test::Transient");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->calls, 2u);
}

} // namespace
