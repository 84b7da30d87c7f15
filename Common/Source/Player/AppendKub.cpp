// Appending a scene file: the one way scene geometry enters the player. The file's objects take the slots behind
// the objects already in the table (from base on, in record order); every index the file uses is turned into a
// slot number by adding base, and its animation groups follow the groups already loaded. The first file of a
// scene (base 0) also sets the background, the scene scale, the heights and the initial and home camera.
//
// Sections: helpers - objects and tracks - links of the new objects - groups - background and packages -
// skin weights - first file: camera and heights - inspection floor - the append.
#include "QenPlyr.h"

#include "Color.h"
#include "Kub.h"
#include "KubAssert.h"
#include "KubMath.h"
#include "MeshTopology.h"
#include "PathUtil.h"
#include "SceneRecords.h"
#include "SortRecords.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

// ---- Helpers ------------------------------------------------------------------------------------------------------

// A name from a scene file made absolute against the scene's folder when it is relative.
std::string SceneName(const std::string& directory, const std::string& name)
{
    // An absolute name comes back as given. A relative one is joined to the scene folder, and if
    // the join yields an empty string the raw name is kept rather than losing it.
    if (!IsRelativeString(name)) return name;
    const std::string joined = MakeAbsolutePathString(directory, name);
    return joined.empty() ? name : joined;
}

std::string ModelName(const kubModel& model)
{
    // Passes the byte size of the fixed name field as the bound, so the read never looks past the
    // record's array.
    return RecordText(model.name, sizeof model.name);
}

std::string PartName(const kubAttribute& part)
{
    return RecordText(part.name, sizeof part.name);
}

// The model whose name and parts an object shows: a model itself, or a clone's source.
const kubModel* ShownModel(const kubObject& o)
{
    // Any other kind gives null, so callers that count parts or match names skip lights, cameras,
    // dummies, bones and the rest.
    if (o.kind == KUB_MODEL) return static_cast<const kubModel*>(&o);
    if (o.kind == KUB_CLONE) return static_cast<const kubClone&>(o).source;
    return nullptr;
}

bool IsEmptyBox(const _D3DVECTOR& min, const _D3DVECTOR& max)
{
    // Written as the negation of "every axis is ordered", so a NaN in any component also counts as
    // empty. For example, min.x 5 and max.x 2 is empty, while a single point with min equal to max
    // is not.
    return !(min.x <= max.x && min.y <= max.y && min.z <= max.z);
}

KEYFRAME KeyAtZero(const _D3DVECTOR& value)
{
    // Only the interpolation and the three value components are set; every other KEYFRAME member
    // keeps what default construction gives it.
    KEYFRAME key;
    key.interpolation = CKeyframes::Linear;
    key.value[0] = value.x;
    key.value[1] = value.y;
    key.value[2] = value.z;
    return key;
}

// The track a record's channel names for this object; null for a channel the object does not have.
CKeyframes* TrackOfChannel(kubObject& o, uint32_t channel)
{
    // Channels 0 to 2 exist on every object. Channels 3 and 4 exist only on lights and 5 only on
    // cameras. Any other channel, or one the object lacks, gives null, and LoadTracks then drops
    // the record.
    switch (channel) {
    case 0:
        return &o.positionTrack;
    case 1:
        return &o.rotationTrack;
    case 2:
        return &o.scaleTrack;
    case 3:
        return o.kind == KUB_LIGHT ? &static_cast<kubLight&>(o).colourTrack : nullptr;
    case 4:
        return o.kind == KUB_LIGHT ? &static_cast<kubLight&>(o).intensityTrack : nullptr;
    case 5:
        return o.kind == KUB_CAMERA ? &static_cast<kubCamera&>(o).lensTrack : nullptr;
    default:
        return nullptr;
    }
}

// The steps of one append, on the player; the reader lives as long as this object.
class KubAppender
{
public:
    // base: the table size before the file's slots were added.
    KubAppender(CQenPlyr& player, CKub& kub, const char* path, uint32_t base)
        : p(player), kub(kub), path(path), base(base), count(static_cast<uint32_t>(kub.objects.size())),
          first(base == 0)
    {
    }

    // AppendKub calls these in a fixed order: objects, tracks, links, groups, background,
    // packages, skin weights, camera, group lengths, floor. Each step reads what the earlier ones
    // left in the player.
    void BuildObjects();
    void LoadTracks();
    void LinkNewObjects();
    void AppendGroups();
    void SetBackground();
    void ReadTexturePackages();
    void LoadSkinWeights();
    void SetFirstCamera();
    void SetGroupLengths();
    void MakeInspectionFloor();

