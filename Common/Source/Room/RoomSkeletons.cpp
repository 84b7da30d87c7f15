// The object-table skeletons of generated rooms, made on a freshly reset scene before the room builders fill them:
// the room's models, five room lights and a camera, in slots later code relies on (a JSON-form room's wall model in
// slot i belongs to room segment i).
//
// Sections: room lights | string-form room | JSON-form room
#include "QenPlyr.h"

#include "SceneBudget.h"
#include "SceneObject.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{

// ---- Room lights --------------------------------------------------------------------------------------------------

constexpr int kRoomLightCount = 5;
// Slots after the room's models: the five lights and the camera.
constexpr uint32_t kLightAndCameraSlots = kRoomLightCount + 1;

struct RoomLight {
    _D3DVECTOR rotation; // degrees
    float factor;        // of the light grey 240, 240, 240
};

constexpr RoomLight kRoomLights[kRoomLightCount] = {
    {{-35, -45, 0}, 0.9f}, {{-35, 135, 0}, 0.9f}, {{-35, 45, 0}, 0.7f}, {{-35, 225, 0}, 0.7f}, {{90, 0, 0}, 0.5f},
};

// Every object of a room belongs to loaded file 0, at an index equal to its slot.
int32_t NextIndex(const kubObjectManager& table)
{
    return static_cast<int32_t>(table.nextSlot);
}

// The lights and the camera in the next six slots; false at the first one that cannot be made.
bool AddLightsAndCamera(kubObjectManager& table)
{
    for (int k = 0; k < kRoomLightCount; ++k)
        if (!table.AddLight(0, NextIndex(table))) return false;
    return table.AddCamera(0, NextIndex(table)) != nullptr;
}

// Names, aims and colours the lights from slot first on; light 0 casts the room's shadows when asked.
void SetUpRoomLights(CQenPlyr& p, uint32_t first, bool withShadow)
{
    for (int k = 0; k < kRoomLightCount; ++k) {
        kubLight& light = *static_cast<kubLight*>(p.objects.FindByIndex(static_cast<int32_t>(first) + k));
        CopyToSlot(light.lightName, sizeof light.lightName, ("light" + std::to_string(k)).c_str());
        // The frame-0 pose starts from the offset, so the aim lives there.
        light.offsetRotation = kRoomLights[k].rotation;
        p.CalcZeroFrame(&light);
        const float grey = 240.0f / 255.0f * kRoomLights[k].factor;
        const float colour[4] = {grey, grey, grey, 1.0f};
        std::copy(colour, colour + 4, light.baseColour);
        std::copy(colour, colour + 4, light.colour);
        if (withShadow && k == 0) {
            light.castShadow = 1;
            light.shadowDensity = 0.4f;
            ++p.sceneDraw.lightCount;
        }
    }
}

void MakeContextCurrent(CQenPlyr& p)
{
    // These hosts may leave another context current between calls.
    if ((p.host.isOpera || p.host.isChrome) && p.renderer) p.renderer->setCurrent(0);
}

// A JSON-form room model of the given kind with its material parts; false when either cannot be made.
bool AddRoomModel(kubObjectManager& table, ModelRoomKind roomKind, uint32_t partCount)
{
    kubModel* model = table.AddModel(0, NextIndex(table));
    if (!model) return false;
    model->roomKind = roomKind;
    if (roomKind != RoomKindWall) model->pickable = model->pickableInChain = 0;
    return model->Create(partCount, 0, nullptr) != 0;
}

} // namespace

// ---- String-form room ---------------------------------------------------------------------------------------------

int CQenPlyr::CreateScene()
{
    MakeContextCurrent(*this);
    if (!objects.ReAllocate(kLightAndCameraSlots + 1)) return 0;
    if (!AddLightsAndCamera(objects)) return 0;
    kubModel* room = objects.AddModel(0, NextIndex(objects));
    if (!room) return 0;

    LoadEnvironmentMap("");
    SetUpRoomLights(*this, 0, false);
    CalcZeroFrame(room);
    scene.sceneLoaded = 1;
    return 1;
}

// ---- JSON-form room -----------------------------------------------------------------------------------------------

int CQenPlyr::CreateScene2(int wallCount, int floorCount, int ceilingCount)
{
    // Counts come from a page's room text: they may not ask for more slots than a scene may hold.
    if (wallCount < 0 || floorCount < 0 || ceilingCount < 0) return 0;
    const uint64_t modelCount = uint64_t(wallCount) + uint64_t(floorCount) + uint64_t(ceilingCount);
    if (modelCount + kLightAndCameraSlots > kSceneObjectBudget) return 0;
    const uint32_t n = static_cast<uint32_t>(modelCount);

    MakeContextCurrent(*this);
    if (!objects.ReAllocate(n + kLightAndCameraSlots)) return 0;
    for (int i = 0; i < wallCount; ++i)
        if (!AddRoomModel(objects, RoomKindWall, 10)) return 0;
    for (int i = 0; i < floorCount; ++i)
        if (!AddRoomModel(objects, RoomKindFloor, 1)) return 0;
    for (int i = 0; i < ceilingCount; ++i)
        if (!AddRoomModel(objects, RoomKindCeiling, 1)) return 0;
    if (!AddLightsAndCamera(objects)) return 0;

    LoadEnvironmentMap("");
    SetUpRoomLights(*this, n, true);
    scene.sceneLoaded = 1;
    return 1;
}
