// The player: one object per plug-in instance that owns the whole scene and every setting of the viewer and editor.
// Its operations are spread over the subsystems (loading, building, animation, drawing, navigation and editing,
// room building, documents); this header fixes the class's shape and who owns what. Its state sits in one struct
// per subsystem or concern, declared with that subsystem under Common/Header/<subsystem>/ with its defaults.
//
// The class is abstract: the platform subclass implements the platform operations, creates the player and drives it.
// Several fields are known under other names in the code of other subsystems; the comment beside such a field
// gives the other name ("also: ..."), and docs/glossary.md lists them all.
//
// Sections: platform operations and events | life cycle and single-field operations | operations by subsystem |
// scripting operations | state by owner
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AnimGroup.h"
#include "ControlPanel.h"
#include "MathTypes.h"
#include "ObjectManager.h"
#include "PlayerRecords.h"
#include "Sound.h"
#include "TextureManager.h"
#include "UndoManager.h"
#include "Document/DocumentRecords.h"
#include "Document/DocumentSettings.h"
#include "Navigation/CameraState.h"
#include "Navigation/DragState.h"
#include "Navigation/EditSettings.h"
#include "Navigation/EditState.h"
#include "Navigation/GamePadState.h"
#include "Navigation/InputState.h"
#include "Navigation/NavigationState.h"
#include "Navigation/PlacementState.h"
#include "Navigation/ViewState.h"
#include "Player/AnimationState.h"
#include "Player/HostState.h"
#include "Player/LoadState.h"
#include "Player/SceneState.h"
#include "Render/DisplaySettings.h"
#include "Render/DrawState.h"
#include "Render/OverlayState.h"
#include "Render/SceneDrawState.h"
#include "Room/RoomPlan.h"
#include "Room/RoomState.h"

class CKub;
class CNetscapeHelperObject;
class CSound;
class IBrowserStreams;
class IClock;
class IUrlSink;
class ScriptArgs;
class ThreeDLib;
struct KUBMATERIAL;
namespace picojson
{
class value;
}

// Size of the buffer GetProperty writes into (255 characters and the terminator).
constexpr int kPropertyTextSize = 256;
// The buffer the tick hands to the local document tasks: a whole path slot and the ".ORV" they may append.
constexpr int kOrvPathResultSize = 260 + 4;

// Copies text into a fixed slot of size bytes: at most size - 1 characters, always terminated; null gives "".
void CopyToSlot(char* slot, std::size_t size, const char* text);
// A new[] copy of text (null gives "") for a caller that frees it with delete[]; throws std::bad_alloc.
char* NewTextCopy(const char* text);

// Resamples a half-column of `rows` pixels, rendered as one perspective strip, into rows evenly spaced in angle:
// output row y goes to output + y x 4 x width.
void projectToODS(int width, int rows, const unsigned char* column, unsigned char* output);

// The material values of a scene file's material record in a part: colours, transparency, gloss, smoothing,
// outline and translucency flags, the six material tracks, name, reflection and mirror (Player/SceneMaterials.cpp).
void Kub2Pim(const KUBMATERIAL& material, kubAttribute& part);

class CQenPlyr
{
public:
    CQenPlyr();
    virtual ~CQenPlyr();
    CQenPlyr(const CQenPlyr&) = delete;
    CQenPlyr& operator=(const CQenPlyr&) = delete;

    // ---- Platform operations (the platform subclass implements them) ----
    virtual void SetCursorImage(int index) = 0; // 0 sound, 1 link, 2 animation cursor, 3 default arrow
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual void ForceFeedBack() {} // jolt of the game pad; the platform subclass drives the device
    virtual void EnableControl(int enable) = 0;
    virtual void Configure() = 0; // the settings dialog
    virtual int Alert(int messageId) = 0;
    virtual int Alert(const char* title, const char* text) = 0;
    virtual int Confirm(int messageId) = 0;                       // 1 OK, 0 Cancel
    virtual int Confirm(const char* title, const char* text) = 0; // 1 OK, 0 Cancel
    virtual void* ShowTip(tagRECT rect, std::string text) = 0;    // the tip handle
    virtual void HideTip(void* tip) = 0;
    virtual std::string CameraGetTip(int part) = 0;
    virtual std::string ControllerGetTip(int part) = 0;
    virtual void FullScreenMode(int on, int width, int height) = 0;

    // ---- Script events, in handler order (sent to the page; the platform subclass does not override them) ----
    virtual void Fire_OnCameraMove(float x, float y, float z, float rx, float ry, float rz);
    virtual void Fire_OnLoad();
    virtual void Fire_OnClick(const char* name);
    virtual void Fire_OnKeyDown(int key, int flags);
    virtual void Fire_OnKeyUp(int key, int flags);
    virtual void Fire_OnLink(const char* url, const char* target);
    virtual void Fire_OnAnimationGroupEnd(int group);
    virtual void Fire_OnDisconnect();
    virtual void Fire_OnMouseDown(int flags, int x, int y);
    virtual void Fire_OnMouseWheel(int flags, int delta, int x, int y);
    virtual void Fire_OnGamepadButton(int button);
    virtual void Fire_OnGamepadPOV(int direction);
    virtual void Fire_OnGamepadButtonUp(int button);
    virtual void Fire_OnGamepadPOVUp(int direction);
    virtual void Fire_OnMadoriUpdate(const char* text);
    virtual void Fire_OnDisplayChanged(int mode, int width, int height);
    virtual void Fire_OnThumbnailMade();
    virtual void Fire_OnMadoriCreated();
    virtual void Fire_OnReqTransModeChange(int n, const char* text);
    virtual void Fire_OnOperationDone(int n);
    virtual void Fire_OnEventButtonClicked(int n);
    virtual void Fire_OnViewModeChanged(int mode);
    virtual void Fire_OnInitialized();
    virtual void Fire_OnDeselect();
    virtual void Fire_OnOrvVersionError(float version);
    virtual void Fire_OnRebuildWall(int n, const char* text);
    virtual void Fire_OnErrorLoadingData(int code);
    virtual void Fire_OnPrintButtonClicked(bool& handled);
    virtual void Fire_OnGroupingModeEnd();
    virtual void Fire_OnOPInURMode();
    virtual void Fire_OnMadoriConverted(int code);
    virtual void Fire_OnCaptureButtonClicked(bool& handled);
    virtual void Fire_OnTransform(const char* text);

    // ---- Life cycle ----
    void SetInstance(void* browserInstance); // also hands it to the downloader
    void SetDocumentBase(const char* text);  // null gives ""
    void Reset();        // empties the scene for a new load; only after initialisation (a renderer exists)
    void ClearObjects(); // clears all scene state, keeps the settings
    void Done();         // shuts the scene down and deletes the renderer; the player may be initialised again

    // ---- Single-field operations ----
    void SetUIEnable(int value) { nav.uienable = value; }
    void SetPickEnable(int value) { nav.pickenable = value; }
    void SetGravityEnable(int value) { nav.gravityenable = value; }
    void SetCollisionEnable(int value) { nav.cameracollisionenable = value; }
    void SetHeadLightEnable(int value) { nav.headlight = value; }
    void SetOpenInSelfEnable(int value) { nav.openlinkinsamewindow = value; }
    void Speed(float value) { nav.speed = value; }
    void SetGravity(float value) { nav.gravity = value; }
    void NavigationMode(int value) { nav.navigationmode = value; }
    void WalkThroughMode(int value) { nav.walkthroughmode = value; }
    void SetAntiAliasing(int value); // 0, 2, 3, 4 or 8 passes; also handed to the renderer
    void SetEnvMapping(int value) { display.envMapping = value; }
    int SetOptimize(int value); // answers value & 1, the object table's optimisation flag
    void Play() { anim.paused = 0; }
    void Pause() { anim.paused = 1; }
    void GetVersion(char* buffer) const; // "%d.%d.%d.%d"; buffer holds at least 48 bytes
    void ScriptConfigure();              // Configure, unless the settings dialog is open
    uint32_t GetTicks() const;           // milliseconds of the monotonic clock, low 32 bits
    void StopSound();
    void DrawBox(int, int) {}
    void AddKUB(const char*, int, int) {}
    void ResetParentWindowRgn() {}
    void ShowBusyMsg(); // Alert(128) unless hidebusymsg
    void RenderingHint(int value) { display.renderinghint = static_cast<uint32_t>(value); }
    float GetSceneScale() const { return scene.unitScale; }
    void ScriptEnableControl(int value) { EnableControl(value); }
    void ArgOfOnClick(int value) { host.argofonclick = value; }
    void ScriptFullScreenMode(int on, int width, int height);
    void HTML5Test(const char* text); // decodes a base64 image and drops it
    // type 0 Alert, type 4 Confirm, with the answer in result; other types leave result untouched.
    void MessageBox(const char* title, const char* text, int type, int* result);
    bool IsBusy() const; // a remote download runs, a reload is pending or a copy is in progress

