#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/sdk/AdMediationTypes.h"

namespace Quorvane::Sdk {

/// One full-screen ad from the moment the SDK hands it to a display until it closes. The display
/// reports what happens on screen through it, on the main thread; steps out of order (a click
/// before the ad shows, a reward after the close, a second reward) are ignored and answer false,
/// so the SDK's callbacks always come in a valid order, the reward before the close.
class AdPlayback {
public:
    enum class Step { Displayed, Clicked, Rewarded, Hidden, DisplayFailed };
    using Reporter = std::function<void(Step, const std::string& message)>;

    AdPlayback(AdFormat format, std::string adUnitIdentifier, float durationSeconds, Reporter reporter);

    AdFormat Format() const { return format; }
    const std::string& AdUnitIdentifier() const { return adUnitIdentifier; }
    /// How long the ad runs before it may grant its reward and close itself.
    float DurationSeconds() const { return durationSeconds; }

    /// The ad is on screen. First, once.
    bool Displayed();
    /// The player tapped the ad. Any number of times while it is on screen.
    bool Click();
    /// The player earned the reward. Rewarded ads only, once, while on screen.
    bool GrantReward();
    /// The ad left the screen.
    bool Close();
    /// The ad could not be shown at all (instead of `Displayed`).
    bool FailToDisplay(const std::string& message);

    bool IsOnScreen() const { return state == State::OnScreen; }
    bool IsFinished() const { return state == State::Finished; }
    bool Rewarded() const { return rewarded; }

private:
    enum class State { Presented, OnScreen, Finished };

    AdFormat format;
    std::string adUnitIdentifier;
    float durationSeconds;
    Reporter reporter;
    State state = State::Presented;
    bool rewarded = false;
};

/// Where the SDK stand-in shows full-screen ads. Headless, `SelfPlayingAdDisplay` plays each ad out
/// by itself; with a window, the screens draw a full-screen house ad with a countdown and a close
/// button; tests use one that they drive step by step.
class AdDisplay {
public:
    virtual ~AdDisplay() = default;
    /// Takes the ad on screen. Called on the main thread; the display reports every step through
    /// `ad`, from now or from later frames.
    virtual void Present(std::shared_ptr<AdPlayback> ad) = 0;
    /// The banner of this ad unit is to be visible (called on every show request; a banner is never
    /// hidden again). Headless there is nothing to draw.
    virtual void ShowBanner(const std::string& adUnitIdentifier) { (void)adUnitIdentifier; }
};

/// Plays each ad out on its own: it shows on the next frame, runs its duration in real time (an
/// ad runs on even while the game's clock stands still), grants a rewarded ad's reward and closes.
class SelfPlayingAdDisplay final : public AdDisplay {
public:
    void Present(std::shared_ptr<AdPlayback> ad) override;
};

}  // namespace Quorvane::Sdk
