#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class RectTransform;
}

namespace Quorvane::UI {

/// Where a rect sits: its anchors, pivot, anchored position and size delta.
struct RectPlacement {
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 Position{0.0f};
    glm::vec2 Size{100.0f};

    /// Both anchors and the pivot at `anchor`, `offset` from it, `size` big.
    static RectPlacement At(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
        return {anchor, anchor, anchor, offset, size};
    }
    void ApplyTo(Engine::RectTransform& rect) const;
};

/// Gives some rects of a screen one placement on an upright screen and another on a wide one (a
/// phone turned, a desktop window), and switches them as the canvas changes shape. Anchors do the
/// rest: this is for the few screens whose columns must stand side by side when wide.
class OrientationLayout : public Engine::Component {
public:
    struct Entry {
        Engine::Ref<Engine::RectTransform> Rect;
        RectPlacement Portrait;
        RectPlacement Landscape;
    };

    /// Set by the template; applied from the first frame on.
    void Add(Engine::RectTransform& rect, const RectPlacement& portrait, const RectPlacement& landscape);

    /// Whether the wide placements are in use.
    bool IsLandscape() const { return landscape; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply(bool force);

    std::vector<Entry> entries;
    bool landscape = false;
    bool applied = false;
};

}  // namespace Quorvane::UI
