// Material parts of a model: the part record kubAttribute with its texture placements (kubMap), its GPU record
// DISPLAYLIST and the face corner record INDEX that the reader, the texture-coordinate generators, the normal and
// edge code and the renderer share. Also the two services these records borrow without linking to their owners:
// releasing the GL names they hold (the renderer's), and the name of a texture (the texture cache's).
#pragma once

#include "Keyframes.h"
#include "MathTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class Texture;
class kubObject;
class kubModel;

// ---- Services borrowed from the renderer and the texture cache ----------------------------------------------------

enum class GpuNameKind { Buffer, DisplayList };

// Releases the GL names scene records hold, in the context that made them. A renderer makes one for its context and
// gives it to every record it puts a name in; when the context goes, the renderer closes it and names released
// later are dropped (they went with the context). A record without one (no renderer yet, tests) drops its names.
class GpuNameDeleter
{
public:
    using Function = std::function<void(GpuNameKind kind, uint32_t id)>;
    explicit GpuNameDeleter(Function function) : function(std::move(function)) {}
    // Nothing for an id of 0 or once closed.
    void Delete(GpuNameKind kind, uint32_t id) const;
    void Close() { function = nullptr; }

private:
    Function function;
};

// Answers the name a texture was asked for (its title), for IsHit: the texture cache holding the part's textures.
class TextureTitleReader
{
public:
    virtual const char* Title(const Texture& texture) const = 0; // null when it has none

protected:
    ~TextureTitleReader() = default;
};

// ---- Face corner record -------------------------------------------------------------------------------------------

// One corner of a triangle, three consecutive records per face. Arrays of it go to OpenGL as they are (strides and
// offsets are taken from this layout), so it holds no pointers and keeps its 64 bytes.
struct INDEX {
    uint32_t vertex = 0;           // index into the model's vertex array
    _D3DVECTOR normal{0, 0, 0};    // corner normal
    float faceNormalComponent = 0; // face normal: x in a face's first corner, y in its second, z in its third
    TDLUV baseUV{0, 0};
    TDLUV lightMapUV{0, 0};
    TDLUV specularUV{0, 0};
    TDLUV bumpUV{0, 0};
    uint8_t colour[4] = {0, 0, 0, 0}; // pre-lit colour r, g, b and a fourth byte
    uint16_t edgeFlags = 0;           // EdgeVisible, EdgeCrease; the room builder marks with 0x8 and 0x800
    uint16_t reserved = 0;
    int32_t neighbour = -1; // corner across this corner's edge, -1 none

    static constexpr uint16_t EdgeVisible = 0x80;  // the edge from this corner is drawn (from the scene file)
    static constexpr uint16_t EdgeCrease = 0x8000; // border or crease edge (adjacency)
};

static_assert(sizeof(INDEX) == 64, "INDEX arrays are handed to OpenGL with a 64-byte stride");

// Frees a corner array: delete[] for one from new[], else the fresh pages NewCornerArray placed it on.
struct CornerFree {
    size_t mapped = 0;   // non-zero: the length of the huge-page mapping
    bool fromNew = true; // false: malloc'd (mapped 0) or mapped
    CornerFree() = default;
    CornerFree(size_t mappedLength, bool fromNewIn) : mapped(mappedLength), fromNew(fromNewIn) {}
    CornerFree(const std::default_delete<INDEX[]>&) {} // NOLINT: arrays from new[] convert
    void operator()(INDEX* corners) const;
};
using CornerArray = std::unique_ptr<INDEX[], CornerFree>;

// count default corner records; a large array lies on huge pages where the system grants them. Throws
// std::bad_alloc.
CornerArray NewCornerArray(size_t count);

// ---- GPU record of one part ---------------------------------------------------------------------------------------

struct DISPLAYLIST {
    // Buffer slots, in the order of buffers.
    enum Buffer {
        BufferPositions = 0,
        BufferNormals = 1,
        BufferBaseUV = 2,
        BufferLightMapUV = 3,
        BufferColours = 4,
        BufferSpecularUV = 5,
        BufferBumpUV = 6,
        BufferBumpCube = 7,
        BufferCount = 8
    };

    uint32_t vertexCount = 0;
    _D3DVECTOR* vertices = nullptr; // the model's vertex array, not owned
    uint32_t cornerCount = 0;       // three per face
    CornerArray corners;
    uint32_t hasVertexColours = 0;                            // non-zero: draw the corners' colours instead of lighting
    uint32_t buffers[BufferCount] = {0, 0, 0, 0, 0, 0, 0, 0}; // GL buffer objects, 0 until the renderer makes them
    uint8_t bufferFilled[7] = {0, 0, 0, 0, 0, 0, 0};          // per vertex stream (both bump buffers share one)
    uint8_t reserved = 0xFF;
    uint8_t linksPending = 0; // the corners' links and crease flags are still to be made (EnsureLinks)
    float bufferFactor = 1.0f;                   // value the colour buffer was filled with; -1 forces a refill
    std::shared_ptr<GpuNameDeleter> nameDeleter; // of the renderer that made the buffers

