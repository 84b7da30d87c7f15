// Surface areas and wall extents: how much surface a texture or material covers (with the rules that keep a wall's
// base strip from counting twice), one part's area, the band of a room wall's face between its floor and ceiling,
// and where the selected flat face runs in the plan.
//
// Sections: triangle areas | one part | GetArea | a room wall's band | GetWallExtent

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "Color.h"
#include "KubMath.h"
#include "PathUtil.h"
#include "QenPlyr.h"
#include "Room/WallParts.h"

namespace
{

// ---- Triangle areas ----

// The matrix that takes a model-space face normal n = (b - a) x (c - a) to the world-space one of the transformed
// triangle: the cofactors of the world matrix's upper 3 x 3 (row vectors, v' = v M). One cross product and one
// product per face instead of transforming three corners, and exact for singular matrices too.
struct NormalMap {
    float m[3][3];

    explicit NormalMap(const _D3DMATRIX& w)
    {
        const float a[3][3] = {{w._11, w._12, w._13}, {w._21, w._22, w._23}, {w._31, w._32, w._33}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
                m[i][j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
            }
    }
    // For row vectors the transformed cross product is n cof(M); its length is twice the triangle's area.
    double Length(float nx, float ny, float nz) const
    {
        const float x = nx * m[0][0] + ny * m[1][0] + nz * m[2][0];
        const float y = nx * m[0][1] + ny * m[1][1] + nz * m[2][1];
        const float z = nx * m[0][2] + ny * m[1][2] + nz * m[2][2];
        return std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    }
};

// Sum of the part's triangle areas after the map; faces naming a vertex beyond the list's vertices add nothing.
double TriangleAreas(const kubAttribute& part, const NormalMap& map)
{
    const DISPLAYLIST* list = part.displayList.get();
    if (!list || !list->vertices || !list->corners) return 0;
    const _D3DVECTOR* v = list->vertices;
    double twice = 0;
    for (uint32_t k = 0; k + 2 < list->cornerCount; k += 3) {
        const uint32_t i0 = list->corners[k].vertex, i1 = list->corners[k + 1].vertex, i2 = list->corners[k + 2].vertex;
        if (i0 >= list->vertexCount || i1 >= list->vertexCount || i2 >= list->vertexCount) continue;
        const _D3DVECTOR& a = v[i0];
        const float ux = v[i1].x - a.x, uy = v[i1].y - a.y, uz = v[i1].z - a.z;
        const float wx = v[i2].x - a.x, wy = v[i2].y - a.y, wz = v[i2].z - a.z;
        twice += map.Length(uy * wz - uz * wy, uz * wx - ux * wz, ux * wy - uy * wx);
    }
    return twice / 2;
}

// ---- GetArea ----

bool IsShown(const kubAttribute& part)
{
    return part.visible && FloatToBYTE(part.colour[3]) != 0;
}

std::string BaseTextureName(const kubAttribute& part, const TextureTitleReader& titles)
{
    const Texture* texture = part.textures[kubAttribute::TextureBase];
    const char* title = texture ? titles.Title(*texture) : nullptr;
    return title ? GetFileNameString(title) : std::string();
}

std::string PartName(const kubAttribute& part)
{
    return std::string(part.name, strnlen(part.name, sizeof part.name));
}

// A base strip painted differently from its face: its name ends in its first "_b", and the first part named without
// that suffix has another base texture.
bool IsRepaintedStrip(const kubModel& model, uint32_t index, const TextureTitleReader& titles)
{
    const std::string name = PartName(model.attributes[index]);
    const size_t suffix = name.find("_b");
    if (suffix == std::string::npos || suffix + 2 != name.size()) return false;
    const std::string face = name.substr(0, suffix);
    for (uint32_t i = 0; i < model.attributeCount; ++i)
        if (PartName(model.attributes[i]) == face)
            return BaseTextureName(model.attributes[i], titles) != BaseTextureName(model.attributes[index], titles);
    return false;
}

class AreaSum
{
public:
    AreaSum(CQenPlyr& player, const char* name, int mode, const _D3DMATRIX& world)
        : p(player), name(name), mode(mode), map(world)
    {
    }

    double Area(const kubAttribute& part) const
    {
        return part.area > 0 ? part.area : TriangleAreas(part, map);
    }
    bool Hit(const kubAttribute& part) const { return part.IsHit(name, mode, p.textures); }

