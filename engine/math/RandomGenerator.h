#pragma once

#include <array>
#include <cstdint>

namespace Engine {

/// A small, fast pseudo-random generator (xoshiro256**, seeded through splitmix64) with its own
/// mappings to integers and floats, so that one seed gives the same sequence on every platform
/// and standard library. Not for secrets.
class RandomGenerator {
public:
    using State = std::array<std::uint64_t, 4>;

    explicit RandomGenerator(std::uint64_t seed = 0);

    void Seed(std::uint64_t seed);
    /// The full state, to save and later restore with SetState.
    State GetState() const { return state; }
    /// Restores a state from GetState. Throws std::invalid_argument for the all-zero state, on
    /// which the generator would only ever produce zeros.
    void SetState(const State& value);

    /// The next 64 raw bits.
    std::uint64_t NextUInt64();
    /// Uniform over [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform over [0, n); 0 when n <= 0.
    int Index(int n);
    /// Uniform over the closed range [min, max] (either order); min when the two are equal.
    float Range(float min, float max);
    /// Uniform over [0, 1), in steps of 2^-24.
    float Value();

private:
    State state{};
};

}  // namespace Engine