    // AppendKub makes an appender only for an entry that exists.
    KUBDATA& Entry()
    {
        // The file entry is looked up anew on every call, so it always follows scene.currentFileId
        // as it stands now.
        KUB_ASSERT(p.scene.currentFileId >= 0 && static_cast<size_t>(p.scene.currentFileId) < p.scene.files.size());
        return p.scene.files[static_cast<size_t>(p.scene.currentFileId)];
    }

    // count is the file's own object count, taken at construction. The slots of this file are base
    // to base+count-1.
    CQenPlyr& p;
    CKub& kub;
    const char* path;
    const uint32_t base;
    const uint32_t count;
    // Only the file that starts an empty table (base 0) counts as first.
    const bool first;

private:
    void GiveSingleKeys(kubObject& o);
    void LinkToRoot(kubObject& o, bool& rootSet);
    void PairWallParts(kubModel& model);
    void ShowBackground(Texture* texture);
    bool BuildFloorModel(kubModel& floor, const _D3DVECTOR& min, const _D3DVECTOR& max);
};

// ---- Objects and tracks -------------------------------------------------------------------------------------------

void KubAppender::BuildObjects()
{
    // Each counter numbers objects within their kind for this file only, while i stays the record
    // position that fixes the slot.
    uint32_t models = 0, lights = 0, cameras = 0, dummies = 0, clones = 0, billboards = 0, bones = 0, skins = 0;
    for (uint32_t i = 0; i < count; ++i) {
        switch (kub.objects[i].kind) {
        case KUB_KIND_MODEL:
            p.AddModel(base, i, models++, kub);
            break;
        case KUB_KIND_LIGHT:
            // Lights belong to the scene's first file; later files keep the node only.
            if (first)
                p.AddLight(base, i, lights++, kub);
            else
                p.AddDummy(base, i, dummies++, kub);
            break;
        case KUB_KIND_CAMERA:
            // Only the first camera record of the first file becomes a camera. A second camera in
            // that file, and every camera in later files, is kept as a dummy node.
            if (first && cameras == 0)
                p.AddCamera(base, i, cameras++, kub);
            else
                p.AddDummy(base, i, dummies++, kub);
            break;
        case KUB_KIND_DUMMY:
            p.AddDummy(base, i, dummies++, kub);
            break;
        case KUB_KIND_CLONE:
            p.AddClone(base, i, clones++, kub);
            break;
        case KUB_KIND_BILLBOARD:
            p.AddBillboard(base, i, billboards++, kub);
            break;
        case KUB_KIND_BONE:
            p.AddBone(base, i, bones++, kub);
            break;
        case KUB_KIND_SKIN:
            p.AddSkin(base, i, skins++, kub);
            break;
        default:
            break; // no object: the slot stays empty
        }
    }
}

void KubAppender::LoadTracks()
{
    for (const KUBKEYFRAMES& record : kub.keyframes) {
        // record.object is relative to the file. Negative values, or values at or past count, are
        // dropped so a file cannot overwrite another file's objects. For example, with base 10 and
        // count 5, object 3 goes to slot 13 and object 5 is skipped.
        if (record.object < 0 || static_cast<uint32_t>(record.object) >= count) continue;
        kubObject* o = p.objects.FindByIndex(static_cast<int32_t>(base + static_cast<uint32_t>(record.object)));
        // A slot stays empty when its record had an unknown kind.
        if (!o) continue;
        // A later record for the same object and channel replaces the earlier track.
        if (CKeyframes* track = TrackOfChannel(*o, record.channel)) *track = record.track;
    }
}

// ---- Links of the new objects -------------------------------------------------------------------------------------

void KubAppender::GiveSingleKeys(kubObject& o)
{
    _D3DVECTOR position, rotation, scale;
    // The local matrix is split into position, rotation and scale. A model then takes its negated
    // centre as position instead of the matrix translation.
    ResolveMatrix(position, rotation, scale, o.localMatrix);
    if (o.kind == KUB_MODEL) position = {-o.centre.x, -o.centre.y, -o.centre.z};
    // Each track is left with exactly one key, replacing anything it held.
    o.positionTrack.keys.assign(1, KeyAtZero(position));
    o.rotationTrack.keys.assign(1, KeyAtZero(rotation));
    o.scaleTrack.keys.assign(1, KeyAtZero(scale));
}

