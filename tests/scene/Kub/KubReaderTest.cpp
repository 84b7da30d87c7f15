// CKub as a whole: a minimal scene's records, chunk search, compressed files and their temporary copies, the
// repairs, and damaged files (every prefix, a table of corruptions) that must fail cleanly with nothing kept.
#include "Kub.h"
#include "KubImage.h"
#include "KubWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

using namespace kubwriter;

namespace
{

int32_t LoadBytes(CKub& kub, const Bytes& bytes)
{
    return LoadImage(kub, bytes);
}

// Through a file, where the file itself or the temporary copy is what the test is about.
int32_t LoadFile(CKub& kub, const Bytes& bytes)
{
    // The scratch directory stays alive until the return value is computed, so the path handed to
    // Load is valid for the whole call.
    ScratchDir dir;
    return kub.Load(dir.Write("scene.kub", bytes).c_str());
}

// Everything a load produced, as text, so two loads can be compared whole.
std::string Summary(const CKub& k)
{
    std::ostringstream s;
    // Floats go through the stream's default precision of six significant digits, so two loads
    // that differ only beyond that digit still give equal summaries.
    s << k.version << '.' << k.subversion << " uv" << k.hasUV << " kf" << k.hasKeyframes << " bg" << k.hasBackground
      << " cm" << k.colourMode << " n" << k.objectCount << '/' << k.vertexCount << '/' << k.faceCount << '\n';
    for (const KUBOBJI& o : k.objects) {
        s << o.name << ' ' << o.parent << ' ' << o.kind << ' ' << o.flags << ' ' << o.centre.x << ',' << o.centre.y
          << ',' << o.centre.z;
        // The matrix is walked as 16 consecutive floats from _11, and each transform entry is
        // written next to the cancel entry in the same place.
        for (int i = 0; i < 16; ++i)
            s << ' ' << (&o.transform._11)[i] << '/' << (&o.cancel._11)[i];
        s << '\n';
    }
    for (const _D3DVECTOR& v : k.vertices)
        s << v.x << ',' << v.y << ',' << v.z << ' ';
    s << '\n';
    for (const KUBPOLY& f : k.faces) {
        s << f.v[0] << ',' << f.v[1] << ',' << f.v[2] << ' ' << f.flags << ' ' << f.material;
        for (const TDLUV& uv : f.uv)
            s << ' ' << uv.u << ',' << uv.v;
        s << '\n';
    }
    // Each mesh's parts are written as material x face count pairs, taken in index order, so a
    // difference in part order also shows.
    for (const KUBMESH& m : k.meshes) {
        s << m.reserved << ' ' << m.firstVertex << '+' << m.vertexCount << ' ' << m.firstFace << '+' << m.faceCount
          << ' ' << m.partCount << ':';
        for (size_t i = 0; i < m.partMaterials.size(); ++i)
            s << ' ' << m.partMaterials[i] << 'x' << m.partFaceCounts[i];
        s << '\n';
    }
    // Materials and the two colour lists are compared only by count, not by content.
    s << "materials " << k.materials.size() << " colours " << k.colours.size() << '/' << k.objectColours.size();
    return s.str();
}

// Takes the list by value and removes only the first chunk with the tag; a tag that is not present
// gives back the list unchanged, and the break keeps the loop from going on with the erased
// iterator.
std::vector<RawChunk> Without(std::vector<RawChunk> chunks, const std::string& tag)
{
    for (auto it = chunks.begin(); it != chunks.end(); ++it)
        if (it->tag == tag) {
            chunks.erase(it);
            break;
        }
    return chunks;
}

// Gives a reference so the caller can edit the chunk in place. When the tag is missing, the test
// is marked failed but goes on, and the front chunk is edited instead.
RawChunk& Find(std::vector<RawChunk>& chunks, const std::string& tag)
{
    for (RawChunk& c : chunks)
        if (c.tag == tag) return c;
    ADD_FAILURE() << "no chunk " << tag;
    return chunks.front();
}

// A failed load must leave every list here empty and the counts and colour mode at zero; each test
// that expects a failure checks this afterwards.
bool EmptyRecords(const CKub& k)
{
    return k.objects.empty() && k.vertices.empty() && k.faces.empty() && k.meshes.empty() && k.materials.empty() &&
           k.colours.empty() && k.objectColours.empty() && k.colourObjects.empty() && k.objectCount == 0 &&
           k.vertexCount == 0 && k.faceCount == 0 && k.colourMode == 0;
}

} // namespace

