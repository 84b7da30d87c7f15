// Windows-style shims on this machine: paths are POSIX paths, file names on disk are UTF-8, and texts in the
// system's Shift-JIS encoding are converted on the way to the C library.
//
//   Path normalisation      ToMacPath, ToPOSIXPath
//   Files                   fsopen, fsunlink, GetTempPath
//   Miscellany              OutputDebugString, itoa, IsJapanese
#include "WinShims.h"

#include "SystemLog.h"
#include "TextEncoding.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

// ---- Path normalisation -------------------------------------------------------------------------------------

namespace
{

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Offsets in out where each element begins (after a separator or at 0), walking two-byte characters whole.
std::vector<std::size_t> ElementStarts(const std::string& out)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < out.size();) {
        const int len = ShiftJisCharLength(out.c_str() + i);
        if (len == 1 && out[i] == '/') starts.push_back(i + 1);
        i += len;
    }
    return starts;
}

// "../" at the start of an element: drop the last element written, unless there is none to drop.
void ClimbOneLevel(std::string& out)
{
    const std::vector<std::size_t> starts = ElementStarts(out); // out is empty or ends with '/'
    if (starts.size() < 2) {
        out += "../"; // a leading "../" stays: there is nothing above to resolve it against
        return;
    }
    const std::size_t last = starts[starts.size() - 2];
    const std::string element = out.substr(last, out.size() - 1 - last);
    if (element == "..")
        out += "../";
    else if (element.empty())
        ; // "/..": the root has no parent
    else
        out.erase(last);
}

} // namespace

void ToMacPath(std::string& path)
{
    std::string out;
    out.reserve(path.size());
    const char* p = path.c_str();
    while (*p) {
        const bool atElementStart = out.empty() || out.back() == '/';
        if (ShiftJisCharLength(p) == 2) {
            out.append(p, 2);
            p += 2;
        } else if (IsSeparator(*p)) {
            if (out.empty() || out.back() != '/') out += '/';
            ++p;
        } else if (atElementStart && p[0] == '.' && IsSeparator(p[1])) {
            p += 2;
        } else if (atElementStart && p[0] == '.' && p[1] == '.' && IsSeparator(p[2])) {
            ClimbOneLevel(out);
            p += 3;
        } else {
            out += *p++;
        }
    }
    path = std::move(out);
}

void ToMacPath(char* path)
{
    if (!path) return;
    std::string text(path);
    ToMacPath(text);
    std::memcpy(path, text.c_str(), text.size() + 1); // never longer than the input
}

void ToPOSIXPath(char* /*path*/)
{
    // Player paths already are file-system paths here.
}

// ---- Files ---------------------------------------------------------------------------------------------------

namespace
{

// Names to try for path, in order: a Shift-JIS name converted to UTF-8 first, then the bytes as given.
std::vector<std::string> CandidateNames(const char* path)
{
    std::string raw(path);
    std::vector<std::string> names;
    std::string converted;
    if (!IsValidUtf8(raw) && ShiftJisToUtf8(raw, converted)) names.push_back(converted);
    names.push_back(raw);
    return names;
}

} // namespace

FILE* fsopen(const char* path, const char* mode)
{
    if (!path || !mode || !*path) return nullptr;
    for (const std::string& name : CandidateNames(path)) {
        if (FILE* f = std::fopen(name.c_str(), mode)) return f;
    }
    return nullptr;
}

int fsunlink(const char* path)
{
    if (!path || !*path) return -1;
    for (const std::string& name : CandidateNames(path)) {
        if (::unlink(name.c_str()) == 0) return 0;
    }
    return -1;
}

std::string GetTempPath()
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = (dir && *dir) ? dir : "/tmp";
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path + '/';
}

void GetTempPath(std::size_t size, char* buffer)
{
    if (size == 0 || !buffer) return;
    const std::string path = GetTempPath();
    if (path.size() + 1 > size) return;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
}

// ---- Miscellany ----------------------------------------------------------------------------------------------

void OutputDebugString(const char* text)
{
    if (!text) return;
    std::string message(text);
    if (IsValidUtf8(message)) {
        SystemLog(message.c_str());
        return;
    }
    std::string converted;
    if (ShiftJisToUtf8(message, converted)) SystemLog(converted.c_str());
}

char* itoa(int value, char* buffer, int /*radix*/)
{
    if (buffer) std::snprintf(buffer, 12, "%d", value);
    return buffer;
}

int IsJapanese()
{
    // The first of these that is set decides, as for the C library's message catalogues.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return (std::strncmp(value, "ja", 2) == 0 || std::strncmp(value, "Japanese", 8) == 0) ? 1 : 0;
    }
    return 0;
}
