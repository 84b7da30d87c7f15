// Load steps of the object and geometry chunks: OBJI, VERT, UVPO or POLY, MESH, RDAT, RDA2.
// Sections: helpers, objects, vertices, faces, meshes, pre-lit colours.
// Scene files are right-handed: z is mirrored and the face winding reversed on the way in.
#include "Kub.h"
#include "KubSteps.h"

#include <algorithm>
#include <cstdint>

// ---- Helpers -------------------------------------------------------------------------------------------------------

namespace
{

// Fields taken out of byte planes at a time.
constexpr uint32_t kGatherBlock = 192;

// Memory corner of the file's corners 0, 1, 2: the second and third change places, reversing the winding.
constexpr int kMemoryCorner[3] = {0, 2, 1};

// Exchanges bits 5 and 7 so that bit 7 - k is the edge flag of memory corner k.
uint16_t SwapEdgeBits(uint32_t f)
{
    return uint16_t((f & ~0xA0u) | (f & 0x20u) << 2 | (f & 0x80u) >> 2);
}

} // namespace

// ---- Objects -------------------------------------------------------------------------------------------------------

int32_t CKub::LoadOBJI()
{
    hasKeyframes = FindChunk(kKubTagKEYL, nullptr) == KUB_OK ? 1 : 0;
    const int32_t read = LoadList(
        kKubTagOBJI, Chunk::Required, kKubObjiRecordSize, Fit::Exact, objects, [](KubCursor& body, KUBOBJI& o) {
            _D3DMATRIX centre;
            if (!body.Name(o.name) || !body.Skip(48) || !body.I32(o.parent) || !body.Matrix(centre) ||
                !body.Matrix(o.transform) || !body.U16(o.kind) || !body.U16(o.flags))
                return false;
            o.centre = {centre._41, centre._42, centre._43};
            if (o.kind > 10 || (kKubValidKindMask >> o.kind & 1) == 0) o.kind = KUB_KIND_DUMMY;
            o.cancel = IDENTITYMATRIX;
            if (o.flags & KUB_OBJFLAG_CANCEL) std::swap(o.cancel, o.transform);
            return true;
        });
    objectCount = uint32_t(objects.size());
    return read == KUB_OK && ParentsAreSound() ? KUB_OK : KUB_FAILED;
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

// Twelve byte planes of n bytes: x in planes 0 to 3, y in 4 to 7, z in 8 to 11; then 4 x n bytes never read.
int32_t CKub::LoadVERT()
{
    return LoadChunk(kKubTagVERT, Chunk::Required, [&](KubCursor& body) {
        uint32_t n;
        KubPlanes x, y, z;
        if (!ReadCount(body, kKubVertRecordSize, true, n) || !body.Column(n, x) || !body.Column(n, y) ||
            !body.Column(n, z) || !ReserveList(vertices, n))
            return false;
        uint32_t bx[kGatherBlock], by[kGatherBlock], bz[kGatherBlock];
        for (uint32_t first = 0; first < n; first += kGatherBlock) {
            const uint32_t block = std::min(kGatherBlock, n - first);
            x.Gather(first, block, bx);
            y.Gather(first, block, by);
            z.Gather(first, block, bz);
            for (uint32_t i = 0; i < block; ++i) {
                _D3DVECTOR& vertex = vertices.emplace_back();
                vertex.x = FloatFromBits(bx[i]);
                vertex.y = FloatFromBits(by[i]);
                vertex.z = -FloatFromBits(bz[i]);
            }
        }
        vertexCount = n;
        return true;
    });
}

// ---- Faces ---------------------------------------------------------------------------------------------------------

int32_t CKub::LoadPOLY()
{
    const bool withUV = FindChunk(kKubTagUVPO, nullptr) == KUB_OK;
    return LoadChunk(withUV ? kKubTagUVPO : kKubTagPOLY, Chunk::Required,
                     [&](KubCursor& body) { return ReadFaces(body, withUV); });
}

namespace
{

// The faces' fields as the body lays them out, each column checked against the body by the cursor.
struct FaceColumns {
    KubWords corners[3];
    KubPlanes u, v; // file corners of every face in turn; empty without coordinates
    KubHalves materials, flags;
};

// Puts each face together from all the columns at once, a block of faces at a time; false at the first index
// outside the vertex list.
template <bool WithUV>
bool AppendFaces(const FaceColumns in, uint32_t n, uint64_t vertexTotal, FreshList<KUBPOLY>& faces)
{
    constexpr uint32_t kFaces = kGatherBlock / 3;
    // Indexes are signed in memory: one at or past 2^31 is negative there, and as bad as one past the list.
    const uint64_t limit = std::min<uint64_t>(vertexTotal, uint64_t(INT32_MAX) + 1);
    uint32_t running[3] = {0, 0, 0};
    uint32_t u[3 * kFaces], v[3 * kFaces];
    for (uint32_t first = 0; first < n; first += kFaces) {
        const uint32_t block = std::min(kFaces, n - first);
        if (WithUV) {
            in.u.Gather(uint64_t(3) * first, 3 * block, u);
            in.v.Gather(uint64_t(3) * first, 3 * block, v);
        }
        for (uint32_t i = 0; i < block; ++i) {
            const uint32_t j = first + i;
            KUBPOLY& face = faces.emplace_back();
            for (int c = 0; c < 3; ++c) {
                running[c] += in.corners[c][j];
                if (running[c] >= limit) return false;
                face.v[kMemoryCorner[c]] = static_cast<int32_t>(running[c]);
                TDLUV& uv = face.uv[kMemoryCorner[c]];
                uv.u = WithUV ? FloatFromBits(u[3 * i + c]) : 0.0f;
                uv.v = WithUV ? FloatFromBits(v[3 * i + c]) : 0.0f;
            }
            face.material = uint16_t(in.materials[j]);
            face.flags = SwapEdgeBits(in.flags[j]);
        }
    }
    return true;
}

} // namespace

// Three blocks of delta-coded u32 indexes, one per file corner; with coordinates, four byte planes of u and then four
// of v holding the three file corners of every face in turn; then u16 materials and u16 flags.
bool CKub::ReadFaces(KubCursor& body, bool withUV)
{
    uint32_t n;
    FaceColumns in;
    if (!ReadCount(body, withUV ? kKubUvpoRecordSize : kKubPolyRecordSize, true, n) || !body.Column(n, in.corners[0]) ||
        !body.Column(n, in.corners[1]) || !body.Column(n, in.corners[2]) ||
        (withUV && (!body.Column(uint64_t(3) * n, in.u) || !body.Column(uint64_t(3) * n, in.v))) ||
        !body.Column(n, in.materials) || !body.Column(n, in.flags) || !ReserveList(faces, n))
        return false;
    const bool read =
        withUV ? AppendFaces<true>(in, n, vertices.size(), faces) : AppendFaces<false>(in, n, vertices.size(), faces);
    faceCount = n;
    hasUV = withUV ? 1 : 0;
    return read;
}

// ---- Meshes --------------------------------------------------------------------------------------------------------

int32_t CKub::LoadMESH()
{
    const int32_t read = LoadList(
        kKubTagMESH, Chunk::Required, kKubMeshRecordSize, Fit::Exact, meshes, [](KubCursor& body, KUBMESH& mesh) {
            return body.U32(mesh.reserved) && body.U32(mesh.vertexCount) && body.U32(mesh.firstVertex) &&
                   body.U32(mesh.faceCount) && body.U32(mesh.firstFace);
        });
    return read == KUB_OK && CheckMeshesAndCountParts() ? KUB_OK : KUB_FAILED;
}

// ---- Pre-lit colours -----------------------------------------------------------------------------------------------

int32_t CKub::LoadRDAT()
{
    return LoadChunk(kKubTagRDAT, Chunk::Optional, [&](KubCursor& body) {
        const uint64_t size = body.Size();
        const bool oneSet = size / 9 == faceCount;
        const uint64_t entries = oneSet ? size / 3 : size / 6;
        // Two-set colours are read by face corner like one set: too few for the faces is a damaged file.
        if (!oneSet && entries != 0 && entries < uint64_t(3) * faceCount) return false;
        if (!ReserveList(colours, entries) || (!oneSet && !ReserveList(colours2, entries))) return false;
        for (uint64_t i = 0; i < entries; ++i) {
            TDLRGB first, second;
            if (!ReadColour(body, first) || (!oneSet && !ReadColour(body, second))) return false;
            colours.push_back(first);
            if (!oneSet) colours2.push_back(second);
        }
        colourMode = oneSet ? 1 : 2;
        return true;
    });
}

// Every read stays inside the chunk: an entry's object index or colours that the body does not hold fail the load.
int32_t CKub::LoadRDA2()
{
    return LoadChunk(kKubTagRDA2, Chunk::Optional, [&](KubCursor& body) {
        uint32_t entries;
        if (!ReadCount(body, 4, false, entries)) return false;
        // Mesh of an object: the number of models before it, by the kinds as OBJI stored them.
        FreshList<uint32_t> modelsBefore;
        modelsBefore.reserve(objects.size() + 1);
        CountModelsBefore(objects, modelsBefore);

        for (uint32_t e = 0; e < entries; ++e) {
            uint32_t object;
            if (!body.U32(object) || object >= objects.size() || modelsBefore[object] >= meshes.size()) return false;
            const uint64_t colourCount = uint64_t(3) * meshes[modelsBefore[object]].faceCount;
            if (!body.Holds(colourCount, 3) || !RoomFor(objectColours, colourCount) || !RoomFor(colourObjects, 1))
                return false;
            for (uint64_t i = 0; i < colourCount; ++i) {
                TDLRGB c;
                if (!ReadColour(body, c)) return false;
                objectColours.push_back(c);
            }
            colourObjects.push_back(object);
        }
        colourMode = 3;
        return true;
    });
}
