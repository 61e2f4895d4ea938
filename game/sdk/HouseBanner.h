#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Scene;
class Text;
}  // namespace Engine

namespace Quorvane::Sdk {

/// The house banner: a strip across the bottom of the safe area (150 canvas units high, the
/// proportion of a phone's standard banner), drawn over the game's screens and under a
/// full-screen ad, with the game's icon and a line that changes at every refresh of the banner.
/// It takes the taps that land on it, as a real banner would.
class HouseBanner : public Engine::Component {
public:
    static constexpr float HeightUnits = 150.0f;

    /// The banner of `scene`, made on the first call.
    static HouseBanner& ShowIn(Engine::Scene& scene);
    /// The banner of `scene`, or null.
    static HouseBanner* Find(const Engine::Scene& scene);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    void NextLine();

    Engine::Ref<Engine::Text> line;
    int lineIndex = 0;
    Engine::Subscription refreshes;
};

}  // namespace Quorvane::Sdk
