#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"

namespace Engine {

/// Keeps its rect at `AspectRatio` (width / height): one side follows the other, or the rect
/// is the largest of that shape inside its parent (FitInParent, a picture letterboxed) or the
/// smallest that covers it (EnvelopeParent, a background that must fill any screen).
class AspectRatioFitter : public Component, public LayoutController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode Mode() const { return mode; }
    void SetMode(AspectMode value) { mode = value; }
    float AspectRatio() const { return aspectRatio; }
    /// Non-positive ratios are refused (kept as they were).
    void SetAspectRatio(float value) {
        if (value > 0.0f) aspectRatio = value;
    }

    void LayoutSelf() override;
    void OnEnable() override { Join(*this, *this); }
    void OnDisable() override { Leave(*this); }

private:
    AspectMode mode = AspectMode::None;
    float aspectRatio = 1.0f;
};

} // namespace Engine
