#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"

namespace Engine {

/// Sizes its own rect to its content on either axis: a label as long as its text, a list as tall
/// as its rows (the preferred size of the object's layout group, Text or Image; see LayoutGroup).
/// The anchors stay; the size delta is set so the rect comes out that size.
class ContentSizeFitter : public Component, public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return fit[0]; }
    void SetHorizontalFit(FitMode value) { fit[0] = value; }
    FitMode VerticalFit() const { return fit[1]; }
    void SetVerticalFit(FitMode value) { fit[1] = value; }

    void LayoutSelf() override;
    void OnEnable() override { Join(*this, *this); }
    void OnDisable() override { Leave(*this); }

private:
    FitMode fit[2]{FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace Engine
