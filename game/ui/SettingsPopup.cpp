#include "game/ui/SettingsPopup.h"

#include "engine/platform/UrlOpener.h"
#include "game/configuration/GameConfig.h"
#include "game/core/IMeta.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSettings.h"

namespace Quorvane::UI {

void SettingsPopup::Awake() {
    BasePopup::Awake();
    AddOnEnableSubscription(termsAndPrivacyButton->OnClick, [this] { OnTermsAndPrivacyButtonClick(); });
}

void SettingsPopup::Setup(Core::IMeta& metaValue, const Configuration::GameConfig& config,
                          Core::SoundSettings& sound) {
    meta = &metaValue;
    gameConfig = &config;
    soundSettings = &sound;
    soundToggleSubscription = soundToggle->OnValueChanged.SubscribeScoped([this](bool isOn) { OnSoundToggleChange(isOn); });
    soundToggle->SetIsOn(!meta->Player().MuteSound);
}

void SettingsPopup::OnSoundToggleChange(bool isOn) {
    if (isOn)
        soundSettings->On();
    else
        soundSettings->Off();
    if (auto* sound = Core::SoundManager::Instance()) sound->PlayClick();
}

void SettingsPopup::OnTermsAndPrivacyButtonClick() {
    if (gameConfig != nullptr) Engine::UrlOpener::Open(gameConfig->TermsAndPrivacyLink());
}

void SettingsPopup::OnDisable() {
    BasePopup::OnDisable();
    soundToggleSubscription.Reset();
}

}  // namespace Quorvane::UI