// ---- A minimal scene -----------------------------------------------------------------------------------------------

TEST(KubReader, MinimalSceneLoadsItsRecords)
{
    CKub kub;
    ASSERT_EQ(LoadFile(kub, MinimalScene().File()), KUB_OK);
    // The minimal scene is version 3.0 with UV faces, no keyframes and colour mode 0.
    EXPECT_EQ(kub.version, 3);
    EXPECT_EQ(kub.subversion, 0);
    EXPECT_EQ(kub.hasUV, 1u);
    EXPECT_EQ(kub.hasKeyframes, 0u);
    EXPECT_EQ(kub.colourMode, 0u);
    EXPECT_NE(kub.file, nullptr) << "the file stays open until Close";

    ASSERT_EQ(kub.objects.size(), 1u);
    EXPECT_STREQ(kub.objects[0].name, "Quad");
    EXPECT_EQ(kub.objects[0].kind, KUB_KIND_MODEL);
    // Values taken from MinimalScene: the object's transform has 2 at _42 and its centre has x =
    // 0.5.
    EXPECT_EQ(kub.objects[0].transform._42, 2.0f);
    EXPECT_EQ(kub.objects[0].centre.x, 0.5f);

    // The writer's scene-space data comes back unchanged: z mirrored twice, corners exchanged twice.
    const KubScene scene = MinimalScene();
    ASSERT_EQ(kub.vertices.size(), scene.vertices.size());
    for (size_t i = 0; i < scene.vertices.size(); ++i)
        EXPECT_EQ(kub.vertices[i].z, scene.vertices[i].z) << "vertex " << i;
    ASSERT_EQ(kub.faces.size(), 2u);
    for (size_t j = 0; j < 2; ++j) {
        EXPECT_EQ(kub.faces[j].flags, scene.faces[j].flags) << "face " << j;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(kub.faces[j].v[k], scene.faces[j].v[k]) << "face " << j << " corner " << k;
            EXPECT_EQ(kub.faces[j].uv[k].u, scene.faces[j].uv[k].u) << "face " << j << " corner " << k;
            EXPECT_EQ(kub.faces[j].uv[k].v, scene.faces[j].uv[k].v) << "face " << j << " corner " << k;
        }
    }
    ASSERT_EQ(kub.meshes.size(), 1u);
    EXPECT_EQ(kub.meshes[0].vertexCount, 4u);
    EXPECT_EQ(kub.meshes[0].faceCount, 2u);
    // Both faces use material 0, so the mesh has one part covering both faces.
    EXPECT_EQ(kub.meshes[0].partMaterials, (std::vector<uint32_t>{0}));
    EXPECT_EQ(kub.meshes[0].partFaceCounts, (std::vector<uint32_t>{2}));
    EXPECT_EQ(kub.materials.size(), 1u);
}

// ---- Chunk search --------------------------------------------------------------------------------------------------

TEST(KubReader, ChunkOrderDoesNotMatter)
{
    // The same chunks are joined forward and reversed; equal summaries show that chunks are found
    // by tag and not by where they lie.
    auto chunks = MinimalScene().Chunks();
    CKub forward, reversed;
    ASSERT_EQ(LoadBytes(forward, JoinChunks(chunks)), KUB_OK);
    std::reverse(chunks.begin(), chunks.end());
    ASSERT_EQ(LoadBytes(reversed, JoinChunks(chunks)), KUB_OK);
    EXPECT_EQ(Summary(reversed), Summary(forward));
}

