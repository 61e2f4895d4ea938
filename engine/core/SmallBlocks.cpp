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

/// Carves a new chunk into blocks of one class and threads them onto its list.
FreeBlock* Refill(Lists& lists, std::size_t sizeClass) {
    const std::size_t blockBytes = (sizeClass + 1) * SmallBlocks::Granularity;
    const std::size_t count = SmallBlocks::ChunkBytes / blockBytes;
    auto* chunk = static_cast<std::byte*>(::operator new(count * blockBytes));
    lists.reserved += count * blockBytes;
    FreeBlock* head = nullptr;
    // Threaded from the end so that the chunk is handed out front to back.
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockBytes);
        block->next = head;
        head = block;
    }
    return head;
}

} // namespace

void* SmallBlocks::Allocate(std::size_t bytes) {
    if (!PoolingOn || bytes > MaxBlockBytes) return ::operator new(bytes);
    Lists& lists = State();
    const std::size_t sizeClass = ClassOf(bytes);
    FreeBlock* block = lists.heads[sizeClass];
    if (!block) block = Refill(lists, sizeClass);
    lists.heads[sizeClass] = block->next;
    ++lists.inUse;
    return block;
}

void SmallBlocks::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!PoolingOn || bytes > MaxBlockBytes) {
        ::operator delete(block, bytes);
        return;
    }
    Lists& lists = State();
    const std::size_t sizeClass = ClassOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = freed;
    --lists.inUse;
}

bool SmallBlocks::Pooling() { return PoolingOn; }
std::size_t SmallBlocks::ReservedBytes() { return State().reserved; }
std::size_t SmallBlocks::BlocksInUse() { return State().inUse; }

} // namespace Engine
