// Route particles: the particle object that owns a scene file's routes, stored in the file or named as route text
// files, and the reading of route files into its entries.
//
// Sections: route file lines | the particle and its entries | stored routes | route files | reading a route file
#include "RouteFile.h"
#include "SceneRecords.h"

#include "PathUtil.h"
#include "SceneObject.h"
#include "StringUtil.h"
#include "WinShims.h"

#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>

// ---- Route file lines ----------------------------------------------------------------------------------------------

namespace
{

constexpr int kRouteLineSize = 256;

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What "%d" matches: white space, an optional sign and at least one digit. The value is not used, so it is not
// converted (and cannot overflow).
bool SkipInteger(const char*& p)
{
    const char* q = p;
    while (IsCSpace(*q))
        ++q;
    if (*q == '+' || *q == '-') ++q;
    if (!IsDigit(*q)) return false;
    while (IsDigit(*q))
        ++q;
    p = q;
    return true;
}

// What "%f" reads, with '.' as the decimal point whatever locale the host process runs in.
bool ScanFloat(const char*& p, float& value)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double read = c ? strtod_l(p, &end, c) : std::strtod(p, &end);
    if (end == p) return false;
    p = end;
    value = SaturatedFloat(read);
    return true;
}

// One line read: the components it gives, already scaled and offset.
struct RouteLine {
    int given = 0; // 0 to 3: x, then z, then y
    _D3DVECTOR value{0, 0, 0};

    // The components the line gives; the others stay as they are.
    void Into(_D3DVECTOR& point) const
    {
        if (given > 0) point.x = value.x;
        if (given > 1) point.z = value.z;
        if (given > 2) point.y = value.y;
    }
};

// Index, x, z, y in that order; parsing stops at the first number that is not there.
RouteLine ParseRouteLine(const char* line, float scale, const _D3DVECTOR& offset)
{
    RouteLine parsed;
    const char* p = line;
    float number;
    if (!SkipInteger(p) || !ScanFloat(p, number)) return parsed;
    parsed.value.x = number * scale + offset.x;
    parsed.given = 1;
    if (!ScanFloat(p, number)) return parsed;
    parsed.value.z = number * scale + offset.z;
    parsed.given = 2;
    if (!ScanFloat(p, number)) return parsed;
    parsed.value.y = number * scale + offset.y;
    parsed.given = 3;
    return parsed;
}

} // namespace

uint32_t ReadRoutePoints(FILE* file, uint32_t count, float scale, const _D3DVECTOR& offset, _D3DVECTOR* points)
{
    if (!file || !points) return 0;
    char line[kRouteLineSize];
    RouteLine last;
    uint32_t read = 0;
    while (read < count) {
        const bool atEnd = myfgets(line, sizeof line, file) == nullptr;
        // A last line without its end still counts.
        if (atEnd && line[0] == '\0') break;
        last = ParseRouteLine(line, scale, offset);
        last.Into(points[read++]);
        if (atEnd) break;
    }
    // A file shorter than the route: no new line comes, so the points left repeat the last line read.
    if (read > 0) {
        for (uint32_t i = read; i < count; ++i)
            last.Into(points[i]);
    }
    return read;
}

// ---- The particle and its entries ----------------------------------------------------------------------------------

