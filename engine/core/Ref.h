#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

/// How one scene object holds another across frames: a generational handle, so it tests false
/// once its target has been destroyed (when the destruction takes effect, at the end of a frame).
/// Never dangles; resolving costs one table look-up.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle(object ? static_cast<const Object*>(object)->Handle() : ObjectHandle{}) {}
    Ref(T& object) : handle(static_cast<const Object&>(object).Handle()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle(other.Handle()) {}

    /// The target, or nullptr when it no longer exists.
    T* Get() const { return static_cast<T*>(Object::Resolve(handle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectHandle Handle() const { return handle; }
    void Reset() { handle = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.handle == b.handle; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectHandle handle;
};

} // namespace Engine
