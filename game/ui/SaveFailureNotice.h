#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}
namespace Quorvane::Core {
class IMeta;
}

namespace Quorvane::UI {

/// A red strip under the top bar, over every screen, standing for as long as the profile's saves
/// fail: what is won then is not kept, and the player should know.
class SaveFailureNotice : public Engine::Component {
public:
    static constexpr const char* CannotSaveText = "Progress cannot be saved right now";

    /// The strip; shown and hidden by this component.
    Engine::Ref<Engine::GameObject> notice;
    /// The session whose profile is watched; set once the main scene has made it.
    Core::IMeta* meta = nullptr;

    void LateUpdate() override;
};

}  // namespace Quorvane::UI
