#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvane::Model {

/// What kind of cosmetic a skin is.
enum class SkinType : std::int32_t {
    Car = 0,
};

/// The member's name as declared (what analytics reports); "" for a value that names no member.
constexpr std::string_view ToString(SkinType value) {
    switch (value) {
    case SkinType::Car: return "Car";
    }
    return "";
}

}  // namespace Quorvane::Model
