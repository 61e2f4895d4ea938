/*
 * Binds a section to its collaborators, taking one draw from the shared generator as seed.
 */
#include "game/core/Visual.h"

#include "engine/math/Random.h"

namespace Quorvane::UI {

Visual::Visual(const Configuration::GameConfig& config, Core::IMeta& meta, SwipeView& swipeView)
    : config(config), meta(meta), swipeView(swipeView), random(Engine::Random::NextUInt64()) {}

}  // namespace Quorvane::UI
