/*
 * Works out which level block, bot count, prize, text or mission applies to a given level, place
 * or kind. Prizes and congratulations share one index rule, while a mission kind without exactly
 * one entry throws. Two methods change the object: BuildDerivedLists joins the ordinary and
 * special lists once those are filled, and TakeValuesFrom replaces the other values but keeps the
 * lists whose entries are pointed at.
 */
#include "game/configuration/GameConfig.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace Quorvane::Configuration {
namespace {

// With 4 prizes, place 1 gives 0, place 9 gives 3 and place 0 gives 0. The 64-bit subtraction
// cannot overflow for the lowest place; prizeCount must be at least 1, or clamp has no valid
// range.
std::size_t PrizeIndex(std::int32_t place, std::size_t prizeCount) {
    const auto last = static_cast<std::int64_t>(prizeCount) - 1;
    return static_cast<std::size_t>(std::clamp<std::int64_t>(std::int64_t{place} - 1, 0, last));
}

}  // namespace

const LevelInfo& GameConfig::LevelBlockFor(std::int32_t level) const {
    const int perStage = std::max(maxLevelsInStage, 1);
    // With 10 levels per stage and 3 blocks, level 10 gives 0, level 11 gives 1 and level 31 is
    // back at 0. The size is cast to int to keep the remainder signed, so the max below can catch
    // a negative one.
    const int block = ((level - 1) / perStage) % static_cast<int>(levels.size());
    return levels[static_cast<std::size_t>(std::max(block, 0))];
}

std::int32_t GameConfig::BotsCountFor(std::int32_t level) const {
    return level > botsCountIncreaseAfterLevel ? botsCountAfterIncrease : botsCount;
}

float GameConfig::TargetSpawnFieldPercentFor(std::int32_t matchesCount) const {
    // With levelsWithEasierBots at 5, 2 matches give 0.4, and 5 or more give 1.
    const float t = std::min(static_cast<float>(matchesCount) / static_cast<float>(std::max(levelsWithEasierBots, 1)),
                             1.0f);
    return easierBotsTargetSpawnFieldPercent + (targetSpawnFieldPercent - easierBotsTargetSpawnFieldPercent) * t;
}

std::int32_t GameConfig::GetMoneyPrize(std::int32_t place) const {
    return moneyPrizes[PrizeIndex(place, moneyPrizes.size())];
}

std::string GameConfig::GetCongratsText(std::int32_t place) const {
    // The bound comes from the prize table on purpose: a place pays and is congratulated alike.
    const std::string& text = congratsForPlace[PrizeIndex(place, moneyPrizes.size())];
    std::string lines;
    lines.reserve(text.size() + 8);
    for (char c : text) {
        if (c == ' ') lines += "\r\n";
        else lines += c;
    }
    return lines;
}

const MissionConfig& GameConfig::GetMissionConfig(Model::MissionType missionType) const {
    const MissionConfig* found = nullptr;
    for (const MissionConfig& config : missionConfigs) {
        if (config.Type() != missionType) continue;
        // The scan goes on after a match so that a duplicate is noticed.
        if (found)
            throw std::out_of_range(
                fmt::format("More than one mission config for the type {}", static_cast<std::int32_t>(missionType)));
        found = &config;
    }
    if (!found)
        throw std::out_of_range(fmt::format("No mission config for the type {}", static_cast<std::int32_t>(missionType)));
    return *found;
}

bool GameConfig::IsLayerCar(std::int32_t layer) const {
    // Layer 3 needs a mask of exactly 8; a mask with two bits set matches no layer.
    return carLayerMask == (1u << (static_cast<std::uint32_t>(layer) & 31u));
}

void GameConfig::BuildDerivedLists() {
    // Assigning replaces the old contents, so a repeated call does not double the entries.
    allSkins = skins;
    allSkins.insert(allSkins.end(), christmasSkins.begin(), christmasSkins.end());
    allTrails = trails;
    allTrails.insert(allTrails.end(), christmasTrails.begin(), christmasTrails.end());
}

void GameConfig::TakeValuesFrom(GameConfig&& fresh) {
    // Moving a list keeps its storage: swapped into `fresh` first, this configuration's lists come
    // back to it with the move below, their entries where they were.
    fresh.skins.swap(skins);
    fresh.christmasSkins.swap(christmasSkins);
    fresh.trails.swap(trails);
    fresh.christmasTrails.swap(christmasTrails);
    fresh.levels.swap(levels);
    fresh.missionConfigs.swap(missionConfigs);
    fresh.allSkins.swap(allSkins);
    fresh.allTrails.swap(allTrails);
    // Not a list, but kept along with the trails. Fields not swapped, such as sourceHash and
    // moneyPrizes, come from `fresh`.
    std::swap(fresh.defaultTrail, defaultTrail);
    *this = std::move(fresh);
}

}  // namespace Quorvane::Configuration