void KubAppender::LinkToRoot(kubObject& o, bool& rootSet)
{
    const int32_t slot = static_cast<int32_t>(o.objectIndex);
    // A top-level object: the first model or clone in slot order becomes the file's root object,
    // and other top-level objects change nothing.
    if (o.parentIndex == -1) {
        // The kind is tested as a bit mask against both kinds at once.
        if (!rootSet && (o.kind & (KUB_MODEL | KUB_CLONE))) {
            Entry().rootObject = slot;
            rootSet = true;
        }
        return;
    }
    kubObject* parent = p.objects.FindByIndex(o.parentIndex);
    if (!parent) return;
    // The parent counts its children, and the child's box parent becomes the object
    // GetParentObject returns for that parent.
    ++parent->hasChildren;
    kubObject* root = p.objects.GetParentObject(parent);
    o.boxParentIndex = static_cast<int32_t>(root->objectIndex);
    // The root keeps one billboard slot, so a later billboard under the same root replaces an
    // earlier one.
    if (o.kind == KUB_BILLBOARD) root->billboardIndex = slot;
}

// A back face "..._b" of a wall is drawn through its partner, the part of the same name without "_b".
void KubAppender::PairWallParts(kubModel& model)
{
    // Only parts whose name contains "wall" or "wl" and ends in "_b" are back faces. For example,
    // "wall3_b" looks for a part named "wall3".
    for (uint32_t a = 0; a < model.attributeCount; ++a) {
        kubAttribute& back = model.attributes[a];
        const std::string name = PartName(back);
        const bool wall = name.find("wall") != std::string::npos || name.find("wl") != std::string::npos;
        // Requiring more than two characters keeps the suffix compare in range and the front name
        // non-empty.
        if (name.size() <= 2 || !wall || name.compare(name.size() - 2, 2, "_b") != 0) continue;
        const std::string front = name.substr(0, name.size() - 2);
        bool paired = false;
        // The search covers only this file's slots, including this model itself. The first model
        // in slot order with a matching part wins, and the outer loop stops once paired.
        for (uint32_t slot = base; slot < p.objects.Size() && !paired; ++slot) {
            kubObject* o = p.objects.objects[slot].get();
            if (!o || o->kind != KUB_MODEL) continue;
            kubModel& partner = *static_cast<kubModel*>(o);
            for (uint32_t b = 0; b < partner.attributeCount; ++b) {
                if (PartName(partner.attributes[b]) != front) continue;
                // The link runs both ways: the back part points at the partner model, and the
                // front part points back at this model and the back part's index.
                back.pairedModel = &partner;
                partner.attributes[b].pairedObject = &model;
                partner.attributes[b].pairedPartIndex = static_cast<int32_t>(a);
                paired = true;
                break;
            }
        }
    }
}

void KubAppender::LinkNewObjects()
{
    // One keyframe record anywhere in the file turns single keys off for every new object,
    // including objects no record names.
    const bool withoutTracks = kub.keyframes.empty();
    // Wall pairing is done only when a renderer exists and reports isRadeon.
    const bool pairWalls = p.renderer && p.renderer->isRadeon();
    for (uint32_t slot = base; slot < p.objects.Size(); ++slot) {
        kubObject* o = p.objects.objects[slot].get();
        if (!o) continue;
        if (const kubModel* shown = ShownModel(*o))
            if (ModelName(*shown) == "openspace") Entry().openSpace = 1;
        if (withoutTracks) GiveSingleKeys(*o);
        // Runs after the single keys are given, so the zero-frame pose sees either the file's
        // tracks or those keys.
        p.CalcZeroFrame(o);
        if (pairWalls && o->kind == KUB_MODEL) PairWallParts(*static_cast<kubModel*>(o));
    }
    // Up every new object's chain at once, so a deep hierarchy costs one pass and not one walk per object; the
    // poses are set, and nothing here changes a link, a pick flag or a matrix.
    {
        // The holder lives until the closing brace, so the hold covers exactly this loop.
        const auto held = p.HoldWorldMatrices();
        bool rootSet = false;
        for (uint32_t slot = base; slot < p.objects.Size(); ++slot) {
            kubObject* o = p.objects.objects[slot].get();
            if (!o) continue;
            if (o->kind == KUB_MODEL)
                static_cast<kubModel*>(o)->pickableInChain = p.objects.IsPickableInChain(o) ? 1 : 0;
            LinkToRoot(*o, rootSet);
        }
    }
    // The scene's light count is pushed only to this file's models and only when it is non-zero;
    // models of earlier files keep theirs.
    if (p.sceneDraw.lightCount != 0)
        for (uint32_t slot = base; slot < p.objects.Size(); ++slot) {
            kubObject* o = p.objects.objects[slot].get();
            if (o && o->kind == KUB_MODEL)
                static_cast<kubModel*>(o)->SetLightCount(static_cast<uint32_t>(p.sceneDraw.lightCount));
        }
}

// ---- Groups -------------------------------------------------------------------------------------------------------

