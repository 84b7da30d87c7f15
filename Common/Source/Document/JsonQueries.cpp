// The page's JSON queries about the selected object, the room's surfaces, groups and sequences. Each builds its
// answer with the JSON module and writes it in the system's text form; with nothing to answer, or when memory runs
// out, the answer stays null.
//
// Sections: answers | GetObjectParameter | GetAttributeList | groups | GetSequence

#include "QenPlyr.h"

#include <cstring>
#include <new>

#include "KubJson.h"

using kubjson::Array;
using kubjson::Object;
using kubjson::Value;

namespace
{

// ---- Answers ----

// Builds the answer with build (false: nothing to answer) and stores it as a new[] text.
template <class Build> void Answer(char** out, Build build)
{
    *out = nullptr;
    // Only std::bad_alloc is caught, so memory running out while building, writing or copying
    // leaves *out null; any other exception passes on to the caller.
    try {
        Value answer;
        // When build reports false, *out stays null and nothing is written or allocated.
        if (!build(answer)) return;
        const std::string text = kubjson::Write(answer);
        // One more byte than the text so the terminator is copied too; the caller owns the new[]
        // array.
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        *out = copy;
    } catch (const std::bad_alloc&) {
        *out = nullptr;
    }
}

std::string PartName(const kubAttribute& part)
{
    // strnlen is bounded by the field's size, so a name that fills the whole field with no
    // terminator stops at the field's end.
    return std::string(part.name, strnlen(part.name, sizeof part.name));
}

std::string ModelName(const kubModel& model)
{
    return std::string(model.name, strnlen(model.name, sizeof model.name));
}

const kubModel* AsModel(const kubObject* object)
{
    // Null for a null object and for every kind but KUB_MODEL, so clones and other objects give no
    // model here.
    return object && object->kind == KUB_MODEL ? static_cast<const kubModel*>(object) : nullptr;
}

Value Triple(double x, double y, double z)
{
    return Value(Array{kubjson::Number(x), kubjson::Number(y), kubjson::Number(z)});
}

// The slots of a loaded file's object range that the table holds.
template <class Visit> void VisitRange(const CQenPlyr& p, const KUBDATA& file, Visit visit)
{
    // The end is summed in 64 bits so a large firstObject plus objectCount cannot overflow; e.g.
    // firstObject -2 and objectCount 5 give end 3, and the loop visits slots 0, 1 and 2, also
    // stopping at the table's size.
    const int64_t end = int64_t(file.firstObject) + file.objectCount;
    for (int64_t slot = std::max<int64_t>(file.firstObject, 0); slot < end && slot < p.objects.Size(); ++slot)
        if (const kubObject* object = p.objects.FindByIndex(static_cast<int32_t>(slot))) visit(*object);
}

} // namespace

// ---- GetObjectParameter ----

