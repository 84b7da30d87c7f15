// Applying a document's records to the loaded objects. FixObject places a model, sizes it (a free-standing wall
// panel through its wall parameters), sets its flags and metadata.
// Groups, wall attachment and part records: Not yet built, so applying one changes nothing.
//
// Sections: object records | groups, walls and parts

#include "QenPlyr.h"

#include "KubJson.h"
#include "KubMath.h"
#include "NotYetBuilt.h"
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

// ---- Object records ----

void CQenPlyr::FixObject(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= records.objParams.size()) return;
    const OBJDATA record = records.objParams[static_cast<size_t>(index)];
    kubObject* object = objects.Find(record.fileIndex, record.objectId);
    if (!object || object->kind != KUB_MODEL) return;
    kubModel& model = *static_cast<kubModel*>(object);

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

// ---- Groups, walls and parts ----

void CQenPlyr::FixGroup(int)
{
    KubNotYetBuilt("CQenPlyr::FixGroup");
}

void CQenPlyr::FixToWall(int)
{
    KubNotYetBuilt("CQenPlyr::FixToWall");
}

void CQenPlyr::FixAttribute(int)
{
    KubNotYetBuilt("CQenPlyr::FixAttribute");
}
