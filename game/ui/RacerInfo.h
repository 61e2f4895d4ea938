#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Quorvane::UI {

/// One row of a match's results table: who, which place (1 is the winner) and the coins that
/// place pays. The player's row is named "Player", a bot's row carries the bot's name.
class RacerInfo {
public:
    RacerInfo(std::string name, std::int32_t place, std::int32_t coins)
        : name(std::move(name)), place(place), coins(coins) {}

    const std::string& Name() const { return name; }
    std::int32_t Place() const { return place; }
    std::int32_t Coins() const { return coins; }

    friend bool operator==(const RacerInfo&, const RacerInfo&) = default;

private:
    std::string name;
    std::int32_t place;
    std::int32_t coins;
};

}  // namespace Quorvane::UI
