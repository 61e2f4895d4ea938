#pragma once

#include <cstdint>

namespace Quorvane::Core {
class Game;
}

namespace Quorvane::Replay {

/// A 64-bit FNV-1a hash of what a match is at this moment: every car in play (the player's and
/// the bots', in the match controller's order) by position, rotation, velocity and spin, and every
/// tile by position, state and whether it is there. Bit for bit: two runs agree only when every
/// one of those floats is the same.
std::uint64_t StateHash(const Core::Game& game);

/// Physics steps between two state hashes: one second of play.
inline constexpr std::uint32_t StepsPerCheck = 50;

}  // namespace Quorvane::Replay
