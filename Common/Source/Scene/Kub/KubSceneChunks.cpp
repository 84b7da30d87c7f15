// Load steps of the scene-setting, light, camera and clone chunks, and the field groups the other steps share.
// Sections: shared fields, background and environment (REND, ENVM), billboards (BBRD), lights (LIGH), cameras (CAME),
// clones (CLON).
#include "Kub.h"
#include "KubSteps.h"
#include "StringUtil.h"

#include <algorithm>
#include <cstring>

// ---- Shared fields -------------------------------------------------------------------------------------------------

void FixSeparators(char* name)
{
    mymbsswap(name, '\\', '/');
}

bool ReadKey(KubCursor& body, KEYFRAME& key)
{
    // The file keeps bias before continuity.
    return body.U16(key.frame) && body.U16(key.interpolation) && body.F32(key.easeFrom) && body.F32(key.easeTo) &&
           body.F32(key.tension) && body.F32(key.bias) && body.F32(key.continuity) && body.F32(key.value[0]) &&
           body.F32(key.value[1]) && body.F32(key.value[2]);
}

bool CKub::ReadTrack(KubCursor& body, uint32_t count, CKeyframes& track)
{
    if (!body.Holds(count, kKubKeyRecordSize)) return false;
    track.keys.clear();
    if (!ReserveList(track.keys, count)) return false;
    for (uint32_t k = 0; k < count; ++k) {
        KEYFRAME key;
        if (!ReadKey(body, key)) return false;
        track.keys.push_back(key);
    }
    return true;
}

void CountModelsBefore(const FreshList<KUBOBJI>& objects, FreshList<uint32_t>& out)
{
    uint32_t models = 0;
    out.push_back(models);
    for (const KUBOBJI& o : objects)
        out.push_back(models += o.kind == KUB_KIND_MODEL ? 1 : 0);
}

namespace
{

// An object index a record aims at: -1 for none, or an object of the file.
bool IsTarget(int32_t target, size_t objectCount)
{
    return target == -1 || (target >= 0 && uint64_t(target) < objectCount);
}

// A 256-byte name whose separators are made '/'.
[[nodiscard]] bool ReadPath(KubCursor& body, char (&name)[256])
{
    if (!body.Name(name)) return false;
    FixSeparators(name);
    return true;
}

} // namespace

// ---- Background and environment ------------------------------------------------------------------------------------

// REND and ENVM never fail: a body shorter than its fields leaves the fields it lacks zero.
int32_t CKub::LoadREND()
{
    return LoadChunk(kKubTagREND, Chunk::Lenient, [&](KubCursor& body) {
        hasRender = 1;
        uint8_t unusedByte;
        uint32_t unusedColour;
        uint16_t flags;
        if (body.Skip(13) && body.U8(unusedByte) && body.Skip(14) && body.U32(unusedColour) &&
            body.U32(backgroundColour) && ReadPath(body, backgroundImage) && body.Skip(256) && body.U16(flags))
            backgroundFlags = flags;
        return true;
    });
}

int32_t CKub::LoadENVM()
{
    return LoadChunk(kKubTagENVM, Chunk::Lenient, [&](KubCursor& body) {
        if (body.Bytes(environmentMapName, std::min<uint64_t>(body.Size(), sizeof environmentMapName))) {
            environmentMapName[sizeof environmentMapName - 1] = 0;
            FixSeparators(environmentMapName);
        }
        return true;
    });
}

// ---- Billboards ----------------------------------------------------------------------------------------------------

int32_t CKub::LoadBBRD()
{
    return LoadList(kKubTagBBRD, Chunk::Optional, kKubNameSize, Fit::AtLeast, billboards,
                    [](KubCursor& body, KUB256CHAR& b) { return ReadPath(body, b.name); });
}

// ---- Lights --------------------------------------------------------------------------------------------------------

int32_t CKub::LoadLIGH()
{
    return LoadList(kKubTagLIGH, Chunk::Optional, kKubLighRecordSize, Fit::Exact, lights,
                    [&](KubCursor& body, KUBLIGHT& l) {
                        return body.U32(l.colour) && body.Vector(l.position) && body.Vector(l.rotation) &&
                               body.F32(l.attenuation) && body.F32(l.range) && body.F32(l.hotspot) &&
                               body.F32(l.falloff) && body.F32(l.intensity) && body.I32(l.target) && body.U16(l.type) &&
                               body.U8(l.castShadow) && body.U8(l.shadowDensity) && IsTarget(l.target, objects.size());
                    });
}

// ---- Cameras -------------------------------------------------------------------------------------------------------

int32_t CKub::LoadCAME()
{
    return LoadList(
        kKubTagCAME, Chunk::Optional, kKubCameRecordSize, Fit::AtLeast, cameras, [&](KubCursor& body, KUBCAMERA& c) {
            return body.Vector(c.position) && body.Vector(c.rotation) && body.F32(c.lens) && body.Skip(12) &&
                   body.I32(c.target) && body.Skip(4) && IsTarget(c.target, objects.size());
        });
}

// ---- Clones --------------------------------------------------------------------------------------------------------

// Each value names the model a clone shows; that it is a model is checked once the kinds are final.
int32_t CKub::LoadCLON()
{
    return LoadList(kKubTagCLON, Chunk::Optional, 4, Fit::AtLeast, cloneSources,
                    [](KubCursor& body, uint32_t& source) { return body.U32(source); });
}
