#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Quorvane::Content {

/// The light and air of a level's scenery: on the scenery's root, it gives the scene its ambient
/// light, fog, sky (the main camera's clear colour is the zenith, the fog colour the horizon) and
/// the sun's colour when the scenery comes into the scene, so that each level block has its own
/// mood. The last scenery enabled wins; nothing is put back when it goes.
class Atmosphere : public Engine::Component {
public:
    Engine::Color ambient{0.5f, 0.53f, 0.62f, 1.0f};
    Engine::Color fogColor{0.8f, 0.9f, 1.0f, 1.0f};
    float fogStartDistance = 45.0f;
    float fogEndDistance = 150.0f;
    Engine::Color skyZenith{0.34f, 0.66f, 0.96f, 1.0f};
    Engine::Color sunColor{1.0f, 0.97f, 0.9f, 1.0f};
    float sunIntensity = 1.0f;

    /// Gives the scene this look now (the camera too, when there is one).
    void Apply();

    void OnEnable() override;
    /// Again once everything of the first frame exists: a camera made after the scenery gets
    /// its sky too.
    void Start() override;
};

}  // namespace Quorvane::Content
