// The player's life cycle: instance and document base, emptying the scene, shutting down and destruction.
//
// Sections: instance and document base | ClearObjects | Reset and Done | destruction

#include "QenPlyr.h"

#include "CocoaBridge.h"
#include "ThreeDLib.h"

// ---- Instance and document base ----

void CQenPlyr::SetInstance(void* browserInstance)
{
    instance = browserInstance;
    if (downloader) downloader->instance = browserInstance;
}

void CQenPlyr::SetDocumentBase(const char* text)
{
    documentBase = text ? text : "";
}

// ---- ClearObjects ----
// Settings, handler names, the document base, the camera matrices and the renderer survive; urmode does not.

void CQenPlyr::ClearObjects()
{
    orbitCenter = homeOrbitCenter = _D3DVECTOR{0, 0, 0};
    orbitDistance = homeOrbitDistance = 0;
    homeCameraPosition = homeCameraRotation = _D3DVECTOR{0, 0, 0};
    cameraHistory.clear();
    viewMode = -1;
    zoom = topZoom = 1.0f;

    textures.Reset();
    if (renderer) {
        renderer->background(0u);
        renderer->splash(0u);
        renderer->setZoom(1.0f);
    }
    // Every texture just went with the cache.
    bkImage = fileBkImage = envTexture = particleTexture = normalizeCubeMap = nullptr;
    for (Texture*& texture : controllerTextures)
        texture = nullptr;
    camIconTexture = anchorTexture = nullptr;
    guideImage = defaultGuideImage = nullptr;
    selected = nullptr;
    selectedAttribute = nullptr;
    // The last pick points into the object table that is about to be emptied.
    pick.Init();

    objects.Clear();
    Stop(); // before the groups go: the playlist points into them
    animGroups.clear();
    lightCount = 0;

    std::vector<uint8_t>().swap(sortBuffer);
    sortBufferSize = 0;
    std::vector<uint8_t>().swap(segmentVisibility);
    floors.Clear();
    ceilings.Clear();

    if (extraui & 4) controlPanel.Clear();

    backdropFile.clear();
    backdropTexture = nullptr;
    backdropRect[0] = backdropRect[1] = 0.0f;
    backdropScale[0] = backdropScale[1] = 1.0f;
    backdropAngle = 0.0f;

    orvMinor = 0;
    measuring = 0;
    // Segment i runs from measurePoints[i] to measureEnds[i]: the two lists go together.
    measurePoints.clear();
    measureEnds.clear();
    groupingmode = 0;

    files.clear();
    objParams.clear();
    atrParams.clear();
    groups.clear();
    sequences.clear();
    currentFileId = groupCount = mergedCount = 0;

    sceneLoaded = 0;
    retryCount = 0;
    onLoadPending = 0;
    gamepadState = 0;

    DeleteObject(printForm.image);
    printForm.image = nullptr;

    chunks.clear();
    operations.reset();
    addingObject = 0;
    urmode = 0;
    unitScale = 1.0f;
    cameraQuaternion = Quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    extents.clear();
    planPoints.clear();
    planPoints2.clear();
    planSegments.clear();
    batchUpdate = 0;
    madoriConverted = 0;
    attachWall = 0;
    tatamiCount = 0;
    tatamiDivisions = 10;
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
    initialized = 0;
}

// ---- Destruction ----

CQenPlyr::~CQenPlyr()
{
    Done();

    delete downloader;
    downloader = nullptr;

    CocRelease(statusBitmap);
    CocRelease(eventBitmap);
    CocRelease(sizeBitmap);
    statusBitmap = eventBitmap = sizeBitmap = nullptr;

    delete sound;
    sound = nullptr;

    delete[] statusPixels;
    delete[] eventPixels;
    delete[] sizePixels;
    delete[] imageText;
    statusPixels = eventPixels = sizePixels = nullptr;
    imageText = nullptr;
    ReleaseWorkBuffers();
}
