#pragma once

#include <cstdint>

#include "engine/math/RandomGenerator.h"

/// The one process-wide random generator that the game draws from. Main thread only. It seeds
/// itself from the system's entropy before its first use unless Seed or SetState came first, so a
/// seed given on the command line makes a run repeatable.
namespace Engine::Random {

void Seed(std::uint64_t seed);
/// Seeds from std::random_device; returns the seed used, so that it can be logged and replayed.
std::uint64_t SeedFromEntropy();

/// Uniform over [minInclusive, maxExclusive); minInclusive when max <= min.
int Range(int minInclusive, int maxExclusive);
/// Uniform over [0, n); 0 when n <= 0.
int Index(int n);
/// Uniform over the closed range [min, max].
float Range(float min, float max);
/// Uniform over [0, 1).
float Value();
/// The next 64 raw bits, e.g. to seed a generator of one's own from the process-wide one.
std::uint64_t NextUInt64();

/// A second stream for what only looks random (particles and other effects), so that changing the
/// art never changes how a seeded match plays. Seeded together with the main stream (from the same
/// seed, on a different sequence); SetState of the main stream leaves it alone.
RandomGenerator& Cosmetic();

/// Saves and restores the generator's position in its sequence.
RandomGenerator::State State();
/// Throws std::invalid_argument for the all-zero state.
void SetState(const RandomGenerator::State& state);

}  // namespace Engine::Random
