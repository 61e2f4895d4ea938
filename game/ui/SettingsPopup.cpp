/*
 * Connects the settings controls to the session. `Awake` registers the two buttons, while the
 * sound switch is bound in `Setup`, which needs the session and sound settings, and released in
 * `OnDisable`. Each showing therefore needs its own `Setup` call for the switch to work. The
 * palette caption is read back from the palette in use after every change.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/platform/UrlOpener.h"
#include "game/common/TilePaletteSetting.h"
#include "game/configuration/GameConfig.h"
#include "game/content/TilePalettes.h"
#include "game/core/IMeta.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundSettings.h"

namespace Quorvane::UI {

void SettingsPopup::Awake() {
    BasePopup::Awake();
    AddOnEnableSubscription(termsAndPrivacyButton->OnClick, [this] { OnTermsAndPrivacyButtonClick(); });
    // The palette button is optional, unlike the terms button above.
    if (Engine::Button* palette = tilePaletteButton.Get())
        AddOnEnableSubscription(palette->OnClick, [this] { OnTilePaletteButtonClick(); });
}

void SettingsPopup::Setup(Core::IMeta& metaValue, const Configuration::GameConfig& config,
                          Core::SoundSettings& sound) {
    meta = &metaValue;
    gameConfig = &config;
    soundSettings = &sound;
    soundToggleSubscription = soundToggle->OnValueChanged.SubscribeScoped([this](bool isOn) { OnSoundToggleChange(isOn); });
    // The profile stores mute and the switch shows sound on, hence the negation. Setting the
    // switch can run `OnSoundToggleChange`, so `soundSettings` must be assigned before this point.
    soundToggle->SetIsOn(!meta->Player().MuteSound);
    ShowTilePalette();
}

void SettingsPopup::OnTilePaletteButtonClick() {
    // Steps through the three palettes and wraps round: 0 to 1, 1 to 2, and 2 to (2 + 1) % 3 = 0.
    const auto next = static_cast<Content::TilePalette>((static_cast<int>(Content::CurrentTilePalette()) + 1) % 3);
    // With a store the choice goes through `TilePaletteSetting`; without a session or store it is
    // only applied.
    if (Engine::PreferenceStore* store = meta ? meta->Player().Store() : nullptr)
        Quorvane::Common::TilePaletteSetting::Choose(*store, next);
    else
        Content::ApplyTilePalette(next);
    ShowTilePalette();
    if (auto* sound = Core::SoundManager::Instance()) sound->PlayClick();
}

void SettingsPopup::ShowTilePalette() {
    // The order must follow the numeric values of `TilePalette`, which index this array.
    static constexpr const char* Captions[] = {"Default", "Red-green", "High contrast"};
    if (Engine::Text* text = tilePaletteText.Get())
        text->SetText(Captions[static_cast<int>(Content::CurrentTilePalette()) % 3]);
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
