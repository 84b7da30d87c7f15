// Applying a document's records to the loaded objects, in the order the apply chain runs them: FixObject places a
// model, sizes it (a free-standing wall panel through its wall parameters), sets its flags and metadata; FixGroup
// puts it in its group; FixToWall hangs it on its wall; FixAttribute gives material parts their textures, material
// values, texture coordinates, metadata and sequence; CountMergedOrv counts the merged documents.
//
// Records come from documents, so each names its object afresh through the index of record objects (no walk of
// the table per record), group and sequence numbers are held to a bound and wall parents must name a wall.
//
// Sections: finding records' objects | object records | groups | walls | part records | merged documents

#include "QenPlyr.h"

#include <climits>
#include <cstring>
#include <iterator>

#include "Document/DocumentLimits.h"
#include "KubJson.h"
#include "KubMath.h"
#include "PathUtil.h"
#include "SceneObject.h"

namespace
{

// The default free-standing wall panel, in scene units; a panel's record scale is its size relative to it.
constexpr double kPanelWidth = 180.0;
constexpr double kPanelHeight = 240.0;
constexpr double kPanelThickness = 14.0;

// The wall-parameter text that gives a panel the record's size (user lengths, as the text takes them) and openings.
std::string PanelParameters(const OBJDATA& record, double unitScale)
{
    kubjson::Object parameters;
    parameters["width"] = kubjson::Value(kPanelWidth * unitScale * record.scale.x);
    parameters["height"] = kubjson::Value(kPanelHeight * unitScale * record.scale.y);
    parameters["thick"] = kubjson::Value(kPanelThickness * unitScale * record.scale.z);
    kubjson::Value holes;
    if (!record.holes.empty() && kubjson::Parse(record.holes, holes) && kubjson::AsArray(holes))
        parameters["voids"] = holes;
    return kubjson::Serialize(kubjson::Value(parameters));
}

// The record's placement; a top-level model of a document merged at a place is turned and moved by that place.
void PlaceModel(const CQenPlyr& p, const OBJDATA& record, const kubObject& model, _D3DVECTOR& position,
                _D3DVECTOR& rotation)
{
    position = record.position;
    rotation = record.rotation;
    if (!p.load.addingWithPlacement || model.parentIndex != -1) return;
    const _D3DVECTOR& at = p.placement.placementPosition;
    const _D3DVECTOR& turn = p.placement.placementRotation;
    if (turn.x == 0 && turn.y == 0 && turn.z == 0) {
        position = {position.x + at.x, position.y + at.y, position.z + at.z};
        return;
    }
    // Turned about the document's origin, pivot included, then shifted.
    _D3DMATRIX m;
    D3DUtil_SetRotateXYZMatrix(m, turn, 0.017453292f);
    rotation = {rotation.x + turn.x, rotation.y + turn.y, rotation.z + turn.z};
    _D3DVECTOR t{model.pivot.x + position.x, model.pivot.y + position.y, model.pivot.z + position.z};
    TransformVector(t, m);
    position = {t.x - model.pivot.x + at.x, t.y - model.pivot.y + at.y, t.z - model.pivot.z + at.z};
}

} // namespace

// ---- Finding records' objects ----

kubObject* CQenPlyr::FindRecordObject(int32_t fileIndex, int32_t objectId)
{
    return records.recordObjects.Find(objects, fileIndex, objectId);
}

namespace
{

// The model record index names; null when the index or its object is none, or the object is no model.
kubModel* RecordModel(CQenPlyr& p, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= p.records.objParams.size()) return nullptr;
    const OBJDATA& record = p.records.objParams[static_cast<size_t>(index)];
    kubObject* object = p.FindRecordObject(record.fileIndex, record.objectId);
    return object && object->kind == KUB_MODEL ? static_cast<kubModel*>(object) : nullptr;
}

// A group or sequence table made to hold the entry number; existing entries stay as they are.
void GrowTable(std::vector<GRPDATA>& table, size_t number)
{
    if (table.size() <= number) table.resize(number + 1);
}

} // namespace

