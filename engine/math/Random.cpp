/*
 * Keeps one function-local pair of generators behind the free functions. Draws go through
 * Generator(), which seeds on first use; Seed and SetState go straight to Process() and set the
 * seeded flag, which stops that automatic seeding.
 */
#include "engine/math/Random.h"

#include <random>

namespace Engine::Random {
namespace {

struct ProcessGenerator {
    RandomGenerator generator;
    RandomGenerator cosmetic;
    bool seeded = false;
};

// Any odd constant gives the cosmetic stream a sequence of its own from the same seed.
constexpr std::uint64_t CosmeticStream = 0x9E3779B97F4A7C15ull;

ProcessGenerator& Process() {
    static ProcessGenerator instance;
    return instance;
}

RandomGenerator& Generator() {
    ProcessGenerator& process = Process();
    // SeedFromEntropy ends in Seed, which uses Process() and not this function, so the call cannot
    // recurse.
    if (!process.seeded) SeedFromEntropy();
    return process.generator;
}

}  // namespace

void Seed(std::uint64_t seed) {
    ProcessGenerator& process = Process();
    process.generator.Seed(seed);
    process.cosmetic.Seed(seed ^ CosmeticStream);
    process.seeded = true;
}

std::uint64_t SeedFromEntropy() {
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    // One draw fills the upper 32 bits and the other the lower, so neither masks the other.
    const std::uint64_t seed = (high << 32) ^ low;
    Seed(seed);
    return seed;
}

int Range(int minInclusive, int maxExclusive) {
    return Generator().Range(minInclusive, maxExclusive);
}

int Index(int n) { return Generator().Index(n); }

float Range(float min, float max) { return Generator().Range(min, max); }

float Value() { return Generator().Value(); }

std::uint64_t NextUInt64() { return Generator().NextUInt64(); }

RandomGenerator& Cosmetic() {
    Generator(); // seeds both streams on first use
    return Process().cosmetic;
}

RandomGenerator::State State() { return Generator().GetState(); }

void SetState(const RandomGenerator::State& state) {
    ProcessGenerator& process = Process();
    process.generator.SetState(state);
    // Without the flag the next draw would reseed and overwrite the restored state.
    process.seeded = true;
}

}  // namespace Engine::Random
