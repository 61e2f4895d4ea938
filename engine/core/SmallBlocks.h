#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace Engine {

/// Free lists of small memory blocks, one per size class (multiples of 16 bytes up to
/// `MaxBlockBytes`), refilled from the heap in chunks that are never given back. The engine's own
/// objects (game objects, components, their lists, event entries) take their memory here, so that
/// destroying an instance of a template and making another one reuses the same blocks instead of
/// asking the heap: nothing about the objects changes, only where their bytes come from.
///
/// Each thread has its own lists (the scenes use the main thread's), so any thread may make and
/// free these objects as before. Larger requests, and every request in builds with
/// AddressSanitizer (which must see each block's own lifetime), go to the global heap.
class SmallBlocks {
public:
    static constexpr std::size_t Granularity = 16;
    static constexpr std::size_t MaxBlockBytes = 2048;
    /// Bytes taken from the heap at a time, shared by all size classes.
    static constexpr std::size_t ChunkBytes = 64 * 1024;

    /// At least `bytes` bytes, aligned to 16 (requests over `MaxBlockBytes` come from the heap).
    /// Throws std::bad_alloc like `operator new`.
    static void* Allocate(std::size_t bytes);
    /// Gives back a block from `Allocate` with the same `bytes`; null is ignored.
    static void Free(void* block, std::size_t bytes) noexcept;

    /// False when every request goes straight to the heap (sanitizer builds).
    static bool Pooling();
    /// Bytes of chunks this thread took from the heap so far: flat once play is steady.
    static std::size_t ReservedBytes();
    /// Blocks this thread handed out less those it took back (for leak checks in tests).
    static std::size_t BlocksInUse();
};

/// A standard allocator over `SmallBlocks`, for the engine's containers of small elements.
/// Stateless: any two compare equal, so containers move and swap their storage freely.
template <typename T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= SmallBlocks::Granularity, "over-aligned elements need the aligned heap");
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(SmallBlocks::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { SmallBlocks::Free(p, n * sizeof(T)); }

    template <typename U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
        return true;
    }
};

} // namespace Engine
