// Load steps of the object and geometry chunks: OBJI, VERT, UVPO or POLY, MESH, RDAT, RDA2.
// Sections: helpers, objects, vertices, faces, meshes and parts, pre-lit colours.
// Scene files are right-handed: z is mirrored and the face winding reversed on the way in.
#include "Kub.h"
#include "KubChunkBody.h"

#include <algorithm>
#include <cstring>

// ---- Helpers -------------------------------------------------------------------------------------------------------

namespace
{

uint32_t LittleU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t LittleU16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

float FloatFromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Reassembles count 32-bit values from four consecutive byte planes of count bytes (least significant first).
void GatherPlanes(const uint8_t* planes, uint64_t count, uint32_t* out)
{
    const uint8_t* b0 = planes;
    const uint8_t* b1 = b0 + count;
    const uint8_t* b2 = b1 + count;
    const uint8_t* b3 = b2 + count;
    for (uint64_t i = 0; i < count; ++i)
        out[i] = uint32_t(b0[i]) | uint32_t(b1[i]) << 8 | uint32_t(b2[i]) << 16 | uint32_t(b3[i]) << 24;
}

// Memory corner of the file's corners 0, 1, 2: the second and third change places, reversing the winding.
constexpr int kMemoryCorner[3] = {0, 2, 1};

// Exchanges bits 5 and 7 so that bit 7 - k is the edge flag of memory corner k.
uint16_t SwapEdgeBits(uint16_t f)
{
    return uint16_t((f & ~0xA0) | (f & 0x20) << 2 | (f & 0x80) >> 2);
}

} // namespace

// ---- Objects -------------------------------------------------------------------------------------------------------

int32_t CKub::LoadOBJI()
{
    hasKeyframes = FindChunk(kKubTagKEYL, nullptr) == KUB_OK ? 1 : 0;
    uint32_t n;
    if (!FindCountedChunk(kKubTagOBJI, kKubObjiRecordSize, n) || !SizeList(objects, n)) return KUB_FAILED;
    for (KUBOBJI& o : objects) {
        _D3DMATRIX centre;
        if (!Read(o.name, sizeof o.name) || !Skip(48) || !ReadI32(o.parent) || !ReadMatrix(centre) ||
            !ReadMatrix(o.transform) || !ReadU16(o.kind) || !ReadU16(o.flags))
            return KUB_FAILED;
        o.name[sizeof o.name - 1] = 0;
        o.centre = {centre._41, centre._42, centre._43};
        if (o.kind > 10 || (kKubValidKindMask >> o.kind & 1) == 0) o.kind = KUB_KIND_DUMMY;
        if (o.flags & KUB_OBJFLAG_CANCEL) {
            o.cancel = o.transform;
            o.transform = IDENTITYMATRIX;
        } else {
            o.cancel = IDENTITYMATRIX;
        }
    }
    objectCount = n;
    return ParentsAreSound() ? KUB_OK : KUB_FAILED;
}

// Every parent is -1 or an object of the list, and no chain of parents comes back to where it started.
bool CKub::ParentsAreSound() const
{
    const size_t n = objects.size();
    for (const KUBOBJI& o : objects)
        if (o.parent < -1 || (o.parent >= 0 && uint64_t(o.parent) >= n)) return false;

    enum : uint8_t { Unseen, OnPath, Rooted };
    std::vector<uint8_t> state(n, Unseen);
    std::vector<size_t> path;
    for (size_t start = 0; start < n; ++start) {
        path.clear();
        int64_t at = int64_t(start);
        while (at >= 0 && state[size_t(at)] == Unseen) {
            state[size_t(at)] = OnPath;
            path.push_back(size_t(at));
            at = objects[size_t(at)].parent;
        }
        if (at >= 0 && state[size_t(at)] == OnPath) return false;
        for (size_t i : path)
            state[i] = Rooted;
    }
    return true;
}

// ---- Vertices ------------------------------------------------------------------------------------------------------

int32_t CKub::LoadVERT()
{
    uint32_t n;
    if (!FindCountedChunk(kKubTagVERT, kKubVertRecordSize, n) || !Spend(n, sizeof(_D3DVECTOR))) return KUB_FAILED;
    // Twelve byte planes of n bytes: plane p holds byte p % 4 of coordinate p / 4 of every vertex.
    std::vector<uint32_t> bits(uint64_t(3) * n);
    for (int c = 0; c < 3; ++c)
        GatherPlanes(bytes_.data() + cursor_ + uint64_t(4 * c) * n, n, bits.data() + uint64_t(c) * n);
    vertices.resize(n);
    for (uint32_t j = 0; j < n; ++j)
        vertices[j] = {FloatFromBits(bits[j]), FloatFromBits(bits[n + j]), -FloatFromBits(bits[uint64_t(2) * n + j])};
    Skip(uint64_t(kKubVertRecordSize) * n);
    vertexCount = n;
    return KUB_OK;
}

// ---- Faces ---------------------------------------------------------------------------------------------------------

