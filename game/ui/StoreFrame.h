#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Quorvane::UI {

/// Keeps the store's layout, authored for a portrait screen, readable on any screen: on a screen
/// too low for it (a landscape window) or too narrow (a tall phone) the frame that holds the
/// store's controls and grids is scaled down as one, about its bottom edge, so that the layout
/// takes at most `MaxHeightShare` of the screen's height (the car stays in view above it) and
/// fits its width; the frame still spans the whole screen.
/// Sits on the frame's object, whose rect it sizes; looks again whenever the screen changes size.
class StoreFrame : public Engine::Component {
public:
    /// Canvas units the layout needs above the screen's bottom edge.
    float DesignHeight = 1000.0f;
    /// Canvas units of width the layout needs, centred.
    float DesignWidth = 1080.0f;
    /// The most of the screen's height the layout may take.
    float MaxHeightShare = 0.52f;
    /// Canvas units at the bottom that the layout leaves free at any scale (the ad banner's strip,
    /// which the screen does not draw smaller): a smaller frame is lifted to keep them clear.
    float BottomRoom = 0.0f;

    /// The frame's scale for a screen of `canvasSize` canvas units (1: the layout as authored).
    float ScaleFor(glm::vec2 canvasSize) const;

    void Start() override;
    void LateUpdate() override;

private:
    void Fit();

    glm::vec2 fittedFor{-1.0f};
};

}  // namespace Quorvane::UI
