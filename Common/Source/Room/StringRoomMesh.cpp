// The mesh of a string-form room: one vertex array for the whole room (the outline at the floor and at the ceiling,
// then the base strips' feet and tops), single-surface walls along the divided wall curves, base strips a tenth of a
// unit inside them along the mitred outline normal, the ceiling over the whole outline and each floor over its loop.
//
// Sections: geometry helpers | sizing | outline and vertices | walls and base strips | ceiling and floors

#include <cfloat>
#include <cmath>
#include <memory>

#include "QenPlyr.h"
#include "StringRoom.h"

namespace
{

// ---- Geometry helpers ----

// The base strips stand this far (user units) inside the walls.
constexpr float kStripOffset = 0.1f;
// Wall textures repeat every 148 user units, along and up.
constexpr float kWallRepeat = 148.0f;
// Corners bending by at most this many degrees count as straight for the light maps.
constexpr float kStraightCorner = 15.0f;

kubPoint Perp(const kubPoint& t)
{
    return kubPoint(t.y, -t.x);
}

kubPoint Unit(kubPoint v)
{
    v.Normalize();
    return v;
}

// The length along the outgoing normal's direction that reaches the mitre: tan of half the turn from the incoming
// normal to the outgoing one. A wall turning straight back has no mitre; its strip corner stays on the normal.
float MitreLength(const kubPoint& incoming, const kubPoint& outgoing)
{
    const float theta = kubPoint().GetAngle(incoming, outgoing);
    const float opposite = static_cast<float>(M_PI - theta);
    const double s = std::sin(double(opposite));
    if (std::fabs(s) < 1e-6) return 0.0f;
    return static_cast<float>((std::cos(double(opposite)) + 1) / s);
}

kubPoint Mitre(const kubPoint& direction, float length, const kubPoint& normal)
{
    return kubPoint(direction.x * length + normal.x, direction.y * length + normal.y);
}

struct Mesh {
    kubModel& model;
    const StringRoomDescription& room;
    std::size_t S, R, N;
    float H; // room height, user units
    float k; // unit scale
    std::vector<kubPoint> outlinePoints;
    std::vector<kubSegment> outlineSegments;
    std::vector<uint32_t> floorCorners; // c of each floor loop

    kubSegment& Wall(std::size_t s) { return model.segments[s]; }
    const kubPoint* Plan() const { return model.points.get(); }
    kubAttribute& Part(std::size_t index) { return model.attributes[index]; }

