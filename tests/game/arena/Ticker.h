#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Quorvane::Testing {

/// Runs callbacks from the frame loop the way the session controller ticks the match: `OnUpdate`
/// every frame, `OnFixedUpdate` every physics step.
class Ticker : public Engine::Component {
public:
    std::function<void()> OnUpdate;
    std::function<void()> OnFixedUpdate;

    void Update() override {
        if (OnUpdate) OnUpdate();
    }
    void FixedUpdate() override {
        if (OnFixedUpdate) OnFixedUpdate();
    }
};

}  // namespace Quorvane::Testing
