#include "game/core/Player.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/analytics/Analytics.h"
#include "game/common/Prefs.h"
#include "game/configuration/GameConfig.h"

namespace Quorvane::Model {

std::unique_ptr<Player> Player::Load(const Configuration::GameConfig& config, Engine::PreferenceStore& store) {
    // A stored record is used as it is: no migration and no defaults filled in afterwards.
    if (auto stored = Common::Prefs::LoadPlayer(store)) return stored;

    auto player = std::make_unique<Player>();
    player->SetStore(&store);
    const std::string& defaultSkin = config.DefaultPlayerSkin()->Name();
    player->OpenSkins = {defaultSkin};
    player->OpenTrails = {config.DefaultTrail().Trail()->Name()};
    player->Skin = defaultSkin;
    // Trail stays empty: the match then uses the default trail.
    player->Save();
    return player;
}

void Player::Save() {
    if (neverSaved) return;
    if (!store) throw std::logic_error("Player::Save: this profile is not tied to a preference store");
    try {
        Common::Prefs::SavePlayer(*store, *this);
        if (saveFailing) Engine::Log::Info("The profile is saved again");
        saveFailing = false;
    } catch (const Engine::PreferenceStoreError& error) {
        // The last stored record stays in place and this one stays in memory: the next save
        // tries again. Stopping the game would lose more than it keeps. One line per run of
        // failures: a full disk would otherwise fill the log with the same line.
        ++failedSaves;
        if (!saveFailing)
            Engine::Log::Error("Cannot save the profile: {}; the game goes on and tries again at the next save",
                               error.what());
        else
            Engine::Log::Debug("Cannot save the profile again: {}", error.what());
        saveFailing = true;
    }
    AnalyticsSystems::Analytics::UpdateProfile(*this);
}

void Player::SetSoftMoney(std::int32_t value) {
    softMoney = value;
    if (OnSoftMoneyChanged.Count() > 0) OnSoftMoneyChanged.Raise(value);
}

float Player::WinRate() const { return static_cast<float>(WinCount) / static_cast<float>(MatchesCount); }

Common::DateTime Player::MissionsIssueDate() const {
    if (auto decoded = Common::DateTime::TryFromBinary(MissionsIssueDateRaw)) return *decoded;
    // Only a change of time zone at the very edge of the calendar gets here.
    Engine::Log::Error("The missions issue date code {} does not decode; using the earliest date", MissionsIssueDateRaw);
    return Common::DateTime();
}

void Player::SetMissionsIssueDate(const Common::DateTime& value) { MissionsIssueDateRaw = value.ToBinary(); }

}  // namespace Quorvane::Model