    void SetVertex(std::size_t index, const kubPoint& at, float height)
    {
        _D3DVECTOR& v = model.vertices[index];
        v = {at.x * k, height * k, at.y * k};
        model.boxMin = {std::fmin(model.boxMin.x, v.x), std::fmin(model.boxMin.y, v.y), std::fmin(model.boxMin.z, v.z)};
        model.boxMax = {std::fmax(model.boxMax.x, v.x), std::fmax(model.boxMax.y, v.y), std::fmax(model.boxMax.z, v.z)};
    }
    float BaseHeight(std::size_t s) { return Part(BaseStripPart(R, s)).textureAngle; }
};

void GiveCorners(Mesh& m, kubAttribute& part, uint32_t corners)
{
    part.displayList = std::make_shared<DISPLAYLIST>(m.model.vertexCount, m.model.vertices.get(), corners,
                                                     std::unique_ptr<INDEX[]>(new INDEX[corners]));
}

// ---- Sizing ----

uint32_t LoopCorners(const Mesh& m, const std::vector<StringFloorEdge>& loop)
{
    uint32_t c = 0;
    for (const StringFloorEdge& edge : loop)
        c += edge.wall == -1 ? 1u : static_cast<uint32_t>(m.model.segments[edge.wall].divisions);
    return c;
}

void Size(Mesh& m)
{
    int32_t first = 0;
    for (std::size_t s = 0; s < m.S; ++s) {
        kubSegment& wall = m.Wall(s);
        wall.firstVertex = first;
        wall.divisions = m.room.walls[s].divisions;
        m.model.points[static_cast<std::size_t>(wall.start)].index = first;
        first += wall.divisions;
        const uint32_t corners = 6u * static_cast<uint32_t>(wall.divisions);
        GiveCorners(m, m.Part(s), corners);
        GiveCorners(m, m.Part(BaseStripPart(m.R, s)), corners);
    }
    std::size_t most = m.N;
    for (std::size_t l = 0; l < m.room.floorLoops.size(); ++l) {
        m.floorCorners.push_back(LoopCorners(m, m.room.floorLoops[l]));
        most = std::max<std::size_t>(most, m.floorCorners.back());
        GiveCorners(m, m.Part(m.S + l), 3 * (m.floorCorners.back() - 2));
    }
    GiveCorners(m, m.Part(m.R - 1), static_cast<uint32_t>(3 * (m.N - 2)));
    m.outlinePoints.resize(m.N);
    // Room behind the edges for every diagonal the tessellator accepts.
    m.outlineSegments.resize(std::max<std::size_t>(most, most * (most - 1) / 2));
    m.model.boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    m.model.boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
}

// ---- Outline and vertices ----

void SetStripVertices(Mesh& m, std::size_t s, std::size_t i, const kubPoint& at, const kubPoint& mitre)
{
    const kubPoint foot(at.x + kStripOffset * mitre.x, at.y + kStripOffset * mitre.y);
    m.SetVertex(2 * m.N + s + i, foot, 0);
    m.SetVertex(3 * m.N + m.S + s + i, foot, m.BaseHeight(s));
}

void BuildOutline(Mesh& m)
{
    kubPoint normal = Perp(m.Wall(m.S - 1).CalcBezierd(1.0f, m.Plan()));
    kubPoint polyline[kubSegment::MaxDividePoints];
    for (std::size_t s = 0; s < m.S; ++s) {
        kubSegment& wall = m.Wall(s);
        int n = 0;
        wall.Divide(n, polyline, m.Plan());
        wall.length = 0;
        for (int j = 0; j < n; ++j) {
            const std::size_t i = static_cast<std::size_t>(wall.firstVertex + j);
            const kubPoint &a = polyline[j], &b = polyline[j + 1];
            const int32_t at = static_cast<int32_t>(i);
            m.outlineSegments[i].initialize(at, at, at + 1, at + 1);
            m.outlineSegments[i].length = kubPoint::CalcLength(a, b);
            wall.length += m.outlineSegments[i].length;

            const kubPoint next = kubPoint::CalcNormal(a, b);
            const kubPoint mitre = Mitre(Unit(kubPoint(b.x - a.x, b.y - a.y)), MitreLength(normal, next), next);
            normal = next;
            m.outlinePoints[i] = kubPoint(a.x, a.y);
            m.SetVertex(i, a, 0);
            m.SetVertex(m.N + i, a, m.H);
            SetStripVertices(m, s, i, a, mitre);
        }
        // The strip's own end, at the next wall's start.
        const kubSegment& following = m.Wall((s + 1) % m.S);
        const kubPoint turn = Perp(following.CalcBezierd(0.0f, m.Plan()));
        const kubPoint back = Unit(kubPoint(polyline[n - 1].x - polyline[n].x, polyline[n - 1].y - polyline[n].y));
        SetStripVertices(m, s, static_cast<std::size_t>(wall.firstVertex + n), m.Plan()[following.start],
                         Mitre(back, MitreLength(normal, turn), normal));
    }
    const int32_t last = static_cast<int32_t>(m.N - 1);
    const float closing = m.outlineSegments[m.N - 1].length;
    m.outlineSegments[m.N - 1].initialize(last, last, 0, 0);
    m.outlineSegments[m.N - 1].length = closing;
    m.model.worldBoxMin = m.model.boxMin;
    m.model.worldBoxMax = m.model.boxMax;
}

// ---- Walls and base strips ----

float CornerDegrees(const kubSegment& from, const kubSegment& to, const kubPoint* plan)
{
    const float degrees = static_cast<float>(from.GetAngle(to, plan) * 180.0 / M_PI);
    return degrees > 180 ? 360 - degrees : degrees;
}

const char* WallLightMap(float startCorner, float endCorner)
{
    const bool straightStart = startCorner <= kStraightCorner, straightEnd = endCorner <= kStraightCorner;
    if (straightStart) return straightEnd ? "wall03.jpg" : "wall02.jpg";
    return straightEnd ? "wall01.jpg" : "wall00.jpg";
}

void SetLightMap(CQenPlyr& p, kubAttribute& part, const char* name)
{
    Texture* map = p.textures.FindTitle(name, false);
    part.textures[kubAttribute::TextureLightMap] = map;
    part.originalTextures[kubAttribute::OriginalLightMap] = map;
}

struct CornerValues {
    uint32_t vertex;
    kubPoint normal;
    float faceNormal;
    float u, v;
    float lu, lv;
};

void WriteCorner(INDEX& corner, const CornerValues& c)
{
    corner.vertex = c.vertex;
    corner.normal = {c.normal.x, 0, c.normal.y};
    corner.faceNormalComponent = c.faceNormal;
    corner.baseUV = {c.u, c.v};
    corner.lightMapUV = {c.lu, c.lv};
    corner.specularUV = corner.baseUV;
}

// The six corners of one division of a wall or strip: bottom and top vertices at its start and end.
struct Division {
    uint32_t bottomA, bottomB, topA, topB;
    kubPoint nA, nB, face;
    float uA, uB, top;      // texture v at the top
    float lA, lB, lightTop; // light-map u at both ends, v at the top
};

void WriteDivision(INDEX* corners, const Division& d)
{
    WriteCorner(corners[0], {d.bottomA, d.nA, d.face.x, d.uA, 0, d.lA, 0.01f});
    WriteCorner(corners[1], {d.topB, d.nB, 0, d.uB, d.top, d.lB, d.lightTop});
    WriteCorner(corners[2], {d.bottomB, d.nB, d.face.y, d.uB, 0, d.lB, 0.01f});
    WriteCorner(corners[3], {d.topB, d.nB, d.face.x, d.uB, d.top, d.lB, d.lightTop});
    WriteCorner(corners[4], {d.bottomA, d.nA, 0, d.uA, 0, d.lA, 0.01f});
    WriteCorner(corners[5], {d.topA, d.nA, d.face.y, d.uA, d.top, d.lA, d.lightTop});
}

void BuildWall(CQenPlyr& p, Mesh& m, std::size_t s)
{
    const kubPoint* plan = m.Plan();
    kubSegment& wall = m.Wall(s);
    kubAttribute& face = m.Part(s);
    kubAttribute& strip = m.Part(BaseStripPart(m.R, s));
    const char* lightMap = WallLightMap(CornerDegrees(m.Wall((s + m.S - 1) % m.S), wall, plan),
                                        CornerDegrees(wall, m.Wall((s + 1) % m.S), plan));
    SetLightMap(p, face, lightMap);
    SetLightMap(p, strip, lightMap);

    const float L = wall.length, base = m.BaseHeight(s);
    const float u0 = L / -296 + 0.5f, u1 = 0.5f + L / 296;
    kubPoint nA = Perp(wall.CalcBezierd(0.0f, plan));
    face.planeNormal = {nA.x, 0, nA.y};
    if (wall.divisions > 1) face.planar = 0;

    float running = 0, tPrev = 0, uA = u0;
    const bool lastWall = s + 1 == m.S;
    for (int j = 0; j < wall.divisions; ++j) {
        const uint32_t i = static_cast<uint32_t>(wall.firstVertex + j);
        const uint32_t N = static_cast<uint32_t>(m.N), S = static_cast<uint32_t>(m.S), si = static_cast<uint32_t>(s);
        running += m.outlineSegments[i].length;
        const float t = running / L;
        const float uB = u0 + t * (u1 - u0);
        const kubPoint F = m.outlineSegments[i].CalcNormal(m.outlinePoints.data());
        const kubPoint nB = Perp(wall.CalcBezierd(t, plan));
        const float lA = tPrev * 0.98f + 0.01f, lB = t * 0.98f + 0.01f;
        // The outline closes on its vertex 0 after the last wall's last division.
        const uint32_t endBottom = lastWall && j + 1 == wall.divisions ? 0 : i + 1;

        WriteDivision(&face.displayList->corners[6 * std::size_t(j)],
                      {i, endBottom, N + i, N + endBottom, nA, nB, F, uA, uB, m.H / kWallRepeat, lA, lB, 0.99f});
        const uint32_t b = 2 * N + si + i, T = 3 * N + S + si + i;
        WriteDivision(&strip.displayList->corners[6 * std::size_t(j)],
                      {b, b + 1, T, T + 1, nA, nB, F, uA, uB, base / kWallRepeat, lA, lB, base / m.H * 0.98f + 0.01f});
        nA = nB;
        uA = uB;
        tPrev = t;
    }
}

// ---- Ceiling and floors ----

// The outline edges of a floor loop: outline vertex indexes along the walls it follows, straight between the
// points it names otherwise.
int FloorEdges(Mesh& m, const std::vector<StringFloorEdge>& loop)
{
    const kubPoint* plan = m.Plan();
    int c = 0;
    for (const StringFloorEdge& edge : loop) {
        if (edge.wall == -1) {
            const int32_t a = plan[edge.from].index, b = plan[edge.to].index;
            m.outlineSegments[static_cast<std::size_t>(c++)].initialize(a, a, b, b);
            continue;
        }
        const kubSegment& wall = m.Wall(static_cast<std::size_t>(edge.wall));
        const int32_t f = wall.firstVertex, n = wall.divisions, endIndex = plan[wall.end].index;
        for (int32_t d = 0; d < n; ++d) {
            const int32_t from = edge.forward ? f + d : f + n - d, to = edge.forward ? from + 1 : from - 1;
            m.outlineSegments[static_cast<std::size_t>(c++)].initialize(from, from, to, to);
        }
        // The wall's end point is the next wall's first outline vertex (vertex 0 after the last wall).
        kubSegment& atEnd = m.outlineSegments[static_cast<std::size_t>(edge.forward ? c - 1 : c - n)];
        if (edge.forward)
            atEnd.control2 = atEnd.end = endIndex;
        else
            atEnd.start = atEnd.control1 = endIndex;
    }
    kubSegment& closing = m.outlineSegments[static_cast<std::size_t>(c - 1)];
    closing.control2 = closing.end = m.outlineSegments[0].start;
    for (int e = 0; e < c; ++e)
        m.outlineSegments[static_cast<std::size_t>(e)].CalcLength(m.outlinePoints.data());
    return c;
}

bool BuildFlats(CQenPlyr& p, Mesh& m)
{
    const int n = static_cast<int>(m.N);
    kubAttribute& ceiling = m.Part(m.R - 1);
    SetLightMap(p, ceiling, "ceiling00.jpg");
    if (!p.TesselateLoop(&m.model, &ceiling, n, m.outlinePoints.data(), n, m.outlineSegments.data(), -1)) return false;
    for (std::size_t l = 0; l < m.room.floorLoops.size(); ++l) {
        kubAttribute& floor = m.Part(m.S + l);
        SetLightMap(p, floor, "floor00.jpg");
        const int c = FloorEdges(m, m.room.floorLoops[l]);
        if (!p.TesselateLoop(&m.model, &floor, n, m.outlinePoints.data(), c, m.outlineSegments.data(), 1)) return false;
    }
    return true;
}

} // namespace

bool BuildStringRoomMesh(CQenPlyr& p, kubModel& model, const StringRoomDescription& room, float height)
{
    Mesh m{model, room, room.walls.size(), room.records.size(), 0, height, p.scene.unitScale, {}, {}, {}};
    for (const kubSegment& wall : room.walls)
        m.N += static_cast<std::size_t>(wall.divisions);
    Size(m);
    BuildOutline(m);
    for (std::size_t s = 0; s < m.S; ++s)
        BuildWall(p, m, s);
    return BuildFlats(p, m);
}