// ---- Object records ----

void CQenPlyr::FixObject(int index)
{
    kubModel* found = RecordModel(*this, index);
    if (!found) return;
    const OBJDATA record = records.objParams[static_cast<size_t>(index)];
    kubModel& model = *found;

    _D3DVECTOR position, rotation;
    PlaceModel(*this, record, model, position, rotation);
    if (model.roomKind == RoomKindWallPanel) {
        // A panel keeps its scale: the record's scale is its size.
        model.offsetPosition = model.position = position;
        model.offsetRotation = model.rotation = rotation;
        model.ComputeTransform();
        SetWallParameter(&model, PanelParameters(record, scene.unitScale).c_str());
    } else {
        model.offsetPosition = position;
        model.offsetRotation = rotation;
        model.offsetScale = record.scale;
        CalcZeroFrame(&model);
    }
    model.deleted = static_cast<uint32_t>(record.deleted);
    model.locked = static_cast<uint32_t>(record.locked);
    model.collision = static_cast<uint32_t>(record.collision);
    model.metadata = record.metadata;

    if (model.boxParentIndex != -1) {
        kubObject* root = objects.FindByIndex(model.boxParentIndex);
        if (root) GetObjectBox(root, root->worldBoxMin, root->worldBoxMax, 0);
    }
}

// ---- Groups ----

void CQenPlyr::FixGroup(int index)
{
    kubModel* model = RecordModel(*this, index);
    if (!model) return;
    const int32_t group = records.objParams[static_cast<size_t>(index)].group;
    // A number beyond what one document may bring would grow the group list without bound: the record is refused.
    if (group < 0 || group >= kMostDocumentGroups) return;
    const int64_t number = int64_t(group) + records.groupCount;
    if (number < 0 || number > INT32_MAX) return;
    model->groupId = static_cast<int32_t>(number);
    GrowTable(records.groups, static_cast<size_t>(number));
}

// ---- Walls ----

void CQenPlyr::FixToWall(int index)
{
    kubModel* model = RecordModel(*this, index);
    if (!model) return;
    // Documents before 1.02 carry no wall parents: their fixtures are found in the walls they stand in.
    if (records.orvMinor < 2) {
        SearchAndAttachToWall(model);
        return;
    }
    const int32_t wall = records.objParams[static_cast<size_t>(index)].towall;
    if (wall != -1 && IsWallSlot(wall)) model->wallParentIndex = wall;
}

// ---- Part records ----

namespace
{

struct MapSlot {
    int32_t slot; // as SetMap takes it
    std::string ATRDATA::*name;
    std::string ATRDATA::*package;
    int32_t ATRDATA::*changed;
};
constexpr MapSlot kMapSlots[] = {
    {0, &ATRDATA::tex, &ATRDATA::texPackage, &ATRDATA::texChanged},
    {1, &ATRDATA::bmp, &ATRDATA::bmpPackage, &ATRDATA::bmpChanged},
    {3, &ATRDATA::lig, &ATRDATA::ligPackage, &ATRDATA::ligChanged},
    {5, &ATRDATA::env, &ATRDATA::envPackage, &ATRDATA::envChanged},
    {10, &ATRDATA::spf, &ATRDATA::spfPackage, &ATRDATA::spfChanged},
};

// Material kinds 0 to 9 in order: the value and the flag that says the record changed it.
struct MaterialValue {
    int32_t (*value)(const ATRDATA&);
    int32_t ATRDATA::*changed;
};
constexpr MaterialValue kMaterialValues[] = {
    {[](const ATRDATA& r) { return static_cast<int32_t>(r.color); }, &ATRDATA::colorChanged},
    {[](const ATRDATA& r) { return static_cast<int32_t>(r.ambient); }, &ATRDATA::ambientChanged},
    {[](const ATRDATA& r) { return static_cast<int32_t>(r.specular); }, &ATRDATA::specularChanged},
    {[](const ATRDATA& r) { return int32_t(r.gls); }, &ATRDATA::glsChanged},
    {[](const ATRDATA& r) { return int32_t(r.trn); }, &ATRDATA::trnChanged},
    {[](const ATRDATA& r) { return int32_t(r.ang); }, &ATRDATA::angChanged},
    {[](const ATRDATA& r) { return int32_t(r.ref); }, &ATRDATA::refChanged},
    {[](const ATRDATA& r) { return int32_t(r.fct); }, &ATRDATA::fctChanged},
    {[](const ATRDATA& r) { return int32_t(r.pas); }, &ATRDATA::pasChanged},
    {[](const ATRDATA& r) { return int32_t(r.bri); }, &ATRDATA::briChanged},
};

// The folder a record's package names are taken against: its file's package folder, else the file's own.
std::string PackageBase(const CQenPlyr& p, int32_t fileIndex)
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= p.scene.files.size()) return "";
    const KUBDATA& file = p.scene.files[static_cast<size_t>(fileIndex)];
    return GetPathString(file.packagePath.empty() ? file.fileName : file.packagePath);
}

} // namespace