    // The clock GetTicks reads; the system's monotonic clock unless a test hands in another (not owned).
    void SetClock(IClock* source);

    // ---- Embed parameters ----
    // Stores one setting or handler name by key (case ignored); an unknown or null key is ignored, a null value
    // reads as "".
    void SetProperty(const char* key, const char* value);
    // Writes a setting as text into out (kPropertyTextSize bytes, always terminated); "" for handler keys and
    // unknown keys.
    void GetProperty(const char* key, char* out) const;

    // ---- Browser requests ----
    // Where URL requests go (not owned; null drops them). The plug-in shell sets it with the instance.
    void SetUrlSink(IUrlSink* sink) { urlSink = sink; }
    // Asks the browser to load url for this instance; a null target runs a "javascript:" URL in the page.
    void OpenUrl(const char* url, const char* target);

    // ---- Operations of other parts of the player that the life cycle calls ----
    void Stop(); // stops all animation

    // ---- Operations of other parts of the player that the embed parameters call ----
    // The view mode the control panel allows for a requested one: -1 stays -1; the low 3 bits are the mode and
    // bit 8 is carried over.
    int GetPossibleViewMode(int mode) const;
    void CheckSegmentVisibility(); // recomputes which room walls are cut away for the camera

    // ---- Objects from scene records (the scene-file appender calls these, in file order) ----
    // Each makes the object of record objectIndex of the reader in slot base + objectIndex; recordIndex (for a
    // model: its mesh) counts the records of the builder's kind met so far in the file. A record or kind record
    // that is missing leaves the slot empty; a clone source, bone model or skin model that is not a model is
    // skipped. AddModel may change the reader's map records (texture placement of untransformed files).
    void AddModel(uint32_t base, uint32_t objectIndex, uint32_t meshIndex, CKub& kub);
    void AddLight(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub);
    void AddCamera(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub);
    void AddDummy(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub);
    void AddClone(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub);
    void AddBone(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub);
    void AddSkin(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub);
    void AddBillboard(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub);
    // One route particle in slot base + objectIndex (the table grows when needed) owning the file's stored routes
    // (AddRtes) or its route files (AddAirc, which reads them at once for a local scene); recordIndex is unused.
    void AddRtes(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub);
    void AddAirc(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub);
    // Reads the route file at path (a local file) into the route entry marked last. 0, or 0x80000008 when no entry
    // can take it or the file cannot be opened.
    int32_t LoadRTE(const std::string& path);

    // ---- Operations of navigation that scene building calls ----
    // Makes matrix the current view matrix: stored, handed to the renderer, cameraRotation derived from it.
    void SetViewMatrix(const _D3DMATRIX& matrix);

