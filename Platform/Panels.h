// Open and save panels without a user: the host or a test queues the answers, and each panel shown takes the next
// one; a panel with no answer queued is cancelled. Every panel shown is recorded with how it was preset.
#pragma once

#include <string>
#include <vector>

struct PanelRecord {
    bool save = false;       // a save panel, else an open panel
    std::string name;        // the name field's preset ("" when none)
    std::string folder;      // the folder it opened in ("" when none was preset)
    std::string allowedType; // the only file type allowed, an extension without its dot ("" for any file)
    bool floating = false;   // above other windows
    bool showsExtensions = false;
    bool chosen = false; // answered with a path rather than cancelled
};

// ---- Host and tests ----
void QueuePanelPath(const std::string& path); // the next panel is answered with this path
void QueuePanelCancel();                      // the next panel is cancelled
void ResetPanels();                           // no answers queued, no panels recorded
size_t QueuedPanelAnswers();
const std::vector<PanelRecord>& ShownPanels(); // oldest first

// ---- The platform ----
// Shows a panel preset as the record says and answers true with the chosen path, or false when cancelled. The
// record (with its answer) is kept.
bool RunFilePanel(PanelRecord record, std::string& chosen);
