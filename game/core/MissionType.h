#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Quorvane::Model {

/// The kinds of daily mission. The values are stored in the profile: never renumber them.
/// No kind has the value 4.
enum class MissionType : std::int32_t {
    CompleteLevels = 0,
    Collide = 1,
    KnockOut = 2,
    UseGloves = 3,
    BuyCars = 5,
    CompleteBlock = 6,
    Jump = 7,
};

/// Every kind, in value order.
inline constexpr std::array<MissionType, 7> AllMissionTypes = {
    MissionType::CompleteLevels, MissionType::Collide,       MissionType::KnockOut, MissionType::UseGloves,
    MissionType::BuyCars,        MissionType::CompleteBlock, MissionType::Jump,
};

/// The member's name as declared ("CompleteLevels" ...); "" for a value that names no member.
constexpr std::string_view ToString(MissionType type) {
    switch (type) {
    case MissionType::CompleteLevels: return "CompleteLevels";
    case MissionType::Collide: return "Collide";
    case MissionType::KnockOut: return "KnockOut";
    case MissionType::UseGloves: return "UseGloves";
    case MissionType::BuyCars: return "BuyCars";
    case MissionType::CompleteBlock: return "CompleteBlock";
    case MissionType::Jump: return "Jump";
    }
    return "";
}

/// The kind with this member name, or nullopt.
constexpr std::optional<MissionType> MissionTypeFromString(std::string_view name) {
    for (MissionType type : AllMissionTypes)
        if (ToString(type) == name) return type;
    return std::nullopt;
}

}  // namespace Quorvane::Model
