// Writing the scene as a JSON scene description: the tree is built with the JSON module and written in the system's
// text form. Renumbering comes first, so groups, sequences and document ids are dense from 0.
//
// Sections: values | texture references | the string-form room | object entries | part entries | file entries |
// MapJSON

#include "QenPlyr.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Color.h"
#include "KubJson.h"
#include "KubMath.h"
#include "Room/TextureNames.h"
#include "StringUtil.h"

using kubjson::Array;
using kubjson::Object;
using kubjson::Value;

namespace
{

// ---- Values ----

// The default sizes of a free-standing wall panel: its scale is its size over these.
constexpr double kPanelLength = 180.0;
// A panel 120 high has y scale 120 / 240 = 0.5.
constexpr double kPanelHeight = 240.0;
constexpr double kPanelThickness = 14.0;
// Converts the radian angles stored on parts into the degrees written out.
constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;

// A key added twice keeps its first value.
void Put(Object& object, const char* key, Value value)
{
    object.emplace(key, std::move(value));
}

Value Triple(const _D3DVECTOR& v)
{
    return Value(Array{kubjson::Number(v.x), kubjson::Number(v.y), kubjson::Number(v.z)});
}

// A number truncated toward zero, whatever its size (NaN and infinities are written as 0).
Value Truncated(double value)
{
    return kubjson::Number(std::trunc(value));
}

// The model's name field up to its terminator.
std::string ModelName(const kubModel& model)
{
    return std::string(model.name, strnlen(model.name, sizeof model.name));
}

// ---- Texture references ----

// A slot's texture as the room texts name it; empty for an empty slot.
std::string SlotReference(const Texture* texture)
{
    // A null slot gives an empty text, so the part's texts keep their count.
    return texture ? TextureReference(*texture) : std::string();
}

// ---- The string-form room ----

void AddStringRoom(CQenPlyr& p, const kubModel& room, Object& entry)
{
    // The string-form room writes its camera and height into the file entry itself, not into a
    // nested object.
    Put(entry, "camerapos", Triple(p.room.roomCameraPos));
    Put(entry, "camerarot", kubjson::Number(p.room.roomCameraRot));
    Put(entry, "roomheight", kubjson::Number(p.room.roomHeight));

    // Points are flattened into x, -y pairs: a point (3, 4) adds 3, -4.
    Array points;
    for (uint32_t i = 0; i < room.pointCount; ++i) {
        points.push_back(kubjson::Number(room.points[i].x));
        points.push_back(kubjson::Number(-room.points[i].y));
    }
    if (!points.empty()) Put(entry, "points", Value(std::move(points)));

    // Four point indices per segment, in the order start, control1, control2, end.
    Array walls;
    for (uint32_t i = 0; i < room.segmentCount; ++i) {
        const kubSegment& s = room.segments[i];
        for (int32_t index : {s.start, s.control1, s.control2, s.end})
            walls.push_back(kubjson::Number(index));
    }
    if (!walls.empty()) Put(entry, "walls", Value(std::move(walls)));

    Array floors;
    for (uint32_t i = 0; i < room.floorListCount; ++i)
        floors.push_back(kubjson::Number(room.floorList[i]));
    if (!floors.empty()) Put(entry, "floors", Value(std::move(floors)));

    // Five texts per part; the last W parts are the walls' base strips, written with their walls.
    const uint32_t wallCount = room.segmentCount;
    // With 4 walls and 10 parts, written is 6: parts 0 to 3 are walls, each paired with its base
    // strip at 6 + k, and parts 4 and 5 write their reflection and angle; fewer parts than walls
    // writes no parts.
    const uint32_t written = room.attributeCount > wallCount ? room.attributeCount - wallCount : 0;
    Array attrs;
    for (uint32_t k = 0; k < written; ++k) {
        const kubAttribute& part = room.attributes[k];
        attrs.emplace_back(std::string(part.name, strnlen(part.name, sizeof part.name)));
        attrs.emplace_back(p.GetMadori1Tex(&part));
        attrs.emplace_back(SlotReference(part.textures[Texture::Specular]));
        if (k < wallCount) {
            const kubAttribute& base = room.attributes[written + k];
            attrs.emplace_back(p.GetMadori1Tex(&base));
            // The base strip's angle is truncated as stored, while other parts convert theirs from
            // radians to degrees.
            attrs.emplace_back(kubjson::FormatNumber(std::trunc(double(base.textureAngle))));
        } else {
            // A reflection of 0.5 is written as 50.
            attrs.emplace_back(kubjson::FormatNumber(std::trunc(double(part.reflection * 100.0f))));
            attrs.emplace_back(kubjson::FormatNumber(std::trunc(part.textureAngle * kDegreesPerRadian)));
        }
    }
    if (!attrs.empty()) Put(entry, "attrs", Value(std::move(attrs)));
}

// ---- Object entries ----

bool IsDefault(const _D3DVECTOR& v, float value)
{
    // True when IsEqualError reports the vector equal to one with value in all three places.
    return IsEqualError(v, _D3DVECTOR{value, value, value}) != 0;
}

// m is the object itself, or a clone's source model.
Value ObjectEntry(CQenPlyr& p, kubObject& object, const kubModel& m)
{
    Object entry;
    // "no" is the object's index within its file, the key the reader requires on each object.
    Put(entry, "no", kubjson::Number(object.indexInFile));
    Put(entry, "name", Value(object.kind == KUB_MODEL ? ModelName(m) : object.objectName));
    // Groups are written as renumbered by GetUndeletedGroup; -1 leaves "grp" out.
    const int32_t group = p.GetUndeletedGroup(object.groupId);
    if (group != -1) Put(entry, "grp", kubjson::Number(group));
    if (object.deleted) Put(entry, "deleted", Value(true));
    if (object.locked) Put(entry, "locked", Value(true));
    if (!object.collision) Put(entry, "collision", Value(false));
    if (object.wallParentIndex != -1) {
        Put(entry, "towall", kubjson::Number(object.wallParentIndex));
        // The size is the selection's: the object is selected for the question only.
        kubObject* const selected = p.edit.selected;
        // The previous selection is put back straight after, so writing never changes what is
        // selected.
        p.edit.selected = &object;
        const _D3DVECTOR size = p.GetRealSize();
        p.edit.selected = selected;
        Put(entry, "siz", Triple(size));
    }

    // A wall panel writes its own position and rotation rather than its offsets, and its scale
    // comes from its geometry: points 0 and 90 apart, height 240 and thickness 7 give [0.5, 1,
    // 0.5].
    const bool panel = m.roomKind == RoomKindWallPanel;
    const _D3DVECTOR& position = panel ? object.position : object.offsetPosition;
    const _D3DVECTOR& rotation = panel ? object.rotation : object.offsetRotation;
    _D3DVECTOR scale = object.offsetScale;
    if (panel) {
        const double length = m.pointCount >= 2 ? double(m.points[1].x) - double(m.points[0].x) : kPanelLength;
        scale = {float(length / kPanelLength), float(m.height / kPanelHeight), float(m.thickness / kPanelThickness)};
    }
    // Values equal to their defaults (zero position and rotation, unit scale) are left out.
    if (!IsDefault(position, 0)) Put(entry, "pos", Triple(position));
    if (!IsDefault(rotation, 0)) Put(entry, "rot", Triple(rotation));
    if (!IsDefault(scale, 1)) Put(entry, "scl", Triple(scale));

    // Only a box that is not all zero is written: its eight corners go through the world transform
    // and only x and z are kept, giving 16 numbers.
    if (!IsDefault(object.boxMin, 0) || !IsDefault(object.boxMax, 0)) {
        _D3DMATRIX world;
        p.GetWorldTransform(world, &object);
        const _D3DVECTOR& lo = object.boxMin;
        const _D3DVECTOR& hi = object.boxMax;
        const _D3DVECTOR corners[8] = {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z},
                                       {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}};
        Array box;
        box.reserve(16);
        for (const _D3DVECTOR& corner : corners) {
            _D3DVECTOR at;
            TransformVector(at, corner, world);
            box.push_back(kubjson::Number(at.x));
            box.push_back(kubjson::Number(at.z));
        }
        Put(entry, "bb", Value(std::move(box)));
    }
    if (!object.metadata.empty()) Put(entry, "meta", Value(object.metadata));
    if (m.voidCount) {
        Array voids;
        for (uint32_t i = 0; i < m.voidCount; ++i) {
            const kubHole& hole = m.voids[i];
            voids.emplace_back(Array{kubjson::Number(hole.left), kubjson::Number(hole.top),
                                     kubjson::Number(hole.right), kubjson::Number(hole.bottom)});
        }
        // The holes are written as a JSON text inside a string, which the reader takes back with a
        // string read of "voids".
        Put(entry, "voids", Value(kubjson::Write(Value(std::move(voids)))));
    }
    return Value(std::move(entry));
}

