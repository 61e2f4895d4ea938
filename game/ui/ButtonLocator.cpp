#include "game/ui/ButtonLocator.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Quorvane::UI {

namespace {

/// Names compare without regard to spaces and case, so that a script's one-word "closeButton"
/// finds the popup frame's "Close button".
bool SameName(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (true) {
        while (i < a.size() && a[i] == ' ') ++i;
        while (j < b.size() && b[j] == ' ') ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[j]))) return false;
        ++i;
        ++j;
    }
}

/// Whether `object`'s name, and its ancestors' names, end the path `name` ("A/B/C").
bool PathMatches(const Engine::GameObject& object, std::string_view name) {
    const Engine::GameObject* at = &object;
    while (true) {
        const std::size_t slash = name.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
        if (!at || !SameName(at->Name(), last)) return false;
        if (slash == std::string_view::npos) return true;
        name = name.substr(0, slash);
        const Engine::Transform* parent = at->GetTransform().Parent();
        at = parent ? &parent->GetGameObject() : nullptr;
    }
}

/// Whether `object` is `ancestor` or lies below it.
bool IsWithin(const Engine::GameObject* object, const Engine::GameObject& ancestor) {
    for (; object; object = object->GetTransform().Parent() ? &object->GetTransform().Parent()->GetGameObject() : nullptr)
        if (object == &ancestor) return true;
    return false;
}

/// Every object named `name` that is active in the hierarchy, in hierarchy order.
void Collect(Engine::GameObject& object, std::string_view name, std::vector<Engine::GameObject*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (SameName(object.Name(), name)) out.push_back(&object);
    for (Engine::Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject(), name, out);
}

glm::vec2 Centre(const Engine::RectTransform& rect) {
    const auto corners = rect.ScreenCorners();
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

}  // namespace

Engine::Button* ButtonLocator::FindPressable(const Engine::Scene& scene, std::string_view name) {
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    const std::string_view last = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    Engine::Button* found = nullptr;
    std::vector<Engine::GameObject*> named;
    for (Engine::GameObject* root : scene.RootObjects()) Collect(*root, last, named);
    for (Engine::GameObject* object : named) {
        if (!PathMatches(*object, name)) continue;
        auto* button = object->GetComponent<Engine::Button>();
        const Engine::RectTransform* rect = button ? button->GetRectTransform() : nullptr;
        if (!button || !rect || !button->IsInteractable()) continue;
        // What a finger at its centre would press: the button itself, not a popup over it.
        if (events) {
            const Engine::GameObject* target = events->HandlerObjectAt(Centre(*rect));
            if (!IsWithin(target, *object) && target != object) continue;
        }
        found = button;  // later in the scene draws higher
    }
    return found;
}

std::optional<glm::vec2> ButtonLocator::PressablePoint(const Engine::Scene& scene, std::string_view name) {
    const Engine::Button* button = FindPressable(scene, name);
    if (!button) return std::nullopt;
    return Centre(*button->GetRectTransform());
}

bool ButtonLocator::IsShown(const Engine::Scene& scene, std::string_view name) {
    std::vector<Engine::GameObject*> named;
    for (Engine::GameObject* root : scene.RootObjects()) Collect(*root, name, named);
    return !named.empty();
}

}  // namespace Quorvane::UI