int32_t CKub::LoadPOLY()
{
    const bool withUV = FindChunk(kKubTagUVPO, nullptr) == KUB_OK;
    if (!withUV && FindChunk(kKubTagPOLY, nullptr) != KUB_OK) return KUB_FAILED;
    uint32_t n;
    if (!FindCountedChunk(withUV ? kKubTagUVPO : kKubTagPOLY, withUV ? kKubUvpoRecordSize : kKubPolyRecordSize, n))
        return KUB_FAILED;

    if (!Spend(n, sizeof(KUBPOLY))) return KUB_FAILED;
    const uint64_t count = n;
    const uint8_t* body = bytes_.data() + cursor_;
    faces.assign(n, KUBPOLY{});

    // Three blocks of delta-coded indexes, one per file corner.
    for (int c = 0; c < 3; ++c) {
        const uint8_t* block = body + 4 * count * c;
        uint32_t running = 0;
        for (uint64_t j = 0; j < count; ++j) {
            running += LittleU32(block + 4 * j);
            faces[j].v[kMemoryCorner[c]] = static_cast<int32_t>(running);
        }
    }
    const uint8_t* next = body + 12 * count;

    // Four byte planes for u, then four for v; plane p holds byte p of each face's three file corners.
    if (withUV) {
        std::vector<uint32_t> bits(3 * count);
        for (int axis = 0; axis < 2; ++axis) {
            GatherPlanes(next, 3 * count, bits.data());
            for (uint64_t j = 0; j < count; ++j)
                for (int c = 0; c < 3; ++c) {
                    TDLUV& uv = faces[j].uv[kMemoryCorner[c]];
                    (axis == 0 ? uv.u : uv.v) = FloatFromBits(bits[3 * j + c]);
                }
            next += 12 * count;
        }
    }
    for (uint64_t j = 0; j < count; ++j)
        faces[j].material = LittleU16(next + 2 * j);
    next += 2 * count;
    for (uint64_t j = 0; j < count; ++j)
        faces[j].flags = SwapEdgeBits(LittleU16(next + 2 * j));

    for (const KUBPOLY& f : faces)
        for (int32_t v : f.v)
            if (v < 0 || uint64_t(v) >= vertices.size()) return KUB_FAILED;

    Skip(withUV ? uint64_t(kKubUvpoRecordSize) * n : uint64_t(kKubPolyRecordSize) * n);
    faceCount = n;
    hasUV = withUV ? 1 : 0;
    return KUB_OK;
}

// ---- Meshes and parts ----------------------------------------------------------------------------------------------

int32_t CKub::LoadMESH()
{
    uint32_t m;
    if (!FindCountedChunk(kKubTagMESH, kKubMeshRecordSize, m) || !SizeList(meshes, m)) return KUB_FAILED;
    for (KUBMESH& mesh : meshes)
        if (!ReadU32(mesh.reserved) || !ReadU32(mesh.vertexCount) || !ReadU32(mesh.firstVertex) ||
            !ReadU32(mesh.faceCount) || !ReadU32(mesh.firstFace))
            return KUB_FAILED;
    return MeshesAreSound() && CountMeshParts() ? KUB_OK : KUB_FAILED;
}

// ---- Pre-lit colours -----------------------------------------------------------------------------------------------

int32_t CKub::LoadRDAT()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagRDAT, body);
    if (found == Lookup::Absent) return KUB_OK;
    if (found == Lookup::PastEnd) return KUB_FAILED;
    const uint64_t size = body.Size();
    const uint64_t needed = uint64_t(3) * faceCount;
    if (size / 9 == faceCount) {
        if (!SizeList(colours, size / 3)) return KUB_FAILED;
        for (TDLRGB& c : colours)
            if (!ReadColour(body, c)) return KUB_FAILED;
        colourMode = 1;
    } else {
        const uint64_t entries = size / 6;
        // Two-set colours are read by face corner like one set: too few for the faces is a damaged file.
        if (entries != 0 && entries < needed) return KUB_FAILED;
        if (!SizeList(colours, entries) || !SizeList(colours2, entries)) return KUB_FAILED;
        for (uint64_t i = 0; i < entries; ++i)
            if (!ReadColour(body, colours[i]) || !ReadColour(body, colours2[i])) return KUB_FAILED;
        colourMode = 2;
    }
    return KUB_OK;
}

// Every read stays inside the chunk: an entry's object index or colours that the body does not hold fail the load.
int32_t CKub::LoadRDA2()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagRDA2, body);
    if (found == Lookup::Absent) return KUB_OK;
    uint32_t entries;
    if (found == Lookup::PastEnd || !ReadCount(body, 4, false, entries)) return KUB_FAILED;

    // Mesh of an object: the number of models before it, by the kinds as OBJI stored them.
    std::vector<uint32_t> modelsBefore(objects.size() + 1, 0);
    for (size_t i = 0; i < objects.size(); ++i)
        modelsBefore[i + 1] = modelsBefore[i] + (objects[i].kind == KUB_KIND_MODEL ? 1 : 0);

    for (uint32_t e = 0; e < entries; ++e) {
        uint32_t object;
        if (!body.U32(object) || object >= objects.size()) return KUB_FAILED;
        const uint32_t mesh = modelsBefore[object];
        if (mesh >= meshes.size()) return KUB_FAILED;
        const uint64_t colourCount = uint64_t(3) * meshes[mesh].faceCount;
        if (!body.Holds(colourCount, 3) || !RoomFor(objectColours, colourCount) || !RoomFor(colourObjects, 1))
            return KUB_FAILED;
        for (uint64_t i = 0; i < colourCount; ++i) {
            TDLRGB c;
            if (!ReadColour(body, c)) return KUB_FAILED;
            objectColours.push_back(c);
        }
        colourObjects.push_back(object);
    }
    colourMode = 3;
    return KUB_OK;
}
