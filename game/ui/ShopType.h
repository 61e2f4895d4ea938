#pragma once

#include <cstdint>

/// Which items a store section holds.
enum class ShopType : std::int32_t {
    NO_TYPE = 0,
    CAR_SKINS = 1,
    CAR_TRAILS = 2,
};
