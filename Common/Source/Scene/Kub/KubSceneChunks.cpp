// Load steps of the scene-setting, light, camera and clone chunks, and the body reads the later chunks share.
// Sections: chunk bodies and shared fields, background and environment (REND, ENVM), billboards (BBRD), lights
// (LIGH), cameras (CAME), clones (CLON).
#include "Kub.h"
#include "KubChunkBody.h"
#include "StringUtil.h"

#include <algorithm>
#include <cstring>

// ---- Chunk bodies and shared fields --------------------------------------------------------------------------------

CKub::Lookup CKub::FindBody(const char* tag, KubBody& body)
{
    uint32_t size;
    if (FindChunk(tag, &size) != KUB_OK) return Lookup::Absent;
    const uint64_t held = std::min<uint64_t>(size, Remaining());
    body = KubBody(bytes_.data() + cursor_, held);
    return held == size ? Lookup::Found : Lookup::PastEnd;
}

void FixSeparators(char* name)
{
    mymbsswap(name, '\\', '/');
}

bool ReadKey(KubBody& body, KEYFRAME& key)
{
    // The file keeps bias before continuity.
    return body.U16(key.frame) && body.U16(key.interpolation) && body.F32(key.easeFrom) && body.F32(key.easeTo) &&
           body.F32(key.tension) && body.F32(key.bias) && body.F32(key.continuity) && body.F32(key.value[0]) &&
           body.F32(key.value[1]) && body.F32(key.value[2]);
}

namespace
{

// An object index a record aims at: -1 for none, or an object of the file.
bool IsTarget(int32_t target, size_t objectCount)
{
    return target == -1 || (target >= 0 && uint64_t(target) < objectCount);
}

} // namespace

// ---- Background and environment ------------------------------------------------------------------------------------

// REND and ENVM never fail: a body shorter than its fields leaves the fields it lacks zero.
int32_t CKub::LoadREND()
{
    KubBody body;
    if (FindBody(kKubTagREND, body) == Lookup::Absent) return KUB_OK;
    hasRender = 1;
    uint8_t unusedByte;
    uint32_t unusedColour;
    uint16_t flags;
    if (!body.Skip(13) || !body.U8(unusedByte) || !body.Skip(14) || !body.U32(unusedColour) ||
        !body.U32(backgroundColour))
        return KUB_OK;
    if (!body.Name(backgroundImage)) return KUB_OK;
    FixSeparators(backgroundImage);
    if (body.Skip(256) && body.U16(flags)) backgroundFlags = flags;
    return KUB_OK;
}

int32_t CKub::LoadENVM()
{
    KubBody body;
    if (FindBody(kKubTagENVM, body) == Lookup::Absent) return KUB_OK;
    body.Bytes(environmentMapName, std::min<uint64_t>(body.Size(), sizeof environmentMapName));
    environmentMapName[sizeof environmentMapName - 1] = 0;
    FixSeparators(environmentMapName);
    return KUB_OK;
}

// ---- Billboards ----------------------------------------------------------------------------------------------------

int32_t CKub::LoadBBRD()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagBBRD, body);
    if (found == Lookup::Absent) return KUB_OK;
    uint32_t n;
    if (found == Lookup::PastEnd || !ReadCount(body, kKubNameSize, false, n) || !SizeList(billboards, n))
        return KUB_FAILED;
    for (KUB256CHAR& b : billboards) {
        body.Name(b.name);
        FixSeparators(b.name);
    }
    return KUB_OK;
}

// ---- Lights --------------------------------------------------------------------------------------------------------

int32_t CKub::LoadLIGH()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagLIGH, body);
    if (found == Lookup::Absent) return KUB_OK;
    uint32_t n;
    if (found == Lookup::PastEnd || !ReadCount(body, kKubLighRecordSize, true, n) || !SizeList(lights, n))
        return KUB_FAILED;
    for (KUBLIGHT& l : lights) {
        if (!body.U32(l.colour) || !body.Vector(l.position) || !body.Vector(l.rotation) || !body.F32(l.attenuation) ||
            !body.F32(l.range) || !body.F32(l.hotspot) || !body.F32(l.falloff) || !body.F32(l.intensity) ||
            !body.I32(l.target) || !body.U16(l.type) || !body.U8(l.castShadow) || !body.U8(l.shadowDensity))
            return KUB_FAILED;
        if (!IsTarget(l.target, objects.size())) return KUB_FAILED;
    }
    return KUB_OK;
}

// ---- Cameras -------------------------------------------------------------------------------------------------------

int32_t CKub::LoadCAME()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagCAME, body);
    if (found == Lookup::Absent) return KUB_OK;
    uint32_t n;
    if (found == Lookup::PastEnd || !ReadCount(body, kKubCameRecordSize, false, n) || !SizeList(cameras, n))
        return KUB_FAILED;
    for (KUBCAMERA& c : cameras) {
        if (!body.Vector(c.position) || !body.Vector(c.rotation) || !body.F32(c.lens) || !body.Skip(12) ||
            !body.I32(c.target) || !body.Skip(4))
            return KUB_FAILED;
        if (!IsTarget(c.target, objects.size())) return KUB_FAILED;
    }
    return KUB_OK;
}

// ---- Clones --------------------------------------------------------------------------------------------------------

// Each value names the model a clone shows; that it is a model is checked once the kinds are final.
int32_t CKub::LoadCLON()
{
    KubBody body;
    const Lookup found = FindBody(kKubTagCLON, body);
    if (found == Lookup::Absent) return KUB_OK;
    uint32_t n;
    if (found == Lookup::PastEnd || !ReadCount(body, 4, false, n) || !SizeList(cloneSources, n)) return KUB_FAILED;
    for (uint32_t& source : cloneSources)
        body.U32(source);
    return KUB_OK;
}
