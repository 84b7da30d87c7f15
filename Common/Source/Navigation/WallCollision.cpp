// The selection and the room's walls: a piece hung on a wall must stay within the wall's length, a piece moved
// across the floor must not pass through a wall, and one that runs into a wall is turned and pushed flat against
// it. A room wall's object number is the index of its segment; a number that names no segment, or an object that
// is not a room wall, counts as no wall.
//
// Sections: helpers | staying on the wall | crossing walls | snapping to a wall

#include "QenPlyr.h"

#include "KubMath.h"
#include "SceneObject.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace
{

constexpr float kDegrees = 0.017453292f;

// ---- Helpers ------------------------------------------------------------------------------------------------------

// The room wall of a generated room in that slot, or null.
kubModel* RoomWall(const CQenPlyr& p, int32_t slot)
{
    kubObject* o = p.objects.FindByIndex(slot);
    if (!o || o->kind != KUB_MODEL) return nullptr;
    kubModel* wall = static_cast<kubModel*>(o);
    return wall->roomKind == RoomKindWall ? wall : nullptr;
}

// The room segment of a room wall, or null when its number names none.
const kubSegment* SegmentOf(const CQenPlyr& p, const kubObject* wall)
{
    if (!wall || wall->kind != KUB_MODEL || static_cast<const kubModel*>(wall)->roomKind != RoomKindWall) return nullptr;
    const size_t index = wall->objectIndex;
    return index < p.plan.planSegments.size() ? &p.plan.planSegments[index] : nullptr;
}

// The plan points of the segment's ends, or false when either index names no point.
bool SegmentEnds(const std::vector<kubPoint>& points, const kubSegment& segment, kubPoint& a, kubPoint& b)
{
    if (segment.start < 0 || segment.end < 0 || size_t(segment.start) >= points.size() ||
        size_t(segment.end) >= points.size())
        return false;
    a = points[size_t(segment.start)];
    b = points[size_t(segment.end)];
    return true;
}

bool SegmentEnds(const kubModel& model, const kubSegment& segment, kubPoint& a, kubPoint& b)
{
    if (!model.points || segment.start < 0 || segment.end < 0 || uint32_t(segment.start) >= model.pointCount ||
        uint32_t(segment.end) >= model.pointCount)
        return false;
    a = model.points[segment.start];
    b = model.points[segment.end];
    return true;
}

// Where the path from a0 to a1 crosses the line piece b0-b1, as the share of the path; false when it does not.
bool Crossing(const kubPoint& a0, const kubPoint& a1, const kubPoint& b0, const kubPoint& b1, float& share)
{
    float s = 0, u = 0;
    if (!kubPoint::GetIntersection(a0, a1, b0, b1, s, u)) return false;
    if (s < 0 || s > 1 || u < 0 || u > 1) return false;
    share = s;
    return true;
}

_D3DVECTOR SelectionCentre(CQenPlyr& p, kubObject* s)
{
    const float* b = p.overlay.selectionBox;
    _D3DVECTOR c{(b[0] + b[3]) / 2, (b[1] + b[4]) / 2, (b[2] + b[5]) / 2};
    _D3DMATRIX w;
    p.GetWorldTransform(w, s);
    TransformVector(c, w);
    return c;
}

_D3DMATRIX InverseWorld(CQenPlyr& p, kubObject* o)
{
    _D3DMATRIX w, inverse;
    p.GetWorldTransform(w, o);
    InvertMatrix(inverse, w);
    return inverse;
}

kubPoint Plan(const _D3DVECTOR& v)
{
    return kubPoint(v.x, v.z);
}

} // namespace

// ---- Staying on the wall ------------------------------------------------------------------------------------------

int CQenPlyr::IsOutOfWall()
{
    const kubObject* s = edit.selected;
    if (!s || s->wallParentIndex == -1) return 0;
    const kubSegment* segment = SegmentOf(*this, objects.FindByIndex(s->wallParentIndex));
    if (!segment) return 0;
    const float x = s->offsetPosition.x / scene.unitScale;
    return x < -0.5f * segment->length || x > 0.5f * segment->length ? 1 : 0;
}

// ---- Crossing walls -----------------------------------------------------------------------------------------------

namespace
{

struct NearestCrossing {
    float share = FLT_MAX;
    kubObject* wall = nullptr;
    kubAttribute* part = nullptr;

