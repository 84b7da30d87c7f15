// Mesh normals, adjacency and edges.
// Sections: vertex-to-corner lists, face and corner normals, adjacency, edges, texture seams.
#include "MeshTopology.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Faces meeting at an angle whose cosine is below this (about 75 to 105 degrees) make a crease.
constexpr float kCreaseLimit = 0.2588f;

// The face normal held in the faceNormalComponent words of a face's three corners.
_D3DVECTOR FaceNormal(const INDEX* corners, uint32_t face)
{
    const INDEX* c = corners + 3 * face;
    return {c[0].faceNormalComponent, c[1].faceNormalComponent, c[2].faceNormalComponent};
}

void SetFaceNormal(INDEX* corners, uint32_t face, const _D3DVECTOR& n)
{
    INDEX* c = corners + 3 * face;
    c[0].faceNormalComponent = n.x;
    c[1].faceNormalComponent = n.y;
    c[2].faceNormalComponent = n.z;
}

float Dot(const _D3DVECTOR& a, const _D3DVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool HasThreeVertices(const INDEX* corners, uint32_t face)
{
    const INDEX* c = corners + 3 * face;
    return c[0].vertex != c[1].vertex && c[1].vertex != c[2].vertex && c[2].vertex != c[0].vertex;
}

bool VerticesInRange(const INDEX* corners, uint32_t face, uint32_t vertexCount)
{
    const INDEX* c = corners + 3 * face;
    return c[0].vertex < vertexCount && c[1].vertex < vertexCount && c[2].vertex < vertexCount;
}

// Unit normal of (b - a) x (c - a), in double so that neither tiny nor huge faces lose it; zero for a face of no
// area or with coordinates that are not finite.
_D3DVECTOR UnitNormal(const _D3DVECTOR& a, const _D3DVECTOR& b, const _D3DVECTOR& c)
{
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(length > 0.0) || !std::isfinite(length)) return {0.0f, 0.0f, 0.0f};
    return {float(nx / length), float(ny / length), float(nz / length)};
}

} // namespace

// ---- Vertex-to-corner lists ---------------------------------------------------------------------------------------

Plist::~Plist()
{
    // Iteratively: a vertex shared by many faces would otherwise recurse once per node.
    Plist* node = next;
    while (node) {
        Plist* after = node->next;
        node->next = nullptr;
        delete node;
        node = after;
    }
}

Connect::~Connect()
{
    delete head;
}

Connect* BuildConnect(uint32_t vertexCount, const INDEX* corners, uint32_t cornerCount)
{
    Connect* lists = new Connect[vertexCount];
    if (!corners) return lists;
    // Walking the corners backwards and pushing at the head leaves each list in ascending order.
    const uint32_t used = cornerCount / 3 * 3;
    for (uint32_t i = used; i-- > 0;) {
        const uint32_t v = corners[i].vertex;
        if (v >= vertexCount) continue;
        Plist* node = new Plist;
        node->corner = i;
        node->next = lists[v].head;
        lists[v].head = node;
        ++lists[v].count;
    }
    return lists;
}

namespace
{

// The corners of one linked list, for a range-for.
struct ListCorners {
    const Plist* head;
    struct Iterator {
        const Plist* node;
        uint32_t operator*() const { return node->corner; }
        Iterator& operator++()
        {
            node = node->next;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return node != o.node; }
    };
    Iterator begin() const { return {head}; }
    Iterator end() const { return {nullptr}; }
};

// The corners of one vertex in the packed lists, for a range-for.
struct PackedRange {
    const uint32_t* first;
    const uint32_t* last;
    const uint32_t* begin() const { return first; }
    const uint32_t* end() const { return last; }
};


// The corners of each vertex in ascending order, packed: corners of vertex v are entries offsets[v] to
// offsets[v + 1] of corners. Two allocations for the whole mesh, where the linked lists take one per corner.
struct PackedCorners {
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> corners;

    std::vector<uint32_t> next; // fill positions while filling

