#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Template.h"

namespace Quorvane::Configuration {

/// One level block: the scenery behind the field and its icon in the menu's level progress.
struct LevelInfo {
    /// The scenery template, instantiated behind the field.
    Engine::TemplatePtr Environment;
    /// Name of the sprite that stands for the block in the menu.
    std::string LevelIcon;
    /// Kept for authored data; nothing reads it.
    glm::vec4 TrailColor{1.0f};
};

}  // namespace Quorvane::Configuration
