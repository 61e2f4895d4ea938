#pragma once

#include <string>
#include <utility>

#include "engine/core/Template.h"

namespace Quorvane::Configuration {

class GameConfigLoader;

/// One trail cosmetic. A trail is known by the name of its `Trail()` template: that name is what
/// the profile stores.
class TrailConfig {
public:
    TrailConfig() = default;
    TrailConfig(Engine::TemplatePtr trail, std::string trailSprite)
        : trail(std::move(trail)), trailSprite(std::move(trailSprite)) {}

    /// The template with the particle effect drawn behind a car's wheels.
    const Engine::TemplatePtr& Trail() const { return trail; }
    /// Name of the sprite that shows the trail in the store.
    const std::string& TrailSprite() const { return trailSprite; }

private:
    friend class GameConfigLoader;

    Engine::TemplatePtr trail;
    std::string trailSprite;
};

}  // namespace Quorvane::Configuration
