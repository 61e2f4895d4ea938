#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/common/BasePopup.h"

namespace Quorvane::UI {

/// A message that no video is ready right now; its OK button closes it like the close button.
class NoAdPopup final : public Common::BasePopup {
public:
    Engine::Ref<Engine::Button> okButton;

    void Awake() override;
};

}  // namespace Quorvane::UI
