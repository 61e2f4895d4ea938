#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

/// What a child asks of the layout group it is in, overriding what its content would ask:
/// negative values mean "not set" (the content's, or the rect's own size, counts then).
/// Flexible sizes share out the room left over in proportion (0: none for this child).
class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return ignoreLayout; }
    /// Left out of its parent's layout group (placed by its own anchors).
    void SetIgnoreLayout(bool value) { ignoreLayout = value; }
    float MinWidth() const { return minWidth; }
    void SetMinWidth(float value) { minWidth = value; }
    float MinHeight() const { return minHeight; }
    void SetMinHeight(float value) { minHeight = value; }
    float PreferredWidth() const { return preferredWidth; }
    void SetPreferredWidth(float value) { preferredWidth = value; }
    float PreferredHeight() const { return preferredHeight; }
    void SetPreferredHeight(float value) { preferredHeight = value; }
    float FlexibleWidth() const { return flexibleWidth; }
    void SetFlexibleWidth(float value) { flexibleWidth = value; }
    float FlexibleHeight() const { return flexibleHeight; }
    void SetFlexibleHeight(float value) { flexibleHeight = value; }

    /// Tells the rects that the toolkit's parts on this object changed.
    void Awake() override { RectTransform::InvalidateParts(); }
    void OnDestroy() override { RectTransform::InvalidateParts(); }

private:
    bool ignoreLayout = false;
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
    float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
};

} // namespace Engine
