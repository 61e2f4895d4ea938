#include "engine/core/SmallBlocks.h"

#include <array>

namespace Engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool PoolingOn = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool PoolingOn = false;
#else
constexpr bool PoolingOn = true;
#endif
#else
constexpr bool PoolingOn = true;
#endif

constexpr std::size_t ClassCount = SmallBlocks::MaxBlockBytes / SmallBlocks::Granularity;

struct FreeBlock {
    FreeBlock* next;
};

/// Plain data only, so that it needs no destructor: objects freed during static destruction (a
/// scene owned by a static) or at a thread's exit still find their lists.
struct Lists {
    std::array<FreeBlock*, ClassCount> heads;
    /// The unused end of the newest chunk, shared by every size class.
    std::byte* fresh;
    std::size_t freshBytes;
    std::size_t reserved;
    std::size_t inUse;
};

/// One set of lists per thread, so that the heap's own thread safety is kept without a lock: a
/// block freed on another thread than the one that took it simply joins that thread's lists.
/// The scenes use the main thread's.
Lists& State() {
    thread_local Lists lists{};
    return lists;
}

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / SmallBlocks::Granularity; }

void Push(Lists& lists, std::size_t sizeClass, void* block) {
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = freed;
}

/// A block never handed out before, cut from the newest chunk. Every class cuts from the same
/// chunk, so objects made together (a tile's object, transform and components) lie together, as
/// they would on the heap; only freed blocks wait on their class's list.
void* Fresh(Lists& lists, std::size_t blockBytes) {
    if (lists.freshBytes < blockBytes) {
        // What is left of the old chunk (a multiple of 16 bytes) still serves its size class.
        if (lists.freshBytes > 0) Push(lists, ClassOf(lists.freshBytes), lists.fresh);
        lists.fresh = static_cast<std::byte*>(::operator new(SmallBlocks::ChunkBytes));
        lists.freshBytes = SmallBlocks::ChunkBytes;
        lists.reserved += SmallBlocks::ChunkBytes;
    }
    void* block = lists.fresh;
    lists.fresh += blockBytes;
    lists.freshBytes -= blockBytes;
    return block;
}

} // namespace

void* SmallBlocks::Allocate(std::size_t bytes) {
    if (!PoolingOn || bytes > MaxBlockBytes) return ::operator new(bytes);
    Lists& lists = State();
    const std::size_t sizeClass = ClassOf(bytes);
    ++lists.inUse;
    if (FreeBlock* block = lists.heads[sizeClass]) {
        lists.heads[sizeClass] = block->next;
        return block;
    }
    return Fresh(lists, (sizeClass + 1) * Granularity);
}

void SmallBlocks::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!PoolingOn || bytes > MaxBlockBytes) {
        ::operator delete(block, bytes);
        return;
    }
    Lists& lists = State();
    Push(lists, ClassOf(bytes), block);
    --lists.inUse;
}

bool SmallBlocks::Pooling() { return PoolingOn; }
std::size_t SmallBlocks::ReservedBytes() { return State().reserved; }
std::size_t SmallBlocks::BlocksInUse() { return State().inUse; }

} // namespace Engine
