/*
 * Polls the button's focus on enabling and in every late update, switching the frame only when its
 * state differs; an unset reference leaves everything untouched.
 */
#include "game/ui/FocusFrame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Quorvane::UI {

void FocusFrame::OnEnable() { Refresh(); }

void FocusFrame::LateUpdate() { Refresh(); }

void FocusFrame::Refresh() {
    Engine::GameObject* shown = frame.Get();
    const Engine::Button* b = button.Get();
    if (!shown || !b) return;
    const bool focused = b->IsFocused();
    if (shown->ActiveSelf() != focused) shown->SetActive(focused);
}

}  // namespace Quorvane::UI