void CQenPlyr::GetObjectParameter(char** out)
{
    Answer(out, [this](Value& answer) {
        const kubModel* model = AsModel(edit.selected);
        // Without a selected model the answer stays null.
        if (!model) return false;
        Object members;
        // The animation groups the selected model's file starts by the triggers 1 and 2, ascending, each once.
        if (model->fileIndex >= 0 && static_cast<size_t>(model->fileIndex) < scene.files.size()) {
            // Kept sorted by inserting at lower_bound: with {2, 5}, group 4 goes between them to
            // give {2, 4, 5}, and a second 4 finds itself and is not inserted.
            std::vector<int32_t> groups;
            VisitRange(*this, scene.files[static_cast<size_t>(model->fileIndex)], [&](const kubObject& object) {
                const kubModel* m = AsModel(&object);
                if (!m || m->deleted) return;
                for (uint32_t i = 0; i < m->attributeCount; ++i) {
                    const kubAttribute& part = m->attributes[i];
                    // Parts whose group equals 0xffff are passed over, as are parts with neither
                    // of the two low trigger bits set.
                    if (part.animationGroup == 0xffff || !(part.triggerMask & 3)) continue;
                    const auto at = std::lower_bound(groups.begin(), groups.end(), int32_t(part.animationGroup));
                    if (at == groups.end() || *at != part.animationGroup) groups.insert(at, part.animationGroup);
                }
            });
            // With no groups found, "anim" is left out rather than written as an empty array.
            if (!groups.empty()) {
                Array anim;
                for (int32_t group : groups)
                    anim.push_back(kubjson::Number(group));
                members["anim"] = Value(std::move(anim));
            }
        }
        // Only the position is divided by unitScale, with z negated; e.g. u 10 and position (100,
        // 0, 50) give "pos" [10, 0, -5], while rotation and scale are written as stored.
        const double u = scene.unitScale;
        const _D3DVECTOR& position = model->offsetPosition;
        members["name"] = Value(ModelName(*model));
        members["pos"] = Triple(position.x / u, position.y / u, -(position.z / u));
        members["rot"] = Triple(model->offsetRotation.x, model->offsetRotation.y, model->offsetRotation.z);
        members["scl"] = Triple(model->offsetScale.x, model->offsetScale.y, model->offsetScale.z);
        // GetRealSize measures the selection, which here is this model.
        const _D3DVECTOR size = GetRealSize();
        members["siz"] = Triple(size.x, size.y, size.z);
        // "towall" is written even when it is -1; "wallname" follows only for a real index.
        members["towall"] = kubjson::Number(model->wallParentIndex);
        if (model->wallParentIndex != -1) {
            const kubObject* wall = objects.FindByIndex(model->wallParentIndex);
            const kubModel* wallModel = AsModel(wall);
            // A model gives its name field, another kind of object its objectName, and an index
            // that finds nothing an empty name.
            members["wallname"] = Value(wallModel ? ModelName(*wallModel) : wall ? wall->objectName : std::string());
        }
        answer = Value(std::move(members));
        return true;
    });
}

// ---- GetAttributeList ----

namespace
{

void Add(Array& names, const kubModel& model, uint32_t part)
{
    // A part index past the model's count adds nothing.
    if (part < model.attributeCount) names.emplace_back(PartName(model.attributes[part]));
}

// A string-form room: the room model's parts by the surface kind.
void StringRoomNames(const CQenPlyr& p, int32_t kind, Array& names)
{
    // Only a model at table index 6 is read; anything else there gives an empty list.
    const kubModel* room = AsModel(p.objects.FindByIndex(6));
    if (!room) return;
    const int64_t walls = room->segmentCount;
    const int64_t parts = room->attributeCount;
    // With walls 4 and parts 10, kinds 0 to 2 take parts 0 to 3, kind 4 takes part 4 (4 to
    // 10-4-2), kind 5 takes part 5, and any other kind keeps last at -1 so nothing is added.
    int64_t first = 0, last = -1;
    if (kind == 0 || kind == 1 || kind == 2) {
        last = walls - 1;
    } else if (kind == 4) {
        first = walls;
        last = parts - walls - 2;
    } else if (kind == 5) {
        first = last = parts - walls - 1;
    }
    // Clamping first at 0 and stopping at the part count keeps a negative or oversized range from
    // reading outside the parts.
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < parts; ++i)
        Add(names, *room, static_cast<uint32_t>(i));
}

