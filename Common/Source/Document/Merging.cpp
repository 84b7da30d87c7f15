// Carrying furniture from one room into another: the scene's furniture written as the pending merge text before
// another room is loaded, the merge text composed from a page's document and furniture blocks, and the room and
// fixture entries of a document added as furniture kept out of the scene.
//
// Sections: names | dropping the room and fixtures of an added document | the scene's furniture into the next room |
// composing the merge text

#include <cstdint>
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
        if (!name.empty() && name[0] == prefix[0] && name.compare(0, std::strlen(prefix), prefix) == 0) return true;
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

// The keys the composition looks at; every other key is Other.
enum class Key : uint8_t { Other, FileName, ObjId, AtrName, NoFile, NoObj, NoAtr };

// One line of a page's text: the bytes up to its "\n", and its key.
struct Line {
    std::string_view text;
    Key key = Key::Other;
    bool blank = false; // dropped with its block
};

// The key of a line is its part before the first "=" (all of it without one), leading blanks and tabs removed.
// Lines are many and keys short: the known ones are told apart by their length first.
Key KeyOf(const char* at, const char* end)
{
    while (at < end && (*at == ' ' || *at == '\t'))
        ++at;
    const char* key = at;
    constexpr size_t kLongestKey = 8;
    while (at < end && *at != '=' && static_cast<size_t>(at - key) <= kLongestKey)
        ++at;
    if (at < end && *at != '=') return Key::Other;
    switch (at - key) {
    case 5:
        if (std::memcmp(key, "objid", 5) == 0) return Key::ObjId;
        if (std::memcmp(key, "noobj", 5) == 0) return Key::NoObj;
        if (std::memcmp(key, "noatr", 5) == 0) return Key::NoAtr;
        return Key::Other;
    case 6:
        return std::memcmp(key, "nofile", 6) == 0 ? Key::NoFile : Key::Other;
    case 7:
        return std::memcmp(key, "atrname", 7) == 0 ? Key::AtrName : Key::Other;
    case 8:
        return std::memcmp(key, "filename", 8) == 0 ? Key::FileName : Key::Other;
    default:
        return Key::Other;
    }
}

// Lines split at "\n": no line after a final separator, none for an empty text.
std::vector<Line> SplitLines(const char* text)
{
    std::vector<Line> lines;
    if (!text) return lines;
    const char* at = text;
    const char* end = text + std::strlen(text);
    lines.reserve(static_cast<size_t>(end - at) / 32); // documents' lines run about that long; the text bounds it
    while (at < end) {
        const char* stop = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        if (!stop) stop = end;
        lines.push_back({std::string_view(at, static_cast<size_t>(stop - at)), KeyOf(at, stop)});
        at = stop + 1;
    }
    return lines;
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

void CountLine(Key key, Counts& counts)
{
    if (key == Key::FileName)
        ++counts.files;
    else if (key == Key::ObjId)
        ++counts.objects;
    else if (key == Key::AtrName)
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
        const Key key = line.key;
        if (key == Key::NoFile) {
            if (i > 0) scan.countLine = i;
        } else if (key == Key::NoObj || key == Key::NoAtr) {
            // recounted when the text is composed
        } else if (key == Key::FileName) {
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
        } else if (key == Key::ObjId) {
            ++scan.kept.objects;
        } else if (key == Key::AtrName) {
            ++scan.kept.attributes;
        }
    }
    return scan;
}

// Appends lines first to last - 1 of one text, each followed by "\n". Lines that follow each other in the text are
// one run of its bytes, copied at once.
void AppendLines(std::string& out, const std::vector<Line>& lines, size_t first, size_t last)
{
    if (first >= last) return;
    const char* from = lines[first].text.data();
    const char* to = lines[last - 1].text.data() + lines[last - 1].text.size();
    out.append(from, static_cast<size_t>(to - from));
    out += '\n';
}

// The merge text, or "" when the page's document has no count line.
std::string ComposeMergeText(const char* document, const char* furniture, int32_t documentVersion)
{
    const std::vector<Line> furnitureLines = SplitLines(furniture);
    Counts total;
    size_t furnitureStart = furnitureLines.size();
    for (size_t i = 0; i < furnitureLines.size(); ++i) {
        const Key key = furnitureLines[i].key;
        if (key == Key::FileName && furnitureStart == furnitureLines.size()) furnitureStart = i;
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
        AppendLines(out, documentLines, 0, scan.countLine);
    }
    out += FormatString("nofile=%d\nnoobj=%d\nnoatr=%d\n", total.files + scan.kept.files,
                        total.objects + scan.kept.objects, total.attributes + scan.kept.attributes);
    AppendLines(out, furnitureLines, furnitureStart, furnitureLines.size());
    // The document's blocks without their blanked and empty lines, in runs of the lines kept.
    size_t run = scan.start;
    for (size_t i = scan.start; i <= documentLines.size(); ++i) {
        if (i < documentLines.size() && !documentLines[i].blank && !documentLines[i].text.empty()) continue;
        AppendLines(out, documentLines, run, i);
        run = i + 1;
    }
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
