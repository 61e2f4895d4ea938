#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Texture;
}

namespace Quorvane::Content {

/// Every trail template: the default trail first.
const std::vector<std::string_view>& TrailNames();

/// Registers every trail template (a looping particle effect left behind in the world).
void RegisterTrailTemplates();

/// The store picture of the trail `trailName`: its particles painted along a curve behind a
/// little car, from the trail's own settings and particle shape. Null for an unknown name.
std::shared_ptr<Engine::Texture> PaintTrailIcon(std::string_view trailName, int sizePixels = 128);

/// The picture shapes particles are drawn with, made once: "Star", "Sparkle", "Bubble",
/// "Snowflake", "Candy", "Puff" (a soft disc, as the renderer draws untextured particles),
/// "Flame", "Shard". Null for an unknown name.
std::shared_ptr<Engine::Texture> ParticleShape(std::string_view name);

}  // namespace Quorvane::Content