    DISPLAYLIST() = default;
    // Takes the corner array; cornerCount is the number of records in it.
    DISPLAYLIST(uint32_t vertexCount, _D3DVECTOR* vertices, uint32_t cornerCount, CornerArray corners,
                uint32_t hasVertexColours = 0);
    // Frees the corners and releases every non-zero buffer object (through nameDeleter).
    ~DISPLAYLIST();
    DISPLAYLIST(const DISPLAYLIST&) = delete;
    DISPLAYLIST& operator=(const DISPLAYLIST&) = delete;

    // Releases every non-zero buffer object and zeroes the eight ids.
    void ReleaseBuffers();
};

// ---- Texture placement --------------------------------------------------------------------------------------------

// The twenty words of a scene file's texture-mapping record after its file name, copied unchanged.
struct kubMap {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mapping = 0;
    float scale1 = 1.0f;
    float aspect = 1.0f;
    uint32_t amount = 100;
    float offsetU = 0;
    float offsetV = 0;
    float scale2 = 1.0f;
    float centre[3] = {0, 0, 0};
    float angles[3] = {0, 0, 0};
    float shiftU = 0;
    float shiftV = 0;
    float repeatU = 1.0f;
    float repeatV = 1.0f;
    float spare = 1.0f;
};

static_assert(sizeof(kubMap) == 80, "twenty 32-bit words");

// ---- Material part ------------------------------------------------------------------------------------------------

// One outline edge: its two vertex indexes and the first corner of each of its faces (cornerB -1: one face only).
struct EdgeRecord {
    int32_t vertex1 = 0;
    int32_t vertex2 = 0;
    int32_t cornerA = 0;
    int32_t cornerB = -1;
};

// The normals of an edge's two faces (faceB zero when it has one face).
struct EdgeFaceNormals {
    _D3DVECTOR faceA{0, 0, 0};
    _D3DVECTOR faceB{0, 0, 0};
};

// Per light: the part's shadow volume as a GL list or buffer id and its vertex count (the shadow code's own word).
struct LightListEntry {
    uint32_t id = 0;
    uint32_t vertexCount = 0;
    // The plane (normal, offset: dot(normal, p) = offset) in the model's space that the volume ends at, the face of
    // the scene box it was built for; all 0 for the long extrusion. A move or a changed box moves the plane.
    float endPlane[4] = {0, 0, 0, 0};
    _D3DVECTOR low{0, 0, 0}, high{0, 0, 0}; // the volume's box in the model's space, for its place on screen
};

class kubAttribute
{
public:
    // Slots of textures (the texture type). originalTextures uses OriginalSlot instead.
    enum TextureSlot {
        TextureBase = 0,
        TextureBump = 1,
        TextureEnvironment = 2,
        TextureLightMap = 3,
        TextureSpecular = 4
    };
    // Slots of originalTextures: light map and environment sit swapped against TextureSlot.
    enum OriginalSlot {
        OriginalBase = 0,
        OriginalBump = 1,
        OriginalLightMap = 2,
        OriginalEnvironment = 3,
        OriginalSpecular = 4
    };
    // Slots of maps.
    enum MapSlot { MapBase = 0, MapBump = 1, MapLightMap = 2, MapSpecular = 3 };
    // Indexes of changed: set to 1 when scripting changes that property.
    enum Changed {
        ChangedBaseTexture = 0,
        ChangedDiffuse = 1,
        ChangedBumpTexture = 2,
        ChangedLightMapTexture = 3,
        ChangedEnvironmentTexture = 4,
        ChangedSpecularTexture = 5,
        ChangedAmbient = 6,
        ChangedSpecular = 7,
        ChangedGloss = 8,
        ChangedTransparency = 9,
        ChangedSmoothing = 10,
        ChangedReflectionType = 11,
        ChangedReflection = 12,
        ChangedPassThrough = 13,
        ChangedBrightness = 14,
        ChangedRemapped = 15,
        ChangedCount = 16
    };

