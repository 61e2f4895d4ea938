/*
 * Turns pointer events into the button's own events and keeps its target graphic tinted to match
 * its state. Pointer handlers, focus changes and the switches alter the flags and then call
 * RefreshLook, which swaps the old tint for the new one. The tint lives inside the graphic's
 * colour, so appliedTint and tintedGraphic must match what was last written.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

/// `colour` with `tint` divided out, channel by channel (a channel tinted to 0 keeps its value).
Color Untint(const Color& colour, const Color& tint) {
    auto undo = [](float v, float t) { return t > 0.0f ? v / t : v; };
    return {undo(colour.r, tint.r), undo(colour.g, tint.g), undo(colour.b, tint.b), undo(colour.a, tint.a)};
}

}  // namespace

void Button::SetInteractable(bool value) {
    interactable = value;
    // Drops a press in progress, so its release raises no PointerUp.
    if (!value) pressed = false;
    RefreshLook();
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(GetGameObject());
}

RectTransform* Button::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed = true;
    RefreshLook();
    PointerDown.Raise();
}

void Button::OnPointerUp(const PointerEvent&) {
    const bool wasPressed = pressed;
    pressed = false;
    RefreshLook();
    // A release counts just when the press was accepted and has not been dropped since by
    // disabling or SetInteractable(false).
    if (wasPressed) PointerUp.Raise();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) Press();
}

void Button::Press() { OnClick.Raise(); }

void Button::Awake() {
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() { RefreshLook(); }

void Button::OnDisable() {
    pressed = false;
    focused = false;
    // A hidden button keeps its graphic's own colour, untinted.
    if (Graphic* g = tintedGraphic.Get(); g && !(appliedTint == Color::White()))
        g->SetColor(Untint(g->GetColor(), appliedTint));
    appliedTint = Color::White();
}

void Button::LateUpdate() {
    // Canvas groups above may have changed what the button may do; the look follows. Writes only
    // on a change.
    RefreshLook();
}

void Button::SetFocused(bool value) {
    focused = value;
    RefreshLook();
}

const Color& Button::TintFor() const {
    // Order is priority: disabled hides pressed, and pressed hides focused.
    if (!IsInteractable()) return Colors.Disabled;
    if (pressed) return Colors.Pressed;
    if (focused) return Colors.Highlighted;
    return Colors.Normal;
}

void Button::RefreshLook() {
    Graphic* target = TargetGraphic.Get();
    // The target was replaced: the old graphic gets its own colour back before tracking moves to
    // the new one, which starts untinted.
    if (tintedGraphic.Get() != target) {
        if (Graphic* old = tintedGraphic.Get(); old && !(appliedTint == Color::White()))
            old->SetColor(Untint(old->GetColor(), appliedTint));
        appliedTint = Color::White();
        tintedGraphic = target;
    }
    if (!target || !IsActiveAndEnabled()) return;
    const Color tint = TintTarget ? TintFor() : Color::White();
    if (tint == appliedTint) return;
    // Dividing first stops tints from piling up: a 0.5 channel pressed at 0.78 becomes 0.39, and
    // going back to white gives 0.39 / 0.78 = 0.5.
    target->SetColor(Untint(target->GetColor(), appliedTint) * tint);
    appliedTint = tint;
}

}  // namespace Engine