// ---- Part entries ----

bool AnyChanged(const kubAttribute& part)
{
    for (uint32_t flag : part.changed)
        if (flag) return true;
    return false;
}

// One part entry; false when the part has nothing to write.
bool PartEntry(const CQenPlyr& p, const kubObject& object, const kubAttribute& part, Object& entry)
{
    const int32_t sequence = p.GetUndeletedSequence(part.sequence);
    // A part with no changed flag, no metadata and no live sequence gets no entry.
    if (!AnyChanged(part) && part.metadata.empty() && sequence == -1) return false;
    const uint32_t* changed = part.changed;
    Put(entry, "objno", kubjson::Number(object.indexInFile));
    Put(entry, "name", Value(std::string(part.name, strnlen(part.name, sizeof part.name))));
    if (!part.metadata.empty()) Put(entry, "meta", Value(part.metadata));
    if (sequence != -1) Put(entry, "seq", kubjson::Number(sequence));
    struct Slot {
        const char* key;
        int changedFlag;
        int texture;
    };
    const Slot slots[] = {{"tex", kubAttribute::ChangedBaseTexture, Texture::Base},
                          {"bmp", kubAttribute::ChangedBumpTexture, Texture::Bump},
                          {"lig", kubAttribute::ChangedLightMapTexture, Texture::LightMap},
                          {"env", kubAttribute::ChangedEnvironmentTexture, Texture::Environment},
                          {"spf", kubAttribute::ChangedSpecularTexture, Texture::Specular}};
    for (const Slot& slot : slots)
        if (changed[slot.changedFlag]) Put(entry, slot.key, Value(SlotReference(part.textures[slot.texture])));
    // Colours are packed with alpha 0; transparency is written on its own.
    const auto rgb = [](const float* c) { return kubjson::Number(SetColorDWORD(c[0], c[1], c[2], 0.0f)); };
    if (changed[kubAttribute::ChangedDiffuse]) Put(entry, "dif", rgb(part.colour));
    if (changed[kubAttribute::ChangedAmbient]) Put(entry, "amb", rgb(part.ambient));
    if (changed[kubAttribute::ChangedSpecular]) Put(entry, "spc", rgb(part.specular));
    if (changed[kubAttribute::ChangedTransparency])
        Put(entry, "trn", Truncated(part.colour[3] * -100.0f + 100.0f + 0.5f));
    // A power of 30 gives trunc(70.5) = 70.
    if (changed[kubAttribute::ChangedGloss]) Put(entry, "gls", Truncated(100.0f - float(part.power) + 0.5f));
    if (changed[kubAttribute::ChangedReflectionType]) Put(entry, "ref", kubjson::Number(part.reflectionType));
    if (changed[kubAttribute::ChangedReflection]) Put(entry, "fct", Truncated(part.reflection * 100.0f + 0.5f));
    if (changed[kubAttribute::ChangedSmoothing]) {
        // The angle is kept as its cosine; one out of range has no angle.
        const double cosine = part.smoothingCos;
        // A cosine of 0 gives trunc(90.5) = 90; one outside -1 to 1 gives 0.
        Put(entry, "ang", Truncated(cosine >= -1 && cosine <= 1 ? std::acos(cosine) * kDegreesPerRadian + 0.5 : 0));
    }
    if (changed[kubAttribute::ChangedPassThrough]) Put(entry, "pas", Value(part.passThrough != 0));
    if (changed[kubAttribute::ChangedBrightness]) Put(entry, "bri", Truncated(part.brightness * 100.0f + 0.5f));
    if (changed[kubAttribute::ChangedRemapped]) Put(entry, "rem", Value(true));
    return true;
}

