// The last steps of a JSON-form room: its camera and view, its texture package, the background, the pending merge
// text, the part sort buffer, the room-built event and the first frame.
//
// Sections: camera | scene box and orbit | package, background and merge | completion

#include <cmath>

#include "Color.h"
#include "JsonRoom.h"
#include "KubMath.h"
#include "QenPlyr.h"
#include "ThreeDLib.h"

namespace
{

// The room's view: 63.43 degrees, a frame twice as wide as it is deep.
constexpr float kRoomViewAngle = 63.43f;
// Dark grey behind the room.
constexpr uint32_t kRoomBackground = 0x404040;
// Slots after the room's models: five lights, then the camera.
constexpr std::size_t kCameraAfterModels = 5;

// ---- Camera ----

// The first saved camera's pitch, kept where the walk mode lets the camera look: any pitch short of straight up or
// down, and in the overview orbit without guide or view mode nothing above the horizon.
float LimitedPitch(const CQenPlyr& p, float pitch)
{
    const bool orbit = p.nav.walkthroughmode == 5 && !p.display.guideShown && p.view.viewMode == -1;
    if (orbit) return std::fmin(std::fmax(pitch, -89.0f), 0.0f);
    const bool limited = p.nav.walkthroughmode == 4 || p.nav.walkthroughmode == 5 || p.view.viewMode != -1;
    return limited ? std::fmin(std::fmax(pitch, -89.0f), 89.0f) : pitch;
}

bool FromSavedCamera(const CQenPlyr& p)
{
    return p.docs.savecamera && !p.view.cameraHistory.empty();
}

void PlaceCamera(CQenPlyr& p, kubObject* camera)
{
    _D3DVECTOR position, rotation;
    if (FromSavedCamera(p)) {
        const CameraData& saved = p.view.cameraHistory.front();
        position = {saved.position.x, saved.position.y, -saved.position.z};
        rotation = {LimitedPitch(p, saved.rotation.x), saved.rotation.y, saved.rotation.z};
    } else {
        position = {p.room.roomCameraPos.x, p.room.roomCameraPos.y, -p.room.roomCameraPos.z};
        rotation = {0, p.room.roomCameraRot, 0};
    }
    ScaleVector(position, p.scene.unitScale);

    if (camera) {
        // The frame-0 pose is the offset pose of an object without tracks.
        camera->offsetPosition = position;
        camera->offsetRotation = rotation;
        p.CalcZeroFrame(camera);
        p.camera.cameraPosition = camera->zeroPosition;
        p.camera.cameraRotation = camera->zeroRotation;
        p.GetWorldTransform(p.camera.cameraMatrix, camera);
    }
    p.camera.savedCameraMatrix = p.camera.cameraMatrix;
    _D3DMATRIX view;
    InvertMatrix(view, p.camera.cameraMatrix);
    p.SetViewMatrix(view);
    if (p.renderer) p.renderer->setViewAngle(kRoomViewAngle);
    p.view.homeCameraPosition = p.camera.cameraPosition;
    p.view.homeCameraRotation = p.camera.cameraRotation;
}

// ---- Scene box and orbit ----

void CentreGridAndOrbit(CQenPlyr& p)
{
    _D3DVECTOR min, max;
    p.GetSceneBox(min, max);
    const _D3DVECTOR centre{(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    p.display.gridGeometry[0] = centre.x;
    p.display.gridGeometry[2] = centre.z;
    if (p.nav.walkthroughmode != 5 || p.view.viewMode != -1) return;

    float distance = 0;
    if (FromSavedCamera(p) && p.view.cameraHistory.front().orbit) {
        distance = p.view.cameraHistory.front().orbitDistance;
    } else {
        // The camera taken at height 0: the orbit reaches down to the scene's middle.
        _D3DVECTOR away{p.camera.cameraMatrix._41 - centre.x, -centre.y, p.camera.cameraMatrix._43 - centre.z};
        distance = Magnitude(away);
    }
    p.view.orbitDistance = p.view.homeOrbitDistance = distance;
    TransformVector(p.view.orbitCenter, _D3DVECTOR{0, 0, distance}, p.camera.cameraMatrix);
}

// ---- Package, background and merge ----

void LoadPackages(CQenPlyr& p)
{
    if (!p.load.localLoad) return; // the load chain downloads them
    const bool halfSize = (p.display.renderinghint & 8) != 0;
    const int32_t current = p.scene.currentFileId;
    if (current >= 0 && static_cast<std::size_t>(current) < p.scene.files.size())
        p.textures.LoadZUP(p.scene.files[static_cast<std::size_t>(current)].packagePath, halfSize);
    for (Texture* texture = p.textures.textures; texture; texture = texture->next)
        if (!texture->loaded && !texture->packagePath.empty() && !texture->packageRequested)
            p.textures.LoadZUP(texture->packagePath, halfSize);
}

void SetBackground(CQenPlyr& p)
{
    p.display.bkColor = p.display.fileBkColor = kRoomBackground;
    if (p.renderer)
        p.renderer->background(GetRed(kRoomBackground), GetGreen(kRoomBackground), GetBlue(kRoomBackground));
}

void MergePendingText(CQenPlyr& p)
{
    if (p.load.pendingMergeText.empty() || !p.load.localLoad) return; // the load chain merges it
    // The reader cuts its text in place and may queue a new merge text.
    std::string text = std::move(p.load.pendingMergeText);
    p.load.pendingMergeText.clear();
    p.ParseSceneInfo(text.data());
}

} // namespace

// ---- Completion ----

void CompleteJsonRoom(CQenPlyr& p, const JsonRoomDescription& room)
{
    const std::size_t models = room.walls.size() + room.floors.size() + room.ceilings.size();
    CompleteRoom(p, models + kCameraAfterModels, ClearJsonRoomTexts);
}

void CompleteRoom(CQenPlyr& p, std::size_t cameraSlot, void (*clearTexts)(CQenPlyr&))
{
    kubObject* camera = p.objects.FindByIndex(static_cast<int32_t>(cameraSlot));
    PlaceCamera(p, camera && camera->kind == KUB_CAMERA ? camera : nullptr);
    CentreGridAndOrbit(p);
    LoadPackages(p);
    SetBackground(p);
    if (clearTexts) clearTexts(p);
    MergePendingText(p);
    p.ReallocateSortBuffer(); // the room's parts, and those of furniture a merge text has added
    if (p.renderer) p.renderer->splash(0);
    p.Fire_OnMadoriCreated();
    p.CheckSegmentVisibility();
    p.DrawHwnd(static_cast<unsigned long>(-1), 1, 1);
}
