#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvane::Model {

/// The two store packs of car skins: the ordinary one and the special one.
enum class SkinPack : std::int32_t {
    Starter = 0,
    Christmas = 1,
};

/// The member's name as declared (what analytics reports); "" for a value that names no member.
constexpr std::string_view ToString(SkinPack value) {
    switch (value) {
    case SkinPack::Starter: return "Starter";
    case SkinPack::Christmas: return "Christmas";
    }
    return "";
}

}  // namespace Quorvane::Model
