#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"
#include "game/core/Autopilot.h"

namespace Quorvane::Core {
class Game;
}

namespace Quorvane::Tools {

/// A new player who has not worked the game out: every half second or so a fresh random steering
/// (often none), held until the next, and never a jump. One decision per physics step of the
/// match, to the same hands as the autopilot's (the finger on the joystick). Draws from a
/// generator of its own, seeded from the process-wide one when it is set up, so a seeded run
/// repeats and the match's own draws (the bots', which a replay draws again) are left alone.
class NaivePlayer : public Engine::Component {
public:
    /// `game` and `hands` must outlive the component.
    void Setup(Core::Game& game, Core::Autopilot::Hands& hands) {
        this->game = &game;
        this->hands = &hands;
        random.Seed(Engine::Random::NextUInt64());
    }
    std::int64_t SteeringCalls() const { return steeringCalls; }
    void FixedUpdate() override;

private:
    Core::Game* game = nullptr;
    Core::Autopilot::Hands* hands = nullptr;
    int stepsToChange = 0;
    float steering = 0.0f;
    std::int64_t steeringCalls = 0;
    Engine::RandomGenerator random;
};

}  // namespace Quorvane::Tools