    // ---- World matrices and boxes (Player/SceneBoxes.cpp) ----
    // Parent chains are walked at most once per table slot, so a cycle ends the walk; empty slots are skipped.
    // The world matrix T(-centre) x own x file matrices up the parent chain, x the wall's local matrix, x the
    // inspection rotation in inspection mode; also stored in the object's worldMatrix. Read from the held matrices
    // while HoldWorldMatrices holds them.
    void GetWorldTransform(_D3DMATRIX& out, kubObject* object);
    // Computes every object's world matrix once and holds them until the answer goes: for work that asks for many
    // of them and changes no object, link or pose meanwhile (a frame, the boxes).
    kubWorldMatricesHeld HoldWorldMatrices();
    // The object's own matrix from its un-animated pose (user offset plus the tracks' frame 0); nothing stored.
    void GetTransformNoAnim(_D3DMATRIX& out, const kubObject* object) const;
    // The world matrix from un-animated own matrices, without file matrices or inspection rotation; not stored.
    void GetWorldTransformNoAnim(_D3DMATRIX& out, const kubObject* object) const;
    // Replaces the box by the axis-aligned box of its eight corners transformed by matrix.
    static void TransformBB(_D3DVECTOR& min, _D3DVECTOR& max, _D3DMATRIX matrix);
    // The box of the object and of the models and clones gathered under it: in world space when inWorld is
    // non-zero, else in the object's own space.
    void GetObjectBox(kubObject* object, _D3DVECTOR& min, _D3DVECTOR& max, int inWorld);
    // World box of the models and clones not deleted and not scaled to nothing, plus every billboard; an empty
    // scene gives (FLT_MAX...) .. (-FLT_MAX...).
    void GetSceneBox(_D3DVECTOR& min, _D3DVECTOR& max);
    // World box of the material parts that are not scenery, plus every billboard.
    void GetSubstanceBox(_D3DVECTOR& min, _D3DVECTOR& max);
    // World box of the objects of the first loaded file (file index 0) not deleted.
    void GetRoomBox(_D3DVECTOR& min, _D3DVECTOR& max);
    // Refreshes worldBoxMin / worldBoxMax of the visible root models and clones of one loaded file (-1: none).
    void RecalcBoundingBox(int fileIndex);
    // The scripting method "GetSceneBox": the scene box in user units with z negated (minimum and maximum swap).
    void ScriptGetSceneBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ);
    // The largest distance of a model or clone vertex in world space from centre.
    float GetSphereRadius(const _D3DVECTOR& centre);
    // 1 for a background part by name ("bg", "background", "bground" or "bg_" and two digits, any case), else 0.
    int IsScenery(const kubAttribute* part) const;

    // ---- Materials and textures from scene records (Player/SceneMaterials.cpp) ----
    // Registers the image file name (relative names against sceneDirectory) as the texture of kind (a
    // Texture::Type) in the part's current and as-loaded slots; a null or empty name does nothing.
    void CreateTexture(kubAttribute* part, int kind, const char* name);
    // The material values, texture slots, map placements, link, sound, trigger, animation group and
    // pass-through of one part of a model being built from the reader's record.
    void LoadPartMaterial(const CKub& kub, const KUBMATERIAL& material, kubAttribute& part);

    // ---- Environment map, built-in textures and splash (Player/EnvironmentMap.cpp) ----
    // Registers the scene's environment map (empty or 255 characters: the built-in one), the built-in and handle
    // textures, and sets up the control panel and undo as extraui asks.
    void LoadEnvironmentMap(const char* name);
    // Hands the built-in splash image to the renderer.
    void SetSplash();
    // Makes the size-label image of the plan view.
    void PrepareImposeSize();

    // ---- Operations of navigation, the room builder and drawing that loading and animation call ----
    // Aims the camera at the target of the first scene camera; false, the view kept, when that camera has no
    // target or no frame can be built (the target at the camera, or straight along the camera object's up axis).
    bool LookAtCameraTarget();
    // The initial and home camera from latitude, longitude and scale around the first file's root box.
    void SetInitCamParam(float latitude, float longitude, float scale);
    // Places the objects of the file just appended by the pending placement.
    void MoveToCamera();
    // The metadata text of the object's loaded file; nothing for null.
    void SetMetaData(kubObject* object, const std::string& text);
    // Plays a local sound file.
    void PlaySoundFile(const char* path);
    // Turns the loaded-file entry being appended into a free-standing wall panel.
    void ExchangeToWallObject();
    // Rebuilds a wall's mesh with the openings of the objects attached to it.
    void RebuildWall(kubObject* wall);
    // The texture rectangle that shows a background image centred at one image pixel per screen pixel.
    void CalcBgUV(const Texture* texture, float& uLow, float& vLow, float& uHigh, float& vHigh);

    // ---- Appending a scene file (Player/AppendKub.cpp) ----
    // Adds the scene file at path (the local file to read) to the scene as the loaded-file entry currentFileId,
    // which must exist. 0, or 0x80000008 when the file cannot be read or would take the scene past sceneBudget
    // (nothing in the scene has changed then).
    int32_t AppendKub(const char* path);
    // Frees the sort buffer of material parts and, when the table's models and clones hold any parts, allocates one
    // depth record per part (none when the memory cannot be had).
    void ReallocateSortBuffer();

    // ---- Scene scale and skin preparation (Player/SceneScale.cpp); each works on the slots from first on ----
    // The first file (first 0) sets unitScale so that a scene deeper than 1000 units along z is 1000 deep; the
    // objects from first on are then scaled by unitScale.
    void ScaleTheScene(uint32_t first);
    // The inverse bind matrix of every skin object: the inverse of T(-centre) x its frame-0 transform and those of
    // its ancestors.
    void ComputeSkinInverseTransforms(uint32_t first);
    // kubModel::preprocessBoneData on every model.
    void PreprocessBoneData(uint32_t first);

    // ---- Animation step (Player/AnimationStep.cpp) ----
    // The per-tick step: animated textures, then one frame of every playing group. True when the frame must be
    // redrawn.
    bool CheckAnimation();
    // One frame step of group groupIndex (ignored out of range); allowChain 0 starts no chained group.
    void PlayAnimation(int32_t groupIndex, int allowChain);
    // Steps the group once when its visited mark is set (clearing it), without chaining, then the groups its chain
    // elements name, each at most once.
    void RecursePlayAnimation(int32_t groupIndex);
    // Poses the object at frame (truncated to 16 bits): tracks on top of its user offset, bones and skins of a
    // model, material, light, camera and particle tracks. Nothing for null.
    void PlayObjectFrame(kubObject* object, uint32_t frame);
    // Poses the object at frame 0 and records the pose as its frame-0 pose; a model's material tracks too.
    void CalcZeroFrame(kubObject* object);
    // Moves the bone's influenced vertices of its model to the bone's current pose.
    void MoveVertices(kubBone* bone);
    // Re-aims a light at its target object, or makes a camera object drive the view (re-aimed at its target).
    void AdjustTarget(kubObject* object);

    // ---- Animation control (Player/AnimationControl.cpp) ----
    // Every operation taking a group index ignores one that is negative or at or beyond the group count.
    // Starts or restarts the group; with record and useplayedanim, moves its number to the end of its file's
    // played list (with an undo step).
    void AddAnimationGroup(int32_t groupIndex, int record, int triggered);
    void PlayAnimationGroup(int32_t groupIndex); // AddAnimationGroup(g, 0, 0) and a redraw
    void RemoveAnimationGroup(int32_t groupIndex);
    void StopAnimationGroup(int32_t groupIndex); // RemoveAnimationGroup and a redraw
    // Starts the group n places after the first group of the object's file (and of the copies of that file in the
    // object's furniture group when extraui has bit 8). The last offset looked up, -1 when none or for n < 0.
    int32_t PlayAnimations(kubObject* object, int32_t n);
    void PlayAnimationOfSelected(int32_t n);
    // "name" or "name#file": starts the group n places after the first group of the file of each model so named
    // (only the first one of that file index when a file is given).
    void PlayAnimationOfName(const char* text, int32_t n);
    // Poses every element's object at its end frame and refreshes the boxes of its file.
    void PlayLastAnimation(int32_t groupIndex);
    // Poses a file's models at the end of each animation group its played list names (numbers count from the
    // file's first group; ones that name no group are skipped).
    void PlayPlayedAnimations(int32_t fileIndex);
    // Returns the models and clones of a loaded file to their frame-0 pose and empties its played list.
    void ResetPlayedAnimation(int32_t fileIndex);
    void ResetAnimationOfSelected();
    // Starts the group, places it at frame (ignored when negative), shows that frame and pauses playback.
    void PlayAnimationFrame(int32_t groupIndex, int32_t frame);
    // Shows the group's chain at percent of its length and pauses playback (ignored when negative).
    void SetAnimationProgress(int32_t groupIndex, int32_t percent);
    // Places the group's whole chain tree at percent of its length and shows it (ignored when negative, NaN or
    // too large to place).
    void SetAnimationProgressF(int32_t groupIndex, float percent);
    // framesPlayed of the group into frame (0 out of range); nothing for a null frame.
    void GetAnimationFrame(int32_t groupIndex, int32_t* frame);
    int32_t GetAnimationProgress(int32_t groupIndex); // percent of the chain played
    float GetAnimationProgressF(int32_t groupIndex);  // percent of the chain tree played
    // The first group that animates an object of the loaded file; -1 when none.
    int32_t GetAnimationOffset(int32_t fileIndex);
    // The file of the run of groups holding groupIndex and the group's number within it; -1, -1 when none.
    void GetFidAndIndividualAg(int32_t& fileIndex, int32_t& numberInFile, int32_t groupIndex);
    // The indexes of the camera groups joined by ","; a new[] text the caller frees. Nothing for a null out.
    void GetCameraAnimation(char** text);
    // The chain-tree walks of the float progress operations (each group at most once per walk).
    void RecurseCheckAnimLen(int32_t groupIndex, int32_t offset);
    void RecurseResetAnimation(int32_t groupIndex);
    void RecurseSetAnimationProgress(int32_t groupIndex, int32_t offset);
    void RecurseGetAnimationProgress(int32_t groupIndex, int32_t offset);

    // ---- Download slot (Player/DownloadSlot.cpp) ----
    // The browser functions requests and the page's visibility go through (not owned; null: none are made). The
    // plug-in shell sets it with the instance; the downloader gets it too.
    void SetBrowser(IBrowserStreams* functions);
    // False only when the document base is a "file:" URL (IsFileUrlString): any other page may not make the player
    // read local files.
    bool PageIsRemote() const;
    // Asks for one file of a DownloadKind. Dropped while the slot is busy; served at once from the download cache
    // (documents excepted) or, while a pending document text exists, from that text; else a transfer starts.
    void DownloadFile(const std::string& url, int kind);
    // The browser's stream callbacks: one block (total: the expected length, 0 when unknown), the normal end, the
    // end with an error. Ignored unless a transfer runs.
    void AppendData(uint32_t total, uint32_t size, const void* data);
    void SaveDataAsFile();
    void AbortProcessing();
    // The header line every later request carries as a POST (null or "" returns to GET). A text with a line break
    // is refused and leaves the header as it was.
    void AddHeader(const char* text);

    // ---- Scene load entry (Player/SceneLoad.cpp) ----
    // Loads a whole scene or document from url, made absolute against documentBase: a local file at once, a
    // remote one through the download slot. Nothing while a reload is queued; null or "" shows the splash only.
    void Filename(const char* url);
    // Queue url (and a package) for the next tick, which empties the scene and calls Filename.
    void Reload(const char* url);
    void ReloadWithZUP(const char* url, const char* package);

    // ---- Download completion and follow-up chain (Player/DownloadChain.cpp) ----
    // Handles a finished request once per tick and asks for the next file of the chain; 1 when the tick should
    // redraw.
    int32_t CheckDownload();

    // ---- Periodic tick (Player/PlayerTick.cpp) ----
    // The 33 ms tick: hover tips, blink end, walk step, queued reload, load event, one deferred task, frame step.
    int OnTimer(unsigned, unsigned, long);
    // The frame step: navigation, downloads and animation, then a redraw of what changed.
    void DrawScene();
    // The sound player's periodic work.
    int OnIdle(unsigned, unsigned, long);
    // 0 while the page hides the plug-in's element (its style visibility starts with "hidden"), else 1.
    int CheckWindowVisible();

    // ---- Operations of drawing that the tick and the load chain call ----
    // The single redraw entry: draws when changed is non-zero or an antialiasing pass remains. Virtual so that a
    // host or a test can watch the frames asked for.
    virtual void DrawHwnd(unsigned long changed, int present, int resetJitter);
    void MakeLayout();            // the top-view mini-map snapshot
    void ShowStatus(int swap);    // the download status box
    void PrintForm(int argument); // prints the view, alone or on the form picture
    void PrintFormProc();
    void SaveScreenProc(); // asks for a file and saves the view
    // Off-screen images (Render/Captures*.cpp, Panorama*.cpp, Printing*.cpp). Buffers hold width x height RGBA
    // pixels, rows bottom-up, and are the caller's. RenderToMemory draws the view with one eye, no selection and
    // the alternate background; nothing for a size below 1 or a null buffer.
    void RenderToMemory(int width, int height, unsigned char* buffer);
    // A full turn by half a turn seen from the camera; rows 2 x (height / 2) and beyond are not written.
    void RenderOmniDirectionalImage(int width, int height, unsigned char* buffer);
    // The view inside the print rectangle of the form picture (form-sized), or the view alone (rectangle-sized).
    void RenderToForm(unsigned char* buffer);
    // Navigation: the camera straight above the box, high enough that its x and z extents times margin fill the
    // view.
    void FrameIn(const _D3DVECTOR& min, const _D3DVECTOR& max, float margin);
    // The overview camera: 15 degrees down at a point 150 user units above the room box's floor, far enough back
    // that the room fills the view; the orbit and its home follow.
    void SetOverview();
    // Views 0 to 5 look at the scene box along an axis; any other value is the full view reset (camera, objects,
    // bones, skins, material tracks, particles, animations and animated textures back at their start). Answers 0.
    long SetView(long which);

    // ---- The frame (Render/Frame*.cpp) ----
    // One frame of the scene, mono or the two stereo eyes; overlays non-zero draws DrawMisc into each image.
    void DrawAll(int overlays);
    // One image of the scene with the current camera and projection: backdrop, opaque parts, environment maps,
    // particles, grid, box, billboards, translucent parts, guides and measures.
    void Draw();
    void DrawMisc();           // the 2-D overlays over the finished image
    void ShowLayout(int swap); // the mini-map overlay (renderinghint bit 0x80); swap non-zero presents
    void Redraw();             // a full frame when initialised
    int OnPaint(unsigned int, unsigned int, long); // the paint event: a full frame when initialised; answers 0
    // Parses the text as a control-panel layout and keeps nothing; null or malformed text does nothing.
    void ParseCPXML(const char* xml);
    // Display setters; each draws a full frame at once where the setting shows.
    void StereoMode(int mode); // 3 only while quad buffers are allowed and the pixel format has stereo, else 1
    void StereoParameter(float separation, float convergence);
    void ShadowMode(int mode);
    void MirrorMode(int mode);
    void MirrorParameter(float range);
    void FogMode(int mode);
    void FogParameter(float range, int colour);
    void SetEdgeDraw(int on);
    void SetEdgeColor(int colour);
    void ScriptShowLayout(int on);
    float GetGamma(); // 1.0 without a renderer
    void SetGamma(float gamma);
    void IncGamma(); // + 0.05, at most 1.0
    void DecGamma(); // - 0.05, at least 0.0

    // ---- Drawing objects and material parts (Render/DrawObject*.cpp) ----
    // Hands each material part of a model or clone to DrawAttribute with the object's world matrix.
    void DrawObject(kubObject* object);
    // Draws one part if it belongs to the pass being drawn (the drawing fields above choose the pass).
    void DrawAttribute(kubAttribute& part, _D3DMATRIX world);
    void SetLights();                            // the scene's lights into the GL lights, in table order
    void SetAttributeLights(kubAttribute& part); // the same, limited to the part's own light list

    // ---- Sorted translucency and environment maps (Render/SortTranslucency.cpp) ----
    // Translucent parts of rooms and whole translucent furniture, back to front, through sortBuffer.
    void SortAndDrawSemitrans();
    // The environment-map pass over the records of the last SortAndDrawSemitrans.
    void SortAndDrawEnvmap();
    // Every reflective part again, additively, with generated texture coordinates.
    void DrawEnvMap();

    // ---- Overlays the frame calls (backdrop, grid and guides; markers and handles; measures; banners) ----
    void DrawBackDrop();
    void DrawGrid();
    void DrawGuides();
    void DrawBoundingBox(kubObject* object);
    void DrawController();
    void DrawCamIcon();
    void DrawSelection();
    void ShowCross();
    void DrawClickedPos();
    void DrawOverviewAxis();
    void DrawControlPanel();
    // Overlay pieces (Render/DrawMarkers.cpp): a flat disc of radius user units at (x, y, z) in ARGB colour,
    // textured when a texture is given; a ring on the ground with an axis up to y; a wire (filled 0) or solid box.
    void DrawCircle(float x, float y, float z, float radius, unsigned long colour, Texture* texture);
    void DrawCircleAndAxis(float x, float y, float z, float radius, unsigned long colour);
    void DrawCube(const _D3DVECTOR& boxMin, const _D3DVECTOR& boxMax, const _D3DMATRIX& world, int colour, long filled);
    void DrawWallLength();
    void DrawFixturePos();
    void DrawMeasure();
    void ShowFPS(int swap);
    void ShowEvent(int swap);
    // The plan view's size label (Render/SizeLabels*.cpp): DrawSize paints the text into sizePixels, ShowSize
    // draws that label centred at window pixel (x, y), turned by angle degrees; swap non-zero presents.
    void DrawSize(const char* text);
    void ShowSize(float x, float y, float angle, int swap);
    // The banners (Render/StatusBanners*.cpp). The Prepare calls make the pixels and bitmap contexts when missing
    // and answer 1, or 0 when there is none; Draw paints a banner into its pixels, Impose puts them on the screen.
    int PrepareImpose();
    int PrepareImposeEvent();
    void DrawStatus();
    void DrawFPS();
    void DrawEvent();
    void Impose(int swap);
    void ImposeEvent(int swap);

    // ---- Mirrors, shadows, billboards and particles: passes the frame calls (Render/Mirror.cpp, Shadow.cpp,
    // Billboard.cpp) ----
    // Draws a mirror part (world: its world matrix) over the scene reflected in its plane.
    void DrawMirror(kubAttribute& part, _D3DMATRIX world);
    // Darkens what the shadow-casting lights cannot see; between the two halves of every frame or eye.
    void DrawShadows();
    // Refreshes the shadow volumes of every model for every shadow-casting light.
    void GenerateShadow();
    // Rebuilds the model's volumes for shadow index k when dir (the light in the model's space) or its vertices
    // changed.
    void BuildFromModel(kubModel* model, _D3DVECTOR* dir, unsigned long k);
    // Counts one light's volumes in the stencil buffer and darkens the shadowed pixels.
    void DrawShadow(kubLight* light, unsigned long k);
    // The light's local -z axis in world space, normalised.
    void CalcLightDir(kubLight* light, _D3DVECTOR& out);
    void DrawBillboards(); // camera-facing pictures, far to near
    void DrawParticle();   // trails of the playing route particles
    // Makes shadowBuffer, shadowBuffer2 and mirrorBuffer hold at least width x height pixels (the rectangle about
    // to be read back). False for a size that is not positive (the buffers stay), or, with all three freed, when
    // that much memory cannot be had. The one place that sizes the three buffers.
    bool ReserveWorkBuffers(int32_t width, int32_t height);
    void ReleaseWorkBuffers();

    // ---- Input handlers of navigation that the platform's event dispatch calls ----
    // Every call is (message 0, first value, second value). Mouse flags: 0x01 left, 0x02 right, 0x10 middle,
    // 0x04 shift, 0x08 control, 0x20 option; a position is (y << 16) | (x & 0xFFFF); releases get position 0 and
    // read the mouse themselves. Key flags: 1 shift, 2 control, 4 option; keys are Windows virtual-key codes or -1.
    int OnLButtonDown(unsigned, unsigned flags, long position);
    int OnLButtonDblClick(unsigned, unsigned flags, long position);
    int OnLButtonUp(unsigned, unsigned flags, long);
    int OnRButtonDown(unsigned, unsigned flags, long position);
    int OnRButtonUp(unsigned, unsigned flags, long);
    int OnMButtonDown(unsigned, unsigned flags, long position);
    int OnMButtonUp(unsigned, unsigned flags, long);
    int OnMouseMove(unsigned, unsigned, long);        // while a press is tracked, every tick
    int OnMouseWheel(unsigned, unsigned wheel, long); // whole steps in the upper 16 bits of wheel
    int OnKeyDown(unsigned, unsigned key, long flags);
    int OnKeyUp(unsigned, unsigned key, long flags);
    int OnHotKey(unsigned, unsigned identifier, long); // identifiers 1 to 7 as the hot-key fields hold them
    // A left press on the control panel: the button's id (0 none, and the press goes on).
    int ControlPanelPress(int x, int y);

    // ---- Operations of navigation and editing that the tick and the load chain call ----
    int CheckSpeed();                    // the per-frame navigation step; non-zero when the camera moved
    // Records the drag and wheel history; after a release replaces the inputs by coasting values.
    void Easing(long* x, long* y, long* button, long* shift, long inputActive);
    void NavStart(long x, long y); // a button gesture that navigates begins (the position is not used)
    void NavEnd(long x, long y);   // and ends
    // Tests of Windows-style mouse flags against the navigation mode (and, with uienable 0, the modifier bits).
    bool IsPitching(unsigned long flags) const;
    bool IsBanking(unsigned long flags) const;
    bool IsMoving(unsigned long flags) const;
    void GetMouseCoords(int& x, int& y); // the mouse in view pixels
    int GetDblClickInterval() const;     // the system's double-click time in milliseconds
    bool PickAttribute(int x, int y);    // picks the material part under the point into pick
    kubObject* GetPickableObject();      // the object of the last pick that may be selected
    int CameraHitTest(int x, int y);     // the camera-icon part under the point, 0 none
    int ControllerHitTest(int x, int y); // the object handle under the point, 0 none
    // The camera's position (translation row) and horizontal view direction (third row, y = 0, unit length).
    void GetCameraPosDir(const _D3DMATRIX& matrix, _D3DVECTOR& position, _D3DVECTOR& direction);
    // Runs the part's actions (link, sound, animation) for the triggers in triggerMask; 1 when one ran, else 0.
    int FireAttribute(kubAttribute* part, uint16_t triggerMask);
    void ProcessGrouping(); // adds the picked model to the group being formed
    // The left-button drag of the selection and the right-button spin (Navigation/ObjectDrag.cpp); view pixels.
    void TransStart(int x, int y);
    void TransMove(int x, int y);
    void TransEnd(int x, int y);
    void PickStart(int x, int y);
    void PickMove(int x, int y);
    void PickEnd(int x, int y);
    // Turns the window points last and now (x, y of each) into 3-D points on a plane through the selection's box
    // (world: the selection's world matrix; viewport x, y, width, height); false when no reliable point exists.
    bool Get3DTrans(_D3DVECTOR& last, _D3DVECTOR& now, const _D3DMATRIX& world, const _D3DMATRIX& projection,
                    const int viewport[4], int axes);

    // ---- Picking (Navigation/Picking.cpp) ----
    // The renderer's selection pick of one object's parts, merged into pick.
    void PickObject(kubObject* object, int x, int y);
    bool PickAttributeByRay(int x, int y); // a ray against the triangles of every model, into pick
    void PickBoundingBox(int x, int y);    // plan view: the selection's box top counts as the selection
    void PickBoundingBox2(int x, int y);   // a ray against the selection's box
    bool IsKeywordHit(const char* name) const; // the part name starts with one of the selection keywords
    // The "onclick" text of a selected object: its model's name, then ":" and the object's metadata, or else that
    // of its loaded file, when there is one.
    std::string ClickText(const kubObject& object) const;

    // ---- Collision and landing of the selection (Navigation/ObjectCollision.cpp, ObjectLanding.cpp,
    // WallCollision.cpp). Boxes in some frame F; a matrix takes an object's model space into F. ----
    // 1 when the object's box (exact: its triangles, of floor parts only when asked, level ones only when asked)
    // meets the box; an exact hit sets hitObject and hitAttribute.
    int IsCollideObj(const _D3DVECTOR& boxMin, const _D3DVECTOR& boxMax, kubObject* object, const _D3DMATRIX& matrix,
                     bool exact, bool floorPartsOnly, bool skipVertical);
    int IsCollideFloorCeiling(const _D3DVECTOR& boxMin, const _D3DVECTOR& boxMax, const _D3DMATRIX& matrix);
    void GetMoveBB(); // the move box of the selection and what moves with it, in the selection's frame
    int IsCollide();  // 1 when the selection collides at its present pose
    void GetDeselectedBox(_D3DVECTOR& boxMin, _D3DVECTOR& boxMax); // world box of what stays when the selection moves
    int IsAboveFloor();                                             // 0 when the move box sinks below the scene
    int IsInSceneBox() const { return 1; }                          // the scene imposes no outer box
    // The highest carrying piece overlapping the move box (-1 none); top gets the highest one under its footprint.
    int IsInBB(int& top);
    kubObject* Landing(); // drops the selection onto what lies below; the furniture it landed on, or null
    int IsOutOfWall();    // 1 when a wall-attached selection lies beyond its wall's length
    int IsWallGroup(const kubObject* object) const;
    // 1 when the selection's centre crossed a room wall since oldPosition; sets hitObject and hitAttribute.
    int IsCollideWall(const _D3DVECTOR& oldPosition, const _D3DVECTOR& newPosition);
    // Turns and pushes the selection flat against the wall it ran into: 0 not snapped, 1 snapped but colliding,
    // 2 snapped and free.
    int SnapToWall(const _D3DVECTOR& oldPosition, const _D3DVECTOR& oldRotation);
    // Measuring segments in the plan view (Navigation/Measuring.cpp) and the rubber-band group selection
    // (Navigation/Grouping.cpp).
    void MeasureStart(int x, int y);
    void MeasureEnd(int x, int y);
    void RubberBandSelect(); // groups the models inside the rectangle from the press to the last mouse position
    void SnapToBB(_D3DVECTOR& point); // moves a world point onto a nearby on-screen box edge (plan measuring)
    void ResetMeasure();              // removes every measured segment
    void SetBackDrop();     // applies backdropFile to backdropTexture
    void SetViewMode(int mode);
    void SetCameraMode(int mode);
    // The camera's collision moving from from to to; true on a hit, to may be held back at from. Touched parts
    // run their touch actions.
    bool CheckCollision(const _D3DVECTOR& from, _D3DVECTOR& to);
    // The camera (a sphere the size of the near plane's corner) moving from from to to against one model placed by
    // world: true with *hit the first part met; false for a singular world matrix or a move shorter than 0.001.
    bool CameraCollides(kubModel* model, const _D3DVECTOR& from, const _D3DVECTOR& to, kubAttribute** hit,
                        const _D3DMATRIX& world);
    void SwapObject();        // the newly loaded furniture replaces the selection
    // Deleting, copying and posing (Navigation/ObjectEditing.cpp, ObjectCopy.cpp, Posing.cpp).
    // Marks the object deleted with an undo command and rebuilds the wall it hangs on; nothing when already deleted.
    void MarkDeleted(kubObject* object);
    // Drops a deleted selection with an undo command: "ondeselect", grouping mode ends, the click mode navigates.
    void DeselectDeleted();
    // The editable state of a source object onto its copy (models and clones of the same kind; others untouched).
    void CopyObject(kubObject* copy, kubObject* source);
    void SetCopying() { editing.copying = 1; }
    // Turns the joints of the selection's chain of ancestors so that its end moves by to - from (world points).
    void HIK(const _D3DVECTOR& from, const _D3DVECTOR& to);
    // In the plan view: lifts the camera above the scene box when the scene grew through it; never lowers it.
    void LiftPlanCamera();
    void SelectFirstParent(); // selects the first top-level model or clone of the last loaded file

    // ---- Undo steps, transforms, selection, groups and collision (Navigation/UndoManager.cpp, UndoCommands.cpp,
    // ObjectTransform.cpp, SelectionApi.cpp, Grouping.cpp, CollisionFlags.cpp, ObjectAlign.cpp) ----
    void CloseEditStep(); // closes the undo step unless a scripted batch is open
    // The follow-up of an undo or redo: "onclick" for a selection that changed, "ondeselect" for one that went,
    // and the measuring, grouping and transform modes that follow the selection.
    void FinishUndoRedo(kubObject* selectedBefore);
    void SetUndoRedoState(int state); // undo (bit 0) and redo (bit 1) available, on panel buttons 9 and 10
    void UndoRedoCameraCommand(const CameraData& snapshot); // puts the camera to a recorded snapshot
    // The model of an object: a model itself, a clone's source model (may be null); null for the other kinds.
    static kubModel* ModelOf(kubObject* object);
    static const kubModel* ModelOf(const kubObject* object);
    // Gives the selection new user position, rotation and scale, carries its group along and records offset
    // commands (the scale is not recorded); the caller closes the step. Nothing without a selection.
    void UpdateOffsets(const _D3DVECTOR& position, const _D3DVECTOR& rotation, const _D3DVECTOR& scale);
    // Scales an object and its linked copies, with offset commands and wall rebuilds; the step stays open.
    void SetScales(kubObject* object, float sx, float sy, float sz);
    // SetScales to a size in user units; a negative size or an empty box keeps that axis at scale 1.
    void SetSizes(kubObject* object, float width, float height, float depth);
    _D3DVECTOR GetRealSize(); // the selection's box size times its scales, in user units; needs a selection
    static float RoundOffRotation(float angle); // two decimals
    // Detaching from (and reattaching to) the parent chain: 0, or KUB_FAILED for a null object.
    int32_t DisconnectObject(kubObject* object);
    int32_t ReconnectObject(kubObject* object);
    // Moves the pickable models of the object's file (ApplyGroup) or of every file with a member of its group
    // (ApplyGroups) to group, with group commands; the caller closes the step.
    void ApplyGroup(kubObject* object, int32_t group);
    void ApplyGroups(kubObject* object, int32_t group);
    void UpdateFileCollision(int32_t fileIndex, uint8_t flag); // the collision flag of a loaded file's models
    void UpdateCollision(int32_t group); // collision on for the whole group once a member has it
    // Placing target flush against a side of the selection.
    void GetPosRotForAlign(_D3DVECTOR& position, _D3DVECTOR& rotation, int selectionSide, int targetSide,
                           kubObject* target);
    void DoAlign(kubObject* target);
    // Recomputes the texture coordinates of the object's part of that name ("" every textured part).
    void RemapObject(kubObject* object, const char* partName);

    // ---- Materials, texture maps and part metadata (Navigation/Materials.cpp, TextureMaps.cpp, TextureRemap.cpp,
    // FileMetadata.cpp) ----
    // Material kinds 0..9: 0..2 colours as 0xRRGGBB, 3 gloss, 4 transparency, 7 reflection and 9 brightness
    // percent, 5 smoothing degrees, 6 reflection type, 8 pass-through. Values are clamped to the kind's range.
    // 1 when the object's model has the part and the kind is valid (a material command is recorded), else 0.
    int32_t SetMaterial(kubObject* object, const char* partName, int32_t kind, int32_t value);
    // The value as the page reads it (colours 0xFFRRGGBB) into value, 0 first; 1 when found.
    int32_t GetMaterial(kubObject* object, const char* partName, int32_t kind, int32_t* value);
    // SetMaterial on the object and its linked copies or children; a null object reaches every model and clone.
    void SetMaterials(kubObject* object, const char* partName, int32_t kind, int32_t value);
    // The non-deleted models and clones that follow object in a change, in table order: its linked copies (extraui
    // bit 8, furniture in a group: same file name, in or below the group) or else its children in its own file;
    // childrenToo takes its own file's children in either case and linked copies only from other files.
    std::vector<kubObject*> LinkedCopies(kubObject* object, bool childrenToo) const;
    // Map kinds: 0 colour texture, 1 bump, 3 light map, 5 environment, 10 specular. The texture now in the slot,
    // or null (an emptied slot, an unknown part or kind, a slot the scene file gave no texture).
    Texture* SetMap(kubObject* object, const char* partName, int32_t kind, const char* textureName);
    Texture* SetBillboardMap(kubObject* object, const char* partName, int32_t kind, const char* textureName);
    // SetMap on the object and its linked copies (null: every model and clone), then fetches the texture or its
    // Zup package (null or "" package: the texture alone).
    void SetMaps(kubObject* object, const char* partName, int32_t kind, const char* textureName,
                 const char* packageName, bool absolute);
    // The file-name part of the slot's texture into text (kPropertyTextSize bytes, "" first); 1 when found.
    int32_t GetMap(kubObject* object, const char* partName, int32_t kind, char* text);
    // Degrees of the texture turn of the first room floor or string-form room that has the part; 0 for none, and
    // for a string-form room's part outside its floor and wall range.
    float GetTextureAngle(const char* partName);
    // RemapObject with a remap command on the object and its linked copies; the step stays open.
    void SetRemaps(kubObject* object, const char* partName);
    // The metadata of the first part of that name in the object's model (null: in the first object of the table
    // that has one), with a metadata command; nothing for an empty part name.
    void SetAMetaData(kubObject* object, const char* partName, const std::string& text);

    // ---- Operations of the room builder and the scene documents that the tick and the load chain call ----
    void CreateMadori();  // builds the string-form room from the room texts
    void CreateMadori2(); // builds the JSON-form room from the room2 texts
    void RebuildWalls();  // rebuilds every wall with an attached object
    void ConvertToMadori2(); // rewrites the pending string-form room texts in the JSON form
    // Hangs a top-level fixture (a window, door or the like by its file's name) on the room wall whose face it
    // stands in, in that wall's frame; anything else is left as it was. The caller rebuilds the wall.
    void SearchAndAttachToWall(kubObject* object);
    // True when the slot holds a wall a fixture may hang on: a room wall that has its plan segment, or a
    // free-standing panel (wall collision and rebuilding read the room's segments by the number).
    bool IsWallSlot(int32_t slot) const;
    // Hang the root object of the file just appended on the wall chosen beforehand (attachWall, placementWall)
    // with the pending pose, select it and rebuild the wall; the pending placement then returns to idle.
    void AttachToWall();
    void AttachToWall2();
    // placementScale from a pending size that has no negative component: the size over the root's box.
    void SizeToScale();

    // ---- The room builder's walls, skeletons and outlines (Room/) ----
    // Rebuilds the whole mesh of a wall model (room wall or panel) from the segment at wallIndex of segments, which
    // index points; the counts only give the arrays' sizes.
    void BuildWall(kubModel* wall, int wallIndex, int segmentCount, kubSegment* segments, int pointCount,
                   kubPoint* points);
    // BuildWall for a panel from its own plan (wall index 0), for a room wall from the room plan (its object number
    // as wall index; the room's connection lists must be set); nothing for any other model.
    void BuildWallFromPlan(kubModel* wall);
    // Fills (and empties) every room plan point's list of the wall ends meeting there, sorted by angle.
    void SetConnection();
    void DeleteConnection();
    // c's angle at the plan point where first's wall end lies: from first's wall to c's, clockwise, 0 to 2 pi.
    void SetConnectionAngle(const kubConnection& first, kubConnection& c);
    // Applies a wall-parameter text to a room wall or panel and rebuilds it; "onrebuildwall" follows.
    void SetWallParameter(kubModel* wall, const char* text);
    // The object-table skeletons of the two room forms: 1, or 0 when a slot cannot be made.
    int CreateScene();
    int CreateScene2(int wallCount, int floorCount, int ceilingCount);
    // Triangulates one floor or ceiling outline into part (kind 1 floor, 0 ceiling model, -1 ceiling of the single
    // room model). segments holds the edgeCount outline edges and room for every candidate diagonal; true when
    // edgeCount - 2 triangles were written.
    bool TesselateLoop(kubModel* model, kubAttribute* part, int pointCount, const kubPoint* points, int edgeCount,
                       kubSegment* segments, int kind);
    // A second try at the JSON-form room with every wall 0.1 thick: empties the scene and builds again from the
    // room2 texts, which must still be set. Nothing calls it.
    void RetryCreateMadori2();
    // The area of the closed outline of segmentCount edges (from segment 0 to the first one ending at its start)
    // with each corner moved by half the thickness stored on its edges, towards the right of each edge for a
    // negative side; -1 for no edges.
    static float GetOffsetArea(int pointCount, const kubPoint* points, int segmentCount, const kubSegment* segments,
                               int side);
    // Writes the same moved corners into outPoints (which may be inPoints) at each loop segment's start index, then
    // recomputes the loop segments' lengths. Nothing calls it.
    static void OffsetSegmentPoints(int pointCount, kubPoint* outPoints, const kubPoint* inPoints, int segmentCount,
                                    kubSegment* segments, int side);
    // ---- Areas (Room/Areas.cpp) ----
    // A part's stored plan area when it has one, else the sum of its triangles placed by world.
    static float GetAttributeArea(const kubAttribute& part, const _D3DMATRIX& world);
    // The area of a room wall's part between the floor and ceiling on its side (square scene units); the top and
    // bottom parts whole. Nothing calls it.
    float GetWallArea(const kubModel& wall, unsigned part);
    // ---- Free-standing wall panels (Room/WallPanel.cpp, Room/WallPanelJson.cpp); nothing calls the last five ----
    // Fills the loaded file's opening boxes (outline, outline2) with squares traced over its geometry's plan.
    void GetComplexHole(unsigned fileIndex);
    // Turns the panel files of a JSON-form room's records into walls of its walls2 and points2 texts.
    void ConvertDWallToMadori2();
    // The wall object of a panel with default sizes and textures: named after wallIndex, points firstPoint and
    // firstPoint + 1. The file record is not read.
    void DWallToJSON(picojson::value& wall, int wallIndex, int firstPoint, const KUBDATA& file);
    // The record's sizes, voids and two end points (appended to points) into the wall object.
    void SetDWallObj(picojson::value& wall, std::vector<picojson::value>& points, const OBJDATA& record);
    // One texture of a panel part record into the wall object's "attr" side.
    void SetDWallAtr(picojson::value& wall, const ATRDATA& record);
    // ---- Room part textures (Room/RoomTextures.cpp) ----
    // Gives a JSON-form room part the textures its tex and spc texts name ("image" or "image:package", relative
    // names taken from directory; an empty text keeps what the part has). "blank.gif" stands for a see-through
    // surface, so the part is made just short of opaque.
    void SetMadori2Tex(kubAttribute* part, const std::string& tex, const std::string& spc,
                       const std::string& directory);
    // The texture text of a string-form room part for documents ("image:package:meta...:sequence" without trailing
    // empty pieces); "" when the part has no base texture.
    std::string GetMadori1Tex(const kubAttribute* part);
    // ---- Generated-room parts as JSON (Room/WallJson.cpp) ----
    // Each adds its keys to out; a key out already holds keeps its value. Sequence numbers are those of the last
    // recount. WallAtrToJSON writes a base strip (b-keys and bheight) for a baseHeight above -0.5, else a main part.
    void WallAtrToJSON(const kubAttribute* part, float baseHeight, std::map<std::string, picojson::value>& out) const;
    void WallToJSON(const kubModel* wall, std::map<std::string, picojson::value>& out) const;
    void FloorToJSON(const kubModel* floor, std::map<std::string, picojson::value>& out) const;
    void CeilingToJSON(const kubModel* ceiling, std::map<std::string, picojson::value>& out) const;
    // Turns the base texture of the named floor part (of a floor or the single room model) about its centre; the
    // frame is redrawn in any case.
    void SetTextureAngle(const char* partName, float degrees);
    // The output number of a sequence: its place among the sequences of two or more members, or -1.
    int32_t GetUndeletedSequence(int32_t id) const;
    // The floor and ceiling heights at a point into floorHeight and ceilingHeight, and to the renderer.
    void GetFloorCeiling(const _D3DVECTOR& point);
    // The region-based queries: GenFlats appends the scene's connected level faces to room.floors and its upright
    // ones to room.ceilings, then keeps the regions that lie within each other's boxes. GetFloorCeiling2 answers
    // as GetFloorCeiling from those regions; GetNearestWall the point 50 user units before the nearest upright
    // region that the level ray from from along direction meets (false when none).
    void GenFlats();
    void GetFloorCeiling2(const _D3DVECTOR& point);
    bool GetNearestWall(_D3DVECTOR& out, const _D3DVECTOR& from, const _D3DVECTOR& direction);
    // The document readers: 0, or 0x80000008 when the text or file cannot be read. ParseSceneInfo cuts its
    // (writable) text in place.
    int32_t ParseSceneInfo(char* text);
    int32_t UnmapJSON(const char* text);
    int32_t LoadOrv(const char* path);
    // The last steps of reading a local document whose entries start at loaded-file entry base: the listed files
    // loaded or built, the records applied, played animations posed, packages read, the backdrop set, the Orv
    // documents counted and the view mode applied; a merging document is merged into the scene instead.
    void ApplyLocalDocument(size_t base, bool merging);
    // The document view mode held in view.viewMode as the page's innerviewmode setting lets it.
    int32_t ResolvedDocumentViewMode() const;
    // A file or package name of a document as the player keeps it: relative ones joined to the base directory.
    // False (with the error event) for a local file named by a page from the web.
    bool ResolveDocumentName(const std::string& name, std::string& out);
    // The steps that apply a document's records to the loaded objects, by record index.
    void FixObject(int index);
    void FixGroup(int index);
    void FixToWall(int index);
    void FixAttribute(int index);
    // A part record's textures, material values, remapping, metadata and sequence on one model.
    void FixAttributeSub(const ATRDATA& record, kubModel* model);
    // Makes the sequence table hold a sequence number read from a document or a room text, so later numbering
    // counts its parts; false, with the table unchanged, for -1 and for numbers no document may use.
    bool GrowSequences(int32_t sequence);
    void CountMergedOrv(); // recounts mergedCount from the loaded files' Orv ids
    // The object a record names by its loaded file and index in that file; null when none.
    kubObject* FindRecordObject(int32_t fileIndex, int32_t objectId);
    // Numbering for output (Document/OutputNumbering.cpp). The resets recount the loaded files' deleted flags and
    // the members of groups and sequences; the numbers are only as fresh as the last reset.
    void ResetKubDeleted();
    void ResetGroup();
    void ResetSequence();
    // The output number of a group: its place among the groups of two or more members, or -1.
    int32_t GetUndeletedGroup(int32_t id) const;
    // The output Orv id: the place of id among the runs of equal Orv ids of the live loaded files; -1 for -1.
    int32_t GetUndeletedOrvId(int32_t id) const;
    // A snapshot of the camera the documents carry (z with the sign of the scene files).
    CameraData GetCameraData() const;
    // Gives the model's first part named partName the sequence; nothing for an object that is no model.
    void SetSequence(kubObject* object, const char* partName, uint32_t sequence);
    // The camera list as a JSON array text (the system's number form), appended to out.
    void CameraInfoToJSON(std::string& out) const;
    // Appends one snapshot per element of a JSON camera list; a text that does not parse adds nothing.
    void SetCameraInfo(std::string text);
    void RemoveRoomAndFixtures(int first); // drops the room entries from loaded-file entry first on
    // The furniture a document merged at a place: swapped in, selected, given the pending metadata; the pending
    // placement returns to idle and the merging flag clears.
    void FinishMerge();
    // Where GetSceneInfo writes a model that hangs on a wall: before document version 2 at its world position
    // with the wall's rotation and no wall; from version 2 on as the model holds them (nothing changes).
    void DetachFromWall(kubModel* model, _D3DVECTOR* position, _D3DVECTOR* rotation, int32_t* wall);
    // Open or save a local document through a file dialog; result (kOrvPathResultSize bytes) gets the path.
    void LoadOrvLocalProc(char* result);
    void SaveOrvLocalProc(char* result);

    // ================ Operations the scripting methods reach (one per exported function) ================
    // Arguments come as the page gave them after conversion; a text may be null where the method takes an optional
    // one. Out values: char* is a kPropertyTextSize buffer, always written terminated when the getter clears it;
    // char** receives a new[] text the caller frees with delete[], or null where the getter has nothing to answer.
    // Getters that find nothing (no selection, no such name) leave or store the value their method documents.

    // ---- Navigation and editing (Navigation/NavigationApi.cpp) ----
    void SetAttributeColor(const char*, int32_t, int32_t, int32_t);
    void SetAttributeTexture(const char*, const char*);
    void Home();
    void Straighten();
    void SetCameraPosition(float, float, float);
    void GetCameraPosition(float*, float*, float*);
    void SetCameraRotation(float, float, float);
    void GetCameraRotation(float*, float*, float*);
    void MoveCamera(float, float, float);
    void GoForward(float);
    void TurnLeftRight(float);
    void ProjectionAngle(float);
    void ProjectionDistance(float);
    void AddObject(const char*);
    void DeleteObject();
    // The bitmap release keeps its plain name inside the player's own code, beside the object deletion above.
    static int DeleteObject(CBitmap* bitmap) { return ::DeleteObject(bitmap); }
    void DeselectObject();
    void SetBoundingBox(unsigned char);
    void SetObjectLock(unsigned char);
    void GetObjectLock(unsigned char*);
    void SetObjectCollision(unsigned char);
    void GetObjectCollision(unsigned char*);
    void TranslationMode(int32_t);
    void SetMoveAxis(int32_t, int32_t, int32_t);
    void SetRotationAxis(int32_t, int32_t, int32_t);
    void SetRotationIncrement(float);
    void TurnObject(float, float, float);
    void SetObjectScale(float, float, float);
    void GetObjectScale(float*, float*, float*);
    void SetObjectSize(float, float, float);
    void GetObjectSize(float*, float*, float*);
    void SetObjectTexture(const char*, const char*);
    void SetObjectColor(const char*, int32_t, int32_t, int32_t);
    void ZoomIn();
    void ZoomOut();
    void ZoomDefault();
    void SetCameraHeight(float);
    void SetTopView(int32_t);
    void RotateCameraView(float);
    void SetLightColor(const char*, int32_t, int32_t, int32_t);
    void SetLightIntensity(const char*, int32_t);
    void SetAction(const char*);
    void SetObjectVisibility(const char*, unsigned char);
    void SetAttributeVisibility(const char*, unsigned char);
    void SetObjectAppearance(const char*, int32_t);
    void SetAttributeAppearance(const char*, int32_t);
    void AddObjectAt(const char*, float, float, float, float, float, float);
    void AddObjectAhead(const char*, float);
    void SetObjectPosition(float, float, float);
    void GetObjectPosition(float*, float*, float*);
    void SetObjectRotation(float, float, float);
    void GetObjectRotation(float*, float*, float*);
    void SetCameraPosRevised(float, float, float);
    void GetCameraPosRevised(float*, float*, float*);
    void ShowGuide(int32_t);
    void SetObjectAlpha(const char*, int32_t);
    void SetAttributeAlpha(const char*, int32_t);
    void BeginUpdate();
    void EndUpdate();
    void ApplyFilter(int32_t, int32_t, int32_t, int32_t, int32_t);
    void ResetFilter();
    void GetAttributeTexture(const char*, char*);
    void GetAttributeColor(const char*, int32_t*);
    void GetObjectTexture(const char*, char*);
    void GetObjectColor(const char*, int32_t*);
    void MoveCameraRevised(float, float, float);
    int OnJoyClicked(unsigned, unsigned, long);
    float GetProjectionAngle();
    void RemapAttributeTexture(const char*);
    void RemapObjectTexture(const char*);
    void SetAttributeMaterial(const char*, int32_t, int32_t);
    void SetObjectMaterial(const char*, int32_t, int32_t);
    void GetAttributeMaterial(const char*, int32_t, int32_t*);
    void GetObjectMaterial(const char*, int32_t, int32_t*);
    void SetAttributeMap(const char*, int32_t, const char*);
    void SetObjectMap(const char*, int32_t, const char*);
    void GetAttributeMap(const char*, int32_t, char*);
    void GetObjectMap(const char*, int32_t, char*);
    void SetSelectedObject(int32_t);
    int32_t GetSelectedObject();
    void GetObjectCenter(float*, float*, float*);
    void BlinkAttribute(const char*);
    void ModulateSceneBrightness(float, float, float, float, float, float, float);
    void ResetSceneBrightness();
    void AddKUBAt(const char*, const char*, float, float, float, float, float, float, float, float, float);
    void SetBkColor(int32_t, int32_t);
    void GetBkColor(int32_t, int32_t*);
    void SetBkImage(int32_t, const char*);
    void GetBkImage(int32_t, char*);
    void DeleteObjectByName(const char*, int32_t);
    void SetAttributeMap2(const char*, int32_t, const char*, const char*);
    void SetObjectMap2(const char*, int32_t, const char*, const char*);
    void SetKubMaterial(int32_t, const char*, int32_t, int32_t);
    void GetKubMaterial(int32_t, const char*, int32_t, int32_t*);
    void SetKubMap(int32_t, const char*, int32_t, const char*, const char*);
    void GetKubMap(int32_t, const char*, int32_t, char*);
    void SetChildObjectScale(int32_t, float, float, float);
    void GetChildObjectScale(int32_t, float*, float*, float*);
    void CopySelectedObject(float, float, float);
    int32_t NotifyMouseWheel(int32_t, int32_t, int32_t);
    void SelectAttribute(const char*);
    void GetSelAttr(char*);
    void SetSelAttr(const char*);
    void PreSetMetaData(const char*);
    void ScriptSetMetaData(const char*);
    void GetMetaData(char**);
    void ScriptSetBackDrop(const char*, float, float, float, float, float);
    void GetObjectNoFromMetaData(const char*, int32_t*);
    void DeleteObjectByNo(int32_t);
    void ExchangeMetaData(const char*, const char*);
    void SetAttributeMetaData(int32_t, const char*, const char*);
    void GetAttributeMetaData(int32_t, const char*, char**);
    void AttachKUBToWall(const char*, const char*, float, float, float);
    void AddObjectWithParameter(const char*, const char*);
    void SetMetaDataByNo(int32_t, const char*);
    void GetMetaDataByNo(int32_t, char**);
    void MoveObject(float, float, float);
    int32_t Undo();
    int32_t Redo();
    void ApplyVariation(const char*);
    void ScriptSetInitCamParam(float, float, float);
    void SetChildObjectRotation(int32_t, float, float, float);
    void GetChildObjectRotation(int32_t, float*, float*, float*);

    // ---- Drawing: captures, prints, grid and guide (Render/Captures.cpp, Printing.cpp, Grid.cpp, BackgroundRect.cpp,
    // DrawMarkers.cpp) ----
    void Print(int32_t);
    void Capture();
    void SetGuideMode(int32_t);
    void GuideImage(const char*);
    void HDCapture(int32_t, int32_t);
    void SetGridProperty(float, float, int32_t);
    void SetGridGeometry(float, float, float, float, float);
    void ShowGrid(unsigned char);
    void UpdateMadori();
    void GetMadori(char**);
    void PrintWithForm(const char*, int32_t, int32_t, int32_t, int32_t, int32_t);
    void MakeThumbnail(int32_t, int32_t, int32_t, const char*);
    void ShowOverviewAxis(int32_t);

    // ---- The room builder (Room/RoomApi.cpp, Room/RoomBuildRequests.cpp) ----
    // Keep a room description (null texts as "") and its package for the next tick, which empties the scene and
    // builds it; a page from the web naming a local package gets "onerrorloadingdata" and nothing is kept.
    void ScriptCreateMadori(const char* points, const char* walls, const char* floors, const char* attrs,
                            float roomHeight, float* cameraPosition, float cameraTurn, const char* package);
    void ScriptCreateMadori2(const char* walls2, const char* floors2, const char* ceilings2, const char* points2,
                             const char* package);
    void GetWallExtent(char*);
    float GetArea(const char*, int32_t);
    void ScriptSetWallParameter(const char*);
    void GetWallParameter(char**);

    // ---- Scene documents (Document/DocumentApi.cpp) ----
    void GetSceneInfo(char**);
    void SetSceneInfo(const char*);
    void SaveOrvLocal(const char*, char*);
    void LoadOrvLocal(char*);
    void SetMyChunk(const char*, const char*);
    void GetMyChunk(const char*, char**);
    void ResetMyChunk();
    void GetKubNames(char**);
    void MergeToRoom(const char*, const char*);
    void SetFurnInfo(const char*, const char*);
    void GetOrvInfo(char**);
    void GetOrvInfo2(char**);
    void MapJSON(char**);
    void ScriptUnmapJSON(const char*);
    void GetObjectParameter(char**);
    void GetAttributeList(int32_t, const char*, char**);
    void GetGroupList(char**);
    void SetGrpData(const char*);
    void GetGrpData(char**);
    void ScriptSetSequence(const char*);
    void GetSequence(int32_t, const char*, char**);
    void UpdateFilePath(const char*);

    // ================================ State, by owner ================================
    // Each struct is declared with its subsystem (Common/Header/<subsystem>/); docs/glossary.md lists the other
    // names fields are known by. The per-scene structs hold everything that belongs to one scene, every pointer
    // into the object table included: ClearObjects replaces them with fresh ones.

    // The services the player owns; each empties itself through its own operations.
    kubObjectManager objects;
    CPlaylist playlist;
    CSoundColl soundColl;
    TextureManager textures;       // also: textureCache
    ThreeDLib* renderer = nullptr; // made by the platform layer, deleted by Done
    std::vector<Cache> cache;      // downloaded files kept for reuse
    kubOperationManager operations;
    ControlPanel controlPanel;
    CNetscapeHelperObject* downloader = nullptr; // owned
    CSound* sound = nullptr;                     // owned

    // Kept across scenes.
    HostState host;
    LoadState load;
    AnimationState anim;
    DisplaySettings display;
    DrawState draw;
    OverlayState overlay;
    NavigationState nav;
    CameraState camera;
    InputState input;
    EditSettings editing;
    DragState drag;
    PlacementState placement;
    GamePadState pad;
    RoomState room;
    DocumentSettings docs;

    // Per scene.
    SceneState scene;
    SceneDrawState sceneDraw;
    ViewState view;
    EditState edit;
    RoomPlan plan;
    DocumentRecords records;

protected:
    IClock* clock = nullptr; // the system's clock from construction on
    IUrlSink* urlSink = nullptr;
    IBrowserStreams* browser = nullptr;

private:
    // Sends the event's "javascript:" call with these arguments when the page named a handler; true when sent.
    bool SendEvent(PlayerEvent event, const ScriptArgs& args);
};
