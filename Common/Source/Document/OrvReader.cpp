// The Orv room-layout document reader. ParseSceneInfo walks the text line by line and cuts each line into its key
// and values the way the C library's strtok cuts it (the writer's text relies on that), filling the loaded-file,
// object and attribute record tables, the room, backdrop and view settings, the camera list and the user data
// items. A local document is then applied at once; a remote one is left to the load chain. LoadOrv reads a local
// document file whole.
//
// Documents come from pages and from the web: counts only cap the tables (records are made as their blocks come),
// keys with no record open are dropped, part names are cut to their slot at a character boundary, and a number that
// is not finite or does not fit its field reads as its default.
//
// Sections: numbers | tokens | the key table | the reader | reserved item names | the local road | ParseSceneInfo |
// finishing a merge | LoadOrv

#include "QenPlyr.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

#include "Color.h"
#include "Document/DocumentLimits.h"
#include "Document/UserDataItems.h"
#include "PathUtil.h"
#include "ScriptText.h"
#include "StringUtil.h"
#include "ThreeDLib.h"
#include "WinShims.h"

namespace
{

constexpr int32_t kFailed = static_cast<int32_t>(0x80000008u);

// ---- Numbers ----

bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The leading decimal integer of a token, as atoi reads it; 0 for no token, no digits or a value beyond int32.
int32_t ReadInt(const char* token)
{
    if (!token) return 0;
    while (IsCSpace(*token))
        ++token;
    const bool negative = *token == '-';
    if (*token == '-' || *token == '+') ++token;
    int64_t value = 0;
    for (; *token >= '0' && *token <= '9'; ++token) {
        value = value * 10 + (*token - '0');
        if (value > int64_t(INT32_MAX) + 1) return 0;
    }
    if (negative) value = -value;
    return value > INT32_MAX ? 0 : static_cast<int32_t>(value);
}

// The leading number of a token, as atof reads it; 0 for no token, no number, NaN, infinities and overflow.
double ReadDouble(const char* token)
{
    if (!token) return 0;
    const char* at = token;
    while (IsCSpace(*at))
        ++at;
    if (*at == '+') {
        ++at;
        if (*at == '-' || *at == '+') return 0;
    }
    // The number ends before the first byte no number form holds (no further than the token's end).
    const char* end = at;
    while (std::isalnum(static_cast<unsigned char>(*end)) || *end == '.' || *end == '+' || *end == '-')
        ++end;
    double value = 0;
    const auto result = std::from_chars(at, end, value);
    if (result.ec == std::errc::result_out_of_range) return 0;
    if (result.ec != std::errc()) value = 0;
    // from_chars takes no "0x" prefix: atof's hexadecimal form goes the slow way.
    else if (result.ptr[0] == 'x' || result.ptr[0] == 'X')
        value = ParseFloat(token);
    return std::isfinite(value) ? value : 0;
}

float ReadFloat(const char* token)
{
    const double value = ReadDouble(token);
    return std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f;
}

bool ReadBool(const char* token)
{
    return EqualsNoCase(token, "true");
}

// ---- Tokens ----

// Delimiter sets of the three token forms.
enum : uint8_t { KeyDelimiter = 1, TextDelimiter = 2, ItemDelimiter = 4 };

constexpr std::array<uint8_t, 256> MakeDelimiters()
{
    std::array<uint8_t, 256> table{};
    table[' '] = KeyDelimiter;
    table['='] = KeyDelimiter;
    table['\t'] = KeyDelimiter;
    table['\n'] = KeyDelimiter | TextDelimiter;
    table['"'] = KeyDelimiter | TextDelimiter | ItemDelimiter;
    table['\''] = KeyDelimiter | TextDelimiter | ItemDelimiter;
    table[','] = ItemDelimiter;
    return table;
}
constexpr std::array<uint8_t, 256> kDelimiters = MakeDelimiters();

// strtok over one terminated line: a token skips the delimiters before it, ends at the next one, which becomes the
// terminator, and the next token starts after it.
class LineCursor
{
public:
    explicit LineCursor(char* line) : at(line) {}

