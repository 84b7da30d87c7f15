// The MESH step's checks: every mesh is sound, and the parts of each mesh (its materials and their face counts).
// A file may give many meshes the same faces, so both run in time linear in faces plus meshes: meshes whose ranges
// add up to little more than the face list are walked face by face; otherwise one sweep over the faces answers each
// mesh where its range ends.
// Sections: the sweep's tools, soundness, parts.
#include "Kub.h"
#include "KubChunkBody.h"

#include <algorithm>
#include <utility>

// ---- The sweep's tools ---------------------------------------------------------------------------------------------

namespace
{

constexpr uint32_t kNone = 0xFFFFFFFFu;

// (material, faces) pairs of one mesh.
using Parts = std::vector<std::pair<uint32_t, uint32_t>>;

// True when walking every mesh face by face costs little more than one pass over the faces.
bool FewSharedFaces(const std::vector<KUBMESH>& meshes, size_t faceCount)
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
    MeshesByEnd(const std::vector<KUBMESH>& meshes, size_t faceCount)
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
    std::vector<uint32_t> first_;
    std::vector<uint32_t> next_;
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
    std::vector<uint32_t> values_;
    std::vector<uint32_t> links_;
    std::vector<uint32_t> stack_;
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

// ---- Soundness -----------------------------------------------------------------------------------------------------

// Mesh-relative indexes handed to the builders stay inside the mesh: its faces use its own vertices only.
bool CKub::MeshesAreSound() const
{
    for (const KUBMESH& mesh : meshes)
        if (VertexEnd(mesh) > vertices.size() || uint64_t(mesh.firstFace) + mesh.faceCount > faces.size()) return false;

    if (FewSharedFaces(meshes, faces.size())) {
        for (const KUBMESH& mesh : meshes)
            for (uint64_t f = mesh.firstFace; f < uint64_t(mesh.firstFace) + mesh.faceCount; ++f) {
                const KUBPOLY& face = faces[f];
                if (face.material >= materials.size() || LowestCorner(face) < mesh.firstVertex ||
                    HighestCorner(face) >= VertexEnd(mesh))
                    return false;
            }
        return true;
    }

    // Per mesh: the lowest and highest vertex of its faces, and whether the last face without a material is one.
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
        if (face.material >= materials.size()) lastWithoutMaterial = end;
    }
}

// ---- Parts ---------------------------------------------------------------------------------------------------------

namespace
{

// Calls emit(mesh index, parts) for every mesh, walking its faces; counters is one zero per material.
template <typename Emit>
bool WalkParts(const std::vector<KUBMESH>& meshes, const std::vector<KUBPOLY>& faces, size_t materialCount, Emit emit)
{
    std::vector<uint32_t> counters(materialCount, 0);
    std::vector<uint32_t> used;
    Parts parts;
    for (size_t m = 0; m < meshes.size(); ++m) {
        const KUBMESH& mesh = meshes[m];
        used.clear();
        for (uint64_t f = mesh.firstFace; f < uint64_t(mesh.firstFace) + mesh.faceCount; ++f)
            if (counters[faces[f].material]++ == 0) used.push_back(faces[f].material);
        parts.clear();
        for (uint32_t material : used) {
            parts.emplace_back(material, counters[material]);
            counters[material] = 0;
        }
        if (!emit(m, parts)) return false;
    }
    return true;
}

// The same in one sweep over the faces. Materials are kept in the order of their last face so far, so a mesh
// ending here finds its materials by walking back from the most recent until one was last seen before its range;
// a material's faces before the range are counted on its list of faces.
template <typename Emit>
bool SweepParts(const std::vector<KUBMESH>& meshes, const std::vector<KUBPOLY>& faces, size_t materialCount, Emit emit)
{
    const uint32_t k = uint32_t(materialCount); // the head of the recency list
    // Faces outside every mesh may name materials that do not exist: they belong to no part and are passed over.
    auto counted = [&](const KUBPOLY& face) { return face.material < materialCount; };
    std::vector<uint32_t> start(materialCount + 1, 0), facesOf(faces.size());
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

bool CKub::CountMeshParts()
{
    auto setParts = [this](size_t m, Parts& parts) {
        std::sort(parts.begin(), parts.end());
        KUBMESH& mesh = meshes[m];
        if (!SizeList(mesh.partMaterials, parts.size()) || !SizeList(mesh.partFaceCounts, parts.size())) return false;
        for (size_t i = 0; i < parts.size(); ++i) {
            mesh.partMaterials[i] = parts[i].first;
            mesh.partFaceCounts[i] = parts[i].second;
        }
        mesh.partCount = uint32_t(parts.size());
        return true;
    };
    if (FewSharedFaces(meshes, faces.size())) return WalkParts(meshes, faces, materials.size(), setParts);
    return SweepParts(meshes, faces, materials.size(), setParts);
}
