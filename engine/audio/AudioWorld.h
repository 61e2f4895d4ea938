#pragma once

#include <vector>

#include "engine/core/Scene.h"

namespace Engine {

class AudioSource;

/// The scene's live audio sources (enabled, object active in the hierarchy), kept up to date by
/// the sources themselves, so an audio backend never walks the scene. Order carries no meaning.
/// Obtained with `scene.System<AudioWorld>()`; main thread only.
class AudioWorld : public SceneSystem {
public:
    explicit AudioWorld(Scene& scene);
    ~AudioWorld() override;

    const std::vector<AudioSource*>& Sources() const { return sources; }

private:
    friend class AudioSource;
    void Join(AudioSource& source);
    void Leave(AudioSource& source);

    std::vector<AudioSource*> sources;
};

} // namespace Engine
