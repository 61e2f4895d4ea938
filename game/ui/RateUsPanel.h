#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/common/BasePopup.h"

namespace Quorvane::Configuration {
class DeploymentSettings;
class GameConfig;
}  // namespace Quorvane::Configuration
namespace Quorvane::Core {
class IMeta;
}

namespace Quorvane::UI {

/// The rating prompt: the player picks stars, then rates; the highest rating also opens the game's
/// page in the app store. Rating marks the prompt done for good; closing it counts a decline and
/// stamps its time, from which the session works out when to ask again. The menu opens it when
/// the profile says it is due.
class RateUsPanel final : public Common::BasePopup {
public:
    Engine::Ref<Engine::Button> rateButton;
    /// One per star, lowest first; their number is the scale of the rating.
    std::vector<Engine::Ref<Engine::Button>> starsButtons;
    std::shared_ptr<Engine::Texture> baseStar;
    std::shared_ptr<Engine::Texture> goldStar;
    /// "Choose the stars first", shown when rate is pressed before any star.
    Engine::Ref<Engine::GameObject> selectStarsTextObject;
    Engine::Ref<Engine::Text> rateButtonBaseText;
    Engine::Color rateButtonBaseColor;
    Engine::Color rateButtonDisabledColor;
    Engine::Color rateButtonBaseTexColor;
    Engine::Color rateButtonDisabledTextColor;

    /// The game's page in the app store, from the deployment settings (the launcher sets it).
    static void Configure(const Configuration::DeploymentSettings& settings);
    static void SetStorePageLink(std::string link) { storePageLink = std::move(link); }
    static const std::string& StorePageLink() { return storePageLink; }

    /// The menu hands the panel the session this way; `config` is not used.
    void Setup(Core::IMeta& meta, const Configuration::GameConfig& config);
    /// The stars chosen; 0 while none is.
    int CurrentRate() const { return currentRate; }

    /// The close button and the close area: a decline.
    void CloseButtonOnClick() override;

    void Awake() override;
    void OnEnable() override;

private:
    void StarButtonOnClick(int nm);
    void RateButtonDisabledOnClick();
    void RateButtonOnClick();
    void RateButtonAndGoToMarket();
    void RateButtonClick();
    void SetRateButtonListener(void (RateUsPanel::*listener)());
    void ColorRateButton(const Engine::Color& button, const Engine::Color& label);

    static inline std::string storePageLink;

    int currentRate = 0;
    Core::IMeta* meta = nullptr;
    Engine::Subscription rateButtonListener;
    std::vector<Engine::Subscription> starListeners;
};

}  // namespace Quorvane::UI
