/*
 * Simulates an ad SDK with timed coroutines and per-unit flags. A load waits, marks its unit
 * loaded and raises an event; a show uses up that loaded ad, hands a playback to the display and
 * turns the steps it reports into events. Events caused directly by a call go through Deliver,
 * while those at the end of a wait are raised on the spot. Work that outlives its call carries the
 * generation it started in and does nothing once Reset has moved that on.
 */
#include "game/sdk/AdMediationSdk.h"

#include <algorithm>
#include <iterator>
#include "game/sdk/BoundedHistory.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/platform/UserPaths.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

namespace Quorvane::Sdk {
namespace {

constexpr std::int32_t ErrorNoFill = 204;
constexpr std::int32_t ErrorNotInitialized = -1;
constexpr std::int32_t ErrorAdNotReady = -2;
constexpr std::int32_t ErrorDisplayFailed = -3;
constexpr std::int32_t ErrorAnotherAdOnScreen = -4;

}  // namespace

// Exact, case-sensitive match: "DE" is found, "de" and an empty code are not.
bool IsConsentRegion(std::string_view countryCode) {
    // The European Union, Iceland, Liechtenstein and Norway, the United Kingdom and Switzerland.
    static constexpr std::string_view Regions[] = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
        "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH"};
    return std::find(std::begin(Regions), std::end(Regions), countryCode) != std::end(Regions);
}

// For "de_DE.UTF-8" the part after the underscore is "DE.UTF-8", cut at the dot to "DE". "C" has
// no underscore and "es_419" has three characters after it, so both give an empty string.
std::string CountryOfLocale(std::string_view name) {
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view rest = name.substr(underscore + 1);
    rest = rest.substr(0, rest.find_first_of(".@"));
    // The casts matter: a negative char passed to isalpha or toupper is undefined behaviour.
    if (rest.size() != 2 || !std::isalpha(static_cast<unsigned char>(rest[0])) ||
        !std::isalpha(static_cast<unsigned char>(rest[1])))
        return {};
    std::string country(rest);
    for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return country;
}

std::string SystemCountryCode() {
    // The same precedence the C library gives these variables.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides, even when it names no country:
        // LC_ALL=C gives an empty result whatever LANG holds.
        if (value && *value) return CountryOfLocale(value);
    }
    return {};
}

AdMediationSdk& AdMediationSdk::Instance() {
    static AdMediationSdk sdk;
    return sdk;
}

AdMediationSdk::AdMediationSdk() : display(std::make_shared<SelfPlayingAdDisplay>()) {}

std::filesystem::path AdMediationSdk::DefaultStateFile() { return Engine::UserPaths::DataDir() / "ad_mediation.json"; }

void AdMediationSdk::SetDisplay(std::shared_ptr<AdDisplay> value) {
    display = value ? std::move(value) : std::make_shared<SelfPlayingAdDisplay>();
}

// Assigns the path first because LoadState reads from it. With nullopt, or a file that cannot be
// opened, the consent already in memory stays as it is.
void AdMediationSdk::SetStateFile(std::optional<std::filesystem::path> file) {
    stateFile = std::move(file);
    LoadState();
}

void AdMediationSdk::LoadState() {
    if (!stateFile) return;
    std::ifstream in(*stateFile);
    if (!in) return; // nothing stored yet
    // With exceptions turned off, broken JSON comes back as a discarded value, which fails the
    // is_object test and ends in the warning instead of a throw.
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    if (state.is_object() && state.contains("hasUserConsent") && state["hasUserConsent"].is_boolean())
        hasUserConsent = state["hasUserConsent"].get<bool>();
    else
        Engine::Log::Warning("Ad mediation: {} is unreadable; consent starts unset", stateFile->string());
}

// Without a state file this does nothing and consent lives in memory only. A standard exception is
// logged and goes no further, so the caller keeps the new value for this run.
void AdMediationSdk::SaveState() const {
    if (!stateFile) return;
    try {
        Engine::UserPaths::EnsureExists(stateFile->parent_path());
        std::ofstream out(*stateFile, std::ios::trunc);
        out << nlohmann::json{{"hasUserConsent", hasUserConsent}}.dump() << '\n';
        if (!out) throw std::runtime_error("write failed");
    } catch (const std::exception& e) {
        Engine::Log::Error("Ad mediation: could not store consent in {}: {}", stateFile->string(), e.what());
    }
}

