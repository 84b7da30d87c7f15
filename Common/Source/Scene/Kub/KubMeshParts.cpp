// The MESH step's checks and parts: every mesh is sound, and each gets its parts (its materials and their face
// counts). A file may give many meshes the same faces, so this runs in time linear in faces plus meshes: meshes whose
// ranges add up to little more than the face list are walked face by face, checking and counting at once; otherwise
// one sweep over the faces checks each mesh where its range ends, and a second counts its parts.
// Sections: the sweep's tools, walking the meshes, sweeping the faces, the step's entry.
#include "Kub.h"
#include "KubSteps.h"

#include <algorithm>
#include <utility>

// ---- The sweep's tools ---------------------------------------------------------------------------------------------

namespace
{

constexpr uint32_t kNone = 0xFFFFFFFFu;

// (material, faces) pairs of one mesh.
using Parts = std::vector<std::pair<uint32_t, uint32_t>>;

// True when walking every mesh face by face costs little more than one pass over the faces.
bool FewSharedFaces(const FreshList<KUBMESH>& meshes, size_t faceCount)
{
    uint64_t walked = 0;
    for (const KUBMESH& mesh : meshes)
        walked += mesh.faceCount;
    return walked <= uint64_t(2) * faceCount;
}

// The meshes grouped by the end of their face range: for (m = First(end); m != kNone; m = Next(m)).
class MeshesByEnd
{
public:
    MeshesByEnd(const FreshList<KUBMESH>& meshes, size_t faceCount)
        : first_(faceCount + 1, kNone), next_(meshes.size(), kNone)
    {
        for (size_t m = meshes.size(); m-- > 0;) {
            const size_t end = size_t(meshes[m].firstFace) + meshes[m].faceCount;
            next_[m] = first_[end];
            first_[end] = uint32_t(m);
        }
    }
    uint32_t First(size_t end) const { return first_[end]; }
    uint32_t Next(uint32_t mesh) const { return next_[mesh]; }

private:
    FreshList<uint32_t> first_;
    FreshList<uint32_t> next_;
};

// The smallest value added at or after a position, values being added at positions 0, 1, 2, ... in turn.
// Positions on a rising stack; a position popped by a later, smaller or equal value links to it, so following
// links from any position ends at the minimum since it (links are shortened on the way).
class RunningMinimum
{
public:
    explicit RunningMinimum(size_t count) : values_(count), links_(count) {}

    void Add(uint32_t at, uint32_t value)
    {
        values_[at] = value;
        links_[at] = at;
        while (!stack_.empty() && values_[stack_.back()] >= value) {
            links_[stack_.back()] = at;
            stack_.pop_back();
        }
        stack_.push_back(at);
    }

    uint32_t Since(uint32_t start)
    {
        uint32_t root = start;
        while (links_[root] != root)
            root = links_[root];
        while (links_[start] != root) {
            const uint32_t next = links_[start];
            links_[start] = root;
            start = next;
        }
        return values_[root];
    }

private:
    FreshList<uint32_t> values_;
    FreshList<uint32_t> links_;
    FreshList<uint32_t> stack_;
};

uint64_t VertexEnd(const KUBMESH& mesh)
{
    return uint64_t(mesh.firstVertex) + mesh.vertexCount;
}

// Face indexes were checked against the vertex list by the face step, so they are not negative.
uint32_t LowestCorner(const KUBPOLY& face)
{
    return uint32_t(std::min({face.v[0], face.v[1], face.v[2]}));
}

uint32_t HighestCorner(const KUBPOLY& face)
{
    return uint32_t(std::max({face.v[0], face.v[1], face.v[2]}));
}

} // namespace

// ---- Walking the meshes --------------------------------------------------------------------------------------------

