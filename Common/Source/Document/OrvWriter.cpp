// Writing the scene as an Orv room-layout document: the header, the page's items, the document-level keys, the
// three counts, the generated room, then one block per loaded file with the objects and parts that differ from
// what their scene files give. Which objects and parts are written is decided once per model, so the counts and
// the blocks cannot disagree.
//
// Each value stays on its line: CR and LF in names, paths and metadata are written as blanks.
//
// Sections: lines | texture pairs | placement | selection | blocks | the generated room | the string-form room |
// GetSceneInfo

#include "QenPlyr.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "Base64.h"
#include "Color.h"
#include "Document/UserDataItems.h"
#include "KubJson.h"
#include "KubMath.h"
#include "PathUtil.h"
#include "Room/TextureNames.h"
#include "SceneObject.h"
#include "StringUtil.h"

namespace
{

// ---- Lines ----

// The document text being built.
class Lines
{
public:
    explicit Lines(std::string& text) : out(text) {}

    // Tabs, then the formatted text and a line feed.
    void Line(int tabs, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        // Each tab is one level of nesting: 0 for document keys, 1 for a file's keys, 2 for an
        // object's keys and 3 for a part's keys.
        out.append(static_cast<size_t>(tabs), '\t');
        va_list args;
        va_start(args, format);
        // Append consumes the argument list, so va_end follows it straight away.
        Append(format, args);
        va_end(args);
        out += '\n';
    }
    // Tabs, key, "=", the text in double quotes (when quoted) and a line feed.
    void Text(int tabs, const char* key, const std::string& text, bool quoted)
    {
        // The key and "=" are written even for an empty text, so an empty quoted value still gives
        // a line such as key="".
        out.append(static_cast<size_t>(tabs), '\t').append(key).append("=");
        if (quoted) out += '"';
        OneLine(text);
        if (quoted) out += '"';
        out += '\n';
    }
    // The formatted text without a line feed.
    void Part(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        Append(format, args);
        va_end(args);
    }
    // A text with CR and LF made blanks.
    void OneLine(const std::string& text)
    {
        // Text without CR or LF is appended as it is. Only text that has them goes through
        // OneLineText.
        if (text.find_first_of("\r\n") == std::string::npos)
            out += text;
        else
            out += OneLineText(text);
    }
    // The list's last "," becomes the line feed.
    void EndList()
    {
        // Lists are built from parts that each end in ",". For example "1,2,3," becomes "1,2,3"
        // and a line feed. If the text does not end in a comma, nothing changes and no line feed
        // is added. Every caller therefore writes at least one part first.
        if (!out.empty() && out.back() == ',') out.back() = '\n';
    }
    // Callers that build a line from pieces write through this reference and must end the line
    // themselves, usually with EndList.
    std::string& Raw() { return out; }

private:
    void Append(const char* format, va_list args)
    {
        // A 256-byte stack buffer serves the common case. The argument list is copied first
        // because vsnprintf consumes it, and a second pass needs a fresh copy.
        char line[256];
        va_list again;
        va_copy(again, args);
        const int written = std::vsnprintf(line, sizeof line, format, args);
        if (written >= 0 && static_cast<size_t>(written) < sizeof line) {
            out.append(line, static_cast<size_t>(written));
        } else if (written > 0) {
            // Only a number of some hundred digits gets here.
            const size_t at = out.size();
            // The string grows by written+1 so that vsnprintf has room for its terminating NUL,
            // then shrinks to drop it. For example, 300 characters resize to at+301 and then to
            // at+300. A negative result (an encoding error) appends nothing.
            out.resize(at + static_cast<size_t>(written) + 1);
            std::vsnprintf(&out[at], static_cast<size_t>(written) + 1, format, again);
            out.resize(at + static_cast<size_t>(written));
        }
        va_end(again);
    }

