#include "engine/physics/BulletMemory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace Engine {
namespace {

/// Every block starts 16 bytes into its slot: a word telling which kind of block it is, and its
/// size class (pooled) or the start of its heap block (large). 16 bytes keep the 16-byte alignment.
struct Header {
    std::uint64_t kind;
    std::uint64_t sizeClassOrBase;
};
static_assert(sizeof(Header) == 16);

constexpr std::uint64_t PooledKind = 0x51b0'0c4e'7a11'0001ull;
constexpr std::uint64_t LargeKind = 0x51b0'0c4e'7a11'0002ull;
constexpr std::size_t Granule = 16;
constexpr std::size_t Classes = 64; // blocks up to 1 KiB
constexpr std::size_t ChunkBytes = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex mutex;
    FreeBlock* free[Classes] = {};
    unsigned char* chunk = nullptr;
    std::size_t chunkLeft = 0;
    std::size_t inUse = 0;
    std::size_t heapBytes = 0;
};

/// Never destroyed: Bullet objects with static lifetime may give blocks back during exit.
Pools& ThePools() {
    static Pools* pools = new Pools;
    return *pools;
}

void* Allocate(std::size_t size, int alignment) {
    Pools& pools = ThePools();
    std::lock_guard lock(pools.mutex);
    const std::size_t wanted = size == 0 ? 1 : size;
    const std::size_t sizeClass = (wanted + Granule - 1) / Granule - 1;
    if (alignment > static_cast<int>(Granule) || sizeClass >= Classes) {
        const std::size_t align = alignment > static_cast<int>(Granule) ? static_cast<std::size_t>(alignment) : Granule;
        const std::size_t bytes = wanted + sizeof(Header) + align;
        auto* base = static_cast<unsigned char*>(::operator new(bytes));
        pools.heapBytes += bytes;
        auto address = reinterpret_cast<std::uintptr_t>(base) + sizeof(Header);
        address = (address + align - 1) / align * align;
        auto* block = reinterpret_cast<unsigned char*>(address);
        auto* header = reinterpret_cast<Header*>(block - sizeof(Header));
        header->kind = LargeKind;
        header->sizeClassOrBase = reinterpret_cast<std::uintptr_t>(base);
        ++pools.inUse;
        return block;
    }
    ++pools.inUse;
    if (FreeBlock* reused = pools.free[sizeClass]) {
        pools.free[sizeClass] = reused->next;
        return reused;
    }
    const std::size_t slot = sizeof(Header) + (sizeClass + 1) * Granule;
    if (pools.chunkLeft < slot) {
        // The tail of the old chunk is left unused: it is smaller than the block asked for.
        pools.chunk = static_cast<unsigned char*>(::operator new(ChunkBytes));
        pools.chunkLeft = ChunkBytes;
        pools.heapBytes += ChunkBytes;
    }
    auto* header = reinterpret_cast<Header*>(pools.chunk);
    header->kind = PooledKind;
    header->sizeClassOrBase = sizeClass;
    pools.chunk += slot;
    pools.chunkLeft -= slot;
    return header + 1;
}

void Free(void* memory) {
    if (!memory) return;
    const auto* header = static_cast<const Header*>(memory) - 1;
    if (header->kind != PooledKind && header->kind != LargeKind) {
        // Made by Bullet's default allocator before the pools were installed: it keeps the start
        // of its heap block just before the block.
        std::free(static_cast<void**>(memory)[-1]);
        return;
    }
    Pools& pools = ThePools();
    std::lock_guard lock(pools.mutex);
    --pools.inUse;
    if (header->kind == LargeKind) {
        ::operator delete(reinterpret_cast<void*>(header->sizeClassOrBase));
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = pools.free[header->sizeClassOrBase];
    pools.free[header->sizeClassOrBase] = block;
}

} // namespace

void BulletMemory::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&Allocate, &Free);
        return true;
    }();
    (void)installed;
}

std::size_t BulletMemory::BlocksInUse() {
    Pools& pools = ThePools();
    std::lock_guard lock(pools.mutex);
    return pools.inUse;
}

std::size_t BulletMemory::HeapBytes() {
    Pools& pools = ThePools();
    std::lock_guard lock(pools.mutex);
    return pools.heapBytes;
}

} // namespace Engine
