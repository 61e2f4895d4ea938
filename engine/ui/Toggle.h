#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Engine {

class GameObject;

/// A button that is on or off: each click flips it and raises `OnValueChanged`; `Checkmark`
/// (an object drawn on top, such as a tick or the knob of a switch) is shown exactly while it is on.
class Toggle : public Button {
public:
    bool IsOn() const { return isOn; }
    /// Sets the state; raises OnValueChanged when it changes and `notify` is true.
    void SetIsOn(bool value, bool notify = true);

    Event<bool> OnValueChanged;
    Ref<GameObject> Checkmark;

    void Awake() override;

protected:
    void Press() override;

private:
    void ShowCheckmark();
    bool isOn = false;
};

}  // namespace Engine
