#pragma once

#include "engine/math/RandomGenerator.h"

namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {
class IMeta;
}

namespace Quorvane::UI {

class SwipeView;

/// The unlock logic behind one store section: which items are still to be had, the random pick,
/// paying, recording ownership in the profile, equipping, refreshing the section's grid and
/// reporting the unlock. Made by the section on every menu visit; `SkinVisual` serves the skins,
/// `TrailVisual` the trails.
///
/// The store makes sure a buy is possible (an item left in the pack, coins enough) before it asks
/// for one: the buy operations do not check either.
class Visual {
public:
    virtual ~Visual() = default;
    Visual(const Visual&) = delete;
    Visual& operator=(const Visual&) = delete;

    /// Fills the grid with the owned items in the order they were obtained and highlights the
    /// equipped one (with its page sound). Whenever the section is shown or the store opens.
    virtual void UpdateSection() = 0;
    /// The store's two buy buttons, on the active section.
    virtual void TryToPurchaseOrdinaryVisual() = 0;
    virtual void TryToPurchaseSpecialVisual() = 0;

protected:
    /// `config`, `meta` and `swipeView` must outlive the object. The section's generator is
    /// seeded from the process-wide one, so a seeded run draws the same items.
    Visual(const Configuration::GameConfig& config, Core::IMeta& meta, SwipeView& swipeView);

    const Configuration::GameConfig& config;
    Core::IMeta& meta;
    /// The section's paged grid.
    SwipeView& swipeView;
    /// One generator per section.
    Engine::RandomGenerator random;
};

}  // namespace Quorvane::UI
