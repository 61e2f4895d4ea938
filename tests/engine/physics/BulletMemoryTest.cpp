/*
 * Checks the allocator that BulletMemory installs behind btAlignedAlloc and btAlignedFree. Blocks
 * of several sizes and alignments must be aligned, writable to their last byte, apart from each
 * other and counted while in use. A second part shows that freed blocks of a pooled size are
 * handed out again without new heap memory.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/BulletMemory.h"

using Engine::BulletMemory;

namespace {

bool AlignedTo(const void* p, std::uintptr_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

} // namespace

TEST(BulletMemoryTest, BlocksAreAlignedUsableAndReusedOnceGivenBack) {
    BulletMemory::Install();
    // The counter is shared by the whole process, so the checks compare with this starting value
    // rather than with zero.
    const std::size_t inUse = BulletMemory::BlocksInUse();
    // Sizes around the pooled limit, with Bullet's usual 16-byte and a wider alignment.
    struct Case {
        std::size_t size;
        int alignment;
    };
    const Case cases[] = {{1, 16}, {56, 16}, {88, 16}, {744, 16}, {1024, 16}, {1025, 16}, {4000, 16}, {56, 64}, {300, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes aligned to " << c.alignment);
        void* a = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(AlignedTo(a, static_cast<std::uintptr_t>(c.alignment)));
        std::memset(a, 0xab, c.size);
        void* b = btAlignedAlloc(c.size, c.alignment);
        EXPECT_NE(a, b);
        std::memset(b, 0xcd, c.size);
        // Read after b was filled: a block b running over the end of a would show 0xcd here.
        EXPECT_EQ(static_cast<unsigned char*>(a)[c.size - 1], 0xab) << "blocks do not overlap";
        EXPECT_EQ(BulletMemory::BlocksInUse(), inUse + 2);
        btAlignedFree(a);
        btAlignedFree(b);
        EXPECT_EQ(BulletMemory::BlocksInUse(), inUse);
    }
    // Pooled sizes come back from their free list: the heap is not asked again.
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; ++i) blocks.push_back(btAlignedAlloc(56, 16));
    for (void* p : blocks) btAlignedFree(p);
    // Read after 1000 blocks were taken and freed, as many as each round below asks for at once.
    const std::size_t heap = BulletMemory::HeapBytes();
    for (int round = 0; round < 10; ++round) {
        for (void*& p : blocks) p = btAlignedAlloc(56, 16);
        for (void* p : blocks) btAlignedFree(p);
    }
    EXPECT_EQ(BulletMemory::HeapBytes(), heap);
    // Freeing null must simply return.
    btAlignedFree(nullptr);
}