// A JSON-form room: walls, floors and ceilings of entry 0's range, walls matched to floors through the segments.
void JsonRoomNames(const CQenPlyr& p, const KUBDATA& file, int32_t kind, const char* name, Array& names)
{
    const std::vector<kubSegment>& segments = p.plan.planSegments;
    // Segment j is paired with the object at table index j; its part 0 is added when the forward
    // floor link matches and part 2 when the backward one does, so a wall can add both faces. In
    // outer mode only links of -1 match.
    const auto wallFaces = [&](int32_t floor, bool outer) {
        for (size_t j = 0; j < segments.size(); ++j) {
            const kubModel* wall = AsModel(p.objects.FindByIndex(static_cast<int32_t>(j)));
            if (!wall) continue;
            const int32_t first = segments[j].builderLinks[kubSegment::LinkForwardFloor];
            const int32_t second = segments[j].builderLinks[kubSegment::LinkBackwardFloor];
            if (outer ? first == -1 : first == floor) Add(names, *wall, 0);
            if (outer ? second == -1 : second == floor) Add(names, *wall, 2);
        }
    };
    // Kind 3 lists only faces with no floor on that side and does not walk the file's range.
    if (kind == 3) {
        wallFaces(-1, true);
        return;
    }
    VisitRange(p, file, [&](const kubObject& object) {
        const kubModel* m = AsModel(&object);
        if (!m) return;
        switch (kind) {
        case 0:
            if (m->roomKind == RoomKindWall) {
                Add(names, *m, 0);
                Add(names, *m, 2);
            }
            break;
        case 1:
        case 2:
            if (m->roomKind != RoomKindFloor) break;
            // Kind 2 keeps only the floor whose first part is named name; a null name or a floor
            // with no parts adds nothing.
            if (kind == 2 && (!name || !m->attributeCount || PartName(m->attributes[0]) != name)) break;
            // The floor's objectIndex is what the segments' floor links are compared against.
            wallFaces(static_cast<int32_t>(m->objectIndex), false);
            break;
        case 4:
            if (m->roomKind == RoomKindFloor) Add(names, *m, 0);
            break;
        case 5:
            if (m->roomKind == RoomKindCeiling) Add(names, *m, 0);
            break;
        default:
            break;
        }
    });
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // An empty prefix matches every text.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A room modelled in a scene file: parts named by the surface's prefix or word.
void SceneRoomNames(const CQenPlyr& p, const KUBDATA& file, int32_t kind, Array& names)
{
    // Kinds other than 0, 1, 2, 4 and 5 keep both empty, so every part of every model in the range
    // is listed.
    const char* prefix = "";
    const char* word = "";
    if (kind == 0 || kind == 1 || kind == 2) {
        prefix = "wl_";
        word = "wall";
    } else if (kind == 4) {
        prefix = "fl_";
        word = "floor";
    } else if (kind == 5) {
        prefix = "ce_";
        word = "ceiling";
    }
    VisitRange(p, file, [&](const kubObject& object) {
        const kubModel* m = AsModel(&object);
        if (!m) return;
        for (uint32_t i = 0; i < m->attributeCount; ++i) {
            const std::string part = PartName(m->attributes[i]);
            if (!StartsWith(part, prefix) && !StartsWith(part, word)) continue;
            // For the wall kinds, names ending in "_b" are left out.
            if (kind <= 2 && part.size() >= 2 && part.compare(part.size() - 2, 2, "_b") == 0) continue;
            names.emplace_back(part);
        }
    });
}

} // namespace

void CQenPlyr::GetAttributeList(int32_t kind, const char* name, char** out)
{
    Answer(out, [&](Value& answer) {
        // Only entry 0's kind chooses the form; with no entries the answer stays null.
        if (scene.files.empty()) return false;
        const KUBDATA& file = scene.files[0];
        Array names;
        if (file.kind == 2) StringRoomNames(*this, kind, names);
        else if (file.kind == 4) JsonRoomNames(*this, file, kind, name, names);
        else if (file.kind == 1 && kind != 3) SceneRoomNames(*this, file, kind, names);
        else return false;
        Object members;
        members["attrs"] = Value(std::move(names));
        answer = Value(std::move(members));
        return true;
    });
}

// ---- Groups ----

