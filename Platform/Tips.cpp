// The tips showing in the process.
#include "Tips.h"

#include <algorithm>

namespace
{
std::vector<TipRecord> g_tips;
uint32_t g_nextId = 1;
} // namespace

uint32_t AddTip(const void* parent, float x, float y, float width, float height, const std::string& text)
{
    const uint32_t id = g_nextId++;
    if (g_nextId == 0) g_nextId = 1;
    g_tips.push_back({id, parent, x, y, width, height, text});
    return id;
}

void RemoveTip(uint32_t id)
{
    g_tips.erase(std::remove_if(g_tips.begin(), g_tips.end(), [id](const TipRecord& t) { return t.id == id; }),
                 g_tips.end());
}

const std::vector<TipRecord>& ShownTips()
{
    return g_tips;
}