TEST(KubReader, FirstOfARepeatedTagWinsAndUnknownChunksArePassedOver)
{
    auto chunks = MinimalScene().Chunks();
    CKub plain;
    ASSERT_EQ(LoadBytes(plain, JoinChunks(chunks)), KUB_OK);

    // A second MESH and OBJI after the first ones, and unknown chunks in between, change nothing.
    chunks.push_back({"----MESH----", MeshBody({{9, 1, 0, 1, 1}}), {}});
    // A second OBJI with two objects would change the object count if it were read, so an
    // unchanged summary shows that only the first OBJI is used.
    chunks.push_back({"----OBJI----", ObjiBody({RawObject{}, RawObject{}}), {}});
    // An unknown tag with an odd length and non-zero body sits at the very front, so every known
    // chunk must be reached by skipping it.
    chunks.insert(chunks.begin(), RawChunk{"----ZZZZ----", Bytes(37, 0xEE), {}});
    // A tag one character away from OBJI, placed among the known chunks, must not be taken for it.
    chunks.insert(chunks.begin() + 3, RawChunk{"----OBJ1----", Bytes(5, 0), {}});
    CKub repeated;
    ASSERT_EQ(LoadBytes(repeated, JoinChunks(chunks)), KUB_OK);
    EXPECT_EQ(Summary(repeated), Summary(plain));
}

TEST(KubReader, FindChunkPositionsAtTheBodyAndReportsItsSize)
{
    ScratchDir dir;
    const std::string path = dir.Write("s.kub", MinimalScene().File());
    CKub kub;
    ASSERT_EQ(kub.Open(path.c_str(), 0), KUB_OK);
    uint32_t size = 0;
    EXPECT_EQ(kub.FindChunk("----MESH----", &size), KUB_OK);
    // The MESH body is a 4-byte count followed by one 20-byte mesh record, and the reported size
    // is the body's, not including the tag.
    EXPECT_EQ(size, 4u + 20u);
    // A null size pointer is accepted when only the position is wanted.
    EXPECT_EQ(kub.FindChunk("----HEAD----", nullptr), KUB_OK);
    EXPECT_EQ(kub.FindChunk("----LIGH----", &size), KUB_FAILED);
    EXPECT_EQ(kub.FindChunk("----MESH", &size), KUB_FAILED) << "a tag has exactly 12 characters";
    EXPECT_EQ(kub.Close(), KUB_OK);
    EXPECT_EQ(kub.file, nullptr);
    EXPECT_EQ(kub.Close(), KUB_OK) << "closing twice is harmless";
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"s.kub"})) << "a plain file is never removed";

    // A path that does not exist fails both through Open and through Load.
    EXPECT_EQ(kub.Open((dir.path() + "missing.kub").c_str(), 0), KUB_FAILED);
    EXPECT_EQ(kub.Load((dir.path() + "missing.kub").c_str()), KUB_FAILED);
}

TEST(KubReader, CloseRemovesAFileOpenedForDeletion)
{
    ScratchDir dir;
    const std::string path = dir.Write("copy.kub", MinimalScene().File());
    {
        // Declared in an inner block so that its destructor runs before the folder is checked
        // below.
        CKub kub;
        // Passing 1 as the second argument marks the file to be removed on close.
        ASSERT_EQ(kub.Open(path.c_str(), 1), KUB_OK);
        EXPECT_EQ(kub.deleteOnClose, 1u);
        EXPECT_EQ(dir.Files().size(), 1u);
    }
    EXPECT_TRUE(dir.Files().empty()) << "the destructor closes and removes it";
}

TEST(KubReader, BackgroundChunkIsOnlyAPresenceFlag)
{
    KubScene s = MinimalScene();
    // An empty body is enough; the chunk's presence alone sets hasBackground.
    s.extraChunks.push_back({"----BCKG----", {}, {}});
    CKub kub;
    ASSERT_EQ(LoadBytes(kub, s.File()), KUB_OK);
    EXPECT_EQ(kub.hasBackground, 1u);
}

// ---- Compressed files ----------------------------------------------------------------------------------------------

