// Carrying furniture from one room into another: the scene's furniture written as the pending merge text before
// another room is loaded, the merge text composed from a page's document and furniture blocks, and the room and
// fixture entries of a document added as furniture kept out of the scene.
//
// Sections: names | dropping the room and fixtures of an added document | the scene's furniture into the next room |
// composing the merge text

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PathUtil.h"
#include "QenPlyr.h"
#include "StringUtil.h"

namespace
{

// ---- Names ----

bool IsFurnitureName(std::string_view name)
{
    return name.compare(0, 5, "furn_") == 0;
}

// Windows, doors, closets, sliding panels and window coverings belong to the room, not to its furniture.
constexpr const char* kFixturePrefixes[] = {
    "wnd_",  "wnds_",   "wndi_",   "wnd1_",   "wnd2_",   "wnd3_", "wnd4_", "win1_", "win2_", "win3_", "win4_",
    "door_", "closet_", "fusuma_", "pleats_", "shade_",  "roll_", "ccross_", "curt_", "blind_", "hikido_",
};

bool IsFixtureName(std::string_view name)
{
    for (const char* prefix : kFixturePrefixes)
        if (name.compare(0, std::strlen(prefix), prefix) == 0) return true;
    return name.find("_koshimado") != std::string_view::npos || name.find("_hakidashi") != std::string_view::npos;
}

// The part after the last '/' or '\'.
std::string_view FileNamePart(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// ---- Dropping the room and fixtures of an added document ----

void CQenPlyr::RemoveRoomAndFixtures(int first)
{
    if (first < 0) first = 0;
    std::vector<KUBDATA>& files = scene.files;
    const size_t count = files.size();
    if (static_cast<size_t>(first) >= count) return;

    // New positions by old position, for the entries from first on (-1: removed).
    std::vector<int32_t> moved(count - static_cast<size_t>(first), -1);
    std::vector<KUBDATA> kept(files.begin(), files.begin() + first);
    int32_t next = first;
    for (size_t old = static_cast<size_t>(first); old < count; ++old) {
        if (!IsFurnitureName(FileNamePart(files[old].fileName))) continue;
        moved[old - static_cast<size_t>(first)] = next++;
        kept.push_back(std::move(files[old]));
    }
    files.swap(kept);

    const auto renumbered = [&](int32_t fileIndex, int32_t& out) {
        if (fileIndex < first || static_cast<size_t>(fileIndex) >= count) return false;
        out = moved[static_cast<size_t>(fileIndex - first)];
        return true;
    };
    // A part record follows its file only through an object record of that file naming the same object.
    std::vector<std::pair<int32_t, int32_t>> objectsMoved; // (old file, object id) of each renumbered object record
    for (OBJDATA& record : records.objParams) {
        int32_t to = -1;
        if (!renumbered(record.fileIndex, to)) continue;
        objectsMoved.emplace_back(record.fileIndex, record.objectId);
        record.fileIndex = to;
    }
    for (ATRDATA& record : records.atrParams) {
        int32_t to = -1;
        if (!renumbered(record.fileIndex, to)) continue;
        for (const auto& o : objectsMoved)
            if (o.first == record.fileIndex && o.second == record.objectId) {
                record.fileIndex = to;
                break;
            }
    }
}

// ---- The scene's furniture into the next room ----

void CQenPlyr::MergeToRoom(const char* file, const char* package)
{
    // Everything before the first piece of furniture is the room and its fixtures: the document leaves it out.
    for (const auto& slot : objects.objects) {
        kubModel* model = ModelOf(slot.get());
        if (!model) continue;
        if (std::strncmp(model->name, "furn_", 5) == 0) break;
        model->deleted = 1;
    }

    // A document that could not be written leaves no merge text, rather than the one of an earlier call.
    load.pendingMergeText.clear();
    char* text = nullptr;
    try {
        GetSceneInfo(&text);
        if (text) load.pendingMergeText = text;
    } catch (const std::bad_alloc&) {
        load.pendingMergeText.clear();
    }
    delete[] text;

    ReloadWithZUP(file ? file : "", package ? package : "");
}

// ---- Composing the merge text ----

namespace
{

// One line of a page's text: the bytes up to its "\n".
struct Line {
    std::string_view text;
    bool blank = false; // dropped with its block
};

// Lines split at "\n": no line after a final separator, none for an empty text.
std::vector<Line> SplitLines(const char* text)
{
    std::vector<Line> lines;
    if (!text) return lines;
    const char* at = text;
    const char* end = text + std::strlen(text);
    while (at < end) {
        const char* stop = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        if (!stop) stop = end;
        lines.push_back({std::string_view(at, static_cast<size_t>(stop - at))});
        at = stop + 1;
    }
    return lines;
}

// The part before the first "=" without its leading blanks and tabs.
std::string_view KeyOf(std::string_view line)
{
    std::string_view key = line.substr(0, line.find('='));
    const size_t start = key.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : key.substr(start);
}

std::string_view ValueOf(std::string_view line)
{
    const size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
}

bool IsIndented(std::string_view line)
{
    return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

struct Counts {
    int files = 0;
    int objects = 0;
    int attributes = 0;
};

void CountLine(std::string_view key, Counts& counts)
{
    if (key == "filename")
        ++counts.files;
    else if (key == "objid")
        ++counts.objects;
    else if (key == "atrname")
        ++counts.attributes;
}

// What the scan of the page's document found: its count line, its first file block, and what it keeps.
struct DocumentScan {
    size_t countLine = 0; // 0: none (the header never serves as one)
    size_t start = 0;     // first filename line; lines.size() when none
    Counts kept;
};

// Blanks the room block (the first), the generated-room blocks and the fixture blocks; counts what stays.
DocumentScan ScanDocument(std::vector<Line>& lines)
{
    DocumentScan scan;
    scan.start = lines.size();
    bool inBlock = false;
    bool keepBlock = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (inBlock && !IsIndented(line.text)) inBlock = false;
        const std::string_view key = KeyOf(line.text);
        if (key == "nofile") {
            if (i > 0) scan.countLine = i;
        } else if (key == "noobj" || key == "noatr") {
            // recounted when the text is composed
        } else if (key == "filename") {
            inBlock = true;
            const bool room = scan.start == lines.size();
            if (room) scan.start = i;
            std::string name;
            for (char c : ValueOf(line.text))
                if (c != '"') name += c;
            keepBlock = !room && !name.empty() && !IsFixtureName(FileNamePart(name));
            if (keepBlock)
                ++scan.kept.files;
            else
                line.blank = true;
        } else if (inBlock && !keepBlock) {
            line.blank = true;
        } else if (key == "objid") {
            ++scan.kept.objects;
        } else if (key == "atrname") {
            ++scan.kept.attributes;
        }
    }
    return scan;
}

void AppendLine(std::string& out, std::string_view line)
{
    out.append(line.data(), line.size());
    out += '\n';
}

// The merge text, or "" when the page's document has no count line.
std::string ComposeMergeText(const char* document, const char* furniture, int32_t documentVersion)
{
    const std::vector<Line> furnitureLines = SplitLines(furniture);
    Counts total;
    size_t furnitureStart = furnitureLines.size();
    for (size_t i = 0; i < furnitureLines.size(); ++i) {
        const std::string_view key = KeyOf(furnitureLines[i].text);
        if (key == "filename" && furnitureStart == furnitureLines.size()) furnitureStart = i;
        CountLine(key, total);
    }

    std::string out;
    std::vector<Line> documentLines = SplitLines(document);
    DocumentScan scan;
    scan.start = documentLines.size();
    if (documentLines.empty()) {
        out = FormatString("//ORV file v1.%02d\n", documentVersion);
    } else {
        scan = ScanDocument(documentLines);
        if (scan.countLine == 0) return std::string();
        size_t bytes = 0;
        for (const Line& line : documentLines)
            bytes += line.text.size() + 1;
        for (const Line& line : furnitureLines)
            bytes += line.text.size() + 1;
        out.reserve(bytes + 64);
        for (size_t i = 0; i < scan.countLine; ++i)
            AppendLine(out, documentLines[i].text);
    }
    out += FormatString("nofile=%d\nnoobj=%d\nnoatr=%d\n", total.files + scan.kept.files,
                        total.objects + scan.kept.objects, total.attributes + scan.kept.attributes);
    for (size_t i = furnitureStart; i < furnitureLines.size(); ++i)
        AppendLine(out, furnitureLines[i].text);
    for (size_t i = scan.start; i < documentLines.size(); ++i)
        if (!documentLines[i].blank && !documentLines[i].text.empty()) AppendLine(out, documentLines[i].text);
    return out;
}

} // namespace

void CQenPlyr::SetFurnInfo(const char* document, const char* furniture)
{
    load.pendingMergeText.clear();
    try {
        load.pendingMergeText = ComposeMergeText(document, furniture, docs.orvversion);
    } catch (const std::bad_alloc&) {
        load.pendingMergeText.clear();
    }
}
