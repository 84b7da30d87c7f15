// A browser for tests: takes the player's URL requests, serves them from local files and hands the streams back
// the way the plug-in shell does (blocks to AppendData, a normal end to SaveDataAsFile, an error end and a failed
// URL notification to AbortProcessing). Like a real browser it answers between ticks: nothing arrives until the
// test calls Pump.
//
// URLs under the http base are files of the served folder (a query is ignored); "file:" URLs are local files. A
// URL can be told to be refused, to fail midway, to be held until released, to come slowly in small blocks, or
// to come back as an HTML error page. A missing file fails the request with a URL notification.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BrowserStreams.h"
#include "QenPlyr.h"

class FakeBrowser : public IBrowserStreams
{
public:
    enum class Answer {
        Serve,      // the whole file in one pump, in blocks of blockSize
        Refuse,     // the request call fails
        FailMidway, // half of the blocks, then the stream ends with a network error
        Hold,       // nothing until Release
        Slow,       // one block of slowBlockSize per pump
        HtmlError,  // an HTML error page instead of the file
    };

    // One request as the browser saw it.
    struct Request {
        std::string method; // "GET" or "POST"
        std::string url;
        std::string postBlock;  // the header block of a POST
        std::string notifyData; // the notification data as text
        void* instance;
    };

    // Delivers to the player's stream entry points, as the plug-in shell does.
    FakeBrowser(CQenPlyr& player, std::string httpBase, std::string folder)
        : FakeBrowser(std::move(httpBase), std::move(folder))
    {
        onData = [&player](unsigned long total, unsigned long size, const void* data) {
            player.AppendData(static_cast<uint32_t>(total), static_cast<uint32_t>(size), data);
        };
        onDone = [&player] { player.SaveDataAsFile(); };
        onAbort = [&player] { player.AbortProcessing(); };
    }
    // Delivers to the callbacks the test sets.
    FakeBrowser(std::string httpBase, std::string folder);

    // ---- Browser functions ----
    int32_t GetURLNotify(void* instance, const char* url, const char* target, void* notifyData) override;
    int32_t PostURLNotify(void* instance, const char* url, const char* target, uint32_t length, const char* buffer,
                          bool isFile, void* notifyData) override;
    bool GetElementVisibility(void* instance, std::string& value) override;

    // ---- What the test controls ----
    // How the next count requests of url are answered (every later one when count is negative).
    void SetAnswer(const std::string& url, Answer how, int count = -1);
    // Everything the browser would deliver between two ticks.
    void Pump();
    // Lets a held request go on from the next pump.
    void Release(const std::string& url);
    // Pumps until no stream is open or limit pumps have run; answers the pumps made.
    int PumpAll(int limit = 1000);
    bool Idle() const { return streams.empty(); } // no request waits for an answer

    std::vector<std::string> RequestedUrls() const;

    std::vector<Request> requests;      // every request made, in order
    std::size_t blockSize = 8192;       // block size of a served stream
    std::size_t slowBlockSize = 16;     // block size of a slow stream
    bool knownLength = true;            // streams carry their expected length
    std::string visibility = "visible"; // the element's style visibility
    bool visibilityReadable = true;     // false: the element or its style cannot be read
    int visibilityReads = 0;

    std::function<void(unsigned long total, unsigned long size, const void* data)> onData;
    std::function<void()> onDone;
    std::function<void()> onAbort;

private:
    struct Stream {
        std::string url;
        Answer how;
        std::string body;
        bool found;
        std::size_t sent = 0;
        bool held;
    };

    int32_t Take(void* instance, const char* url, const char* method, std::string postBlock, void* notifyData);
    Answer AnswerFor(const std::string& url);
    // The served file's bytes; false when there is none.
    bool Read(const std::string& url, std::string& body) const;
    // Runs one stream for one pump; true when it has ended.
    bool Run(Stream& stream);
    void Send(Stream& stream, std::size_t size);

    std::string base;
    std::string root;
    std::map<std::string, std::pair<Answer, int>> answers;
    std::deque<Stream> streams;
};