TEST(KubReader, CompressedFileLoadsLikeThePlainOneThroughATemporaryCopy)
{
    // Watches the folder where temporary copies are made, so the test can see the copy appear and
    // then go.
    TempFolder temp;
    // Large enough for the inflated bytes to take many buffer rounds.
    const Bytes plain = GridScene(40, 300, 3).File();
    ASSERT_GT(plain.size(), 200000u);
    CKub fromPlain;
    ASSERT_EQ(LoadBytes(fromPlain, plain), KUB_OK);
    {
        CKub fromCompressed;
        ASSERT_EQ(LoadFile(fromCompressed, Compress(plain)), KUB_OK);
        EXPECT_EQ(Summary(fromCompressed), Summary(fromPlain));
        // The copy the reader made for itself is marked for removal, unlike a plain file it was
        // given.
        EXPECT_EQ(fromCompressed.deleteOnClose, 1u);

        // The copy is the plain layout with the head unchanged, flag included.
        const auto files = temp.Files();
        ASSERT_EQ(files.size(), 1u);
        // The copy's name must begin with KUB1.
        EXPECT_EQ(files[0].rfind("KUB1", 0), 0u) << files[0];
        Bytes expectedHead(plain.begin(), plain.begin() + 28);
        // The head of the copy matches the plain head byte for byte, except byte 24, which is 1.
        expectedHead[24] = 1;
        FILE* f = fopen(fromCompressed.path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // The buffer is one byte larger than the plain form, so a copy that is too long reads as
        // plain.size() + 1 and fails the size check instead of being cut to fit.
        Bytes copy(plain.size() + 1);
        copy.resize(fread(copy.data(), 1, copy.size(), f));
        fclose(f);
        ASSERT_EQ(copy.size(), plain.size());
        EXPECT_TRUE(std::equal(expectedHead.begin(), expectedHead.end(), copy.begin()));
        EXPECT_TRUE(std::equal(plain.begin() + 28, plain.end(), copy.begin() + 28));
    }
    EXPECT_TRUE(temp.Files().empty()) << "the reader removes its copy when it goes";
}

TEST(KubReader, TwoReadersKeepTheirOwnCopies)
{
    TempFolder temp;
    CKub a, b;
    ASSERT_EQ(LoadFile(a, Compress(MinimalScene().File())), KUB_OK);
    ASSERT_EQ(LoadFile(b, Compress(GridScene(2, 3, 1).File())), KUB_OK);
    // Each reader inflates to its own file name, and both copies exist while both readers are
    // alive.
    EXPECT_NE(a.path, b.path);
    EXPECT_EQ(temp.Files().size(), 2u);
    EXPECT_EQ(a.objects.size(), 1u);
    EXPECT_EQ(b.objects.size(), 2u);
}

TEST(KubReader, DamagedCompressedFilesFailAndLeaveNoCopy)
{
    TempFolder temp;
    const Bytes good = Compress(GridScene(4, 50, 2).File());
    Bytes badStream = good;
    // Every seventh byte from offset 40 on is flipped, leaving the first 40 bytes intact so that
    // only the compressed stream is damaged.
    for (size_t i = 40; i < badStream.size(); i += 7)
        badStream[i] ^= 0x5A;
    Bytes wrongHeadSize = good;
    // The byte at offset 12 is changed to 13; the case name below says what it stands for.
    wrongHeadSize[12] = 13;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"flag 2", Compress(MinimalScene().File(), 2)},
        {"flag 255", Compress(MinimalScene().File(), 255)},
        {"stream cut in the middle", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"stream without its end", Bytes(good.begin(), good.end() - 4)},
        {"no stream at all", Bytes(good.begin(), good.begin() + 28)},
        {"garbled stream", badStream},
        {"compressed head not 12 bytes", wrongHeadSize},
    };
    // Every case must fail, keep no records and leave no temporary copy behind.
    for (const auto& c : cases) {
        CKub kub;
        EXPECT_EQ(LoadFile(kub, c.bytes), KUB_FAILED) << c.name;
        EXPECT_TRUE(EmptyRecords(kub)) << c.name;
        EXPECT_TRUE(temp.Files().empty()) << c.name;
    }
}

TEST(KubReader, DecompressWritesNothingForAPlainFile)
{
    ScratchDir dir;
    const std::string plain = dir.Write("plain.kub", MinimalScene().File());
    const std::string target = dir.path() + "out.kub";
    // A file that is already plain counts as success, but no target file is written.
    EXPECT_TRUE(do_decompress(plain.c_str(), target.c_str()));
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"plain.kub"}));
    const std::string notKub = dir.Write("text.kub", Bytes(40, 'x'));
    // Forty bytes of text are not a KUB file, and a missing source also fails.
    EXPECT_FALSE(do_decompress(notKub.c_str(), target.c_str()));
    EXPECT_FALSE(do_decompress((dir.path() + "missing").c_str(), target.c_str()));
}

