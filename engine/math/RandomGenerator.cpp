#include "engine/math/RandomGenerator.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {
namespace {

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// 2^24 - 1: the closed float range has 2^24 evenly spaced values, both ends included.
constexpr double ClosedSteps = 16777215.0;

}  // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed) { Seed(seed); }

void RandomGenerator::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so every seed gives a valid state.
    std::uint64_t x = seed;
    for (auto& word : state) word = SplitMix64(x);
}

void RandomGenerator::SetState(const State& value) {
    if (std::all_of(value.begin(), value.end(), [](std::uint64_t w) { return w == 0; })) {
        throw std::invalid_argument("RandomGenerator: the all-zero state is not a valid state");
    }
    state = value;
}

std::uint64_t RandomGenerator::NextUInt64() {
    const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two ints always fits 32 unsigned bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Lemire's multiply-and-reject: unbiased, and usually a single draw. The top bits of
    // xoshiro256** are its best ones.
    auto draw = static_cast<std::uint32_t>(NextUInt64() >> 32);
    std::uint64_t product = static_cast<std::uint64_t>(draw) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            draw = static_cast<std::uint32_t>(NextUInt64() >> 32);
            product = static_cast<std::uint64_t>(draw) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    const auto offset = static_cast<std::int64_t>(product >> 32);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + offset);
}

int RandomGenerator::Index(int n) { return Range(0, n); }

float RandomGenerator::Range(float min, float max) {
    const auto steps = static_cast<double>(NextUInt64() >> 40);
    if (steps == 0.0) return min;
    if (steps == ClosedSteps) return max;
    const double u = steps / ClosedSteps;
    const auto lo = static_cast<double>(min);
    const double value = lo + (static_cast<double>(max) - lo) * u;
    // Rounding to float must not step outside the range.
    const float result = static_cast<float>(value);
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

float RandomGenerator::Value() {
    return static_cast<float>(NextUInt64() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace Engine
