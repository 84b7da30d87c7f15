// Records of a Kub scene file as the reader keeps them in memory, the chunk tags and the reader's result codes.
// Sections: result codes, tags, file record sizes, object kinds, geometry records, material and scene-setting
// records, light, camera, animation and rig records.
// The reader decodes every record field by field from little-endian bytes; none of these structs mirrors the
// file's byte layout.
#pragma once

#include "Keyframes.h"
#include "MathTypes.h"
#include "SkinData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// ---- Result codes --------------------------------------------------------------------------------------------------

constexpr int32_t KUB_OK = 0;
// The reader's only failure value; callers test for a negative result.
constexpr int32_t KUB_FAILED = static_cast<int32_t>(0x80000008u);

// ---- Chunk tags (12 bytes, no terminator in the file) --------------------------------------------------------------

constexpr std::size_t kKubTagSize = 12;
constexpr std::size_t kKubChunkHeaderSize = 16;

constexpr char kKubTagHEAD[] = "----HEAD----";
constexpr char kKubTagOBJI[] = "----OBJI----";
constexpr char kKubTagVERT[] = "----VERT----";
constexpr char kKubTagUVPO[] = "----UVPO----";
constexpr char kKubTagPOLY[] = "----POLY----";
constexpr char kKubTagMESH[] = "----MESH----";
constexpr char kKubTagRDAT[] = "----RDAT----";
constexpr char kKubTagRDA2[] = "----RDA2----";
constexpr char kKubTagURLS[] = "----URLS----";
constexpr char kKubTagMAPS[] = "----MAPS----";
constexpr char kKubTagMATL[] = "----MATL----";
constexpr char kKubTagMANI[] = "----MANI----";
constexpr char kKubTagREND[] = "----REND----";
constexpr char kKubTagENVM[] = "----ENVM----";
constexpr char kKubTagBCKG[] = "----BCKG----";
constexpr char kKubTagBBRD[] = "----BBRD----";
constexpr char kKubTagLIGH[] = "----LIGH----";
constexpr char kKubTagCAME[] = "----CAME----";
constexpr char kKubTagCLON[] = "----CLON----";
constexpr char kKubTagKEYL[] = "----KEYL----";
constexpr char kKubTagANIM[] = "----ANIM----";
constexpr char kKubTagBONE[] = "----BONE----";
constexpr char kKubTagSKIN[] = "----SKIN----";
constexpr char kKubTagBDAT[] = "----BDAT----";
constexpr char kKubTagAIRC[] = "----AIRC----";
constexpr char kKubTagRTES[] = "----RTES----";

// ---- File record sizes in bytes ------------------------------------------------------------------------------------

constexpr uint32_t kKubHeadBodySize = 12;
constexpr uint32_t kKubObjiRecordSize = 200;
constexpr uint32_t kKubVertRecordSize = 16; // 12 bytes in byte planes, 4 unread
constexpr uint32_t kKubUvpoRecordSize = 40;
constexpr uint32_t kKubPolyRecordSize = 16;
constexpr uint32_t kKubMeshRecordSize = 20;
constexpr uint32_t kKubUrlsRecordSize = 256;
constexpr uint32_t kKubMapsRecordSize = 336;
constexpr uint32_t kKubMatlRecordSize = 120;
constexpr uint32_t kKubKeyRecordSize = 36;
constexpr uint32_t kKubLighRecordSize = 56;
constexpr uint32_t kKubCameRecordSize = 48;
constexpr uint32_t kKubAnimElementSize = 24;
constexpr uint32_t kKubSkinRecordSize = 24;
constexpr uint32_t kKubSkinDataSize = 24;
constexpr uint32_t kKubBoneInfluenceSize = 28;
constexpr uint32_t kKubRendMinimumSize = 550;
constexpr uint32_t kKubNameSize = 256;     // URLS, BBRD, AIRC, ENVM and image names
constexpr uint32_t kKubBoneFixedSize = 32; // a bone record before its influences
constexpr uint32_t kKubRoutePointSize = 12;

// Offset of the compression flag in the HEAD body, and the size of the plain head of a compressed file.
constexpr uint32_t kKubHeadFlagOffset = 8;
constexpr uint32_t kKubCompressedHeadSize = 28;

// ---- Object kinds and flags ----------------------------------------------------------------------------------------

// Object kinds as numbered in the file (not the object table's kind bits).
enum KubObjectKind : uint16_t {
    KUB_KIND_MODEL = 0,
    KUB_KIND_LIGHT = 2,
    KUB_KIND_CAMERA = 3,
    KUB_KIND_DUMMY = 4,
    KUB_KIND_CLONE = 5,
    KUB_KIND_BILLBOARD = 7,
    KUB_KIND_BONE = 9,
    KUB_KIND_SKIN = 10,
};

// Bit set of the kinds 0 to 10 a file may carry; any other kind is read as a dummy.
constexpr uint32_t kKubValidKindMask = 0x6BD;

constexpr uint16_t KUB_OBJFLAG_CANCEL = 0x0001; // the object matrix is a correction matrix
constexpr uint16_t KUB_OBJFLAG_NOPICK = 0x0080; // the model cannot be picked

