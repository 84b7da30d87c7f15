// MergeToRoom when the scene's document cannot be handed out: no merge text from an earlier call survives, and the
// next room is loaded all the same. The writer's answer is a new[] text, so this program's array allocations can be
// made to fail; every allocation form is replaced together, so each block is freed the way it was taken.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "RecordSceneFixture.h"

namespace
{

bool failArrays = false;

void* Take(std::size_t size)
{
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return Take(size);
}
void* operator new[](std::size_t size)
{
    if (failArrays) throw std::bad_alloc();
    return Take(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return failArrays ? nullptr : std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace
{

TEST(MergeToRoomFailure, ADocumentThatCannotBeWrittenLeavesNoStaleMergeText)
{
    RecordScene s;
    s.AddFile("room", 1);
    s.AddFile("furn_a", 1);
    std::strncpy(s.Model(1)->name, "furn_a", sizeof s.Model(1)->name);
    char* first = nullptr;
    s.p.GetSceneInfo(&first); // whatever the writer logs the first time, it logs now
    delete[] first;

    s.p.load.pendingMergeText = "//ORV file v1.02\nnofile=1\nfilename=furn_old.kub\n";
    failArrays = true;
    s.p.MergeToRoom("/rooms/next.kub", "");
    failArrays = false;

    EXPECT_EQ(s.p.load.pendingMergeText, "");
    EXPECT_EQ(s.Model(0)->deleted, 1u) << "the room is marked all the same";
    EXPECT_EQ(s.p.load.reloadPending, 1) << "the reload is requested in any case";
    EXPECT_EQ(s.p.load.reloadUrl, "/rooms/next.kub");
}

} // namespace
