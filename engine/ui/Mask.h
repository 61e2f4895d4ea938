#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// Clips everything below it to its object's rectangle: children outside are neither drawn nor
/// hit (the store's paged strip). The clip is the rect's bounding box on the screen, so a turned
/// mask clips to the upright box around it. Masks nest (the clip is where all of them overlap).
/// The object's own graphic (the strip's background) is drawn when `ShowMaskGraphic` is on.
class Mask : public Component {
public:
    bool ShowMaskGraphic() const { return showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic = value; }

    /// Tells the rects that the toolkit's parts on this object changed.
    void Awake() override { RectTransform::InvalidateParts(); }
    void OnDestroy() override { RectTransform::InvalidateParts(); }

private:
    bool showMaskGraphic = true;
};

} // namespace Engine
