#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/core/MissionType.h"

namespace Quorvane::Configuration {

/// The configured form of one kind of daily mission: its plate's title and the points needed.
class MissionConfig {
public:
    MissionConfig() = default;
    MissionConfig(Model::MissionType type, std::string title, std::int32_t target)
        : type(type), title(std::move(title)), target(target) {}

    Model::MissionType Type() const { return type; }
    const std::string& Title() const { return title; }
    std::int32_t Target() const { return target; }

private:
    Model::MissionType type = Model::MissionType::CompleteLevels;
    std::string title;
    std::int32_t target = 0;
};

}  // namespace Quorvane::Configuration
