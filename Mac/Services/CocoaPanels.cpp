// Open and save panels of the Cocoa bridge, answered by the platform's panels. Paths are this platform's own
// (slash-separated, bytes as the file system has them).
#include "CocoaBridge.h"
#include "CocoaObjects.h"

#include "Panels.h"
#include "WinShims.h"

#include <cstring>
#include <string>

namespace
{

// The suggested path's last component presets the name, the rest the folder ("" when nothing is left of it).
void Preset(const char* path, PanelRecord& record)
{
    std::string suggested = path ? std::string(path, strnlen(path, kMaxPathSlot - 1)) : std::string();
    while (suggested.size() > 1 && suggested.back() == '/')
        suggested.pop_back();
    const size_t slash = suggested.rfind('/');
    if (slash == std::string::npos) {
        record.name = suggested;
        return;
    }
    record.name = suggested.substr(slash + 1);
    record.folder = slash == 0 ? "/" : suggested.substr(0, slash);
}

void RunPanel(bool save, char* path, const char* fileType)
{
    PanelRecord record;
    record.save = save;
    Preset(path, record);
    if (fileType) record.allowedType = fileType;
    record.floating = true;
    record.showsExtensions = true;
    std::string chosen;
    if (!RunFilePanel(record, chosen) || !path) return;
    CocCopyBounded(chosen, path, kMaxPathSlot);
}

} // namespace

void CocSaveFileDialog(char* path, const char* fileType)
{
    RunPanel(true, path, fileType);
}

void CocOpenFileDialog(char* path, const char* fileType)
{
    RunPanel(false, path, fileType);
}