    PackedCorners() = default;
    PackedCorners(uint32_t vertexCount, const INDEX* index, uint32_t cornerCount)
    {
        Fill(vertexCount, index, cornerCount);
    }
    void Fill(uint32_t vertexCount, const INDEX* index, uint32_t cornerCount)
    {
        offsets.assign(size_t(vertexCount) + 1, 0);
        const uint32_t used = cornerCount / 3 * 3;
        for (uint32_t i = 0; i < used; ++i)
            if (index[i].vertex < vertexCount) ++offsets[index[i].vertex + 1];
        for (uint32_t v = 0; v < vertexCount; ++v)
            offsets[v + 1] += offsets[v];
        corners.resize(offsets[vertexCount]);
        next.assign(offsets.begin(), offsets.end() - 1);
        for (uint32_t i = 0; i < used; ++i)
            if (index[i].vertex < vertexCount) corners[next[index[i].vertex]++] = i;
    }
    size_t Bytes() const { return (offsets.capacity() + corners.capacity() + next.capacity()) * sizeof(uint32_t); }
    const uint32_t* begin(uint32_t v) const { return corners.data() + offsets[v]; }
    const uint32_t* end(uint32_t v) const { return corners.data() + offsets[v + 1]; }
    PackedRange Of(uint32_t v) const { return {begin(v), end(v)}; }
};

} // namespace

// ---- Face and corner normals --------------------------------------------------------------------------------------

namespace
{

// A face's flags in the compact copy SetNormal works from.
constexpr uint8_t kThreeVertices = 1; // three different vertex indexes
constexpr uint8_t kValidFace = 2;     // and all of them inside the mesh: it gets corner normals and links

// The face normals and flags of a mesh, packed: the corner walks read neighbouring faces at random, and twelve bytes
// a face stay in cache where the 64-byte corner records do not.
struct CompactFaces {
    std::vector<_D3DVECTOR> normal;
    std::vector<uint8_t> flags;
    size_t Bytes() const { return normal.capacity() * sizeof(_D3DVECTOR) + flags.capacity(); }
};

// The sum for one corner normal: its face normal plus every other face of three vertices at its vertex within the
// crease angle, in the order of nearCorners (ascending), normalised in double.
template <typename Corners, typename FaceNormalAt, typename HasThree>
_D3DVECTOR CornerNormal(float creaseCos, uint32_t face, const _D3DVECTOR& own, const Corners& nearCorners,
                        const FaceNormalAt& normalOf, const HasThree& hasThree)
{
    // In double: faces that nearly cancel leave a sum whose square would vanish in float.
    double x = own.x, y = own.y, z = own.z;
    for (const uint32_t near : nearCorners) {
        const uint32_t other = near / 3;
        if (other == face || !hasThree(other)) continue;
        const _D3DVECTOR n = normalOf(other);
        if (Dot(own, n) > creaseCos) {
            x += n.x;
            y += n.y;
            z += n.z;
        }
    }
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length > 0.0 && std::isfinite(length)) {
        x /= length;
        y /= length;
        z /= length;
    }
    return {float(x), float(y), float(z)};
}

} // namespace

void Setnor(float creaseCos, INDEX* corners, const Connect* lists, int corner)
{
    const uint32_t face = uint32_t(corner) / 3;
    corners[corner].normal = CornerNormal(
        creaseCos, face, FaceNormal(corners, face), ListCorners{lists[corners[corner].vertex].head},
        [corners](uint32_t f) { return FaceNormal(corners, f); },
        [corners](uint32_t f) { return HasThreeVertices(corners, f); });
}

namespace
{

// Face normals into the corners and the compact copy; a face of no area (a repeated vertex, a line, or coordinates
// that are not finite) gets a zero normal, so it never turns a neighbour's sum into NaN, and a face naming a missing
// vertex is left alone like a repeated one.
void SetFaceNormals(const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t faceCount,
                    CompactFaces& faces)
{
    faces.normal.resize(faceCount);
    faces.flags.resize(faceCount);
    for (uint32_t f = 0; f < faceCount; ++f) {
        const INDEX* c = corners + 3 * f;
        const bool three = HasThreeVertices(corners, f);
        const bool valid = three && VerticesInRange(corners, f, vertexCount);
        faces.flags[f] = uint8_t((three ? kThreeVertices : 0) | (valid ? kValidFace : 0));
        faces.normal[f] = valid ? UnitNormal(vertices[c[0].vertex], vertices[c[1].vertex], vertices[c[2].vertex])
                                : _D3DVECTOR{0.0f, 0.0f, 0.0f};
        SetFaceNormal(corners, f, faces.normal[f]);
    }
}

// Corner normals of every valid face from the compact faces, over the corners of each vertex in lists.
template <typename Lists>
void SetCornerNormals(float creaseCos, INDEX* corners, const CompactFaces& faces, const Lists& lists)
{
    const auto normalOf = [&faces](uint32_t f) { return faces.normal[f]; };
    const auto hasThree = [&faces](uint32_t f) { return (faces.flags[f] & kThreeVertices) != 0; };
    const uint32_t faceCount = uint32_t(faces.flags.size());
    for (uint32_t f = 0; f < faceCount; ++f) {
        if (!(faces.flags[f] & kValidFace)) continue;
        for (uint32_t k = 0; k < 3; ++k) {
            INDEX& c = corners[3 * f + k];
            c.normal = CornerNormal(creaseCos, f, faces.normal[f], lists.Of(c.vertex), normalOf, hasThree);
        }
    }
}

// Linked lists seen through the interface of the packed ones.
struct LinkedLists {
    const Connect* lists;
    ListCorners Of(uint32_t v) const { return ListCorners{lists[v].head}; }
};

} // namespace

