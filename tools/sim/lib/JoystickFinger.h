#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Autopilot.h"

namespace Quorvane::Core {
class Joystick;
}

namespace Quorvane::Tools {

/// A finger on the game screen's real joystick, for a player that decides once per physics step
/// (the autopilot, the naive player): it turns each decision into the touches a thumb would make,
/// injected as the platform would. Steering puts the finger down and slides it sideways by as much
/// as the joystick's response needs for that value; straight on lifts it (or, right after it came
/// down, holds it at the centre until lifting can no longer be taken for a tap); a tap lifts the
/// finger and taps quickly, well inside the joystick's 0.2 s. Acts only while the game screen is
/// shown; otherwise the finger is off the screen.
class JoystickFinger : public Engine::Component, public Core::Autopilot::Hands {
public:
    /// The finger's id among the platform's touches.
    static constexpr int FingerId = 1;

    void Straight() override { wanted = 0.0f; }
    void Steer(float steering) override { wanted = steering; }
    void Tap() override { tapWanted = true; }

    /// Taps that reached the joystick as taps (tests).
    int TapsMade() const { return tapsMade; }

    void Update() override;

private:
    Core::Joystick* FindJoystick();
    /// The sideways offset from the centre, in pixels, that the joystick reads as `steering`.
    float OffsetFor(const Core::Joystick& joystick, float steering) const;
    void Down(glm::vec2 at);
    void Up();

    Engine::Ref<Core::Joystick> joystick;
    float wanted = 0.0f;
    bool tapWanted = false;
    bool down = false;
    double downAt = 0.0;
    /// Frames left of a quick tap in progress (0: none).
    int tapFrames = 0;
    glm::vec2 centre{0.0f};
    int tapsMade = 0;
};

}  // namespace Quorvane::Tools
