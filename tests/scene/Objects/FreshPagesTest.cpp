// Fresh-page buffers: small ones from malloc, large ones on huge-page-aligned mappings, growth that keeps the bytes
// across the switch from one to the other, and corner arrays placed on them.
#include "Attribute.h"
#include "Scene/FreshPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{

bool HugeAligned(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % kFreshHugePage == 0;
}

void Fill(void* p, size_t size, uint8_t seed)
{
    auto* bytes = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 7);
}

bool Holds(const void* p, size_t size, uint8_t seed)
{
    const auto* bytes = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != uint8_t(seed + i * 7)) return false;
    return true;
}

} // namespace

TEST(FreshPages, SmallBuffersComeFromMallocAndLargeOnesFromAlignedMappings)
{
    const struct {
        size_t size;
        size_t mapped; // 0: malloc
    } cases[] = {
        {0, 0},
        {4096, 0},
        {kFreshHugePage + 100, 0},
        {kFreshPagesMinimum - 1, 0},
        {kFreshPagesMinimum, kFreshPagesMinimum},
        {kFreshPagesMinimum + 1, kFreshPagesMinimum + kFreshHugePage},
        {kFreshPagesMinimum + 5 * kFreshHugePage + 100, kFreshPagesMinimum + 6 * kFreshHugePage},
    };
    for (const auto& c : cases) {
        const FreshBlock block = FreshAllocate(c.size);
        ASSERT_NE(block.bytes, nullptr) << c.size;
        EXPECT_EQ(block.mapped, c.mapped) << c.size;
        if (block.mapped != 0) {
            EXPECT_TRUE(HugeAligned(block.bytes)) << c.size;
            // The whole mapped length is usable, and a fresh mapping reads as zero.
            const auto* bytes = static_cast<const uint8_t*>(block.bytes);
            EXPECT_EQ(bytes[0], 0);
            EXPECT_EQ(bytes[block.mapped - 1], 0);
        }
        Fill(block.bytes, c.size, 3);
        EXPECT_TRUE(Holds(block.bytes, c.size, 3));
        FreshRelease(block);
    }
    FreshRelease(FreshBlock{}); // nothing to free
}

TEST(FreshPages, GrowingKeepsTheUsedBytes)
{
    // From malloc within malloc, from malloc onto a mapping, and from a mapping onto a larger one.
    FreshBlock block = FreshAllocate(1000);
    Fill(block.bytes, 1000, 9);
    block = FreshGrow(block, 1000, 100000);
    ASSERT_NE(block.bytes, nullptr);
    EXPECT_EQ(block.mapped, 0u);
    EXPECT_TRUE(Holds(block.bytes, 1000, 9));

    Fill(block.bytes, 100000, 11);
    block = FreshGrow(block, 100000, kFreshPagesMinimum + 5);
    ASSERT_NE(block.bytes, nullptr);
    EXPECT_EQ(block.mapped, kFreshPagesMinimum + kFreshHugePage);
    EXPECT_TRUE(HugeAligned(block.bytes));
    EXPECT_TRUE(Holds(block.bytes, 100000, 11));

    Fill(block.bytes, block.mapped, 13);
    const void* before = block.bytes;
    block = FreshGrow(block, block.mapped, block.mapped); // fits: unchanged
    EXPECT_EQ(block.bytes, before);
    const size_t filled = block.mapped;
    block = FreshGrow(block, filled, filled + 5 * kFreshHugePage - 1);
    ASSERT_NE(block.bytes, nullptr);
    EXPECT_EQ(block.mapped, filled + 5 * kFreshHugePage);
    EXPECT_TRUE(HugeAligned(block.bytes));
    EXPECT_TRUE(Holds(block.bytes, filled, 13));
    FreshRelease(block);
}

TEST(FreshPages, CornerArraysHoldDefaultRecordsAtEverySize)
{
    for (const size_t count : {size_t(0), size_t(1), size_t(3000), kFreshPagesMinimum / sizeof(INDEX) + 3}) {
        CornerArray corners = NewCornerArray(count);
        ASSERT_TRUE(count == 0 || corners) << count;
        const INDEX fresh;
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(std::memcmp(&corners[i], &fresh, sizeof(INDEX)), 0) << count << " corner " << i;
        if (count * sizeof(INDEX) >= kFreshPagesMinimum) {
            EXPECT_FALSE(corners.get_deleter().fromNew);
            EXPECT_TRUE(HugeAligned(corners.get()));
        }
        DISPLAYLIST list(0, nullptr, uint32_t(count), std::move(corners)); // freed by the list
        EXPECT_EQ(list.linksPending, 0);
    }
}

TEST(FreshPages, ListsKeepTheirRecordsOnEitherSideOfTheMappingSize)
{
    // Sizes around the mapping minimum, in records of 12 bytes: the allocator must free each block the way it was
    // taken, also when a list moves from operator new onto a mapping and back.
    struct Record {
        uint32_t a, b, c;
    };
    const size_t atMinimum = (kFreshPagesMinimum + sizeof(Record) - 1) / sizeof(Record);
    for (const size_t count : {size_t(0), size_t(1), atMinimum - 1, atMinimum, 3 * atMinimum + 7}) {
        FreshList<Record> list;
        list.reserve(count);
        if (count * sizeof(Record) >= kFreshPagesMinimum) {
            EXPECT_TRUE(HugeAligned(list.data())) << count;
        }
        for (size_t i = 0; i < count; ++i)
            list.push_back({uint32_t(i), uint32_t(i * 3), uint32_t(~i)});
        list.push_back({7, 8, 9}); // grows past what was reserved
        FreshList<Record> copy = list;
        list.resize(2);
        list.shrink_to_fit();
        ASSERT_EQ(copy.size(), count + 1);
        for (size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(copy[i].a == uint32_t(i) && copy[i].b == uint32_t(i * 3) && copy[i].c == uint32_t(~i)) << i;
        }
        EXPECT_EQ(copy.back().c, 9u);
    }
}
