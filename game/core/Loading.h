#pragma once

#include "engine/core/Component.h"

namespace Quorvane::Core {

/// The one component of the app's first scene: on its first frame it starts the connectivity
/// check's periodic worker (the first scene has loaded) and loads "MainScene" in place of its own
/// scene, which happens at the end of that frame.
class Loading : public Engine::Component {
public:
    static constexpr const char* MainSceneName = "MainScene";
    void Start() override;
};

}  // namespace Quorvane::Core
