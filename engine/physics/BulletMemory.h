#pragma once

#include <cstddef>

namespace Engine {

/// Where Bullet's heap blocks come from: free lists per block size, refilled from the heap in
/// large chunks and never given back, so that bodies entering and leaving Bullet's world (their
/// broadphase proxies, tree nodes, manifolds) reuse the blocks of the ones before them and steady
/// play asks nothing of the heap. Blocks of more than 1 KiB, or aligned to more than 16 bytes, go
/// to the heap directly. Process-wide and thread-safe; the physics objects install it before they
/// make anything of Bullet's, and blocks Bullet made before are still freed the default way.
class BulletMemory {
public:
    /// Routes Bullet's allocator here (once; later calls do nothing).
    static void Install();
    /// Blocks handed out and not yet given back (for tests and benchmarks).
    static std::size_t BlocksInUse();
    /// Bytes taken from the heap so far, chunks and large blocks (for tests and benchmarks).
    static std::size_t HeapBytes();
};

} // namespace Engine
