// Which local file a URL requested through the browser stands for, as a small web site and a local disk would
// answer. URLs under the http base are files of the site folder; "file:" URLs are local files, served only to a
// page that is itself local (a page from the web never reads the machine's files). Nothing else is reachable.
#pragma once

#include <string>

namespace kubhost
{

// What a lookup found.
struct Resource {
    enum Kind {
        Found,   // path names a regular file
        Missing, // the site or disk has no such file (a web server would answer 404)
        Refused, // a local file asked for by a remote page
        Offline, // a URL outside the site and the disk
    };
    Kind kind = Offline;
    std::string path; // the local file when found
};

class SiteMap
{
public:
    // site: the folder served under httpBase (either may be empty: no site); pageUrl: the page's own address.
    SiteMap(std::string site, std::string httpBase, std::string pageUrl);

    Resource Lookup(const std::string& url) const;
    // url resolved against the page the way a browser resolves a link: absolute URLs stay, "/x" is taken from
    // the page's origin, anything else from the page's folder.
    std::string Resolve(const std::string& url) const;
    bool PageIsLocal() const;
    const std::string& PageUrl() const { return page; }

    // The local path of a "file:" URL ("file:///p", "file://localhost/p", "file:/p"), percent-decoded; "" when
    // the URL names another host or decodes to a NUL.
    static std::string LocalPathOfFileUrl(const std::string& url);
    // "%XX" decoded; false when it decodes to a NUL byte.
    static bool PercentDecode(const std::string& text, std::string& out);
    // The "file:" URL of an absolute local path, with the bytes a URL cannot hold percent-encoded.
    static std::string FileUrlOfPath(const std::string& path);

private:
    Resource FromSite(const std::string& rest) const;

    std::string siteFolder;
    std::string base;
    std::string page;
};

} // namespace kubhost