namespace
{

// Mesh-relative indexes handed to the builders stay inside the mesh: its faces use its own vertices only, and
// materials that exist. Checks every mesh's faces and calls emit(mesh index, parts) with what they count by material,
// in one walk.
template <typename Emit>
bool WalkMeshes(const FreshList<KUBMESH>& meshes, const FreshList<KUBPOLY>& faces, size_t materialCount, Emit emit)
{
    // Per material its faces in the mesh so far; the materials met, in the order met.
    std::vector<uint32_t> counters(materialCount, 0), met(materialCount);
    Parts parts;
    for (size_t m = 0; m < meshes.size(); ++m) {
        const KUBMESH& mesh = meshes[m];
        // Corner v lies inside the mesh when v - firstVertex, taken unsigned, is below vertexCount.
        const uint32_t firstVertex = mesh.firstVertex, vertexCount = mesh.vertexCount;
        bool outside = false;
        size_t metCount = 0;
        for (uint64_t f = mesh.firstFace; f < uint64_t(mesh.firstFace) + mesh.faceCount; ++f) {
            const KUBPOLY& face = faces[f];
            if (face.material >= materialCount) return false;
            for (int32_t v : face.v)
                outside |= uint32_t(v) - firstVertex >= vertexCount;
            if (counters[face.material]++ == 0) met[metCount++] = face.material;
        }
        if (outside) return false;
        parts.clear();
        for (size_t i = 0; i < metCount; ++i) {
            parts.emplace_back(met[i], counters[met[i]]);
            counters[met[i]] = 0;
        }
        if (!emit(m, parts)) return false;
    }
    return true;
}

// ---- Sweeping the faces --------------------------------------------------------------------------------------------

// Per mesh: the lowest and highest vertex of its faces, and whether the last face without a material is one of them.
bool SweepIsSound(const FreshList<KUBMESH>& meshes, const FreshList<KUBPOLY>& faces, size_t materialCount)
{
    const MeshesByEnd byEnd(meshes, faces.size());
    RunningMinimum lowest(faces.size()), highestFlipped(faces.size());
    int64_t lastWithoutMaterial = -1;
    for (uint32_t end = 0;; ++end) {
        for (uint32_t m = byEnd.First(end); m != kNone; m = byEnd.Next(m)) {
            const KUBMESH& mesh = meshes[m];
            if (mesh.faceCount == 0) continue;
            if (lastWithoutMaterial >= int64_t(mesh.firstFace) || lowest.Since(mesh.firstFace) < mesh.firstVertex ||
                ~highestFlipped.Since(mesh.firstFace) >= VertexEnd(mesh))
                return false;
        }
        if (end == faces.size()) return true;
        const KUBPOLY& face = faces[end];
        lowest.Add(end, LowestCorner(face));
        highestFlipped.Add(end, ~HighestCorner(face));
        if (face.material >= materialCount) lastWithoutMaterial = end;
    }
}

// Calls emit(mesh index, parts) for every sound mesh, in one sweep over the faces. Materials are kept in the order of
// their last face so far, so a mesh ending here finds its materials by walking back from the most recent until one was
// last seen before its range; a material's faces before the range are counted on its list of faces.
template <typename Emit>
bool SweepParts(const FreshList<KUBMESH>& meshes, const FreshList<KUBPOLY>& faces, size_t materialCount, Emit emit)
{
    const uint32_t k = uint32_t(materialCount); // the head of the recency list
    // Faces outside every mesh may name materials that do not exist: they belong to no part and are passed over.
    auto counted = [&](const KUBPOLY& face) { return face.material < materialCount; };
    std::vector<uint32_t> start(materialCount + 1, 0);
    FreshList<uint32_t> facesOf(faces.size());
    for (const KUBPOLY& face : faces)
        if (counted(face)) ++start[face.material + 1u];
    for (size_t m = 0; m < materialCount; ++m)
        start[m + 1] += start[m];
    std::vector<uint32_t> seen(materialCount, 0);
    for (uint32_t f = 0; f < faces.size(); ++f)
        if (counted(faces[f])) facesOf[start[faces[f].material] + seen[faces[f].material]++] = f;
    std::fill(seen.begin(), seen.end(), 0);

    std::vector<uint32_t> previous(materialCount + 1, k), next(materialCount + 1, k), lastFace(materialCount, 0);
    const MeshesByEnd byEnd(meshes, faces.size());
    Parts parts;
    for (uint32_t end = 0;; ++end) {
        for (uint32_t m = byEnd.First(end); m != kNone; m = byEnd.Next(m)) {
            const uint32_t first = meshes[m].firstFace;
            parts.clear();
            for (uint32_t material = previous[k];
                 material != k && meshes[m].faceCount != 0 && lastFace[material] >= first;
                 material = previous[material]) {
                const uint32_t* own = facesOf.data() + start[material];
                const uint32_t before = uint32_t(std::lower_bound(own, own + seen[material], first) - own);
                parts.emplace_back(material, seen[material] - before);
            }
            if (!emit(m, parts)) return false;
        }
        if (end == faces.size()) return true;
        if (!counted(faces[end])) continue;
        const uint32_t material = faces[end].material;
        if (seen[material]++ != 0) {
            next[previous[material]] = next[material];
            previous[next[material]] = previous[material];
        }
        previous[material] = previous[k];
        next[material] = k;
        next[previous[k]] = material;
        previous[k] = material;
        lastFace[material] = end;
    }
}

} // namespace

// ---- The step's entry ----------------------------------------------------------------------------------------------

bool CKub::CheckMeshesAndCountParts()
{
    for (const KUBMESH& mesh : meshes)
        if (VertexEnd(mesh) > vertices.size() || uint64_t(mesh.firstFace) + mesh.faceCount > faces.size()) return false;

    // Part lists are sized exactly, from one scratch list for the whole load.
    auto setParts = [this](size_t m, Parts& parts) {
        if (!std::is_sorted(parts.begin(), parts.end())) std::sort(parts.begin(), parts.end());
        KUBMESH& mesh = meshes[m];
        if (!ReserveList(mesh.partMaterials, parts.size()) || !ReserveList(mesh.partFaceCounts, parts.size()))
            return false;
        for (const auto& [material, faceCount] : parts) {
            mesh.partMaterials.push_back(material);
            mesh.partFaceCounts.push_back(faceCount);
        }
        mesh.partCount = uint32_t(parts.size());
        return true;
    };
    if (FewSharedFaces(meshes, faces.size())) return WalkMeshes(meshes, faces, materials.size(), setParts);
    return SweepIsSound(meshes, faces, materials.size()) && SweepParts(meshes, faces, materials.size(), setParts);
}
