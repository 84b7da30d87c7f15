// Rewriting a string-form room in the JSON form when a document is read for a newer document version. Only a room
// that the JSON form holds whole is rewritten: one that builds, whose walls are all straight, that has one floor loop
// making up the whole floors text and running clockwise in the plan, and whose texture texts keep their package
// when cut at every ':' (a URL's "//" would split it off). Any other room stays in the string form. The parts'
// sequence numbers go to the keys seq and bseq, which the JSON form holds for the same parts.
//
// Sections: texture texts | writing | which rooms convert | ConvertToMadori2

#include <cstdlib>
#include <map>

#include "KubJson.h"
#include "QenPlyr.h"
#include "StringRoom.h"
#include "StringUtil.h"

namespace
{

// ---- Texture texts ----

// A texture text cut at every ':': image and package, up to three metadata pieces and the sequence number.
struct TextureText {
    std::string reference;
    std::string metadata;
    int32_t sequence = -1;
};

TextureText CutTexture(const std::string& text)
{
    const std::vector<std::string> pieces = Split(text, ":");
    TextureText out;
    if (!pieces.empty()) out.reference = pieces[0];
    if (pieces.size() >= 2) out.reference += ":" + pieces[1];
    if (pieces.size() >= 4) out.metadata = pieces[2] + ":" + pieces[3];
    if (pieces.size() >= 5) out.metadata += ":" + pieces[4];
    // Read as the string-form builder reads it, so both forms give the part the same sequence.
    if (pieces.size() >= 6 && !pieces[5].empty()) out.sequence = ItemInt(pieces[5]);
    return out;
}

// ---- Writing ----

// One JSON object: its members written out, keys in ascending byte order.
class ObjectText
{
public:
    void Number(const std::string& key, double value) { kubjson::AppendNumber(members[key], value); }
    void Text(const std::string& key, const std::string& value) { kubjson::AppendString(members[key], value); }
    void TextUnlessEmpty(const std::string& key, const std::string& value)
    {
        if (!value.empty()) Text(key, value);
    }
    void SequenceUnlessNone(const std::string& key, int32_t sequence)
    {
        if (sequence != -1) Number(key, sequence);
    }
    void Raw(const std::string& key, std::string json) { members[key] = std::move(json); }

    std::string Written() const
    {
        std::string out = "{";
        for (const auto& [key, value] : members) {
            if (out.size() > 1) out += ",";
            kubjson::AppendString(out, key);
            out += ":" + value;
        }
        return out + "}";
    }

private:
    std::map<std::string, std::string> members;
};

std::string ArrayText(const std::vector<std::string>& elements)
{
    std::string out = "[";
    for (std::size_t k = 0; k < elements.size(); ++k)
        out += (k ? "," : "") + elements[k];
    return out + "]";
}

double NumberOf(const std::string& item)
{
    return std::atof(item.c_str());
}

std::string PointsText(const std::vector<std::string>& items)
{
    std::vector<std::string> points;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        std::string point = "[";
        kubjson::AppendNumber(point, NumberOf(items[i]));
        point += ",";
        kubjson::AppendNumber(point, NumberOf(items[i + 1]));
        points.push_back(point + "]");
    }
    return ArrayText(points);
}

std::string DefaultSide()
{
    ObjectText side;
    side.Number("bheight", 0);
    side.Text("bspc", "nospec.jpg");
    side.Text("btex", "wall_00.jpg");
    side.Text("spc", "nospec.jpg");
    side.Text("tex", "wall_00.jpg");
    return side.Written();
}

std::string WallText(const StringRoomRecord& record, const kubSegment& wall, float height)
{
    const TextureText tex = CutTexture(record.fields[1]), btex = CutTexture(record.fields[3]);
    ObjectText side;
    side.Text("tex", tex.reference);
    side.TextUnlessEmpty("meta", tex.metadata);
    side.SequenceUnlessNone("seq", tex.sequence);
    side.Text("spc", record.fields[2]);
    side.Text("btex", btex.reference);
    side.TextUnlessEmpty("bmeta", btex.metadata);
    side.SequenceUnlessNone("bseq", btex.sequence);
    side.Text("bspc", record.fields[2]);
    // A strip of the wall's own texture does not show.
    side.Number("bheight", tex.reference == btex.reference ? 0.0 : double(float(NumberOf(record.fields[4]))));

    ObjectText attr;
    attr.Raw("r", side.Written());
    attr.Raw("l", DefaultSide());
    ObjectText out;
    out.Text("name", record.fields[0]);
    out.Raw("pts", "[" + std::to_string(wall.start) + "," + std::to_string(wall.end) + "]");
    out.Number("height", height);
    out.Number("thick", double(0.1f));
    out.Raw("attr", attr.Written());
    return out.Written();
}

