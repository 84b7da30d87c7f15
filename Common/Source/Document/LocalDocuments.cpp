// Opening and saving local documents through the file panels. An opened file is read whole and loaded as the
// pseudo file SetSceneInfo would make of its text; a save writes exactly the bytes of GetSceneInfo.
//
// A path is used only whole: one the panel may have cut to its slot, or that does not fit the slot with ".ORV"
// appended, is refused. A save goes to a temporary file beside the chosen one and is renamed over it only once
// every byte is written, so a failed write leaves no partial document behind.

#include "QenPlyr.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "../Render/Captures.h"
#include "CocoaBridge.h"
#include "Document/DocumentLimits.h"
#include "PathUtil.h"
#include "StringUtil.h"
#include "TextEncoding.h"
#include "WinShims.h"

namespace
{

constexpr const char* kOrvExtension = ".ORV";

// The panel's path with the document extension it lacks; false when it may have been cut to the slot or would
// not fit the slot with the extension.
bool CompletePath(const char (&slot)[kMaxPathSlot], std::string& path)
{
    path.assign(slot, strnlen(slot, sizeof slot));
    if (path.size() >= kMaxPathSlot - 1) return false;
    if (StrICmp(GetFileExtString(path), kOrvExtension) != 0) path += kOrvExtension;
    return path.size() < kMaxPathSlot;
}

void CopyResult(char* result, const std::string& path)
{
    CopyToSlot(result, kOrvPathResultSize, path.c_str());
}

// The whole regular file, terminated; false when it cannot be opened or read, or is larger than a document.
bool ReadWhole(const std::string& path, std::string& text)
{
    struct stat info {
    };
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(fsopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size < 0 || static_cast<uint64_t>(size) > kMostOrvDocumentBytes) return false;
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    text.resize(static_cast<size_t>(size));
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    return true;
}

// The name fsopen gives the file system for a path: a Shift-JIS path converted to UTF-8, any other as it is.
std::string FileSystemName(const std::string& path)
{
    std::string converted;
    if (!IsValidUtf8(path) && ShiftJisToUtf8(path, converted)) return converted;
    return path;
}

// Writes text to a temporary file beside path and renames it over path; false (and no file left) when any step
// fails.
bool WriteWhole(const std::string& path, const char* text, size_t length)
{
    const std::string temporary = FileSystemName(path) + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text, 1, length, file) == length;
    const bool closed = std::fclose(file) == 0;
    if (written && closed && std::rename(temporary.c_str(), FileSystemName(path).c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

} // namespace

void CQenPlyr::LoadOrvLocalProc(char* result)
{
    result[0] = '\0';
    char slot[kMaxPathSlot] = {};
    {
        capture::PanelOverFullScreen lowered(*this);
        CocOpenFileDialog(slot, "orv");
    }
    if (!slot[0]) return;
    std::string path;
    if (!CompletePath(slot, path)) return;
    std::string text;
    try {
        if (!ReadWhole(path, text)) return;
    } catch (const std::bad_alloc&) {
        return;
    }
    SetSceneInfo(text.c_str());
    CopyResult(result, path);
}

void CQenPlyr::SaveOrvLocalProc(char* result)
{
    result[0] = '\0';
    char slot[kMaxPathSlot] = {};
    // The panel proposes the default name's file name, when it fits the slot whole.
    const std::string proposed = docs.defaultSaveName.empty() ? std::string() : GetFileNameString(docs.defaultSaveName);
    if (proposed.size() < kMaxPathSlot) CopyToSlot(slot, sizeof slot, proposed.c_str());
    const std::string before(slot);
    {
        capture::PanelOverFullScreen lowered(*this);
        CocSaveFileDialog(slot, "orv");
    }
    // A cancelled panel leaves its slot as it was: the proposal, or nothing.
    if (!slot[0] || before == slot) return;
    std::string path;
    if (!CompletePath(slot, path)) return;

    char* text = nullptr;
    GetSceneInfo(&text);
    if (!text) return;
    const std::unique_ptr<char[]> owned(text);
    if (!WriteWhole(path, text, std::strlen(text))) return;
    CopyResult(result, path);
}
