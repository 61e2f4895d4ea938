/*
 * Combines the canvas groups from an object up to its root into one alpha or one yes/no answer,
 * computed afresh on each call.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {
namespace {

// Starts at the object itself, so its own groups count too. With no enabled group above, the
// callers' starting values stand: alpha 1, interactable, blocking. Alphas of 0.5 and 0.5 give
// 0.25.
template <typename F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled()) f(*g);
}

} // namespace

void CanvasGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.Interactable(); });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.BlocksRaycasts(); });
    return on;
}

} // namespace Engine
