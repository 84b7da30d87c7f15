// The JSON scene description reader: fills the loaded-file, object and attribute record tables and the room,
// backdrop, camera and view settings from the text, then either applies a local document at once or leaves the
// rest to the load chain.
//
// The text comes from a page: a value of the wrong type reads as missing, a number that is not finite or does not
// fit its field reads as missing, elements without their required key are skipped, part names are cut to their slot
// at a character boundary, and nothing is changed when the text does not parse.
//
// Sections: values | room texts | records | file entries | UnmapJSON

#include "QenPlyr.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

#include "KubJson.h"
#include "StringUtil.h"

using kubjson::Array;
using kubjson::Value;

namespace
{

constexpr int32_t kFailed = static_cast<int32_t>(0x80000008u);

// ---- Values ----

// The three numbers of a non-empty array (elements missing or of another type read as 0); false for a missing or
// empty array.
bool GetVector(const Value& object, const char* key, _D3DVECTOR& out)
{
    const Array* items = kubjson::FindArray(object, key);
    if (!items || items->empty()) return false;
    float v[3] = {0, 0, 0};
    for (size_t i = 0; i < 3 && i < items->size(); ++i)
        if (!kubjson::AsFloat((*items)[i], v[i])) v[i] = 0;
    out = {v[0], v[1], v[2]};
    return true;
}

std::string StringOr(const Value& object, const char* key, const char* otherwise)
{
    std::string text = otherwise;
    kubjson::GetString(object, key, text);
    return text;
}

int32_t IntOr(const Value& object, const char* key, int32_t otherwise)
{
    kubjson::GetInt(object, key, otherwise);
    return otherwise;
}

// The minor version of a version text: the number at its start, times 100, rounded, less 100; 0 when it has none.
int32_t MinorVersion(const std::string& version)
{
    const char* at = version.c_str();
    while (*at == ' ' || (*at >= '\t' && *at <= '\r'))
        ++at;
    if (*at == '+') ++at;
    double number = 0;
    const auto result = std::from_chars(at, version.c_str() + version.size(), number);
    if (result.ec != std::errc() || !std::isfinite(number)) return 0;
    const double minor = std::trunc(number * 100 + 0.5 - 100);
    return minor >= INT32_MIN && minor <= INT32_MAX ? static_cast<int32_t>(minor) : 0;
}

// ---- Room texts ----

// Each element formatted and followed by a comma, the last comma dropped; an element of another type reads as 0
// (or as an empty text), so the room's fields stay in step.
std::string JoinNumbers(const Value& entry, const char* key, bool whole)
{
    std::string text;
    const Array* items = kubjson::FindArray(entry, key);
    if (!items) return text;
    for (const Value& item : *items) {
        if (whole) {
            int32_t number = 0;
            kubjson::AsInt(item, number);
            text += FormatString("%d,", number);
        } else {
            double number = 0;
            kubjson::AsNumber(item, number);
            text += FormatString("%.3f,", number);
        }
    }
    if (!text.empty()) text.pop_back();
    return text;
}

std::string JoinStrings(const Value& entry, const char* key)
{
    std::string text;
    const Array* items = kubjson::FindArray(entry, key);
    if (!items) return text;
    for (const Value& item : *items) {
        std::string piece;
        kubjson::AsString(item, piece);
        text += piece + ",";
    }
    if (!text.empty()) text.pop_back();
    return text;
}

// A non-empty array written back as JSON text into text; anything else leaves text as it was.
void KeepArrayText(const Value& entry, const char* key, std::string& text)
{
    const Value* member = kubjson::Find(entry, key);
    if (member && kubjson::AsArray(*member) && !kubjson::AsArray(*member)->empty()) text = kubjson::Write(*member);
}

// ---- Records ----

void ReadObjectRecord(const Value& element, int32_t fileIndex, OBJDATA& record)
{
    record.fileIndex = fileIndex;
    record.group = IntOr(element, "grp", -1);
    bool flag = false;
    record.deleted = kubjson::GetBool(element, "deleted", flag) && flag;
    flag = false;
    record.locked = kubjson::GetBool(element, "locked", flag) && flag;
    flag = true;
    kubjson::GetBool(element, "collision", flag);
    record.collision = flag;
    record.towall = IntOr(element, "towall", -1);
    GetVector(element, "pos", record.position);
    GetVector(element, "rot", record.rotation);
    GetVector(element, "scl", record.scale);
    kubjson::GetString(element, "meta", record.metadata);
    kubjson::GetString(element, "voids", record.holes);
}

struct TextureKey {
    const char* key;
    std::string ATRDATA::*name;
    std::string ATRDATA::*package;
    int32_t ATRDATA::*changed;
};
const TextureKey kTextureKeys[] = {
    {"tex", &ATRDATA::tex, &ATRDATA::texPackage, &ATRDATA::texChanged},
    {"bmp", &ATRDATA::bmp, &ATRDATA::bmpPackage, &ATRDATA::bmpChanged},
    {"lig", &ATRDATA::lig, &ATRDATA::ligPackage, &ATRDATA::ligChanged},
    {"env", &ATRDATA::env, &ATRDATA::envPackage, &ATRDATA::envChanged},
    {"spf", &ATRDATA::spf, &ATRDATA::spfPackage, &ATRDATA::spfChanged},
};

struct ColourKey {
    const char* key;
    uint32_t ATRDATA::*colour;
    int32_t ATRDATA::*changed;
};
const ColourKey kColourKeys[] = {
    {"dif", &ATRDATA::color, &ATRDATA::colorChanged},
    {"amb", &ATRDATA::ambient, &ATRDATA::ambientChanged},
    {"spc", &ATRDATA::specular, &ATRDATA::specularChanged},
};

struct ByteKey {
    const char* key;
    uint8_t ATRDATA::*value;
    int32_t ATRDATA::*changed;
};
const ByteKey kByteKeys[] = {
    {"trn", &ATRDATA::trn, &ATRDATA::trnChanged}, {"gls", &ATRDATA::gls, &ATRDATA::glsChanged},
    {"ref", &ATRDATA::ref, &ATRDATA::refChanged}, {"fct", &ATRDATA::fct, &ATRDATA::fctChanged},
    {"ang", &ATRDATA::ang, &ATRDATA::angChanged}, {"bri", &ATRDATA::bri, &ATRDATA::briChanged},
};

void ReadAttributeRecord(const Value& element, int32_t fileIndex, const std::string& name, ATRDATA& record)
{
    record.fileIndex = fileIndex;
    CopyNameCut(record.name, sizeof record.name, name.c_str());
    kubjson::GetString(element, "meta", record.metadata);
    record.sequence = IntOr(element, "seq", -1);
    for (const TextureKey& slot : kTextureKeys) {
        std::string text;
        if (!kubjson::GetString(element, slot.key, text)) continue;
        record.*slot.changed = 1;
        const std::vector<std::string> pieces = SplitByColon(text);
        if (pieces.size() > 0) record.*slot.name = pieces[0];
        if (pieces.size() > 1) record.*slot.package = pieces[1];
    }
    for (const ColourKey& colour : kColourKeys) {
        int32_t value = 0;
        if (!kubjson::GetInt(element, colour.key, value)) continue;
        record.*colour.changed = 1;
        record.*colour.colour = static_cast<uint32_t>(value);
    }
    for (const ByteKey& byte : kByteKeys) {
        int32_t value = 0;
        if (!kubjson::GetInt(element, byte.key, value)) continue;
        record.*byte.changed = 1;
        record.*byte.value = static_cast<uint8_t>(value & 0xFF);
    }
    bool flag = false;
    if (kubjson::GetBool(element, "pas", flag)) {
        record.pasChanged = 1;
        record.pas = flag ? 1 : 0;
    }
    if (kubjson::GetBool(element, "rem", flag)) record.remapped = flag ? 1 : 0;
}

// ---- File entries ----

class JsonReader
{
public:
    explicit JsonReader(CQenPlyr& player) : p(player) {}