// ---- Damaged files -------------------------------------------------------------------------------------------------

TEST(KubReader, EveryPrefixOfAValidFileFails)
{
    // MESH, a required chunk, comes last, so no prefix is itself a complete file.
    KubScene s = MinimalScene();
    // Adding six corner colours lengthens the file, so the prefixes also cut through colour data.
    s.cornerColours.assign(6, TDLRGB{9, 8, 7});
    const Bytes whole = s.File();
    CKub full;
    ASSERT_EQ(LoadBytes(full, whole), KUB_OK);
    // Runs over every strict prefix from the empty one up to one byte short. ASSERT stops at the
    // first prefix that fails, so a fault does not produce thousands of messages.
    for (size_t n = 0; n < whole.size(); ++n) {
        CKub kub;
        ASSERT_EQ(LoadBytes(kub, Bytes(whole.begin(), whole.begin() + n)), KUB_FAILED) << "prefix of " << n << " bytes";
        ASSERT_TRUE(EmptyRecords(kub)) << "prefix of " << n << " bytes";
    }
}

TEST(KubReader, EveryPrefixOfACompressedFileFailsWithoutACopy)
{
    ScratchDir dir;
    TempFolder temp;
    const Bytes whole = Compress(MinimalScene().File());
    for (size_t n = 0; n < whole.size(); ++n) {
        // The same path is overwritten for each prefix, so any leftover copy can only come from
        // the load being tested.
        const std::string path = dir.Write("prefix.kub", Bytes(whole.begin(), whole.begin() + n));
        CKub kub;
        ASSERT_EQ(kub.Load(path.c_str()), KUB_FAILED) << "prefix of " << n << " bytes";
        ASSERT_TRUE(temp.Files().empty()) << "prefix of " << n << " bytes";
    }
}