void SetNormal(const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t cornerCount, float creaseCos,
               Connect** cache)
{
    if (!vertices || !corners) return;
    CompactFaces faces;
    SetFaceNormals(vertices, vertexCount, corners, cornerCount / 3, faces);
    if (cache) {
        Connect* lists = *cache ? *cache : BuildConnect(vertexCount, corners, cornerCount);
        SetCornerNormals(creaseCos, corners, faces, LinkedLists{lists});
        *cache = lists;
    } else {
        const PackedCorners lists(vertexCount, corners, cornerCount);
        SetCornerNormals(creaseCos, corners, faces, lists);
    }
    SetLinks(vertexCount, corners, cornerCount);
}

void SetNormalsOnly(const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t cornerCount,
                    float creaseCos)
{
    if (!vertices || !corners) return;
    // Kept between calls on a thread: a file of many small parts would spend more on the allocator than on the
    // normals. What a large mesh took is given back.
    constexpr size_t kKeptBytes = 256 * 1024;
    thread_local CompactFaces faces;
    thread_local PackedCorners lists;
    SetFaceNormals(vertices, vertexCount, corners, cornerCount / 3, faces);
    lists.Fill(vertexCount, corners, cornerCount);
    SetCornerNormals(creaseCos, corners, faces, lists);
    if (faces.Bytes() + lists.Bytes() > kKeptBytes) {
        faces = CompactFaces();
        lists = PackedCorners();
    }
}

void EnsureLinks(DISPLAYLIST& list)
{
    if (!list.linksPending) return;
    list.linksPending = 0;
    if (list.corners) SetLinks(list.vertexCount, list.corners.get(), list.cornerCount);
}

// ---- Adjacency ----------------------------------------------------------------------------------------------------

namespace
{

// True when face holds vertex v at one of its corners: the same as finding one of its corners in v's list.
bool FaceHasVertex(const INDEX* corners, uint32_t face, uint32_t v)
{
    const INDEX* c = corners + 3 * face;
    return c[0].vertex == v || c[1].vertex == v || c[2].vertex == v;
}

// The link and crease bit of corner i, from the corners at its vertex in ascending order (begin to end): the first
// other face there that also holds the edge's far vertex.
template <typename Corners>
void SetEdgeLink(INDEX* corners, uint32_t i, const Corners& nearCorners)
{
    const uint32_t face = i / 3;
    const uint32_t j = 3 * face + (i % 3 + 1) % 3; // the edge runs from corner i to corner j
    INDEX& c = corners[i];
    c.edgeFlags = uint16_t(c.edgeFlags & ~INDEX::EdgeCrease);
    c.neighbour = -1;

    const _D3DVECTOR own = FaceNormal(corners, face);
    const uint32_t farVertex = corners[j].vertex;
    for (const uint32_t near : nearCorners) {
        const uint32_t other = near / 3;
        if (other == face || !FaceHasVertex(corners, other, farVertex)) continue;
        if (std::fabs(Dot(own, FaceNormal(corners, other))) < kCreaseLimit) c.edgeFlags |= INDEX::EdgeCrease;
        c.neighbour = int32_t(near);
        return;
    }
    c.edgeFlags |= INDEX::EdgeCrease; // a border edge
}

} // namespace

void Setatr(INDEX* corners, const Connect* lists, int corner)
{
    SetEdgeLink(corners, uint32_t(corner), ListCorners{lists[corners[corner].vertex].head});
}

