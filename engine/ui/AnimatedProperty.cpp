/*
 * Ties each AnimatedProperty value to the component that holds it, and converts between that
 * component's own type and a glm::vec4. Reading fills the channels a property lacks with zero, and
 * writing ignores them. Animator reads a value, replaces the keyed channels and writes the result
 * back, so the read and write switches must agree on which channel means what.
 */
#include "engine/ui/AnimatedProperty.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/render/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

int AnimatedPropertyChannels(AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::LocalScale: return 3;
    case AnimatedProperty::AnchoredPosition: return 2;
    case AnimatedProperty::CanvasGroupAlpha: return 1;
    case AnimatedProperty::GraphicColor: return 4;
    }
    // Reached only by a value outside the enum, such as one cast from an integer. With no default
    // case, a compiler that checks enum switches can point out an enumerator added without a case
    // here.
    return 0;
}

const char* AnimatedPropertyName(AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::LocalScale: return "LocalScale";
    case AnimatedProperty::AnchoredPosition: return "AnchoredPosition";
    case AnimatedProperty::CanvasGroupAlpha: return "CanvasGroupAlpha";
    case AnimatedProperty::GraphicColor: return "GraphicColor";
    }
    return "?";
}

// On false, `value` keeps what the caller put in it, so test the result before using it.
bool ReadAnimatedProperty(const GameObject& target, AnimatedProperty property, glm::vec4& value) {
    switch (property) {
    case AnimatedProperty::LocalScale: value = glm::vec4(target.GetTransform().LocalScale(), 0.0f); return true;
    case AnimatedProperty::AnchoredPosition:
        if (auto* rect = target.GetComponent<RectTransform>()) {
            value = glm::vec4(rect->AnchoredPosition(), 0.0f, 0.0f);
            return true;
        }
        return false;
    case AnimatedProperty::CanvasGroupAlpha:
        if (auto* group = target.GetComponent<CanvasGroup>()) {
            value = glm::vec4(group->Alpha(), 0.0f, 0.0f, 0.0f);
            return true;
        }
        return false;
    case AnimatedProperty::GraphicColor:
        if (auto* graphic = target.GetComponent<Graphic>()) {
            value = graphic->GetColor().ToVec4();
            return true;
        }
        return false;
    }
    return false;
}

bool WriteAnimatedProperty(GameObject& target, AnimatedProperty property, const glm::vec4& value) {
    switch (property) {
    // The narrowing to vec3 drops w, so (2, 2, 2, 9) sets a scale of (2, 2, 2).
    case AnimatedProperty::LocalScale: target.GetTransform().SetLocalScale(glm::vec3(value)); return true;
    case AnimatedProperty::AnchoredPosition:
        if (auto* rect = target.GetComponent<RectTransform>()) {
            rect->SetAnchoredPosition(glm::vec2(value));
            return true;
        }
        return false;
    case AnimatedProperty::CanvasGroupAlpha:
        if (auto* group = target.GetComponent<CanvasGroup>()) {
            group->SetAlpha(value.x);
            return true;
        }
        return false;
    case AnimatedProperty::GraphicColor:
        if (auto* graphic = target.GetComponent<Graphic>()) {
            graphic->SetColor(Color::FromVec4(value));
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace Engine