    void ReadFiles(const Array& kubs);

private:
    void ReadEntry(const Value& element, size_t index);
    void ReadSceneFile(const Value& element, KUBDATA& entry, int32_t fileIndex);
    void ReadRoomCommon(const Value& element, KUBDATA& entry);
    // A document name as kept; "" for a missing one or one the page may not use.
    std::string Resolve(const Value& element, const char* key);

    CQenPlyr& p;
};

void JsonReader::ReadFiles(const Array& kubs)
{
    const size_t base = p.scene.files.size();
    p.scene.files.resize(base + kubs.size());
    for (size_t i = 0; i < kubs.size(); ++i)
        ReadEntry(kubs[i], base + i);
}

std::string JsonReader::Resolve(const Value& element, const char* key)
{
    std::string name, resolved;
    if (!kubjson::GetString(element, key, name) || name.empty()) return std::string();
    return p.ResolveDocumentName(name, resolved) ? resolved : std::string();
}

void JsonReader::ReadEntry(const Value& element, size_t index)
{
    std::string fileName;
    if (!kubjson::GetString(element, "filename", fileName)) return;
    KUBDATA& entry = p.scene.files[index];
    kubjson::GetString(element, "meta", entry.metadata);
    if (fileName == "(madori)") {
        entry.kind = 2;
        ReadRoomCommon(element, entry);
        RoomState& room = p.room;
        room.roomHeight = 0;
        float height = 0;
        if (kubjson::GetFloat(element, "roomheight", height)) room.roomHeight = height;
        room.roomPoints = JoinNumbers(element, "points", false);
        room.roomWalls = JoinNumbers(element, "walls", true);
        room.roomFloors = JoinNumbers(element, "floors", true);
        room.roomAttrs = JoinStrings(element, "attrs");
    } else if (fileName == "(madori2)") {
        entry.kind = 4;
        ReadRoomCommon(element, entry);
        p.plan.tatamiCount = IntOr(element, "madorimodule", 0);
        p.plan.tatamiDivisions = IntOr(element, "madoripitch", 10);
        kubjson::GetFloat(element, "tatamisize", p.room.tatamisize);
        KeepArrayText(element, "walls2", p.room.room2Walls);
        KeepArrayText(element, "floors2", p.room.room2Floors);
        KeepArrayText(element, "ceilings2", p.room.room2Ceilings);
        KeepArrayText(element, "points2", p.room.room2Points);
    } else {
        entry.kind = 1;
        ReadSceneFile(element, entry, static_cast<int32_t>(index));
    }
}

void JsonReader::ReadRoomCommon(const Value& element, KUBDATA& entry)
{
    entry.packageName = Resolve(element, "yomname");
    p.room.roomPackage = entry.packageName;
    GetVector(element, "camerapos", p.room.roomCameraPos);
    p.room.roomCameraRot = 0;
    kubjson::GetFloat(element, "camerarot", p.room.roomCameraRot);
}

void JsonReader::ReadSceneFile(const Value& element, KUBDATA& entry, int32_t fileIndex)
{
    entry.fileName = Resolve(element, "filename");
    entry.packageName = Resolve(element, "yomname");
    if (const Array* anims = kubjson::FindArray(element, "anims"))
        for (const Value& anim : *anims) {
            int32_t group = 0;
            if (kubjson::AsInt(anim, group)) entry.playedAnims.push_back(group);
        }
    entry.behavior = IntOr(element, "behavior", 0);
    entry.orvId = IntOr(element, "orvid", -1);

    if (const Array* objs = kubjson::FindArray(element, "objs")) {
        p.records.objParams.reserve(p.records.objParams.size() + objs->size());
        for (const Value& item : *objs) {
            int32_t id = 0;
            if (!kubjson::GetInt(item, "no", id)) continue;
            OBJDATA& record = p.records.objParams.emplace_back();
            record.objectId = id;
            ReadObjectRecord(item, fileIndex, record);
        }
    }
    if (const Array* atrs = kubjson::FindArray(element, "atrs")) {
        p.records.atrParams.reserve(p.records.atrParams.size() + atrs->size());
        for (const Value& item : *atrs) {
            int32_t id = 0;
            std::string name;
            if (!kubjson::GetInt(item, "objno", id) || !kubjson::GetString(item, "name", name)) continue;
            ATRDATA& record = p.records.atrParams.emplace_back();
            record.objectId = id;
            ReadAttributeRecord(item, fileIndex, name, record);
        }
    }
}

} // namespace

