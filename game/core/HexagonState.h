#pragma once

#include <cstdint>

namespace Quorvane::Core {

/// Where a floor tile is in its cycle: at rest, touched and colouring, sinking, gone, rising back.
enum class HexagonState : std::int32_t {
    Default = 0,
    Coloring = 1,
    Drop = 2,
    Hidden = 3,
    Lift = 4,
};

}  // namespace Quorvane::Core