void AdMediationSdk::Reset() {
    // Cuts off everything under way: waiting loads, the banner loop, posted callbacks and the
    // reporter of an ad still playing. An old ad that closes later therefore cannot clear the
    // currentAd of a new one.
    ++generation;
    settings = {};
    display = std::make_shared<SelfPlayingAdDisplay>();
    // Forgets the path without touching the file, so stored consent survives on disk and can be
    // read again through SetStateFile.
    stateFile.reset();
    sdkKey.clear();
    initializing = initialized = hasUserConsent = false;
    units.clear();
    currentAd.reset();
    loadRequests.clear();
    showRequests.clear();
    Initialized.Clear();
    // These events share one signature and fit one pointer list; the ones cleared singly have
    // other argument types.
    for (auto* e : {&RewardedLoaded, &RewardedDisplayed, &RewardedClicked, &RewardedHidden, &RewardedRevenuePaid,
                    &InterstitialLoaded, &InterstitialDisplayed, &InterstitialHidden, &InterstitialClicked,
                    &InterstitialRevenuePaid, &BannerLoaded, &BannerRevenuePaid})
        e->Clear();
    RewardedLoadFailed.Clear();
    InterstitialLoadFailed.Clear();
    RewardedDisplayFailed.Clear();
    InterstitialDisplayFailed.Clear();
    RewardedRewardReceived.Clear();
}

// Compares generations when the callback runs, not when it is posted, so a Reset in between drops
// it.
void AdMediationSdk::Deliver(std::function<void()> callback) {
    Engine::Scheduler::Main().Post([this, gen = generation, callback = std::move(callback)] {
        if (gen == generation) callback();
    });
}

// A repeated call does nothing, whether the start is still under way or already done, so
// Initialized is raised once per generation.
void AdMediationSdk::Initialize() {
    if (initialized || initializing) return;
    if (sdkKey.empty()) Engine::Log::Warning("Ad mediation: starting without an SDK key");
    initializing = true;
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // those into its own frame. Captures would belong to the temporary lambda, which is gone
    // before the wait ends.
    [](AdMediationSdk* sdk, std::uint64_t gen) -> Engine::Task<> {
        co_await Engine::WaitRealSeconds(sdk->settings.InitializationSeconds);
        if (gen != sdk->generation) co_return;
        sdk->initializing = false;
        // Set before the event is raised, so a handler may start loading ads at once.
        sdk->initialized = true;
        sdk->Initialized.Raise(sdk->Configuration());
    }(this, generation).Forget();
}

AdMediationConfiguration AdMediationSdk::Configuration() const {
    AdMediationConfiguration configuration;
    configuration.CountryCode = settings.CountryCode.empty() ? SystemCountryCode() : settings.CountryCode;
    // With ConsentByRegion on, "DE" gives Applies, while "US" or an unknown, empty country gives
    // DoesNotApply. With it off, the configured state is passed on and the country is only
    // reported.
    configuration.ConsentDialogState =
        !settings.ConsentByRegion ? settings.ConsentDialogState
        : IsConsentRegion(configuration.CountryCode) ? ConsentDialogState::Applies
                                                     : ConsentDialogState::DoesNotApply;
    return configuration;
}

// The format is fixed by whoever first names the unit. A later call with another format gets the
// same unit back unchanged, which is why Show and the ready checks compare formats themselves.
AdMediationSdk::Unit& AdMediationSdk::UnitOf(const std::string& adUnitId, AdFormat format) {
    auto [it, added] = units.try_emplace(adUnitId);
    if (added) it->second.format = format;
    return it->second;
}

AdInfo AdMediationSdk::MakeInfo(const std::string& adUnitId, Unit& unit) const {
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.NetworkName = settings.NetworkName;
    // Built from the number served so far. A full-screen unit's first load and first show both say
    // "house-0", since Show makes its info before counting; the next load says "house-1".
    info.CreativeIdentifier = fmt::format("house-{}", unit.served);
    info.Revenue = settings.RevenuePerImpression;
    return info;
}

void AdMediationSdk::LoadRewarded(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
void AdMediationSdk::LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
void AdMediationSdk::ShowRewarded(const std::string& adUnitId) { Show(AdFormat::Rewarded, adUnitId); }
void AdMediationSdk::ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::Interstitial, adUnitId); }

bool AdMediationSdk::IsRewardedReady(const std::string& adUnitId) const {
    // Looks the unit up without UnitOf, so that asking never creates an entry.
    auto it = units.find(adUnitId);
    return it != units.end() && it->second.format == AdFormat::Rewarded && it->second.loaded;
}

bool AdMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it != units.end() && it->second.format == AdFormat::Interstitial && it->second.loaded;
}

