// Room build requests and the builds they lead to: a page's description kept for the next tick, which empties the
// scene and builds it; the JSON form built from the room2 texts, and a second try at it with thin walls. The string
// form is built in StringRoom.cpp.
//
// Sections: requests | JSON-form room

#include "JsonRoom.h"
#include "KubJson.h"
#include "PathUtil.h"
#include "QenPlyr.h"

// ---- Requests ----

namespace
{

std::string TextOf(const char* text)
{
    return text ? text : "";
}

// The package made absolute against the page and turned into a local path when it is one; false, with the page
// told, when a page from the web names a package on this machine.
bool KeepPackage(CQenPlyr& p, const char* package)
{
    std::string name = TextOf(package);
    if (IsRelativeString(name)) name = MakeAbsolutePathString(p.load.documentBase, name);
    std::string path = name;
    const int local = HandleFileProtocolString(name, path);
    if (local && p.PageIsRemote()) {
        if (!name.empty()) {
            p.Fire_OnErrorLoadingData(kLoadErrorLocalRefused);
            return false;
        }
        // No package at all: nothing local to read, so the room's textures come through the browser.
        p.room.roomPackage.clear();
        p.load.localLoad = 0;
        return true;
    }
    p.room.roomPackage = path;
    p.load.localLoad = static_cast<uint8_t>(local);
    return true;
}

} // namespace

void CQenPlyr::ScriptCreateMadori(const char* points, const char* walls, const char* floors, const char* attrs,
                                  float roomHeight, float* cameraPosition, float cameraTurn, const char* package)
{
    if (!KeepPackage(*this, package)) return;
    load.reloadPending = 1;
    room.roomPoints = TextOf(points);
    room.roomWalls = TextOf(walls);
    room.roomFloors = TextOf(floors);
    room.roomAttrs = TextOf(attrs);
    room.roomHeight = roomHeight;
    if (cameraPosition) room.roomCameraPos = {cameraPosition[0], cameraPosition[1], cameraPosition[2]};
    room.roomCameraRot = cameraTurn;
}

void CQenPlyr::ScriptCreateMadori2(const char* walls2, const char* floors2, const char* ceilings2, const char* points2,
                                   const char* package)
{
    if (!KeepPackage(*this, package)) return;
    load.reloadPending = 1;
    room.room2Walls = TextOf(walls2);
    room.room2Floors = TextOf(floors2);
    room.room2Ceilings = TextOf(ceilings2);
    room.room2Points = TextOf(points2);
}

// ---- JSON-form room ----

namespace
{

// The parts' sequence numbers: the sequence table is made to hold them, and one no document may use is none.
void GrowRoomSequences(CQenPlyr& p, JsonRoomDescription& room)
{
    const auto take = [&p](int32_t& sequence) {
        if (!p.GrowSequences(sequence)) sequence = -1;
    };
    for (JsonRoomWall& wall : room.walls)
        for (JsonRoomSide& side : wall.sides) {
            take(side.seq);
            take(side.bseq);
        }
    for (std::vector<JsonRoomFlat>* flats : {&room.floors, &room.ceilings})
        for (JsonRoomFlat& flat : *flats)
            take(flat.seq);
}

} // namespace

void CQenPlyr::CreateMadori2()
{
    JsonRoomDescription description;
    switch (ReadJsonRoom(room.room2Walls, room.room2Points, room.room2Floors, room.room2Ceilings,
                         load.sceneBudget.objects, description)) {
    case JsonRoomRead::Read:
        GrowRoomSequences(*this, description);
        break;
    case JsonRoomRead::Unparsed:
        ClearJsonRoomTexts(*this);
        return;
    case JsonRoomRead::Refused:
        FailJsonRoom(*this);
        return;
    }
    if (!MakeJsonRoomScene(*this, description)) return;
    BuildJsonRoomWalls(*this, description);
    if (!BuildJsonRoomFlats(*this, description)) return;
    CompleteJsonRoom(*this, description);
}

void CQenPlyr::RetryCreateMadori2()
{
    textures.Reset();
    if (overlay.extraui & 4) controlPanel.Clear();
    objects.Clear();
    // Nothing may point into the emptied table: selection, pick and the undo steps go with it.
    edit = EditState{};
    operations.reset();
    plan.planPoints.clear();
    plan.planPoints2.clear();
    plan.planSegments.clear();
    std::vector<uint8_t>().swap(sceneDraw.segmentVisibility);

    kubjson::Value walls;
    if (!kubjson::Parse(room.room2Walls, walls)) return;
    if (picojson::array* list = walls.is<picojson::array>() ? &walls.get<picojson::array>() : nullptr)
        for (picojson::value& wall : *list)
            if (wall.is<picojson::object>()) wall.get<picojson::object>()["thick"] = picojson::value(0.1);
    room.room2Walls = kubjson::Serialize(walls);
    CreateMadori2();
}
