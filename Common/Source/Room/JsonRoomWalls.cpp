// The first half of a JSON-form room: the scene's skeleton, the directories and loaded-file entry, the light maps,
// the plan and the walls with their ten parts and meshes.
//
// Sections: texts and skeleton | directories and light maps | walls

#include <cstdio>
#include <new>

#include "JsonRoom.h"
#include "PathUtil.h"
#include "QenPlyr.h"

namespace
{

// Bytes of one wall's record in the wall sort buffer.
constexpr std::size_t kWallSortRecordBytes = 16;

// The light maps of a room's package, found by their names by the wall, floor and ceiling steps.
const char* const kLightMaps[] = {"wall00.jpg", "wall01.jpg",  "wall02.jpg",
                                  "wall03.jpg", "floor00.jpg", "ceiling00.jpg"};

// A wall's parts in order: the name suffix, the side it takes its keys from and whether it is that side's strip.
struct WallPart {
    const char* suffix;
    int side;
    bool strip;
};
constexpr WallPart kWallParts[] = {
    {"_R", SideR, false},  {"_R_b", SideR, true}, {"_L", SideL, false},  {"_L_b", SideL, true}, {"_F", SideF, false},
    {"_F_b", SideF, true}, {"_C", SideC, false},  {"_C_b", SideC, true}, {"_T", SideT, false},  {"_B", SideB, false}};
constexpr uint32_t kWallPartCount = sizeof kWallParts / sizeof kWallParts[0];

// Gloss complement of every generated part: no gloss.
constexpr uint32_t kNoGloss = 100;

} // namespace

// ---- Texts and skeleton ----

kubModel* RoomModel(CQenPlyr& p, std::size_t slot)
{
    kubObject* o = p.objects.FindByIndex(static_cast<int32_t>(slot));
    return o && o->kind == KUB_MODEL ? static_cast<kubModel*>(o) : nullptr;
}

void NamePart(kubAttribute& part, const std::string& name)
{
    std::snprintf(part.name, sizeof part.name, "%s", name.c_str());
    part.label = part.name;
}

void NameModel(kubModel& model, const std::string& name)
{
    std::snprintf(model.name, sizeof model.name, "n%s", name.c_str());
    model.objectName = model.name;
}

void ClearJsonRoomTexts(CQenPlyr& p)
{
    p.room.room2Walls.clear();
    p.room.room2Floors.clear();
    p.room.room2Ceilings.clear();
    p.room.room2Points.clear();
    p.room.roomPackage.clear();
}

bool MakeJsonRoomScene(CQenPlyr& p, const JsonRoomDescription& room)
{
    try {
        p.plan.planPoints2.clear();
        p.plan.planSegments.clear();
        p.plan.planPoints2.reserve(room.points.size());
        p.plan.planSegments.reserve(room.walls.size());
        p.sceneDraw.segmentVisibility.assign(room.walls.size() * kWallSortRecordBytes, 0);
    } catch (const std::bad_alloc&) {
        ClearJsonRoomTexts(p);
        std::vector<uint8_t>().swap(p.sceneDraw.segmentVisibility);
        return false;
    }
    if (!p.CreateScene2(static_cast<int>(room.walls.size()), static_cast<int>(room.floors.size()),
                        static_cast<int>(room.ceilings.size()))) {
        ClearJsonRoomTexts(p);
        p.Reset();
        return false;
    }
    return true;
}

// ---- Directories and light maps ----

void SetRoomDirectoriesAndEntry(CQenPlyr& p, int32_t kind, int32_t objectCount)
{
    if (!p.room.roomPackage.empty()) {
        p.load.sceneDirectory = GetPathString(p.room.roomPackage);
        p.load.baseDirectory = p.load.sceneDirectory;
    } else {
        // No package: the room's textures and light maps lie beside its document, as for a room whose package
        // could not be had, and later additions still resolve against that folder.
        if (p.load.baseDirectory.empty() && p.PageIsRemote())
            p.load.baseDirectory = GetPathString(p.load.documentBase);
        p.load.sceneDirectory = p.load.baseDirectory;
    }
    const int32_t current = p.scene.currentFileId;
    if (current < 0 || static_cast<std::size_t>(current) >= p.scene.files.size()) return;
    KUBDATA& entry = p.scene.files[static_cast<std::size_t>(current)];
    entry.packageName = p.room.roomPackage;
    if (p.load.localLoad) entry.packagePath = p.room.roomPackage;
    entry.kind = kind;
    entry.firstObject = 0;
    entry.objectCount = objectCount;
}