namespace
{

// The model whose name a group member carries: itself, or a clone's source; null for any other object.
const kubModel* MemberModel(const kubObject& object)
{
    if (object.kind == KUB_MODEL) return static_cast<const kubModel*>(&object);
    if (object.kind == KUB_CLONE) return static_cast<const kubClone&>(object).source;
    return nullptr;
}

// The objects of the selected object's group in table order, the selected one too when withSelected.
Array GroupMembers(const CQenPlyr& p, bool withSelected)
{
    // Both callers check that the selection is not null before this runs.
    const kubObject* selected = p.edit.selected;
    Array members;
    for (const auto& slot : p.objects.objects) {
        const kubObject* object = slot.get();
        if (!object || object->deleted) continue;
        const kubModel* model = MemberModel(*object);
        if (!model) continue;
        const bool isSelected = object == selected;
        // An ungrouped selection (-1) puts nothing in the group, so with withSelected only the
        // selected object itself can be listed.
        const bool inGroup = selected->groupId != -1 && object->groupId == selected->groupId;
        if (!inGroup && !(withSelected && isSelected)) continue;
        Object member;
        member["index"] = kubjson::Number(object->objectIndex);
        // "meta" is the member's file metadata when its file index is in range and the text is not
        // empty; "ometa" is the object's own.
        if (object->fileIndex >= 0 && static_cast<size_t>(object->fileIndex) < p.scene.files.size()) {
            const std::string& meta = p.scene.files[static_cast<size_t>(object->fileIndex)].metadata;
            if (!meta.empty()) member["meta"] = Value(meta);
        }
        member["name"] = Value(ModelName(*model));
        if (!object->metadata.empty()) member["ometa"] = Value(object->metadata);
        if (withSelected && isSelected) member["selected"] = Value(true);
        members.emplace_back(std::move(member));
    }
    return members;
}

} // namespace

void CQenPlyr::GetGroupList(char** out)
{
    Answer(out, [this](Value& answer) {
        // Null for no selection or an ungrouped one; the selected object is listed too, as a group
        // member without the "selected" flag.
        if (!edit.selected || edit.selected->groupId == -1) return false;
        Object members;
        members["group"] = Value(GroupMembers(*this, false));
        answer = Value(std::move(members));
        return true;
    });
}

void CQenPlyr::GetGrpData(char** out)
{
    Answer(out, [this](Value& answer) {
        if (!edit.selected) return false;
        // Answers a bare array rather than an object, with the selected member flagged.
        answer = Value(GroupMembers(*this, true));
        return true;
    });
}

// ---- GetSequence ----

void CQenPlyr::GetSequence(int32_t objectNumber, const char* name, char** out)
{
    Answer(out, [&](Value& answer) {
        // Needs at least one file entry and a non-null name.
        if (scene.files.empty() || !name) return false;
        int32_t sequence = -1;
        // The return leaves only this model's loop; when the whole range is searched, a later
        // model with a matching part sets sequence again, so the last match wins.
        const auto search = [&](const kubObject& object) {
            const kubModel* m = AsModel(&object);
            if (!m || m->deleted) return;
            for (uint32_t i = 0; i < m->attributeCount; ++i)
                if (PartName(m->attributes[i]) == name) {
                    sequence = m->attributes[i].sequence;
                    return;
                }
        };
        // -1 searches entry 0's range, an in-range number searches that one object, and any other
        // number gives a null answer.
        if (objectNumber == -1) {
            VisitRange(*this, scene.files[0], search);
        } else if (objectNumber >= 0 && static_cast<uint32_t>(objectNumber) < objects.Size()) {
            if (const kubObject* object = objects.FindByIndex(objectNumber)) search(*object);
        } else {
            return false;
        }
        // No match, or a matching part with sequence -1, gives a null answer.
        if (sequence == -1) return false;

        Array parts;
        // Then every undeleted model in the whole table is scanned, so the answer lists the named
        // part itself along with every other part sharing its sequence.
        for (const auto& slot : objects.objects) {
            const kubModel* m = AsModel(slot.get());
            if (!m || m->deleted) continue;
            for (uint32_t i = 0; i < m->attributeCount; ++i) {
                const kubAttribute& part = m->attributes[i];
                if (part.sequence != sequence) continue;
                Object entry;
                entry["index"] = kubjson::Number(m->objectIndex);
                if (!part.metadata.empty()) entry["meta"] = Value(part.metadata);
                entry["name"] = Value(PartName(part));
                parts.emplace_back(std::move(entry));
            }
        }
        answer = Value(std::move(parts));
        return true;
    });
}