    char name[16] = {}; // material name, the first field
    // The part's GPU record. A part of a model that shares its source's geometry holds the same record
    // (sharedDisplayList 1); the record lives as long as any part holds it.
    std::shared_ptr<DISPLAYLIST> displayList;
    uint32_t sharedDisplayList = 0;
    Texture* textures[5] = {};         // by TextureSlot; owned by the texture cache
    Texture* originalTextures[5] = {}; // as loaded, by OriginalSlot; owned by the texture cache
    uint8_t visible = 1;
    uint8_t blink = 0;
    float colour[4] = {1, 1, 1, 1};   // diffuse r, g, b and alpha (1 - transparency percent / 100)
    std::string link;                 // run when the part is triggered
    std::string sound;                // played when the part is triggered
    uint16_t triggerMask = 1;         // triggers that run the actions (4 a collision)
    uint16_t animationGroup = 0xffff; // started when triggered; 0xffff none, 0xfffe not held by the file
    uint16_t passThrough = 0;         // non-zero: the camera passes through, firing trigger 4
    _D3DVECTOR boxMin{0, 0, 0};       // the part's box in model space
    _D3DVECTOR boxMax{0, 0, 0};
    float smoothingCos = 0;          // corner normals of faces meeting at a smaller angle are averaged
    float horizontalArea = 0;        // the part's surface area as its builder records it (also called
                                     // "surface area"); for scene-file models that of its horizontal faces
    _D3DVECTOR planeNormal{0, 0, 0}; // common normal when all faces are coplanar ("facing normal")
    uint32_t planar = 1;             // 1 while every face has planeNormal ("flat flag")
    CKeyframes diffuseTrack;         // three components 0..255
    CKeyframes ambientTrack;         // three components 0..255
    CKeyframes specularTrack;        // three components 0..255
    CKeyframes transparencyTrack;    // percent
    CKeyframes glossTrack;           // percent
    float ambient[3] = {0, 0, 0};
    float specular[3] = {1, 1, 1};
    uint32_t power = 50; // specular exponent: 100 - gloss percent ("gloss complement")
    CKeyframes qualityTrack;
    float quality = 100; // material quality ("appearance")
    uint32_t nearFloorTransparent = 0;
    uint32_t wallPart = 0; // a wall face ("wall flag")
    uint32_t halfAlphaInPlan = 0;
    uint32_t roomShell = 0;
    uint32_t mirror = 0;                                // drawn as a planar mirror
    float reflection = 0;                               // environment-map strength 0..1 ("reflection factor")
    uint32_t reflectionType = 0;                        // 0 sphere or normal-map generation, 1 reflection map, 3 mirror
    uint32_t semitransparent = 0;                       // drawn before the shadows darken the image
    uint32_t outlineEdges = 0;                          // non-zero: keeps an edge list and casts stencil shadows
    std::unique_ptr<EdgeRecord[]> edges;                // edgeCount records
    std::unique_ptr<EdgeFaceNormals[]> edgeFaceNormals; // edgeCount entries
    uint32_t edgeCount = 0;
    std::unique_ptr<LightListEntry[]> lightLists; // lightListCount entries
    uint32_t lightListCount = 0;
    uint32_t lightListsAreBuffers = 0;                // 1: lightLists ids are buffer objects, 0: display lists
    std::shared_ptr<GpuNameDeleter> lightListDeleter; // of the renderer that made the light lists
    uint32_t changed[ChangedCount] = {};
    uint8_t ownLights = 0;                                // non-zero: only the lights in lights light the part
    int32_t lights[8] = {-1, -1, -1, -1, -1, -1, -1, -1}; // slot numbers, -1 none
    std::unique_ptr<_D3DVECTOR[]> bindNormals;            // corner normals before skinning, one per corner
    kubMap maps[4];                                       // by MapSlot
    float brightness = 1.0f;
    float textureAngle = 0;               // texture rotation in radians; on a wall's base strip its base height
    kubModel* pairedModel = nullptr;      // on a "_b" wall part: the model holding its partner
    kubModel* pairedObject = nullptr;     // on the partner: the model holding the "_b" part ("base link")
    int32_t pairedPartIndex = -1;         // and that part's index in it
    std::string label;                    // given by the room builders; matched by IsHit mode 1
    float area = -1.0f;                   // plan area of a room floor or ceiling ("stored area"); -1 none
    int32_t sequence = -1;                // sequence group, -1 none
    std::string metadata;                 // document key "ametadata"
    uint32_t pickable = 1;                // 0: never picked as a part ("pick flag")
    uint32_t floorPart = 0;               // a generated floor ("floor flag")
    uint32_t floorPass = 0;               // drawn only in the floor pass of the reflection drawing
    _D3DVECTOR outwardDirection{0, 0, 0}; // a wall part's face direction in the model's frame

    kubAttribute() = default;
    // Frees the display list unless another part still holds it, the edge and normal arrays, and releases the
    // shadow-volume ids.
    ~kubAttribute();
    kubAttribute(const kubAttribute&) = delete;
    kubAttribute& operator=(const kubAttribute&) = delete;

    // Gives the part n zero-filled light entries (the old ones are released).
    void SetLightCount(uint32_t n);

    // Mode 0: text equals the file-name part of the base texture's name, as titles reads it. Mode 1: text equals
    // label. Exact, case-sensitive; false for a null or empty text and for any other mode.
    bool IsHit(const char* text, int mode, const TextureTitleReader& titles) const;

private:
    void ReleaseLightLists();
};