    // The next token of a delimiter set; null when only delimiters are left.
    char* Next(uint8_t set)
    {
        while (*at && (kDelimiters[static_cast<unsigned char>(*at)] & set))
            ++at;
        if (!*at) return nullptr;
        char* token = at;
        while (*at && !(kDelimiters[static_cast<unsigned char>(*at)] & set))
            ++at;
        length = static_cast<size_t>(at - token);
        if (*at) *at++ = '\0';
        return token;
    }
    char* Text() { return Next(TextDelimiter); }
    size_t Length() const { return length; } // of the last token or rest
    // Everything left on the line, quotes included; null when nothing is.
    char* Rest()
    {
        if (!*at) return nullptr;
        char* rest = at;
        length = std::strlen(at);
        at += length;
        return rest;
    }
    // count items of a list: all but the last end at ',' or a quote, the last at a quote or the line end. Missing
    // items are null.
    template <size_t count> std::array<char*, count> List()
    {
        std::array<char*, count> items{};
        for (size_t i = 0; i + 1 < count; ++i)
            items[i] = Next(ItemDelimiter);
        items[count - 1] = Text();
        return items;
    }

private:
    char* at;
    size_t length = 0;
};

// ---- The key table ----

enum class Key {
    Unknown,
    BackdropData,
    BackdropParam,
    CameraInfo,
    ViewMode,
    NoFile,
    NoObj,
    NoAtr,
    FileName,
    Generate,
    RoomHeight,
    CameraPos,
    CameraRot,
    MadoriModule,
    MadoriPitch,
    TatamiSize,
    Walls2,
    Floors2,
    Ceilings2,
    Points2,
    Points,
    Walls,
    Floors,
    Attrs,
    ZupName,
    PlayedAnim,
    Metadata,
    SimId,
    Behavior,
    OrvId,
    ObjId,
    OMetadata,
    OSimId,
    Group,
    ToWall,
    Pos,
    Rot,
    Scl,
    Deleted,
    Locked,
    Collision,
    Holes,
    AtrName,
    AMetadata,
    ASimId,
    Tex, // the five texture slots, in slot order
    Bmp,
    Lig,
    Env,
    Spf,
    TexYom, // their packages, in the same order
    BmpYom,
    LigYom,
    EnvYom,
    SpfYom,
    Col, // diffuse, ambient, specular
    Amb,
    Spc,
    Gls, // the seven byte values
    Trn,
    Ang,
    Ref,
    Fct,
    Pas,
    Bri,
    Remapped,
    Sequence,
};

struct KeyName {
    std::string_view name;
    Key key;
};

// Sorted by name for the lookup.
constexpr KeyName kKeys[] = {
    {"amb", Key::Amb},
    {"ametadata", Key::AMetadata},
    {"ang", Key::Ang},
    {"asimid", Key::ASimId},
    {"atrname", Key::AtrName},
    {"attrs", Key::Attrs},
    {"backdropdata", Key::BackdropData},
    {"backdropparam", Key::BackdropParam},
    {"behavior", Key::Behavior},
    {"bmp", Key::Bmp},
    {"bmpyom", Key::BmpYom},
    {"bri", Key::Bri},
    {"camerainfo", Key::CameraInfo},
    {"camerapos", Key::CameraPos},
    {"camerarot", Key::CameraRot},
    {"ceilings2", Key::Ceilings2},
    {"col", Key::Col},
    {"collision", Key::Collision},
    {"deleted", Key::Deleted},
    {"env", Key::Env},
    {"envyom", Key::EnvYom},
    {"fct", Key::Fct},
    {"filename", Key::FileName},
    {"floors", Key::Floors},
    {"floors2", Key::Floors2},
    {"generate", Key::Generate},
    {"gls", Key::Gls},
    {"group", Key::Group},
    {"holes", Key::Holes},
    {"lig", Key::Lig},
    {"ligyom", Key::LigYom},
    {"locked", Key::Locked},
    {"madorimodule", Key::MadoriModule},
    {"madoripitch", Key::MadoriPitch},
    {"metadata", Key::Metadata},
    {"noatr", Key::NoAtr},
    {"nofile", Key::NoFile},
    {"noobj", Key::NoObj},
    {"objid", Key::ObjId},
    {"ometadata", Key::OMetadata},
    {"orvid", Key::OrvId},
    {"osimid", Key::OSimId},
    {"pas", Key::Pas},
    {"playedanim", Key::PlayedAnim},
    {"points", Key::Points},
    {"points2", Key::Points2},
    {"pos", Key::Pos},
    {"ref", Key::Ref},
    {"remapped", Key::Remapped},
    {"roomheight", Key::RoomHeight},
    {"rot", Key::Rot},
    {"scl", Key::Scl},
    {"sequence", Key::Sequence},
    {"simid", Key::SimId},
    {"spc", Key::Spc},
    {"spf", Key::Spf},
    {"spfyom", Key::SpfYom},
    {"tatamisize", Key::TatamiSize},
    {"tex", Key::Tex},
    {"texyom", Key::TexYom},
    {"towall", Key::ToWall},
    {"trn", Key::Trn},
    {"viewmode", Key::ViewMode},
    {"walls", Key::Walls},
    {"walls2", Key::Walls2},
    {"zupname", Key::ZupName},
};
static_assert(std::size(kKeys) == 66, "every key of the document but the header and the user data items");

// Where the keys of each first letter start in the sorted table: the lookup compares only those.
constexpr std::array<uint8_t, 257> MakeKeyBuckets()
{
    std::array<uint8_t, 257> first{};
    size_t k = 0;
    for (size_t c = 0; c < 256; ++c) {
        first[c] = static_cast<uint8_t>(k);
        while (k < std::size(kKeys) && static_cast<unsigned char>(kKeys[k].name[0]) == c)
            ++k;
    }
    first[256] = static_cast<uint8_t>(k);
    return first;
}
constexpr std::array<uint8_t, 257> kKeyBuckets = MakeKeyBuckets();

Key Lookup(std::string_view name)
{
    const unsigned char c = static_cast<unsigned char>(name[0]);
    for (size_t k = kKeyBuckets[c]; k < kKeyBuckets[c + 1u]; ++k)
        if (kKeys[k].name == name) return kKeys[k].key;
    return Key::Unknown;
}

struct TextureSlot {
    std::string ATRDATA::*name;
    std::string ATRDATA::*package;
    int32_t ATRDATA::*changed;
};
constexpr TextureSlot kTextureSlots[] = {
    {&ATRDATA::tex, &ATRDATA::texPackage, &ATRDATA::texChanged},
    {&ATRDATA::bmp, &ATRDATA::bmpPackage, &ATRDATA::bmpChanged},
    {&ATRDATA::lig, &ATRDATA::ligPackage, &ATRDATA::ligChanged},
    {&ATRDATA::env, &ATRDATA::envPackage, &ATRDATA::envChanged},
    {&ATRDATA::spf, &ATRDATA::spfPackage, &ATRDATA::spfChanged},
};

struct ColourField {
    uint32_t ATRDATA::*colour;
    int32_t ATRDATA::*changed;
};
constexpr ColourField kColours[] = {
    {&ATRDATA::color, &ATRDATA::colorChanged},
    {&ATRDATA::ambient, &ATRDATA::ambientChanged},
    {&ATRDATA::specular, &ATRDATA::specularChanged},
};

struct ByteField {
    uint8_t ATRDATA::*value;
    int32_t ATRDATA::*changed;
};
constexpr ByteField kBytes[] = {
    {&ATRDATA::gls, &ATRDATA::glsChanged}, {&ATRDATA::trn, &ATRDATA::trnChanged}, {&ATRDATA::ang, &ATRDATA::angChanged},
    {&ATRDATA::ref, &ATRDATA::refChanged}, {&ATRDATA::fct, &ATRDATA::fctChanged}, {&ATRDATA::pas, &ATRDATA::pasChanged},
    {&ATRDATA::bri, &ATRDATA::briChanged},
};

size_t Offset(Key key, Key first)
{
    return static_cast<size_t>(key) - static_cast<size_t>(first);
}

// ---- The reader ----

// The state of one read: the records opened last and the limits the counts set.
class OrvReader
{
public:
    explicit OrvReader(CQenPlyr& player) : p(player), base(player.scene.files.size()), fileLimit(base) {}

