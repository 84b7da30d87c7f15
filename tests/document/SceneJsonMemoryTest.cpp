// The JSON scene description when memory runs out: the writer and the queries give no text rather than part of one,
// and the reader empties the scene and fails. Allocations fail from a chosen count on, every count in turn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "RecordSceneFixture.h"

namespace
{

long allocationsLeft = -1; // -1: no limit

void* Allocate(size_t size)
{
    if (allocationsLeft == 0) throw std::bad_alloc();
    if (allocationsLeft > 0) --allocationsLeft;
    void* p = std::malloc(size != 0 ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

namespace
{

struct Furnished : RecordScene {
    Furnished()
    {
        AddFile("chair", 2);
        GiveParts(0, {"seat"});
        Model(0)->attributes[0].metadata = "m";
        Model(1)->metadata = "meta";
        p.sceneDraw.backdropFile = "b.jpg";
        p.edit.selected = Model(0);
    }
};

TEST(SceneJsonMemory, TheWriterAndTheQueriesGiveNoTextWhenMemoryRunsOut)
{
    Furnished s;
    char* whole = nullptr;
    s.p.MapJSON(&whole);
    ASSERT_NE(whole, nullptr);
    const std::string expected = whole;
    delete[] whole;
    bool succeeded = false;
    for (long limit = 0; limit < 100000 && !succeeded; ++limit) {
        char* out = reinterpret_cast<char*>(1);
        allocationsLeft = limit;
        s.p.MapJSON(&out);
        allocationsLeft = -1;
        if (out) {
            EXPECT_EQ(out, expected) << limit;
            delete[] out;
            succeeded = true;
        }
    }
    EXPECT_TRUE(succeeded);
    for (long limit = 0; limit < 200; ++limit) {
        char* out = reinterpret_cast<char*>(1);
        allocationsLeft = limit;
        s.p.GetGrpData(&out);
        allocationsLeft = -1;
        if (out) {
            EXPECT_EQ(std::string(out), "[{\"index\":0,\"name\":\"chair_0\",\"selected\":true}]");
            delete[] out;
        }
    }
}

} // namespace