void AddPartEntries(const CQenPlyr& p, const kubObject& object, const kubModel& m, Array& atrs)
{
    // A billboard entry comes first, and only when the index finds a billboard whose material
    // changed.
    if (m.billboardIndex != -1) {
        const kubObject* found = p.objects.FindByIndex(m.billboardIndex);
        if (found && found->kind == KUB_BILLBOARD && found->materialChanged) {
            Object entry;
            Put(entry, "name", Value("@billboard"));
            Put(entry, "objno", kubjson::Number(object.indexInFile));
            Put(entry, "tex", Value(SlotReference(static_cast<const kubBillboard*>(found)->texture)));
            atrs.emplace_back(std::move(entry));
        }
    }
    for (uint32_t i = 0; i < m.attributeCount; ++i) {
        Object entry;
        if (PartEntry(p, object, m.attributes[i], entry)) atrs.emplace_back(std::move(entry));
    }
}

// ---- File entries ----

// The model whose role and parts an object carries: itself, or a clone's source; null for any other object.
const kubModel* RoleModel(const kubObject* object)
{
    if (!object) return nullptr;
    if (object->kind == KUB_MODEL) return static_cast<const kubModel*>(object);
    if (object->kind == KUB_CLONE) return static_cast<const kubClone*>(object)->source;
    return nullptr;
}

