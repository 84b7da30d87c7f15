// Kub reader on arbitrary bytes: decode them as a file image, and on success walk every part through the accessors
// and map it with its material's texture maps.
#include "Kub.h"
#include "KubImage.h"
#include "TexCoords.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CKub kub;
    if (KubImageAccess::Load(kub, data, size) == KUB_OK) {
        std::vector<INDEX> corners;
        for (uint32_t m = 0; m < kub.meshes.size(); ++m)
            for (uint32_t p = 0; p < kub.meshes[m].partCount; ++p) {
                corners.assign(3 * size_t(kub.MeshGetNumFaces(m, p)), INDEX{});
                kub.MeshGetFacesOfAttribute(m, p, corners.data());
                kub.MeshGetUvpOfAttribute(m, p, corners.data());
                kub.MeshGetColorsOfAttribute(m, p, corners.data());
                const KUBMATERIAL* material = kub.Material(m, p);
                for (uint16_t map : {material->baseMap, material->lightMap, material->specularMap})
                    if (map < kub.maps.size())
                        CalcUV2(kub.maps[map], kub.GetVertices(m), kub.meshes[m].vertexCount, corners.data(),
                                kub.MeshGetNumFaces(m, p), 1.0f, TexPairBase);
                if (material->baseMap < kub.maps.size()) {
                    std::vector<TDLUV> uv(kub.meshes[m].vertexCount);
                    CalcUV(kub.maps[material->baseMap], kub.GetVertices(m), kub.meshes[m].vertexCount, uv.data());
                }
            }
    }
    return 0;
}
