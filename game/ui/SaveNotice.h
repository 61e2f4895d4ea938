#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
}
namespace Quorvane::Model {
class Player;
}

namespace Quorvane::UI {

/// The notice over every screen while the profile cannot be saved (a full disk, an I/O error):
/// it shows when a save fails and goes once one gets through again, so the player is told once
/// and is not left to find out at the next launch. Checks the profile each frame; costs nothing
/// else.
class SaveNotice : public Engine::Component {
public:
    static constexpr const char* CannotSaveText = "Progress cannot be saved right now";

    /// The banner (its pill; the text is a child); set by the template, shown only while saves fail.
    Engine::Ref<Engine::Image> banner;
    /// Gives the profile, or nullptr before the session has one; set by the template.
    std::function<const Model::Player*()> profile;

    void Update() override;
    bool Showing() const;
};

}  // namespace Quorvane::UI