void AdMediationSdk::Load(AdFormat format, const std::string& adUnitId) {
    // Recorded before any check, so refused requests show up in the list too.
    loadRequests.push_back({format, adUnitId, Engine::Time::GameTime()});
    KeepBounded(loadRequests, KeptAdRequests);
    auto failed = [this, format, adUnitId](AdErrorInfo error) {
        if (format == AdFormat::Rewarded)
            RewardedLoadFailed.Raise(adUnitId, error);
        else
            InterstitialLoadFailed.Raise(adUnitId, error);
    };
    if (!initialized) {
        Deliver([failed] { failed({ErrorNotInitialized, "The SDK is not initialised"}); });
        return;
    }
    Unit& unit = UnitOf(adUnitId, format);
    if (unit.loading) return; // the load on its way answers this request too
    if (unit.loaded) {
        Deliver([this, format, adUnitId] {
            Unit& u = UnitOf(adUnitId, format);
            // A show may have used up the ad between the request and this callback; then nothing
            // is raised.
            if (!u.loaded) return;
            if (format == AdFormat::Rewarded)
                RewardedLoaded.Raise(adUnitId, MakeInfo(adUnitId, u));
            else
                InterstitialLoaded.Raise(adUnitId, MakeInfo(adUnitId, u));
        });
        return;
    }
    // Stays set until FinishLoad, so further requests for this unit during the wait start no
    // second load and share its one answer.
    unit.loading = true;
    [](AdMediationSdk* sdk, std::uint64_t gen, AdFormat f, std::string id) -> Engine::Task<> {
        co_await Engine::WaitRealSeconds(sdk->settings.LoadSeconds);
        if (gen == sdk->generation) sdk->FinishLoad(f, id);
    }(this, generation, format, adUnitId).Forget();
}

// Runs after the load's wait, outside the call that asked for it, so it raises events directly.
// Both flags are settled first: a handler that calls Load again after a failure starts a new load
// instead of being swallowed by the loading check, and one that calls Show finds the ad ready.
void AdMediationSdk::FinishLoad(AdFormat format, const std::string& adUnitId) {
    Unit& unit = UnitOf(adUnitId, format);
    unit.loading = false;
    if (settings.FailLoads) {
        const AdErrorInfo error{ErrorNoFill, "No fill"};
        if (format == AdFormat::Rewarded)
            RewardedLoadFailed.Raise(adUnitId, error);
        else
            InterstitialLoadFailed.Raise(adUnitId, error);
        return;
    }
    unit.loaded = true;
    const AdInfo info = MakeInfo(adUnitId, unit);
    if (format == AdFormat::Rewarded)
        RewardedLoaded.Raise(adUnitId, info);
    else
        InterstitialLoaded.Raise(adUnitId, info);
}

void AdMediationSdk::Show(AdFormat format, const std::string& adUnitId) {
    showRequests.push_back({format, adUnitId, Engine::Time::GameTime()});
    KeepBounded(showRequests, KeptAdRequests);
    Unit& unit = UnitOf(adUnitId, format);
    // Taken before served grows, so the display events name the same creative as the load event
    // did.
    const AdInfo info = MakeInfo(adUnitId, unit);
    auto fail = [this, format, adUnitId, info](AdErrorInfo error) {
        Deliver([this, format, adUnitId, info, error] {
            if (format == AdFormat::Rewarded)
                RewardedDisplayFailed.Raise(adUnitId, error, info);
            else
                InterstitialDisplayFailed.Raise(adUnitId, error, info);
        });
    };
    // The order of the checks picks the error: an ad on screen wins over a missing one. Neither
    // refusal uses up a loaded ad.
    if (currentAd) return fail({ErrorAnotherAdOnScreen, "Another ad is on screen"});
    if (!unit.loaded || unit.format != format) return fail({ErrorAdNotReady, "No ad is ready"});
    // The loaded ad is spent here, even if the display then fails, so each further show needs a
    // new load.
    unit.loaded = false;
    ++unit.served;
    if (settings.FailDisplays) return fail({ErrorDisplayFailed, "The ad could not be displayed"});

    const float duration = format == AdFormat::Rewarded ? settings.RewardedSeconds : settings.InterstitialSeconds;
    auto playback = std::make_shared<AdPlayback>(
        format, adUnitId, duration,
        [this, gen = generation, format, info](AdPlayback::Step step, const std::string& message) {
            if (gen == generation) OnPlaybackStep(format, info, step, message);
        });
    // Must be set before Present, because a display may report steps from inside that call. If the
    // ad ended there, a later assignment would put the finished ad back and block further shows.
    currentAd = playback;
    display->Present(std::move(playback));
}

