// CKub: reads one Kub scene file (plain or compressed) into plain record lists for the object builders.
// Every result is KUB_OK (0) or KUB_FAILED (0x80000008). The file is treated as hostile: every count, size and
// index is checked before use, and a failed load leaves every list empty.
#pragma once

#include "AnimGroup.h"
#include "Attribute.h"
#include "KubFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Inflates the compressed Kub file at source into target (created or truncated): the 28 plain head bytes, then the
// inflated stream. True on success, and also for a plain file (flag 0), in which case nothing is written; false for
// any other flag, an unreadable source, a damaged or truncated stream, a write error or an inflated size beyond
// kKubMaxInflatedSize. The caller removes a partly written target.
bool do_decompress(const char* source, const char* target);

// Largest inflated size accepted, so that a tiny stream cannot fill the disk; also the largest file opened.
constexpr uint64_t kKubMaxInflatedSize = uint64_t(1) << 30;

// Memory one load may spend on the records it decodes. Some records take many times more room in memory than in
// the file, so the file's size alone does not bound a load; a file whose records would need more fails.
constexpr uint64_t kKubLoadBudget = uint64_t(512) << 20;

class KubBody;

class CKub
{
public:
    CKub();
    ~CKub();
    CKub(const CKub&) = delete;
    CKub& operator=(const CKub&) = delete;

    // Reads the whole file at path. Called once per reader. 0, or 0x80000008 with every list left empty and the
    // file closed (a temporary copy removed).
    int32_t Load(const char* path);
    // Opens path for reading (its bytes are read at once); deleteOnClose makes Close remove the file. 0, or failure
    // for anything but a regular file of at most kKubMaxInflatedSize bytes (a device or a pipe is never read).
    int32_t Open(const char* path, int32_t deleteOnClose);
    // Closes the open file and removes it when it was opened with deleteOnClose; always 0.
    int32_t Close();
    // Positions the reader at the body of the first chunk tagged tag (12 characters); stores its body size through
    // size when that is not null. 0 when found, failure when absent or the chain ends first.
    int32_t FindChunk(const char* tag, uint32_t* size);

    // Load steps, run by Load in this order; each answers 0 or failure. Optional chunks that are absent give 0.
    int32_t LoadOBJI();
    int32_t LoadVERT();
    int32_t LoadPOLY();
    int32_t LoadURLS();
    int32_t LoadMAPS();
    int32_t LoadMATL();
    int32_t LoadMANI();
    int32_t LoadMESH();
    int32_t LoadLIGH();
    int32_t LoadCAME();
    int32_t LoadCLON();
    int32_t LoadKEYL();
    int32_t LoadANIM();
    int32_t LoadREND();
    int32_t LoadENVM();
    int32_t LoadBBRD();
    int32_t LoadBONE();
    int32_t LoadRDAT();
    int32_t LoadRDA2();
    int32_t LoadAIRC();
    int32_t LoadRTES();
    int32_t LoadSKIN();
    int32_t LoadBDAT();

    // Re-derives object kinds from the record counts (only for files without keyframes).
    void SSEBugFix();
    // Clears material map indexes that are not below the number of maps (specularMap excepted).
    void MapIndexBugFix();

    // ---- Accessors (KubAccessors.cpp): trust their arguments, which come from this reader's lists ----
    // Vertex firstVertex + i of mesh.
    _D3DVECTOR Vector(uint32_t mesh, uint32_t i) const;
    // The mesh's first vertex; its vertexCount vertices follow.
    const _D3DVECTOR* GetVertices(uint32_t mesh) const;
    const _D3DVECTOR* MeshGetVertices(uint32_t mesh) const;
    // Faces of part part of mesh.
    uint32_t MeshGetNumFaces(uint32_t mesh, uint32_t part) const;
    // The material of part part of mesh.
    const KUBMATERIAL* Material(uint32_t mesh, uint32_t part) const;
    _D3DMATRIX Transform(uint32_t object) const;
    _D3DMATRIX Cancel(uint32_t object) const;
    // out holds 3 x MeshGetNumFaces(mesh, part) records; each writes only its own fields of them.
    void MeshGetFacesOfAttribute(uint32_t mesh, uint32_t part, INDEX* out) const;
    void MeshGetUvpOfAttribute(uint32_t mesh, uint32_t part, INDEX* out) const;
    // 1 when it wrote colours, 0 when the file has none for this mesh.
    int32_t MeshGetColorsOfAttribute(uint32_t mesh, uint32_t part, INDEX* out) const;

    // ---- Records (read by the builders) ----
    std::string loadSound;
    uint32_t loadAnimGroup = 0xFFFF;

    FILE* file = nullptr;
    uint32_t deleteOnClose = 0;
    std::string path;

    uint32_t hasRender = 0;
    uint32_t hasUV = 0;
    uint32_t hasBackground = 0;
    uint32_t hasKeyframes = 0;
    uint32_t colourMode = 0; // 0 none, 1 RDAT one set, 2 RDAT two sets, 3 RDA2
    uint32_t hasAirc = 0;
    uint32_t hasRoutes = 0;

