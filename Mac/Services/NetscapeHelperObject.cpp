// The downloader: one request at a time through the browser, the stream gathered in memory and written to a
// temporary file of a private folder when it ends.
//
// Sections: life and the private folder | requests | stream data | saving | names and checks

#include "NetscapeHelperObject.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BrowserStreams.h"
#include "PathUtil.h"
#include "WinShims.h"

namespace
{

// The browser's expected length is outside input: it may reserve the buffer ahead, but never beyond this.
constexpr unsigned long kMostReservedAhead = 64ul << 20;

void RemoveFolder(const std::string& folder)
{
    if (folder.empty()) return;
    DIR* dir = opendir(folder.c_str());
    if (dir) {
        const int fd = dirfd(dir);
        while (const dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            unlinkat(fd, entry->d_name, 0);
        }
        closedir(dir);
    }
    rmdir(folder.c_str());
}

bool WriteAll(int fd, const uint8_t* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

// ---- Life and the private folder ----

CNetscapeHelperObject::CNetscapeHelperObject() = default;

CNetscapeHelperObject::~CNetscapeHelperObject()
{
    RemoveFolder(folder);
}

const std::string& CNetscapeHelperObject::Folder()
{
    struct stat info;
    // A folder that went away (or was swapped for something else) is replaced by a new one.
    if (!folder.empty() && lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid())
        return folder;
    std::string pattern = GetTempPath() + "KUBXXXXXX";
    folder = mkdtemp(pattern.data()) ? pattern : std::string();
    return folder;
}

// ---- Requests ----

void CNetscapeHelperObject::StartAsyncDownload(const std::string& requestUrl, unsigned long most)
{
    if (!instance || !browser) return;
    url = requestUrl;
    mostBytes = std::min(most, kLongestStream);
    const std::string& dir = Folder();
    fileName = dir.empty() ? std::string() : dir + "/" + TempFileName(requestCount, url);
    ++requestCount;
    ClearData();
    state = kStarted;
    percentage = 0;
    orphaned = false;

    int32_t refused;
    if (extraHeader.empty()) {
        refused = browser->GetURLNotify(instance, url.c_str(), nullptr, notifyData);
    } else {
        const std::string block = PostBlock(extraHeader);
        refused = browser->PostURLNotify(instance, url.c_str(), nullptr, static_cast<uint32_t>(block.size()),
                                         block.c_str(), false, notifyData);
    }
    // A refused request never ends by itself; failing it now lets the completion step go on.
    if (refused != 0) Fail();
}

void CNetscapeHelperObject::Serve(const std::string& servedUrl, const std::string& localPath)
{
    url = servedUrl;
    fileName = localPath;
    state = kDone;
    orphaned = false;
}

void CNetscapeHelperObject::Reject(const std::string& refusedUrl)
{
    url = refusedUrl;
    fileName.clear();
    ClearData();
    state = kFailed;
    orphaned = false;
}

void CNetscapeHelperObject::Finish()
{
    state = kIdle;
    orphaned = false;
}

// ---- Stream data ----

void CNetscapeHelperObject::AppendData(unsigned long total, unsigned long size, const void* data)
{
    if (size == 0 || !data) return;
    if (state == kStarted) state = kReceiving;
    if (state != kReceiving) return;

    // The whole stream is held in memory until it ends: one that is too long fails as a broken transfer does.
    if (!Takes(total, size)) {
        Fail();
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    try {
        if (buffer.capacity() == 0 && total > size) buffer.reserve(std::min(total, kMostReservedAhead));
        // vector growth is geometric, so a long stream of small blocks costs a constant number of copies a byte.
        buffer.insert(buffer.end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        Fail();
        return;
    }
    if (total != 0) {
        const unsigned long long share = static_cast<unsigned long long>(buffer.size()) * 100ull / total;
        percentage = static_cast<int32_t>(std::min<unsigned long long>(share, 100ull));
    }
}

void CNetscapeHelperObject::ClearData()
{
    std::vector<uint8_t>().swap(buffer);
}

void CNetscapeHelperObject::Fail()
{
    if (!IsTransferring()) return;
    ClearData();
    state = kFailed;
}

// ---- Saving ----

void CNetscapeHelperObject::SaveDataAsFile()
{
    if (!IsTransferring()) return;
    if (IsUnwantedHtml(url, buffer.data(), buffer.size()) || !WriteFile()) {
        ClearData();
        state = kFailed;
        return;
    }
    ClearData(); // the file holds the bytes now
    state = kDone;
    percentage = 100;
}

bool CNetscapeHelperObject::WriteFile() const
{
    if (fileName.empty()) return false;
    unlink(fileName.c_str());
    const int fd = open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, buffer.data(), buffer.size());
    const bool closed = close(fd) == 0;
    if (written && closed) return true;
    unlink(fileName.c_str());
    return false;
}

// ---- Names and checks ----

std::string CNetscapeHelperObject::PostBlock(const std::string& header)
{
    return "Content-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: 0\r\n" +
           header +
           "\r\n"
           "Cache-Control: no-store\r\n"
           "Pragma: no-cache\r\n"
           "\r\n"
           "\r\n";
}

std::string CNetscapeHelperObject::TempFileName(int32_t count, const std::string& requestUrl)
{
    std::string name = "KUB" + std::to_string(count);
    // Only harmless characters of the URL reach the file system.
    for (char c : GetFileExtString(requestUrl)) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
        if (safe) name += c;
    }
    return name;
}

bool CNetscapeHelperObject::IsUnwantedHtml(const std::string& requestUrl, const uint8_t* body, std::size_t size)
{
    if (size < 6 || !body) return false;
    const char* text = reinterpret_cast<const char*>(body);
    if (strncasecmp(text, "<!DOCT", 6) != 0 && strncasecmp(text, "<HTML>", 6) != 0) return false;
    std::string lower = requestUrl;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    const std::size_t at = lower.rfind(".htm");
    // A URL that asks for a page (".htm" within its last five characters) may get one.
    return at != std::string::npos && at + 5 < lower.size();
}
