// CKub: reads one Kub scene file (plain or compressed) into plain record lists for the object builders.
// Every result is KUB_OK (0) or KUB_FAILED (0x80000008). The file is treated as hostile: every count, size and
// index is checked before use, and a failed load leaves every list empty.
#pragma once

#include "AnimGroup.h"
#include "Attribute.h"
#include "KubFile.h"
#include "Scene/FreshPages.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Memory one load may spend on the records it decodes. Some records take many times more room in memory than in
// the file, so the file's size alone does not bound a load; a file whose records would need more fails.
constexpr uint64_t kKubLoadBudget = uint64_t(512) << 20;

// Largest inflated size accepted (inflating stops as soon as it is passed), so that a tiny stream cannot fill the
// disk or the memory; also the largest file opened. A file of more could not be decoded within the load budget.
constexpr uint64_t kKubMaxInflatedSize = kKubLoadBudget;

// Inflates the compressed Kub file at source into target (created or truncated): the 28 plain head bytes, then the
// inflated stream. True on success, and also for a plain file (flag 0), in which case nothing is written; false for
// any other flag, an unreadable source, a damaged or truncated stream, a write error or an inflated size beyond
// kKubMaxInflatedSize. The caller removes a partly written target.
bool do_decompress(const char* source, const char* target);

class KubCursor;
struct KubImageAccess;

// The bytes of one file image. They are allocated uncleared, because they are read or inflated into at once, and grown
// in place where the system can move pages, so a large image is neither cleared nor copied on its way in; a large
// image lives on huge pages where the system grants them (Scene/FreshPages.h).
class KubImage
{
public:
    uint8_t* Data() const { return bytes_.get(); }
    size_t Size() const { return size_; }
    // Sets the size, keeping the first bytes; new bytes are uninitialised. Throws std::bad_alloc. Not for a mapped
    // image.
    void Resize(size_t size);
    // Maps the first size bytes of the file open at fd, read-only, in place of what the image held: the bytes stay
    // the file's pages rather than a copy. False, leaving the image empty, when the system refuses.
    bool Map(int fd, size_t size);
    void Clear();

private:
    struct Free {
        Free() : mapped(0), file(false) {}
        Free(size_t mappedLength, bool fileMapping) : mapped(mappedLength), file(fileMapping) {}
        size_t mapped; // non-zero: the length of a mapping, which is unmapped rather than freed
        bool file;     // the mapping holds a file's pages (never grown)
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t, Free> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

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

    FreshList<KUBOBJI> objects;
    FreshList<KUBMESH> meshes;
    FreshList<KUBLIGHT> lights;
    FreshList<KUBCAMERA> cameras;
    FreshList<uint32_t> cloneSources;
    FreshList<_D3DVECTOR> vertices;
    FreshList<KUBPOLY> faces;
    FreshList<KUB256CHAR> urls;
    FreshList<KUBMAP> maps;
    FreshList<KUBMATERIAL> materials;
    FreshList<KUBKEYFRAMES> keyframes;
    FreshList<ANIMGROUP> animGroups;

    uint32_t backgroundColour = 0;
    char backgroundImage[256] = {};
    uint16_t backgroundFlags = 0;

    FreshList<KUB256CHAR> billboards;
    FreshList<KUBBONE> bones;
    FreshList<TDLRGB> colours;
    FreshList<TDLRGB> colours2;
    FreshList<uint32_t> colourObjects;
    FreshList<TDLRGB> objectColours;

    uint32_t aircRouteCount = 0;
    uint32_t aircPointCount = 0;
    uint32_t aircValueA = 0;
    uint32_t aircValueB = 0;
    uint32_t aircValueC = 0;
    uint32_t aircValueD = 0;
    uint32_t aircAnimGroup = 0;
    FreshList<KUB256CHAR> aircRouteFiles;

    uint32_t routeCount = 0;
    uint32_t routePointCount = 0;
    uint32_t routeAnimGroup = 0;
    FreshList<_D3DVECTOR> routePoints;

    FreshList<KUBSKIN> skins;
    FreshList<KUBBDAT> skinWeights;

    char environmentMapName[256] = {};

private:
    // The image being decoded: the open file's bytes or its inflated copy (held in image_), or bytes fed through
    // LoadImage; FindChunk's position in it.
    KubImage image_;
    const uint8_t* data_ = nullptr;
    uint64_t size_ = 0;
    uint64_t at_ = 0;

