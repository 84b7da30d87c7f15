// Path and URL helpers.
//
//   Parts of a path      GetFileExtString, GetFileNameString, GetPathString
//   Relative paths       IsRelativeString, MakeAbsolutePathString
//   URLs                 HasProtocolString, GetSchemeString, GetLinkSchemeString, IsFileUrlString,
//                        HandleFileProtocolString
//
// '/', ':' and '.' are below every Shift-JIS second byte, so a plain byte search finds them; '\' (0x5C) can be a
// second byte and is only found by walking the text character by character (ForEachOneByteChar).
#include "PathUtil.h"

#include "StringUtil.h"
#include "TextEncoding.h"
#include "Volumes.h"

#include <filesystem>
#include <strings.h>

namespace
{

// Offset of the last '/' or '\' that is a character of its own, npos when there is none.
std::size_t LastSeparator(const std::string& path)
{
    std::size_t last = std::string::npos;
    ForEachOneByteChar(path.c_str(), path.size(), [&](std::size_t i) {
        if (path[i] == '/' || path[i] == '\\') last = i;
        return true;
    });
    return last;
}

} // namespace

// ---- Parts of a path -----------------------------------------------------------------------------------------

std::string GetFileExtString(const std::string& path)
{
    return path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
}

std::string GetFileNameString(const std::string& path)
{
    const std::size_t sep = LastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string GetPathString(const std::string& path)
{
    const std::size_t sep = LastSeparator(path);
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// ---- Relative paths ------------------------------------------------------------------------------------------

namespace
{

bool NamesMountedVolume(const std::string& component)
{
    const VolumeProvider& volumes = CurrentVolumes();
    std::string name;
    for (int index = 1; volumes.VolumeName(index, name); ++index) {
        if (name == component) return true;
    }
    return false;
}

// Length of the part of an absolute base that "../" never removes: "scheme://host" of a URL, nothing of a
// path beginning with '/'. npos for a relative base.
std::size_t RootLength(const std::string& base)
{
    const std::size_t scheme = base.find("://");
    if (scheme != std::string::npos) {
        const std::size_t pathStart = base.find('/', scheme + 3);
        return pathStart == std::string::npos ? base.size() : pathStart;
    }
    return (!base.empty() && base[0] == '/') ? 0 : std::string::npos;
}

} // namespace

bool IsRelativeString(const std::string& path)
{
    if (!path.empty() && path[0] == '.') return true;
    if (path.find(':') != std::string::npos) return false; // a protocol, a drive letter or a volume-qualified path
    if (path.size() > 2 && path.compare(0, 2, "//") == 0) return false; // a network path
    const std::size_t slash = path.find('/');
    if (slash != std::string::npos) return !NamesMountedVolume(path.substr(0, slash));
    return true;
}

std::string MakeAbsolutePathString(const std::string& base, const std::string& relative)
{
    if (base.empty() || relative.empty()) return std::string();
    std::string result = base;
    if (result.back() == '/') result.pop_back();
    const std::size_t rootLength = RootLength(base);

    int dots = 0;
    for (std::size_t i = 0; i < relative.size(); ++i) {
        const char c = relative[i];
        if (c == '.') {
            ++dots;
            continue;
        }
        if (c != '/') {
            result += '/';
            return result + relative.substr(i); // dots just before the name are not kept
        }
        if (dots < 2) return result + relative.substr(i);
        const std::size_t slash = result.rfind('/');
        if (rootLength == std::string::npos) {
            if (slash == std::string::npos) return std::string(); // climbed out of a relative base
            result.erase(slash);
        } else if (slash != std::string::npos && slash >= rootLength) {
            result.erase(slash);
        } // at the root of an absolute base "../" stays there
        dots = 0;
    }
    return result;
}

// ---- URLs ----------------------------------------------------------------------------------------------------

bool HasProtocolString(const std::string& text)
{
    for (const char* protocol : {"http:", "https:", "ftp:", "file:", "javascript:"}) {
        if (text.find(protocol) != std::string::npos) return true;
    }
    return false;
}

std::string GetSchemeString(const std::string& text)
{
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.empty() || !letter(text[0])) return std::string();
    std::size_t end = 1;
    while (end < text.size() &&
           (letter(text[end]) || digit(text[end]) || text[end] == '+' || text[end] == '-' || text[end] == '.'))
        ++end;
    if (end >= text.size() || text[end] != ':' || end < 2) return std::string();
    std::string scheme = text.substr(0, end);
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return scheme;
}

std::string GetLinkSchemeString(const std::string& link)
{
    std::string text;
    for (char c : link) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        if (text.empty() && static_cast<unsigned char>(c) <= 0x20) continue;
        text += c;
    }
    return GetSchemeString(text);
}

bool IsFileUrlString(const std::string& text)
{
    return GetLinkSchemeString(text) == "file";
}

namespace
{

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes text; false for a malformed escape or an encoded 0 byte.
bool PercentDecode(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (text.size() - i < 3) return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// The encoded local path of a "file:" URL ("file:///p", "file://localhost/p" or "file:/p"); false for another
// host or a relative path.
bool FileUrlPath(const std::string& url, std::string& path)
{
    std::string rest = url.substr(5);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.compare(0, 2, "//") == 0) {
        const std::size_t pathStart = rest.find('/', 2);
        if (pathStart == std::string::npos) return false;
        const std::string host = rest.substr(2, pathStart - 2);
        if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0) return false;
        rest.erase(0, pathStart);
    }
    if (rest.empty() || rest[0] != '/') return false;
    path = rest;
    return true;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

int HandleFileProtocolString(const std::string& input, std::string& output)
{
    if (input.compare(0, 5, "file:") != 0) {
        output = input;
        return HasProtocolString(input) ? 0 : 1;
    }
    std::string encoded;
    std::string bytes;
    if (!FileUrlPath(input, encoded) || !PercentDecode(encoded, bytes)) return 1;

    // The page may have encoded the name in any of these; the file system's own names are UTF-8.
    const bool pseudoFile = EndsWith(input, "SetSceneInfo.orv") || EndsWith(input, "UnmapJSON.orv");
    auto acceptable = [pseudoFile](const std::string& fileSystemName) {
        std::error_code error;
        return pseudoFile || std::filesystem::exists(fileSystemName, error);
    };
    std::string fileSystemName;
    if (IsValidUtf8(bytes) && acceptable(bytes)) {
        output = bytes;
    } else if (ShiftJisToUtf8(bytes, fileSystemName) && acceptable(fileSystemName)) {
        output = bytes; // Shift-JIS is the system's own encoding: the file functions convert it
    } else if (EucJpToUtf8(bytes, fileSystemName) && acceptable(fileSystemName)) {
        output = fileSystemName; // EUC-JP bytes would open nothing later
    }
    return 1;
}