// Face flags after the reader's bit exchange: one visible-edge bit per corner.
constexpr uint16_t KUB_FACEFLAG_EDGE0 = 0x0080;
constexpr uint16_t KUB_FACEFLAG_EDGE1 = 0x0040;
constexpr uint16_t KUB_FACEFLAG_EDGE2 = 0x0020;

// 16-bit map index or animation group meaning none.
constexpr uint16_t KUB_NONE16 = 0xFFFF;

// ---- Geometry records ----------------------------------------------------------------------------------------------

// One object record of OBJI.
struct KUBOBJI {
    char name[16];        // always terminated inside its 16 bytes
    int32_t parent;       // object index, -1 none
    _D3DMATRIX transform; // the object matrix, identity when it was a correction matrix
    _D3DMATRIX cancel;    // the correction matrix, identity unless flags bit 0
    _D3DVECTOR centre;    // translation of the centre matrix
    uint16_t kind;        // KubObjectKind
    uint16_t flags;
};

// One face; corners in memory order: the file's second and third corners exchanged, reversing the winding.
struct KUBPOLY {
    int32_t v[3];      // vertex indexes into the file's whole vertex list
    uint16_t flags;    // KUB_FACEFLAG_EDGE0..2 and the file's other bits
    uint16_t material; // index into the material list
    TDLUV uv[3];       // zero for a file without texture coordinates
};

// One mesh: a vertex range and a face range of the file's lists, and its parts (faces sharing one material).
struct KUBMESH {
    uint32_t reserved = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstFace = 0;
    uint32_t faceCount = 0;
    uint32_t partCount = 0;
    std::vector<uint32_t> partMaterials;  // material indexes used by the mesh's faces, ascending
    std::vector<uint32_t> partFaceCounts; // faces per entry of partMaterials
};

// ---- Material and scene-setting records ----------------------------------------------------------------------------

// A 256-byte name (URLS, BBRD).
struct KUB256CHAR {
    char name[256];
};

// One texture map of MAPS; the twenty words after the name are copied in this order by the model builder.
struct KUBMAP {
    char name[256];
    uint32_t width;
    uint32_t height;
    uint32_t mapping; // 0 planar, 1 cylindrical, 2 spherical
    float scale1;
    float aspect;
    uint32_t amount;
    float offsetU;
    float offsetV;
    float scale2;
    float centre[3];
    float angles[3];
    float shiftU;
    float shiftV;
    float repeatU;
    float repeatV;
    float spare;
};

// One material of MATL; tracks in the order diffuse, ambient, specular, transparency, shininess, sixth.
struct KUBMATERIAL {
    char name[16];
    char linkUrl[256];
    char soundName[256];
    uint16_t animGroup;
    uint16_t trigger;
    uint16_t baseMap;
    uint16_t bumpMap;
    uint16_t map3;
    uint16_t flag4000;
    uint16_t reflectionType;
    uint16_t percent92;
    uint16_t environmentMap;
    uint16_t lightMap;
    uint16_t specularMap;
    float smoothCos;
    CKeyframes tracks[6];
    uint32_t diffuse;
    uint32_t ambient;
    uint32_t specular;
    uint32_t power;
    uint8_t reflection;
    uint8_t percent81;
    uint32_t flag2;
    uint32_t flag1;
};

// ---- Light, camera, animation and rig records ----------------------------------------------------------------------

// One light (LIGH), kept as the file holds it.
struct KUBLIGHT {
    uint32_t colour;
    _D3DVECTOR position;
    _D3DVECTOR rotation; // degrees
    float attenuation;
    float range;
    float hotspot; // degrees
    float falloff; // degrees
    float intensity;
    int32_t target; // object index, -1 none
    uint16_t type;  // 2 spot light
    uint8_t castShadow;
    uint8_t shadowDensity; // percent; 0 and 255 select the default
};

// One camera (CAME).
struct KUBCAMERA {
    _D3DVECTOR position;
    _D3DVECTOR rotation; // degrees
    float lens;          // view angle atan(2 / lens) when positive
    int32_t target;      // object index, -1 none
};

// One object keyframe track of KEYL.
struct KUBKEYFRAMES {
    int32_t object = -1;
    uint32_t channel = 0; // 0 position, 1 rotation, 2 scale, 3 colour, 4 intensity, 5 lens
    CKeyframes track;
};

// One bone (BONE): the model it deforms and the vertices it moves, each with its original and posed position.
struct KUBBONE {
    uint32_t model = 0;
    float falloff = 0;
    float sizeZ = 0;
    _D3DVECTOR restRotation{0, 0, 0};
    uint32_t rotateX90 = 0;
    uint32_t influenceCount = 0;
    std::vector<_D3DVECTOR> influenceOriginal;
    std::vector<_D3DVECTOR> influencePositions;
    std::vector<uint32_t> influenceVertices;
};

// One skin (SKIN): the skinned model and five values handed to the skin object unchanged.
struct KUBSKIN {
    uint32_t model; // object index of the skinned model
    uint32_t skinValues[5];
};

// Skin weights of one skinned model (BDAT): one record per vertex, skin slots as object indexes of the file.
struct KUBBDAT {
    int32_t model = -1; // object index of the model
    std::vector<KUBSKINDATA> entries;
};
