/*
 * Resizes the object's own rect in a layout pass so that its width divided by its height equals
 * the ratio, either from one of its sides or from the parent's size.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void AspectRatioFitter::LayoutSelf() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect || mode == AspectMode::None) return;
    const glm::vec2 size = rect->Size();
    switch (mode) {
    case AspectMode::None: break;
    case AspectMode::WidthControlsHeight: rect->SetSize({size.x, size.x / aspectRatio}); break;
    case AspectMode::HeightControlsWidth: rect->SetSize({size.y * aspectRatio, size.y}); break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        const RectTransform* parent = rect->ParentRect();
        if (!parent) break;
        const glm::vec2 p = parent->Size();
        if (p.x <= 0.0f || p.y <= 0.0f) break;
        // A 200x100 parent with ratio 1 is wider than the shape: fitting takes the height and
        // gives 100x100, enveloping takes the width and gives 200x200.
        const bool widthBound = (p.x / p.y < aspectRatio) == (mode == AspectMode::FitInParent);
        const glm::vec2 fitted = widthBound ? glm::vec2(p.x, p.x / aspectRatio) : glm::vec2(p.y * aspectRatio, p.y);
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        // Stretched anchors already span the parent, so the delta holds just the difference.
        rect->SetSizeDelta(fitted - p);
        break;
    }
    }
}

} // namespace Engine