    // One line, terminated; false when its header refuses the document.
    bool ReadLine(char* line);
    size_t Base() const { return base; }

private:
    bool CheckVersion(const char* number);
    void Apply(Key key, char* name, LineCursor& cursor);
    void ApplyFileKey(Key key, LineCursor& cursor);
    void ApplyObjectKey(Key key, LineCursor& cursor);
    void ApplyAttributeKey(Key key, LineCursor& cursor);
    void OpenFile(char* name);
    void OpenObject(char* id);
    void OpenAttribute(char* name);
    // A file or package name of the document as the player keeps it; false when it may not be used.
    bool ResolveName(const char* name, std::string& out);
    KUBDATA* File() { return file >= 0 ? &p.scene.files[static_cast<size_t>(file)] : nullptr; }
    OBJDATA* Object() { return object >= 0 ? &p.records.objParams[static_cast<size_t>(object)] : nullptr; }
    ATRDATA* Attribute() { return attribute >= 0 ? &p.records.atrParams[static_cast<size_t>(attribute)] : nullptr; }

    CQenPlyr& p;
    const size_t base;      // loaded-file entries before this document
    size_t fileLimit;       // base + "nofile"
    size_t objectLimit = 0; // "noobj"
    size_t attributeLimit = 0;
    int32_t file = -1; // the records the latest "filename", "objid" and "atrname" opened; -1 none
    int32_t object = -1;
    int32_t attribute = -1;
    int32_t objectId = 0; // the latest "objid" value
    bool objectSeen = false;
    bool fileBlock = false;
};

bool OrvReader::ReadLine(char* line)
{
    if (line[0] != '\t') {
        fileBlock = false;
        if (std::strncmp(line, "//ORV file v", 12) == 0 && !CheckVersion(line + 12)) return false;
    }
    LineCursor cursor(line);
    char* name = cursor.Next(KeyDelimiter);
    if (!name || (name[0] == '/' && name[1] == '/')) return true;
    Apply(Lookup(std::string_view(name, cursor.Length())), name, cursor);
    return true;
}

bool OrvReader::CheckVersion(const char* number)
{
    // The version times 100, rounded; a number beyond int reads as none.
    const double scaled = ReadDouble(number) * 100 + 0.5;
    const int32_t version = scaled > INT32_MIN + 100.0 && scaled < INT32_MAX + 1.0 ? static_cast<int32_t>(scaled) : 0;
    p.records.orvMinor = version - 100;
    if (int64_t(version) <= int64_t(p.docs.orvversion) + 100) return true;
    p.Fire_OnOrvVersionError(static_cast<float>(version * 0.01));
    return false;
}

bool OrvReader::ResolveName(const char* name, std::string& out)
{
    return p.ResolveDocumentName(name, out);
}

void OrvReader::OpenFile(char* name)
{
    fileBlock = true;
    file = -1;
    if (p.scene.files.size() >= fileLimit) return; // beyond the count: its keys have no record
    p.scene.files.emplace_back();
    file = static_cast<int32_t>(p.scene.files.size() - 1);
    std::string resolved;
    if (!name || !ResolveName(name, resolved)) return;
    KUBDATA& entry = p.scene.files.back();
    entry.fileName = resolved;
    entry.packageName = resolved.substr(0, resolved.size() > 4 ? resolved.size() - 4 : 0) + ".zup";
}

void OrvReader::OpenObject(char* id)
{
    objectId = ReadInt(id);
    objectSeen = true;
    object = -1;
    if (p.records.objParams.size() >= objectLimit) return;
    OBJDATA& record = p.records.objParams.emplace_back();
    record.fileIndex = file;
    record.objectId = objectId;
    object = static_cast<int32_t>(p.records.objParams.size() - 1);
}

void OrvReader::OpenAttribute(char* name)
{
    attribute = -1;
    // A part before any object has no object id to take.
    if (!objectSeen || p.records.atrParams.size() >= attributeLimit) return;
    ATRDATA& record = p.records.atrParams.emplace_back();
    record.fileIndex = file;
    record.objectId = objectId;
    if (name) {
        const size_t length = CharacterCut(name, std::strlen(name), kMostPartNameBytes);
        std::memcpy(record.name, name, length);
        record.name[length] = '\0';
    }
    attribute = static_cast<int32_t>(p.records.atrParams.size() - 1);
}

void OrvReader::Apply(Key key, char* name, LineCursor& cursor)
{
    RoomState& room = p.room;
    switch (key) {
    case Key::NoFile: {
        const int32_t count = ReadInt(cursor.Text());
        fileLimit = base + static_cast<size_t>(std::max(count, 0));
        return;
    }
    case Key::NoObj:
        objectLimit = static_cast<size_t>(std::max(ReadInt(cursor.Text()), 0));
        return;
    case Key::NoAtr:
        attributeLimit = static_cast<size_t>(std::max(ReadInt(cursor.Text()), 0));
        return;
    case Key::FileName:
        OpenFile(cursor.Text());
        return;
    case Key::ObjId:
        OpenObject(cursor.Text());
        return;
    case Key::AtrName:
        OpenAttribute(cursor.Text());
        return;
    case Key::RoomHeight:
        if (char* value = cursor.Text()) room.roomHeight = ReadFloat(value);
        return;
    case Key::CameraPos: {
        const auto items = cursor.List<3>();
        room.roomCameraPos = {ReadFloat(items[0]), ReadFloat(items[1]), ReadFloat(items[2])};
        return;
    }
    case Key::CameraRot:
        if (char* value = cursor.Text()) room.roomCameraRot = ReadFloat(value);
        return;
    case Key::MadoriModule:
        if (char* value = cursor.Rest()) p.plan.tatamiCount = ReadInt(value);
        return;
    case Key::MadoriPitch:
        if (char* value = cursor.Rest()) p.plan.tatamiDivisions = ReadInt(value);
        return;
    case Key::TatamiSize:
        if (char* value = cursor.Rest()) room.tatamisize = ReadFloat(value);
        return;
    case Key::Points:
    case Key::Walls:
    case Key::Floors:
    case Key::Attrs:
    case Key::Walls2:
    case Key::Floors2:
    case Key::Ceilings2:
    case Key::Points2: {
        std::string* const texts[] = {&room.room2Walls, &room.room2Floors, &room.room2Ceilings, &room.room2Points,
                                      &room.roomPoints, &room.roomWalls,   &room.roomFloors,    &room.roomAttrs};
        if (char* value = cursor.Rest()) *texts[Offset(key, Key::Walls2)] = value;
        return;
    }
    case Key::BackdropData:
        if (char* value = cursor.Text()) p.sceneDraw.backdropFile = value;
        return;
    case Key::BackdropParam: {
        const auto items = cursor.List<5>();
        SceneDrawState& draw = p.sceneDraw;
        draw.backdropRect[0] = ReadFloat(items[0]);
        draw.backdropRect[1] = ReadFloat(items[1]);
        draw.backdropScale[0] = ReadFloat(items[2]);
        draw.backdropScale[1] = ReadFloat(items[3]);
        draw.backdropAngle = ReadFloat(items[4]);
        return;
    }
    case Key::CameraInfo:
        if (char* value = cursor.Rest()) p.SetCameraInfo(value);
        return;
    case Key::ViewMode:
        if (char* value = cursor.Rest()) p.view.viewMode = ReadInt(value);
        return;
    case Key::PlayedAnim:
        if (p.anim.useplayedanim) return ApplyFileKey(key, cursor);
        break; // an unknown key
    case Key::Unknown:
        break;
    default:
        if (key <= Key::OrvId) return ApplyFileKey(key, cursor);
        if (key <= Key::Holes) return ApplyObjectKey(key, cursor);
        return ApplyAttributeKey(key, cursor);
    }
    // An unknown key outside a file block is the page's own data item, its value the rest of the line.
    if (fileBlock) return;
    if (char* value = cursor.Rest()) p.records.chunks.emplace_back(OneLineText(name), OneLineText(value));
}

void OrvReader::ApplyFileKey(Key key, LineCursor& cursor)
{
    KUBDATA* entry = File();
    if (!entry) return;
    switch (key) {
    case Key::Generate:
        if (char* value = cursor.Text()) {
            if (std::strcmp(value, "room") == 0) entry->kind = 2;
            if (std::strcmp(value, "room2") == 0) entry->kind = 4;
        }
        return;
    case Key::ZupName: {
        std::string package;
        char* value = cursor.Text();
        if (!value || !ResolveName(value, package)) return;
        if (entry->kind == 2 || entry->kind == 4) p.room.roomPackage = package;
        entry->packageName = std::move(package);
        return;
    }
    case Key::PlayedAnim:
        if (char* value = cursor.Rest())
            for (const std::string& piece : Split(value, ","))
                entry->playedAnims.push_back(ReadInt(piece.c_str()));
        return;
    case Key::Metadata:
        if (!fileBlock) return;
        if (char* value = cursor.Text()) entry->metadata = value;
        return;
    case Key::SimId:
        if (!fileBlock || entry->metadata.empty()) return;
        if (char* value = cursor.Text()) entry->metadata.append(":").append(value);
        return;
    case Key::Behavior:
        entry->behavior = ReadInt(cursor.Text());
        return;
    case Key::OrvId:
        entry->orvId = ReadInt(cursor.Text());
        return;
    default:
        return;
    }
}

void OrvReader::ApplyObjectKey(Key key, LineCursor& cursor)
{
    OBJDATA* record = Object();
    if (!record) return;
    switch (key) {
    case Key::OMetadata:
        if (char* value = cursor.Text()) record->metadata = value;
        return;
    case Key::OSimId:
        if (record->metadata.empty()) return;
        if (char* value = cursor.Text()) record->metadata.append(":").append(value);
        return;
    case Key::Group:
        record->group = ReadInt(cursor.Text());
        return;
    case Key::ToWall:
        record->towall = ReadInt(cursor.Text());
        return;
    case Key::Pos:
    case Key::Rot:
    case Key::Scl: {
        _D3DVECTOR OBJDATA::*const fields[] = {&OBJDATA::position, &OBJDATA::rotation, &OBJDATA::scale};
        const auto items = cursor.List<3>();
        record->*fields[Offset(key, Key::Pos)] = {ReadFloat(items[0]), ReadFloat(items[1]), ReadFloat(items[2])};
        return;
    }
    case Key::Deleted:
        record->deleted = ReadBool(cursor.Text());
        return;
    case Key::Locked:
        record->locked = ReadBool(cursor.Text());
        return;
    case Key::Collision:
        record->collision = ReadBool(cursor.Text());
        return;
    case Key::Holes:
        if (char* value = cursor.Rest()) record->holes = value;
        return;
    default:
        return;
    }
}

void OrvReader::ApplyAttributeKey(Key key, LineCursor& cursor)
{
    ATRDATA* record = Attribute();
    if (!record) return;
    if (key >= Key::Tex && key <= Key::Spf) {
        const TextureSlot& slot = kTextureSlots[Offset(key, Key::Tex)];
        record->*slot.changed = 1; // an empty name asks for no texture
        if (char* value = cursor.Text()) record->*slot.name = value;
    } else if (key >= Key::TexYom && key <= Key::SpfYom) {
        if (char* value = cursor.Text()) record->*kTextureSlots[Offset(key, Key::TexYom)].package = value;
    } else if (key >= Key::Col && key <= Key::Spc) {
        const ColourField& field = kColours[Offset(key, Key::Col)];
        const auto items = cursor.List<3>();
        record->*field.changed = 1;
        record->*field.colour =
            SetColorDWORD(static_cast<uint8_t>(ReadInt(items[0])), static_cast<uint8_t>(ReadInt(items[1])),
                          static_cast<uint8_t>(ReadInt(items[2])), uint8_t(255));
    } else if (key >= Key::Gls && key <= Key::Bri) {
        const ByteField& field = kBytes[Offset(key, Key::Gls)];
        record->*field.changed = 1;
        if (char* value = cursor.Text()) record->*field.value = static_cast<uint8_t>(ReadInt(value));
    } else if (key == Key::Remapped) {
        record->remapped = 1;
    } else if (key == Key::AMetadata) {
        if (char* value = cursor.Text()) record->metadata = value;
    } else if (key == Key::ASimId) {
        if (record->metadata.empty()) return;
        if (char* value = cursor.Text()) record->metadata.append(":").append(value);
    } else if (key == Key::Sequence) {
        if (char* value = cursor.Text()) record->sequence = ReadInt(value);
    }
}

} // namespace

