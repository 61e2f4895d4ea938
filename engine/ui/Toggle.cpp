/*
 * Keeps the flag and the checkmark object's active state in step at start-up, on a click and when
 * code sets the value.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace Engine {

void Toggle::SetIsOn(bool value, bool notify) {
    const bool changed = value != isOn;
    isOn = value;
    ShowCheckmark();
    if (changed && notify) OnValueChanged.Raise(isOn);
}

void Toggle::Awake() {
    Button::Awake();
    ShowCheckmark();
}

void Toggle::Press() {
    // Flipped before the button's own press runs, so anything that triggers already reads the new
    // state.
    SetIsOn(!isOn);
    Button::Press();
}

void Toggle::ShowCheckmark() {
    if (GameObject* mark = Checkmark.Get(); mark && mark->ActiveSelf() != isOn) mark->SetActive(isOn);
}

}  // namespace Engine
