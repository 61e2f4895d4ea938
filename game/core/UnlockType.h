#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvane::Model {

/// How a cosmetic came to the player.
enum class UnlockType : std::int32_t {
    Shop = 0,
    Gift = 1,
};

/// The member's name as declared (what analytics reports); "" for a value that names no member.
constexpr std::string_view ToString(UnlockType value) {
    switch (value) {
    case UnlockType::Shop: return "Shop";
    case UnlockType::Gift: return "Gift";
    }
    return "";
}

}  // namespace Quorvane::Model
