/*
 * Wires the popup's three buttons: two open links from the configuration and leave the popup up,
 * the third records consent and closes it. Until Setup has supplied the configuration the link
 * buttons do nothing, while accepting does not depend on it.
 */
#include "game/ui/GDPRPopup.h"

#include "engine/platform/UrlOpener.h"
#include "game/ads/Advertisement.h"
#include "game/configuration/GameConfig.h"

namespace Quorvane::UI {

void GDPRPopup::Awake() {
    BasePopup::Awake();
    AddOnEnableSubscription(termsButton->OnClick, [this] { OnTermsButtonClick(); });
    AddOnEnableSubscription(privacyButton->OnClick, [this] { OnPrivacyButtonClick(); });
    AddOnEnableSubscription(acceptButton->OnClick, [this] { OnAcceptButtonClick(); });
}

void GDPRPopup::Setup(const Configuration::GameConfig& config, Core::IMeta& metaValue) {
    gameConfig = &config;
    meta = &metaValue;
}

void GDPRPopup::OnPrivacyButtonClick() {
    if (gameConfig != nullptr) Engine::UrlOpener::Open(gameConfig->PrivacyPolicyLink());
}

void GDPRPopup::OnTermsButtonClick() {
    if (gameConfig != nullptr) Engine::UrlOpener::Open(gameConfig->TermsOfServiceLink());
}

void GDPRPopup::OnAcceptButtonClick() {
    // Accepting closes without the click sound.
    if (!IsShow()) return;
    // Reached only while the popup is shown, so a click after closing records nothing.
    AdsSystems::Advertisement::SetGDPRAccepted();
    ClosePopup();
}

}  // namespace Quorvane::UI
