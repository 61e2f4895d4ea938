#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace Quorvane::Core {
class Game;
}

namespace Quorvane::Tools {

/// A new player who has not worked the game out: every half second or so a fresh random steering
/// (often none), held until the next, and never a jump. Steers through the same calls as the game
/// screen, one per physics step of the match. Draws from the process-wide generator, so a seeded
/// run repeats.
class NaivePlayer : public Engine::Component {
public:
    /// `game` must outlive the component.
    void Setup(Core::Game& game) { this->game = &game; }
    std::int64_t SteeringCalls() const { return steeringCalls; }
    void FixedUpdate() override;

private:
    Core::Game* game = nullptr;
    int stepsToChange = 0;
    float steering = 0.0f;
    std::int64_t steeringCalls = 0;
};

}  // namespace Quorvane::Tools
