// The player's life cycle: instance and document base, emptying the scene, shutting down and destruction.
//
// Sections: instance and document base | ClearObjects | Reset and Done | destruction

#include "QenPlyr.h"

#include "CocoaBridge.h"
#include "NetscapeHelperObject.h"
#include "ThreeDLib.h"

// ---- Instance and document base ----

void CQenPlyr::SetInstance(void* browserInstance)
{
    host.instance = browserInstance;
    if (downloader) downloader->instance = browserInstance;
}

void CQenPlyr::SetDocumentBase(const char* text)
{
    load.documentBase = text ? text : "";
}

// ---- ClearObjects ----
// The services the player owns empty themselves first, releasing what they hold; then every per-scene struct is
// replaced by a fresh one, so nothing that belongs to a scene, and no pointer into the emptied object table or
// texture cache, survives. The settings, handler names, the document base, the camera matrices and the renderer do.

void CQenPlyr::ClearObjects()
{
    textures.Reset();
    if (renderer) {
        renderer->background(0u);
        renderer->splash(0u);
        renderer->setZoom(1.0f);
    }
    objects.Clear();
    Stop(); // before the groups go: the playlist points into them
    room.floors.Clear();
    room.ceilings.Clear();
    if (overlay.extraui & 4) controlPanel.Clear();
    DeleteObject(draw.printForm.image);
    draw.printForm.image = nullptr;
    operations.reset();

    scene = SceneState{};
    sceneDraw = SceneDrawState{};
    view = ViewState{};
    edit = EditState{};
    plan = RoomPlan{};
    records = DocumentRecords{};
}

// ---- Reset and Done ----

void CQenPlyr::Reset()
{
    // Called after initialisation only; without a renderer the scene is still emptied.
    if (renderer) renderer->setCurrent(0);
    // A download still under way belongs to the scene that goes: its outcome is dropped when it ends.
    if (downloader) downloader->Orphan();
    ClearObjects();
    if (renderer) renderer->reset();
}

void CQenPlyr::Done()
{
    for (Cache& entry : cache)
        entry.Delete();
    cache.clear();

    if (sound) sound->Stop();
    if (renderer) renderer->setCurrent(0);
    ClearObjects();

    // The cache's uploads may belong to the renderer.
    textures.SetUpload(nullptr);
    delete renderer;
    renderer = nullptr;
    host.initialized = 0;
}

// ---- Destruction ----

CQenPlyr::~CQenPlyr()
{
    Done();

    delete downloader;
    downloader = nullptr;

    CocRelease(overlay.statusBitmap);
    CocRelease(overlay.eventBitmap);
    CocRelease(overlay.sizeBitmap);
    overlay.statusBitmap = overlay.eventBitmap = overlay.sizeBitmap = nullptr;

    delete sound;
    sound = nullptr;

    delete[] overlay.statusPixels;
    delete[] overlay.eventPixels;
    delete[] overlay.sizePixels;
    delete[] draw.imageText;
    overlay.statusPixels = overlay.eventPixels = overlay.sizePixels = nullptr;
    draw.imageText = nullptr;
    ReleaseWorkBuffers();
}
