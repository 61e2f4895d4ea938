/*
 * Walks a full-screen ad through Presented, OnScreen and Finished, and reports each accepted step
 * to the SDK's reporter. A failed display goes straight from Presented to Finished. State changes
 * before the reporter runs, so code called from it sees the new state.
 */
#include "game/sdk/AdDisplay.h"

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"

namespace Quorvane::Sdk {

AdPlayback::AdPlayback(AdFormat f, std::string unit, float duration, Reporter r)
    : format(f), adUnitIdentifier(std::move(unit)), durationSeconds(duration), reporter(std::move(r)) {}

bool AdPlayback::Displayed() {
    if (state != State::Presented) return false;
    state = State::OnScreen;
    reporter(Step::Displayed, {});
    return true;
}

bool AdPlayback::Click() {
    if (state != State::OnScreen) return false;
    reporter(Step::Clicked, {});
    return true;
}

bool AdPlayback::GrantReward() {
    if (state != State::OnScreen || format != AdFormat::Rewarded || rewarded) return false;
    rewarded = true;
    reporter(Step::Rewarded, {});
    return true;
}

bool AdPlayback::Close() {
    if (state != State::OnScreen) return false;
    state = State::Finished;
    reporter(Step::Hidden, {});
    return true;
}

bool AdPlayback::FailToDisplay(const std::string& message) {
    if (state != State::Presented) return false;
    state = State::Finished;
    reporter(Step::DisplayFailed, message);
    return true;
}

namespace {

// Taking the pointer by value keeps the ad alive across the waits, even after the SDK lets go of
// it.
Engine::Task<> PlayOut(std::shared_ptr<AdPlayback> ad) {
    co_await Engine::NextFrame();
    if (!ad->Displayed()) co_return;
    co_await Engine::WaitRealSeconds(ad->DurationSeconds());
    // The reward must come before Close, since GrantReward refuses an ad that is no longer on
    // screen.
    if (ad->Format() == AdFormat::Rewarded) ad->GrantReward();
    ad->Close();
}

}  // namespace

void SelfPlayingAdDisplay::Present(std::shared_ptr<AdPlayback> ad) { PlayOut(std::move(ad)).Forget(); }

}  // namespace Quorvane::Sdk
