#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Color.h"
#include "engine/ui/PointerEvent.h"

namespace Engine {

class Button;
class GameObject;
class Graphic;
class Scene;

/// Routes the player's pointer and keys to the user interface; one per scene, on any object.
/// Runs in its own Update, reading `Input`.
///
/// Pointer (the first finger, or the mouse acting as one): on the frame it goes down, the topmost
/// graphic under it that `IsRaycastHit` (canvases by sort order, graphics by draw order) is the
/// hit; the first object from that graphic up its ancestors with a `PointerHandler` gets
/// OnPointerDown. Graphics above everything block what lies under them whether they handle the
/// pointer or not, so nothing under a popup's full-area close target is reached through it.
/// Moving further than `DragThresholdInches` from the press turns the press into a drag (the first
/// object from the hit up with a handler that `HandlesDrag` gets begin-drag, drag and end-drag) and
/// it will not click. On release the pressed object gets OnPointerUp, and OnPointerClick too when
/// it was no drag and the release is over the same object. A cancelled touch sends up, no click.
///
/// Keys and pad: Tab (Shift+Tab backwards), ↑ ↓ ← → and the d-pad move a visible focus between
/// the interactable, `Navigable` buttons the pointer could reach now (a button under a popup is not one); the
/// first key shows the focus, on the first button that `StartsFocus` or else the top-left one.
/// Return, Space or the pad's south button press the focused button (down on the key's press, up
/// and click on its release). When a new screen or popup comes up (`NewTopmost`), the focus is
/// hidden, a key press in progress ends without a click, and these keys do nothing at all until
/// they have rested for `SubmitGraceSeconds` of real time (each press in the meantime starts the
/// wait again): a key still held from before, or pressed on out of habit as the screen changed
/// (jumping as the match ends), never presses the new screen's buttons. Esc, the
/// Back key or the pad's east button ask the back handlers, latest first, until one takes it (the
/// screen framework's closes the topmost popup). While a `SwipeDetector` with key swipes is enabled
/// ← and → are its own. The focused button is tinted `Highlighted` and framed by a white ring
/// with dark edges (tinted by `FocusRingColor`); touching the screen hides the focus again.
class EventSystem : public Component {
public:
    /// How far a press may move, in inches of the screen, and still click.
    float DragThresholdInches = 0.1f;
    /// Keys and the pad move the focus and press buttons.
    bool NavigationEnabled = true;
    /// After a new screen or popup came up, Return, Space and the pad's south button must rest this
    /// long (real seconds) before they press or show anything.
    float SubmitGraceSeconds = 0.4f;
    /// Tints the ring around the focused button, which is white with thin dark edges.
    Color FocusRingColor = Color::White();

    /// The enabled event system of the current scene, or null.
    static EventSystem* Current();

    /// The topmost graphic under `screenPx` that takes the pointer, or null.
    Graphic* RaycastTopmost(const glm::vec2& screenPx) const;
    /// The object that would get a press at `screenPx` (see above), or null.
    GameObject* HandlerObjectAt(const glm::vec2& screenPx) const;

    /// A press is in progress (a finger, the mouse or a key).
    bool IsPressing() const { return pressing; }
    GameObject* PressTarget() const { return pressTarget.Get(); }

    /// The focused button, or null; `FocusVisible` says whether it is shown (keys were used).
    Button* FocusedButton() const;
    bool FocusVisible() const { return focusVisible; }
    /// Moves the focus to `button` (null clears it) and shows it.
    void SetFocus(Button* button);

    /// A new screen or popup is now the topmost: the focus starts over (hidden until a key) and the
    /// press keys wait `SubmitGraceSeconds`. The screen framework calls it on every screen and popup
    /// it shows.
    void NewTopmost();
    /// `NewTopmost` on the current scene's event system, where there is one.
    static void NewTopmostOnCurrent() {
        if (EventSystem* events = Current()) events->NewTopmost();
    }
    /// Return, Space and the pad's south button are being held off after a new topmost screen.
    bool InSubmitGrace() const;

    /// Presses `button` as the player would with a key: down, up and click at once (its press
    /// animation and sound run as for a tap). For the back key's handlers.
    void PressButton(Button& button);

    /// A back handler returns whether it took the back press. Handlers belong to no one event
    /// system (the screen framework adds its own whether or not the scene has one yet); their
    /// owners remove them when they go. Returns a token for removal.
    using BackHandler = std::function<bool()>;
    static int AddBackHandler(BackHandler handler);
    static void RemoveBackHandler(int token);
    /// Raised when the back key was pressed and no handler took it (the app may quit then).
    Event<> BackUnhandled;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// The buttons the focus can move to now, in reading order (top to bottom, then left to right).
    std::vector<Button*> FocusableButtons() const;

private:
    enum class Dispatch { Down, Up, Click, BeginDrag, Drag, EndDrag };
    static GameObject* HandlerObjectFrom(Graphic* hit, bool forDrag);
    static void Send(GameObject& target, Dispatch what, const PointerEvent& event);

    void ReadPointer();
    void BeginPress(int fingerId, const glm::vec2& position);
    void MovePress(const glm::vec2& position);
    void EndPress(const glm::vec2& position, bool cancelled);
    PointerEvent MakeEvent(const glm::vec2& position, Graphic* hit) const;

    void ReadKeys();
    void MoveFocus(const glm::vec2& direction);
    void MoveFocusInOrder(int step);
    bool IsFocusable(const Button& button) const;
    void Back();
    void ApplyFocusLook(Button* previous);
    void PlaceFocusRing();

    bool pressing = false;
    int pressPointerId = 0;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    bool dragging = false;
    Ref<GameObject> pressTarget;
    Ref<GameObject> dragTarget;

    Ref<Button> focused;
    bool focusVisible = false;
    /// The frame drawn around the focused button (a child of it while shown).
    Ref<GameObject> focusRing;
    /// The key press of the focused button in progress: the key that went down.
    bool keyPressing = false;
    Ref<GameObject> keyPressTarget;
    /// When the last new screen or popup came up (real time), or negative for never.
    double topmostSince = -1.0;

};

}  // namespace Engine
