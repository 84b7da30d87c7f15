// Material parts from a scene file's material records: the value conversion, texture registration and the
// per-part sequence of the model builder.
// Sections: value conversion, texture registration, links and origins, per-part sequence.
#include "QenPlyr.h"

#include "Color.h"
#include "Kub.h"
#include "PathUtil.h"
#include "ThreeDLib.h"

#include <cctype>
#include <cstring>
#include <string>

namespace
{

// A fixed-size text field of a record, up to its terminator or its end.
template <size_t N> std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

} // namespace

// ---- Value conversion ---------------------------------------------------------------------------------------------

void Kub2Pim(const KUBMATERIAL& material, kubAttribute& part)
{
    part.colour[0] = GetRed(material.diffuse);
    part.colour[1] = GetGreen(material.diffuse);
    part.colour[2] = GetBlue(material.diffuse);
    // The diffuse word's top byte is a transparency percent, not an alpha.
    part.colour[3] = 1.0f - float(material.diffuse >> 24) / 100.0f;
    part.ambient[0] = GetRed(material.ambient);
    part.ambient[1] = GetGreen(material.ambient);
    part.ambient[2] = GetBlue(material.ambient);
    part.specular[0] = GetRed(material.specular);
    part.specular[1] = GetGreen(material.specular);
    part.specular[2] = GetBlue(material.specular);
    part.power = material.power;
    part.smoothingCos = material.smoothCos;
    part.outlineEdges = material.flag2;
    part.semitransparent = material.flag1;
    part.diffuseTrack = material.tracks[0];
    part.ambientTrack = material.tracks[1];
    part.specularTrack = material.tracks[2];
    part.transparencyTrack = material.tracks[3];
    part.glossTrack = material.tracks[4];
    part.qualityTrack = material.tracks[5];
    CopyToSlot(part.name, sizeof(part.name), FieldText(material.name).c_str());
    part.reflection = float(material.reflection) / 100.0f;
    part.reflectionType = material.reflectionType;
    if (material.reflectionType == 3) part.mirror = 1;
}

// ---- Texture registration -----------------------------------------------------------------------------------------

namespace
{

// The as-loaded slot of each texture kind: light map and environment sit swapped there.
constexpr int kOriginalSlot[5] = {kubAttribute::OriginalBase, kubAttribute::OriginalBump,
                                  kubAttribute::OriginalEnvironment, kubAttribute::OriginalLightMap,
                                  kubAttribute::OriginalSpecular};

} // namespace

void CQenPlyr::CreateTexture(kubAttribute* part, int kind, const char* name)
{
    if (!part || !name || !*name || kind < Texture::Base || kind > Texture::Specular) return;
    std::string path = name;
    const bool relative = IsRelativeString(path);
    if (relative) path = MakeAbsolutePathString(load.sceneDirectory, path);
    // A relative name with no scene folder to resolve it against names no image; it must not become one texture
    // titled "" shared by every such part.
    if (path.empty()) return;

    Texture* texture = textures.Add(path.c_str(), false);
    texture->type = kind;
    texture->absolutePath = !relative;
    part->textures[kind] = texture;
    part->originalTextures[kOriginalSlot[kind]] = texture;
    if (kind == Texture::Base) texture->mipmap = display.mipmap != 0 || (display.renderinghint & 0x200) != 0;
    if (!texture->loaded && load.localLoad) textures.Create(texture, (display.renderinghint & 8) != 0);
}

// ---- Links and origins --------------------------------------------------------------------------------------------

namespace
{

// Where a file or page comes from. Two locations share an origin when both are local, or both are URLs with the
// same scheme, host and port.
struct Origin {
    bool local = true;
    bool opaque = false; // a URL without an authority ("data:", "javascript:"), or one that cannot be read
    std::string scheme, host;
    int port = -1;
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int DefaultPort(const std::string& scheme)
{
    if (scheme == "http") return 80;
    if (scheme == "https") return 443;
    if (scheme == "ftp") return 21;
    return -1;
}

Origin OriginOf(const std::string& location)
{
    Origin origin;
    const std::string scheme = GetSchemeString(location);
    if (scheme.empty() || scheme == "file") return origin;
    origin.local = false;
    origin.scheme = scheme;
    const size_t start = scheme.size() + 1;
    if (location.compare(start, 2, "//") != 0) {
        origin.opaque = true;
        return origin;
    }
    std::string authority = location.substr(start + 2, location.find_first_of("/?#\\", start + 2) - (start + 2));
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string port;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) {
            origin.opaque = true;
            return origin;
        }
        origin.host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                origin.opaque = true;
                return origin;
            }
            port = authority.substr(close + 2);
        }
    } else {
        const size_t colon = authority.find(':');
        origin.host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
    }
    origin.host = Lower(origin.host);
    origin.port = DefaultPort(scheme);
    if (!port.empty()) {
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
            origin.opaque = true;
            return origin;
        }
        origin.port = std::stoi(port);
    }
    return origin;
}

