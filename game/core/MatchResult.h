#pragma once

#include <cstdint>

namespace Quorvane::Core {

/// The outcome of one match for the player: the place (1 is the winner) and the coins paid for it.
class MatchResult {
public:
    MatchResult(std::int32_t place, std::int32_t prize) : place(place), prize(prize) {}

    std::int32_t Place() const { return place; }
    std::int32_t Prize() const { return prize; }

private:
    std::int32_t place;
    std::int32_t prize;
};

}  // namespace Quorvane::Core