    // Wall faces, floors and ceiling of the one model; a face whose strip carries its texture counts whole, else
    // without the strip, and a strip matched alone counts alone. Parts: the n walls' faces, the floors and the
    // ceiling, then the n base strips.
    double StringRoom(const kubModel& room) const
    {
        const uint32_t n = room.segmentCount;
        if (room.attributeCount < 2 * n) return 0;
        const uint32_t strips = room.attributeCount - n;
        double total = 0;
        for (uint32_t k = 0; k < n; ++k) {
            const kubAttribute& face = room.attributes[k];
            const kubAttribute& strip = room.attributes[strips + k];
            if (Hit(face)) {
                total += Area(face);
                if (BaseTextureName(face, p.textures) != BaseTextureName(strip, p.textures)) total -= Area(strip);
            } else if (Hit(strip)) {
                total += Area(strip);
            }
        }
        for (uint32_t k = n; k < strips; ++k)
            if (Hit(room.attributes[k])) total += Area(room.attributes[k]);
        return total;
    }

    // A face asked for by material carries its strip along when the strip shows the face's texture.
    double RoomWall(const kubModel& wall) const
    {
        double total = 0;
        for (uint32_t i = 0; i < wall.attributeCount; ++i) {
            const kubAttribute& part = wall.attributes[i];
            if (!IsShown(part) || !Hit(part)) continue;
            total += Area(part);
            if (i < 7 && i % 2 == 0 && mode == 1 && part.textures[kubAttribute::TextureBase]) {
                const std::string texture = BaseTextureName(part, p.textures);
                if (wall.attributes[i + 1].IsHit(texture.c_str(), 0, p.textures)) total += Area(wall.attributes[i + 1]);
            }
        }
        return total;
    }