void SetAdjacency(const _D3DVECTOR* vertices, uint32_t vertexCount, INDEX* corners, uint32_t cornerCount)
{
    (void)vertices; // the face normals already hold what the vertices would tell
    if (!corners) return;
    const PackedCorners lists(vertexCount, corners, cornerCount);
    const uint32_t faceCount = cornerCount / 3;
    for (uint32_t f = 0; f < faceCount; ++f) {
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t i = 3 * f + k;
            if (VerticesInRange(corners, f, vertexCount)) {
                SetEdgeLink(corners, i, lists.Of(corners[i].vertex));
            } else {
                corners[i].edgeFlags |= INDEX::EdgeCrease;
                corners[i].neighbour = -1;
            }
        }
    }
}

void SetLinks(uint32_t vertexCount, INDEX* corners, uint32_t cornerCount)
{
    if (!corners) return;
    const PackedCorners lists(vertexCount, corners, cornerCount);
    const uint32_t faceCount = cornerCount / 3;
    for (uint32_t f = 0; f < faceCount; ++f) {
        if (!HasThreeVertices(corners, f) || !VerticesInRange(corners, f, vertexCount)) continue;
        for (uint32_t k = 0; k < 3; ++k)
            SetEdgeLink(corners, 3 * f + k, lists.Of(corners[3 * f + k].vertex));
    }
}

// ---- Edges --------------------------------------------------------------------------------------------------------

namespace
{

// One edge as the pass collects it (no initialisers, so large arrays of it are not written twice).
struct Edge {
    int32_t vertex1, vertex2, cornerA, cornerB;
};

// Open-addressing table from an undirected edge (lower vertex, higher vertex) to the upward edges of that edge still
// waiting for a second face, oldest first. While an edge waits, its cornerB holds the link to the next waiting edge
// of the same key: -1 none, else -2 - that edge.
class EdgeTable
{
public:
    explicit EdgeTable(size_t expected)
    {
        // At most two thirds full, so probes stay short.
        size_t capacity = 16;
        while (capacity * 2 < expected * 3)
            capacity <<= 1;
        mask_ = capacity - 1;
        slots_.assign(capacity, Slot{});
    }

    // Queues upward edge e behind the earlier waiting edges of the same key.
    void Append(Edge* up, int32_t e)
    {
        Slot& s = Find(uint32_t(up[e].vertex1), uint32_t(up[e].vertex2));
        if (s.low == kEmpty) {
            s.low = uint32_t(up[e].vertex1);
            s.high = uint32_t(up[e].vertex2);
            s.head = s.tail = e;
            return;
        }
        if (s.head < 0)
            s.head = e;
        else
            up[s.tail].cornerB = -2 - e;
        s.tail = e;
    }

    // Gives the oldest waiting edge of (low, high) its second face; false when none waits.
    bool Take(uint32_t low, uint32_t high, int32_t cornerB, Edge* up)
    {
        Slot& s = Find(low, high);
        if (s.low == kEmpty || s.head < 0) return false;
        Edge& e = up[s.head];
        s.head = e.cornerB <= -2 ? -2 - e.cornerB : -1;
        e.cornerB = cornerB;
        return true;
    }

    // Fetches the slot where (low, high) starts its search, ahead of its use: the table is read at random.
    void Prefetch(uint32_t low, uint32_t high) const { __builtin_prefetch(&slots_[Home(low, high)]); }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu; // never a lower vertex: it is below another index

    struct Slot {
        uint32_t low = kEmpty;
        uint32_t high = 0;
        int32_t head = -1;
        int32_t tail = -1;
    };

    // A full mix of the key's bits: the edges of grid meshes come in arithmetic runs that a plain multiplicative
    // hash crowds into a few neighbouring slots.
    static uint64_t Mix(uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        return x ^ (x >> 33);
    }

    size_t Home(uint32_t low, uint32_t high) const { return size_t(Mix((uint64_t(low) << 32) | high)) & mask_; }

