#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/common/BasePopup.h"

namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IMeta;
class SoundSettings;
}  // namespace Quorvane::Core

namespace Quorvane::UI {

/// The settings: the sound switch (kept in the profile), the floor tiles' palette (kept beside the
/// profile: default, red-green, high contrast; each tap moves to the next) and the link to the
/// terms and privacy page. Opened by the menu's settings button.
class SettingsPopup final : public Common::BasePopup {
public:
    Engine::Ref<Engine::Toggle> soundToggle;
    Engine::Ref<Engine::Button> termsAndPrivacyButton;
    /// Optional: the palette button and its caption (the palette in use).
    Engine::Ref<Engine::Button> tilePaletteButton;
    Engine::Ref<Engine::Text> tilePaletteText;

    /// Right after the popup is shown: binds the switch, then shows the stored sound state (a
    /// switch that showed the other state changes, which applies and saves it once more).
    void Setup(Core::IMeta& meta, const Configuration::GameConfig& gameConfig, Core::SoundSettings& soundSettings);

    void Awake() override;
    void OnDisable() override;

private:
    void OnTermsAndPrivacyButtonClick();
    void OnSoundToggleChange(bool isOn);
    void OnTilePaletteButtonClick();
    void ShowTilePalette();

    Core::SoundSettings* soundSettings = nullptr;
    Core::IMeta* meta = nullptr;
    const Configuration::GameConfig* gameConfig = nullptr;
    Engine::Subscription soundToggleSubscription;
};

}  // namespace Quorvane::UI