    uint32_t objectCount = 0;
    uint32_t vertexCount = 0;
    uint32_t faceCount = 0;

    uint16_t version = 0;
    uint16_t subversion = 0;

    std::vector<KUBOBJI> objects;
    std::vector<KUBMESH> meshes;
    std::vector<KUBLIGHT> lights;
    std::vector<KUBCAMERA> cameras;
    std::vector<uint32_t> cloneSources;
    std::vector<_D3DVECTOR> vertices;
    std::vector<KUBPOLY> faces;
    std::vector<KUB256CHAR> urls;
    std::vector<KUBMAP> maps;
    std::vector<KUBMATERIAL> materials;
    std::vector<KUBKEYFRAMES> keyframes;
    std::vector<ANIMGROUP> animGroups;

    uint32_t backgroundColour = 0;
    char backgroundImage[256] = {};
    uint16_t backgroundFlags = 0;

    std::vector<KUB256CHAR> billboards;
    std::vector<KUBBONE> bones;
    std::vector<TDLRGB> colours;
    std::vector<TDLRGB> colours2;
    std::vector<uint32_t> colourObjects;
    std::vector<TDLRGB> objectColours;

    uint32_t aircRouteCount = 0;
    uint32_t aircPointCount = 0;
    uint32_t aircValueA = 0;
    uint32_t aircValueB = 0;
    uint32_t aircValueC = 0;
    uint32_t aircValueD = 0;
    uint32_t aircAnimGroup = 0;
    std::vector<KUB256CHAR> aircRouteFiles;

    uint32_t routeCount = 0;
    uint32_t routePointCount = 0;
    uint32_t routeAnimGroup = 0;
    std::vector<_D3DVECTOR> routePoints;

    std::vector<KUBSKIN> skins;
    std::vector<KUBBDAT> skinWeights;

    char environmentMapName[256] = {};

private:
    // The open file's bytes and the read position inside them (KubReader.cpp).
    std::vector<uint8_t> bytes_;
    uint64_t cursor_ = 0;

    uint64_t Remaining() const { return cursor_ <= bytes_.size() ? bytes_.size() - cursor_ : 0; }
    bool Read(void* out, uint64_t n);
    bool Skip(uint64_t n);
    bool ReadU8(uint8_t& v);
    bool ReadU16(uint16_t& v);
    bool ReadU32(uint32_t& v);
    bool ReadI32(int32_t& v);
    bool ReadF32(float& v);
    bool ReadMatrix(_D3DMATRIX& m);
    // Finds tag and reads its u32 count; checks that the body is exactly 4 + recordSize x count bytes and lies
    // inside the file.
    bool FindCountedChunk(const char* tag, uint32_t recordSize, uint32_t& count);
    // Finds tag and frames its body for bounded reads (KubSceneChunks.cpp). Absent, Found, or PastEnd when the body
    // runs past the end of the file (the body then holds what the file has).
    enum class Lookup { Absent, Found, PastEnd };
    Lookup FindBody(const char* tag, KubBody& body);

    // What the load may still spend on records (kKubLoadBudget at its start).
    uint64_t budgetLeft_ = kKubLoadBudget;
    // Takes count records of size bytes from the budget; false, taking nothing, when they do not fit.
    bool Spend(uint64_t count, uint64_t size);
    // Sizes list to count records, or makes room for extra more as growing would, within the budget
    // (KubChunkBody.h); false, leaving the list as it was, when the budget does not hold them.
    template <typename T> bool SizeList(std::vector<T>& list, uint64_t count);
    template <typename T> bool RoomFor(std::vector<T>& list, uint64_t extra);

    int32_t LoadFile(const char* name);
    int32_t ReadHead(uint8_t& flag);
    int32_t OpenInflatedCopy();
    int32_t RunLoadSteps();
    bool ParentsAreSound() const;
    // Meshes may share faces; both run in time linear in faces plus meshes (KubMeshParts.cpp).
    // Every mesh range lies inside the file's lists, and its faces use its own vertices and existing materials.
    bool MeshesAreSound() const;
    // Fills every mesh's part lists; false when the budget does not hold them.
    bool CountMeshParts();
    bool IndexMeshesOfObjects();
    // References that need the repaired kinds: record lists cover the objects of their kind, clone, bone, skin and
    // skin-weight models are models, bone vertices lie inside their model (KubReferences.cpp).
    bool ReferencesAreSound() const;
    bool ObjectIsModel(int64_t object) const;
    // One MATL record into m (KubMaterialChunks.cpp); false when it does not fit or names a missing URLS entry.
    bool ReadMaterial(KubBody& body, KUBMATERIAL& m);
    // Copies URLS name index into out; 0xFFFF copies nothing; false when index names no entry.
    bool CopyUrl(uint16_t index, char (&out)[256]) const;
    void ClearRecords();

    // Entry i: the number of model objects below object i, by the kinds after the repairs; used by the colour
    // accessor to find the mesh of an RDA2 entry.
    std::vector<uint32_t> meshOfObject_;
};
