// The player's downloader: runs the single download slot through the browser. It asks the browser for one URL at
// a time, gathers the stream's bytes in memory and, when the stream ends, writes them to a fresh file of its own.
// The player reads the outcome from state, url and fileName on a later tick.
//
// Temporary files live in a folder private to the downloader (made on the first request, mode 0700) and are
// created exclusively, never through a link; the destructor removes the folder with every file still in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IBrowserStreams;

class CNetscapeHelperObject
{
public:
    // Download states.
    enum : int32_t { kIdle = 0, kStarted = 1, kReceiving = 2, kDone = 3, kFailed = 238 };
    // The longest stream of all: its size is a 32-bit count everywhere the player hands it on.
    static constexpr unsigned long kLongestStream = 0xFFFFFFFFul;

    CNetscapeHelperObject();
    // Frees the buffer and removes the private folder with every file in it.
    virtual ~CNetscapeHelperObject();
    CNetscapeHelperObject(const CNetscapeHelperObject&) = delete;
    CNetscapeHelperObject& operator=(const CNetscapeHelperObject&) = delete;

    bool IsBusy() const { return state != kIdle; }                                   // the slot holds a request
    bool IsTransferring() const { return state == kStarted || state == kReceiving; } // a stream is expected

    // Starts one request: names a new temporary file, empties the buffer, state 1, percentage 0, and asks the
    // browser for the URL (a POST of the header block while extraHeader is set). Nothing without an instance or a
    // browser. A request the browser refuses fails at once (state 238). The stream may bring mostBytes at most.
    void StartAsyncDownload(const std::string& requestUrl, unsigned long mostBytes = kLongestStream);
    // One block of the stream; total is the stream's expected length (0 when unknown). Taken only in states 1 and
    // 2 (state 1 becomes 2); a block that cannot be held, or that Takes refuses, fails the request.
    void AppendData(unsigned long total, unsigned long size, const void* data);
    // Whether the request may take a block of size bytes more of a stream declared total bytes long (0: unknown):
    // neither the declared length nor the bytes held with the block may pass mostBytes.
    bool Takes(unsigned long total, unsigned long size) const
    {
        return total <= mostBytes && buffer.size() <= mostBytes && size <= mostBytes - buffer.size();
    }
    // The stream ended normally (states 1 and 2 only): writes the file and sets state 3 and percentage 100, or
    // state 238 for an HTML page the URL did not ask for or a file that cannot be written.
    void SaveDataAsFile();
    // The stream or the request ended with an error (states 1 and 2 only): frees the buffer, state 238.
    void Fail();
    // Frees the buffer; the state is not changed.
    void ClearData();
    // Marks the slot done without a transfer (a cached file or a pending text).
    void Serve(const std::string& servedUrl, const std::string& localPath);
    // Marks a request for refusedUrl failed without asking the browser.
    void Reject(const std::string& refusedUrl);
    // The completion step has handled the outcome: back to idle.
    void Finish();
    // The scene the request belongs to was emptied: its outcome is to be dropped by the completion step.
    void Orphan()
    {
        if (state != kIdle) orphaned = true;
    }

    // Builds the header block of a POST carrying header.
    static std::string PostBlock(const std::string& header);
    // The temporary file name for the countth request of url: "KUB", the count and up to four characters of the
    // URL's end that are letters, digits or '.'.
    static std::string TempFileName(int32_t count, const std::string& requestUrl);
    // True for a body that looks like an HTML page where the URL does not ask for one.
    static bool IsUnwantedHtml(const std::string& requestUrl, const uint8_t* body, std::size_t size);

    std::string extraHeader; // a header line the page added; while it is not empty every request is a POST
    std::string url;         // the URL of the current or last request
    std::string fileName;    // the temporary file of the current or last request
    int32_t state = kIdle;
    int32_t percentage = 0;             // progress of the current download, 0 to 100
    void* instance = nullptr;           // the browser instance requests are made for
    IBrowserStreams* browser = nullptr; // not owned
    std::vector<uint8_t> buffer;        // the bytes received so far
    int32_t requestCount = 0;           // requests started; part of every temporary file name
    bool orphaned = false;              // the request outlived a Reset of the scene
    char notifyData[10] = "KUBPlayer";  // handed to the browser with every request

    unsigned long mostBytes = kLongestStream; // the most the current request may bring

private:
    // The private folder, made on first use; "" when it cannot be made.
    const std::string& Folder();
    bool WriteFile() const;

    std::string folder;
};