TEST(KubReader, CorruptFilesFailWithNothingKept)
{
    using Chunks = std::vector<RawChunk>;
    const Chunks base = MinimalScene().Chunks();
    // Each case starts from its own copy of base, so the edits never build on one another.
    auto edit = [&](auto change) {
        Chunks c = base;
        change(c);
        return JoinChunks(c);
    };
    // Replaces a chunk's body. The size field stays as written.
    auto withBody = [&](const char* tag, Bytes body) { return edit([&](Chunks& c) { Find(c, tag).body = body; }); };
    // Keeps the body but overrides the size the chunk declares, so the declared size and the real
    // length differ.
    auto withSize = [&](const char* tag, uint32_t size) {
        return edit([&](Chunks& c) { Find(c, tag).sizeField = size; });
    };
    // Builds an OBJI body with one default object for each parent index given.
    auto objects = [](std::vector<int32_t> parents) {
        std::vector<RawObject> list(parents.size());
        for (size_t i = 0; i < parents.size(); ++i)
            list[i].parent = parents[i];
        return ObjiBody(list);
    };
    // Two copies of the same face, written with UVs, so each face case replaces both faces of the
    // minimal scene.
    auto faceWith = [&](RawFace f) { return FaceBody({f, f}, true); };
    Bytes hugeCount = ObjiBody({});
    hugeCount[3] = 0x80; // 2^31 records of 200 bytes: 4 + 200 x 2^31 wraps to 4 in 32 bits
    Bytes hugeFaces = FaceBody({}, true);
    hugeFaces[3] = 0x20; // 2^29 faces of 40 bytes: 4 + 40 x 2^29 wraps to 4 in 32 bits

    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no HEAD", JoinChunks(Without(base, "----HEAD----"))},
        {"no OBJI", JoinChunks(Without(base, "----OBJI----"))},
        {"no VERT", JoinChunks(Without(base, "----VERT----"))},
        {"neither UVPO nor POLY", JoinChunks(Without(base, "----UVPO----"))},
        {"no MATL", JoinChunks(Without(base, "----MATL----"))},
        {"no MESH", JoinChunks(Without(base, "----MESH----"))},
        {"empty file", Bytes()},
        {"OBJI size one short", withSize("----OBJI----", 4 + 200 - 1)},
        {"VERT size one long", withSize("----VERT----", 4 + 16 * 4 + 1)},
        {"UVPO size as for POLY", withSize("----UVPO----", 4 + 16 * 2)},
        {"MESH size short", withSize("----MESH----", 4 + 19)},
        {"MATL size long", withSize("----MATL----", 4 + 121)},
        {"OBJI size of 2^31 ends the chain", withSize("----OBJI----", 0x80000000u)},
        {"OBJI count wraps 32 bits", withBody("----OBJI----", hugeCount)},
        {"UVPO count wraps 32 bits", withBody("----UVPO----", hugeFaces)},
        {"face vertex beyond the list", withBody("----UVPO----", faceWith(RawFace{{0, 4, 1}, {}, {}, 0, 0}))},
        {"face vertex negative", withBody("----UVPO----", faceWith(RawFace{{0, -1, 1}, {}, {}, 0, 0}))},
        {"face material beyond the list", withBody("----UVPO----", faceWith(RawFace{{0, 1, 2}, {}, {}, 1, 0}))},
        {"mesh vertices past the list", withBody("----MESH----", MeshBody({{0, 5, 0, 2, 0}}))},
        {"mesh faces past the list", withBody("----MESH----", MeshBody({{0, 4, 0, 2, 1}}))},
        {"mesh range wraps 32 bits", withBody("----MESH----", MeshBody({{0, 4, 0, 2, 0xFFFFFFFFu}}))},
        {"face outside its mesh's vertices", withBody("----MESH----", MeshBody({{0, 2, 0, 2, 0}}))},
        {"parent beyond the list", withBody("----OBJI----", objects({1}))},
        {"parent below -1", withBody("----OBJI----", objects({-2}))},
        {"parent of itself", withBody("----OBJI----", objects({0}))},
        {"parent cycle", withBody("----OBJI----", objects({-1, 3, 1, 2}))},
        {"RDA2 count unreadable", edit([](Chunks& c) {
             // Three bytes cannot hold the 32-bit count.
             c.push_back({"----RDA2----", Bytes(3, 0), {}});
         })},
        {"RDA2 object beyond the list", edit([](Chunks& c) {
             // Object index 1 is given, but the minimal scene has only object 0.
             c.push_back({"----RDA2----", Rda2Body({{1, std::vector<TDLRGB>(6)}}), {}});
         })},
        {"RDA2 colours past the chunk", edit([](Chunks& c) {
             // An entry for object 0 with five colours, one fewer than the six given in the other
             // RDA2 cases.
             c.push_back({"----RDA2----", Rda2Body({{0, std::vector<TDLRGB>(5)}}), {}});
         })},
        {"RDA2 count beyond the chunk", edit([](Chunks& c) {
             // A count near 2^32 with no entries after it.
             c.push_back({"----RDA2----", ByteSink().U32(0xFFFFFFF0u).bytes(), {}});
         })},
        // The first entry's colours fill the chunk; the second entry's object index is the file's last word, so
        // its colours would lie past the end of the file.
        {"RDA2 object index past the end of its chunk", edit([](Chunks& c) {
             // The body is the count 2, object 0, 18 bytes of colours, and a final 0. That is 30
             // bytes, and the size field is set to 26.
             const Bytes body = ByteSink().U32(2).U32(0).Zeros(18).U32(0).bytes();
             c.push_back({"----RDA2----", body, uint32_t(body.size() - 4)});
         })},
        {"RDA2 colours past the end of its chunk", edit([](Chunks& c) {
             // Six colours take 18 bytes, as in the case above, so 4 + 4 + 17 declares a body one
             // byte short of the entry.
             c.push_back({"----RDA2----", Rda2Body({{0, std::vector<TDLRGB>(6)}}), uint32_t(4 + 4 + 17)});
         })},
        {"HEAD shorter than its fields", edit([](Chunks& c) { Find(c, "----HEAD----").sizeField = 8; })},
        {"RDAT past the end of the file", edit([](Chunks& c) {
             // The declared size is one byte more than the 18-byte body, and this is the last
             // chunk, so the chunk reaches past the end of the file.
             c.push_back({"----RDAT----", Bytes(18), uint32_t(19)});
         })},
    };
    // Loaded from memory, since these cases are about parsing and not about files.
    for (const auto& c : cases) {
        CKub kub;
        EXPECT_EQ(LoadBytes(kub, c.bytes), KUB_FAILED) << c.name;
        EXPECT_TRUE(EmptyRecords(kub)) << c.name;
    }
}

