// Lights, the camera, plain nodes, clones, bones, skins and billboards from a scene file's object records.
//
// Sections: slots and record fields shared by the builders | lights | camera | plain nodes, clones, bones and skins |
// billboards
#include "SceneRecords.h"

#include "Color.h"
#include "KubMath.h"
#include "PathUtil.h"
#include "SceneObject.h"
#include "ThreeDLib.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

// ---- Slots and record fields ---------------------------------------------------------------------------------------

bool ClaimSlot(kubObjectManager& table, uint64_t slot)
{
    // A slot is refused when it lies outside the table, behind nextSlot, or already holds an
    // object. On success nextSlot moves up to it and never back, so claims within a load come in
    // rising slot order.
    if (slot >= table.Size() || slot < table.nextSlot || table.objects[slot]) return false;
    // Records without an object leave their slots empty, so the next slot may have to skip ahead.
    table.nextSlot = static_cast<uint32_t>(slot);
    return true;
}

int32_t FileSlot(uint32_t base, int64_t index, std::size_t objectCount)
{
    // Turns an index into the file's object list into a player slot, or -1 when the index names no
    // object. Example: base 100 and index 5 give slot 105; index -1, or an index equal to
    // objectCount, gives -1.
    if (index < 0 || uint64_t(index) >= objectCount) return -1;
    // The sum is taken in 64 bits so a large base cannot wrap. A slot past INT32_MAX also gives
    // -1, because slots are signed.
    const uint64_t slot = uint64_t(base) + uint64_t(index);
    return slot <= uint64_t(INT32_MAX) ? static_cast<int32_t>(slot) : -1;
}

kubModel* ModelInSlot(const kubObjectManager& table, int32_t slot)
{
    // Null when FindByIndex gives null or an object that is not a kubModel.
    return dynamic_cast<kubModel*>(table.FindByIndex(slot));
}

std::string RecordText(const char* field, std::size_t size)
{
    // strnlen stops at the terminator or at size, so a field filled to its end without a
    // terminator still yields all size characters.
    return std::string(field, strnlen(field, size));
}

