#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class GameObject;

/// Fades, and switches off the pointer for, a whole subtree at once (a popup fading in, a panel
/// that is shown but not yet live). Groups nest: alphas multiply, and one group that is not
/// interactable or does not block raycasts is enough for everything below it. A disabled group
/// counts for nothing.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha; }
    /// Limited to 0..1.
    void SetAlpha(float value);
    /// Whether buttons below it react.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    /// Whether graphics below it can be hit by the pointer at all.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    /// Tells the rects that the toolkit's parts on this object changed.
    void Awake() override { RectTransform::InvalidateParts(); }
    void OnDestroy() override { RectTransform::InvalidateParts(); }

    /// The product of the alphas of the enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const GameObject& object);
    /// False when an enabled group on the object or an ancestor is not interactable.
    static bool EffectiveInteractable(const GameObject& object);
    /// False when an enabled group on the object or an ancestor does not block raycasts.
    static bool EffectiveBlocksRaycasts(const GameObject& object);

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace Engine
