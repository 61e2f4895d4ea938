#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"
#include "engine/math/Rect2D.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// What a backend or a test reports about one finger.
enum class TouchEvent { Down, Move, Up, Cancel };

/// One finger on the screen as seen in the current frame.
struct Touch {
    int FingerId = 0;
    /// Pixels, x to the right and y up from the bottom-left corner of the screen.
    glm::vec2 Position{0.0f};
    /// Pixels moved since the previous frame (zero in the Began frame).
    glm::vec2 DeltaPosition{0.0f};
    TouchPhase Phase = TouchPhase::Began;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

enum class GamepadButton {
    South = 0, East, West, North, Start, Back, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

enum class GamepadAxis { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// The player's input for the current frame: touches, keys, mouse and one gamepad. Main thread.
///
/// Backends (and tests) inject raw events at any time; `BeginFrame`, called by the frame loop once
/// per frame before any game code runs, turns the events injected since the previous frame into
/// this frame's state. Nothing injected is lost: each finger, key or button shows at most one
/// transition per frame, and events beyond that wait for the next frame. So a finger put down and
/// lifted within one frame shows Began in one frame and Ended in the next, and a key pressed and
/// released within one frame is down in one frame and up in the next.
///
/// Screen positions are pixels with the origin at the bottom-left, y up (backends flip window
/// coordinates). The mouse acts as a touch (finger id -1, left button) only when
/// `SetMouseAsTouch(true)`: desktop backends switch it on, and they must not inject the mouse events
/// the platform synthesises from real touches, so that a tap never counts twice.
class Input {
public:
    static constexpr int MaxTouches = 10;
    static constexpr int MouseFingerId = -1;

    // ---- Touches. ----
    static int TouchCount();
    /// The i-th touch of this frame, in the order the fingers went down. Out of range: a default
    /// touch (and an error in the log).
    static Touch GetTouch(int index);

    // ---- Screen. ----
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int widthPixels, int heightPixels);
    /// Dots per inch; 0 when the platform does not report it.
    static float ScreenDpi();
    static void SetScreenDpi(float dotsPerInch);
    /// The part of the screen free of notches, rounded corners and system bars, in pixels from the
    /// bottom-left. The platform reports it where it knows one; otherwise (and after an empty one)
    /// it is the whole screen.
    static Rect2D SafeArea();
    static void SetSafeArea(const Rect2D& pixels);

    // ---- Keyboard. ----
    /// Held during this frame.
    static bool GetKey(KeyCode key);
    /// Went down in this frame.
    static bool GetKeyDown(KeyCode key);
    /// Went up in this frame.
    static bool GetKeyUp(KeyCode key);
    /// Some key, mouse button or gamepad button went down in this frame.
    static bool AnyKeyDown();

    // ---- Mouse. ----
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);
    /// Pixels, bottom-left origin, as of this frame.
    static glm::vec2 MousePosition();
    /// Wheel movement in this frame (y > 0: away from the user).
    static glm::vec2 MouseScrollDelta();

    // ---- Gamepad (the first connected one). ----
    static bool GamepadConnected();
    /// -1 .. 1; x > 0 right, y > 0 up (away from the player). Triggers 0 .. 1.
    static float GetGamepadAxis(GamepadAxis axis);
    static glm::vec2 GamepadLeftStick();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    /// Asks the pad to rumble (strengths 0 .. 1). Without a pad, or when the backend's handler
    /// reports failure, nothing happens: a rumble that fails is not an error.
    static void RumbleGamepad(float lowFrequency, float highFrequency, float durationSeconds);
    /// Installed by the backend; returns whether the pad accepted the rumble.
    using RumbleHandler = std::function<bool(float lowFrequency, float highFrequency, float durationSeconds)>;
    static void SetRumbleHandler(RumbleHandler handler);

    // ---- Injection (backends and tests). ----
    /// `position` in pixels, bottom-left origin. A Down for a finger that is already down moves it;
    /// Move, Up or Cancel for an unknown finger are ignored.
    static void InjectTouch(int fingerId, TouchEvent event, glm::vec2 position);
    static void InjectKey(KeyCode key, bool down);
    static void InjectMouseButton(MouseButton button, bool down);
    static void InjectMouseMove(glm::vec2 position);
    static void InjectMouseScroll(glm::vec2 delta);
    static void InjectGamepadConnected(bool connected);
    static void InjectGamepadAxis(GamepadAxis axis, float value);
    static void InjectGamepadButton(GamepadButton button, bool down);

    /// With it on, the left mouse button and mouse moves while it is held also inject touch
    /// events for finger `MouseFingerId`. Off by default.
    static void SetMouseAsTouch(bool value);
    static bool MouseAsTouch();

    /// Called by the frame loop once per frame before the game reads input.
    static void BeginFrame();
    /// Forgets every event and all state, settings included: mouse-as-touch off, no rumble handler,
    /// screen size back to 1080 x 1920 (a phone held upright), density unknown. A new Application
    /// calls it, so backends configure Input after making the Application.
    static void Reset();
};

} // namespace Engine
