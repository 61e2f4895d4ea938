#pragma once

#include <cstddef>
#include <functional>

namespace Quorvane::Sdk {

/// Our stand-in for the social-platform SDK: it initialises (on the next frame, or never when
/// told to fail), records app activations, and lets tests play the moment its own screens cover
/// and uncover the game. Main thread only.
class SocialSdk {
public:
    using InitCallback = std::function<void()>;
    /// Called with false when the SDK's screens hide the game, true when the game shows again.
    using HideCallback = std::function<void(bool isGameShown)>;

    static SocialSdk& Instance();

    /// Initialisation ends without the SDK being initialised (the callback still runs).
    void SetInitializationFails(bool value) { initializationFails = value; }
    void Reset();

    bool IsInitialized() const { return initialized; }
    /// Starts initialisation; `onInitComplete` (may be empty) runs from the frame loop when it
    /// ends. `onHideGame` (may be empty) is kept for the SDK's screens.
    void Init(InitCallback onInitComplete, HideCallback onHideGame);
    /// Reports that the app was opened or came back to the foreground. Ignored (with a warning)
    /// before initialisation.
    void ActivateApp();

    std::size_t ActivationCount() const { return activations; }
    std::size_t InitCount() const { return inits; }
    /// Plays the SDK's screens covering (false) or uncovering (true) the game.
    void SimulateHideGame(bool isGameShown);

private:
    SocialSdk() = default;

    bool initializationFails = false;
    bool initialized = false;
    std::size_t activations = 0;
    std::size_t inits = 0;
    std::size_t generation = 1;
    HideCallback hideCallback;
};

}  // namespace Quorvane::Sdk
