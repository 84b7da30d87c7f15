// CKub life cycle, file access and the load sequence.
// Sections: construction, opening and closing, chunk search, the load, repairs.
#include "Kub.h"
#include "KubFileAccess.h"
#include "KubSteps.h"

#include "WinShims.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <unistd.h>

// ---- Construction --------------------------------------------------------------------------------------------------

CKub::CKub() = default;

// Destruction goes through Close, so a still-open stream, the owned image and a pending
// delete-on-close are all handled in one place.
CKub::~CKub()
{
    Close();
}

// ---- Opening and closing -------------------------------------------------------------------------------------------

int32_t CKub::Open(const char* name, int32_t removeOnClose)
{
    if (name == nullptr) return KUB_FAILED;
    // Closing first means a second Open on the same object leaves no earlier stream or image
    // behind.
    Close();
    const int fd = OpenKubFile(name);
    if (fd < 0) return KUB_FAILED;

    // The whole file is decoded from memory: one read, then bounds-checked field access.
    bool readable = false;
    try {
        readable = ReadRegularFile(fd, image_);
    } catch (const std::bad_alloc&) {
        readable = false;
    }
    // fdopen takes over the descriptor only when it succeeds; on failure the descriptor is still
    // ours and is closed below, so it is neither leaked nor closed twice.
    FILE* opened = readable ? fdopen(fd, "rb") : nullptr;
    if (opened == nullptr) {
        ::close(fd);
        image_.Clear();
        return KUB_FAILED;
    }
    file = opened;
    path = name;
    deleteOnClose = removeOnClose != 0 ? 1 : 0;
    // data_ and size_ are the view that every chunk search walks; here they point into the owned
    // image.
    data_ = image_.Data();
    size_ = image_.Size();
    at_ = 0;
    return KUB_OK;
}

int32_t CKub::Close()
{
    // Only Open sets a stream, so a LoadImage view leaves file null and the caller's bytes are
    // never closed or deleted here.
    if (file != nullptr) {
        fclose(file);
        file = nullptr;
        if (deleteOnClose) fsunlink(path.c_str());
    }
    deleteOnClose = 0;
    image_.Clear();
    data_ = nullptr;
    size_ = 0;
    at_ = 0;
    return KUB_OK;
}

// ---- Chunk search --------------------------------------------------------------------------------------------------

int32_t CKub::FindChunk(const char* tag, uint32_t* size)
{
    // A tag that is not exactly kKubTagSize characters could never match a chunk head, so it fails
    // at once.
    if (tag == nullptr || std::strlen(tag) != kKubTagSize) return KUB_FAILED;
    // Every search walks the chain from offset 0, so chunk order in the file does not matter and
    // the first chunk with the tag wins; each head is the tag bytes followed by a u32 body size.
    KubCursor image(data_, size_);
    for (;;) {
        char found[kKubTagSize];
        uint32_t bodySize;
        if (!image.Bytes(found, kKubTagSize) || !image.U32(bodySize)) return KUB_FAILED;
        if (std::memcmp(found, tag, kKubTagSize) == 0) {
            if (size != nullptr) *size = bodySize;
            // at_ records where the matched body starts, and FindBody reads it straight after this
            // call.
            at_ = image.Offset();
            return KUB_OK;
        }
        // A body running past the end of the file ends the chain.
        if (!image.Skip(bodySize)) return KUB_FAILED;
    }
}

CKub::Body CKub::FindBody(const char* tag, KubCursor& body)
{
    uint32_t size;
    if (FindChunk(tag, &size) != KUB_OK) return Body::Absent;
    // For example, a declared size of 100 with 60 bytes left after at_ gives held 60 and
    // Body::Cut; only a Lenient chunk goes on to decode those 60 bytes.
    const uint64_t held = std::min<uint64_t>(size, size_ - at_);
    // The read hint is given only while data_ is the owned file image, not for a caller's buffer
    // or any other one.
    if (data_ == image_.Data()) WillRead(data_ + at_, held);
    body = KubCursor(data_ + at_, held);
    return held == size ? Body::Found : Body::Cut;
}

// ---- The load ------------------------------------------------------------------------------------------------------

int32_t CKub::Load(const char* name)
{
    if (name == nullptr) return KUB_FAILED;
    // Clearing before opening also refills the memory budget for this load.
    ClearRecords();
    int32_t opened = KUB_FAILED;
    try {
        std::string local(name);
        ToMacPath(local);
        opened = Open(local.c_str(), 0);
    } catch (const std::bad_alloc&) {
        opened = KUB_FAILED;
    }
    // A flagged file read through Load uses OpenInflatedCopy, while LoadImage passes false and
    // uses InflateInMemory.
    return opened == KUB_OK ? Decode(true) : KUB_FAILED;
}