void KubAppender::AppendGroups()
{
    // A file numbers its groups and names its objects from 0; in the player's lists they follow what is loaded.
    const uint64_t groupBase = p.scene.animGroups.size();
    // Worked in 64 bits so adding a file index to the group count cannot wrap. For example, with 3
    // groups loaded and 2 in the file, groupBase is 3 and groupEnd is 5; nextGroup 1 becomes 4,
    // and nextGroup 7 gives 10, which is at least 5, so it becomes UINT32_MAX.
    const uint64_t groupEnd = groupBase + kub.animGroups.size();
    p.scene.animGroups.reserve(groupEnd);
    for (const ANIMGROUP& fileGroup : kub.animGroups) {
        ANIMGROUP group = fileGroup;
        for (ANIMGROUPELEM& e : group.elements) {
            e.objectIndex += base;
            // A chain into no group of the file chains nowhere: the index is put past every group.
            e.nextGroup =
                groupBase + e.nextGroup < groupEnd ? static_cast<uint32_t>(groupBase + e.nextGroup) : UINT32_MAX;
        }
        // Groups are appended in file order, so file group g lands at groupBase + g, matching the
        // remapped nextGroup values.
        p.scene.animGroups.push_back(std::move(group));
    }
}

// Recomputed over every group in the scene, not only the new ones, and the hot-key group is reset
// before the scan.
void KubAppender::SetGroupLengths()
{
    p.anim.hotKeyGroup = -1;
    uint32_t longest = 0;
    for (size_t g = 0; g < p.scene.animGroups.size(); ++g) {
        ANIMGROUP& group = p.scene.animGroups[g];
        group.length = 0;
        group.animatesCamera = 0;
        for (ANIMGROUPELEM& e : group.elements) {
            // The length is the absolute frame span, so a reversed element counts too. For
            // example, start 40 and end 10 give 30.
            e.length = e.endFrame > e.startFrame ? e.endFrame - e.startFrame : e.startFrame - e.endFrame;
            if (e.length > group.length) group.length = e.length;
            const kubObject* o = p.objects.FindByIndex(static_cast<int32_t>(e.objectIndex));
            // A group animates the camera when any element's slot holds a camera object.
            if (o && o->kind == KUB_CAMERA) group.animatesCamera = 1;
        }
        // The first camera group is taken even at length 0, and after that only a strictly longer
        // one replaces it. With camera groups of lengths 50, 80 and 80 at indices 0, 2 and 3,
        // index 2 wins.
        if (group.animatesCamera && (p.anim.hotKeyGroup == -1 || group.length > longest)) {
            p.anim.hotKeyGroup = static_cast<int32_t>(g);
            longest = group.length;
        }
    }
}

// ---- Background and packages --------------------------------------------------------------------------------------

void KubAppender::ShowBackground(Texture* texture)
{
    if (!p.renderer) return;
    // The texture is named to the renderer first; a one-to-one texture then also gets the UV
    // window from CalcBgUV.
    p.renderer->background(texture->CurrentName());
    if (!texture->oneToOne) return;
    float uLow, vLow, uHigh, vHigh;
    p.CalcBgUV(texture, uLow, vLow, uHigh, vHigh);
    p.renderer->sethdbguv(uLow, vLow, uHigh, vHigh);
}

void KubAppender::SetBackground()
{
    const std::string image = RecordText(kub.backgroundImage, sizeof kub.backgroundImage);
    // The image is used only when bit 0 of the flags is clear and a name is given. Otherwise the
    // file's colour is the background.
    if ((kub.backgroundFlags & 1) == 0 && !image.empty()) {
        Texture* texture = p.textures.Add(SceneName(p.load.sceneDirectory, image).c_str(), false);
        // If the texture cannot be added, the function returns without setting the colour either.
        if (!texture) return;
        p.sceneDraw.bkImage = p.sceneDraw.fileBkImage = texture;
        texture->linear = (p.display.renderinghint & 0x400) == 0;
        if ((p.display.renderinghint & 0x800) && p.renderer && p.renderer->hasEdgeClamp()) texture->oneToOne = true;
        // Created and shown here only when not yet loaded and the load is local. Otherwise
        // ReadTexturePackages shows it later, once it has a current name.
        if (!texture->loaded && p.load.localLoad) {
            p.textures.Create(texture, (p.display.renderinghint & 0x8) != 0);
            ShowBackground(texture);
        }
        return;
    }
    // Both the current and the file's background colour are set, so the file colour stays
    // available after the current one changes.
    p.display.bkColor = p.display.fileBkColor = kub.backgroundColour;
    if (p.renderer)
        p.renderer->background(GetRed(kub.backgroundColour), GetGreen(kub.backgroundColour),
                               GetBlue(kub.backgroundColour));
}

