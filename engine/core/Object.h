#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace Engine {

/// A generational handle into the process-wide object table: the slot index and the generation
/// the slot had when the object was made. A handle whose generation no longer matches names a
/// destroyed object. Fits in a pointer, so it can ride in a physics body's user pointer.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 means "no object"

    bool IsNull() const { return generation == 0; }
    std::uint64_t Packed() const { return (std::uint64_t{generation} << 32) | index; }
    static ObjectHandle FromPacked(std::uint64_t packed) {
        return {static_cast<std::uint32_t>(packed & 0xffffffffu), static_cast<std::uint32_t>(packed >> 32)};
    }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

/// Base of everything that lives in a scene (game objects and components). Each object owns one
/// slot of the object table for its whole life; `Ref<T>` finds it through that slot. Main thread only.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle Handle() const { return handle; }
    /// Creation order across the process: a stable key for sorting (physics reports use it).
    std::uint64_t CreationIndex() const { return creationIndex; }

    /// The live object behind a handle, or nullptr when it was destroyed (or never existed).
    static Object* Resolve(ObjectHandle handle);
    /// Objects alive right now (for tests and leak checks).
    static std::size_t LiveCount();

    // Game objects and components take their memory from the engine's small-block lists, so a
    // destroyed instance's bytes serve the next one made; handles keep telling the two apart.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;
    static void* operator new(std::size_t bytes, std::align_val_t alignment);
    static void operator delete(void* block, std::size_t bytes, std::align_val_t alignment) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

protected:
    Object();

private:
    ObjectHandle handle;
    std::uint64_t creationIndex;
};

} // namespace Engine
