#include "NotYetBuilt.h"

#include <deque>
#include <string_view>
#include <unordered_map>

#include "SystemLog.h"

namespace
{

struct Record {
    std::deque<PlaceholderReached> reached;                           // a deque keeps every entry where it is
    std::unordered_map<std::string_view, PlaceholderReached*> byName; // views of the entries' names
};

Record& TheRecord()
{
    static Record record;
    return record;
}

} // namespace

void KubNotYetBuilt(const char* operation) noexcept
{
    if (!operation) return;
    try {
        Record& record = TheRecord();
        const auto found = record.byName.find(operation);
        if (found != record.byName.end()) {
            ++found->second->calls;
            return;
        }
        PlaceholderReached& entry = record.reached.emplace_back(PlaceholderReached{operation, 1});
        record.byName.emplace(entry.operation, &entry);
        SystemLog(("not yet built: " + entry.operation).c_str());
    } catch (...) {
        // Out of memory: the diagnostics lose a count, the caller goes on.
    }
}

std::vector<PlaceholderReached> PlaceholdersReached()
{
    const Record& record = TheRecord();
    return std::vector<PlaceholderReached>(record.reached.begin(), record.reached.end());
}