bool SameOrigin(const Origin& a, const Origin& b)
{
    if (a.local || b.local) return a.local && b.local;
    if (a.opaque || b.opaque) return false;
    return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

// True for a link that runs script or carries its own content: its scheme, read as a browser reads it, is
// "javascript", "vbscript" or "data".
bool IsScriptLink(const std::string& link)
{
    const std::string scheme = GetLinkSchemeString(link);
    return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}

// A local path as a "file:" URL.
std::string FileUrl(const std::string& path)
{
    return (!path.empty() && path[0] == '/' ? "file://" : "file:///") + path;
}

} // namespace

// ---- Per-part sequence --------------------------------------------------------------------------------------------

namespace
{

void CopyMap(const KUBMAP& from, kubMap& to)
{
    to.width = from.width;
    to.height = from.height;
    to.mapping = from.mapping;
    to.scale1 = from.scale1;
    to.aspect = from.aspect;
    to.amount = from.amount;
    to.offsetU = from.offsetU;
    to.offsetV = from.offsetV;
    to.scale2 = from.scale2;
    std::memcpy(to.centre, from.centre, sizeof(to.centre));
    std::memcpy(to.angles, from.angles, sizeof(to.angles));
    to.shiftU = from.shiftU;
    to.shiftV = from.shiftV;
    to.repeatU = from.repeatU;
    to.repeatV = from.repeatV;
    to.spare = from.spare;
}

} // namespace

void CQenPlyr::LoadPartMaterial(const CKub& kub, const KUBMATERIAL& material, kubAttribute& part)
{
    Kub2Pim(material, part);

    // In this order; bump maps only where the renderer can draw them. -1: the kind has no placement copy.
    struct MapUse {
        uint16_t index;
        int kind;
        int mapSlot;
    };
    const bool bump = renderer && renderer->hasBump();
    const MapUse uses[] = {
        {material.baseMap, Texture::Base, kubAttribute::MapBase},
        {material.environmentMap, Texture::Environment, -1},
        {material.lightMap, Texture::LightMap, kubAttribute::MapLightMap},
        {material.specularMap, Texture::Specular, kubAttribute::MapSpecular},
        {bump ? material.bumpMap : KUB_NONE16, Texture::Bump, kubAttribute::MapBump},
    };
    for (const MapUse& use : uses) {
        // An index naming no map record means no texture.
        if (use.index == KUB_NONE16 || use.index >= kub.maps.size()) continue;
        const KUBMAP& map = kub.maps[use.index];
        CreateTexture(&part, use.kind, FieldText(map.name).c_str());
        if (use.mapSlot >= 0) CopyMap(map, part.maps[use.mapSlot]);
    }

    // A scene file from another server must not run script in the page through its links.
    const std::string link = FieldText(material.linkUrl);
    part.link.clear();
    if (!link.empty() &&
        (!IsScriptLink(link) || SameOrigin(OriginOf(load.sceneDirectory), OriginOf(load.documentBase)))) {
        const std::string path = IsRelativeString(link) ? MakeAbsolutePathString(load.sceneDirectory, link) : link;
        if (!path.empty()) part.link = HasProtocolString(path) ? path : FileUrl(path);
    }
    const std::string sound = FieldText(material.soundName);
    part.sound = sound.empty() || !IsRelativeString(sound) ? sound : MakeAbsolutePathString(load.sceneDirectory, sound);

    part.triggerMask = material.trigger;
    // The file's groups are appended after all of its objects, behind those the player holds already.
    if (material.animGroup == KUB_NONE16) {
        part.animationGroup = KUB_NONE16;
    } else if (material.animGroup < kub.animGroups.size()) {
        const size_t group = scene.animGroups.size() + material.animGroup;
        part.animationGroup = group < 0xFFFE ? uint16_t(group) : uint16_t(0xFFFE);
    } else {
        part.animationGroup = 0xFFFE;
    }
    part.passThrough = material.flag4000;
}