    std::string& out;
};

// A float product truncated toward zero as the byte values are written; 0 for what no int holds.
int Truncated(double value)
{
    // The negated test also rejects NaN, since every comparison with NaN is false. Values inside
    // (-2^31, 2^31) are cast, which truncates toward zero: -2.7 gives -2, and 2147483648.0 gives
    // 0.
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int>(value);
}

// A non-finite value as 0, so that a "%.3f" line reads back as the number it shows.
double Finite(double value)
{
    // For example, an infinite camera coordinate is written as 0.000 rather than "inf".
    return std::isfinite(value) ? value : 0.0;
}

std::string NameOf(const char (&name)[16])
{
    // The name field need not end in a NUL. strnlen stops at the field's 16 bytes, so a full field
    // yields all 16 characters.
    return std::string(name, strnlen(name, sizeof name));
}

// "key=first:second", then "simidKey=third", from metadata of two or three ":"-separated pieces.
void MetadataLines(Lines& lines, int tabs, const std::string& metadata, const char* key, const char* simidKey)
{
    // For example, "a:b:c" gives key=a:b and simidKey=c, and "a:b" gives only key=a:b. Pieces
    // after the third are not written, and fewer than two pieces write nothing.
    const std::vector<std::string> pieces = Split(metadata, ":");
    if (pieces.size() < 2) return;
    lines.Text(tabs, key, pieces[0] + ":" + pieces[1], false);
    if (pieces.size() >= 3) lines.Text(tabs, simidKey, pieces[2], false);
}

// ---- Texture pairs ----

void TexturePair(Lines& lines, const Texture* texture, const char* key, const char* packageKey)
{
    // A missing texture still writes its key with an empty quoted value, and no package line.
    if (!texture) {
        lines.Text(3, key, std::string(), true);
        return;
    }
    lines.Text(3, key, WrittenTextureName(*texture, texture->title), true);
    // The package line follows only when the texture has a package path.
    if (!texture->packagePath.empty())
        lines.Text(3, packageKey, WrittenTextureName(*texture, texture->packagePath), true);
}

bool Near(const _D3DVECTOR& v, float x, float y, float z)
{
    // Each component must lie strictly within 0.001 of the target. ObjectBlock and Decide use the
    // same test, so a value treated as unchanged is also left unwritten.
    return std::fabs(v.x - x) < 0.001f && std::fabs(v.y - y) < 0.001f && std::fabs(v.z - z) < 0.001f;
}

// ---- Selection ----

// What one model gets written as.
struct ModelBlock {
    kubModel* model = nullptr;
    _D3DVECTOR position{0, 0, 0};
    _D3DVECTOR rotation{0, 0, 0};
    _D3DVECTOR scale{1, 1, 1};
    // -1 means the model is not attached to a wall, or was detached by DetachFromWall.
    int32_t wall = -1;
    int32_t group = -1;
    bool openings = false;  // a panel with openings
    bool billboard = false; // a billboard block
    bool written = false;   // not left out
    // This is set for every block, including blocks with no decisions, so that ObjectBlock can
    // index parts[firstPart + i].
    size_t firstPart = 0;   // the model's first part in the writer's part decisions
};

// A part's decision: its output sequence number and whether it gets a block.
struct PartDecision {
    // -1 means there is no sequence number to write.
    int32_t sequence = -1;
    bool written = false;
};

} // namespace

// ---- Placement ----

void CQenPlyr::DetachFromWall(kubModel* model, _D3DVECTOR* position, _D3DVECTOR* rotation, int32_t* wall)
{
    // From orvversion 2 onward the wall link is written as it is. Before that, a found parent
    // turns the link into a world pose. The parent's world transform maps the model's own offset
    // position, and the parent's rotation replaces the model's. If no parent is found, the wall
    // index is kept and towall is written.
    if (docs.orvversion >= 2) return;
    kubObject* parent = objects.FindByIndex(model->wallParentIndex);
    if (!parent) return;
    _D3DMATRIX world;
    GetWorldTransform(world, parent);
    TransformVector(*position, model->offsetPosition, world);
    *rotation = parent->offsetRotation;
    // Only a model turned 180 degrees about y, within 0.001, adds that turn to the parent's y
    // rotation. ClampAngle then brings the sum back.
    if (std::fabs(model->offsetRotation.y - 180.0f) < 0.001f) {
        rotation->y += 180.0f;
        ClampAngle(rotation->y);
    }
    *wall = -1;
}

