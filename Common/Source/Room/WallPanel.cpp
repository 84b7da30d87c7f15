// Free-standing wall panels: a file named "dwall.kub" or "furn_dwall.kub" is not read but becomes one straight wall
// the player builds itself, with its own two-point plan, so that it takes fixtures, wall parameters and rebuilds
// like a room wall. Also the outline of a loaded file's geometry traced as opening boxes.
//
// Sections: the panel | opening boxes of a file's geometry

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "PathUtil.h"
#include "QenPlyr.h"
#include "Room/WallParts.h"
#include "StringUtil.h"

namespace
{

// ---- The panel ----

constexpr float kPanelLength = 180;
constexpr float kPanelHeight = 240;
constexpr float kPanelThickness = 14;
constexpr float kPanelBaseHeight = 8;

constexpr const char* kPanelPartNames[WallPartCount] = {
    "dwall_R", "dwall_R_b", "dwall_L", "dwall_L_b", "F_dwall", "F_dwall_b", "C_dwall", "C_dwall_b", "T_dwall", "B_dwall",
};

// The file's name without its directory and its extension.
std::string PanelName(const KUBDATA& file)
{
    const std::string name = GetFileNameString(file.fileName);
    return name.substr(0, name.size() >= 4 ? name.size() - 4 : 0);
}

// The ten parts, the two plan points and the one segment; false (nothing half made kept) when memory runs out.
bool MakePanelStorage(kubModel& panel)
{
    if (!panel.Create(WallPartCount, 0, nullptr)) return false;
    try {
        panel.points.reset(new kubPoint[2]);
        panel.segments.reset(new kubSegment[1]);
    } catch (const std::bad_alloc&) {
        panel.Cleanup2D();
        panel.Cleanup3D();
        return false;
    }
    panel.pointCount = 2;
    panel.segmentCount = 1;
    return true;
}

// The room height of a string-form room the panel joins; the panel's own default otherwise.
float DefaultHeight(const CQenPlyr& p, uint32_t panelSlot)
{
    const bool joinsStringRoom = panelSlot > 0 && !p.scene.files.empty() && p.scene.files[0].kind == 2;
    return joinsStringRoom ? p.room.roomHeight : kPanelHeight;
}

void ShapePanel(kubModel& panel, const _D3DVECTOR& scale, float defaultHeight)
{
    const float length = kPanelLength * scale.x;
    panel.height = defaultHeight * scale.y;
    panel.thickness = kPanelThickness * scale.z;
    std::fill(std::begin(panel.baseHeights), std::end(panel.baseHeights), kPanelBaseHeight);
    panel.points[0] = kubPoint(-length / 2, 0);
    panel.points[1] = kubPoint(length / 2, 0);
    panel.segments[0].initialize(0, 0, 1, 1);
    panel.segments[0].CalcLength(panel.points.get());
    panel.segments[0].thickness = panel.thickness;
}

// The pending placement puts the panel where the page asked and selects it; the placement is then spent.
void PlacePanel(CQenPlyr& p, kubModel& panel)
{
    PlacementState& placement = p.placement;
    panel.position = panel.offsetPosition = placement.placementPosition;
    panel.rotation = panel.offsetRotation = placement.placementRotation;
    p.CalcZeroFrame(&panel);
    placement.placementPosition = {0, 0, 0};
    placement.placementRotation = {0, 0, 0};
    placement.placementScale = {1, 1, 1};
    placement.placementSize = {-1, -1, -1};
    placement.placementWall = -1;
    placement.placementGroup = -1;
    placement.placementReplaceMode = 0;
    placement.placementPending = 0;
    p.edit.selected = &panel;
}

} // namespace

void CQenPlyr::ExchangeToWallObject()
{
    const int32_t current = scene.currentFileId;
    if (current < 0 || static_cast<size_t>(current) >= scene.files.size()) return;
    if (objects.Size() >= static_cast<uint32_t>(INT32_MAX) || !objects.ReAllocate(objects.Size() + 1)) return;
    objects.nextSlot = objects.Size() - 1; // the new last slot, past slots a file left empty
    kubModel* panel = objects.AddModel(current, 0);
    if (!panel || !MakePanelStorage(*panel)) return;

    KUBDATA& file = scene.files[static_cast<size_t>(current)];
    const uint32_t slot = panel->objectIndex;
    file.rootObject = file.firstObject = static_cast<int32_t>(slot);
    file.objectCount = 1;
    const std::string name = PanelName(file);
    CopyNameCut(panel->name, sizeof panel->name, name.c_str());
    panel->objectName = panel->name;
    panel->pickable = panel->pickableInChain = 1;
    panel->roomKind = RoomKindWallPanel;

    const float defaultHeight = DefaultHeight(*this, slot);
    const _D3DVECTOR& size = placement.placementSize;
    if (size.x >= 0 && size.y >= 0 && size.z >= 0)
        placement.placementScale = {size.x / kPanelLength, size.y / defaultHeight, size.z / kPanelThickness};
    ShapePanel(*panel, placement.placementScale, defaultHeight);
    for (int i = 0; i < WallPartCount; ++i) {
        kubAttribute& part = panel->attributes[i];
        CopyToSlot(part.name, sizeof part.name, kPanelPartNames[i]);
        CreateTexture(&part, kubAttribute::TextureBase, "wall_00.jpg");
        CreateTexture(&part, kubAttribute::TextureSpecular, "nospec.jpg");
    }
    BuildWall(panel, 0, 1, panel->segments.get(), 2, panel->points.get());

    if (placement.placementPending) PlacePanel(*this, *panel);
    if (load.localLoad) {
        file.packagePath = file.packageName.empty() ? name + ".zup" : file.packageName;
        textures.LoadZUP(file.packagePath, (display.renderinghint & 8) != 0);
    }
    ReallocateSortBuffer();
}

