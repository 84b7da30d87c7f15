// Models from a scene file's object and mesh records: vertices (or those of an identical model loaded before),
// material parts with their face corners, normals and texture coordinates, part and model boxes, and the flags
// that drawing, picking and the room features rely on.
//
// Sections: checking the mesh record | geometry sharing | texture coordinates | faces of a part | part flags |
// building a part | model flags and box | AddModel
#include "SceneRecords.h"

#include "Color.h"
#include "KubMath.h"
#include "MeshTopology.h"
#include "SceneObject.h"
#include "TexCoords.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// ---- Checking the mesh record --------------------------------------------------------------------------------------

namespace
{

// The accessors trust the mesh record; this holds it to what they read and write: its ranges inside the file's
// lists, faces on its own vertices, parts of existing materials whose face counts are the faces the accessors
// will hand out, and corner colours for every face when the file has them by face.
bool MeshFits(const CKub& kub, const KUBMESH& mesh)
{
    if (mesh.partMaterials.size() < mesh.partCount || mesh.partFaceCounts.size() < mesh.partCount) return false;
    const uint64_t vertexEnd = uint64_t(mesh.firstVertex) + mesh.vertexCount;
    const uint64_t faceEnd = uint64_t(mesh.firstFace) + mesh.faceCount;
    if (vertexEnd > kub.vertices.size() || faceEnd > kub.faces.size()) return false;
    if ((kub.colourMode == 1 || kub.colourMode == 2) && kub.colours.size() < 3 * faceEnd) return false;
    if (kub.colourMode == 2 && kub.colours2.size() < 3 * faceEnd) return false;

    // Faces are counted for the parts' materials only, sorted, with the last one found kept: a mesh's faces come in
    // runs of one material.
    // Kept between models on a thread: files of many small models check one mesh after another.
    thread_local std::vector<uint32_t> materials;
    thread_local std::vector<uint64_t> facesOfMaterial;
    materials.assign(mesh.partMaterials.begin(), mesh.partMaterials.begin() + mesh.partCount);
    std::sort(materials.begin(), materials.end());
    materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
    facesOfMaterial.assign(materials.size(), 0);
    size_t last = materials.size();
    for (uint64_t f = mesh.firstFace; f < faceEnd; ++f) {
        const KUBPOLY& face = kub.faces[f];
        for (int32_t v : face.v)
            if (v < 0 || uint64_t(v) < mesh.firstVertex || uint64_t(v) >= vertexEnd) return false;
        if (last == materials.size() || materials[last] != face.material) {
            const auto found = std::lower_bound(materials.begin(), materials.end(), face.material);
            if (found == materials.end() || *found != face.material) continue;
            last = size_t(found - materials.begin());
        }
        ++facesOfMaterial[last];
    }
    for (uint32_t j = 0; j < mesh.partCount; ++j) {
        const uint32_t material = mesh.partMaterials[j];
        if (material >= kub.materials.size()) return false;
        const size_t at = size_t(std::lower_bound(materials.begin(), materials.end(), material) - materials.begin());
        if (facesOfMaterial[at] != mesh.partFaceCounts[j]) return false;
    }
    return true;
}

} // namespace

// ---- Geometry sharing ----------------------------------------------------------------------------------------------

