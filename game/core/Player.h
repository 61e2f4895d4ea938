#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/common/DateTime.h"
#include "game/core/MissionData.h"

namespace Engine {
class PreferenceStore;
}
namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Common {
class Prefs;
}

namespace Quorvane::Model {

/// The player's profile: the one record that survives between launches. The session controller
/// loads it once at start-up and hands the same object to everybody; whoever changes a field
/// calls `Save` to keep the change. Main thread only.
///
/// The public fields are stored in declaration order under these exact names (the stored JSON's
/// keys), followed by `MissionsIssueDateRaw` ... `softMoney`; `IsNeedsToShowRateUs` and the event
/// are run-time state only.
class Player {
public:
    std::int32_t MatchesCount = 0;
    std::int32_t GlovesCount = 0;
    std::int32_t RocketCount = 0;
    std::int32_t WinCount = 0;
    std::int32_t LooseCount = 0;
    /// From 1; selects the level block.
    std::int32_t CurrentLevel = 1;
    /// Name of the selected skin template (one of `GameConfig::Skins()`).
    std::string Skin;
    /// Name of the selected trail template; one that matches no trail means the default trail.
    std::string Trail;
    /// Names of the owned skins, in the order they were obtained.
    std::vector<std::string> OpenSkins;
    /// Names of the owned trails, in the order they were obtained.
    std::vector<std::string> OpenTrails;
    std::int32_t InterstitialsWatched = 0;
    std::int32_t BattleRewardedVideosWatched = 0;
    std::int32_t ShopRewardedVideosWatched = 0;
    std::int32_t ShopOpenCount = 0;
    bool IsRateUsCompleted = false;
    std::int32_t DeclineRateUsCounter = 0;
    /// Local time of the last decline as the decimal text of its date code (see DateTime).
    std::string LastDeclineRateUsTime;
    bool MuteSound = false;
    /// Reserved: stored, never written or read.
    std::string Nick;
    std::vector<MissionData> Missions;
    bool MissionsRewardRecieved = false;

private:
    /// Date code (DateTime::ToBinary) of the moment the current missions were issued.
    std::int64_t MissionsIssueDateRaw = 0;

public:
    /// Reserved: stored, never written or read.
    std::int32_t LastMissionsIssueMatchesCount = 0;
    /// Day of the year (1 to 366) of the last launch that began a new day.
    std::int32_t lastStartDay = 0;
    std::int32_t SecondsInGame = 0;

private:
    static constexpr std::int32_t DEFAULT_SOFT_MONEY = 100;
    std::int32_t softMoney = DEFAULT_SOFT_MONEY;

public:
    /// The rating prompt is due at the next menu. Never stored: false after every launch.
    bool IsNeedsToShowRateUs = false;
    /// Raised by `SetSoftMoney` with the new amount.
    Engine::Event<std::int32_t> OnSoftMoneyChanged;

    /// A new record as the constructor leaves it: level 1, 100 coins, everything else zero,
    /// false or empty. Not tied to a store (see `Load`).
    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// The stored profile from `store`, or a new one for `config` (default skin owned and
    /// selected, default trail owned), which is saved at once. The record keeps `store` for its
    /// saves; the store must outlive it. Throws Engine::PreferenceStoreError when the store
    /// cannot be read.
    static std::unique_ptr<Player> Load(const Configuration::GameConfig& config, Engine::PreferenceStore& store);

    /// Stores the whole record in its store, then reports the profile to analytics. A write that
    /// fails leaves the previously stored record in place and the record in memory is kept, so the
    /// next save tries again; the first failure of a run of them is logged as an error (and
    /// `SaveFailing` turns true for the screen's notice), the first success after it is logged
    /// too. Does nothing for a record that is never saved (`SetNeverSaved`). Throws
    /// std::logic_error for any other record that has no store.
    void Save();
    /// The record is a stand-in played but never kept (a replay's profile): `Save` neither stores
    /// it nor reports it to analytics.
    void SetNeverSaved() { neverSaved = true; }
    /// The last save failed: what the player has now is not kept yet.
    bool SaveFailing() const { return saveFailing; }
    /// Saves that failed since the record was loaded.
    std::int64_t FailedSaveCount() const { return failedSaves; }
    /// Ties the record to the store its saves go to (Load does this).
    void SetStore(Engine::PreferenceStore* value) { store = value; }
    Engine::PreferenceStore* Store() const { return store; }

    std::int32_t SoftMoney() const { return softMoney; }
    /// Stores the amount (no clamping, no save) and raises `OnSoftMoneyChanged` even when the
    /// amount is unchanged. Callers save themselves.
    void SetSoftMoney(std::int32_t value);

    /// WinCount / MatchesCount as floats: NaN with no matches played.
    float WinRate() const;

    /// The moment the current missions were issued (decoded from its date code). A record that
    /// never had missions issued gives 0001-01-01 00:00:00.
    Common::DateTime MissionsIssueDate() const;
    void SetMissionsIssueDate(const Common::DateTime& value);

private:
    friend class Common::Prefs;

    Engine::PreferenceStore* store = nullptr;
    bool neverSaved = false;
    bool saveFailing = false;
    std::int64_t failedSaves = 0;
};

}  // namespace Quorvane::Model