    double Model(const kubObject& object, const kubModel& model) const
    {
        bool byMetadata = false;
        if (mode != 0) {
            const bool hasFile = object.fileIndex >= 0 && static_cast<size_t>(object.fileIndex) < p.scene.files.size();
            byMetadata = (hasFile && p.scene.files[static_cast<size_t>(object.fileIndex)].metadata == name) ||
                         object.metadata == name;
        }
        double total = 0;
        for (uint32_t i = 0; i < model.attributeCount; ++i) {
            const kubAttribute& part = model.attributes[i];
            if (!IsShown(part)) continue;
            if (byMetadata ? !IsRepaintedStrip(model, i, p.textures) : Hit(part)) total += Area(part);
        }
        return total;
    }

private:
    CQenPlyr& p;
    const char* name;
    int mode;
    NormalMap map;
};

} // namespace

// ---- One part ----

float CQenPlyr::GetAttributeArea(const kubAttribute& part, const _D3DMATRIX& world)
{
    if (part.area > 0) return part.area;
    return static_cast<float>(TriangleAreas(part, NormalMap(world)));
}

// ---- GetArea ----

float CQenPlyr::GetArea(const char* name, int32_t mode)
{
    if (!name || !*name) return 0;
    const kubWorldMatricesHeld held = HoldWorldMatrices();
    double total = 0;
    for (const auto& slot : objects.objects) {
        kubObject* object = slot.get();
        if (!object || object->deleted || !object->visible || Magnitude(object->scale) < 0.001f) continue;
        const kubModel* model = ModelOf(object);
        if (!model) continue;
        _D3DMATRIX world;
        GetWorldTransform(world, object);
        const AreaSum sum(*this, name, mode, world);
        if (model->roomKind == RoomKindMadori)
            total += sum.StringRoom(*model);
        else if (model->roomKind == RoomKindWall)
            total += sum.RoomWall(*model);
        else
            total += sum.Model(*object, *model);
    }
    return static_cast<float>(total / (double(scene.unitScale) * scene.unitScale));
}

// ---- A room wall's band ----

float CQenPlyr::GetWallArea(const kubModel& wall, unsigned part)
{
    if (part >= wall.attributeCount) return 0;
    const kubAttribute& face = wall.attributes[part];
    if (part >= WallPartCount - 2) return static_cast<float>(TriangleAreas(face, NormalMap(IDENTITYMATRIX)));
    if (wall.objectIndex >= plan.planSegments.size()) return 0;
    const kubSegment& segment = plan.planSegments[wall.objectIndex];

    // The R side looks onto the floor and ceiling whose outlines run along the wall from its start to its end.
    float bottom = 0, top = wall.height;
    if (part < WallF) {
        const bool right = part < WallL;
        const auto heightOf = [&](int link, float none) {
            const kubModel* flat = ModelOf(objects.FindByIndex(segment.builderLinks[link]));
            return flat ? flat->height : none;
        };
        bottom = heightOf(right ? kubSegment::LinkForwardFloor : kubSegment::LinkBackwardFloor, 0);
        top = heightOf(right ? kubSegment::LinkForwardCeiling : kubSegment::LinkBackwardCeiling, wall.height);
    }

    const DISPLAYLIST* list = face.displayList.get();
    if (!list || !list->vertices || !list->corners) return 0;
    double total = 0;
    for (uint32_t k = 0; k + 2 < list->cornerCount; k += 3) {
        _D3DVECTOR c[3];
        bool inside = true;
        for (int j = 0; j < 3; ++j) {
            const uint32_t v = list->corners[k + j].vertex;
            inside = inside && v < list->vertexCount;
            if (inside) c[j] = list->vertices[v];
        }
        if (!inside) continue;
        const float minY = std::fmin(c[0].y, std::fmin(c[1].y, c[2].y));
        const float maxY = std::fmax(c[0].y, std::fmax(c[1].y, c[2].y));
        if (maxY - bottom < -0.001f || minY - top > 0.001f) continue;
        const float w = part < WallF ? std::fmax(c[0].x, std::fmax(c[1].x, c[2].x)) -
                                           std::fmin(c[0].x, std::fmin(c[1].x, c[2].x))
                                     : std::fmax(c[0].z, std::fmax(c[1].z, c[2].z)) -
                                           std::fmin(c[0].z, std::fmin(c[1].z, c[2].z));
        const float h = maxY - minY;
        if (!(h > 0)) continue; // a level sliver has no band
        float a, b;
        if (std::fabs(2 * minY + maxY - (c[0].y + c[1].y + c[2].y)) <= 0.001f) {
            // The horizontal edge at the bottom: the width falls to 0 upwards.
            a = std::fmax(0.0f, bottom - minY);
            b = std::fmin(h, top - minY);
        } else {
            a = std::fmax(0.0f, maxY - top);
            b = std::fmin(h, maxY - bottom);
        }
        total += double(b - a) * w - double(w) * (double(b) * b - double(a) * a) / (2.0 * h);
    }
    return static_cast<float>(total);
}

// ---- GetWallExtent ----

void CQenPlyr::GetWallExtent(char* text)
{
    text[0] = '\0';
    const kubAttribute* part = edit.selectedAttribute;
    if (!part || !part->planar) return;
    kubModel* owner = nullptr;
    for (const auto& slot : objects.objects) {
        if (!slot || slot->kind != KUB_MODEL) continue;
        kubModel* model = static_cast<kubModel*>(slot.get());
        if (model->attributes && part >= &model->attributes[0] && part < &model->attributes[0] + model->attributeCount) {
            owner = model;
            break;
        }
    }
    if (!owner) return;
    _D3DMATRIX world;
    GetWorldTransform(world, owner);

    struct Plan {
        float x, z;
    };
    const _D3DVECTOR& lo = part->boxMin;
    const _D3DVECTOR& hi = part->boxMax;
    const _D3DVECTOR& n = part->planeNormal;
    const Plan p1{lo.x, lo.z}, p2{hi.x, hi.z}, p3{lo.x, hi.z}, p4{hi.x, lo.z};
    // The box diagonal that runs along the face.
    bool mainDiagonal = std::fabs(n.x) < 0.001f || std::fabs(n.z) < 0.001f;
    if (!mainDiagonal) {
        const float k = n.z / n.x;
        mainDiagonal = std::fabs((p2.z - p1.z) + k * (p2.x - p1.x)) < std::fabs(k * (p2.x - p1.x) - (p2.z - p1.z));
    }
    Plan a = mainDiagonal ? p1 : p3, b = mainDiagonal ? p2 : p4;
    if (!((b.z - a.z) * n.x - (b.x - a.x) * n.z > 0)) std::swap(a, b);

    _D3DVECTOR first{a.x, 0, a.z}, second{b.x, 0, b.z};
    TransformVector(first, world);
    TransformVector(second, world);
    std::snprintf(text, kPropertyTextSize, "%.3f,%.3f,%.3f,%.3f", double(first.x), double(-first.z),
                  double(second.x), double(-second.z));
}
