// Reader accessors for the object builders: mesh vertices, parts as packed face corner records, matrices.
// Arguments come from the same reader's lists and are trusted; the file's own indexes were checked by Load.
#include "Kub.h"

namespace
{

// Calls visit(face index, position of the face within the mesh, output slot) for every face of the part, in order.
template <typename Visit> void ForEachFaceOfPart(const CKub& kub, uint32_t mesh, uint32_t part, Visit visit)
{
    const KUBMESH& m = kub.meshes[mesh];
    const uint32_t material = m.partMaterials[part];
    uint32_t written = 0;
    for (uint32_t u = 0; u < m.faceCount; ++u) {
        const uint32_t f = m.firstFace + u;
        if (kub.faces[f].material == material) visit(f, u, written++);
    }
}

} // namespace

_D3DVECTOR CKub::Vector(uint32_t mesh, uint32_t i) const
{
    return vertices[size_t(meshes[mesh].firstVertex) + i];
}

const _D3DVECTOR* CKub::GetVertices(uint32_t mesh) const
{
    return vertices.data() + meshes[mesh].firstVertex;
}

const _D3DVECTOR* CKub::MeshGetVertices(uint32_t mesh) const
{
    return GetVertices(mesh);
}

uint32_t CKub::MeshGetNumFaces(uint32_t mesh, uint32_t part) const
{
    return meshes[mesh].partFaceCounts[part];
}

const KUBMATERIAL* CKub::Material(uint32_t mesh, uint32_t part) const
{
    return &materials[meshes[mesh].partMaterials[part]];
}

_D3DMATRIX CKub::Transform(uint32_t object) const
{
    return objects[object].transform;
}

_D3DMATRIX CKub::Cancel(uint32_t object) const
{
    return objects[object].cancel;
}

void CKub::MeshGetFacesOfAttribute(uint32_t mesh, uint32_t part, INDEX* out) const
{
    const uint32_t firstVertex = meshes[mesh].firstVertex;
    ForEachFaceOfPart(*this, mesh, part, [&](uint32_t f, uint32_t, uint32_t j) {
        const KUBPOLY& face = faces[f];
        for (int k = 0; k < 3; ++k) {
            INDEX& corner = out[3 * size_t(j) + k];
            corner.vertex = uint32_t(face.v[k]) - firstVertex;
            corner.edgeFlags = (face.flags >> (7 - k) & 1) ? 128 : 0;
        }
    });
}

void CKub::MeshGetUvpOfAttribute(uint32_t mesh, uint32_t part, INDEX* out) const
{
    ForEachFaceOfPart(*this, mesh, part, [&](uint32_t f, uint32_t, uint32_t j) {
        for (int k = 0; k < 3; ++k)
            out[3 * size_t(j) + k].baseUV = faces[f].uv[k];
    });
}

int32_t CKub::MeshGetColorsOfAttribute(uint32_t mesh, uint32_t part, INDEX* out) const
{
    auto put = [](INDEX& corner, const TDLRGB& c) {
        corner.colour[0] = c.r;
        corner.colour[1] = c.g;
        corner.colour[2] = c.b;
    };

    if (colourMode == 1 || colourMode == 2) {
        if (colours.empty() || (colourMode == 2 && colours2.empty())) return 0;
        ForEachFaceOfPart(*this, mesh, part, [&](uint32_t f, uint32_t, uint32_t j) {
            for (int k = 0; k < 3; ++k)
                put(out[3 * size_t(j) + k], colours[3 * size_t(f) + k]);
        });
        return 1;
    }
    if (colourMode != 3 || meshOfObject_.size() != objects.size() + 1) return 0;

    // Entries keep their colours one after the other; an entry's mesh is found by the repaired kinds, which may
    // differ from the kinds the colours were read by, so every step is kept inside the colour list.
    uint64_t offset = 0;
    for (uint32_t object : colourObjects) {
        const uint32_t entryMesh = meshOfObject_[object];
        if (entryMesh >= meshes.size()) return 0;
        const uint64_t span = uint64_t(3) * meshes[entryMesh].faceCount;
        if (offset + span > objectColours.size()) return 0;
        if (entryMesh == mesh) {
            ForEachFaceOfPart(*this, mesh, part, [&](uint32_t, uint32_t u, uint32_t j) {
                for (int k = 0; k < 3; ++k)
                    put(out[3 * size_t(j) + k], objectColours[offset + 3 * uint64_t(u) + k]);
            });
            return 1;
        }
        offset += span;
    }
    return 0;
}
