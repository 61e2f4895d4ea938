#pragma once

#include <string_view>

namespace Engine {

class Scene;

/// What turns the scene's audio sources into sound: a device backend, a capture for tests, or
/// nothing. The frame loop's platform calls `Update` once per frame, after the game's hooks.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Opens the output. False when it cannot: the caller then runs with NullAudioBackend, and the
    /// game runs the same, silent.
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    /// Reads the scene's live sources (its AudioWorld) and mixes or submits `realDeltaSeconds` of
    /// sound. Playback positions are the sources' own business (they advance in Update).
    virtual void Update(Scene& scene, float realDeltaSeconds) = 0;
    virtual std::string_view Name() const = 0;
};

/// Hears nothing and consumes nothing: headless runs. Sources still advance and end on time.
class NullAudioBackend final : public AudioBackend {
public:
    bool Init() override { return true; }
    void Shutdown() override {}
    void Update(Scene& scene, float realDeltaSeconds) override {
        (void)scene;
        (void)realDeltaSeconds;
    }
    std::string_view Name() const override { return "null"; }
};

} // namespace Engine
