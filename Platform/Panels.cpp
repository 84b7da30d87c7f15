// Scripted panel answers.
#include "Panels.h"

#include <deque>
#include <optional>

namespace
{

struct PanelState {
    std::deque<std::optional<std::string>> answers; // empty optional: cancel
    std::vector<PanelRecord> shown;
};

// One process-wide queue and record, shared by every panel shown.
PanelState g_panels;

} // namespace

void QueuePanelPath(const std::string& path)
{
    g_panels.answers.emplace_back(path);
}

void QueuePanelCancel()
{
    g_panels.answers.emplace_back(std::nullopt);
}

void ResetPanels()
{
    g_panels = PanelState();
}

size_t QueuedPanelAnswers()
{
    return g_panels.answers.size();
}

const std::vector<PanelRecord>& ShownPanels()
{
    return g_panels.shown;
}

// The record is taken by value, so the caller's copy keeps chosen unset; answers are consumed
// first queued, first used.
bool RunFilePanel(PanelRecord record, std::string& chosen)
{
    std::optional<std::string> answer;
    if (!g_panels.answers.empty()) {
        answer = g_panels.answers.front();
        g_panels.answers.pop_front();
    }
    record.chosen = answer.has_value();
    g_panels.shown.push_back(record);
    // On cancel, chosen is left as the caller had it.
    if (!answer) return false;
    chosen = *answer;
    return true;
}
