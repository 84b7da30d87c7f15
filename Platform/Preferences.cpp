// Preferences in a text file, replaced atomically.
#include "Preferences.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string ConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // $XDG_CONFIG_HOME wins; if neither variable is set, "" leaves the path empty, which turns off
    // reading and writing.
    if (xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config";
    return "";
}

bool UsableKey(const std::string& key)
{
    return !key.empty() && key.find_first_of("=\r\n") == std::string::npos;
}

} // namespace

Preferences::Preferences(std::string domain)
{
    // A rejected domain leaves the path empty.
    if (domain.empty() || domain == "." || domain == ".." || domain.find('/') != std::string::npos) return;
    const std::string folder = ConfigFolder();
    if (!folder.empty()) path = folder + "/" + domain + ".prefs";
}

Preferences::Entries Preferences::ReadFile() const
{
    Entries read;
    if (path.empty()) return read;
    std::ifstream in(path);
    std::string line;
    // A damaged line (no '=' or an empty key) is skipped; the others still count.
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        // The split is at the first '=', so values may contain '='; a later line with the same key
        // replaces an earlier one. A missing file gives no entries.
        read[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return read;
}

void Preferences::Load()
{
    // The file is read once; changes made to it by others are seen only through Synchronize.
    if (loaded) return;
    entries = ReadFile();
    loaded = true;
}

bool Preferences::GetInt(const std::string& key, int32_t& value)
{
    Load();
    auto it = entries.find(key);
    if (it == entries.end() || it->second.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(it->second.c_str(), &end, 10);
    // Rejects trailing text, overflow of long long (errno) and values outside int32, e.g.
    // "3000000000".
    if (errno || *end || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool Preferences::GetFloat(const std::string& key, float& value)
{
    Load();
    auto it = entries.find(key);
    if (it == entries.end() || it->second.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    // "inf" and "nan" parse but are refused as not finite.
    if (*end || !std::isfinite(v)) return false;
    value = v;
    return true;
}

void Preferences::Set(const std::string& key, std::string text)
{
    if (!UsableKey(key)) return;
    Load();
    entries[key] = text;
    // Only the latest change per key is kept, so a Remove after a Set wins.
    pending[key] = {false, std::move(text)};
}

void Preferences::SetInt(const std::string& key, int32_t value)
{
    Set(key, std::to_string(value));
}

void Preferences::SetFloat(const std::string& key, float value)
{
    char text[32];
    // Nine significant digits are enough for a float to read back to the same value.
    std::snprintf(text, sizeof text, "%.9g", value);
    Set(key, text);
}

void Preferences::Remove(const std::string& key)
{
    if (!UsableKey(key)) return;
    Load();
    entries.erase(key);
    pending[key] = {true, std::string()};
}

bool Preferences::Synchronize()
{
    if (path.empty()) return false;
    // The file is read again so that keys changed there by others, and not pending here, survive.
    Entries merged = ReadFile();
    for (const auto& [key, change] : pending) {
        if (change.first)
            merged.erase(key);
        else
            merged[key] = change.second;
    }
    std::ostringstream text;
    for (const auto& [key, value] : merged)
        text << key << '=' << value << '\n';
    const std::string body = text.str();

    const size_t slash = path.rfind('/');
    // Only the last folder level is made, and its failure is ignored; mkstemp then fails instead.
    if (slash != std::string::npos) mkdir(path.substr(0, slash).c_str(), 0700);
    std::string temp = path + ".XXXXXX";
    // The temporary file sits beside the target, so the rename stays within one filesystem.
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < body.size();) {
        const ssize_t n = write(fd, body.data() + done, body.size() - done);
        // Partial writes are resumed and EINTR is retried; a write of 0 bytes counts as failure.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ok && fsync(fd) == 0;
    // The file is closed even after a failed write.
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        // On failure the temporary file is removed and the pending changes stay for a later try.
        std::remove(temp.c_str());
        return false;
    }
    pending.clear();
    entries = std::move(merged);
    loaded = true;
    return true;
}