// ---- Reserved item names ----

bool IsReservedItemName(std::string_view name)
{
    if (name.rfind("//ORV file v", 0) == 0) return true;
    // The key the reader takes from the item's line is the name's first token; a name of delimiters alone would
    // leave the value's first token to be taken as the key.
    auto isDelimiter = [](char c) { return (kDelimiters[static_cast<unsigned char>(c)] & KeyDelimiter) != 0; };
    size_t start = 0;
    while (start < name.size() && isDelimiter(name[start]))
        ++start;
    if (start == name.size()) return true;
    size_t end = start;
    while (end < name.size() && !isDelimiter(name[end]))
        ++end;
    return Lookup(name.substr(start, end - start)) >= Key::NoFile;
}

namespace
{

// ---- The local road ----

bool Merging(const CQenPlyr& p)
{
    return p.load.addingWithPlacement != 0;
}

// Loads or builds every entry the document added, in table order.
void LoadListedFiles(CQenPlyr& p, size_t base)
{
    // A room builder may change the table: its size is read afresh.
    for (size_t i = base; i < p.scene.files.size(); ++i) {
        p.scene.currentFileId = static_cast<int32_t>(i);
        p.scene.files[i].loaded = 1;
        const int32_t kind = p.scene.files[i].kind;
        if (kind == 1 && !p.scene.files[i].fileName.empty()) {
            const std::string name = p.scene.files[i].fileName;
            p.load.sceneDirectory = GetPathString(name);
            if (p.AppendKub(name.c_str()) != 0) p.Fire_OnErrorLoadingData(kLoadErrorSceneUnreadable);
        } else if (kind == 2) {
            p.CreateMadori();
        } else if (kind == 4) {
            p.CreateMadori2();
        }
    }
}

void ApplyRecords(CQenPlyr& p)
{
    for (size_t i = 0; i < p.records.objParams.size(); ++i)
        p.FixObject(static_cast<int>(i));
    for (size_t i = 0; i < p.records.objParams.size(); ++i)
        p.FixGroup(static_cast<int>(i));
    for (size_t i = 0; i < p.records.objParams.size(); ++i)
        p.FixToWall(static_cast<int>(i));
    for (size_t i = 0; i < p.records.atrParams.size(); ++i)
        p.FixAttribute(static_cast<int>(i));
    p.RebuildWalls();
}

void PosePlayedAnimations(CQenPlyr& p, size_t base)
{
    for (size_t i = base; i < p.scene.files.size(); ++i) {
        if (!p.scene.files[i].playedAnims.empty()) p.PlayPlayedAnimations(static_cast<int32_t>(i));
    }
}

// Textures that wait for a package are read from it now.
void LoadWaitingPackages(CQenPlyr& p)
{
    const bool half = (p.display.renderinghint & 0x8) != 0;
    if (p.renderer) p.renderer->setCurrent(0);
    for (Texture* texture = p.textures.textures; texture; texture = texture->next) {
        if (texture->loaded || texture->packageRequested || texture->packagePath.empty()) continue;
        texture->packageRequested = true;
        p.textures.LoadZUP(texture->packagePath, half);
    }
}

} // namespace

