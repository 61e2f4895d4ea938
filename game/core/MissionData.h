#pragma once

#include <cstdint>

#include "game/core/MissionType.h"

namespace Quorvane::Model {

/// One issued daily mission in the profile and the points done towards it.
struct MissionData {
    MissionType Type = MissionType::CompleteLevels;
    std::int32_t MissionProgress = 0;

    friend bool operator==(const MissionData&, const MissionData&) = default;
};

}  // namespace Quorvane::Model