namespace
{

// Whether a part gets a block, by its changed flags, metadata and sequence.
bool PartQualifies(const kubAttribute& part, int32_t version, uint32_t roomKind, int32_t sequence)
{
    // The first changed flag that counts decides. These rules mirror what PartBlock writes, so a
    // counted part never lacks the lines that made it count.
    for (int flag = 0; flag < kubAttribute::ChangedCount; ++flag) {
        if (!part.changed[flag]) continue;
        const bool texture = flag == kubAttribute::ChangedBaseTexture || flag == kubAttribute::ChangedSpecularTexture;
        // For the string-form room (RoomKindMadori), texture flags count only in version 0, and
        // the reflection flag never counts.
        if (texture && version != 0 && roomKind == RoomKindMadori) continue;
        if (flag == kubAttribute::ChangedReflection && roomKind == RoomKindMadori) continue;
        return true;
    }
    // Metadata counts under the same condition as PartBlock's notStringRoom.
    if (!part.metadata.empty() && (version == 0 || roomKind != RoomKindMadori)) return true;
    // The sequence counts under the same condition that PartBlock uses to write its sequence line.
    return sequence != -1 && (version == 0 || roomKind == RoomKindModel);
}

} // namespace

// ---- Blocks ----

namespace
{

class OrvWriter
{
public:
    // The version is read once, so every decision and every line of one write agree on it.
    OrvWriter(CQenPlyr& player, std::string& text) : p(player), lines(text), version(player.docs.orvversion) {}

    void Write();

private:
    void Header();
    void Cameras();
    size_t CollectRoom();
    void Decide(size_t start);
    void Decide(kubModel& model, ModelBlock& block);
    bool FileAlive(int32_t fileIndex) const
    {
        return fileIndex >= 0 && static_cast<size_t>(fileIndex) < p.scene.files.size() &&
               !p.scene.files[static_cast<size_t>(fileIndex)].deleted;
    }
    void RoomBlock();
    void FileBlock(const KUBDATA& entry, const kubModel& model);
    void StringRoom(const kubModel& room);
    void ObjectBlock(const ModelBlock& block);
    void PartBlock(const kubAttribute& part, uint32_t roomKind, int32_t sequence);