bool CQenPlyr::ResolveDocumentName(const std::string& name, std::string& out)
{
    std::string resolved = name;
    if (IsFileUrlString(resolved) && PageIsRemote()) {
        // A page from the web may not have the player read the machine's files through a document either.
        Fire_OnErrorLoadingData(kLoadErrorLocalRefused);
        return false;
    }
    if (IsRelativeString(resolved)) {
        // A room without a package leaves no base folder; a document read after it (a merge text) then names its
        // files from the scene's own folder rather than from nowhere.
        const std::string base = load.baseDirectory.empty() ? GetPathString(load.scenePath) : load.baseDirectory;
        resolved = MakeAbsolutePathString(base, resolved);
    }
    out = std::move(resolved);
    return true;
}

// The view mode the document asks for, as the page's innerviewmode setting lets it.
int32_t CQenPlyr::ResolvedDocumentViewMode() const
{
    const int32_t inner = camera.innerviewmode;
    const int32_t mode = view.viewMode;
    if (inner == -1) return -1;
    if ((inner & 8) && mode != -1) return GetPossibleViewMode(mode);
    return inner & 7;
}

void CQenPlyr::ApplyLocalDocument(size_t base, bool merging)
{
    CQenPlyr& p = *this;
    if (merging) p.RemoveRoomAndFixtures(static_cast<int>(base));
    LoadListedFiles(p, base);
    ApplyRecords(p);
    PosePlayedAnimations(p, base);
    if (merging)
        for (size_t i = base; i < p.scene.files.size(); ++i)
            p.scene.files[i].orvId += p.records.mergedCount + 1;
    LoadWaitingPackages(p);
    if (!p.sceneDraw.backdropFile.empty()) p.SetBackDrop();
    p.CountMergedOrv();
    if (merging) {
        p.FinishMerge();
        return;
    }
    const int32_t mode = p.view.viewMode;
    if (mode == -1) return;
    p.view.viewMode = 1;
    p.SetViewMode(mode);
}