void RegisterRoomLightMaps(CQenPlyr& p)
{
    const bool halfSize = (p.display.renderinghint & 8) != 0;
    for (const char* name : kLightMaps) {
        // A package named without a folder has its light maps beside the page's files, by their bare names.
        const std::string joined = MakeAbsolutePathString(p.load.sceneDirectory, name);
        Texture* texture = p.textures.Add(joined.empty() ? name : joined.c_str(), false);
        texture->type = Texture::LightMap;
        if (!texture->loaded && p.load.localLoad) p.textures.Create(texture, halfSize);
    }
}

namespace
{

// ---- Walls ----

void FillWallPart(CQenPlyr& p, kubAttribute& part, const WallPart& layout, const JsonRoomSide& side,
                  const std::string& wallName)
{
    NamePart(part, wallName + layout.suffix);
    p.SetMadori2Tex(&part, layout.strip ? side.btex : side.tex, layout.strip ? side.bspc : side.spc,
                    p.load.sceneDirectory);
    part.power = kNoGloss;
    part.metadata = layout.strip ? side.bmeta : side.meta;
    part.sequence = layout.strip ? side.bseq : side.seq;
    // The end faces, top and bottom show a plain wall texture unless the room names one.
    if (layout.side >= SideF) {
        if (!part.textures[Texture::Base]) p.CreateTexture(&part, Texture::Base, "wall_00.jpg");
        if (!part.textures[Texture::Specular]) p.CreateTexture(&part, Texture::Specular, "nospec.jpg");
    }
}

void MakeWall(CQenPlyr& p, kubModel& model, const JsonRoomWall& wall)
{
    NameModel(model, wall.name);
    model.height = wall.height;
    model.thickness = wall.thick;

    if (!wall.voids.empty()) {
        // Short of memory the wall stands without its openings.
        model.voids.reset(new (std::nothrow) kubHole[wall.voids.size()]);
        if (model.voids) std::copy(wall.voids.begin(), wall.voids.end(), model.voids.get());
        model.voidCount = model.voids ? static_cast<uint32_t>(wall.voids.size()) : 0;
    }

    for (int s = SideR; s <= SideC; ++s)
        model.baseHeights[s] = wall.sides[s].bheight;
    if (model.attributeCount < kWallPartCount) return;
    for (uint32_t k = 0; k < kWallPartCount; ++k)
        FillWallPart(p, model.attributes[k], kWallParts[k], wall.sides[kWallParts[k].side], wall.name);
}

} // namespace

void BuildJsonRoomWalls(CQenPlyr& p, const JsonRoomDescription& room)
{
    SetRoomDirectoriesAndEntry(p, 4,
                               static_cast<int32_t>(room.walls.size() + room.floors.size() + room.ceilings.size() + 6));
    RegisterRoomLightMaps(p);
    p.plan.planPoints2 = room.points;

    std::vector<kubModel*> walls(room.walls.size());
    for (std::size_t i = 0; i < room.walls.size(); ++i) {
        const JsonRoomWall& wall = room.walls[i];
        kubSegment segment(wall.start, wall.start, wall.end, wall.end);
        segment.CalcLength(p.plan.planPoints2.data());
        segment.thickness = wall.thick;
        p.plan.planSegments.push_back(segment);
        walls[i] = RoomModel(p, i);
        if (walls[i]) MakeWall(p, *walls[i], wall);
    }

    // Every segment stands before the first wall is meshed, so each wall meets all its neighbours.
    p.SetConnection();
    for (std::size_t i = 0; i < walls.size(); ++i)
        if (walls[i])
            p.BuildWall(walls[i], static_cast<int>(i), static_cast<int>(p.plan.planSegments.size()),
                        p.plan.planSegments.data(), static_cast<int>(p.plan.planPoints2.size()),
                        p.plan.planPoints2.data());
    p.DeleteConnection();
}
