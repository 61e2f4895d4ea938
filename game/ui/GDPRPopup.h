#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/common/BasePopup.h"

namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IMeta;
}

namespace Quorvane::UI {

/// The consent popup: links to the privacy policy and the terms of service, and the accept button
/// that records the player's consent with the ad service. Opened by the session when the ad SDK
/// says the consent dialog applies and no consent is recorded; closed without accepting, nothing
/// is recorded and the next launch asks again.
class GDPRPopup final : public Common::BasePopup {
public:
    Engine::Ref<Engine::Button> termsButton;
    Engine::Ref<Engine::Button> privacyButton;
    Engine::Ref<Engine::Button> acceptButton;

    void Setup(const Configuration::GameConfig& config, Core::IMeta& meta);

    void Awake() override;

private:
    void OnPrivacyButtonClick();
    void OnTermsButtonClick();
    void OnAcceptButtonClick();

    Core::IMeta* meta = nullptr;
    const Configuration::GameConfig* gameConfig = nullptr;
};

}  // namespace Quorvane::UI
