// Load steps of the name, texture map and material chunks: URLS, MAPS, MATL and the material tracks of MANI.
// Sections: names, texture maps, materials, material tracks.
#include "Kub.h"
#include "KubSteps.h"

#include <cmath>
#include <cstring>

namespace
{

// A float size field stored as an unsigned integer: truncated, with negative values and NaN giving 0 and values of
// 2^32 and more the largest value.
uint32_t SaturatedU32(float f)
{
    if (!(f > 0.0f)) return 0;
    if (f >= 4294967296.0f) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(f);
}

// Shininess percent to the specular power: 100 for a dull surface down to 0 at 100 percent and above.
uint32_t PowerFromShininess(uint8_t shininess)
{
    const double power = 100.05 - shininess;
    return power <= 0.0 ? 0 : static_cast<uint32_t>(power);
}

constexpr uint16_t kUseSoundName = 1u << 11;
constexpr uint16_t kUseLinkName = 1u << 12;
constexpr uint16_t kUseAnimGroup = 1u << 13;
constexpr uint16_t kFlag4000 = 1u << 14;
constexpr uint16_t kTriggerOnLoad = 8;

// Track of KUBMATERIAL::tracks filled by each MANI channel; shininess and transparency do not follow the track order.
constexpr int kTrackOfChannel[6] = {0, 1, 2, 4, 3, 5};

} // namespace

// ---- Names ---------------------------------------------------------------------------------------------------------

int32_t CKub::LoadURLS()
{
    return LoadList(kKubTagURLS, Chunk::Optional, kKubNameSize, Fit::Exact, urls, [](KubCursor& body, KUB256CHAR& url) {
        if (!body.Name(url.name)) return false;
        FixSeparators(url.name);
        return true;
    });
}

// ---- Texture maps --------------------------------------------------------------------------------------------------

int32_t CKub::LoadMAPS()
{
    return LoadList(
        kKubTagMAPS, Chunk::Optional, kKubMapsRecordSize, Fit::AtLeast, maps, [](KubCursor& body, KUBMAP& m) {
            float amount, width, height;
            uint16_t mapping;
            if (!body.Name(m.name) || !body.F32(amount) || !body.F32(width) || !body.F32(height) ||
                !body.F32(m.offsetU) || !body.F32(m.offsetV) || !body.F32(m.scale1) || !body.F32(m.aspect) ||
                !body.F32(m.scale2) || !body.F32(m.centre[0]) || !body.F32(m.centre[1]) || !body.F32(m.centre[2]) ||
                !body.F32(m.angles[0]) || !body.F32(m.angles[1]) || !body.F32(m.angles[2]) || !body.F32(m.shiftU) ||
                !body.F32(m.shiftV) || !body.F32(m.repeatU) || !body.F32(m.repeatV) || !body.F32(m.spare) ||
                !body.U16(mapping) || !body.Skip(2))
                return false;
            FixSeparators(m.name);
            m.amount = SaturatedU32(amount);
            m.width = SaturatedU32(width);
            m.height = SaturatedU32(height);
            m.mapping = mapping;
            return true;
        });
}

// ---- Materials -----------------------------------------------------------------------------------------------------

int32_t CKub::LoadMATL()
{
    return LoadList(kKubTagMATL, Chunk::Required, kKubMatlRecordSize, Fit::Exact, materials,
                    [&](KubCursor& body, KUBMATERIAL& m) {
                        if (!ReadMaterial(body, m)) return false;
                        if (m.trigger == kTriggerOnLoad) {
                            loadSound = m.soundName;
                            loadAnimGroup = m.animGroup;
                        }
                        return true;
                    });
}

bool CKub::ReadMaterial(KubCursor& body, KUBMATERIAL& m)
{
    uint8_t shininess, transparency, smoothing, flags;
    uint16_t soundIndex, linkIndex, useFlags;
    if (!body.Name(m.name) || !body.Skip(48) || !body.U32(m.diffuse) || !body.U32(m.ambient) || !body.U32(m.specular) ||
        !body.Skip(2) || !body.U8(shininess) || !body.U8(transparency) || !body.U8(m.reflection) ||
        !body.U8(m.percent81) || !body.U8(smoothing) || !body.U8(flags) || !body.U16(m.baseMap) ||
        !body.U16(m.bumpMap) || !body.U16(m.map3) || !body.U16(m.reflectionType) || !body.U16(m.percent92) ||
        !body.U16(m.environmentMap) || !body.Skip(4) || !body.U16(m.lightMap) || !body.Skip(2) ||
        !body.U16(m.specularMap) || !body.Skip(4) || !body.U16(m.trigger) || !body.U16(soundIndex) ||
        !body.U16(linkIndex) || !body.U16(m.animGroup) || !body.U16(useFlags))
        return false;

    m.power = PowerFromShininess(shininess);
    m.diffuse = (m.diffuse & 0x00FFFFFFu) | uint32_t(transparency) << 24;
    m.smoothCos = static_cast<float>(std::cos(smoothing / 180.0 * 3.14159));
    m.flag2 = flags & 2u;
    m.flag1 = flags & 1u;
    m.flag4000 = useFlags & kFlag4000;
    if ((useFlags & kUseAnimGroup) == 0) m.animGroup = KUB_NONE16;

    // A name is taken only when its use flag says so; an index it would take must name an entry of URLS.
    std::memset(m.soundName, 0, sizeof m.soundName);
    std::memset(m.linkUrl, 0, sizeof m.linkUrl);
    if ((useFlags & kUseSoundName) != 0 && !CopyUrl(soundIndex, m.soundName)) return false;
    if ((useFlags & kUseLinkName) != 0 && !CopyUrl(linkIndex, m.linkUrl)) return false;

    // The builders must not use a specular map that does not exist; older files may name one.
    if (m.specularMap >= maps.size()) m.specularMap = KUB_NONE16;
    return true;
}

bool CKub::CopyUrl(uint16_t index, char (&out)[256]) const
{
    if (index == KUB_NONE16) return true;
    if (index >= urls.size()) return false;
    std::memcpy(out, urls[index].name, sizeof out);
    return true;
}

// ---- Material tracks -----------------------------------------------------------------------------------------------

// Entries until a material index of -1; a channel above 5, a material that does not exist, keys beyond the body or
// a list without its end fail the load.
int32_t CKub::LoadMANI()
{
    return LoadChunk(kKubTagMANI, Chunk::Optional, [&](KubCursor& body) {
        for (;;) {
            int32_t material;
            if (!body.I32(material)) return false;
            if (material == -1) break;
            uint32_t channel, keyCount;
            if (!body.U32(channel) || !body.U32(keyCount)) return false;
            if (material < 0 || uint64_t(material) >= materials.size() || channel > 5) return false;
            if (keyCount != 0 &&
                !ReadTrack(body, keyCount, materials[size_t(material)].tracks[kTrackOfChannel[channel]]))
                return false;
        }
        hasKeyframes = 1;
        return true;
    });
}