float SaturatedFloat(double value)
{
    // Converting a double outside float range is undefined, so such a value becomes an infinity of
    // the same sign instead. NaN fails both tests and is converted as it is.
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

void SetLinkFields(kubObject& object, uint32_t base, uint32_t objectIndex, const CKub& kub)
{
    // The parent goes through FileSlot, so a parent index outside this file's objects leaves
    // parentIndex at -1.
    object.fileMatrix = kub.Cancel(objectIndex);
    object.parentIndex = FileSlot(base, kub.objects[objectIndex].parent, kub.objects.size());
}

namespace
{

// The node fields of a record taken as it stands: centre and object matrix besides the links.
void SetNodeFields(kubObject& object, uint32_t base, uint32_t objectIndex, const CKub& kub)
{
    object.centre = kub.objects[objectIndex].centre;
    object.localMatrix = kub.Transform(objectIndex);
    SetLinkFields(object, base, objectIndex, kub);
}

// A new node of a kind whose own record is entry recordIndex of records, with the node fields of its object record;
// null when either record or the slot is not there.
template <class T, class Records>
T* NewNode(CQenPlyr& player, uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub,
           const Records& records, T* (kubObjectManager::*factory)(int32_t, int32_t))
{
    // The kind's record is checked before any object is made, so a bad recordIndex creates
    // nothing.
    if (recordIndex >= records.size()) return nullptr;
    T* object = NewRecordObject(player, base, objectIndex, kub, factory);
    if (object) SetNodeFields(*object, base, objectIndex, kub);
    return object;
}

} // namespace

// ---- Lights --------------------------------------------------------------------------------------------------------

namespace
{

float ShadowDensity(uint8_t percent)
{
    // Both 0 and 255 select the default density 0.4; any other value is a percent. Example: 60
    // gives 0.6, while 255 gives 0.4 rather than 2.55.
    return percent == 0 || percent == 255 ? 0.4f : float(percent) / 100.0f;
}

void SetAttenuation(kubLight& light, const KUBLIGHT& r, const CKub& kub)
{
    float constant = 1.0f;
    float quadratic = 0.0f;
    // There are three attenuation rules. Version 2.0 files fade by range, so range 10 gives
    // quadratic 4/100 = 0.04. Files without keyframes, or of a version above 1, use an exponent.
    // Any other file gets a fixed quadratic term.
    if (kub.version == 2 && kub.subversion == 0) {
        // A range of 0 (or one whose square vanishes) means the light does not fade.
        const float rangeSquared = r.range * r.range;
        if (rangeSquared > 0) quadratic = 4.0f / rangeSquared;
    } else if (kub.hasKeyframes == 0 || kub.version > 1) {
        if (r.attenuation != 0) {
            constant = 1.0e-7f;
            // The growth is computed in double and saturated. Example: attenuation 10 gives 1.1^10
            // × 1e-5 ≈ 2.59e-5. A very large exponent becomes infinity instead of an undefined
            // conversion. An attenuation of 0 keeps the constant 1 with no fade.
            quadratic = SaturatedFloat(std::pow(double(1.1f), double(r.attenuation)) * 1.0e-5);
        }
    } else {
        quadratic = 3.8146973e-6f;
    }
    light.constantAttenuation = constant;
    // No rule uses a linear term.
    light.linearAttenuation = 0.0f;
    light.quadraticAttenuation = quadratic;
}

// -0.3 / ln(cos h) for the mean half angle h of the hot spot and the fall-off cone, kept inside the range OpenGL
// accepts for a spot exponent.
float SpotExponent(float hotspot, float falloff)
{
    // Example: hotspot 40 and fall-off 60 give half angles of 20° and 30°, so h = 25°. Then ln(cos
    // 25°) ≈ -0.0984, and the exponent is about 3.05.
    const double pi = 3.141592653589793;
    const float hotHalf = static_cast<float>(hotspot * pi / 180.0 * 0.5);
    const float fallHalf = static_cast<float>(falloff * pi / 180.0 * 0.5);
    const float h = (hotHalf + fallHalf) * 0.5f;
    const double lnCos = std::log(double(std::cos(h)));
    // A mean cone angle beyond 180 degrees gives a negative cosine, whose log is NaN; such a spot
    // gets exponent 0.
    if (std::isnan(lnCos)) return 0.0f;
    if (lnCos == 0) return 128.0f; // a cone too narrow for the formula: as sharp as OpenGL allows
    return static_cast<float>(std::clamp(-0.3 / lnCos, 0.0, 128.0));
}

} // namespace

void CQenPlyr::AddLight(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub)
{
    // The light record is checked before the object is made, so a bad index adds no light.
    if (recordIndex >= kub.lights.size()) return;
    kubLight* light = NewRecordObject(*this, base, objectIndex, kub, &kubObjectManager::AddLight);
    if (!light) return;
    const KUBLIGHT& r = kub.lights[recordIndex];

    CopyToSlot(light->lightName, sizeof light->lightName,
               RecordText(kub.objects[objectIndex].name, sizeof kub.objects[objectIndex].name).c_str());
    SetLinkFields(*light, base, objectIndex, kub);
    if (r.castShadow != 0) {
        light->castShadow = 1;
        // Only shadow-casting directional lights are counted in sceneDraw.lightCount. Other types
        // get the flag without being counted.
        if (r.type == kubLight::LightDirectional) ++sceneDraw.lightCount;
    }
    light->shadowDensity = ShadowDensity(r.shadowDensity);
    light->targetIndex = FileSlot(base, r.target, kub.objects.size());
    light->ComputeTransform(r.position, r.rotation, 1.0f);
    light->lightType = r.type;

    // Intensity scales each colour channel, and alpha stays 1. baseColour and colour both start
    // from the same scaled value.
    const float colour[4] = {GetRed(r.colour) * r.intensity, GetGreen(r.colour) * r.intensity,
                             GetBlue(r.colour) * r.intensity, 1.0f};
    std::memcpy(light->baseColour, colour, sizeof colour);
    std::memcpy(light->colour, colour, sizeof colour);

    SetAttenuation(*light, r, kub);
    if (light->lightType == kubLight::LightSpot) {
        // The cutoff takes half the fall-off angle, the same halving SpotExponent applies.
        light->spotCutoff = r.falloff * 0.5f;
        light->spotExponent = SpotExponent(r.hotspot, r.falloff);
    }
}

// ---- Camera --------------------------------------------------------------------------------------------------------

void CQenPlyr::AddCamera(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub)
{
    if (recordIndex >= kub.cameras.size()) return;
    kubCamera* sceneCamera = NewRecordObject(*this, base, objectIndex, kub, &kubObjectManager::AddCamera);
    if (!sceneCamera) return;
    const KUBCAMERA& r = kub.cameras[recordIndex];

    // Every camera record overwrites the player's view, so the last camera added sets it. The
    // rotation is read in degrees and applied before the translation. The view matrix is the
    // inverse of the camera's placement.
    camera.cameraPosition = r.position;
    camera.cameraRotation = r.rotation;
    _D3DMATRIX rotationMatrix;
    _D3DMATRIX translation;
    D3DUtil_SetRotateXYZMatrix(rotationMatrix, camera.cameraRotation, 0.017453292f);
    D3DXMatrixTranslation(&translation, camera.cameraPosition.x, camera.cameraPosition.y, camera.cameraPosition.z);
    MultiplyMatrix(camera.cameraMatrix, rotationMatrix, translation);
    _D3DMATRIX inverse;
    InvertMatrix(inverse, camera.cameraMatrix);
    SetViewMatrix(inverse);

    if (r.lens > 0) {
        // A lens value gives a full view angle of atan(2 / lens) in degrees. Example: lens 2 gives
        // atan(1), which is 45°. A lens of zero, a negative lens or NaN leaves the current angle
        // as it is.
        nav.projectionAngle = std::atan(2.0f / r.lens) * 180.0f / 3.1415927f;
        if (renderer) renderer->setViewAngle(nav.projectionAngle);
    }

    SetLinkFields(*sceneCamera, base, objectIndex, kub);
    // The camera node takes the view's placement matrix rather than kub.Transform, which
    // SetNodeFields would use.
    sceneCamera->localMatrix = camera.cameraMatrix;
    sceneCamera->targetIndex = FileSlot(base, r.target, kub.objects.size());
}

// ---- Plain nodes, clones, bones and skins --------------------------------------------------------------------------

void CQenPlyr::AddDummy(uint32_t base, uint32_t objectIndex, uint32_t, const CKub& kub)
{
    // A dummy has no record of its own, so the record index is ignored.
    if (kubObject* dummy = NewRecordObject(*this, base, objectIndex, kub, &kubObjectManager::AddDummy))
        SetNodeFields(*dummy, base, objectIndex, kub);
}

void CQenPlyr::AddClone(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub)
{
    kubClone* clone =
        NewNode(*this, base, objectIndex, recordIndex, kub, kub.cloneSources, &kubObjectManager::AddClone);
    if (!clone) return;
    // The source must be a model built before the clone; anything else leaves the clone without one.
    kubModel* source = ModelInSlot(objects, FileSlot(base, kub.cloneSources[recordIndex], kub.objects.size()));
    if (!source) return;
    clone->source = source;
    // The clone copies the source's box as it stands at this moment.
    clone->boxMin = source->boxMin;
    clone->boxMax = source->boxMax;
}

namespace
{

void CopyInfluences(kubBone& bone, const KUBBONE& r)
{
    // n is the smallest of the declared count and the three list lengths, so no copy reads past a
    // list. Example: count 10 with lists of 8, 10 and 10 copies 8 entries.
    const std::size_t n = std::min({std::size_t(r.influenceCount), r.influenceOriginal.size(),
                                    r.influencePositions.size(), r.influenceVertices.size()});
    // All three arrays are allocated before any bone field is replaced. If an allocation throws,
    // the handler clears all three fields together.
    try {
        auto original = std::make_unique<_D3DVECTOR[]>(n);
        auto positions = std::make_unique<_D3DVECTOR[]>(n);
        auto vertices = std::make_unique<uint32_t[]>(n);
        std::copy_n(r.influenceOriginal.begin(), n, original.get());
        std::copy_n(r.influencePositions.begin(), n, positions.get());
        std::copy_n(r.influenceVertices.begin(), n, vertices.get());
        bone.influenceOriginal = std::move(original);
        bone.influencePositions = std::move(positions);
        bone.influenceVertices = std::move(vertices);
        bone.influenceCount = static_cast<uint32_t>(n);
    } catch (const std::bad_alloc&) {
        // The bone stays, without influences.
        bone.influenceOriginal.reset();
        bone.influencePositions.reset();
        bone.influenceVertices.reset();
        bone.influenceCount = 0;
    }
}

} // namespace

void CQenPlyr::AddBone(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub)
{
    kubBone* bone = NewNode(*this, base, objectIndex, recordIndex, kub, kub.bones, &kubObjectManager::AddBone);
    if (!bone) return;
    const KUBBONE& r = kub.bones[recordIndex];
    // A model that has bones is marked with boneCount 1; further bones on the same model leave it
    // at 1.
    if (kubModel* model = ModelInSlot(objects, FileSlot(base, r.model, kub.objects.size()))) {
        bone->model = model;
        model->boneCount = 1;
    }
    bone->falloff = r.falloff;
    bone->rotateX90 = r.rotateX90;
    // Only the z size comes from the record.
    bone->size.z = r.sizeZ;
    bone->restRotation = r.restRotation;
    CopyInfluences(*bone, r);
}

void CQenPlyr::AddSkin(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub)
{
    kubSkin* skin = NewNode(*this, base, objectIndex, recordIndex, kub, kub.skins, &kubObjectManager::AddSkin);
    if (!skin) return;
    const KUBSKIN& r = kub.skins[recordIndex];
    // A model index that names no model in this file leaves skin->model null.
    skin->model = ModelInSlot(objects, FileSlot(base, r.model, kub.objects.size()));
    std::copy(std::begin(r.skinValues), std::end(r.skinValues), skin->skinValues);
}

// ---- Billboards ----------------------------------------------------------------------------------------------------

void CQenPlyr::AddBillboard(uint32_t base, uint32_t objectIndex, uint32_t recordIndex, const CKub& kub)
{
    kubBillboard* billboard =
        NewNode(*this, base, objectIndex, recordIndex, kub, kub.billboards, &kubObjectManager::AddBillboard);
    if (!billboard) return;

    const char* name = kub.billboards[recordIndex].name;
    // sizeof here reads only the field's size, so indexing entry 0 touches no record.
    const std::string path =
        MakeAbsolutePathString(load.sceneDirectory, RecordText(name, sizeof kub.billboards[0].name));
    if (path.empty()) return; // no image named
    Texture* texture = textures.Add(path.c_str(), false);
    billboard->texture = texture;
    billboard->originalTexture = texture;
    // As for material textures, the image is created at once only on a local load and only if not
    // already loaded; bit 8 of renderinghint is passed to Create.
    if (texture && !texture->loaded && load.localLoad) textures.Create(texture, (display.renderinghint & 0x8) != 0);
}
