// Free-standing wall panels rewritten as walls of the JSON-form room: each panel file's records leave the record
// lists and the panel becomes one more wall object of the walls2 text, its two ends two more points of points2.
// Nothing calls ConvertDWallToMadori2; the room builder and the document readers work without it.
//
// Sections: writing JSON | one panel's wall object | the conversion

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "KubJson.h"
#include "PathUtil.h"
#include "QenPlyr.h"
#include "StringUtil.h"

namespace
{

// ---- Writing JSON ----

// The compact form of the room texts: keys in ascending byte order, the system's number form.
void Write(const kubjson::Value& value, std::string& out)
{
    if (const kubjson::Array* array = kubjson::AsArray(value)) {
        out += '[';
        for (size_t i = 0; i < array->size(); ++i) {
            if (i) out += ',';
            Write((*array)[i], out);
        }
        out += ']';
    } else if (const kubjson::Object* object = kubjson::AsObject(value)) {
        out += '{';
        bool first = true;
        for (const auto& member : *object) {
            if (!first) out += ',';
            first = false;
            kubjson::AppendString(out, member.first);
            out += ':';
            Write(member.second, out);
        }
        out += '}';
    } else if (value.is<double>()) {
        kubjson::AppendNumber(out, value.get<double>());
    } else if (value.is<std::string>()) {
        kubjson::AppendString(out, value.get<std::string>());
    } else {
        out += value.serialize(); // true, false, null
    }
}

std::string Written(const kubjson::Value& value)
{
    std::string out;
    Write(value, out);
    return out;
}

// ---- One panel's wall object ----

constexpr float kPanelLength = 180;
constexpr float kPanelHeight = 240;
constexpr float kPanelThickness = 14;

// The panel parts that give a wall side its texture; the base strips give none.
struct PanelSide {
    const char* part;
    const char* side;
};
constexpr PanelSide kPanelSides[] = {{"dwall_R", "r"}, {"F_dwall", "f"}, {"dwall_L", "l"},
                                     {"C_dwall", "c"}, {"T_dwall", "t"}, {"B_dwall", "b"}};

kubjson::Object& AsObjectMember(kubjson::Object& object, const std::string& key)
{
    kubjson::Value& member = object[key];
    if (!member.is<kubjson::Object>()) member = kubjson::Value(kubjson::Object());
    return member.get<kubjson::Object>();
}

kubjson::Object& WallObject(kubjson::Value& wall)
{
    if (!wall.is<kubjson::Object>()) wall = kubjson::Value(kubjson::Object());
    return wall.get<kubjson::Object>();
}

// A texture reference as the room texts hold it: the image's file name, and ":" and the package's when it has one.
std::string TextureText(const std::string& image, const std::string& package)
{
    std::string text = GetFileNameString(image);
    if (!package.empty()) text += ":" + GetFileNameString(package);
    return text;
}

kubjson::Value PlanPoint(double x, double z)
{
    return kubjson::Value(kubjson::Array{kubjson::Value(x), kubjson::Value(-z)});
}

} // namespace

void CQenPlyr::DWallToJSON(kubjson::Value& wall, int wallIndex, int firstPoint, const KUBDATA&)
{
    kubjson::Object& object = WallObject(wall);
    object["name"] = kubjson::Value(FormatString("wall_%03d", wallIndex));
    object["pts"] = kubjson::Value(kubjson::Array{kubjson::Value(double(firstPoint)), kubjson::Value(firstPoint + 1.0)});
    object["width"] = kubjson::Value(double(kPanelLength));
    object["height"] = kubjson::Value(double(kPanelHeight));
    object["thick"] = kubjson::Value(double(kPanelThickness));
    kubjson::Object& attr = AsObjectMember(object, "attr");
    for (const char* side : {"r", "l", "f", "c", "t", "b"}) {
        kubjson::Object& entry = AsObjectMember(attr, side);
        entry["tex"] = kubjson::Value("wall_00.jpg");
        entry["spc"] = kubjson::Value("nospec.jpg");
        if (side[0] != 't' && side[0] != 'b') entry["bheight"] = kubjson::Value(0.0);
    }
}

