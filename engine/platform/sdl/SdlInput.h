#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace Engine {

/// Turns SDL's events into Engine::Input's injected events: touches (SDL's normalised finger
/// positions become pixels from the bottom-left), the mouse as the first touch (mouse events SDL
/// makes up from touches are dropped, so a tap never counts twice), keys, the wheel and the first
/// game controller (axes to -1 .. 1 with y up, a small dead zone, buttons by position: A is South).
/// Window events come back as an action for the platform to apply. Main thread.
class SdlInput {
public:
    enum class Action { None, Quit, Pause, Resume, Resized };

    /// Stick values below this are 0; above it they are stretched back to 0 .. 1.
    static constexpr float DeadZone = 0.1f;

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// The window's size in SDL's coordinates and its drawable size in pixels (they differ on
    /// high-density screens). Mouse positions are scaled by their ratio.
    void SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    /// Escape asks to quit (the default on desktops).
    void SetQuitOnEscape(bool value) { quitOnEscape = value; }
    /// Losing focus pauses the game (the default; screenshots and benchmarks switch it off).
    void SetPauseOnFocusLoss(bool value) { pauseOnFocusLoss = value; }

    Action Handle(const SDL_Event& event);

    /// The engine's key for an SDL key, KeyCode::None for keys the game does not know.
    static KeyCode MapKey(SDL_Keycode key);
    /// Opens the first game controller found, if none is open yet (also done on hot-plug).
    void OpenController();
    SDL_GameController* Controller() const { return controller; }
    /// Lets go of the controller (Input hears it disconnect).
    void CloseController();
    /// Rumble on the open controller; false without one or when it cannot rumble.
    bool Rumble(float lowFrequency, float highFrequency, float durationSeconds);

private:
    int FingerFor(SDL_FingerID finger, bool create);
    float StickValue(Sint16 raw, bool invert) const;

    int windowWidth = 1, windowHeight = 1, pixelWidth = 1, pixelHeight = 1;
    bool quitOnEscape = true;
    bool pauseOnFocusLoss = true;
    struct Finger {
        SDL_FingerID Sdl;
        int Id;
    };
    std::vector<Finger> fingers;
    SDL_GameController* controller = nullptr;
    SDL_JoystickID controllerId = -1;
};

} // namespace Engine
