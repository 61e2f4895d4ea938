#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Quorvane::App {

/// The autopilot's finger on the screens: it taps the real buttons a player would, through the
/// same touches, so that `--autopilot`, pictures and measurements play whole sessions. On the
/// menu it taps play; in the tutorial next, then the screen; on the final screen, after
/// `ResultSeconds`, skip (or continue); on the no-connection popup, reconnect.
class AutopilotTaps : public Engine::Component {
public:
    /// How long the menu and the result stand before the autopilot taps on.
    float MenuSeconds = 0.5f;
    float ResultSeconds = 4.0f;

    void Update() override;

private:
    /// Starts a tap on the named button if a player could press it now.
    bool TapButton(const char* name);

    std::string shown;
    float shownFor = 0.0f;
    /// Frames left of the tap in progress (0: none); where it is.
    int tapFrames = 0;
    glm::vec2 tapAt{0.0f};
};

}  // namespace Quorvane::App
