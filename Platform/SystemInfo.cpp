// System facts from the files and environment of this machine.
#include "SystemInfo.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace
{

struct SystemState {
    std::string versionFile;
    float dpiX = 72.0f, dpiY = 72.0f;
};

SystemState g_system;

std::string Unquoted(std::string value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// "ja_JP.UTF-8" -> "ja"; the C and POSIX locales name no language.
std::string LanguageCode(const std::string& locale)
{
    std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code == "C" || code == "POSIX") return "";
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return code;
}

void AddLanguage(std::vector<std::string>& languages, const std::string& locale)
{
    const std::string code = LanguageCode(locale);
    if (code.empty()) return;
    for (const std::string& l : languages)
        if (l == code) return;
    languages.push_back(code);
}

} // namespace

std::string SystemVersionText()
{
    std::ifstream in(g_system.versionFile.empty() ? "/etc/os-release" : g_system.versionFile);
    static const std::string key = "VERSION_ID=";
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, key.size(), key) == 0) return Unquoted(line.substr(key.size()));
    }
    return "";
}

void SetSystemVersionFile(const std::string& path)
{
    g_system.versionFile = path;
}

std::string ProcessName()
{
    if (program_invocation_short_name && *program_invocation_short_name) return program_invocation_short_name;
    std::ifstream in("/proc/self/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

std::vector<std::string> UserLanguages()
{
    std::vector<std::string> languages;
    if (const char* list = std::getenv("LANGUAGE")) {
        const std::string text = list;
        for (size_t start = 0; start <= text.size();) {
            const size_t colon = text.find(':', start);
            const size_t end = colon == std::string::npos ? text.size() : colon;
            AddLanguage(languages, text.substr(start, end - start));
            start = end + 1;
        }
    }
    // The locale of messages is the first of these that is set, as for every other program.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            AddLanguage(languages, value);
            break;
        }
    }
    return languages;
}

void ScreenResolution(float& horizontal, float& vertical)
{
    horizontal = g_system.dpiX;
    vertical = g_system.dpiY;
}

void SetScreenResolution(float horizontal, float vertical)
{
    g_system.dpiX = horizontal;
    g_system.dpiY = vertical;
}