    CQenPlyr& p;
    Lines lines;
    const int32_t version;
    // CollectRoom fills these arrays and RoomBlock reads them, so CollectRoom must run first.
    kubjson::Array walls, floors, ceilings, points;
    // This holds one block per model slot from the start slot on, including models that are never
    // written.
    std::vector<ModelBlock> blocks;
    std::vector<PartDecision> parts; // every model's parts, in block order
};

void OrvWriter::Header()
{
    // %02d gives two digits for small versions: version 3 writes "//ORV file v1.03".
    lines.Line(0, "//ORV file v1.%02d", version);
    AppendItemLines(p.records.chunks, lines.Raw());
    const SceneDrawState& draw = p.sceneDraw;
    if (!draw.backdropFile.empty()) {
        // The backdrop file goes out as web-safe Base64, and its parameter line goes out only with
        // it.
        lines.Text(0, "backdropdata", MakeWebSafeBase64(draw.backdropFile), false);
        lines.Line(0, "backdropparam=%.3f,%.3f,%.3f,%.3f,%.3f", Finite(draw.backdropRect[0]),
                   Finite(draw.backdropRect[1]), Finite(draw.backdropScale[0]), Finite(draw.backdropScale[1]),
                   Finite(draw.backdropAngle));
    }
    Cameras();
    if (p.view.viewMode != -1) lines.Line(0, "viewmode=%d", p.view.viewMode);
}

void OrvWriter::Cameras()
{
    // Saving the camera changes the player's own history. Slot 0 is created, or its position,
    // rotation, orbit and orbit distance are overwritten, while its other fields are kept.
    std::vector<CameraData>& list = p.view.cameraHistory;
    if (p.docs.savecamera) {
        const CameraData current = p.GetCameraData();
        if (list.empty()) {
            list.push_back(current);
        } else {
            list[0].position = current.position;
            list[0].rotation = current.rotation;
            list[0].orbit = current.orbit;
            list[0].orbitDistance = current.orbitDistance;
        }
    }
    // With savecamera off and an empty history, no camerainfo line is written.
    if (list.empty()) return;
    std::string& out = lines.Raw();
    out += "camerainfo=";
    p.CameraInfoToJSON(out);
    out += '\n';
}

// The generated room's models into the four arrays; the first slot after them.
size_t OrvWriter::CollectRoom()
{
    // Only a first file of kind 4 has a generated room. Otherwise Decide starts at slot 0.
    if (p.scene.files.empty() || p.scene.files[0].kind != 4) return 0;
    const auto& table = p.objects.objects;
    size_t slot = 0;
    // The room's objects fill the leading slots with fileIndex 0. The first empty slot, or one
    // from another file, ends the run. Non-model objects and room kinds other than wall, floor and
    // ceiling are passed over but still lie inside the run.
    for (; slot < table.size(); ++slot) {
        kubObject* object = table[slot].get();
        if (!object || object->fileIndex != 0) break;
        if (object->kind != KUB_MODEL) continue;
        const kubModel* model = static_cast<const kubModel*>(object);
        kubjson::Object json;
        if (model->roomKind == RoomKindWall) {
            p.WallToJSON(model, json);
            walls.emplace_back(std::move(json));
        } else if (model->roomKind == RoomKindFloor) {
            p.FloorToJSON(model, json);
            floors.emplace_back(std::move(json));
        } else if (model->roomKind == RoomKindCeiling) {
            p.CeilingToJSON(model, json);
            ceilings.emplace_back(std::move(json));
        }
    }
    // Each plan point becomes [x, -y], with the y axis flipped as in the string-form room's
    // points.
    for (const kubPoint& point : p.plan.planPoints2)
        points.emplace_back(kubjson::Array{kubjson::Value(static_cast<double>(Finite(point.x))),
                                           kubjson::Value(static_cast<double>(Finite(-point.y)))});
    // Models before this slot belong to the generated room and get no object blocks.
    return slot;
}

void OrvWriter::Decide(size_t start)
{
    const auto& table = p.objects.objects;
    // The min guards against a start past the table's end. The reserve is an upper bound, since
    // non-model slots add no block.
    blocks.reserve(table.size() - std::min(start, table.size()));
    for (size_t slot = start; slot < table.size(); ++slot) {
        kubObject* object = table[slot].get();
        if (!object || object->kind != KUB_MODEL) continue;
        kubModel& model = *static_cast<kubModel*>(object);
        // A block is added for every model so that the file grouping in Write sees each model.
        // firstPart is recorded before the checks, so a skipped model keeps an empty range and
        // written=false.
        ModelBlock& block = blocks.emplace_back();
        block.model = &model;
        block.firstPart = parts.size();
        if (!FileAlive(model.fileIndex)) continue;
        // The model named "dummyfloor" is left out only in inspection mode.
        if (p.nav.inspectionmode != 0 && NameOf(model.name) == "dummyfloor") continue;
        Decide(model, block);
    }
}

void OrvWriter::Decide(kubModel& model, ModelBlock& block)
{
    block.group = p.GetUndeletedGroup(model.groupId);
    // The user's placement: the pose adds the scene file's own frame-0 values, which the file brings again.
    block.position = model.offsetPosition;
    block.rotation = model.offsetRotation;
    block.scale = model.offsetScale;
    block.wall = model.wallParentIndex;
    // A wall panel's scale comes from its geometry rather than its offset scale. A width of 360,
    // height of 240 and thickness of 7 give scale 2, 1, 0.5. With fewer than two points the width
    // is 0.
    if (model.roomKind == RoomKindWallPanel) {
        const float width = model.pointCount >= 2 ? model.points[1].x - model.points[0].x : 0.0f;
        block.scale = {width / 180.0f, model.height / 240.0f, model.thickness / 14.0f};
        block.openings = model.voidCount != 0;
    }
    if (block.wall != -1) p.DetachFromWall(&model, &block.position, &block.rotation, &block.wall);

    // materialChanged is cleared here so that it reflects only this write's decisions. It stays
    // set on the model afterwards.
    model.materialChanged = 0;
    const kubObject* billboard = p.objects.FindByIndex(model.billboardIndex);
    // The billboard counts only when its index is set, its object is found, and that object's
    // materialChanged is set.
    if (model.billboardIndex != -1 && billboard && billboard->materialChanged) {
        model.materialChanged = 1;
        block.billboard = true;
    }
    // One decision is appended per attribute, in attribute order, so that the block's part range
    // matches model.attributes index by index.
    for (uint32_t i = 0; i < model.attributeCount; ++i) {
        const kubAttribute& part = model.attributes[i];
        PartDecision& decision = parts.emplace_back();
        decision.sequence = p.GetUndeletedSequence(part.sequence);
        decision.written = PartQualifies(part, version, model.roomKind, decision.sequence);
        if (decision.written) model.materialChanged = 1;
    }
    // A model that matches its scene file on every point gets no block. Any changed part has
    // already set materialChanged, so such a model is always written.
    const bool plain = model.metadata.empty() && block.group == -1 && block.wall == -1 &&
                       Near(block.position, 0, 0, 0) && Near(block.rotation, 0, 0, 0) &&
                       Near(block.scale, 1, 1, 1) && !model.deleted && !model.locked && model.collision &&
                       !block.openings && !model.materialChanged;
    block.written = !plain;
}

void OrvWriter::RoomBlock()
{
    // Write calls this only when the first file is of kind 4 and not deleted.
    const KUBDATA& entry = p.scene.files[0];
    const RoomState& room = p.room;
    // The generated room has no file name. An empty filename opens its block.
    lines.Line(0, "filename=\"\"");
    lines.Line(1, "generate=room2");
    lines.Line(1, "camerapos=%.3f,%.3f,%.3f", Finite(room.roomCameraPos.x), Finite(room.roomCameraPos.y),
               Finite(room.roomCameraPos.z));
    lines.Line(1, "camerarot=%.3f", Finite(room.roomCameraRot));
    lines.Line(1, "madorimodule=%d", p.plan.tatamiCount);
    lines.Line(1, "madoripitch=%d", p.plan.tatamiDivisions);
    lines.Line(1, "tatamisize=%.3f", Finite(room.tatamisize));
    const std::pair<const char*, const kubjson::Array*> arrays[] = {
        {"walls2", &walls}, {"floors2", &floors}, {"ceilings2", &ceilings}, {"points2", &points}};
    // Empty arrays write no line.
    for (const auto& [key, array] : arrays)
        if (!array->empty()) lines.Text(1, key, kubjson::Write(kubjson::Value(*array)), false);
    // Unlike FileBlock, the room writes its package whenever one is set.
    if (!entry.packageName.empty()) lines.Text(1, "zupname", entry.packageName, true);
}

void OrvWriter::FileBlock(const KUBDATA& entry, const kubModel& model)
{
    std::string name = entry.fileName;
    // A relative name is made absolute against the load's base directory. An empty name is written
    // as filename="".
    if (!name.empty() && IsRelativeString(name)) name = MakeAbsolutePathString(p.load.baseDirectory, name);
    lines.Text(0, "filename", name, true);
    // The string-form room's lines come right after its filename line, before the file's own keys.
    if (model.roomKind == RoomKindMadori) StringRoom(model);

    // A package that only repeats the file's stem is what a reader derives anyway. A name of fewer than four
    // characters has no stem to repeat (a string-form room's is empty), so the package is compared with it whole.
    const std::string& file = entry.fileName;
    // For "chair.kub" (9 characters), stem is 5, so the first 5 characters of the package and of
    // the file name are compared. A package of "chair" is then left out. With npos, the package is
    // compared with the whole name, so any package of a name such as "" is written.
    const size_t stem = file.size() >= 4 ? file.size() - 4 : std::string::npos;
    if (!entry.packageName.empty() && entry.packageName.compare(0, stem, file, 0, stem) != 0)
        lines.Text(1, "zupname", entry.packageName, true);
    // This writes one line such as "\tplayedanim=1,2,3" and a line feed. The non-empty check
    // guarantees that EndList finds a trailing comma.
    if (p.anim.useplayedanim && !entry.playedAnims.empty()) {
        lines.Raw() += "\tplayedanim=";
        for (int32_t group : entry.playedAnims)
            lines.Part("%d,", group);
        lines.EndList();
    }
    if (!entry.metadata.empty()) MetadataLines(lines, 1, entry.metadata, "metadata", "simid");
    if (entry.behavior != 0) lines.Line(1, "behavior=%d", entry.behavior);
    // -1 means no orv id is written.
    const int32_t orvId = p.GetUndeletedOrvId(entry.orvId);
    if (orvId != -1) lines.Line(1, "orvid=%d", orvId);
}

void OrvWriter::ObjectBlock(const ModelBlock& block)
{
    const kubModel& model = *block.model;
    // objid opens the object's block and names the model by its index within its file.
    lines.Line(1, "objid=%d", model.indexInFile);
    if (!model.metadata.empty()) MetadataLines(lines, 2, model.metadata, "ometadata", "osimid");
    if (block.group != -1) lines.Line(2, "group=%d", block.group);
    if (block.wall != -1) lines.Line(2, "towall=%d", block.wall);
    const _D3DVECTOR& pos = block.position;
    const _D3DVECTOR& rot = block.rotation;
    const _D3DVECTOR& scl = block.scale;
    // Each transform line is written only outside the Near tolerance. The scale uses %f (six
    // decimals) where position and rotation use %.3f.
    if (!Near(pos, 0, 0, 0)) lines.Line(2, "pos=%.3f,%.3f,%.3f", Finite(pos.x), Finite(pos.y), Finite(pos.z));
    if (!Near(rot, 0, 0, 0)) lines.Line(2, "rot=%.3f,%.3f,%.3f", Finite(rot.x), Finite(rot.y), Finite(rot.z));
    if (!Near(scl, 1, 1, 1)) lines.Line(2, "scl=%f,%f,%f", Finite(scl.x), Finite(scl.y), Finite(scl.z));
    if (model.deleted) lines.Line(2, "deleted=true");
    if (model.locked) lines.Line(2, "locked=true");
    if (!model.collision) lines.Line(2, "collision=false");
    // Each opening becomes [left, top, right, bottom] in one JSON array.
    if (block.openings) {
        kubjson::Array holes;
        for (uint32_t i = 0; i < model.voidCount; ++i) {
            const kubHole& hole = model.voids[i];
            holes.emplace_back(kubjson::Array{
                kubjson::Value(Finite(hole.left)), kubjson::Value(Finite(hole.top)),
                kubjson::Value(Finite(hole.right)), kubjson::Value(Finite(hole.bottom))});
        }
        lines.Text(2, "holes", kubjson::Write(kubjson::Value(std::move(holes))), false);
    }
    // A billboard is written as an extra part named "@billboard", which Write counts in noatr. A
    // missing or non-billboard object gives an empty tex value.
    if (block.billboard) {
        const kubObject* object = p.objects.FindByIndex(model.billboardIndex);
        const Texture* texture =
            object && object->kind == KUB_BILLBOARD ? static_cast<const kubBillboard*>(object)->texture : nullptr;
        lines.Line(2, "atrname=\"@billboard\"");
        TexturePair(lines, texture, "tex", "texyom");
    }
    // A model of a file passed over has no decisions: its block is never written.
    for (uint32_t i = 0; i < model.attributeCount; ++i) {
        // ObjectBlock runs only for written blocks, and only Decide(model, block) marks a block
        // written and appends its decisions, so this index stays inside parts.
        const PartDecision& decision = parts[block.firstPart + i];
        if (decision.written) PartBlock(model.attributes[i], model.roomKind, decision.sequence);
    }
}

void OrvWriter::PartBlock(const kubAttribute& part, uint32_t roomKind, int32_t sequence)
{
    const uint32_t* changed = part.changed;
    // This is the same condition PartQualifies applies to metadata and to the base and specular
    // textures.
    const bool notStringRoom = version == 0 || roomKind != RoomKindMadori;
    // The atrname line opens the part's block and is written for every counted part.
    lines.Text(2, "atrname", NameOf(part.name), true);
    if (!part.metadata.empty() && notStringRoom) MetadataLines(lines, 3, part.metadata, "ametadata", "asimid");
    if (changed[kubAttribute::ChangedBaseTexture] && notStringRoom)
        TexturePair(lines, part.textures[Texture::Base], "tex", "texyom");
    // "%.1d" asks for at least one digit, so a zero component is written as 0, as with %d.
    auto colour = [&](const char* format, const float* c) {
        lines.Line(3, format, SetColorBYTE(c[0]), SetColorBYTE(c[1]), SetColorBYTE(c[2]));
    };
    if (changed[kubAttribute::ChangedDiffuse]) colour("col=%.1d,%.1d,%.1d", part.colour);
    if (changed[kubAttribute::ChangedBumpTexture]) TexturePair(lines, part.textures[Texture::Bump], "bmp", "bmpyom");
    if (changed[kubAttribute::ChangedLightMapTexture])
        TexturePair(lines, part.textures[Texture::LightMap], "lig", "ligyom");
    if (changed[kubAttribute::ChangedEnvironmentTexture])
        TexturePair(lines, part.textures[Texture::Environment], "env", "envyom");
    if (changed[kubAttribute::ChangedSpecularTexture] && notStringRoom)
        TexturePair(lines, part.textures[Texture::Specular], "spf", "spfyom");
    if (changed[kubAttribute::ChangedAmbient]) colour("amb=%.1d,%.1d,%.1d", part.ambient);
    if (changed[kubAttribute::ChangedSpecular]) colour("spc=%.1d,%.1d,%.1d", part.specular);
    if (changed[kubAttribute::ChangedGloss])
        lines.Line(3, "gls=%.1d", Truncated(100.0f - static_cast<float>(part.power) + 0.5f));
    if (changed[kubAttribute::ChangedTransparency])
        lines.Line(3, "trn=%.1d", Truncated(-100.0f * part.colour[3] + 100.0f + 0.5f));
    if (changed[kubAttribute::ChangedSmoothing]) {
        // Clamping keeps acos within its domain, and a non-finite cosine reads as 0. A cosine of
        // 0.5 gives 60 degrees, plus 0.5, which is written as 60.
        const double cosine = std::fmax(-1.0, std::fmin(1.0, Finite(part.smoothingCos)));
        lines.Line(3, "ang=%.1d", Truncated(std::acos(cosine) * 180.0 / M_PI + 0.5));
    }
    if (changed[kubAttribute::ChangedReflectionType])
        lines.Line(3, "ref=%.1d", static_cast<int>(part.reflectionType));
    // This is skipped for the string-form room, matching PartQualifies.
    if (changed[kubAttribute::ChangedReflection] && roomKind != RoomKindMadori)
        lines.Line(3, "fct=%.1d", Truncated(100.0f * part.reflection + 0.5f));
    if (changed[kubAttribute::ChangedPassThrough]) lines.Line(3, "pas=%.1d", static_cast<int>(part.passThrough));
    if (changed[kubAttribute::ChangedBrightness])
        lines.Line(3, "bri=%.1d", Truncated(100.0f * part.brightness + 0.5f));
    // This is a bare word with no value.
    if (changed[kubAttribute::ChangedRemapped]) lines.Line(3, "remapped");
    // This matches the sequence rule in PartQualifies.
    if (sequence != -1 && (version == 0 || roomKind == RoomKindModel)) lines.Line(3, "sequence=%d", sequence);
}

// ---- The string-form room ----

void OrvWriter::StringRoom(const kubModel& room)
{
    const RoomState& state = p.room;
    lines.Line(1, "generate=room");
    lines.Line(1, "roomheight=%.3f", Finite(state.roomHeight));
    lines.Line(1, "camerapos=%.3f,%.3f,%.3f", Finite(state.roomCameraPos.x), Finite(state.roomCameraPos.y),
               Finite(state.roomCameraPos.z));
    lines.Line(1, "camerarot=%.3f", Finite(state.roomCameraRot));
    std::string& out = lines.Raw();
    // Points go out as "x,-y," pairs on one line, with the final comma ended by EndList.
    if (room.pointCount) {
        out += "\tpoints=";
        for (uint32_t i = 0; i < room.pointCount; ++i)
            lines.Part("%.3f,%.3f,", Finite(room.points[i].x), Finite(-room.points[i].y));
        lines.EndList();
    }
    if (room.segmentCount) {
        out += "\twalls=";
        for (uint32_t i = 0; i < room.segmentCount; ++i) {
            const kubSegment& s = room.segments[i];
            // Each wall segment writes four point indices: start, the two controls and the end.
            lines.Part("%d,%d,%d,%d,", s.start, s.control1, s.control2, s.end);
        }
        lines.EndList();
    }
    if (room.floorListCount) {
        out += "\tfloors=";
        for (uint32_t i = 0; i < room.floorListCount; ++i)
            lines.Part("%d,", room.floorList[i]);
        lines.EndList();
    }
    // The first `entries` attributes are the entries. The last wallCount attributes are the base
    // parts of the walls. For example, with 2 walls and 6 attributes there are 4 entries: entries
    // 0 and 1 pair with attributes 4 and 5, and entries 2 and 3 take the reflection and angle
    // form.
    const uint32_t wallCount = room.segmentCount;
    // With no more attributes than walls, the attrs line is left out.
    if (room.attributeCount <= wallCount) return;
    const uint32_t entries = room.attributeCount - wallCount;
    // A part's texture text: version 0 the scene file's base texture, later versions the room texture text.
    auto descriptor = [&](const kubAttribute& part) {
        if (version != 0) return p.GetMadori1Tex(&part);
        const Texture* original = part.originalTextures[kubAttribute::OriginalBase];
        // A missing base texture leaves the field empty, so the entry keeps its field count.
        return original ? GetFileNameString(original->title) : std::string();
    };
    out += "\tattrs=";
    for (uint32_t k = 0; k < entries; ++k) {
        const kubAttribute& part = room.attributes[k];
        lines.OneLine(NameOf(part.name));
        out += ',';
        lines.OneLine(descriptor(part));
        out += ',';
        // The third field is the original specular file name in version 0 and a texture reference
        // later. It stays empty when there is none.
        if (version == 0) {
            const Texture* original = part.originalTextures[kubAttribute::OriginalSpecular];
            if (original) lines.OneLine(GetFileNameString(original->title));
        } else if (const Texture* shine = part.textures[Texture::Specular]) {
            lines.OneLine(TextureReference(*shine));
        }
        if (k < wallCount) {
            const kubAttribute& base = room.attributes[entries + k];
            out += ',';
            lines.OneLine(descriptor(base));
            // A wall's base angle is written as stored, with three decimals.
            lines.Part(",%.3f,", Finite(base.textureAngle));
        } else {
            // This writes reflection as a percentage and the angle converted from radians to
            // rounded degrees. Reflection 0.4 gives 40, and an angle of pi/2 gives 90.
            lines.Part(",%d,%d,", Truncated(100.0f * part.reflection + 0.5f),
                       Truncated(part.textureAngle * 180.0 / M_PI + 0.5));
        }
    }
    // Every entry ends in ",", so this ends the attrs line.
    lines.EndList();
}

// ---- The whole document ----

void OrvWriter::Write()
{
    Header();
    // These resets come before Decide and FileBlock, which make every GetUndeletedGroup,
    // GetUndeletedSequence and GetUndeletedOrvId call of this write.
    p.ResetKubDeleted();
    size_t liveFiles = 0;
    // Every file not marked deleted counts, including the generated room.
    for (const KUBDATA& entry : p.scene.files)
        liveFiles += entry.deleted == 0;
    lines.Line(0, "nofile=%d", static_cast<int>(liveFiles));
    p.ResetGroup();
    p.ResetSequence();

    const size_t start = CollectRoom();
    Decide(start);
    size_t objectBlocks = 0, partBlocks = 0;
    // The counts come from the same decisions the blocks use, so noobj and noatr match what
    // follows. A billboard adds one part block.
    for (const ModelBlock& block : blocks) {
        if (!block.written) continue;
        ++objectBlocks;
        partBlocks += block.billboard;
        for (uint32_t i = 0; i < block.model->attributeCount; ++i)
            partBlocks += parts[block.firstPart + i].written;
    }
    lines.Line(0, "noobj=%d", static_cast<int>(objectBlocks));
    lines.Line(0, "noatr=%d", static_cast<int>(partBlocks));
    // Room for the blocks at a few dozen bytes a line, so that the text seldom moves as it grows.
    lines.Raw().reserve(lines.Raw().size() + 64 * (objectBlocks + 2 * partBlocks) + 1024);

    // Points and arrays are collected even for a deleted room, but its block is not written.
    if (!p.scene.files.empty() && p.scene.files[0].kind == 4 && !p.scene.files[0].deleted) RoomBlock();

    int32_t previousFile = -1;
    bool first = true;
    for (const ModelBlock& block : blocks) {
        const kubModel& model = *block.model;
        // A filename line opens whenever the file changes from the previous block. A file whose
        // models are not adjacent in the table therefore gets more than one filename block. A
        // file's block is written even when none of its models is.
        if (first || model.fileIndex != previousFile) {
            first = false;
            previousFile = model.fileIndex;
            if (FileAlive(model.fileIndex)) FileBlock(p.scene.files[static_cast<size_t>(model.fileIndex)], model);
        }
        if (block.written) ObjectBlock(block);
    }
}

} // namespace

// ---- GetSceneInfo ----

void CQenPlyr::GetSceneInfo(char** out)
{
    // Only bad_alloc is caught, from building the text or copying it. Other exceptions reach the
    // caller.
    try {
        std::string text;
        OrvWriter(*this, text).Write();
        // The caller receives a NUL-terminated copy allocated with new[].
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        *out = copy;
    } catch (const std::bad_alloc&) {
        // *out keeps the caller's value.
    }
}
