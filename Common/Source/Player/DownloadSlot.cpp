// The download slot: one request at a time, served from the download cache, from a pending document text or by a
// transfer through the browser; the browser's stream callbacks hand their data over here.
//
// Sections: browser and page origin | requests | stream hand-over | extra header

#include "QenPlyr.h"
#include "NetscapeHelperObject.h"

#include "PathUtil.h"
#include "StringUtil.h"

// ---- Browser and page origin ----

void CQenPlyr::SetBrowser(IBrowserStreams* functions)
{
    browser = functions;
    if (downloader) downloader->browser = functions;
}

bool CQenPlyr::PageIsRemote() const
{
    return !IsFileUrlString(load.documentBase);
}

// ---- Requests ----

uint32_t DownloadLimit(int32_t kind)
{
    switch (kind) {
    case DownloadScene:
    case DownloadListedScene:
    case DownloadPackage:
        return kMostSceneDownloadBytes;
    default:
        return kMostFileDownloadBytes;
    }
}

void CQenPlyr::DownloadFile(const std::string& url, int kind)
{
    if (!downloader || downloader->IsBusy()) return;
    load.requestKind = kind;

    // A document text handed in by the page stands in for the file.
    if (!load.pendingOrvText.empty() || !load.pendingJsonText.empty()) {
        downloader->Serve(std::string(), std::string());
        return;
    }
    // A page from the web never gets a local file through the browser either.
    if (PageIsRemote() && IsFileUrlString(url)) {
        downloader->Reject(url);
        return;
    }

    auto entry = cache.begin();
    while (entry != cache.end() && entry->source != url)
        ++entry;
    const bool document = StrICmp(GetFileExtString(url), ".orv") == 0;
    if (entry != cache.end() && !document) {
        downloader->Serve(url, entry->localPath);
        return;
    }
    // A document is fetched anew every time: its old copy goes.
    if (entry != cache.end()) entry->Delete();
    downloader->StartAsyncDownload(url, DownloadLimit(kind));
    if (!downloader->IsBusy()) {
        // Nothing was asked for (no browser yet): the cache must not point at a file that never comes.
        if (entry != cache.end()) cache.erase(entry);
        return;
    }
    if (entry != cache.end())
        entry->localPath = downloader->fileName;
    else
        cache.emplace_back(url, downloader->fileName);
    ShowStatus(1);
}

// ---- Stream hand-over ----

void CQenPlyr::AppendData(uint32_t total, uint32_t size, const void* data)
{
    if (downloader) downloader->AppendData(total, size, data);
}

void CQenPlyr::SaveDataAsFile()
{
    if (downloader) downloader->SaveDataAsFile();
}

void CQenPlyr::AbortProcessing()
{
    if (downloader) downloader->Fail();
}

// ---- Extra header ----

void CQenPlyr::AddHeader(const char* text)
{
    if (!downloader) return;
    const std::string header = text ? text : "";
    // A line break would let the page write headers of its own into the request.
    if (header.find_first_of("\r\n") != std::string::npos) return;
    downloader->extraHeader = header;
}