std::string OutlineText(const std::vector<int32_t>& floorList)
{
    std::vector<std::string> indexes;
    for (std::size_t k = 0; k + 1 < floorList.size(); ++k)
        indexes.push_back(std::to_string(floorList[k]));
    return ArrayText(indexes);
}

std::string FlatText(const StringRoomRecord& record, const std::string& outline, bool ceiling, float height)
{
    const TextureText tex = CutTexture(record.fields[1]);
    ObjectText out;
    out.Text("name", record.fields[0]);
    out.Text("tex", tex.reference);
    out.TextUnlessEmpty("meta", tex.metadata);
    out.SequenceUnlessNone("seq", tex.sequence);
    out.Number("ang", NumberOf(record.fields[4]));
    out.Raw("pts", outline);
    if (ceiling) {
        out.Text("spc", record.fields[2]);
        out.Number("height", height);
    } else {
        out.Number("ref", NumberOf(record.fields[3]));
    }
    return out.Written();
}

// ---- Which rooms convert ----

// The texture text keeps its package when cut at every ':'.
bool CutsWhole(const std::string& text)
{
    return Split(text, ":") == SplitByColon(text);
}

// Twice the signed area of the floor loop's outline in the plan: negative when it runs clockwise.
double LoopArea(const StringRoomDescription& room)
{
    double sum = 0;
    const std::vector<int32_t>& list = room.floorList;
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
        const kubPoint& a = room.points[static_cast<std::size_t>(list[k])];
        const kubPoint& b = room.points[static_cast<std::size_t>(list[k + 1])];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

bool ConvertsWhole(const StringRoomDescription& room)
{
    for (const kubSegment& wall : room.walls)
        if (wall.control1 != wall.start || wall.control2 != wall.end) return false;
    // One loop, closed by the last entry of the floors text.
    if (room.FloorCount() != 1 || room.floorList.size() < 4 || room.floorList.back() != room.floorList.front())
        return false;
    for (std::size_t k = 1; k + 1 < room.floorList.size(); ++k)
        if (room.floorList[k] == room.floorList.front()) return false;
    if (!(LoopArea(room) < 0)) return false;
    for (std::size_t r = 0; r < room.records.size(); ++r) {
        const StringRoomRecord& record = room.records[r];
        if (!CutsWhole(record.fields[1]) || (r < room.WallCount() && !CutsWhole(record.fields[3]))) return false;
    }
    return true;
}

} // namespace

// ---- ConvertToMadori2 ----

void CQenPlyr::ConvertToMadori2()
{
    StringRoomDescription description;
    if (!ReadStringRoom(room.roomPoints, room.roomWalls, room.roomFloors, room.roomAttrs, description) ||
        !ConvertsWhole(description)) {
        // The caller marked the room for the JSON form: it stays a string-form room.
        if (!scene.files.empty() && scene.files[0].kind == 4) scene.files[0].kind = 2;
        return;
    }
    // Names in full: the JSON form cuts them to its own fields.
    const std::vector<std::string> attrs = Split(room.roomAttrs, ",");
    for (std::size_t r = 0; r < description.records.size(); ++r)
        description.records[r].fields[0] = attrs[5 * r];

    const float height = room.roomHeight;
    std::vector<std::string> walls;
    for (std::size_t s = 0; s < description.WallCount(); ++s)
        walls.push_back(WallText(description.records[s], description.walls[s], height));
    const std::string outline = OutlineText(description.floorList);
    const std::size_t floor = description.records.size() - 2, ceiling = floor + 1;

    room.room2Points = PointsText(Split(room.roomPoints, ","));
    room.room2Walls = ArrayText(walls);
    room.room2Floors = "[" + FlatText(description.records[floor], outline, false, height) + "]";
    room.room2Ceilings = "[" + FlatText(description.records[ceiling], outline, true, height) + "]";
    room.roomPoints.clear();
    room.roomWalls.clear();
    room.roomFloors.clear();
    room.roomAttrs.clear();
    plan.madoriConverted = 2;
}
