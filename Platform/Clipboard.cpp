// The clipboard held in memory.
#include "Clipboard.h"

#include <cstdio>

namespace
{

// changes grows on every put and clear, so a reader can tell that the clipboard changed even when
// the new content is identical.
struct ClipboardState {
    std::string type;
    std::vector<uint8_t> data;
    int changes = 0;
};

ClipboardState g_clipboard;

} // namespace

int PutClipboard(const std::string& type, const std::vector<uint8_t>& data)
{
    g_clipboard.type = type;
    g_clipboard.data = data;
    // The first put of a fresh process answers 1.
    return ++g_clipboard.changes;
}

void ClearClipboard()
{
    g_clipboard.type.clear();
    g_clipboard.data.clear();
    ++g_clipboard.changes;
}

const std::string& ClipboardType()
{
    return g_clipboard.type;
}

const std::vector<uint8_t>& ClipboardData()
{
    return g_clipboard.data;
}

int ClipboardChangeCount()
{
    return g_clipboard.changes;
}

bool WriteClipboardToFile(const std::string& path)
{
    // Only an empty type counts as an empty clipboard; a type with no data writes an empty file.
    if (g_clipboard.type.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const size_t size = g_clipboard.data.size();
    const bool written = (size == 0 || std::fwrite(g_clipboard.data.data(), 1, size, file) == size);
    // fclose is checked because buffered data can fail to write only when it is flushed.
    return std::fclose(file) == 0 && written;
}