    // What the load may still spend on records (kKubLoadBudget at its start).
    uint64_t budgetLeft_ = kKubLoadBudget;
    // Inflated bytes a compressed file may give, its head not counted; smaller in tests.
    uint64_t inflateCap_ = kKubMaxInflatedSize;

    // ---- The load (KubReader.cpp) ----
    friend struct KubImageAccess;
    // Decodes a file image held in memory as Load decodes a file's bytes; a compressed image is inflated in memory
    // only, and nothing of the image is kept. For the fuzz target and the tests, through KubImageAccess.
    int32_t LoadImage(const uint8_t* data, size_t size);
    // Decodes the image in data_; inflates a compressed one into a temporary copy (then decoded from the copy's
    // mapped pages) when temporaryCopy is set, else into memory. Clears everything when it fails.
    int32_t Decode(bool temporaryCopy);
    int32_t DecodeSteps(bool temporaryCopy);
    int32_t ReadHead(uint8_t& flag);
    int32_t OpenInflatedCopy();
    int32_t InflateInMemory();
    int32_t RunLoadSteps();
    void ClearRecords();

    // ---- The load-step skeleton (KubSteps.h) ----
    enum class Chunk {
        Optional, // absent is fine; a body cut short by the end of the file fails
        Required, // absent fails too
        Lenient,  // absent is fine, and a cut body is read as far as the file goes
    };
    enum class Fit { Exact, AtLeast };
    // The body of the first chunk tagged tag: Absent, Found, or Cut when it runs past the end of the image (body then
    // holds what the image has).
    enum class Body { Absent, Found, Cut };
    Body FindBody(const char* tag, KubCursor& body);
    // Runs decode(body) over the chunk's body as chunk says; 0, or failure when decode answers false.
    template <typename DecodeBody> int32_t LoadChunk(const char* tag, Chunk chunk, DecodeBody decode);
    // A list chunk: a u32 count, then that many records of recordSize bytes (exactly those when fit is Exact). The list
    // is sized exactly, within the budget, and filled in one pass by read(body, record).
    template <typename List, typename Read>
    int32_t LoadList(const char* tag, Chunk chunk, uint32_t recordSize, Fit fit, List& list, Read read);
    // Takes count records of size bytes from the budget; false, taking nothing, when they do not fit.
    bool Spend(uint64_t count, uint64_t size);
    // Reserves room for count records in all, or for extra more as growing would, within the budget; false, leaving the
    // list as it was, when the budget does not hold them.
    template <typename List> bool ReserveList(List& list, uint64_t count);
    template <typename List> bool RoomFor(List& list, uint64_t extra);

    // ---- Checks and derived lists ----
    bool ReadFaces(KubCursor& body, bool withUV);
    bool ParentsAreSound() const;
    // Checks that every mesh range lies inside the file's lists and that its faces use its own vertices and existing
    // materials, and fills every mesh's part lists; false when a mesh is not sound or the budget does not hold the
    // parts. Meshes may share faces: linear in faces plus meshes all the same (KubMeshParts.cpp).
    bool CheckMeshesAndCountParts();
    bool IndexMeshesOfObjects();
    // References that need the repaired kinds: record lists cover the objects of their kind, clone, bone, skin and
    // skin-weight models are models, bone vertices lie inside their model (KubReferences.cpp).
    bool ReferencesAreSound() const;
    bool ObjectIsModel(int64_t object) const;
    // One MATL record into m (KubMaterialChunks.cpp); false when it does not fit or names a missing URLS entry.
    bool ReadMaterial(KubCursor& body, KUBMATERIAL& m);
    // count key records (MANI, KEYL) into track, replacing its keys, within the budget (KubSceneChunks.cpp).
    bool ReadTrack(KubCursor& body, uint32_t count, CKeyframes& track);
    // Copies URLS name index into out; 0xFFFF copies nothing; false when index names no entry.
    bool CopyUrl(uint16_t index, char (&out)[256]) const;

    // Entry i: the number of model objects below object i, by the kinds after the repairs; used by the colour
    // accessor to find the mesh of an RDA2 entry.
    FreshList<uint32_t> meshOfObject_;
};
