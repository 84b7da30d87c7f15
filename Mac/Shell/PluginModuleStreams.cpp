// Browser streams of an instance. Only the downloader's own request (its notification data and its URL) feeds the
// downloader. Any other stream before the first load is the page's "src" stream: it only tells the scene's URL
// (and through it the document base), and its bytes are never used. Event URLs and stray streams are left alone.

#include "PathUtil.h"
#include "PluginModule.h"
#include "PluginObject.h"
#include "PlyrCtrl.h"

#include "NetscapeHelperObject.h"

#include <cstring>

namespace
{

PluginObject* RecordOf(NPP instance)
{
    PluginObject* record = instance ? static_cast<PluginObject*>(instance->pdata) : nullptr;
    return record && record->player ? record : nullptr;
}

// The player's event URLs come back as streams of their own.
bool IsScriptUrl(const char* url)
{
    return std::strncmp(url, "javascript:", 11) == 0;
}

bool UsableStream(const NPStream* stream)
{
    return stream && stream->url && !IsScriptUrl(stream->url);
}

// The request the downloader is waiting on: its notification data and its URL.
bool IsDownloaderRequest(const CPlyrCtrl& player, const char* url, void* notifyData)
{
    const CNetscapeHelperObject* d = player.downloader;
    return d && url && notifyData == static_cast<const void*>(d->notifyData) && d->url == url;
}

void LoadBracketed(PluginObject& record)
{
    record.loaded = 1;
    record.player->startDraw();
    record.player->Filename(record.streamURL.c_str());
    record.player->endDraw();
}

// The part of the stream's URL before the "src" text becomes the document base. A page from the web keeps a base
// on the web: a stream may not turn it into a local or empty one, which would open local files to the page.
void BaseFromStream(PluginObject& record, const std::string& url)
{
    if (record.srcURL.empty()) return;
    const auto at = url.find(record.srcURL);
    if (at == std::string::npos) return;
    const std::string base = url.substr(0, at);
    if (record.player->PageIsRemote() && (base.empty() || IsFileUrlString(base))) return;
    record.player->SetDocumentBase(base.c_str());
}

void NewStream(PluginObject& record, const NPStream& stream)
{
    if (record.loaded || IsDownloaderRequest(*record.player, stream.url, stream.notifyData)) return;
    record.streamURL = stream.url;
    BaseFromStream(record, record.streamURL);
}

void DestroyStream(PluginObject& record, const NPStream& stream, NPReason reason)
{
    if (IsDownloaderRequest(*record.player, stream.url, stream.notifyData)) {
        if (reason == NPRES_DONE)
            record.player->SaveDataAsFile();
        else
            record.player->AbortProcessing();
        return;
    }
    // The first stream has ended; when the window came first, the load starts now, else the window starts it.
    if (!record.loaded && record.initState == 2) LoadBracketed(record);
}

// Only the downloader asks for notifications; its request may fail without a stream ever coming.
void URLNotify(PluginObject& record, const char* url, NPReason reason, void* notifyData)
{
    if (reason != NPRES_DONE && IsDownloaderRequest(*record.player, url, notifyData)) record.player->AbortProcessing();
}

} // namespace

NPError NPP_NewStream(NPP instance, NPMIMEType, NPStream* stream, NPBool, uint16_t* stype)
{
    PluginObject* record = RecordOf(instance);
    if (stype) *stype = NP_NORMAL;
    if (!record || !UsableStream(stream)) return NPERR_NO_ERROR;
    return NoThrow<NPError>(NPERR_GENERIC_ERROR, [&] {
        NewStream(*record, *stream);
        return NPERR_NO_ERROR;
    });
}

int32_t NPP_WriteReady(NPP, NPStream*)
{
    return 0x0FFFFFFF;
}

int32_t NPP_Write(NPP instance, NPStream* stream, int32_t, int32_t len, void* buffer)
{
    PluginObject* record = RecordOf(instance);
    if (!record || !UsableStream(stream) || len <= 0 || !buffer) return len;
    if (!IsDownloaderRequest(*record->player, stream->url, stream->notifyData)) return len;
    return NoThrow<int32_t>(len, [&] {
        record->player->AppendData(stream->end, static_cast<uint32_t>(len), buffer);
        // A request that has failed (a stream too long to hold) takes nothing more: the browser ends the stream.
        return record->player->downloader->IsTransferring() ? len : -1;
    });
}

NPError NPP_DestroyStream(NPP instance, NPStream* stream, NPReason reason)
{
    PluginObject* record = RecordOf(instance);
    if (!record || !UsableStream(stream)) return NPERR_NO_ERROR;
    return NoThrow<NPError>(NPERR_GENERIC_ERROR, [&] {
        DestroyStream(*record, *stream, reason);
        return NPERR_NO_ERROR;
    });
}

void NPP_URLNotify(NPP instance, const char* url, NPReason reason, void* notifyData)
{
    PluginObject* record = RecordOf(instance);
    if (!record) return;
    NoThrow(false, [&] {
        URLNotify(*record, url, reason, notifyData);
        return true;
    });
}

void NPP_StreamAsFile(NPP, NPStream*, const char*) {}