namespace
{

// Memory the routes of one particle may take. The counts come from the file while the memory does not: routes that
// would take more take the path of memory that cannot be had.
constexpr uint64_t kRouteMemoryBudget = uint64_t(256) << 20;

// A new particle in slot base + objectIndex, the table grown to hold it when it ends before.
kubParticle* NewParticle(CQenPlyr& player, uint32_t base, uint32_t objectIndex)
{
    const uint64_t slot = uint64_t(base) + objectIndex;
    if (slot >= UINT32_MAX) return nullptr;
    if (slot >= player.objects.Size() && !player.objects.ReAllocate(static_cast<uint32_t>(slot + 1))) return nullptr;
    if (!ClaimSlot(player.objects, slot)) return nullptr;
    return player.objects.AddParticle(player.scene.currentFileId, static_cast<int32_t>(objectIndex));
}

// routeCount unmarked entries of pointCount zeroed points each; false, with no routes at all, when they cannot be
// had.
bool MakeRoutes(PARTICLE_DATA& data, uint32_t routeCount, uint32_t pointCount)
{
    data.routes.reset();
    data.routeCount = 0;
    const uint64_t perRoute = sizeof(RouteEntry) + uint64_t(pointCount) * sizeof(_D3DVECTOR);
    if (routeCount > kRouteMemoryBudget / perRoute) return false;
    try {
        auto routes = std::make_unique<RouteEntry[]>(routeCount);
        for (uint32_t i = 0; i < routeCount; ++i)
            routes[i].points = std::make_unique<_D3DVECTOR[]>(pointCount);
        data.routes = std::move(routes);
        data.routeCount = routeCount;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The common start of both builders: the particle with its entries, point count and route group. Null when the
// particle cannot be made, and also when it stays without routes because they cannot be had.
PARTICLE_DATA* NewRouteParticle(CQenPlyr& player, uint32_t base, uint32_t objectIndex, uint32_t routeCount,
                                uint32_t pointCount, uint32_t group)
{
    kubParticle* particle = NewParticle(player, base, objectIndex);
    if (!particle || !MakeRoutes(particle->particle, routeCount, pointCount)) return nullptr;
    particle->particle.routePointCount = pointCount;
    particle->particle.routeGroup = group;
    return &particle->particle;
}

// Playing the route group drives the particle (in slot slot): the object of the group's first element becomes the
// particle. The file's groups are the last ones of the player's list.
void LinkRouteGroup(std::vector<ANIMGROUP>& groups, const PARTICLE_DATA& data, uint32_t slot, const CKub& kub)
{
    const std::size_t fileGroups = kub.animGroups.size();
    if (data.routeGroup >= fileGroups || groups.size() < fileGroups) return;
    ANIMGROUP& linked = groups[groups.size() - fileGroups + data.routeGroup];
    if (!linked.elements.empty()) linked.elements[0].objectIndex = slot;
}

} // namespace

// ---- Stored routes -------------------------------------------------------------------------------------------------

void CQenPlyr::AddRtes(uint32_t base, uint32_t objectIndex, uint32_t, const CKub& kub)
{
    PARTICLE_DATA* data =
        NewRouteParticle(*this, base, objectIndex, kub.routeCount, kub.routePointCount, kub.routeAnimGroup);
    if (!data) return;

    // Routes follow each other in the reader's list, z mirrored into the scene's orientation; points the list does
    // not hold stay at zero.
    std::size_t next = 0;
    for (uint32_t i = 0; i < data->routeCount; ++i) {
        RouteEntry& route = data->routes[i];
        route.loaded = 1;
        for (uint32_t k = 0; k < data->routePointCount && next < kub.routePoints.size(); ++k, ++next) {
            const _D3DVECTOR& p = kub.routePoints[next];
            route.points[k] = {p.x, p.y, -p.z};
        }
    }
    LinkRouteGroup(scene.animGroups, *data, base + objectIndex, kub);
}

// ---- Route files ---------------------------------------------------------------------------------------------------

namespace
{

float FloatOfBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads the route file at path into entry with its particle's count, scale and offset; false when it cannot be
// opened.
bool ReadRouteFile(const PARTICLE_DATA& data, RouteEntry& entry, const std::string& path)
{
    FILE* file = fsopen(path.c_str(), "rb");
    if (!file) return false;
    ReadRoutePoints(file, data.routePointCount, data.routeScale, data.routeOffset, entry.points.get());
    std::fclose(file);
    return true;
}

} // namespace

void CQenPlyr::AddAirc(uint32_t base, uint32_t objectIndex, uint32_t, const CKub& kub)
{
    PARTICLE_DATA* data =
        NewRouteParticle(*this, base, objectIndex, kub.aircRouteCount, kub.aircPointCount, kub.aircAnimGroup);
    if (!data) return;
    data->routeOffset = {FloatOfBits(kub.aircValueA), FloatOfBits(kub.aircValueB), FloatOfBits(kub.aircValueC)};
    data->routeScale = FloatOfBits(kub.aircValueD);

    for (uint32_t i = 0; i < data->routeCount; ++i) {
        RouteEntry& route = data->routes[i];
        const std::string name =
            i < kub.aircRouteFiles.size() ? RecordText(kub.aircRouteFiles[i].name, kKubNameSize) : std::string();
        const std::string path = MakeAbsolutePathString(load.sceneDirectory, name);
        // A path that names nothing or does not fit the entry is never fetched: a cut path would name another file.
        if (path.empty() || path.size() >= sizeof route.file) {
            route.loaded = 1;
            continue;
        }
        CopyToSlot(route.file, sizeof route.file, path.c_str());
        if (!load.localLoad) continue; // the download chain fetches it
        route.loaded = 1;
        // A local scene reads local files only; a URL it names is not fetched.
        if (!HasProtocolString(path)) ReadRouteFile(*data, route, path);
    }
    LinkRouteGroup(scene.animGroups, *data, base + objectIndex, kub);
}

// ---- Reading a route file ------------------------------------------------------------------------------------------

namespace
{

// The entry marked last: the marked entry just before the first unmarked one of the walk over every particle's
// entries in table order, or the walk's last entry when every one is marked. False when there is none.
bool FindEntryMarkedLast(const kubObjectManager& table, kubParticle*& owner, RouteEntry*& entry)
{
    owner = nullptr;
    entry = nullptr;
    for (const std::unique_ptr<kubObject>& slot : table.objects) {
        auto* particle = dynamic_cast<kubParticle*>(slot.get());
        if (!particle || !particle->particle.routes) continue;
        for (uint32_t i = 0; i < particle->particle.routeCount; ++i) {
            RouteEntry& route = particle->particle.routes[i];
            if (!route.loaded) return entry != nullptr;
            owner = particle;
            entry = &route;
        }
    }
    return entry != nullptr;
}

} // namespace

int32_t CQenPlyr::LoadRTE(const std::string& path)
{
    kubParticle* owner;
    RouteEntry* entry;
    if (!FindEntryMarkedLast(objects, owner, entry)) return KUB_FAILED;
    return ReadRouteFile(owner->particle, *entry, path) ? KUB_OK : KUB_FAILED;
}
