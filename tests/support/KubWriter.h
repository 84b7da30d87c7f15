// Test-only writer of Kub scene files, written from the file format alone and sharing no code with the reader,
// so that a misreading of the format in one is not mirrored by the other.
// Sections: byte sink, raw layer (file fields exactly as stored), compressed form, scene layer (scene-space data
// turned into file fields), files on disk.
#pragma once

#include "MathTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kubwriter
{

using Bytes = std::vector<uint8_t>;

// ---- Byte sink: little-endian fields -------------------------------------------------------------------------------

class ByteSink
{
public:
    ByteSink& U8(uint8_t v);
    ByteSink& U16(uint16_t v);
    ByteSink& U32(uint32_t v);
    ByteSink& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    ByteSink& F32(float v);
    ByteSink& Matrix(const float m[16]);
    ByteSink& Raw(const Bytes& b);
    ByteSink& Zeros(size_t n);
    // text in a fixed field of size bytes, zero-padded; cut to size bytes (then unterminated) when longer.
    ByteSink& Name(const std::string& text, size_t size);
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// ---- Raw layer -----------------------------------------------------------------------------------------------------

struct RawChunk {
    std::string tag; // 12 characters, e.g. "----OBJI----"
    Bytes body;
    std::optional<uint32_t> sizeField; // written in place of the body's true size when set
};

// The chunks one after the other, each a 16-byte header and its body.
Bytes JoinChunks(const std::vector<RawChunk>& chunks);

Bytes HeadBody(uint16_t version, uint16_t subversion, uint8_t compressionFlag);

struct RawObject {
    std::string name;
    int32_t parent = -1;
    float centre[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint16_t kind = 0;
    uint16_t flags = 0;
};
Bytes ObjiBody(const std::vector<RawObject>& objects);

// Vertices as the file holds them (no z mirroring); withTail false leaves out the last 4 x N bytes.
struct RawVertex {
    float x, y, z;
};
Bytes VertBody(const std::vector<RawVertex>& vertices, bool withTail = true);

// A face as the file holds it: corners in file order, uv per file corner, flags with the file's bit positions.
struct RawFace {
    int32_t corner[3] = {0, 0, 0};
    float u[3] = {0, 0, 0};
    float v[3] = {0, 0, 0};
    uint16_t material = 0;
    uint16_t flags = 0;
};
// UVPO (withUV) or POLY body; delta-codes the index blocks.
Bytes FaceBody(const std::vector<RawFace>& faces, bool withUV);

struct RawMesh {
    uint32_t reserved = 0;
    uint32_t vertexCount = 0;
    uint32_t firstVertex = 0;
    uint32_t faceCount = 0;
    uint32_t firstFace = 0;
};
Bytes MeshBody(const std::vector<RawMesh>& meshes);

struct RawMaterial {
    std::string name;
    uint32_t diffuse = 0xFFC0C0C0, ambient = 0xFF404040, specular = 0xFFFFFFFF;
    uint8_t shininess = 0, transparency = 0, reflection = 0, percent81 = 0, smoothing = 0, flags = 0;
    uint16_t baseMap = 0xFFFF, bumpMap = 0xFFFF, map3 = 0xFFFF, reflectionType = 0, percent92 = 0;
    uint16_t environmentMap = 0xFFFF, lightMap = 0xFFFF, specularMap = 0xFFFF, trigger = 0;
    uint16_t soundName = 0xFFFF, linkName = 0xFFFF, animGroup = 0xFFFF, useFlags = 0;
};
Bytes MatlBody(const std::vector<RawMaterial>& materials);

struct RawMap {
    std::string name;
    float amount = 100, width = 1, height = 1, offsetU = 0, offsetV = 0, scale1 = 1, aspect = 1, scale2 = 1;
    float centre[3] = {0, 0, 0};
    float angles[3] = {0, 0, 0};
    float shiftU = 0, shiftV = 0, repeatU = 1, repeatV = 1, spare = 0;
    uint16_t mapping = 0;
};
Bytes MapsBody(const std::vector<RawMap>& maps);

// URLS and BBRD: a count, then 256-byte names.
Bytes UrlsBody(const std::vector<std::string>& names);
Bytes BbrdBody(const std::vector<std::string>& names);

// The 36-byte key record of MANI and KEYL, fields in file order (bias before continuity).
struct RawKey {
    uint16_t frame = 0;
    uint16_t interpolation = 1;
    float easeFrom = 0, easeTo = 0, tension = 0, bias = 0, continuity = 0;
    float value[3] = {0, 0, 0};
};
// One MANI or KEYL entry: a material (MANI) or object (KEYL) index, a channel and its keys.
struct RawTrack {
    int32_t index = 0;
    uint32_t channel = 0;
    std::vector<RawKey> keys;
    std::optional<uint32_t> keyCount; // written in place of keys.size() when set
};
// The entries, then the -1 that ends the list unless terminated is false. MANI and KEYL share the layout.
Bytes TrackListBody(const std::vector<RawTrack>& tracks, bool terminated = true);

struct RawRender {
    uint8_t reservedByte = 0;
    uint32_t colour = 0;
    uint32_t backgroundColour = 0;
    std::string backgroundImage;
    uint16_t backgroundFlags = 0;
};
Bytes RendBody(const RawRender& render); // 550 bytes
Bytes EnvmBody(const std::string& name); // 256 bytes

struct RawLight {
    uint32_t colour = 0xFFFFFFFF;
    float position[3] = {0, 0, 0};
    float rotation[3] = {0, 0, 0};
    float attenuation = 0, range = 0, hotspot = 0, falloff = 0, intensity = 1;
    int32_t target = -1;
    uint16_t type = 0;
    uint8_t castShadow = 0, shadowDensity = 0;
};
Bytes LighBody(const std::vector<RawLight>& lights);

struct RawCamera {
    float position[3] = {0, 0, 0};
    float rotation[3] = {0, 0, 0};
    float lens = 0;
    int32_t target = -1;
};
Bytes CameBody(const std::vector<RawCamera>& cameras);

Bytes ClonBody(const std::vector<uint32_t>& sources);

// One ANIM element: object, start and end frame, then the three element words (play mode, next group, unused).
struct RawAnimElement {
    uint32_t object = 0, startFrame = 0, endFrame = 0;
    uint32_t word1 = 0, word2 = 0, word3 = 0;
};
Bytes AnimBody(const std::vector<std::vector<RawAnimElement>>& groups);

struct RawInfluence {
    float original[3] = {0, 0, 0};
    float position[3] = {0, 0, 0};
    uint32_t vertex = 0;
};
struct RawBone {
    uint32_t model = 0;
    float falloff = 0, sizeZ = 0;
    float restRotation[3] = {0, 0, 0};
    uint32_t rotateX90 = 0;
    std::vector<RawInfluence> influences;
};
Bytes BoneBody(const std::vector<RawBone>& bones);

struct RawSkin {
    uint32_t model = 0;
    uint32_t values[5] = {0, 0, 0, 0, 0};
};
Bytes SkinBody(const std::vector<RawSkin>& skins);

// One BDAT entry: a model index and one record (three object indexes, three weights) per vertex.
struct RawSkinVertex {
    int32_t objects[3] = {-1, -1, -1};
    float weights[3] = {0, 0, 0};
};
struct RawSkinWeights {
    int32_t model = 0;
    std::vector<RawSkinVertex> vertices;
};
Bytes BdatBody(const std::vector<RawSkinWeights>& entries, bool terminated = true);

// AIRC: values named as the route particle takes them; the file holds them in the order A, C, B, D.
struct RawAirc {
    uint32_t pointCount = 0;
    uint32_t valueA = 0, valueB = 0, valueC = 0, valueD = 0;
    uint32_t animGroup = 0;
    std::vector<std::string> routeFiles;
};
Bytes AircBody(const RawAirc& airc);

// RTES: every route holds the same number of points, stored as given (no z mirroring).
struct RawRoutes {
    uint32_t animGroup = 0;
    std::vector<std::vector<RawVertex>> routes;
};
Bytes RtesBody(const RawRoutes& routes);

// RDAT: one colour per face corner (one set), or pairs of colours (two sets, second set in second).
Bytes RdatBody(const std::vector<TDLRGB>& first, const std::vector<TDLRGB>* second = nullptr);

struct RawColourEntry {
    uint32_t object = 0;
    std::vector<TDLRGB> colours; // three per face of the object's mesh
};
Bytes Rda2Body(const std::vector<RawColourEntry>& entries);

// ---- Compressed form -----------------------------------------------------------------------------------------------

// The compressed form of a plain file: its first 28 bytes (the HEAD chunk) with the flag set to flag, then one
// zlib stream of the remaining bytes, made at the zlib level given (the best gives the smallest bombs).
Bytes Compress(const Bytes& plainFile, uint8_t flag = 1, int level = 1);

// ---- Scene layer ---------------------------------------------------------------------------------------------------

// A scene in the player's space: z is mirrored and corners 1 and 2 exchanged on the way into the file, and face
// flags name the memory corners (0x80 corner 0, 0x40 corner 1, 0x20 corner 2).
struct KubScene {
    uint16_t version = 3;
    uint16_t subversion = 0;

    struct Object {
        std::string name;
        int32_t parent = -1;
        _D3DMATRIX matrix = IDENTITYMATRIX; // the file's object matrix
        _D3DVECTOR centre{0, 0, 0};
        uint16_t kind = 0;
        uint16_t flags = 0;
    };
    struct Face {
        int32_t v[3] = {0, 0, 0};
        TDLUV uv[3] = {{0, 0}, {0, 0}, {0, 0}};
        uint16_t material = 0;
        uint16_t flags = 0;
    };

    std::vector<Object> objects;
    std::vector<_D3DVECTOR> vertices;
    std::vector<Face> faces;
    bool withUV = true;
    std::vector<RawMesh> meshes;
    std::vector<RawMaterial> materials;
    std::vector<RawMap> maps;
    std::vector<std::string> urls;
    std::vector<TDLRGB> cornerColours; // RDAT one set when not empty
    // Records the file keeps as they are (no z mirroring): written when not empty or set.
    std::vector<RawTrack> materialTracks;      // MANI
    std::optional<RawRender> render;           // REND
    std::optional<std::string> environmentMap; // ENVM
    bool background = false;                   // BCKG
    std::vector<std::string> billboards;       // BBRD
    std::vector<RawLight> lights;
    std::vector<RawCamera> cameras;
    std::vector<uint32_t> cloneSources;                  // CLON
    std::vector<RawTrack> objectTracks;                  // KEYL
    std::vector<std::vector<RawAnimElement>> animGroups; // ANIM
    std::vector<RawBone> bones;
    std::vector<RawSkin> skins;
    std::vector<RawSkinWeights> skinWeights; // BDAT
    std::optional<RawAirc> airc;
    std::optional<RawRoutes> routes;   // RTES
    std::vector<RawChunk> extraChunks; // appended after the scene's own chunks

    // HEAD, OBJI, VERT, UVPO or POLY, then in catalogue order the other chunks that have content, MESH last, then
    // extras.
    std::vector<RawChunk> Chunks() const;
    Bytes File() const { return JoinChunks(Chunks()); }
};

// One textured model: a quad of two faces with one material that uses one map.
KubScene MinimalScene();

// A scene of meshCount models, each a strip of facesPerMesh faces split over partsPerMesh materials.
KubScene GridScene(uint32_t meshCount, uint32_t facesPerMesh, uint32_t partsPerMesh);

// Every chunk: a textured model with two maps, URL names, material tracks, background, environment map and
// billboard, a light, a camera, a clone, object tracks, two chained animation groups, a bone and a skin with skin
// weights, and routes both in route files and stored. Objects: 0 model, 1 light, 2 camera, 3 clone, 4 billboard,
// 5 bone, 6 skin, 7 dummy.
KubScene FullScene();

// One model: a flat sheet of columns x rows squares, two faces each, over (columns + 1) x (rows + 1) shared
// vertices, one material.
KubScene SheetScene(uint32_t columns, uint32_t rows);

// meshCount models whose meshes all cover the same faceCount faces (a strip over faceCount + 2 vertices, face f of
// material f % materialCount) and all the vertices; the shape that makes per-mesh face walks quadratic.
KubScene SharedFacesScene(uint32_t meshCount, uint32_t faceCount, uint32_t materialCount);

// ---- Files on disk -------------------------------------------------------------------------------------------------

bool WriteFile(const std::string& path, const Bytes& bytes);

// A fresh private folder (mkdtemp), removed with its files when the object goes.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    // The folder, ending in '/'.
    const std::string& path() const { return path_; }
    std::string Write(const std::string& name, const Bytes& bytes) const;
    std::vector<std::string> Files() const;

private:
    std::string path_;
};

// Points the temporary folder ($TMPDIR) at a fresh private one for the life of the object.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::vector<std::string> Files() const { return dir_.Files(); }

private:
    ScratchDir dir_;
    std::string old_;
    bool hadOld_ = false;
};

// Adds a model of one quad from min to max (two faces of material `material`) with its own mesh record.
inline void AddQuadModel(KubScene& s, const std::string& name, int32_t parent, _D3DVECTOR min, _D3DVECTOR max,
                         uint16_t material = 0)
{
    KubScene::Object o;
    o.name = name;
    o.parent = parent;
    s.objects.push_back(o);
    const int32_t v = static_cast<int32_t>(s.vertices.size());
    const uint32_t f = static_cast<uint32_t>(s.faces.size());
    s.vertices.push_back({min.x, min.y, min.z});
    s.vertices.push_back({max.x, min.y, min.z});
    s.vertices.push_back({max.x, max.y, max.z});
    s.vertices.push_back({min.x, max.y, max.z});
    KubScene::Face a, b;
    a.v[0] = v, a.v[1] = v + 1, a.v[2] = v + 2;
    b.v[0] = v, b.v[1] = v + 2, b.v[2] = v + 3;
    a.material = b.material = material;
    s.faces.push_back(a);
    s.faces.push_back(b);
    s.meshes.push_back({0, 4, static_cast<uint32_t>(v), 2, f});
}

} // namespace kubwriter