namespace
{

// With optimize bit value 2, a model of the same name from an earlier load of the same file lends its vertices and
// display lists. Only a model of the same shape can: the file may have changed between the loads.
kubModel* FindSourceModel(const CQenPlyr& player, uint32_t base, const kubModel& model, const KUBMESH& mesh)
{
    if ((player.display.optimize & 2) == 0) return nullptr;
    if (player.scene.currentFileId < 0 || size_t(player.scene.currentFileId) >= player.scene.files.size())
        return nullptr;
    const std::string& fileName = player.scene.files[size_t(player.scene.currentFileId)].fileName;
    const uint32_t end = std::min(base, player.objects.Size());
    for (uint32_t slot = 0; slot < end; ++slot) {
        auto* candidate = dynamic_cast<kubModel*>(player.objects.objects[slot].get());
        if (!candidate || candidate->fileIndex < 0 || size_t(candidate->fileIndex) >= player.scene.files.size())
            continue;
        if (player.scene.files[size_t(candidate->fileIndex)].fileName != fileName) continue;
        if (std::strncmp(candidate->name, model.name, sizeof model.name) != 0) continue;
        if (candidate->attributeCount == mesh.partCount && candidate->vertexCount == mesh.vertexCount &&
            candidate->attributes)
            return candidate;
    }
    return nullptr;
}

_D3DVECTOR Scaled(const _D3DVECTOR& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

// The box of the shared geometry in file units: the source has been scaled to the scene once already, and this
// model will be scaled by the same step.
float UnscaleFactor(float unitScale)
{
    return unitScale != 0 ? 1.0f / unitScale : 1.0f;
}

} // namespace

// ---- Texture coordinates -------------------------------------------------------------------------------------------

namespace
{

// The corners of one part being built, over the mesh's vertices.
struct PartFaces {
    uint32_t mesh;
    uint32_t part;
    const _D3DVECTOR* vertices; // the mesh's vertices in the reader
    uint32_t vertexCount;
    INDEX* corners; // 3 x faceCount
    uint32_t faceCount;
};

// The map record a material index names, or null for none.
KUBMAP* MapOf(CKub& kub, uint16_t index)
{
    return index != KUB_NONE16 && index < kub.maps.size() ? &kub.maps[index] : nullptr;
}

// Files without keyframes hold their models in scene space: the base map is laid out over the vertices in the
// object's own space, and its centre is moved there with a shift that keeps the picture in place. The map record
// itself changes, so later parts with the same map see the moved centre.
void PlaceInObjectSpace(const CKub& kub, uint32_t objectIndex, KUBMAP& map, const PartFaces& faces)
{
    _D3DMATRIX inverse;
    InvertMatrix(inverse, kub.Transform(objectIndex));
    std::vector<_D3DVECTOR> local(faces.vertices, faces.vertices + faces.vertexCount);
    for (_D3DVECTOR& v : local)
        TransformCoord(v, inverse);
    _D3DVECTOR centre{map.centre[0], map.centre[1], map.centre[2]};
    TransformCoord(centre, inverse);
    map.shiftU += map.centre[0] - centre.x;
    map.shiftV += map.centre[1] - centre.y;
    map.centre[0] = centre.x;
    map.centre[1] = centre.y;
    map.centre[2] = centre.z;
    CalcUV2(map, local.data(), faces.vertexCount, faces.corners, faces.faceCount, 1.0f, TexPairBase);
}

// Base-map coordinates by the file's kind. Answers the per-vertex coordinates that the corners take one by one
// later, or an empty list when the corners have theirs already.
std::vector<TDLUV> PlaceBaseMap(CKub& kub, uint32_t objectIndex, KUBMAP& map, const PartFaces& faces)
{
    std::vector<TDLUV> perVertex;
    if (kub.hasUV) {
        kub.MeshGetUvpOfAttribute(faces.mesh, faces.part, faces.corners);
    } else if (!kub.hasBackground) {
        perVertex.resize(faces.vertexCount);
        CalcUV(map, faces.vertices, faces.vertexCount, perVertex.data());
    } else if (!kub.hasKeyframes) {
        PlaceInObjectSpace(kub, objectIndex, map, faces);
    } else {
        CalcUV2(map, faces.vertices, faces.vertexCount, faces.corners, faces.faceCount, 1.0f, TexPairBase);
    }
    return perVertex;
}

// The maps of a part that has their texture, by texture slot; null where the part has none.
struct PartMaps {
    KUBMAP* base = nullptr;
    KUBMAP* lightMap = nullptr;
    KUBMAP* specular = nullptr;
    KUBMAP* bump = nullptr;
};

PartMaps MapsOfPart(CKub& kub, const KUBMATERIAL& material, const kubAttribute& part)
{
    auto used = [&](int slot, uint16_t index) { return part.textures[slot] ? MapOf(kub, index) : nullptr; };
    PartMaps maps;
    maps.base = used(kubAttribute::TextureBase, material.baseMap);
    maps.lightMap = used(kubAttribute::TextureLightMap, material.lightMap);
    maps.specular = used(kubAttribute::TextureSpecular, material.specularMap);
    maps.bump = used(kubAttribute::TextureBump, material.bumpMap);
    return maps;
}

void PlaceOtherMaps(const PartMaps& maps, const PartFaces& faces)
{
    const struct {
        const KUBMAP* map;
        int32_t pair;
    } others[] = {{maps.lightMap, TexPairLightMap}, {maps.specular, TexPairSpecular}, {maps.bump, TexPairBump}};
    for (const auto& other : others)
        if (other.map)
            CalcUV2(*other.map, faces.vertices, faces.vertexCount, faces.corners, faces.faceCount, 1.0f, other.pair);
}

void FlipV(INDEX* face, TDLUV INDEX::*pair)
{
    for (int k = 0; k < 3; ++k)
        (face[k].*pair).v = 1.0f - (face[k].*pair).v;
}

// Seams mended (but for the light map) and v turned to the image's orientation, for one face.
void FinishFaceCoordinates(const PartMaps& maps, const std::vector<TDLUV>& perVertex, INDEX* face)
{
    if (maps.base) {
        if (!perVertex.empty())
            for (int k = 0; k < 3; ++k)
                face[k].baseUV = perVertex[face[k].vertex];
        AdjustUV(maps.base->mapping, face, &INDEX::baseUV);
        FlipV(face, &INDEX::baseUV);
    }
    if (maps.lightMap) FlipV(face, &INDEX::lightMapUV);
    if (maps.specular) {
        AdjustUV(maps.specular->mapping, face, &INDEX::specularUV);
        FlipV(face, &INDEX::specularUV);
    }
    if (maps.bump) {
        AdjustUV(maps.bump->mapping, face, &INDEX::bumpUV);
        FlipV(face, &INDEX::bumpUV);
    }
}

} // namespace

// ---- Faces of a part -----------------------------------------------------------------------------------------------

namespace
{

// Heron's formula; rounding can make the product of a sliver slightly negative, which is no area.
float TriangleArea(const _D3DVECTOR& p0, const _D3DVECTOR& p1, const _D3DVECTOR& p2)
{
    _D3DVECTOR e;
    SubtractVector(e, p1, p0);
    const float a = Magnitude(e);
    SubtractVector(e, p2, p1);
    const float b = Magnitude(e);
    SubtractVector(e, p0, p2);
    const float c = Magnitude(e);
    const float s = (a + b + c) / 2;
    return std::sqrt(std::max(0.0f, s * (s - a) * (s - b) * (s - c)));
}

// The part's box, its common plane and its horizontal area, face by face.
void MeasureFaces(kubAttribute& part, const PartFaces& faces)
{
    part.boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    part.boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    part.horizontalArea = 0;
    for (uint32_t f = 0; f < faces.faceCount; ++f) {
        const INDEX* face = faces.corners + 3 * size_t(f);
        const _D3DVECTOR& p0 = faces.vertices[face[0].vertex];
        const _D3DVECTOR& p1 = faces.vertices[face[1].vertex];
        const _D3DVECTOR& p2 = faces.vertices[face[2].vertex];
        for (const _D3DVECTOR* p : {&p0, &p1, &p2}) {
            GetMinimumVector(part.boxMin, *p);
            GetMaximumVector(part.boxMax, *p);
        }
        const _D3DVECTOR normal{face[0].faceNormalComponent, face[1].faceNormalComponent, face[2].faceNormalComponent};
        if (f == 0)
            part.planeNormal = normal;
        else if (part.planar && !IsEqual(normal, part.planeNormal))
            part.planar = 0;
        if (std::fabs(normal.y) > 0.999f) part.horizontalArea += TriangleArea(p0, p1, p2);
    }
}

} // namespace

// ---- Part flags ----------------------------------------------------------------------------------------------------

namespace
{

bool IsWallPartName(const char* name, std::size_t size)
{
    const std::string text = RecordText(name, size);
    const bool wallName = text.compare(0, 4, "wall") == 0 || text.compare(0, 3, "wl_") == 0;
    return wallName && text.find("_b") == std::string::npos;
}

// A translucent part lying flat near the floor, and a wall face (wall-named, nothing horizontal), in file units.
void SetPartFlags(kubAttribute& part, kubModel& model)
{
    const float height = part.boxMax.y - part.boxMin.y;
    part.nearFloorTransparent =
        FloatToBYTE(part.colour[3]) != 255 && std::fabs(part.boxMin.y) < 5.0f && height < 5.0f ? 1 : 0;
    if (part.horizontalArea == 0 && IsWallPartName(part.name, sizeof part.name)) {
        part.wallPart = 1;
        model.hasWallParts = 1;
    }
}

} // namespace

// ---- Building a part -----------------------------------------------------------------------------------------------

namespace
{

// The part takes the source part's geometry as it is; it gets no plane or flags of its own.
void ShareSourcePart(kubAttribute& part, const kubAttribute& from, float unscale)
{
    part.boxMin = Scaled(from.boxMin, unscale);
    part.boxMax = Scaled(from.boxMax, unscale);
    part.horizontalArea = from.horizontalArea;
    part.displayList = from.displayList;
    part.sharedDisplayList = 1;
    if (part.outlineEdges && part.displayList)
        SetEdge(part.displayList->corners.get(), part.displayList->cornerCount, part);
}

// Corners, normals, texture coordinates, box, flags and display list of part j from the reader. May throw
// std::bad_alloc, leaving the part without a display list.
void BuildPartGeometry(CKub& kub, uint32_t objectIndex, uint32_t mesh, uint32_t j, kubModel& model)
{
    kubAttribute& part = model.attributes[j];
    const uint32_t faceCount = kub.MeshGetNumFaces(mesh, j);
    const uint32_t cornerCount = 3 * faceCount;
    CornerArray corners = NewCornerArray(cornerCount);
    kub.MeshGetFacesOfAttribute(mesh, j, corners.get());
    const PartFaces faces{mesh, j, kub.MeshGetVertices(mesh), kub.meshes[mesh].vertexCount, corners.get(), faceCount};

    // The links across edges wait for the first drawing of edges or flat-region search that needs them.
    SetNormalsOnly(model.vertices.get(), model.vertexCount, corners.get(), cornerCount, part.smoothingCos);

    const PartMaps maps = MapsOfPart(kub, *kub.Material(mesh, j), part);
    std::vector<TDLUV> perVertex;
    if (maps.base) perVertex = PlaceBaseMap(kub, objectIndex, *maps.base, faces);
    PlaceOtherMaps(maps, faces);
    const uint32_t hasColours = kub.MeshGetColorsOfAttribute(mesh, j, corners.get()) ? 1 : 0;

    for (uint32_t f = 0; f < faceCount; ++f)
        FinishFaceCoordinates(maps, perVertex, corners.get() + 3 * size_t(f));
    MeasureFaces(part, faces);
    SetPartFlags(part, model);

    part.displayList = std::make_shared<DISPLAYLIST>(model.vertexCount, model.vertices.get(), cornerCount,
                                                     std::move(corners), hasColours);
    part.displayList->linksPending = 1;
    if (part.outlineEdges) SetEdge(part.displayList->corners.get(), cornerCount, part);
}

} // namespace

// ---- Model flags and box -------------------------------------------------------------------------------------------

namespace
{

// A small flat untextured one-part model: narrower than 0.999 file units in x and z, and horizontal.
bool IsPlaceholder(const kubModel& model)
{
    if (model.attributeCount != 1) return false;
    const kubAttribute& part = model.attributes[0];
    if (part.textures[kubAttribute::TextureBase] || part.textures[kubAttribute::TextureLightMap]) return false;
    _D3DVECTOR d;
    SubtractVector(d, part.boxMax, part.boxMin);
    return d.x - 1.0f < -0.001f && std::fabs(d.y) <= 0.001f && d.z - 1.0f < -0.001f;
}

bool IsShadowPartName(const char* name, std::size_t size)
{
    const std::string text = RecordText(name, size);
    return text.size() >= 5 && text.compare(text.size() - 4, 4, "_sdw") == 0;
}

// The box of the parts, shadow parts left out; the centre of the vertex box when no part counts.
void SetModelBox(kubModel& model)
{
    _D3DVECTOR centre;
    AddVector(centre, model.boxMin, model.boxMax);
    ScaleVector(centre, 0.5f);
    model.boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    model.boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (uint32_t j = 0; j < model.attributeCount; ++j) {
        const kubAttribute& part = model.attributes[j];
        if (IsShadowPartName(part.name, sizeof part.name)) continue;
        GetMinimumVector(model.boxMin, part.boxMin);
        GetMaximumVector(model.boxMax, part.boxMax);
    }
    if (model.boxMin.x == FLT_MAX) model.boxMin = model.boxMax = centre;
}

} // namespace

// ---- AddModel ------------------------------------------------------------------------------------------------------

void CQenPlyr::AddModel(uint32_t base, uint32_t objectIndex, uint32_t meshIndex, CKub& kub)
{
    if (meshIndex >= kub.meshes.size() || !MeshFits(kub, kub.meshes[meshIndex])) return;
    kubModel* model = NewRecordObject(*this, base, objectIndex, kub, &kubObjectManager::AddModel);
    if (!model) return;
    const KUBOBJI& record = kub.objects[objectIndex];
    const KUBMESH& mesh = kub.meshes[meshIndex];

    CopyToSlot(model->name, sizeof model->name, RecordText(record.name, sizeof record.name).c_str());
    model->pickable = (record.flags & KUB_OBJFLAG_NOPICK) ? 0 : 1;
    model->centre = record.centre;
    SetLinkFields(*model, base, objectIndex, kub);

    kubModel* source = FindSourceModel(*this, base, *model, mesh);
    if (!model->Create(mesh.partCount, mesh.vertexCount, source)) return;
    const float unscale = UnscaleFactor(scene.unitScale);
    if (source) {
        model->boxMin = Scaled(source->boxMin, unscale);
        model->boxMax = Scaled(source->boxMax, unscale);
    } else {
        model->boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
        model->boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
        _D3DVECTOR* vertices = model->vertices.get();
        const _D3DVECTOR* fileVertices = kub.MeshGetVertices(meshIndex);
        for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
            vertices[i] = fileVertices[i];
            GetMinimumVector(model->boxMin, vertices[i]);
            GetMaximumVector(model->boxMax, vertices[i]);
        }
    }

    for (uint32_t j = 0; j < mesh.partCount; ++j) {
        kubAttribute& part = model->attributes[j];
        LoadPartMaterial(kub, *kub.Material(meshIndex, j), part);
        if (source) {
            ShareSourcePart(part, source->attributes[j], unscale);
            continue;
        }
        try {
            BuildPartGeometry(kub, objectIndex, meshIndex, j, *model);
        } catch (const std::bad_alloc&) {
            return; // the model keeps the parts built so far
        }
    }

    if (IsPlaceholder(*model)) model->placeholder = 1;
    SetModelBox(*model);
}
