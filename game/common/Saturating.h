#pragma once

#include <cstdint>
#include <limits>

namespace Quorvane::Common {

/// `value + amount`, held at the limits of a 32-bit integer instead of wrapping round: a stored
/// counter or coin total that reaches the top stays there.
constexpr std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

/// Adds one to a stored counter, stopping at the largest 32-bit integer.
constexpr void SaturatingIncrement(std::int32_t& counter) { counter = SaturatingAdd(counter, 1); }

}  // namespace Quorvane::Common
