/*
 * Turns a stream of raw device events into input state that holds still for a whole frame. Touch
 * and button events are queued, while pointer position, scroll, stick values and pad connection
 * overwrite or add to raw fields. BeginFrame applies the queue in arrival order, holds back what
 * would be a second transition, then rebuilds the touch list and copies the raw fields into the
 * ones the getters read. Everything lives in the single State behind S(), which has no locking, so
 * injecting, reading and BeginFrame must share a thread. Screen settings bypass this path and take
 * effect at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Counts the slot for None too, so a key code serves directly as its array index; ValidKey keeps
// that slot unused.
constexpr int KeyCount = static_cast<int>(KeyCode::Count);
constexpr int MouseButtonCount = 3;
constexpr int PadButtonCount = static_cast<int>(GamepadButton::Count);
constexpr int PadAxisCount = static_cast<int>(GamepadAxis::Count);
constexpr int DefaultScreenWidth = 1080;
constexpr int DefaultScreenHeight = 1920;

/// Held / went down / went up, for a family of buttons. `changed` marks a transition already taken
/// this frame: later events for that button wait for the next frame.
template <int N>
struct ButtonSet {
    std::array<bool, N> held{};
    std::array<bool, N> down{};
    std::array<bool, N> up{};
    std::array<bool, N> changed{};

    // Drops the previous frame's edges but keeps `held`, which has to last until an opposite event
    // arrives.
    void BeginFrame() {
        down.fill(false);
        up.fill(false);
        changed.fill(false);
    }
    /// Applies one event; false when it has to wait for the next frame.
    bool Apply(int index, bool pressed) {
        // This test must come before the repeat test below. With down, up, down queued for one
        // button, the second down matches `held` and would be swallowed as a repeat; the up would
        // then apply next frame and leave a pressed button released.
        if (changed[static_cast<std::size_t>(index)]) return false;
        auto i = static_cast<std::size_t>(index);
        if (pressed == held[i]) return true; // a repeat (key auto-repeat, a second "up"): nothing changes
        held[i] = pressed;
        (pressed ? down : up)[i] = true;
        changed[i] = true;
        return true;
    }
    bool AnyDown() const { return std::find(down.begin(), down.end(), true) != down.end(); }
    // Releases silently: buttons that were held get no `up` edge.
    void Clear() {
        held.fill(false);
        BeginFrame();
    }
};

// A finger outlives its Up event. It stays listed until its Began frame and its end frame have
// both been shown, and is erased at the start of the frame after that.
struct Finger {
    int id = 0;
    /// Where the latest event put it.
    glm::vec2 latest{0.0f};
    /// Where the previous frame reported it.
    glm::vec2 reported{0.0f};
    /// Down arrived; the Began frame has not been shown yet.
    bool beganPending = true;
    /// Up or Cancel arrived; the Ended/Canceled frame has not been shown yet.
    bool endPending = false;
    TouchPhase endPhase = TouchPhase::Ended;
    /// This frame shows its end: it disappears at the next frame.
    bool endShown = false;
};

enum class EventKind { Touch, Key, Mouse, Pad };

struct PendingEvent {
    EventKind kind;
    int code;     ///< finger id, key, mouse button or pad button
    int action;   ///< TouchEvent for touches; 1 down / 0 up for buttons
    glm::vec2 position;
};

// Fields named raw* are written by the injectors at any time; their counterparts without the
// prefix change only in BeginFrame and Reset, which keeps the getters consistent within a frame.
struct State {
    std::vector<PendingEvent> events;
    // Scratch list for BeginFrame, kept here so that swapping it with `events` reuses both buffers
    // instead of allocating each frame.
    std::vector<PendingEvent> waiting;
    std::vector<Finger> fingers;
    std::array<Touch, Input::MaxTouches> touches{};
    int touchCount = 0;

    ButtonSet<KeyCount> keys;
    ButtonSet<MouseButtonCount> mouse;
    ButtonSet<PadButtonCount> pad;
    bool anyKeyDown = false;

    glm::vec2 rawMousePosition{0.0f};
    glm::vec2 mousePosition{0.0f};
    glm::vec2 rawScroll{0.0f};
    glm::vec2 scroll{0.0f};
    // Tracked even while mouseAsTouch is off, so that switching it on mid-press can start a touch.
    bool rawLeftHeld = false;
    bool mouseAsTouch = false;

    bool rawPadConnected = false;
    bool padConnected = false;
    std::array<float, PadAxisCount> rawAxes{};
    std::array<float, PadAxisCount> axes{};
    Input::RumbleHandler rumble;

    int screenWidth = DefaultScreenWidth;
    int screenHeight = DefaultScreenHeight;
    float dpi = 0.0f;
    Rect2D safeArea;

    State() {
        events.reserve(64);
        waiting.reserve(64);
        fingers.reserve(Input::MaxTouches);
    }
};

// Built on the first call, so it is ready however early something injects or reads input.
State& S() {
    static State state;
    return state;
}

// The pointer goes into a vector: it is good only until a finger is added or erased.
Finger* FindFinger(int id) {
    for (Finger& f : S().fingers)
        if (f.id == id) return &f;
    return nullptr;
}

/// Applies one touch event; false when the finger already ends this frame and the event waits.
bool ApplyTouch(const PendingEvent& e) {
    State& s = S();
    Finger* f = FindFinger(e.code);
    // Even a new Down waits here, so a quickly reused id becomes a separate touch: Down, Up, Down
    // in one batch shows Began, then Ended, then Began again in the third frame.
    if (f && f->endPending) return false;
    switch (static_cast<TouchEvent>(e.action)) {
    case TouchEvent::Down:
        if (f) {
            f->latest = e.position;
        } else if (static_cast<int>(s.fingers.size()) < Input::MaxTouches) {
            // Reached only below MaxTouches, which keeps the fixed `touches` array large enough. A
            // Down beyond the limit is consumed without a record, so later events for that id find
            // no finger and do nothing.
            Finger made;
            made.id = e.code;
            made.latest = made.reported = e.position;
            s.fingers.push_back(made);
        }
        break;
    case TouchEvent::Move:
        if (f) f->latest = e.position;
        break;
    case TouchEvent::Up:
    case TouchEvent::Cancel:
        if (f) {
            f->latest = e.position;
            // Only marks the end. BeginFrame reports it, after the Began frame if that is still
            // due.
            f->endPending = true;
            f->endPhase = static_cast<TouchEvent>(e.action) == TouchEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
    }
    return true;
}

// Returns false when the event must be queued again. Button codes index arrays unchecked here,
// because the injectors have already rejected values out of range.
bool Apply(const PendingEvent& e) {
    State& s = S();
    switch (e.kind) {
    case EventKind::Touch: return ApplyTouch(e);
    case EventKind::Key: return s.keys.Apply(e.code, e.action != 0);
    case EventKind::Mouse: return s.mouse.Apply(e.code, e.action != 0);
    case EventKind::Pad: return s.pad.Apply(e.code, e.action != 0);
    }
    return true;
}

void Enqueue(EventKind kind, int code, int action, glm::vec2 position = glm::vec2(0.0f)) {
    S().events.push_back(PendingEvent{kind, code, action, position});
}

} // namespace

int Input::TouchCount() { return S().touchCount; }

Touch Input::GetTouch(int index) {
    const State& s = S();
    // Entries past touchCount may still hold touches from earlier frames, so they must not be
    // handed out.
    if (index < 0 || index >= s.touchCount) {
        Log::Error("Input::GetTouch({}) out of range: {} touches this frame", index, s.touchCount);
        return Touch{};
    }
    return s.touches[static_cast<std::size_t>(index)];
}

int Input::ScreenWidth() { return S().screenWidth; }
int Input::ScreenHeight() { return S().screenHeight; }
void Input::SetScreenSize(int widthPixels, int heightPixels) {
    S().screenWidth = std::max(widthPixels, 0);
    S().screenHeight = std::max(heightPixels, 0);
}
float Input::ScreenDpi() { return S().dpi; }
// NaN also ends up as 0, since it compares false with everything.
void Input::SetScreenDpi(float dotsPerInch) { S().dpi = dotsPerInch > 0.0f ? dotsPerInch : 0.0f; }
Rect2D Input::SafeArea() {
    const State& s = S();
    // Both sides must be positive. The fallback is computed on each call, so it follows later
    // SetScreenSize calls.
    if (s.safeArea.Width > 0.0f && s.safeArea.Height > 0.0f) return s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
}
void Input::SetSafeArea(const Rect2D& pixels) { S().safeArea = pixels; }

namespace {
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
bool ValidMouse(MouseButton b) { return static_cast<int>(b) >= 0 && static_cast<int>(b) < MouseButtonCount; }
bool ValidPad(GamepadButton b) { return static_cast<int>(b) >= 0 && b < GamepadButton::Count; }
std::size_t Idx(auto e) { return static_cast<std::size_t>(e); }
} // namespace

// As in the getters below, the validity test must stay on the left of &&: it stops an out-of-range
// value from indexing the array.
bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().keys.held[Idx(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().keys.down[Idx(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().keys.up[Idx(key)]; }
bool Input::AnyKeyDown() { return S().anyKeyDown; }

bool Input::GetMouseButton(MouseButton b) { return ValidMouse(b) && S().mouse.held[Idx(b)]; }
bool Input::GetMouseButtonDown(MouseButton b) { return ValidMouse(b) && S().mouse.down[Idx(b)]; }
bool Input::GetMouseButtonUp(MouseButton b) { return ValidMouse(b) && S().mouse.up[Idx(b)]; }
glm::vec2 Input::MousePosition() { return S().mousePosition; }
glm::vec2 Input::MouseScrollDelta() { return S().scroll; }

bool Input::GamepadConnected() { return S().padConnected; }
float Input::GetGamepadAxis(GamepadAxis axis) {
    if (static_cast<int>(axis) < 0 || axis >= GamepadAxis::Count) return 0.0f;
    return S().axes[Idx(axis)];
}
glm::vec2 Input::GamepadLeftStick() {
    return {GetGamepadAxis(GamepadAxis::LeftX), GetGamepadAxis(GamepadAxis::LeftY)};
}
bool Input::GetGamepadButton(GamepadButton b) { return ValidPad(b) && S().pad.held[Idx(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return ValidPad(b) && S().pad.down[Idx(b)]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return ValidPad(b) && S().pad.up[Idx(b)]; }

void Input::RumbleGamepad(float lowFrequency, float highFrequency, float durationSeconds) {
    State& s = S();
    // Looks at the connection as of this frame, not the raw one. Calling an empty std::function
    // would throw, hence the second test.
    if (!s.padConnected || !s.rumble) return;
    if (!s.rumble(std::clamp(lowFrequency, 0.0f, 1.0f), std::clamp(highFrequency, 0.0f, 1.0f),
                  std::max(durationSeconds, 0.0f)))
        Log::Debug("Gamepad rumble not available");
}
void Input::SetRumbleHandler(RumbleHandler handler) { S().rumble = std::move(handler); }

void Input::InjectTouch(int fingerId, TouchEvent event, glm::vec2 position) {
    Enqueue(EventKind::Touch, fingerId, static_cast<int>(event), position);
}

void Input::InjectKey(KeyCode key, bool down) {
    if (!ValidKey(key)) return;
    Enqueue(EventKind::Key, static_cast<int>(key), down ? 1 : 0);
}

void Input::InjectMouseButton(MouseButton button, bool down) {
    if (!ValidMouse(button)) return;
    State& s = S();
    Enqueue(EventKind::Mouse, static_cast<int>(button), down ? 1 : 0);
    // The button event is queued either way, but the touch follows only a real change, so a
    // repeated down does not inject a second touch Down.
    if (button != MouseButton::Left || down == s.rawLeftHeld) return;
    s.rawLeftHeld = down;
    if (s.mouseAsTouch) InjectTouch(MouseFingerId, down ? TouchEvent::Down : TouchEvent::Up, s.rawMousePosition);
}

void Input::InjectMouseMove(glm::vec2 position) {
    State& s = S();
    s.rawMousePosition = position;
    if (s.mouseAsTouch && s.rawLeftHeld) InjectTouch(MouseFingerId, TouchEvent::Move, position);
}

// Adds up rather than overwriting: two notches of 1 between frames are read as 2.
void Input::InjectMouseScroll(glm::vec2 delta) { S().rawScroll += delta; }

void Input::InjectGamepadConnected(bool connected) {
    State& s = S();
    if (s.rawPadConnected == connected) return;
    s.rawPadConnected = connected;
    if (connected) return;
    // A pad pulled out mid-press must not leave buttons held or the stick deflected.
    s.rawAxes.fill(0.0f);
    // Releases go through the queue for all buttons; those not held treat them as repeats. A
    // button pressed just before the unplugging still shows its down edge in one frame and its up
    // edge in the next.
    for (int b = 0; b < PadButtonCount; ++b) Enqueue(EventKind::Pad, b, 0);
}

void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
    if (static_cast<int>(axis) < 0 || axis >= GamepadAxis::Count) return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    S().rawAxes[Idx(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::InjectGamepadButton(GamepadButton button, bool down) {
    if (!ValidPad(button)) return;
    Enqueue(EventKind::Pad, static_cast<int>(button), down ? 1 : 0);
}

void Input::SetMouseAsTouch(bool value) {
    State& s = S();
    if (s.mouseAsTouch == value) return;
    // Switching while the button is held ends the mouse's touch rather than leaving it stuck.
    if (!value && s.rawLeftHeld) InjectTouch(MouseFingerId, TouchEvent::Cancel, s.rawMousePosition);
    s.mouseAsTouch = value;
    if (value && s.rawLeftHeld) InjectTouch(MouseFingerId, TouchEvent::Down, s.rawMousePosition);
}

bool Input::MouseAsTouch() { return S().mouseAsTouch; }

void Input::BeginFrame() {
    State& s = S();

    // Fingers whose end was shown last frame are gone now.
    std::erase_if(s.fingers, [](const Finger& f) { return f.endShown; });
    // Edges must be cleared before the queue is applied, or this frame's new ones would be wiped.
    s.keys.BeginFrame();
    s.mouse.BeginFrame();
    s.pad.BeginFrame();

    // Events in arrival order; those that would be a second transition wait for the next frame,
    // ahead of anything injected later.
    s.waiting.clear();
    // A held-back event does not block other buttons: for A down, A up, B down, both go down in
    // this frame and A goes up in the next.
    for (const PendingEvent& e : s.events)
        if (!Apply(e)) s.waiting.push_back(e);
    // The held-back events become the head of the next queue; clearing the old one keeps its
    // capacity.
    std::swap(s.events, s.waiting);
    s.waiting.clear();

    s.touchCount = 0;
    for (Finger& f : s.fingers) {
        Touch& t = s.touches[static_cast<std::size_t>(s.touchCount++)];
        t.FingerId = f.id;
        if (f.beganPending) {
            // The Began frame shows where the finger landed; moves made since show up next frame.
            f.beganPending = false;
            t.Phase = TouchPhase::Began;
            t.Position = f.reported;
            t.DeltaPosition = glm::vec2(0.0f);
            continue;
        }
        // Several moves collapse into one step. Down at (100, 200) followed by moves to (110, 200)
        // and (130, 200) in the same batch shows Began at (100, 200), then Moved at (130, 200)
        // with a delta of (30, 0). An end frame can carry a delta as well.
        t.Position = f.latest;
        t.DeltaPosition = f.latest - f.reported;
        f.reported = f.latest;
        if (f.endPending) {
            t.Phase = f.endPhase;
            f.endShown = true;
        } else {
            // Only the net movement counts, so a finger that moved away and back between frames is
            // Stationary.
            t.Phase = t.DeltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
    }

    // Has to follow the event loop, which sets the down edges it collects. A held button does not
    // count after its first frame.
    s.anyKeyDown = s.keys.AnyDown() || s.mouse.AnyDown() || s.pad.AnyDown();
    s.mousePosition = s.rawMousePosition;
    s.scroll = s.rawScroll;
    s.rawScroll = glm::vec2(0.0f);
    s.padConnected = s.rawPadConnected;
    s.axes = s.rawAxes;
}

// Pending events are discarded, not played out, so touches in progress vanish without an Ended or
// Canceled frame.
void Input::Reset() {
    State& s = S();
    s.events.clear();
    s.waiting.clear();
    s.fingers.clear();
    s.touchCount = 0;
    s.keys.Clear();
    s.mouse.Clear();
    s.pad.Clear();
    s.anyKeyDown = false;
    s.rawMousePosition = s.mousePosition = s.rawScroll = s.scroll = glm::vec2(0.0f);
    s.rawLeftHeld = false;
    s.mouseAsTouch = false;
    s.rawPadConnected = s.padConnected = false;
    s.rawAxes.fill(0.0f);
    s.axes.fill(0.0f);
    s.rumble = nullptr;
    s.screenWidth = DefaultScreenWidth;
    s.screenHeight = DefaultScreenHeight;
    s.dpi = 0.0f;
    s.safeArea = {};
}

} // namespace Engine