// The file entry of the run of slots [first, end), all of file f.
Value FileEntry(CQenPlyr& p, const KUBDATA& file, size_t first, size_t end)
{
    Object entry;
    // The room kinds are written under their fixed names instead of a file name.
    Put(entry, "filename", Value(file.kind == 2 ? "(madori)" : file.kind == 4 ? "(madori2)" : file.fileName));
    if (!file.packageName.empty()) Put(entry, "yomname", Value(file.packageName));
    if (!file.playedAnims.empty()) {
        Array anims;
        for (int32_t anim : file.playedAnims)
            anims.push_back(kubjson::Number(anim));
        Put(entry, "anims", Value(std::move(anims)));
    }
    if (!file.metadata.empty()) Put(entry, "meta", Value(file.metadata));
    if (file.behavior) Put(entry, "behavior", kubjson::Number(static_cast<uint32_t>(file.behavior)));
    // The id is written as renumbered by GetUndeletedOrvId.
    if (file.orvId != -1) Put(entry, "orvid", kubjson::Number(p.GetUndeletedOrvId(file.orvId)));

    Array objs, walls, floors, ceilings;
    // Objects are sorted by role: a string-form room writes straight into the entry, room surfaces
    // go to their lists, and models and panels become object entries.
    for (size_t slot = first; slot < end; ++slot) {
        kubObject* object = p.objects.objects[slot].get();
        const kubModel* m = RoleModel(object);
        if (!m) continue;
        switch (m->roomKind) {
        case RoomKindMadori:
            AddStringRoom(p, *m, entry);
            break;
        case RoomKindWall:
            walls.emplace_back(Object());
            p.WallToJSON(m, walls.back().get<Object>());
            break;
        case RoomKindFloor:
            floors.emplace_back(Object());
            p.FloorToJSON(m, floors.back().get<Object>());
            break;
        case RoomKindCeiling:
            ceilings.emplace_back(Object());
            p.CeilingToJSON(m, ceilings.back().get<Object>());
            break;
        case RoomKindModel:
        case RoomKindWallPanel:
            objs.push_back(ObjectEntry(p, *object, *m));
            break;
        default:
            break;
        }
    }
    if (!objs.empty()) Put(entry, "objs", Value(std::move(objs)));
    // The room's camera and plan values are written only when there are walls; floors and ceilings
    // are written whenever present.
    if (!walls.empty()) {
        Put(entry, "camerapos", Triple(p.room.roomCameraPos));
        Put(entry, "camerarot", kubjson::Number(p.room.roomCameraRot));
        Put(entry, "madorimodule", kubjson::Number(p.plan.tatamiCount));
        Put(entry, "madoripitch", kubjson::Number(p.plan.tatamiDivisions));
        Put(entry, "tatamisize", kubjson::Number(p.room.tatamisize));
        Put(entry, "walls2", Value(std::move(walls)));
        Array points;
        for (const kubPoint& point : p.plan.planPoints2)
            points.emplace_back(Array{kubjson::Number(point.x), kubjson::Number(-point.y)});
        Put(entry, "points2", Value(std::move(points)));
    }
    if (!floors.empty()) Put(entry, "floors2", Value(std::move(floors)));
    if (!ceilings.empty()) Put(entry, "ceilings2", Value(std::move(ceilings)));

    Array atrs;
    // A second pass, so part entries come only from RoomKindModel objects and not from panels or
    // room surfaces.
    for (size_t slot = first; slot < end; ++slot) {
        const kubObject* object = p.objects.objects[slot].get();
        const kubModel* m = RoleModel(object);
        if (m && m->roomKind == RoomKindModel) AddPartEntries(p, *object, *m, atrs);
    }
    if (!atrs.empty()) Put(entry, "atrs", Value(std::move(atrs)));
    return Value(std::move(entry));
}

