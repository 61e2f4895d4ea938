#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvane::Model {

/// The two store packs of trails: the ordinary one and the special one.
enum class TrailPack : std::int32_t {
    Standart = 0,
    Special = 1,
};

/// The member's name as declared (what analytics reports); "" for a value that names no member.
constexpr std::string_view ToString(TrailPack value) {
    switch (value) {
    case TrailPack::Standart: return "Standart";
    case TrailPack::Special: return "Special";
    }
    return "";
}

}  // namespace Quorvane::Model
