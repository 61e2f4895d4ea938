/*
 * Runs the rating prompt as a small state machine held in the rate button's listener. At first the
 * button only shows the hint to choose stars; a star tap stores the rating, repaints the stars and
 * swaps in the listener that accepts it, with or without the store page. Accepting and declining
 * both close the popup through the base class, save the profile and report to analytics. `Setup`
 * has to supply the session before either outcome can be recorded.
 */
#include "game/ui/RateUsPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "game/analytics/Analytics.h"
#include "game/common/DateTime.h"
#include "game/configuration/DeploymentSettings.h"
#include "game/core/IMeta.h"
#include "game/core/Player.h"
#include "game/core/SoundManager.h"

namespace Quorvane::UI {
namespace {

void PlayClick() {
    if (auto* sound = Core::SoundManager::Instance()) sound->PlayClick();
}

}  // namespace

void RateUsPanel::Configure(const Configuration::DeploymentSettings& settings) {
    storePageLink = settings.StorePageLink();
}

void RateUsPanel::Awake() {
    BasePopup::Awake();
    ColorRateButton(rateButtonDisabledColor, rateButtonDisabledTextColor);
    SetRateButtonListener(&RateUsPanel::RateButtonDisabledOnClick);
    if (selectStarsTextObject) selectStarsTextObject->SetActive(false);
    // The star and rate listeners stay for the panel's life, not only while it is enabled.
    for (std::size_t i = 0; i < starsButtons.size(); ++i) {
        // Each listener captures its own copy of the index, since the loop variable is gone by the
        // time a star is tapped.
        const int nm = static_cast<int>(i);
        starListeners.push_back(starsButtons[i]->OnClick.SubscribeScoped([this, nm] { StarButtonOnClick(nm); }));
    }
}

void RateUsPanel::OnEnable() {
    BasePopup::OnEnable();
    currentRate = 0;
}

void RateUsPanel::Setup(Core::IMeta& value, const Configuration::GameConfig&) { meta = &value; }

void RateUsPanel::SetRateButtonListener(void (RateUsPanel::*listener)()) {
    // One member holds the rate button's subscription, so setting a listener replaces the previous
    // one instead of adding a second action to the same press.
    rateButtonListener = rateButton->OnClick.SubscribeScoped([this, listener] { (this->*listener)(); });
}

void RateUsPanel::ColorRateButton(const Engine::Color& button, const Engine::Color& label) {
    Engine::Graphic* face = rateButton->TargetGraphic.Get();
    // A button with no target graphic is coloured through the `Image` on its own object.
    if (face == nullptr) face = rateButton->GetComponent<Engine::Image>();
    if (face != nullptr) face->SetColor(button);
    if (rateButtonBaseText) rateButtonBaseText->SetColor(label);
}

void RateUsPanel::RateButtonDisabledOnClick() {
    if (selectStarsTextObject) selectStarsTextObject->SetActive(true);
}

void RateUsPanel::StarButtonOnClick(int nm) {
    // A panel on its way out takes no more answers.
    if (!IsShow()) return;
    // Star indices start at 0 and ratings at 1: tapping the third star gives `nm` 2, a rating of
    // 3, and gold on stars 0 to 2.
    currentRate = nm + 1;
    for (std::size_t i = 0; i < starsButtons.size(); ++i) {
        if (auto* image = starsButtons[i]->GetComponent<Engine::Image>())
            image->SetSprite(static_cast<int>(i) <= nm ? goldStar : baseStar);
    }
    ColorRateButton(rateButtonBaseColor, rateButtonBaseTexColor);
    // Only the highest rating leads to the store.
    const bool highest = nm >= static_cast<int>(starsButtons.size()) - 1;
    SetRateButtonListener(highest ? &RateUsPanel::RateButtonAndGoToMarket : &RateUsPanel::RateButtonOnClick);
    PlayClick();
}

void RateUsPanel::RateButtonOnClick() { RateButtonClick(); }

void RateUsPanel::RateButtonAndGoToMarket() {
    // Checked here as well because `RateButtonClick` does not say whether it took the press, and
    // the store must not open for a panel that is already closing.
    if (!IsShow()) return;
    RateButtonClick();
    Engine::UrlOpener::Open(storePageLink);
}

void RateUsPanel::RateButtonClick() {
    if (!IsShow() || meta == nullptr) return;
    Model::Player& player = meta->Player();
    player.IsRateUsCompleted = true;
    player.IsNeedsToShowRateUs = false;
    player.Save();
    // The base close: a rating is no decline.
    BasePopup::CloseButtonOnClick();
    PlayClick();
    // `currentRate` is at least 1 here, as this path is reached only through a listener that a
    // star tap installs.
    AnalyticsSystems::Analytics::ReportRateUs(AnalyticsSystems::RateUsShowReason::WinGameAfterSomeTime, currentRate);
}

void RateUsPanel::CloseButtonOnClick() {
    if (!IsShow()) return;
    BasePopup::CloseButtonOnClick();
    // The popup closes even without a session; only the decline's bookkeeping needs one.
    if (meta == nullptr) return;
    Model::Player& player = meta->Player();
    player.DeclineRateUsCounter += 1;
    player.LastDeclineRateUsTime = std::to_string(::Quorvane::Common::DateTime::Now().ToBinary());
    player.Save();
    // A rating of 0 marks a decline, since chosen ratings start at 1.
    AnalyticsSystems::Analytics::ReportRateUs(AnalyticsSystems::RateUsShowReason::WinGameAfterSomeTime, 0);
}

}  // namespace Quorvane::UI
