// Building a generated room from its description: the JSON form from the room2 texts, and a second try at it with
// thin walls. The string form: Not yet built; no room is built from the room texts, so the scene stays as it is and
// no room event is sent.

#include "JsonRoom.h"
#include "KubJson.h"
#include "NotYetBuilt.h"
#include "QenPlyr.h"

void CQenPlyr::CreateMadori()
{
    KubNotYetBuilt("CQenPlyr::CreateMadori");
}

void CQenPlyr::CreateMadori2()
{
    JsonRoomDescription description;
    switch (ReadJsonRoom(room.room2Walls, room.room2Points, room.room2Floors, room.room2Ceilings,
                         load.sceneBudget.objects, description)) {
    case JsonRoomRead::Read:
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
