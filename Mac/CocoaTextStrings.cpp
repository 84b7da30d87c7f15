// Localized strings of the bundle by number. The table is "<resources>/<language>.lproj/Localizable.strings" with
// lines of the form "141" = "text"; (UTF-8), the language being the first of $LANGUAGE / $LANG that has a table,
// else English.
#include "CocoaBridge.h"

#include "Bundle.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

// The resources of the module this code is linked into.
std::string Resources()
{
    static const char anchor = 0;
    return BundleResourcesFolder(&anchor);
}

std::string LanguageOf(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value) return "";
    std::string language = value;
    const size_t end = language.find_first_of("_.:@");
    return language.substr(0, end);
}

std::string TablePath()
{
    const std::string resources = Resources();
    for (const std::string& language : {LanguageOf("LANGUAGE"), LanguageOf("LANG"), std::string("en")}) {
        if (language.empty()) continue;
        const std::string path =
            BundleResourcePath(resources + "/" + language + ".lproj", "Localizable", "strings", nullptr);
        if (!path.empty()) return path;
    }
    return "";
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
    std::string text;
    if (!Lookup(std::to_string(number), text) || text.empty()) return nullptr;
    constexpr size_t kMaxBytes = 259;
    size_t length = std::min(text.size(), kMaxBytes);
    // Cut before a UTF-8 continuation byte, never inside a character.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
    return destination;
}
