#pragma once

#include "engine/core/Component.h"

namespace Quorvane::Sdk {

/// Our stand-in for the attribution SDK: a scene object that starts tracking installs when it is
/// first activated. The session keeps it inactive until the ad service has initialised.
class AttributionSdk : public Engine::Component {
public:
    /// It was activated (once per process at most counts as the start).
    bool Started() const { return started; }
    void OnEnable() override;

private:
    bool started = false;
};

}  // namespace Quorvane::Sdk