// The loaded file of an object when it is listed; null for a deleted file or an index with no record.
const KUBDATA* ListedFile(const CQenPlyr& p, const kubObject& object)
{
    // A negative or out-of-range file index has no record.
    if (object.fileIndex < 0 || static_cast<size_t>(object.fileIndex) >= p.scene.files.size()) return nullptr;
    const KUBDATA& file = p.scene.files[static_cast<size_t>(object.fileIndex)];
    return file.deleted ? nullptr : &file;
}

} // namespace

// ---- MapJSON ----

namespace
{

Value SceneDescription(CQenPlyr& p)
{
    // Renumbering runs before anything is read, so every renumbered group, sequence and id written
    // below uses the dense numbering.
    p.ResetKubDeleted();
    p.ResetGroup();
    p.ResetSequence();

    Object top;
    // orvversion 2 is written as "1.02".
    Put(top, "version", Value(FormatString("1.%02d", p.docs.orvversion)));
    if (!p.sceneDraw.backdropFile.empty()) {
        Put(top, "backdropdata", Value(p.sceneDraw.backdropFile));
        Object placement;
        Put(placement, "cx", kubjson::Number(p.sceneDraw.backdropRect[0]));
        Put(placement, "cy", kubjson::Number(p.sceneDraw.backdropRect[1]));
        Put(placement, "sx", kubjson::Number(p.sceneDraw.backdropScale[0]));
        Put(placement, "sy", kubjson::Number(p.sceneDraw.backdropScale[1]));
        Put(placement, "ry", kubjson::Number(p.sceneDraw.backdropAngle));
        Put(top, "backdropparam", Value(std::move(placement)));
    }
    // With savecamera, the current camera replaces the first history entry, or becomes it when the
    // history is empty.
    if (p.docs.savecamera) {
        const CameraData snapshot = p.GetCameraData();
        if (p.view.cameraHistory.empty()) p.view.cameraHistory.push_back(snapshot);
        else p.view.cameraHistory.front() = snapshot;
    }
    if (!p.view.cameraHistory.empty()) {
        std::string cameras;
        p.CameraInfoToJSON(cameras);
        Value list;
        // The camera text is parsed back so it goes in as a nested array rather than a string.
        kubjson::Parse(cameras, list);
        Put(top, "camerainfo", std::move(list));
    }
    if (p.view.viewMode != -1) Put(top, "viewmode", kubjson::Number(p.view.viewMode));

    // One entry per run of neighbouring slots of one listed file; empty slots are passed over.
    const auto held = p.HoldWorldMatrices();
    Array files;
    const size_t slots = p.objects.objects.size();
    // Slots A (file 0), empty, B (file 0), C (file 1) give one entry for slots 0 to 2 and one for
    // slot 3; a file whose objects reappear after another file's run gets a second entry.
    for (size_t slot = 0; slot < slots;) {
        const kubObject* object = p.objects.objects[slot].get();
        const KUBDATA* file = object ? ListedFile(p, *object) : nullptr;
        if (!file) {
            ++slot;
            continue;
        }
        size_t end = slot + 1;
        // Empty slots are taken into the current run rather than ending it.
        while (end < slots && (!p.objects.objects[end] || p.objects.objects[end]->fileIndex == object->fileIndex))
            ++end;
        files.push_back(FileEntry(p, *file, slot, end));
        slot = end;
    }
    if (!files.empty()) Put(top, "kubs", Value(std::move(files)));
    return Value(std::move(top));
}

} // namespace

void CQenPlyr::MapJSON(char** out)
{
    *out = nullptr;
    // Memory running out anywhere gives no text rather than part of one.
    try {
        // The whole tree is built before any text is copied out, so *out is either complete or
        // null.
        const std::string text = kubjson::Write(SceneDescription(*this));
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        *out = copy;
    } catch (const std::bad_alloc&) {
        *out = nullptr;
    }
}