// ---- Opening boxes of a file's geometry ----

namespace
{

constexpr int kHoleGrid = 100;

struct HoleGrid {
    _D3DVECTOR min{FLT_MAX, FLT_MAX, FLT_MAX};
    _D3DVECTOR max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    float dx = 0, dy = 0;
    std::vector<uint8_t> filled = std::vector<uint8_t>(kHoleGrid * kHoleGrid, 0);
    std::vector<uint8_t> taken = std::vector<uint8_t>(kHoleGrid * kHoleGrid, 0);

    uint8_t& Filled(int i, int j) { return filled[static_cast<size_t>(i * kHoleGrid + j)]; }
    uint8_t& Taken(int i, int j) { return taken[static_cast<size_t>(i * kHoleGrid + j)]; }
    bool Free(int i, int j) { return Filled(i, j) && !Taken(i, j); }
};

// The file's models and clones that are not deleted, a clone by its source model's geometry.
template <class Visit> void ForFileModels(CQenPlyr& p, unsigned fileIndex, Visit visit)
{
    for (const auto& slot : p.objects.objects) {
        kubObject* object = slot.get();
        if (!object || object->deleted || object->fileIndex != static_cast<int32_t>(fileIndex)) continue;
        if (object->kind != KUB_MODEL && object->kind != KUB_CLONE) continue;
        visit(*object, CQenPlyr::ModelOf(object));
    }
}

bool InTriangle(float x, float y, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    const float d1 = (x - b.x) * (a.y - b.y) - (a.x - b.x) * (y - b.y);
    const float d2 = (x - c.x) * (b.y - c.y) - (b.x - c.x) * (y - c.y);
    const float d3 = (x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Marks the cells whose centres the triangle covers: only the cells under its box are tried.
void FillTriangle(HoleGrid& grid, const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    const auto cellRange = [](float lo, float hi, float origin, float step, int& first, int& last) {
        if (!(step > 0)) {
            first = 0, last = kHoleGrid - 1;
            return;
        }
        const double f = std::floor((double(lo) - origin) / step - 0.5), l = std::ceil((double(hi) - origin) / step - 0.5);
        first = static_cast<int>(std::max(0.0, std::min(double(kHoleGrid - 1), f)));
        last = static_cast<int>(std::max(0.0, std::min(double(kHoleGrid - 1), l)));
    };
    int i0, i1, j0, j1;
    cellRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), grid.min.x, grid.dx, i0, i1);
    cellRange(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), grid.min.y, grid.dy, j0, j1);
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j)
            if (!grid.Filled(i, j) &&
                InTriangle(grid.min.x + (i + 0.5f) * grid.dx, grid.min.y + (j + 0.5f) * grid.dy, a, b, c))
                grid.Filled(i, j) = 1;
}

void FillModel(HoleGrid& grid, const kubModel& model)
{
    for (uint32_t k = 0; k < model.attributeCount; ++k) {
        const DISPLAYLIST* list = model.attributes[k].displayList.get();
        if (!list || !list->vertices || !list->corners) continue;
        for (uint32_t c = 0; c + 2 < list->cornerCount; c += 3) {
            const uint32_t v0 = list->corners[c].vertex, v1 = list->corners[c + 1].vertex, v2 = list->corners[c + 2].vertex;
            if (v0 < list->vertexCount && v1 < list->vertexCount && v2 < list->vertexCount)
                FillTriangle(grid, list->vertices[v0], list->vertices[v1], list->vertices[v2]);
        }
    }
}

} // namespace

void CQenPlyr::GetComplexHole(unsigned fileIndex)
{
    if (fileIndex >= scene.files.size()) return;
    HoleGrid grid;
    bool any = false;
    ForFileModels(*this, fileIndex, [&](const kubObject& object, const kubModel*) {
        any = true;
        grid.min = {std::fmin(grid.min.x, object.boxMin.x), std::fmin(grid.min.y, object.boxMin.y),
                    std::fmin(grid.min.z, object.boxMin.z)};
        grid.max = {std::fmax(grid.max.x, object.boxMax.x), std::fmax(grid.max.y, object.boxMax.y),
                    std::fmax(grid.max.z, object.boxMax.z)};
    });
    if (!any) return;
    grid.dx = (grid.max.x - grid.min.x) / kHoleGrid;
    grid.dy = (grid.max.y - grid.min.y) / kHoleGrid;
    ForFileModels(*this, fileIndex, [&](const kubObject&, const kubModel* model) {
        if (model) FillModel(grid, *model);
    });

    KUBDATA& file = scene.files[fileIndex];
    for (int i = 0; i < kHoleGrid; ++i)
        for (int j = 0; j < kHoleGrid; ++j) {
            if (!grid.Free(i, j)) continue;
            // The largest square of free cells growing up and to the right from here.
            int k = 1;
            while (k < kHoleGrid - std::max(i, j)) {
                bool free = true;
                for (int m = 0; m <= k && free; ++m)
                    free = grid.Free(i + k, j + m) && grid.Free(i + m, j + k);
                if (!free) break;
                ++k;
            }
            for (int a = i; a < i + k; ++a)
                for (int b = j; b < j + k; ++b)
                    grid.Taken(a, b) = 1;
            file.outline.push_back({grid.min.x + i * grid.dx, grid.min.y + j * grid.dy, grid.min.z});
            file.outline2.push_back({grid.min.x + (i + k) * grid.dx, grid.min.y + (j + k) * grid.dy, grid.max.z});
        }
}
