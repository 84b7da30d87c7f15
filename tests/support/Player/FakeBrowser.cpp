// The test browser: requests, answers by rule, and the streams it delivers at each pump.

#include "FakeBrowser.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace
{

const char* const kErrorPage = "<!DOCTYPE html><html><head><title>404 Not Found</title></head>"
                               "<body><h1>Not Found</h1></body></html>\n";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

FakeBrowser::FakeBrowser(std::string httpBase, std::string folder) : base(std::move(httpBase)), root(std::move(folder))
{
    if (!root.empty() && root.back() != '/') root += '/';
}

// ---- Browser functions ----

int32_t FakeBrowser::GetURLNotify(void* instance, const char* url, const char*, void* notifyData)
{
    return Take(instance, url, "GET", std::string(), notifyData);
}

int32_t FakeBrowser::PostURLNotify(void* instance, const char* url, const char*, uint32_t length, const char* buffer,
                                   bool, void* notifyData)
{
    return Take(instance, url, "POST", std::string(buffer ? buffer : "", buffer ? length : 0), notifyData);
}

bool FakeBrowser::GetElementVisibility(void*, std::string& value)
{
    ++visibilityReads;
    if (!visibilityReadable) return false;
    value = visibility;
    return true;
}

int32_t FakeBrowser::Take(void* instance, const char* url, const char* method, std::string postBlock, void* notifyData)
{
    const std::string address = url ? url : "";
    requests.push_back({method, address, std::move(postBlock),
                        notifyData ? std::string(static_cast<const char*>(notifyData)) : std::string(), instance});
    const Answer how = AnswerFor(address);
    if (how == Answer::Refuse) return 1; // a generic browser error
    Stream stream{address, how, std::string(), false, 0, how == Answer::Hold};
    if (how == Answer::HtmlError) {
        stream.body = kErrorPage;
        stream.found = true;
    } else {
        stream.found = Read(address, stream.body);
    }
    streams.push_back(std::move(stream));
    return 0;
}

// ---- Rules ----

void FakeBrowser::SetAnswer(const std::string& url, Answer how, int count)
{
    answers[url] = {how, count};
}

FakeBrowser::Answer FakeBrowser::AnswerFor(const std::string& url)
{
    auto rule = answers.find(url);
    if (rule == answers.end()) return Answer::Serve;
    const Answer how = rule->second.first;
    if (rule->second.second > 0 && --rule->second.second == 0) answers.erase(rule);
    return how;
}

bool FakeBrowser::Read(const std::string& url, std::string& body) const
{
    std::string path;
    if (!base.empty() && StartsWith(url, base)) {
        path = root + url.substr(base.size());
        const std::size_t query = path.find('?');
        if (query != std::string::npos) path.erase(query);
    } else if (StartsWith(url, "file://")) {
        path = url.substr(7);
    } else if (StartsWith(url, "file:")) {
        path = url.substr(5);
    } else {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    body = bytes.str();
    return true;
}

// ---- Pumping ----

void FakeBrowser::Pump()
{
    // Streams opened while this pump runs (a completion that asks again) wait for the next one.
    std::size_t open = streams.size();
    for (std::size_t i = 0; i < open;) {
        if (Run(streams[i])) {
            streams.erase(streams.begin() + static_cast<std::ptrdiff_t>(i));
            --open;
        } else {
            ++i;
        }
    }
}

int FakeBrowser::PumpAll(int limit)
{
    int pumps = 0;
    while (!streams.empty() && pumps < limit) {
        Pump();
        ++pumps;
    }
    return pumps;
}

void FakeBrowser::Release(const std::string& url)
{
    for (Stream& stream : streams)
        if (stream.url == url) stream.held = false;
}

void FakeBrowser::Send(Stream& stream, std::size_t size)
{
    const unsigned long total = knownLength ? stream.body.size() : 0;
    if (onData) onData(total, size, stream.body.data() + stream.sent);
    stream.sent += size;
}

bool FakeBrowser::Run(Stream& stream)
{
    if (stream.held) return false;
    if (!stream.found) {
        // No stream at all: only the URL notification, with a network error.
        if (onAbort) onAbort();
        return true;
    }
    const std::size_t size = stream.body.size();
    switch (stream.how) {
    case Answer::Slow:
        Send(stream, std::min(slowBlockSize, size - stream.sent));
        if (stream.sent < size) return false;
        break;
    case Answer::FailMidway: {
        const std::size_t half = size / 2;
        while (stream.sent < half)
            Send(stream, std::min(blockSize, half - stream.sent));
        if (onAbort) onAbort(); // the stream's end with an error
        if (onAbort) onAbort(); // and the failed URL notification
        return true;
    }
    default:
        while (stream.sent < size)
            Send(stream, std::min(blockSize, size - stream.sent));
        break;
    }
    if (onDone) onDone();
    return true;
}

std::vector<std::string> FakeBrowser::RequestedUrls() const
{
    std::vector<std::string> urls;
    for (const Request& request : requests)
        urls.push_back(request.url);
    return urls;
}
