#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class RectTransform;
}

namespace Quorvane::UI {

/// Keeps a popup, authored for an upright screen, whole on any screen: on a screen too low for its
/// panel (a landscape window) or too narrow, the popup is drawn smaller as one piece, so that the
/// panel with its close button fits between the top edge and the ad banner's strip at the bottom,
/// `Margin` clear of both; on a screen that holds it the popup stays as authored, centred.
/// The dimmed close area still covers the whole screen at any scale.
/// Sits on the popup's root, whose rect it sizes; looks again whenever the screen changes size.
class PopupFit : public Engine::Component {
public:
    /// The panel (centred in the root), moved up when the banner's strip would hide its bottom.
    Engine::Ref<Engine::RectTransform> panel;
    /// Canvas units of the panel as authored.
    glm::vec2 PanelSize{880.0f, 1000.0f};
    /// How far the close button reaches past the panel's top and right edges.
    float Overhang = 24.0f;
    /// Canvas units left free around the panel.
    float Margin = 24.0f;
    /// Canvas units at the bottom that the ad banner covers at any scale.
    float BottomRoom = 164.0f;

    /// The popup's scale on a screen of `canvasSize` canvas units (1: as authored).
    float ScaleFor(glm::vec2 canvasSize) const;
    /// Where the panel's middle goes, in canvas units above the screen's middle, at `scale`.
    float PanelLiftFor(glm::vec2 canvasSize, float scale) const;

    void Start() override;
    void LateUpdate() override;

private:
    void Fit();

    glm::vec2 fittedFor{-1.0f};
};

}  // namespace Quorvane::UI
