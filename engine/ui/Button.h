#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

class Graphic;
class RectTransform;

/// Tints a button's target graphic takes in each of its states; they multiply the graphic's own
/// colour, so one set of tints suits buttons of every colour.
struct ButtonColors {
    Color Normal = Color::White();
    /// Focused by the keys or the pad.
    Color Highlighted{0.92f, 0.96f, 1.0f, 1.0f};
    Color Pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// A tap target: raises `OnClick` when the event system reports a click on its object and it is
/// interactable, and `PointerDown` / `PointerUp` for presses. It tints `TargetGraphic` (the first
/// graphic on its object unless set) for its state: normal, focused, pressed, or not interactable.
/// Needs a graphic that takes the pointer on its object or below it to be hit at all.
class Button : public Component, public PointerHandler {
public:
    /// Its own switch; `IsInteractable` also asks the canvas groups above it.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Active and enabled, its own switch on, and every enabled CanvasGroup above it interactable.
    bool IsInteractable() const;

    Event<> OnClick;
    /// A press began on it while interactable / the press that began on it ended.
    Event<> PointerDown;
    Event<> PointerUp;

    Ref<Graphic> TargetGraphic;
    ButtonColors Colors;
    /// Tint the target graphic at all.
    bool TintTarget = true;
    /// The keys and the pad may focus it. Off for full-area tap targets (a popup's close area, an
    /// ad's picture), which a focus ring would only frame as the whole screen.
    bool Navigable = true;
    /// The keys' focus starts here when it is first shown on a screen or popup (the screen's main
    /// action), rather than on the top-left button: the first such button in reading order that
    /// can take the focus.
    bool StartsFocus = false;

    /// Pressed by a finger, the mouse or a key right now.
    bool IsPressed() const { return pressed; }
    /// The focus of the keys and the pad is on it and shown.
    bool IsFocused() const { return focused; }
    /// Its rectangle (null when the object has none).
    RectTransform* GetRectTransform() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    /// What a click does once it is known to count: raises OnClick. Toggles flip first.
    virtual void Press();

private:
    friend class EventSystem;
    void SetFocused(bool value);
    void RefreshLook();
    const Color& TintFor() const;

    bool interactable = true;
    bool pressed = false;
    bool focused = false;
    /// The tint last multiplied into the target's colour (divided out before the next one).
    Color appliedTint = Color::White();
    Ref<Graphic> tintedGraphic;
};

}  // namespace Engine
