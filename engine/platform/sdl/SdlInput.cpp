/*
 * Translates SDL events, one at a time, into calls on Input, and returns window-level decisions to
 * the caller as an Action instead of carrying them out. Handle does the dispatching and leans on
 * the small mapping functions, which answer "none" for whatever the engine has no name for, so
 * such events are dropped. Pointer positions depend on the sizes last passed to SetGeometry, so
 * the caller must call it again after a Resized action. Between events the class remembers the
 * fingers now down and the one open controller, whose instance id decides which controller events
 * count.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

struct KeyPair {
    SDL_Keycode Sdl;
    KeyCode Engine;
};

// Keys outside the letter, digit and function-key runs that MapKey computes. Two SDL keys may
// share one engine key, as Return and keypad Enter do, so the table has no unique reverse mapping.
constexpr KeyPair NamedKeys[] = {
    {SDLK_LEFT, KeyCode::LeftArrow},     {SDLK_RIGHT, KeyCode::RightArrow},   {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},     {SDLK_SPACE, KeyCode::Space},        {SDLK_RETURN, KeyCode::Return},
    {SDLK_KP_ENTER, KeyCode::Return},    {SDLK_ESCAPE, KeyCode::Escape},      {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},            {SDLK_DELETE, KeyCode::Delete},      {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},  {SDLK_LCTRL, KeyCode::LeftControl},  {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},       {SDLK_RALT, KeyCode::RightAlt},      {SDLK_AC_BACK, KeyCode::Back},
};

// Buttons not listed, such as the stick clicks, give nullopt and Handle ignores them.
std::optional<GamepadButton> MapButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
    }
}

std::optional<GamepadAxis> MapAxis(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return std::nullopt;
    }
}

std::optional<MouseButton> MapMouse(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

} // namespace

SdlInput::~SdlInput() {
    if (controller) SDL_GameControllerClose(controller);
}

// Does nothing when no controller is open, so Input hears of a disconnect once per opened
// controller. The id goes back to -1 along with the handle, so late events from the old device no
// longer match.
void SdlInput::CloseController() {
    if (!controller) return;
    SDL_GameControllerClose(controller);
    controller = nullptr;
    controllerId = -1;
    Input::InjectGamepadConnected(false);
}

// Sizes are raised to at least 1 because Handle divides by the window's width and height, and a
// window may report 0.
void SdlInput::SetGeometry(int ww, int wh, int pw, int ph) {
    windowWidth = std::max(ww, 1);
    windowHeight = std::max(wh, 1);
    pixelWidth = std::max(pw, 1);
    pixelHeight = std::max(ph, 1);
}

// Letters, digits and F1 to F12 are mapped by offset: SDLK_c lies 2 after SDLK_a, so it becomes
// KeyCode::A + 2. This needs KeyCode to keep each of these runs unbroken and in the same order;
// inserting a value inside one would shift the keys after it.
KeyCode SdlInput::MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    for (const KeyPair& pair : NamedKeys)
        if (pair.Sdl == key) return pair.Engine;
    return KeyCode::None;
}

// Maps SDL's finger id to a small engine id that stays the same until the finger lifts. With ids 0
// and 2 in use, a new finger gets 1. Without `create`, an unknown finger gives -1, so a move or
// lift whose press was not seen is dropped.
int SdlInput::FingerFor(SDL_FingerID finger, bool create) {
    for (const Finger& f : fingers)
        if (f.Sdl == finger) return f.Id;
    if (!create) return -1;
    // The lowest free id, so ids stay small like a phone's.
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.Id == id; })) ++id;
    fingers.push_back({finger, id});
    return id;
}

// Scales a raw axis to -1 .. 1 and removes the dead zone, for each axis separately rather than for
// the stick's overall tilt. The clamp is needed because -32768 / 32767 falls slightly below -1.
float SdlInput::StickValue(Sint16 raw, bool invert) const {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (invert) v = -v;
    const float magnitude = std::abs(v);
    if (magnitude < DeadZone) return 0.0f;
    // Stretching the remaining range makes the value start from 0 at the edge of the dead zone
    // instead of jumping to 0.1. A raw 18022 is about 0.55 and gives (0.55 - 0.1) / 0.9 = 0.5. The
    // sign comes from `v`, which is already inverted where asked.
    return std::copysign((magnitude - DeadZone) / (1.0f - DeadZone), v);
}

void SdlInput::OpenController() {
    if (controller) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller = SDL_GameControllerOpen(i);
        // A controller that fails to open is passed over for the next; if none opens, the pointer
        // stays null and a later call tries again.
        if (!controller) continue;
        // The loop index is only a position in the current device list and shifts as devices come
        // and go. Removal, axis and button events carry the instance id, so that is what is kept.
        controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        Log::Info("Game controller: {}", SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?");
        Input::InjectGamepadConnected(true);
        return;
    }
}

bool SdlInput::Rumble(float low, float high, float durationSeconds) {
    if (!controller) return false;
    // Maps 0 .. 1 to the full 16-bit range, so 0.5 becomes 32768 after rounding. Clamping first
    // keeps out-of-range strengths from wrapping in the cast.
    const auto strength = [](float s) { return static_cast<Uint16>(std::lround(std::clamp(s, 0.0f, 1.0f) * 65535.0f)); };
    const auto ms = static_cast<Uint32>(std::lround(std::max(durationSeconds, 0.0f) * 1000.0f));
    return SDL_GameControllerRumble(controller, strength(low), strength(high), ms) == 0;
}

SdlInput::Action SdlInput::Handle(const SDL_Event& e) {
    const float sx = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    // Window y runs down from the top; the engine's runs up from the bottom.
    const auto mousePixels = [&](int x, int y) {
        // The half unit aims at the middle of the window unit under the cursor. With a 540x960
        // window and a 1080x1920 drawable, the top-left (0, 0) becomes (1, 1919), and y = 959 on
        // the bottom row becomes 1.
        return glm::vec2((static_cast<float>(x) + 0.5f) * sx, static_cast<float>(pixelHeight) - (static_cast<float>(y) + 0.5f) * sy);
    };
    switch (e.type) {
    case SDL_QUIT: return Action::Quit;
    case SDL_APP_WILLENTERBACKGROUND: return Action::Pause;
    case SDL_APP_DIDENTERFOREGROUND: return Action::Resume;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Action::Quit;
        case SDL_WINDOWEVENT_MINIMIZED: return Action::Pause;
        case SDL_WINDOWEVENT_RESTORED: return Action::Resume;
        case SDL_WINDOWEVENT_FOCUS_LOST: return pauseOnFocusLoss ? Action::Pause : Action::None;
        // Tied to the same flag as losing focus: when that does not pause, regaining focus must
        // not resume a game paused for another reason.
        case SDL_WINDOWEVENT_FOCUS_GAINED: return pauseOnFocusLoss ? Action::Resume : Action::None;
        // One resize can raise both events; the caller just measures the window again, so
        // answering twice does no harm.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: return Action::Resized;
        default: return Action::None;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key keeps sending key-down events; dropping the repeats leaves Input one press
        // and one release.
        if (e.key.repeat) return Action::None;
        const KeyCode key = MapKey(e.key.keysym.sym);
        if (key != KeyCode::None) Input::InjectKey(key, e.type == SDL_KEYDOWN);
        // Escape has already been injected by now, so Input sees the key even when it also quits.
        if (key == KeyCode::Escape && e.type == SDL_KEYDOWN && quitOnEscape) return Action::Quit;
        return Action::None;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return Action::None;
        Input::InjectMouseMove(mousePixels(e.motion.x, e.motion.y));
        return Action::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return Action::None;
        if (auto button = MapMouse(e.button.button)) {
            // The move goes first so that the press or release happens at this event's own
            // position, even if no motion event came before it.
            Input::InjectMouseMove(mousePixels(e.button.x, e.button.y));
            Input::InjectMouseButton(*button, e.type == SDL_MOUSEBUTTONDOWN);
        }
        return Action::None;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return Action::None;
        Input::InjectMouseScroll({e.wheel.preciseX, e.wheel.preciseY});
        return Action::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window, so only the pixel size matters. A touch a
        // quarter of the way down a 1920-pixel drawable gets y = 0.75 * 1920 = 1440.
        const glm::vec2 position(e.tfinger.x * static_cast<float>(pixelWidth),
                                 (1.0f - e.tfinger.y) * static_cast<float>(pixelHeight));
        const int id = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return Action::None;
        if (e.type == SDL_FINGERDOWN) Input::InjectTouch(id, TouchEvent::Down, position);
        if (e.type == SDL_FINGERMOTION) Input::InjectTouch(id, TouchEvent::Move, position);
        if (e.type == SDL_FINGERUP) {
            Input::InjectTouch(id, TouchEvent::Up, position);
            // Forgotten only after the Up is injected, which frees the id for the next finger.
            fingers.erase(std::remove_if(fingers.begin(), fingers.end(),
                                         [&](const Finger& f) { return f.Sdl == e.tfinger.fingerId; }),
                          fingers.end());
        }
        return Action::None;
    }
    case SDL_CONTROLLERDEVICEADDED:
        OpenController();
        return Action::None;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller && e.cdevice.which == controllerId) {
            // Closing must come first, since OpenController returns at once while a controller is
            // held. The second call then switches to another connected controller, if there is
            // one.
            CloseController();
            OpenController();
        }
        return Action::None;
    case SDL_CONTROLLERAXISMOTION: {
        // With no controller open the id is -1, which no real device has, so this test also covers
        // that case.
        if (e.caxis.which != controllerId) return Action::None;
        const auto axis = MapAxis(e.caxis.axis);
        if (!axis) return Action::None;
        const bool trigger = *axis == GamepadAxis::LeftTrigger || *axis == GamepadAxis::RightTrigger;
        // SDL's stick y grows downwards. Full up arrives as -32768, is clamped to -1 and comes out
        // as +1. Triggers rest at 0 and skip both the inversion and the dead zone.
        const bool invert = *axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY;
        Input::InjectGamepadAxis(*axis, trigger ? std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, 0.0f, 1.0f)
                                                : StickValue(e.caxis.value, invert));
        return Action::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which != controllerId) return Action::None;
        if (auto button = MapButton(e.cbutton.button))
            Input::InjectGamepadButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return Action::None;
    default: return Action::None;
    }
}

} // namespace Engine