void KubAppender::ReadTexturePackages()
{
    // Without a local load, nothing is read and packagePath stays as it was.
    if (!p.load.localLoad) return;
    std::string package = Entry().packageName;
    if (package.empty()) {
        // With no package named, the last four characters of the path are replaced. For example,
        // "room.kub" gives "room.zup", and a path shorter than four characters becomes just
        // ".zup".
        const std::string file = path;
        package = file.substr(0, file.size() >= 4 ? file.size() - 4 : 0) + ".zup";
    }
    Entry().packagePath = package;
    const bool halfSize = (p.display.renderinghint & 0x8) != 0;
    p.textures.LoadZUP(package, halfSize);
    // For a later file, the main package is loaded once if any texture in the whole list, from any
    // file, is still unloaded after this file's package.
    if (!first)
        for (const Texture* t = p.textures.textures; t; t = t->next)
            if (!t->loaded) {
                p.textures.LoadMainZUP(halfSize);
                break;
            }
    // The background is shown again here because the packages may have just supplied its image.
    if (p.sceneDraw.bkImage && p.sceneDraw.bkImage->CurrentName() != 0) ShowBackground(p.sceneDraw.bkImage);
}

// ---- Skin weights -------------------------------------------------------------------------------------------------

void KubAppender::LoadSkinWeights()
{
    for (const KUBBDAT& block : kub.skinWeights) {
        if (block.entries.empty()) continue;
        // The block's model index is relative to the file and goes through the same FileSlot
        // mapping as the bone indices below.
        const int32_t slot = FileSlot(base, block.model, count);
        kubObject* o = slot == -1 ? nullptr : p.objects.FindByIndex(slot);
        if (!o || o->kind != KUB_MODEL) continue;
        kubModel& model = *static_cast<kubModel*>(o);
        // A block must hold exactly one entry per vertex; otherwise the model is left unskinned.
        if (model.vertexCount != block.entries.size()) continue;
        // An allocation failure skips only this model; the other blocks are still read.
        std::unique_ptr<KUBSKINDATA[]> data(new (std::nothrow) KUBSKINDATA[model.vertexCount]);
        if (!data) continue;
        for (uint32_t v = 0; v < model.vertexCount; ++v) {
            const KUBSKINDATA& in = block.entries[v];
            for (int k = 0; k < 3; ++k) {
                // A slot naming no object of this file is empty, so a file cannot reach another file's objects.
                data[v].skin[k] = in.skin[k] == -1 ? -1 : FileSlot(base, in.skin[k], count);
                data[v].weight[k] = in.weight[k];
            }
        }
        // Any earlier skin data of the model is replaced, and the three weights per vertex are
        // copied unchanged.
        model.skinData = std::move(data);
        model.skinned = 1;
    }
}

// ---- First file: camera and heights -------------------------------------------------------------------------------

