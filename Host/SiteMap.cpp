// URL to local file, with the page's origin deciding whether the disk is reachable at all.
#include "SiteMap.h"

#include <strings.h>
#include <sys/stat.h>

#include <utility>

namespace kubhost
{

namespace
{

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Everything before '?' or '#'.
std::string WithoutQuery(const std::string& url)
{
    return url.substr(0, url.find_first_of("?#"));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A scheme is letters, digits, '+', '-' or '.' before the first ':', starting with a letter.
bool HasScheme(const std::string& url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
    }
    return true;
}

// A path that stays inside its root: no ".." step and no empty name.
bool StaysInside(const std::string& relative)
{
    if (relative.empty()) return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return relative.back() != '/';
}

} // namespace

SiteMap::SiteMap(std::string site, std::string httpBase, std::string pageUrl)
    : siteFolder(std::move(site)), base(std::move(httpBase)), page(std::move(pageUrl))
{
    if (!base.empty() && base.back() != '/') base += '/';
    if (!siteFolder.empty() && siteFolder.back() != '/') siteFolder += '/';
}

bool SiteMap::PageIsLocal() const
{
    return StartsWithNoCase(page, "file:");
}

bool SiteMap::PercentDecode(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            c = static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        }
        if (c == '\0') return false;
        out += c;
    }
    return true;
}

std::string SiteMap::LocalPathOfFileUrl(const std::string& url)
{
    if (!StartsWithNoCase(url, "file:")) return std::string();
    std::string rest = WithoutQuery(url.substr(5));
    if (rest.compare(0, 2, "//") == 0) {
        const std::size_t slash = rest.find('/', 2);
        const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0) return std::string();
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    std::string path;
    if (rest.empty() || rest[0] != '/' || !PercentDecode(rest, path)) return std::string();
    return path;
}

std::string SiteMap::FileUrlOfPath(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : path) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += ch;
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

Resource SiteMap::FromSite(const std::string& rest) const
{
    std::string relative;
    if (siteFolder.empty() || !PercentDecode(WithoutQuery(rest), relative) || !StaysInside(relative))
        return {Resource::Missing, {}};
    const std::string path = siteFolder + relative;
    if (!IsRegularFile(path)) return {Resource::Missing, {}};
    return {Resource::Found, path};
}

Resource SiteMap::Lookup(const std::string& url) const
{
    if (StartsWithNoCase(url, "file:")) {
        if (!PageIsLocal()) return {Resource::Refused, {}};
        const std::string path = LocalPathOfFileUrl(url);
        if (path.empty() || !IsRegularFile(path)) return {Resource::Missing, {}};
        return {Resource::Found, path};
    }
    if (!base.empty() && StartsWithNoCase(url, base)) return FromSite(url.substr(base.size()));
    return {Resource::Offline, {}};
}

std::string SiteMap::Resolve(const std::string& url) const
{
    if (HasScheme(url)) return url;
    if (!url.empty() && url[0] == '/') {
        // The origin: scheme and "//host", or just the scheme for "file:".
        const std::size_t scheme = page.find("://");
        if (scheme == std::string::npos) return url;
        const std::size_t pathStart = page.find('/', scheme + 3);
        return page.substr(0, pathStart == std::string::npos ? page.size() : pathStart) + url;
    }
    const std::string folder = WithoutQuery(page);
    return folder.substr(0, folder.rfind('/') + 1) + url;
}

} // namespace kubhost