namespace
{

// Reads every line of the text; false when the header refused it.
bool ReadLines(OrvReader& reader, char* text)
{
    char* const end = text + std::strlen(text);
    for (char* line = text; line < end;) {
        char* lineEnd = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        char* next = end;
        if (lineEnd) {
            *lineEnd = '\0';
            if (lineEnd > line && lineEnd[-1] == '\r') lineEnd[-1] = '\0'; // CR LF reads as LF
            next = lineEnd + 1;
        }
        if (*line && !reader.ReadLine(line)) return false;
        line = next;
    }
    return true;
}

} // namespace

// ---- ParseSceneInfo ----

int32_t CQenPlyr::ParseSceneInfo(char* text)
{
    if (!text || !*text) return kFailed;
    try {
        records.objParams.clear();
        records.atrParams.clear();
        OrvReader reader(*this);
        if (!ReadLines(reader, text)) return kFailed;

        if (!Merging(*this)) view.viewMode = ResolvedDocumentViewMode();
        if (docs.orvversion > 1 && !scene.files.empty() && scene.files[0].kind == 2) {
            scene.files[0].kind = 4;
            ConvertToMadori2();
        }
        // Only a local page's local document is applied here; the load chain fetches a remote one's files.
        if (!load.localLoad || PageIsRemote()) return 0;
        ApplyLocalDocument(reader.Base(), Merging(*this));
        return 0;
    } catch (const std::bad_alloc&) {
        Reset();
        return kFailed;
    }
}

