// Building a string-form room: the whole room as one model (slot 6 of the room scene) holding a part per wall, per
// floor loop, the ceiling and a base strip per wall, its plan, its textures and light maps, the mesh
// (StringRoomMesh.cpp), and the steps both room forms finish with.
//
// Sections: texts | material parts | the model | CreateMadori

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>

#include "JsonRoom.h"
#include "MeshTopology.h"
#include "QenPlyr.h"
#include "StringRoom.h"
#include "StringUtil.h"
#include "ThreeDLib.h"

namespace
{

// The string-form room scene: five lights, the camera and last the room model.
constexpr int32_t kRoomObjectCount = 7;
// Gloss complement of walls and the ceiling: no gloss.
constexpr uint32_t kNoGloss = 100;

// ---- Texts ----

void ClearStringRoomTexts(CQenPlyr& p)
{
    p.room.roomPoints.clear();
    p.room.roomWalls.clear();
    p.room.roomFloors.clear();
    p.room.roomAttrs.clear();
    p.room.roomPackage.clear();
}

// ---- Material parts ----

// A base texture text: image, package, three metadata pieces and a sequence number, separated by ':'.
void ApplyBaseTexture(CQenPlyr& p, kubAttribute& part, const std::string& text)
{
    p.SetMadori2Tex(&part, text, std::string(), p.load.sceneDirectory);
    const std::vector<std::string> pieces = SplitByColon(text);
    if (pieces.size() >= 4) part.metadata = pieces[2] + (pieces[3].empty() ? "" : ":" + pieces[3]);
    if (pieces.size() >= 5 && !pieces[4].empty()) part.metadata += ":" + pieces[4];
    if (pieces.size() >= 6 && !pieces[5].empty()) {
        const int32_t sequence = ItemInt(pieces[5]);
        if (p.GrowSequences(sequence)) part.sequence = sequence;
    }
}

void FillWall(CQenPlyr& p, kubModel& model, std::size_t s, const StringRoomRecord& record, std::size_t records)
{
    kubAttribute& face = model.attributes[s];
    const uint32_t stripIndex = BaseStripPart(records, s);
    kubAttribute& strip = model.attributes[stripIndex];
    face.power = kNoGloss;
    face.wallPart = 1;
    NamePart(strip, record.fields[0] + "_b");
    ApplyBaseTexture(p, strip, record.fields[3]);
    // The strip keeps its height where a floor keeps its texture turn.
    strip.textureAngle = static_cast<float>(std::atof(record.fields[4].c_str()));
    if (p.renderer && p.renderer->isRadeon()) {
        face.pairedObject = &model;
        face.pairedPartIndex = static_cast<int32_t>(stripIndex);
        strip.pairedModel = &model;
    }
}

void FillFloor(kubAttribute& part, const StringRoomRecord& record)
{
    part.floorPass = 1;
    const int32_t reflection = ItemInt(record.fields[3]);
    part.reflection = static_cast<float>(reflection / 100.0);
    if (reflection != 0) {
        part.reflectionType = 3;
        part.mirror = 1;
    }
    part.floorPart = 1;
    part.textureAngle = static_cast<float>(ItemInt(record.fields[4]) * M_PI / 180);
}

void FillParts(CQenPlyr& p, kubModel& model, const StringRoomDescription& room)
{
    const std::size_t S = room.WallCount(), R = room.records.size();
    for (std::size_t r = 0; r < R; ++r) {
        const StringRoomRecord& record = room.records[r];
        kubAttribute& part = model.attributes[r];
        NamePart(part, record.fields[0]);
        ApplyBaseTexture(p, part, record.fields[1]);
        p.SetMadori2Tex(&part, std::string(), record.fields[2], p.load.sceneDirectory);
        if (r < S)
            FillWall(p, model, r, record, R);
        else if (r + 1 == R)
            part.power = kNoGloss;
        else
            FillFloor(part, record);
    }
}

// ---- The model ----

// The plan and storage of the room model; false when memory runs out.
bool MakeModel(kubModel& model, const StringRoomDescription& room, float height)
{
    uint64_t outline = 0;
    for (const kubSegment& wall : room.walls)
        outline += static_cast<uint64_t>(wall.divisions);
    const uint64_t vertices = 4 * outline + 2 * room.walls.size();
    model.pickable = model.pickableInChain = 0;
    model.roomKind = RoomKindMadori;
    model.height = height;
    if (!model.Create(static_cast<uint32_t>(room.records.size() + room.walls.size()), static_cast<uint32_t>(vertices),
                      nullptr))
        return false;
    try {
        model.points.reset(new kubPoint[room.points.size()]);
        model.segments.reset(new kubSegment[room.walls.size()]);
        model.floorList.reset(new int32_t[room.floorList.size()]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    model.pointCount = static_cast<uint32_t>(room.points.size());
    model.segmentCount = static_cast<uint32_t>(room.walls.size());
    model.floorListCount = static_cast<uint32_t>(room.floorList.size());
    for (std::size_t k = 0; k < room.points.size(); ++k)
        model.points[k] = kubPoint(room.points[k].x, room.points[k].y);
    for (std::size_t s = 0; s < room.walls.size(); ++s)
        model.segments[s].initialize(room.walls[s].start, room.walls[s].control1, room.walls[s].control2,
                                     room.walls[s].end);
    std::copy(room.floorList.begin(), room.floorList.end(), model.floorList.get());
    return true;
}

// Each part's box from its corners, and the corners' neighbours across their edges.
void FinishParts(kubModel& model)
{
    for (uint32_t k = 0; k < model.attributeCount; ++k) {
        kubAttribute& part = model.attributes[k];
        part.boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
        part.boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
        DISPLAYLIST* list = part.displayList.get();
        if (!list) continue;
        for (uint32_t c = 0; c < list->cornerCount; ++c) {
            const _D3DVECTOR& v = model.vertices[list->corners[c].vertex];
            part.boxMin = {std::fmin(part.boxMin.x, v.x), std::fmin(part.boxMin.y, v.y), std::fmin(part.boxMin.z, v.z)};
            part.boxMax = {std::fmax(part.boxMax.x, v.x), std::fmax(part.boxMax.y, v.y), std::fmax(part.boxMax.z, v.z)};
        }
        SetAdjacency(model.vertices.get(), model.vertexCount, list->corners.get(), list->cornerCount);
    }
}

} // namespace

// ---- CreateMadori ----

void CQenPlyr::CreateMadori()
{
    StringRoomDescription description;
    const float height = room.roomHeight;
    if (!ReadStringRoom(room.roomPoints, room.roomWalls, room.roomFloors, room.roomAttrs, description) ||
        !std::isfinite(height) || !(height > 0)) {
        FailRoomBuild(*this);
        ClearStringRoomTexts(*this);
        return;
    }
    if (!CreateScene()) {
        Reset();
        ClearStringRoomTexts(*this);
        return;
    }
    SetRoomDirectoriesAndEntry(*this, 2, kRoomObjectCount);
    // The scene's last objects: a table that still held objects keeps them before the room's.
    const std::size_t modelSlot = objects.nextSlot - 1;
    kubModel* model = RoomModel(*this, modelSlot);
    if (!model || !MakeModel(*model, description, height)) {
        Reset();
        ClearStringRoomTexts(*this);
        return;
    }
    const int32_t current = scene.currentFileId;
    if (current >= 0 && static_cast<std::size_t>(current) < scene.files.size())
        scene.files[static_cast<std::size_t>(current)].rootObject = static_cast<int32_t>(model->objectIndex);
    ClearStringRoomTexts(*this);

    FillParts(*this, *model, description);
    model->hasWallParts = 1;
    RegisterRoomLightMaps(*this);
    try {
        if (!BuildStringRoomMesh(*this, *model, description, height)) {
            FailRoomBuild(*this);
            return;
        }
    } catch (const std::bad_alloc&) {
        Reset();
        return;
    }
    FinishParts(*model);
    CompleteRoom(*this, modelSlot - 1, nullptr);
}