// ---- UnmapJSON ----

int32_t CQenPlyr::UnmapJSON(const char* text)
{
    if (!text) return kFailed;
    try {
        Value document;
        if (!kubjson::ParseFirst(text, std::strlen(text), document)) return kFailed;
        // A description is an object; any other value is no description and changes nothing.
        if (!kubjson::AsObject(document)) return kFailed;

        records.orvMinor = MinorVersion(StringOr(document, "version", "1.02"));
        sceneDraw.backdropFile = StringOr(document, "backdropdata", "");
        const kubjson::Object* backdrop = kubjson::FindObject(document, "backdropparam");
        if (backdrop && !backdrop->empty()) {
            const Value& placement = *kubjson::Find(document, "backdropparam");
            const struct {
                const char* key;
                float* value;
                float otherwise;
            } fields[] = {{"cx", &sceneDraw.backdropRect[0], 0},  {"cy", &sceneDraw.backdropRect[1], 0},
                          {"sx", &sceneDraw.backdropScale[0], 1}, {"sy", &sceneDraw.backdropScale[1], 1},
                          {"ry", &sceneDraw.backdropAngle, 0}};
            for (const auto& field : fields) {
                *field.value = field.otherwise;
                kubjson::GetFloat(placement, field.key, *field.value);
            }
        }
        const Value* cameras = kubjson::Find(document, "camerainfo");
        if (cameras && kubjson::AsArray(*cameras) && !kubjson::AsArray(*cameras)->empty())
            SetCameraInfo(kubjson::Write(*cameras));
        view.viewMode = IntOr(document, "viewmode", -1);
        view.viewMode = ResolvedDocumentViewMode();

        const size_t base = scene.files.size();
        records.objParams.clear();
        records.atrParams.clear();
        if (const Array* kubs = kubjson::FindArray(document, "kubs")) JsonReader(*this).ReadFiles(*kubs);

        if (docs.orvversion > 1 && !scene.files.empty() && scene.files[0].kind == 2) {
            scene.files[0].kind = 4;
            ConvertToMadori2();
        }
        // Only a local page's local document is applied here; the load chain fetches a remote one's files.
        if (!load.localLoad || PageIsRemote()) return 0;
        ApplyLocalDocument(base, false);
        return 0;
    } catch (const std::bad_alloc&) {
        Reset();
        return kFailed;
    }
}