void CQenPlyr::FixAttribute(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= records.atrParams.size()) return;
    const ATRDATA record = records.atrParams[static_cast<size_t>(index)];
    const bool undoInUse = (overlay.extraui & 0x10) != 0;
    if (undoInUse) operations.enabled = false;
    if (record.objectId == -1) {
        // Every model of the file, clones passed over; a file index that names no loaded file names no model.
        if (record.fileIndex >= 0 && static_cast<size_t>(record.fileIndex) < scene.files.size()) {
            const std::vector<int32_t> slots = records.recordObjects.ModelSlots(objects, record.fileIndex);
            for (int32_t slot : slots)
                if (kubObject* object = objects.FindByIndex(slot); object && object->kind == KUB_MODEL)
                    FixAttributeSub(record, static_cast<kubModel*>(object));
        }
    } else if (kubObject* object = FindRecordObject(record.fileIndex, record.objectId);
               object && object->kind == KUB_MODEL) {
        FixAttributeSub(record, static_cast<kubModel*>(object));
    }
    if (undoInUse) operations.enabled = true;
}

void CQenPlyr::FixAttributeSub(const ATRDATA& record, kubModel* model)
{
    const char* part = record.name;
    const std::string base = PackageBase(*this, record.fileIndex);
    for (const MapSlot& slot : kMapSlots) {
        if (!(record.*slot.changed)) continue;
        Texture* texture = SetMap(model, part, slot.slot, (record.*slot.name).c_str());
        const std::string& package = record.*slot.package;
        if (texture && !package.empty() && texture->packagePath.empty())
            texture->packagePath = IsRelativeString(package) ? MakeAbsolutePathString(base, package) : package;
    }
    for (int32_t kind = 0; kind < static_cast<int32_t>(std::size(kMaterialValues)); ++kind) {
        const MaterialValue& value = kMaterialValues[kind];
        if (record.*value.changed) SetMaterial(model, part, kind, value.value(record));
    }
    if (record.remapped) RemapObject(model, part);
    if (!record.metadata.empty()) SetAMetaData(model, part, record.metadata);
    if (GrowSequences(record.sequence)) SetSequence(model, part, static_cast<uint32_t>(record.sequence));
}

bool CQenPlyr::GrowSequences(int32_t sequence)
{
    // A number beyond what one document may bring would grow the table without bound: it is refused.
    if (sequence < 0 || sequence >= kMostDocumentSequences) return false;
    GrowTable(records.sequences, static_cast<size_t>(sequence));
    return true;
}

// ---- Merged documents ----

void CQenPlyr::CountMergedOrv()
{
    int32_t count = 0, previous = -1;
    for (const KUBDATA& file : scene.files) {
        if (file.orvId == -1 || file.orvId == previous) continue;
        ++count;
        previous = file.orvId;
    }
    records.mergedCount = count;
}