    void Offer(float s, kubObject* w, kubModel& model, uint32_t partIndex)
    {
        if (s >= share) return;
        share = s;
        wall = w;
        part = partIndex < model.attributeCount ? &model.attributes[partIndex] : nullptr;
    }
};

// The path into the room model's plan units.
void StringRoomCrossing(CQenPlyr& p, const _D3DVECTOR& from, const _D3DVECTOR& to, NearestCrossing& nearest)
{
    kubObject* o = p.objects.FindByIndex(6);
    kubModel* room = o && o->kind == KUB_MODEL ? static_cast<kubModel*>(o) : nullptr;
    if (!room || !room->segments) return;
    const _D3DMATRIX inverse = InverseWorld(p, room);
    _D3DVECTOR a, b;
    TransformVector(a, from, inverse);
    TransformVector(b, to, inverse);
    const float u = p.scene.unitScale;
    const kubPoint a0(a.x / u, a.z / u), a1(b.x / u, b.z / u);
    for (uint32_t i = 0; i < room->segmentCount; ++i) {
        kubPoint s0, s1;
        float share = 0;
        if (SegmentEnds(*room, room->segments[i], s0, s1) && Crossing(a0, a1, s0, s1, share))
            nearest.Offer(share, room, *room, i);
    }
}

// Each wall of a generated room is tested on both faces, in its own frame.
void GeneratedRoomCrossing(CQenPlyr& p, const _D3DVECTOR& from, const _D3DVECTOR& to, NearestCrossing& nearest)
{
    const float u = p.scene.unitScale;
    for (size_t i = 0; i < p.plan.planSegments.size(); ++i) {
        kubModel* wall = RoomWall(p, int32_t(i));
        const kubSegment& segment = p.plan.planSegments[i];
        kubPoint e0, e1;
        if (!wall || !SegmentEnds(p.plan.planPoints2, segment, e0, e1)) continue;
        const _D3DMATRIX inverse = InverseWorld(p, wall);
        _D3DVECTOR a, b, s0{e0.x, 0, e0.y}, s1{e1.x, 0, e1.y};
        TransformVector(a, from, inverse);
        TransformVector(b, to, inverse);
        TransformVector(s0, inverse);
        TransformVector(s1, inverse);
        const kubPoint a0(a.x / u, a.z / u), a1(b.x / u, b.z / u);
        const float half = segment.thickness / 2;
        for (int face = 0; face < 2; ++face) {
            const float shift = face == 0 ? -half : half;
            float share = 0;
            if (Crossing(a0, a1, kubPoint(s0.x, s0.z + shift), kubPoint(s1.x, s1.z + shift), share))
                nearest.Offer(share, wall, *wall, face == 0 ? 0 : 2);
        }
    }
}

} // namespace

int CQenPlyr::IsCollideWall(const _D3DVECTOR& oldPosition, const _D3DVECTOR&)
{
    kubObject* s = edit.selected;
    if (!s || !s->collision || scene.files.empty()) return 0;
    const _D3DVECTOR now = SelectionCentre(*this, s);
    _D3DVECTOR before;
    SubtractVector(before, now, s->offsetPosition);
    AddVector(before, oldPosition);
    NearestCrossing nearest;
    if (scene.files[0].kind == 2)
        StringRoomCrossing(*this, before, now, nearest);
    else if (scene.files[0].kind == 4)
        GeneratedRoomCrossing(*this, before, now, nearest);
    if (!nearest.wall) return 0;
    edit.hitObject = nearest.wall;
    edit.hitAttribute = nearest.part;
    return 1;
}

// ---- Snapping to a wall -------------------------------------------------------------------------------------------