void KubAppender::SetFirstCamera()
{
    _D3DVECTOR min, max;
    p.GetSceneBox(min, max);
    // A file without geometry gives an empty box; the heights and camera then start from the origin.
    if (IsEmptyBox(min, max)) min = max = {0, 0, 0};

    // The fall speed scales with scene height. For example, a height of 2000 with gravity 9.8
    // gives 19.6.
    p.nav.fallSpeed = (max.y - min.y) * p.nav.gravity * 0.001f;
    p.camera.floorHeight = min.y;
    p.camera.ceilingHeight = max.y;
    if (p.renderer) p.renderer->setFloorCeiling(min.y, max.y);

    // With no initial camera given, the first camera object's world transform is used. Without
    // one, the camera sits at the box centre in x and y, on the box's near z face.
    if (!p.nav.initCamSet) {
        const _D3DVECTOR centre{(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
        if (kubObject* camera = p.objects.Start(KUB_CAMERA)) {
            p.GetWorldTransform(p.camera.cameraMatrix, camera);
            p.camera.cameraPosition = {p.camera.cameraMatrix._41, p.camera.cameraMatrix._42, p.camera.cameraMatrix._43};
        } else {
            p.camera.cameraPosition = {centre.x, centre.y, min.z};
            D3DXMatrixTranslation(&p.camera.cameraMatrix, p.camera.cameraPosition.x, p.camera.cameraPosition.y,
                                  p.camera.cameraPosition.z);
        }
        // The view matrix is always the inverse of the camera matrix, whichever branch set it.
        InvertMatrix(p.camera.viewMatrix, p.camera.cameraMatrix);
        p.SetViewMatrix(p.camera.viewMatrix);
        p.LookAtCameraTarget();
        // In walkthrough mode 5 with view mode -1, the orbit distance is the horizontal distance
        // from camera to box centre. For example, a camera at (0,0,-300) with centre (0,0,0) gives
        // 300. The orbit centre is that far along the camera's local z.
        if (p.nav.walkthroughmode == 5 && p.view.viewMode == -1) {
            const float dx = p.camera.cameraPosition.x - centre.x, dz = p.camera.cameraPosition.z - centre.z;
            p.view.orbitDistance = std::sqrt(dx * dx + dz * dz);
            TransformVector(p.view.orbitCenter, _D3DVECTOR{0, 0, p.view.orbitDistance}, p.camera.cameraMatrix);
            p.view.homeOrbitCenter = p.view.orbitCenter;
            p.view.homeOrbitDistance = p.view.orbitDistance;
        }
    } else {
        p.SetInitCamParam(p.nav.initcamlatitude, p.nav.initcamlongitude, p.nav.initcamscale);
    }
    // The saved and home values are taken after either branch, so Home returns to the camera as
    // set here.
    p.camera.savedCameraMatrix = p.camera.cameraMatrix;
    p.view.homeCameraPosition = p.camera.cameraPosition;
    p.view.homeCameraRotation = p.camera.cameraRotation;
}

// ---- Inspection floor ---------------------------------------------------------------------------------------------

// A reflective floor plane under the scene for the inspection view: two faces over four vertices at floor height,
// four times as wide as the scene, with the floor texture repeated every 148 units and the light map once.
bool KubAppender::BuildFloorModel(kubModel& floor, const _D3DVECTOR& min, const _D3DVECTOR& max)
{
    // For example, a scene 100 wide and 50 deep gives size 400, a half-width of 200 times
    // unitScale, and about 2.7 texture repeats. unitScale scales the plane but not the repeat
    // count.
    const float size = 4 * std::max(max.x - min.x, max.z - min.z);
    const float h = size / 2 * p.scene.unitScale, t = size / 148;
    const float cx = (min.x + max.x) / 2, cz = (min.z + max.z) / 2, y = min.y;
    if (!floor.Create(1, 4, nullptr)) return false;
    // a and b lie on the +z edge and c and d on the -z edge, with a and d at -x.
    const _D3DVECTOR a{cx - h, y, cz + h}, b{cx + h, y, cz + h}, c{cx + h, y, cz - h}, d{cx - h, y, cz - h};
    floor.vertices[0] = a, floor.vertices[1] = b, floor.vertices[2] = c, floor.vertices[3] = d;

    std::unique_ptr<INDEX[]> corners(new (std::nothrow) INDEX[6]);
    if (!corners) return false;
    struct Corner {
        uint32_t vertex;
        TDLUV base, lightMap;
    };
    // The two triangles are 0,1,3 and 2,3,1. The base UV runs 0 to t, and the light map runs 0 to
    // 1 once over the plane.
    const Corner layout[6] = {{0, {0, t}, {0, 1}}, {1, {t, t}, {1, 1}}, {3, {0, 0}, {0, 0}},
                              {2, {t, 0}, {1, 0}}, {3, {0, 0}, {0, 0}}, {1, {t, t}, {1, 1}}};
    const float faceNormal[3] = {0, 1, 0}; // one component in each corner of a face
    for (int i = 0; i < 6; ++i) {
        corners[i].vertex = layout[i].vertex;
        corners[i].baseUV = layout[i].base;
        corners[i].lightMapUV = layout[i].lightMap;
        corners[i].normal = {0, 1, 0};
        corners[i].faceNormalComponent = faceNormal[i % 3];
    }
    try {
        // make_shared can throw, and then the floor is reported as failed. corners is moved into
        // the list here and is empty afterwards.
        floor.attributes[0].displayList = std::make_shared<DISPLAYLIST>(4, floor.vertices.get(), 6, std::move(corners));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Adjacency reads the display list's own corners because the local pointer was moved away
    // above.
    SetAdjacency(floor.vertices.get(), 4, floor.attributes[0].displayList->corners.get(), 6);

    kubAttribute& part = floor.attributes[0];
    std::strncpy(part.name, "dummyfloor", sizeof part.name - 1);
    part.mirror = 1;
    part.reflectionType = 3;
    // floorref is a percentage; for example, 50 gives a reflection of 0.5.
    part.reflection = static_cast<float>(p.room.floorref) / 100.0f;
    p.CreateTexture(&part, Texture::Base, p.room.floortex.c_str());
    p.CreateTexture(&part, Texture::LightMap, p.room.floorlig.c_str());
    // Part and model share one flat box at floor height.
    part.boxMin = floor.boxMin = {cx - h, y, cz - h};
    part.boxMax = floor.boxMax = {cx + h, y, cz + h};
    return true;
}

void KubAppender::MakeInspectionFloor()
{
    _D3DVECTOR min, max;
    p.GetSceneBox(min, max);
    if (IsEmptyBox(min, max)) min = max = {0, 0, 0};
    // The inspection centre, box and radius are set even when no floor is built; an empty scene
    // uses the origin.
    p.camera.inspectionCenter = {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    p.camera.inspectionBoxMin = min;
    p.camera.inspectionBoxMax = max;
    p.camera.inspectionRadius = p.GetSphereRadius(p.camera.inspectionCenter);

    // No floor texture means no floor. A table already at the slot limit also gets none.
    if (p.room.floortex.empty() || p.objects.Size() >= static_cast<uint32_t>(INT32_MAX)) return;
    // The table grows by exactly one slot for the floor, after the file's own slots.
    if (!p.objects.ReAllocate(p.objects.Size() + 1)) return;
    p.objects.nextSlot = p.objects.Size() - 1; // the new last slot, past slots the file left empty
    kubModel* floor = p.objects.AddModel(0, -1);
    std::strncpy(floor->name, "dummyfloor", sizeof floor->name - 1);
    floor->objectName = "dummyfloor";
    // The floor can never be picked, on its own or through a chain.
    floor->pickable = floor->pickableInChain = 0;
    // If building fails, the object keeps its slot and Cleanup3D is called on it. Its zero frame
    // is still computed.
    if (!BuildFloorModel(*floor, min, max)) floor->Cleanup3D();
    p.CalcZeroFrame(floor);
}

} // namespace

void CQenPlyr::ReallocateSortBuffer()
{
    // Swapping with an empty vector releases the old storage, not just its contents.
    std::vector<uint8_t>().swap(sceneDraw.sortBuffer);
    sceneDraw.sortBufferSize = 0;
    uint64_t parts = 0;
    // Parts are counted over the whole table, so each clone adds its source's parts again. For
    // example, three 4-part models and one clone of a 4-part model give 16 records.
    for (uint32_t slot = 0; slot < objects.Size(); ++slot)
        if (const kubObject* o = objects.objects[slot].get())
            if (const kubModel* model = ShownModel(*o)) parts += model->attributeCount;
    // With no parts, the buffer stays empty.
    if (parts == 0) return;
    try {
        // One zeroed DepthRecord per part.
        sceneDraw.sortBuffer.assign(parts * sizeof(DepthRecord), 0);
    } catch (const std::exception&) {
        std::vector<uint8_t>().swap(sceneDraw.sortBuffer); // no sorted drawing rather than no scene
    }
}

// ---- The append ---------------------------------------------------------------------------------------------------

int32_t CQenPlyr::AppendKub(const char* path)
{
    // Needs a path and a current file entry; otherwise nothing changes.
    if (!path || scene.currentFileId < 0 || static_cast<size_t>(scene.currentFileId) >= scene.files.size())
        return KUB_FAILED;
    const std::string fileName = GetFileNameString(scene.files[static_cast<size_t>(scene.currentFileId)].fileName);
    // For these two file names, the path is not read at all: the wall object is exchanged and the
    // call reports success.
    if (fileName == "dwall.kub" || fileName == "furn_dwall.kub") {
        ExchangeToWallObject();
        return KUB_OK;
    }

    CKub kub;
    // The budget is checked against the current table before any state changes.
    if (kub.Load(path) != KUB_OK || !FitsSceneBudget(load.sceneBudget, objects, kub)) return KUB_FAILED;
    // Slot numbers are 32-bit signed; a file that would not fit, or a table that cannot grow, changes nothing.
    const uint64_t end = uint64_t(objects.Size()) + kub.objects.size();
    // For example, 100 slots plus a 50-object file gives an end of 150, which is accepted.
    if (end >= uint64_t(INT32_MAX)) return KUB_FAILED;
    const uint32_t base = objects.Size();
    // Move mode is decided from the table size before it grows, and only when more than three
    // slots were already in use.
    const bool moveMode = editing.clickmodechange && editing.translationmode == 0 && base > 3;
    // A failed growth returns before any player state has changed.
    if (!objects.ReAllocate(static_cast<uint32_t>(end))) return KUB_FAILED;

    KubAppender a(*this, kub, path, base);
    // Move mode is switched on only after growth succeeds, setting both the current and the
    // previous mode.
    if (moveMode) editing.translationmode = editing.prevTranslationMode = 1;
    if (renderer) renderer->setCurrent(0);
    // Only the first file loads the environment map and, in inspection mode, resets the
    // quaternion, camera object matrix and inspection centre.
    if (a.first) {
        LoadEnvironmentMap(RecordText(kub.environmentMapName, sizeof kub.environmentMapName).c_str());
        if (nav.inspectionmode) {
            view.cameraQuaternion = {0, 0, 0, 1};
            camera.cameraObject.localMatrix = IDENTITYMATRIX;
            camera.inspectionCenter = {0, 0, 0};
        }
    }

    // Objects must exist before tracks land on them, and tracks must be in place before
    // LinkNewObjects decides on single keys and zero frames.
    a.BuildObjects();
    a.LoadTracks();
    a.LinkNewObjects();
    a.AppendGroups();
    // Only the first file, and only one with render settings, sets the background.
    if (a.first && kub.hasRender) a.SetBackground();
    if (renderer) renderer->splash(0);
    a.Entry().firstObject = static_cast<int32_t>(a.base);
    // The range counts every record of the file, including slots left empty.
    a.Entry().objectCount = static_cast<int32_t>(a.count);
    // Runs after the entry fields are set and reads the entry's package name.
    a.ReadTexturePackages();
    // A file with routes never has its airc data added.
    if (kub.hasRoutes)
        AddRtes(a.base, a.count, 0, kub);
    else if (kub.hasAirc)
        AddAirc(a.base, a.count, 0, kub);

    // Scaling runs on the new slots before skin weights, bone preprocessing and the camera setup
    // read them.
    ScaleTheScene(a.base);
    a.LoadSkinWeights();
    ComputeSkinInverseTransforms(a.base);
    PreprocessBoneData(a.base);

    // Heights and camera come only from the first file.
    if (a.first) a.SetFirstCamera();
    // Marked by a substring of the entry's file name; nothing here clears the flag.
    if (a.Entry().fileName.find("hanenmado") != std::string::npos) a.Entry().hanenmado = 1;
    MoveToCamera();
    // Pending metadata goes to the selection once and is then cleared, unless the add is a
    // placement.
    if (!load.addingWithPlacement && !placement.pendingMetadata.empty()) {
        SetMetaData(edit.selected, placement.pendingMetadata);
        placement.pendingMetadata.clear();
    }

    {
        // World matrices of the new objects are refreshed under one hold.
        const auto held = HoldWorldMatrices();
        for (uint32_t slot = a.base; slot < objects.Size(); ++slot)
            if (kubObject* o = objects.objects[slot].get()) {
                _D3DMATRIX world;
                GetWorldTransform(world, o); // refreshes the object's worldMatrix
            }
    }
    // Bone vertices are transformed after the hold ends, using the worldMatrix each object just
    // received.
    for (uint32_t slot = a.base; slot < objects.Size(); ++slot) {
        kubObject* o = objects.objects[slot].get();
        if (o && o->kind == KUB_MODEL) static_cast<kubModel*>(o)->transformBoneVertices(objects, o->worldMatrix);
    }

    if (a.first) {
        playlist.Clear();
        // The file's load group is kept as a 16-bit value, and -1 means no group plays at load.
        load.autoPlayGroup = static_cast<int16_t>(kub.loadAnimGroup);
        if (load.autoPlayGroup != -1) AddAnimationGroup(load.autoPlayGroup, 0, 0);
        if (!kub.loadSound.empty()) {
            load.sceneSoundUrl = SceneName(load.sceneDirectory, kub.loadSound);
            if (load.localLoad) PlaySoundFile(load.sceneSoundUrl.c_str());
        }
    }
    // Runs after the group list has grown, since growth can move the vector's elements.
    playlist.Repoint(scene.animGroups);
    // Must follow AppendGroups so new elements have lengths and camera flags; it covers all
    // groups.
    a.SetGroupLengths();
    // The floor is added only for the first file in inspection mode, after the camera and groups
    // are set.
    if (a.first && nav.inspectionmode) a.MakeInspectionFloor();
    RecalcBoundingBox(scene.currentFileId);

    // When adding, one add command is recorded per new object, in slot order.
    if (edit.addingObject)
        for (uint32_t slot = a.base; slot < objects.Size(); ++slot)
            if (kubObject* o = objects.objects[slot].get()) operations.addAddRemoveCommand(o, true, false);
    // Loading ends measuring. The panel state changes only when bit 4 of extraui is set.
    if (edit.measuring) {
        edit.measuring = 0;
        if (overlay.extraui & 4) controlPanel.SetState(7, 0);
    }
    // Resized over the whole table, so it also counts the floor and earlier files.
    ReallocateSortBuffer();
    scene.sceneLoaded = load.sceneAppended = 1;
    return KUB_OK;
}
