/*
 * Tests the player's record types. It checks the defaults of the file, object, part and camera
 * records, and that copies own their strings and vectors. It checks that a pick record's Init
 * resets every field, that a cache entry removes its local file only through Delete, and that a
 * name-value chunk copies apart. The file-scope static_asserts require virtual destructors, so
 * deleting a record through a base pointer runs the derived destructor.
 */
#include "PlayerRecords.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <type_traits>

// This is checked at compile time, so a missing virtual destructor fails the build rather than a
// test.
static_assert(std::has_virtual_destructor<KUBDATA>::value, "KUBDATA is deleted through its base");
static_assert(std::has_virtual_destructor<GRPDATA>::value, "GRPDATA is deleted through its base");
static_assert(std::has_virtual_destructor<CameraData>::value, "CameraData is deleted through its base");

TEST(PlayerRecords, Defaults)
{
    const KUBDATA file;
    EXPECT_EQ(file.kind, 1);
    EXPECT_EQ(file.rootObject, -1);
    EXPECT_EQ(file.orvId, -1);
    // The nine flags and counters are summed into one equality with 0.
    EXPECT_EQ(file.loaded + file.packageLoaded + file.deleted + file.copyMark + file.openSpace + file.behavior +
                  file.hanenmado + file.firstObject + file.objectCount,
              0);
    EXPECT_TRUE(file.fileName.empty() && file.playedAnims.empty() && file.outline.empty() && file.outline2.empty());

    const OBJDATA object;
    EXPECT_EQ(object.fileIndex, -1);
    EXPECT_EQ(object.objectId, -1);
    EXPECT_EQ(object.scale.x + object.scale.y + object.scale.z, 3.0f);
    EXPECT_EQ(object.position.x + object.position.y + object.position.z, 0.0f);
    EXPECT_EQ(object.collision, 1);
    EXPECT_EQ(object.group, -1);
    EXPECT_EQ(object.towall, -1);

    const ATRDATA part;
    EXPECT_EQ(part.fileIndex, -1);
    EXPECT_EQ(part.objectId, -1);
    EXPECT_EQ(part.sequence, -1);
    // All 16 bytes are compared, not just up to the first terminator, so the whole name buffer
    // must start zeroed.
    EXPECT_EQ(std::string(part.name, sizeof(part.name)), std::string(16, '\0'));
    EXPECT_EQ(part.texChanged + part.remapped + part.briChanged, 0);

    const CameraData camera;
    EXPECT_EQ(camera.orbit, 0);
    EXPECT_EQ(camera.orbitDistance, 0.0f);

    EXPECT_EQ(GRPDATA().count, 0);
}

TEST(PlayerRecords, CopiesAreIndependent)
{
    KUBDATA source;
    source.fileName = "/tmp/a.kub";
    source.playedAnims = {1, 2};
    source.outline = {{1, 2, 3}};

    // One copy is constructed and one assigned. Each is then changed in a different way, so shared
    // storage in either path would show in the source.
    KUBDATA copied(source);
    KUBDATA assigned;
    assigned = source;
    copied.playedAnims.push_back(3);
    assigned.playedAnims[0] = 9;
    copied.outline[0].x = 7;

    EXPECT_EQ(source.playedAnims, (std::vector<int32_t>{1, 2})) << "the source keeps its list";
    EXPECT_EQ(copied.playedAnims, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(assigned.playedAnims, (std::vector<int32_t>{9, 2}));
    EXPECT_EQ(source.outline[0].x, 1.0f);
    EXPECT_EQ(assigned.fileName, "/tmp/a.kub");

    ATRDATA part;
    std::strcpy(part.name, "wood");
    part.tex = "oak.jpg";
    ATRDATA partCopy = part;
    // Changing the copy's fixed name array and its string leaves the original's unchanged.
    partCopy.name[0] = 'g';
    partCopy.tex = "pine.jpg";
    EXPECT_STREQ(part.name, "wood");
    EXPECT_EQ(part.tex, "oak.jpg");
}

TEST(PlayerRecords, PickInitResets)
{
    PICKREC fresh;
    EXPECT_EQ(fresh.hit, 0) << "a fresh record is already reset";
    EXPECT_EQ(fresh.animationGroup, -1);

    PICKREC pick;
    pick.hit = 1;
    // The record's own address only makes these pointers non-null so Init has something to clear;
    // they are never dereferenced.
    pick.object = reinterpret_cast<kubObject*>(&pick);
    pick.attribute = reinterpret_cast<kubAttribute*>(&pick);
    std::strcpy(pick.name, "glass");
    pick.link = "http://h/";
    pick.sound = "bell";
    pick.animationGroup = 65535;
    pick.depth = 2.5f;
    // Init restores every field set above, including the string members and the fixed name buffer.
    pick.Init();

    EXPECT_EQ(pick.hit, 0);
    EXPECT_EQ(pick.object, nullptr);
    EXPECT_EQ(pick.attribute, nullptr);
    EXPECT_EQ(std::string(pick.name, sizeof(pick.name)), std::string(16, '\0'));
    EXPECT_TRUE(pick.link.empty());
    EXPECT_TRUE(pick.sound.empty());
    EXPECT_EQ(pick.animationGroup, -1);
    EXPECT_EQ(pick.depth, FLT_MAX);
    EXPECT_GT(pick.depth, 1e30f) << "any real hit is nearer";
}

TEST(PlayerRecords, CacheDeleteRemovesOnlyItsFile)
{
    // mkdtemp fills in the XXXXXX suffix, so each run gets its own folder.
    char folder[] = "/tmp/kubcacheXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/KUB11.kub";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    struct stat st;

    {
        // The entry goes out of scope at the closing brace, and the file must survive its
        // destructor.
        Cache kept("http://h/a.kub", path);
    }
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << "the destructor leaves the file";

    Cache entry("http://h/a.kub", path);
    // The copy takes the path before Delete clears the original's.
    Cache copy = entry;
    entry.Delete();
    EXPECT_NE(::stat(path.c_str(), &st), 0) << "Delete removes the file";
    EXPECT_TRUE(entry.localPath.empty());
    // Delete forgets only the local path; the source address stays.
    EXPECT_EQ(entry.source, "http://h/a.kub");
    EXPECT_EQ(copy.localPath, path) << "a copy keeps its own path";

    copy.Delete(); // the file is gone already: the path is still forgotten
    EXPECT_TRUE(copy.localPath.empty());

    // An entry with no local path can still be deleted, which leaves its path empty. The folder is
    // empty by now, so rmdir can remove it.
    Cache empty("http://h/b.kub", "");
    empty.Delete();
    EXPECT_TRUE(empty.localPath.empty());
    ::rmdir(folder);
}

TEST(PlayerRecords, MyChunkHoldsNameAndValue)
{
    MyChunk chunk("key", "value");
    MyChunk copy = chunk;
    // Changing the copy's value leaves the original's name and value untouched.
    copy.value = "other";
    EXPECT_EQ(chunk.name, "key");
    EXPECT_EQ(chunk.value, "value");
    EXPECT_EQ(copy.value, "other");
}