void CQenPlyr::SetDWallObj(kubjson::Value& wall, std::vector<kubjson::Value>& points, const OBJDATA& record)
{
    kubjson::Object& object = WallObject(wall);
    const float width = kPanelLength * record.scale.x;
    object["width"] = kubjson::Value(double(width));
    object["height"] = kubjson::Value(double(kPanelHeight * record.scale.y));
    object["thick"] = kubjson::Value(double(kPanelThickness * record.scale.z));

    kubjson::Value voids;
    if (!record.holes.empty() && !object.count("voids") && kubjson::Parse(record.holes, voids) &&
        kubjson::AsArray(voids))
        object["voids"] = voids;

    // The ends lie half the width before and after the position along the panel's turned x axis.
    const double angle = double(record.rotation.y) * 3.141592653589793 / 180;
    const double along = double(width) / 2;
    const double dx = along * std::cos(angle), dz = along * std::sin(angle);
    const _D3DVECTOR& at = record.position;
    if (!std::isfinite(dx) || !std::isfinite(dz)) return; // a record's numbers are the document's
    points.push_back(PlanPoint(at.x - dx, at.z - dz));
    points.push_back(PlanPoint(at.x + dx, at.z + dz));
}

void CQenPlyr::SetDWallAtr(kubjson::Value& wall, const ATRDATA& record)
{
    if (record.fileIndex >= 0 && static_cast<size_t>(record.fileIndex) < scene.files.size() &&
        !scene.files[static_cast<size_t>(record.fileIndex)].metadata.empty())
        return;
    std::string key, value;
    if (record.texChanged) {
        key = "tex";
        value = TextureText(record.tex, record.texPackage);
    } else if (record.spfChanged) {
        key = "spc";
        value = TextureText(record.spf, record.spfPackage);
    }
    if (value.empty()) return;
    const std::string part(record.name, strnlen(record.name, sizeof record.name));
    for (const PanelSide& s : kPanelSides)
        if (part == s.part) {
            AsObjectMember(AsObjectMember(WallObject(wall), "attr"), s.side)[key] = kubjson::Value(value);
            return;
        }
}

// ---- The conversion ----

namespace
{

// A room text as an array; false when it does not parse or holds neither an array nor null.
bool ReadArray(const std::string& text, kubjson::Array& out)
{
    kubjson::Value value;
    if (!kubjson::Parse(text, value)) return false;
    if (value.is<picojson::null>()) return true;
    const kubjson::Array* array = kubjson::AsArray(value);
    if (!array) return false;
    out = *array;
    return true;
}

bool IsPanelFile(const KUBDATA& file)
{
    return file.kind == 1 && !file.fileName.empty() && GetFileNameString(file.fileName) == "dwall.kub";
}

// Hands each record of file to take and drops it; records of later files move down one file.
template <class Record, class Take> void TakeFileRecords(std::vector<Record>& records, int32_t file, Take take)
{
    size_t kept = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        Record& record = records[k];
        if (record.fileIndex == file) {
            take(record);
            continue;
        }
        if (record.fileIndex > file) --record.fileIndex;
        if (kept != k) records[kept] = std::move(record);
        ++kept;
    }
    records.resize(kept);
}

} // namespace

void CQenPlyr::ConvertDWallToMadori2()
{
    if (scene.files.empty() || scene.files[0].kind != 4) return;
    kubjson::Array walls, points;
    if (!ReadArray(room.room2Walls, walls) || !ReadArray(room.room2Points, points)) return;

    for (size_t i = 0; i < scene.files.size();) {
        if (!IsPanelFile(scene.files[i])) {
            ++i;
            continue;
        }
        const int32_t file = static_cast<int32_t>(i);
        kubjson::Value wall(kubjson::Object{});
        DWallToJSON(wall, static_cast<int>(walls.size()), static_cast<int>(points.size()), scene.files[i]);
        std::vector<kubjson::Value> ends;
        TakeFileRecords(records.objParams, file, [&](const OBJDATA& record) { SetDWallObj(wall, ends, record); });
        TakeFileRecords(records.atrParams, file, [&](const ATRDATA& record) { SetDWallAtr(wall, record); });
        // A panel without an object record stands where a record at the origin would put it.
        if (ends.size() < 2) SetDWallObj(wall, ends, OBJDATA{});
        scene.files.erase(scene.files.begin() + static_cast<std::ptrdiff_t>(i));
        walls.push_back(wall);
        points.insert(points.end(), ends.begin(), ends.begin() + 2);
    }
    room.room2Walls = Written(kubjson::Value(walls));
    room.room2Points = Written(kubjson::Value(points));
}
