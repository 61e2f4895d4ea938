#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace Quorvane::Common {

/// Base of a component that exists once per scene and is reached everywhere through
/// `T::Instance()` (the screen controller, the sound player). The instance registers itself when
/// it is created (Awake) and clears the slot when it is destroyed.
///
/// A second instance of the same T logs "There is another instance of T object in the scene." and
/// takes the slot anyway: the newer one wins. Destroying any instance of T empties the slot, as the
/// scene's own teardown expects (the old scene's objects go before the new scene's are made).
template <typename T>
class Singleton : public Engine::Component {
public:
    /// The registered instance, or nullptr when there is none.
    static T* Instance() { return instance; }

    void Awake() override { Register(static_cast<T*>(this)); }
    void OnDestroy() override { instance = nullptr; }

protected:
    Singleton() = default;

private:
    static void Register(T* value) {
        if (instance != nullptr && value != nullptr)
            Engine::Log::Error("There is another instance of {} object in the scene.", TypeName());
        instance = value;
    }

    /// The class name of T without its namespaces, as the error message names it.
    static std::string TypeName() {
        const char* mangled = typeid(T).name();
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         std::free);
        std::string name = status == 0 && demangled ? demangled.get() : mangled;
        if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
        return name;
    }

    static inline T* instance = nullptr;
};

}  // namespace Quorvane::Common