// ---- Finishing a merge ----

// The merged furniture takes the pending placement's last steps, which then returns to idle.
void CQenPlyr::FinishMerge()
{
    if (placement.placementReplaceMode) SwapObject();
    SelectFirstParent();
    if (!placement.pendingMetadata.empty()) {
        const std::string metadata = std::move(placement.pendingMetadata);
        placement.pendingMetadata.clear();
        SetMetaData(edit.selected, metadata);
    }
    const uint8_t undoableAdd = placement.undoableAdd;
    placement = PlacementState{};
    placement.undoableAdd = undoableAdd;
    load.addingWithPlacement = 0;
}

// ---- LoadOrv ----

namespace
{

// The whole regular file at path, terminated; false when it cannot be had or is larger than a document may be.
bool ReadDocumentFile(const char* path, std::vector<char>& text)
{
    // A named pipe or a device would block or never end: only a regular file is opened.
    struct stat info {
    };
    if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(fsopen(path, "rb"), &std::fclose);
    if (!file) return false;
    if (::fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return false;
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    if (size > kMostOrvDocumentBytes) return false;
    text.resize(static_cast<size_t>(size) + 1);
    // A file that shrank since it was measured gives what it still holds.
    const size_t read = std::fread(text.data(), 1, static_cast<size_t>(size), file.get());
    text.resize(read + 1);
    text[read] = '\0';
    return true;
}

} // namespace

int32_t CQenPlyr::LoadOrv(const char* path)
{
    if (!path || !*path) return kFailed;
    std::vector<char> text;
    try {
        if (!ReadDocumentFile(path, text)) return kFailed;
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
    return ParseSceneInfo(text.data());
}
