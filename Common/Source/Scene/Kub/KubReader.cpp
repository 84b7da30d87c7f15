// CKub life cycle, file access and the load sequence.
// Sections: construction, opening and closing, little-endian reads, chunk search, Load, repairs.
#include "Kub.h"
#include "KubChunkBody.h"
#include "KubFileAccess.h"

#include "WinShims.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <type_traits>
#include <unistd.h>

// ---- Construction --------------------------------------------------------------------------------------------------

CKub::CKub() = default;

CKub::~CKub()
{
    Close();
}

// ---- Opening and closing -------------------------------------------------------------------------------------------

int32_t CKub::Open(const char* name, int32_t removeOnClose)
{
    if (name == nullptr) return KUB_FAILED;
    Close();
    const int fd = OpenKubFile(name);
    if (fd < 0) return KUB_FAILED;

    // The whole file is decoded from memory: one read, then bounds-checked field access.
    std::vector<uint8_t> content;
    bool readable = false;
    try {
        readable = ReadRegularFile(fd, content);
    } catch (const std::bad_alloc&) {
        readable = false;
    }
    FILE* opened = readable ? fdopen(fd, "rb") : nullptr;
    if (opened == nullptr) {
        ::close(fd);
        return KUB_FAILED;
    }
    file = opened;
    path = name;
    deleteOnClose = removeOnClose != 0 ? 1 : 0;
    bytes_ = std::move(content);
    cursor_ = 0;
    return KUB_OK;
}

int32_t CKub::Close()
{
    if (file != nullptr) {
        fclose(file);
        file = nullptr;
        if (deleteOnClose) fsunlink(path.c_str());
    }
    deleteOnClose = 0;
    bytes_.clear();
    bytes_.shrink_to_fit();
    cursor_ = 0;
    return KUB_OK;
}

// ---- Little-endian reads -------------------------------------------------------------------------------------------

bool CKub::Read(void* out, uint64_t n)
{
    if (n > Remaining()) return false;
    if (n != 0) std::memcpy(out, bytes_.data() + cursor_, n);
    cursor_ += n;
    return true;
}

bool CKub::Skip(uint64_t n)
{
    if (n > Remaining()) return false;
    cursor_ += n;
    return true;
}

bool CKub::ReadU8(uint8_t& v)
{
    return Read(&v, 1);
}

bool CKub::ReadU16(uint16_t& v)
{
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    v = uint16_t(b[0] | b[1] << 8);
    return true;
}

