// Load steps of the material, scene-setting, light, camera, animation and rig chunks.
// Their records are not decoded yet: each step keeps its place in the load order, the required MATL chunk is
// framed and counted so that faces can be checked against the materials, and every other chunk is stepped over.
#include "Kub.h"

// ---- Materials and scene settings ----------------------------------------------------------------------------------

int32_t CKub::LoadURLS()
{
    return KUB_OK;
}

int32_t CKub::LoadMAPS()
{
    return KUB_OK;
}

int32_t CKub::LoadMATL()
{
    uint32_t n;
    if (!FindCountedChunk(kKubTagMATL, kKubMatlRecordSize, n)) return KUB_FAILED;
    materials.resize(n);
    Skip(uint64_t(kKubMatlRecordSize) * n);
    return KUB_OK;
}

int32_t CKub::LoadMANI()
{
    if (FindChunk(kKubTagMANI, nullptr) == KUB_OK) hasKeyframes = 1;
    return KUB_OK;
}

int32_t CKub::LoadREND()
{
    return KUB_OK;
}

int32_t CKub::LoadENVM()
{
    return KUB_OK;
}

int32_t CKub::LoadBBRD()
{
    return KUB_OK;
}

// ---- Lights, cameras, animation and rig ----------------------------------------------------------------------------

int32_t CKub::LoadLIGH()
{
    return KUB_OK;
}

int32_t CKub::LoadCAME()
{
    return KUB_OK;
}

int32_t CKub::LoadCLON()
{
    return KUB_OK;
}

int32_t CKub::LoadKEYL()
{
    return KUB_OK;
}

int32_t CKub::LoadANIM()
{
    return KUB_OK;
}

int32_t CKub::LoadBONE()
{
    return KUB_OK;
}

int32_t CKub::LoadAIRC()
{
    return KUB_OK;
}

int32_t CKub::LoadRTES()
{
    return KUB_OK;
}

int32_t CKub::LoadSKIN()
{
    return KUB_OK;
}

int32_t CKub::LoadBDAT()
{
    return KUB_OK;
}
