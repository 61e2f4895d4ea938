#pragma once

#include <string_view>
#include <vector>

namespace Quorvane::Content {

/// The scenery of each level block, in the order of the tuning asset's `levels`.
const std::vector<std::string_view>& SceneryNames();

/// Registers the level sceneries: each carries the ground far below the field (a plane collider
/// on the ground layer at y = 0), its props and clouds merged into a mesh or two, and the
/// block's light and air (`Atmosphere`).
void RegisterSceneryTemplates();

}  // namespace Quorvane::Content
