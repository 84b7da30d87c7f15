// Windows-style shims on this machine: paths are POSIX paths, file names on disk are UTF-8, and texts in the
// system's Shift-JIS encoding are converted on the way to the C library.
//
//   Path normalisation      ToMacPath, ToPOSIXPath
//   Files                   fsopen, fsunlink, GetTempPath
//   Miscellany              OutputDebugString, itoa, CToPStr, IsJapanese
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

// "../" at the start of an element: drops the last element of text[0, length), which ends with '/', unless
// there is none to drop. Answers the new length. The scan back for the element's start is paid for by the
// element it drops, so a whole path is cleaned up in linear time; a '/' found is always a separator, because a
// Shift-JIS trail byte is never '/'.
std::size_t Climb(char* text, std::size_t length)
{
    if (length > 0) {
        std::size_t start = length - 1;
        while (start > 0 && text[start - 1] != '/')
            --start;
        const std::size_t elementLength = length - 1 - start;
        if (elementLength == 0) return length; // "/..": the root has no parent
        if (elementLength != 2 || text[start] != '.' || text[start + 1] != '.') return start;
    }
    // A leading "../", or one that climbs past other leading ones, stays: there is nothing to resolve it against.
    std::memcpy(text + length, "../", 3);
    return length + 3;
}

// Cleans up the terminated text in place (the output never outgrows what has been read) and answers its length.
std::size_t CleanUpPath(char* text)
{
    std::size_t w = 0;
    const char* p = text;
    while (*p) {
        const bool atElementStart = w == 0 || text[w - 1] == '/';
        if (ShiftJisCharLength(p) == 2) {
            const char lead = p[0], trail = p[1];
            text[w++] = lead;
            text[w++] = trail;
            p += 2;
        } else if (IsSeparator(*p)) {
            if (w == 0 || text[w - 1] != '/') text[w++] = '/';
            ++p;
        } else if (atElementStart && p[0] == '.' && IsSeparator(p[1])) {
            p += 2;
        } else if (atElementStart && p[0] == '.' && p[1] == '.' && IsSeparator(p[2])) {
            p += 3;
            w = Climb(text, w);
        } else {
            text[w++] = *p++;
        }
    }
    text[w] = '\0';
    return w;
}

} // namespace

void ToMacPath(std::string& path)
{
    path.resize(CleanUpPath(&path[0]));
}

void ToMacPath(char* path)
{
    if (path) CleanUpPath(path);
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

void CToPStr(unsigned char* destination, const char* source)
{
    if (!destination) return;
    // The length byte cannot say more than 255: a longer text is cut there.
    const std::size_t length = source ? strnlen(source, 255) : 0;
    destination[0] = static_cast<unsigned char>(length);
    if (length) std::memcpy(destination + 1, source, length);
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