namespace
{

struct WallLine {
    _D3DVECTOR start, end; // world, y = 0
    float offset = 0;      // how far the wall's face lies from its line
    int kind = 0;          // the room form: 2 string, 4 generated
};

bool PartNameHas(const kubAttribute& part, const char* text)
{
    return std::string(part.name, strnlen(part.name, sizeof part.name)).find(text) != std::string::npos;
}

bool StringRoomWall(CQenPlyr& p, kubObject& hit, const kubAttribute& part, WallLine& line)
{
    const kubModel* room = CQenPlyr::ModelOf(&hit);
    if (!room || room->roomKind != RoomKindMadori || !PartNameHas(part, "wall_") || !room->segments) return false;
    const std::string name(part.name, strnlen(part.name, sizeof part.name));
    const std::string digits = name.size() > 5 ? name.substr(5) : std::string();
    char* end = nullptr;
    const long index = std::strtol(digits.c_str(), &end, 10);
    if (end == digits.c_str() || index < 0 || uint32_t(index) >= room->segmentCount) return false;
    kubPoint a, b;
    if (!SegmentEnds(*room, room->segments[index], a, b)) return false;
    _D3DMATRIX w;
    p.GetWorldTransform(w, &hit);
    const float u = p.scene.unitScale;
    TransformVector(line.start, {a.x * u, 0, a.y * u}, w);
    TransformVector(line.end, {b.x * u, 0, b.y * u}, w);
    line.start.y = line.end.y = 0;
    line.offset = 0;
    line.kind = 2;
    return true;
}

bool GeneratedRoomWall(CQenPlyr& p, kubObject& hit, const kubAttribute& part, WallLine& line)
{
    const kubSegment* segment = SegmentOf(p, &hit);
    kubPoint a, b;
    if (!segment || !(PartNameHas(part, "_R") || PartNameHas(part, "_L")) ||
        !SegmentEnds(p.plan.planPoints2, *segment, a, b))
        return false;
    const float u = p.scene.unitScale;
    line.start = {a.x * u, 0, a.y * u};
    line.end = {b.x * u, 0, b.y * u};
    line.offset = segment->thickness / 2;
    line.kind = 4;
    return true;
}

bool WallLineOf(CQenPlyr& p, WallLine& line)
{
    kubObject* hit = p.edit.hitObject;
    const kubAttribute* part = p.edit.hitAttribute;
    if (!hit || !part || hit->fileIndex < 0 || size_t(hit->fileIndex) >= p.scene.files.size()) return false;
    switch (p.scene.files[size_t(hit->fileIndex)].kind) {
    case 2:
        return StringRoomWall(p, *hit, *part, line);
    case 4:
        return GeneratedRoomWall(p, *hit, *part, line);
    default:
        return false;
    }
}

// Which side of the selection (0 +z, 1 +x, 2 -z, 3 -x) faces the direction n.
int SideFacing(CQenPlyr& p, kubObject* s, const _D3DVECTOR& n)
{
    _D3DMATRIX w, inverse, normals;
    p.GetWorldTransform(w, s);
    InvertMatrix(inverse, w);
    TransposeMatrix(normals, inverse);
    const _D3DVECTOR sides[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    int best = 0;
    double bestAngle = DBL_MAX;
    for (int i = 0; i < 4; ++i) {
        _D3DVECTOR d;
        TransformNormal(d, sides[i], normals);
        VectorNormalize(d);
        const double angle = std::fabs(cosinv(DotProduct(d, n)));
        if (angle < bestAngle) {
            bestAngle = angle;
            best = i;
        }
    }
    return best;
}

} // namespace

int CQenPlyr::SnapToWall(const _D3DVECTOR& oldPosition, const _D3DVECTOR&)
{
    kubObject* s = edit.selected;
    WallLine line;
    if (!s || (editing.moveAxis & 8) || s->wallParentIndex != -1 || !WallLineOf(*this, line)) return 0;

    _D3DVECTOR now = SelectionCentre(*this, s), before;
    now.y = 0;
    SubtractVector(before, now, s->offsetPosition);
    AddVector(before, oldPosition);
    before.y = 0;
    float share = 0, u = 0;
    if (kubPoint::GetIntersection(Plan(before), Plan(now), Plan(line.start), Plan(line.end), share, u) &&
        share >= 0 && share <= 1) {
        // Held back short of the wall it passed through.
        now.x = before.x + 0.9f * share * (now.x - before.x);
        now.z = before.z + 0.9f * share * (now.z - before.z);
    }
    _D3DVECTOR foot, n;
    float t = 0, distance = 0;
    GetFoot(foot, t, distance, line.start, line.end, now);
    SubtractVector(n, foot, now);
    VectorNormalize(n);

    const float* b = overlay.selectionBox;
    const _D3DVECTOR zeroScale = s->GetZeroFrameScale();
    const float sx = s->offsetScale.x * zeroScale.x, sz = s->offsetScale.z * zeroScale.z;
    const float hz = (b[5] - b[2]) / 2 * sz, hx = (b[3] - b[0]) / 2 * sx;
    const float halves[4] = {hz, hx, hz, hx};
    const int side = SideFacing(*this, s, n);
    _D3DVECTOR d;
    SubtractVector(d, line.end, line.start);
    VectorNormalize(d);
    float yaw = float(side) * 3.14159265f / 2;
    if (d.z * n.x - d.x * n.z > 0)
        yaw += 3.14159265f;
    else if (line.kind == 2)
        line.offset = 0.1f;
    yaw += std::atan2(d.z, d.x);

    const float reach = halves[side] + line.offset + 0.000001f;
    const _D3DVECTOR target{foot.x - n.x * reach, 0, foot.z - n.z * reach};
    const float cx = (b[0] + b[3]) / 2 - s->centre.x, cz = (b[2] + b[5]) / 2 - s->centre.z;
    const _D3DVECTOR zero = s->GetZeroFramePosition();
    const _D3DVECTOR position{target.x - cx * sx * std::cos(yaw) + cz * sz * std::sin(yaw) - zero.x,
                              s->offsetPosition.y,
                              target.z - cx * sx * std::sin(yaw) - cz * sz * std::cos(yaw) - zero.z};
    _D3DVECTOR rotation = s->offsetRotation;
    rotation.y = yaw / kDegrees - s->GetZeroFrameRotation().y;
    ClampAngle(rotation.y);
    UpdateOffsets(position, rotation, s->offsetScale);
    return IsCollide() ? 1 : 2;
}