    Slot& Find(uint32_t low, uint32_t high)
    {
        size_t i = Home(low, high);
        while (slots_[i].low != kEmpty && (slots_[i].low != low || slots_[i].high != high))
            i = (i + 1) & mask_;
        return slots_[i];
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

} // namespace

void SetEdge(const INDEX* corners, uint32_t cornerCount, kubAttribute& part)
{
    part.edges.reset();
    part.edgeFaceNormals.reset();
    part.edgeCount = 0;
    const uint32_t faceCount = corners ? cornerCount / 3 : 0;
    if (faceCount == 0) return;

    // One read of the wide corner records: the face normals, the edges each face runs upwards (the first records,
    // in face order, filling the buffer from its start) and those it runs downwards (paired afterwards, in face
    // order, filling it from its end). A face has three edges, so the two never meet.
    std::unique_ptr<_D3DVECTOR[]> normal(new _D3DVECTOR[faceCount]);
    const size_t capacity = size_t(faceCount) * 3;
    std::unique_ptr<Edge[]> buffer(new Edge[capacity]);
    Edge* up = buffer.get();
    Edge* downEnd = buffer.get() + capacity; // downward edge d sits at downEnd[-1 - d]
    size_t upCount = 0, downCount = 0;
    for (uint32_t f = 0; f < faceCount; ++f) {
        const INDEX* c = corners + 3 * f;
        normal[f] = {c[0].faceNormalComponent, c[1].faceNormalComponent, c[2].faceNormalComponent};
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t a = c[k].vertex, b = c[k == 2 ? 0 : k + 1].vertex;
            if (a < b)
                up[upCount++] = {int32_t(a), int32_t(b), int32_t(3 * f), -1};
            else if (a > b)
                downEnd[-1 - int64_t(downCount++)] = {int32_t(a), int32_t(b), int32_t(3 * f), -1};
        }
    }
    auto down = [downEnd](size_t d) -> Edge& { return downEnd[-1 - int64_t(d)]; };

    // Each downward edge gives its face to the oldest upward edge of the same key still lacking a second face, or
    // else stays a record of its own after the upward ones: the result of the plain pairwise search, by hashing.
    constexpr size_t kAhead = 8;
    EdgeTable table(upCount);
    for (size_t e = 0; e < upCount; ++e) {
        if (e + kAhead < upCount) table.Prefetch(uint32_t(up[e + kAhead].vertex1), uint32_t(up[e + kAhead].vertex2));
        table.Append(up, int32_t(e));
    }
    size_t count = upCount;
    for (size_t d = 0; d < downCount; ++d) {
        if (d + kAhead < downCount)
            table.Prefetch(uint32_t(down(d + kAhead).vertex2), uint32_t(down(d + kAhead).vertex1));
        Edge& e = down(d);
        e.cornerB = table.Take(uint32_t(e.vertex2), uint32_t(e.vertex1), e.cornerA, up) ? 0 : -1;
        if (e.cornerB < 0) ++count;
    }
    if (count == 0) return;

    part.edges.reset(new EdgeRecord[count]);
    part.edgeFaceNormals.reset(new EdgeFaceNormals[count]);
    const _D3DVECTOR none{0.0f, 0.0f, 0.0f};
    auto put = [&](size_t at, const Edge& e, int32_t cornerB) {
        part.edges[at] = {e.vertex1, e.vertex2, e.cornerA, cornerB};
        part.edgeFaceNormals[at] = {normal[size_t(e.cornerA) / 3], cornerB >= 0 ? normal[size_t(cornerB) / 3] : none};
    };
    size_t at = 0;
    for (size_t e = 0; e < upCount; ++e)
        put(at++, up[e], up[e].cornerB < 0 ? -1 : up[e].cornerB); // a waiting edge's link is no face
    for (size_t d = 0; d < downCount; ++d)
        if (down(d).cornerB < 0) put(at++, down(d), -1);
    part.edgeCount = uint32_t(count);
}

// ---- Texture seams ------------------------------------------------------------------------------------------------

void AdjustUV(uint32_t mode, INDEX* corners, TDLUV INDEX::*pair)
{
    if (!corners || !pair || (mode != 1 && mode != 2)) return;
    float TDLUV::*value = mode == 1 ? &TDLUV::u : &TDLUV::v;
    float& a = (corners[0].*pair).*value;
    float& b = (corners[1].*pair).*value;
    float& c = (corners[2].*pair).*value;
    if (a - b > 0.5f) {
        b += 1.0f;
        if (a - c > 0.5f) c += 1.0f;
    } else if (a - c > 0.5f) {
        c += 1.0f;
    } else if (b - a > 0.5f) {
        a += 1.0f;
        if (b - c > 0.5f) c += 1.0f;
    } else if (b - c > 0.5f) {
        c += 1.0f;
    } else if (c - b > 0.5f) {
        b += 1.0f;
        if (c - a > 0.5f) a += 1.0f;
    } else if (c - a > 0.5f) {
        a += 1.0f;
    }
}
