// Localized strings of the bundle by number. The table is "<resources>/<localization>.lproj/Localizable.strings"
// of the user's preferred localization, with lines of the form "141" = "text"; (UTF-8). Texts are copied whole or
// cut between characters.
#include "CocoaBridge.h"
#include "CocoaObjects.h"

#include "Bundle.h"
#include "CocoaLocalization.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

std::string TablePath()
{
    const std::string resources = CocResourcesFolder();
    const std::string localization = CocPreferredLocalization(resources);
    if (localization.empty()) return "";
    return BundleResourcePath(resources + "/" + localization + ".lproj", "Localizable", "strings", nullptr);
}

// The quoted text starting at text[at] ('"' there); false when unterminated. Escapes \" and \\ are honoured.
bool Quoted(const std::string& text, size_t& at, std::string& out)
{
    if (at >= text.size() || text[at] != '"') return false;
    out.clear();
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\' && at + 1 < text.size()) {
            out += text[++at];
        } else if (text[at] == '"') {
            ++at;
            return true;
        } else {
            out += text[at];
        }
    }
    return false;
}

bool Lookup(const std::string& key, std::string& value)
{
    std::ifstream in(TablePath());
    std::string line, k;
    while (std::getline(in, line)) {
        size_t at = line.find('"');
        if (at == std::string::npos || !Quoted(line, at, k) || k != key) continue;
        at = line.find('"', at);
        return at != std::string::npos && Quoted(line, at, value);
    }
    return false;
}

} // namespace

char* CocGetStringResource(int32_t number, char* destination)
{
    if (!destination) return nullptr;
    const std::string key = std::to_string(number);
    std::string text;
    if (!Lookup(key, text)) text = key; // a key without an entry stands for itself
    if (text.empty()) return nullptr;
    CocCopyBounded(text, destination, 260);
    return destination;
}

void CocCopyBounded(const std::string& text, char* destination, std::size_t capacity)
{
    if (!destination || capacity == 0) return;
    size_t length = std::min(text.size(), capacity - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}