// Runs inside the display's own call, so it only updates currentAd at once and leaves the events
// to Deliver. The posted callbacks hold their own copies of the id and info.
void AdMediationSdk::OnPlaybackStep(AdFormat format, const AdInfo& info, AdPlayback::Step step,
                                    const std::string& message) {
    const bool rewarded = format == AdFormat::Rewarded;
    const std::string& id = info.AdUnitIdentifier;
    switch (step) {
    case AdPlayback::Step::Displayed:
        Deliver([this, rewarded, id, info] {
            if (rewarded) {
                // The impression is paid when the ad appears, not when it closes, and the revenue
                // event follows the displayed event in the same callback.
                RewardedDisplayed.Raise(id, info);
                RewardedRevenuePaid.Raise(id, info);
            } else {
                InterstitialDisplayed.Raise(id, info);
                InterstitialRevenuePaid.Raise(id, info);
            }
        });
        break;
    case AdPlayback::Step::Clicked:
        Deliver([this, rewarded, id, info] {
            if (rewarded)
                RewardedClicked.Raise(id, info);
            else
                InterstitialClicked.Raise(id, info);
        });
        break;
    case AdPlayback::Step::Rewarded:
        // No format check is needed, since AdPlayback grants a reward to rewarded ads alone.
        Deliver([this, id, info] { RewardedRewardReceived.Raise(id, AdReward{"reward", 1}, info); });
        break;
    case AdPlayback::Step::Hidden:
        // Another ad may be shown from the hidden callback on: the screen is free now.
        currentAd.reset();
        Deliver([this, rewarded, id, info] {
            if (rewarded)
                RewardedHidden.Raise(id, info);
            else
                InterstitialHidden.Raise(id, info);
        });
        break;
    case AdPlayback::Step::DisplayFailed:
        // Freed before the failure event goes out, so its handler can show another ad.
        currentAd.reset();
        Deliver([this, rewarded, id, info, message] {
            const AdErrorInfo error{ErrorDisplayFailed, message};
            if (rewarded)
                RewardedDisplayFailed.Raise(id, error, info);
            else
                InterstitialDisplayFailed.Raise(id, error, info);
        });
        break;
    }
}

void AdMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    (void)position; // the screens place it; headless there is nothing to place
    if (!initialized) {
        Engine::Log::Error("Ad mediation: a banner was created before the SDK was initialised");
        return;
    }
    Unit& unit = UnitOf(adUnitId, AdFormat::Banner);
    // One refresh loop per unit; a second one would double the loads and revenue reports.
    if (unit.bannerCreated) return;
    unit.bannerCreated = true;
    [](AdMediationSdk* sdk, std::uint64_t gen, std::string id) -> Engine::Task<> {
        // The first wait is a load, the later ones are refreshes. With the defaults the banner
        // loads after about 1, 31 and 61 seconds, until a Reset ends the loop.
        float wait = sdk->settings.LoadSeconds;
        while (true) {
            co_await Engine::WaitRealSeconds(wait);
            if (gen != sdk->generation) co_return;
            wait = sdk->settings.BannerRefreshSeconds;
            // A failed banner load raises no event and is tried again after the refresh interval.
            if (sdk->settings.FailLoads) continue;
            Unit& banner = sdk->UnitOf(id, AdFormat::Banner);
            // Counted before the info is made, so the first banner is "house-1".
            ++banner.served;
            const AdInfo info = sdk->MakeInfo(id, banner);
            sdk->BannerLoaded.Raise(id, info);
            // The generation is checked again because a BannerLoaded handler may have called
            // Reset. A banner that was never shown loads but earns nothing.
            if (gen == sdk->generation && sdk->IsBannerVisible(id)) sdk->BannerRevenuePaid.Raise(id, info);
        }
    }(this, generation, adUnitId).Forget();
}

void AdMediationSdk::ShowBanner(const std::string& adUnitId) {
    auto it = units.find(adUnitId);
    if (it == units.end() || !it->second.bannerCreated) {
        Engine::Log::Warning("Ad mediation: no banner was created for this ad unit");
        return;
    }
    // Can be set before the first load has finished; that load then already counts as a paid
    // impression.
    it->second.bannerVisible = true;
    display->ShowBanner(adUnitId);
}

bool AdMediationSdk::IsBannerVisible(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it != units.end() && it->second.bannerVisible;
}

void AdMediationSdk::SetHasUserConsent(bool value) {
    hasUserConsent = value;
    SaveState();
}

}  // namespace Quorvane::Sdk