// ---- Repairs -------------------------------------------------------------------------------------------------------

TEST(KubReader, KindsFollowTheRecordCountsWithoutKeyframes)
{
    CKub kub;
    // All seven objects start as bones, so any kind the repair assigns shows up.
    kub.objects.resize(7);
    for (KUBOBJI& o : kub.objects)
        o.kind = KUB_KIND_BONE;
    kub.objectCount = 7;
    kub.meshes.resize(2);
    kub.lights.resize(1);
    kub.cloneSources.resize(1);
    kub.billboards.resize(1);

    // With keyframes the repair must leave every kind as it is.
    kub.hasKeyframes = 1;
    kub.SSEBugFix();
    EXPECT_EQ(kub.objects[0].kind, KUB_KIND_BONE) << "with keyframes the kinds stay as read";

    kub.hasKeyframes = 0;
    kub.SSEBugFix();
    // Kinds are assigned by position from the record counts set above. The two meshes make objects
    // 0 and 1 kind 0, and the last object, with one billboard, is 7.
    const uint16_t expected[7] = {0, 0, 2, 4, 4, 5, 7};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(kub.objects[i].kind, expected[i]) << "object " << i;

    // Bones keep the kinds read at the end; counts beyond the list stop at its end.
    kub.bones.resize(1);
    // With no billboard left, the last object is no longer given the billboard kind.
    kub.billboards.clear();
    kub.objects[6].kind = KUB_KIND_BONE;
    kub.SSEBugFix();
    EXPECT_EQ(kub.objects[5].kind, KUB_KIND_CLONE);
    EXPECT_EQ(kub.objects[6].kind, KUB_KIND_BONE) << "the bone at the end keeps its kind";
    // Twenty meshes are more than the seven objects, so the mesh block covers the whole list and
    // nothing else is assigned.
    kub.meshes.resize(20);
    kub.SSEBugFix();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(kub.objects[i].kind, KUB_KIND_MODEL) << "object " << i;
}

TEST(KubReader, KeylChunkKeepsTheKindsAsRead)
{
    KubScene s = MinimalScene();
    // A kind that disagrees with the file's single mesh.
    s.objects[0].kind = 7;
    CKub repaired;
    ASSERT_EQ(LoadBytes(repaired, s.File()), KUB_OK);
    // Without keyframes, the one-mesh scene's object is repaired to a model.
    EXPECT_EQ(repaired.objects[0].kind, KUB_KIND_MODEL);

    // A KEYL chunk sets hasKeyframes, which turns the kind repair off.
    s.extraChunks.push_back({"----KEYL----", ByteSink().I32(-1).bytes(), {}});
    s.billboards = {"sign.png"};
    CKub kept;
    ASSERT_EQ(LoadBytes(kept, s.File()), KUB_OK);
    EXPECT_EQ(kept.hasKeyframes, 1u);
    // With the repair off, the kind 7 written to the file is read back as KUB_KIND_BILLBOARD.
    EXPECT_EQ(kept.objects[0].kind, KUB_KIND_BILLBOARD);
}

TEST(KubReader, MapIndexesNotBelowTheMapCountBecomeNone)
{
    CKub kub;
    // Two maps, so only indexes 0 and 1 are valid.
    kub.maps.resize(2);
    kub.materials.resize(1);
    KUBMATERIAL& m = kub.materials[0];
    // An index equal to the map count, 2, is already out of range and becomes 0xFFFF; 7 does too,
    // while 1 and 0 are kept and 0xFFFF stays as it is.
    m.baseMap = 2;
    m.bumpMap = 1;
    m.map3 = 7;
    m.environmentMap = 0;
    m.lightMap = 0xFFFF;
    m.specularMap = 9;
    kub.MapIndexBugFix();
    EXPECT_EQ(m.baseMap, 0xFFFF);
    EXPECT_EQ(m.bumpMap, 1);
    EXPECT_EQ(m.map3, 0xFFFF);
    EXPECT_EQ(m.environmentMap, 0);
    EXPECT_EQ(m.lightMap, 0xFFFF);
    EXPECT_EQ(m.specularMap, 9) << "the specular map is left alone";
}
