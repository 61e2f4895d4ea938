#pragma once

#include "engine/core/Component.h"

namespace Quorvane::AnalyticsSystems {

/// Starts the social-platform SDK when the main scene is built and reports an app activation to
/// it then and on every return from the background. While the SDK's own screens cover the game,
/// the game clock stands still.
class SocialSdkManager : public Engine::Component {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    static void InitCallback();
    static void OnHideGame(bool isGameShown);
};

}  // namespace Quorvane::AnalyticsSystems
