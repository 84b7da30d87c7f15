// The downloader on page-given headers and URLs and server-given streams: a request is a GET or a POST of exactly
// the fixed header block with one header line; a stream ends saved with exactly its bytes or failed, and nothing
// is ever written outside the downloader's folder.
// Input: flags byte, URL line, header line, then the body; the flags choose the block size, the expected length
// (true, unknown or past the cap) and how the stream ends.
#include "FakeBrowser.h"
#include "KubWriter.h"
#include "NetscapeHelperObject.h"
#include "PathUtil.h"
#include "TestPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

std::string Line(const uint8_t*& data, const uint8_t* end)
{
    const uint8_t* start = data;
    while (data < end && *data != '\n')
        ++data;
    std::string text(start, data);
    if (data < end) ++data;
    return text;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static kubwriter::TempFolder temp;
    if (size == 0) return 0;
    const uint8_t* end = data + size;
    const uint8_t flags = *data++;
    std::string url = Line(data, end);
    url.resize(url.find('\0') == std::string::npos ? url.size() : url.find('\0')); // URLs are C strings
    std::string header = Line(data, end);
    header.resize(header.find('\0') == std::string::npos ? header.size() : header.find('\0'));
    const std::string body(data, end);

    TestPlayer player;
    FakeBrowser browser(player, "http://example.test/", "/nonexistent");
    int instance = 0;
    player.SetInstance(&instance);
    player.SetBrowser(&browser);
    player.AddHeader(header.c_str());
    player.DownloadFile(url, DownloadScene);
    CNetscapeHelperObject& loader = *player.downloader;
    // The page has no base, so it is remote: a "file:" URL is refused without asking the browser.
    if (IsFileUrlString(url)) {
        if (loader.state != CNetscapeHelperObject::kFailed || !browser.requests.empty()) std::abort();
        return 0;
    }
    if (loader.state != CNetscapeHelperObject::kStarted) std::abort(); // a fresh slot always starts
    const FakeBrowser::Request& request = browser.requests.at(0);
    if (request.notifyData != "KUBPlayer") std::abort();
    if (request.method == "POST") {
        if (header.find_first_of("\r\n") != std::string::npos) std::abort();
        if (request.postBlock != CNetscapeHelperObject::PostBlock(header)) std::abort();
    } else if (!header.empty() && header.find_first_of("\r\n") == std::string::npos) {
        std::abort();
    }
    // The temporary file stays in the downloader's folder and is named by letters, digits and dots only.
    const std::string leaf = loader.fileName.substr(loader.fileName.rfind('/') + 1);
    if (leaf.compare(0, 3, "KUB") != 0) std::abort();
    for (char c : leaf)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') std::abort();

    const std::size_t block = 1 + (flags & 0x1F) * 37;
    // The expected length: the true one, unknown, or one past the scene's cap (which must fail the request).
    const bool overCap = (flags & 0x80) && !body.empty();
    const unsigned long total = overCap ? DownloadLimit(DownloadScene) + 1ul : (flags & 0x20) ? body.size() : 0;
    for (std::size_t at = 0; at < body.size(); at += block)
        player.AppendData(static_cast<uint32_t>(total), static_cast<uint32_t>(std::min(block, body.size() - at)),
                          body.data() + at);
    if (flags & 0x40)
        player.AbortProcessing();
    else
        player.SaveDataAsFile();
    player.SaveDataAsFile(); // a late notification changes nothing
    if (loader.percentage < 0 || loader.percentage > 100) std::abort();
    if ((flags & 0x40) || overCap) {
        if (loader.state != CNetscapeHelperObject::kFailed || !loader.buffer.empty()) std::abort();
    } else if (loader.state == CNetscapeHelperObject::kDone) {
        if (ReadAll(loader.fileName) != body) std::abort();
    } else if (loader.state != CNetscapeHelperObject::kFailed ||
               !CNetscapeHelperObject::IsUnwantedHtml(url, reinterpret_cast<const uint8_t*>(body.data()),
                                                      body.size())) {
        std::abort();
    }
    return 0;
}