bool CKub::ReadU32(uint32_t& v)
{
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool CKub::ReadI32(int32_t& v)
{
    uint32_t u;
    if (!ReadU32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool CKub::ReadF32(float& v)
{
    uint32_t u;
    if (!ReadU32(u)) return false;
    std::memcpy(&v, &u, 4);
    return true;
}

bool CKub::ReadMatrix(_D3DMATRIX& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!ReadF32(m.m[r][c])) return false;
    return true;
}

// ---- Chunk search --------------------------------------------------------------------------------------------------

int32_t CKub::FindChunk(const char* tag, uint32_t* size)
{
    if (tag == nullptr || std::strlen(tag) != kKubTagSize) return KUB_FAILED;
    cursor_ = 0;
    for (;;) {
        char found[kKubTagSize];
        uint32_t bodySize;
        if (!Read(found, kKubTagSize) || !ReadU32(bodySize)) return KUB_FAILED;
        if (std::memcmp(found, tag, kKubTagSize) == 0) {
            if (size != nullptr) *size = bodySize;
            return KUB_OK;
        }
        // A body running past the end of the file ends the chain.
        if (!Skip(bodySize)) return KUB_FAILED;
    }
}

bool CKub::FindCountedChunk(const char* tag, uint32_t recordSize, uint32_t& count)
{
    uint32_t size;
    if (FindChunk(tag, &size) != KUB_OK || !ReadU32(count)) return false;
    uint64_t records = uint64_t(recordSize) * count;
    return uint64_t(size) == 4 + records && records <= Remaining();
}

// ---- Load ----------------------------------------------------------------------------------------------------------

bool CKub::Spend(uint64_t count, uint64_t size)
{
    if (size != 0 && count > budgetLeft_ / size) return false;
    budgetLeft_ -= count * size;
    return true;
}

int32_t CKub::Load(const char* name)
{
    if (name == nullptr) return KUB_FAILED;
    ClearRecords();
    int32_t result = KUB_FAILED;
    try {
        result = LoadFile(name);
    } catch (const std::exception&) {
        // Lists sized from a file's counts may not fit in memory: a failed allocation fails the load.
        result = KUB_FAILED;
    }
    if (result != KUB_OK) {
        // Nothing of a failed load is kept: not its records, not the file's bytes, not an inflated copy.
        ClearRecords();
        Close();
    }
    return result;
}

int32_t CKub::LoadFile(const char* name)
{
    std::string local(name);
    ToMacPath(local);
    uint8_t flag = 0;
    if (Open(local.c_str(), 0) != KUB_OK || ReadHead(flag) != KUB_OK) return KUB_FAILED;
    if (flag != 0 && (flag != 1 || OpenInflatedCopy() != KUB_OK)) return KUB_FAILED;
    return RunLoadSteps();
}

int32_t CKub::ReadHead(uint8_t& flag)
{
    KubBody body;
    if (FindBody(kKubTagHEAD, body) != Lookup::Found) return KUB_FAILED;
    if (!body.U16(version) || !body.U16(subversion) || !body.Skip(4) || !body.U8(flag)) return KUB_FAILED;
    return KUB_OK;
}

int32_t CKub::RunLoadSteps()
{
    using Step = int32_t (CKub::*)();
    static const Step steps[] = {
        &CKub::LoadOBJI, &CKub::LoadVERT, &CKub::LoadPOLY, &CKub::LoadURLS, &CKub::LoadMAPS, &CKub::LoadMATL,
        &CKub::LoadMANI, &CKub::LoadMESH, &CKub::LoadLIGH, &CKub::LoadCAME, &CKub::LoadCLON, &CKub::LoadKEYL,
        &CKub::LoadANIM, &CKub::LoadREND, &CKub::LoadENVM, &CKub::LoadBBRD, &CKub::LoadBONE, &CKub::LoadRDAT,
        &CKub::LoadRDA2, &CKub::LoadAIRC, &CKub::LoadRTES, &CKub::LoadSKIN, &CKub::LoadBDAT,
    };
    for (Step step : steps)
        if ((this->*step)() != KUB_OK) return KUB_FAILED;
    hasBackground = FindChunk(kKubTagBCKG, nullptr) == KUB_OK ? 1 : 0;
    SSEBugFix();
    MapIndexBugFix();
    return IndexMeshesOfObjects() && ReferencesAreSound() ? KUB_OK : KUB_FAILED;
}

namespace
{

// Empties the lists and gives their memory back: a failed load must not keep what it sized.
template <typename... Lists> void Release(Lists&... lists)
{
    (std::remove_reference_t<decltype(lists)>().swap(lists), ...);
}

} // namespace

void CKub::ClearRecords()
{
    loadSound.clear();
    loadAnimGroup = 0xFFFF;
    hasRender = hasUV = hasBackground = hasKeyframes = colourMode = hasAirc = hasRoutes = 0;
    objectCount = vertexCount = faceCount = 0;
    version = subversion = 0;
    Release(objects, meshes, lights, cameras, cloneSources, vertices, faces, urls, maps, materials, keyframes,
            animGroups, billboards, bones, colours, colours2, colourObjects, objectColours, aircRouteFiles, routePoints,
            skins, skinWeights, meshOfObject_);
    backgroundColour = 0;
    std::memset(backgroundImage, 0, sizeof backgroundImage);
    backgroundFlags = 0;
    aircRouteCount = aircPointCount = aircValueA = aircValueB = aircValueC = aircValueD = aircAnimGroup = 0;
    routeCount = routePointCount = routeAnimGroup = 0;
    std::memset(environmentMapName, 0, sizeof environmentMapName);
    budgetLeft_ = kKubLoadBudget;
}

// ---- Repairs -------------------------------------------------------------------------------------------------------

void CKub::SSEBugFix()
{
    if (hasKeyframes != 0) return;
    // Kinds follow the record counts in this order; bones keep their own kinds at the end. Counts that add up to
    // more than the object list are cut at its end.
    const uint64_t total = std::min<uint64_t>(objectCount, objects.size());
    const uint64_t named = uint64_t(meshes.size()) + lights.size() + cameras.size() + cloneSources.size() +
                           billboards.size() + bones.size();
    const uint64_t dummies = named < total ? total - named : 0;
    const struct {
        uint64_t count;
        uint16_t kind;
    } runs[] = {
        {meshes.size(), KUB_KIND_MODEL}, {lights.size(), KUB_KIND_LIGHT},       {cameras.size(), KUB_KIND_CAMERA},
        {dummies, KUB_KIND_DUMMY},       {cloneSources.size(), KUB_KIND_CLONE}, {billboards.size(), KUB_KIND_BILLBOARD},
    };
    uint64_t next = 0;
    for (const auto& run : runs)
        for (uint64_t k = 0; k < run.count && next < total; ++k)
            objects[next++].kind = run.kind;
}

void CKub::MapIndexBugFix()
{
    const size_t mapCount = maps.size();
    for (KUBMATERIAL& m : materials) {
        for (uint16_t* index : {&m.baseMap, &m.bumpMap, &m.map3, &m.environmentMap, &m.lightMap})
            if (*index >= mapCount) *index = KUB_NONE16;
    }
}

bool CKub::IndexMeshesOfObjects()
{
    if (!SizeList(meshOfObject_, uint64_t(objects.size()) + 1)) return false;
    meshOfObject_[0] = 0;
    for (size_t i = 0; i < objects.size(); ++i)
        meshOfObject_[i + 1] = meshOfObject_[i] + (objects[i].kind == KUB_KIND_MODEL ? 1 : 0);
    return true;
}