int32_t CKub::LoadImage(const uint8_t* data, size_t size)
{
    ClearRecords();
    // Any file from an earlier Open is dropped before data_ is aimed at the caller's bytes. A null
    // pointer gives an empty view, which fails at the required HEAD chunk.
    Close();
    data_ = data;
    size_ = data != nullptr ? size : 0;
    const int32_t result = Decode(false);
    // The caller's bytes may go once this returns: nothing keeps pointing at them.
    Close();
    return result;
}

int32_t CKub::Decode(bool temporaryCopy)
{
    int32_t result = KUB_FAILED;
    try {
        // A bad_alloc thrown by any step becomes an ordinary failure, so the cleanup below still
        // runs.
        result = DecodeSteps(temporaryCopy);
    } catch (const std::bad_alloc&) {
        result = KUB_FAILED;
    }
    if (result != KUB_OK) {
        // Nothing of a failed load is kept: not its records, not the file's bytes, not an inflated copy.
        ClearRecords();
        Close();
    }
    return result;
}

int32_t CKub::DecodeSteps(bool temporaryCopy)
{
    uint8_t flag = 0;
    // Only flags 0 and 1 are accepted; 1 means the rest of the file must be inflated before the
    // steps run.
    if (ReadHead(flag) != KUB_OK || flag > 1) return KUB_FAILED;
    if (flag == 1 && (temporaryCopy ? OpenInflatedCopy() : InflateInMemory()) != KUB_OK) return KUB_FAILED;
    return RunLoadSteps();
}

bool CKub::Spend(uint64_t count, uint64_t size)
{
    // Dividing instead of multiplying avoids overflow. With 1000 left and size 24, a count of 41
    // passes (984 bytes) and 42 fails, since 1000 / 24 = 41. A size of 0 always passes and spends
    // nothing.
    if (size != 0 && count > budgetLeft_ / size) return false;
    budgetLeft_ -= count * size;
    return true;
}

int32_t CKub::ReadHead(uint8_t& flag)
{
    // HEAD is Required, so a missing or cut-short body fails the load before the flag is trusted.
    return LoadChunk(kKubTagHEAD, Chunk::Required, [&](KubCursor& body) {
        return body.U16(version) && body.U16(subversion) && body.Skip(4) && body.U8(flag);
    });
}

int32_t CKub::RunLoadSteps()
{
    using Step = int32_t (CKub::*)();
    // OBJI must come first, because the LIGH, CAME and BDAT steps check their targets against
    // objects.size().
    static const Step steps[] = {
        &CKub::LoadOBJI, &CKub::LoadVERT, &CKub::LoadPOLY, &CKub::LoadURLS, &CKub::LoadMAPS, &CKub::LoadMATL,
        &CKub::LoadMANI, &CKub::LoadMESH, &CKub::LoadLIGH, &CKub::LoadCAME, &CKub::LoadCLON, &CKub::LoadKEYL,
        &CKub::LoadANIM, &CKub::LoadREND, &CKub::LoadENVM, &CKub::LoadBBRD, &CKub::LoadBONE, &CKub::LoadRDAT,
        &CKub::LoadRDA2, &CKub::LoadAIRC, &CKub::LoadRTES, &CKub::LoadSKIN, &CKub::LoadBDAT,
    };
    for (Step step : steps)
        if ((this->*step)() != KUB_OK) return KUB_FAILED;
    hasBackground = FindChunk(kKubTagBCKG, nullptr) == KUB_OK ? 1 : 0;
    // The repairs run after every step and before the reference check, which depends on the final
    // kinds and on meshOfObject_.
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
    // Swapping with empty lists frees their capacity too, and that capacity was charged against
    // the budget.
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
    // Only a file without keyframes has its object kinds rewritten.
    if (hasKeyframes != 0) return;
    // Kinds follow the record counts in this order; bones keep their own kinds at the end. Counts that add up to
    // more than the object list are cut at its end.
    const uint64_t total = std::min<uint64_t>(objectCount, objects.size());
    const uint64_t named = uint64_t(meshes.size()) + lights.size() + cameras.size() + cloneSources.size() +
                           billboards.size() + bones.size();
    // For example, 10 objects with 3 meshes, 1 light and 1 camera give named 5 and dummies 5.
    // Objects 0 to 2 become models, 3 a light, 4 a camera and 5 to 9 dummies.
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
        // With 4 maps, a baseMap of 7 becomes KUB_NONE16.
        for (uint16_t* index : {&m.baseMap, &m.bumpMap, &m.map3, &m.environmentMap, &m.lightMap})
            if (*index >= mapCount) *index = KUB_NONE16;
    }
}

bool CKub::IndexMeshesOfObjects()
{
    // The list holds one more entry than there are objects, because CountModelsBefore writes a
    // leading 0. Kinds model, light, model give 0, 1, 1, 2, so object 2 uses mesh 1.
    if (!ReserveList(meshOfObject_, uint64_t(objects.size()) + 1)) return false;
    CountModelsBefore(objects, meshOfObject_);
    return true;
}
