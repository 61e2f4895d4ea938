#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Quorvane::Configuration {
class GameConfig;
}
namespace Quorvane::Core {

class Game;

/// Drives the player's car the way a decent human does, through the same calls the game screen
/// makes: exactly one steering call per physics step (`TurnPlayerCar` while it steers,
/// `PlayerStopTurn` while it drives straight) and `TapOnScreen` to jump.
///
/// Every `DecisionSteps` physics steps (a human's reaction time) it looks at a handful of steering
/// choices, follows each along its arc for `LookAheadSeconds` (starting from the way the car moves
/// now, which after a knock is not where it points), and scores the floor the car would cross:
/// resting tiles are good, tiles about to sink and holes are bad, the void beyond the field is
/// worst, passing close to a rival is bad, and the middle of the field is mildly preferred. It keeps the best choice until the
/// next decision. It taps when the floor just ahead has gone and there is floor beyond to land on,
/// or when the floor under it has gone. It knows the field from the match controller, as a player
/// knows it by looking; it never reads the bots' plans. Deterministic: it draws no random numbers.
class Autopilot : public Engine::Component {
public:
    /// Where the autopilot's decisions go, once per physics step of the match: straight on, a
    /// steering (-1 .. 1, never 0) or a tap. By default the match itself, as the game screen's
    /// calls; a tool may put a finger on the real joystick instead.
    class Hands {
    public:
        virtual ~Hands() = default;
        virtual void Straight() = 0;
        virtual void Steer(float steering) = 0;
        virtual void Tap() = 0;
    };
    /// `hands` (may be null: the match) must outlive the component.
    void SetHands(Hands* value) { hands = value; }

    /// Physics steps between two decisions (0.1 s at 50 Hz).
    static constexpr int DecisionSteps = 5;
    static constexpr float LookAheadSeconds = 1.2f;

    /// `game` and `config` must outlive the component.
    void Setup(Game& game, const Configuration::GameConfig& config);

    /// Steering calls and taps sent so far (for tests and tools).
    std::int64_t SteeringCalls() const { return steeringCalls; }
    std::int64_t Taps() const { return taps; }
    float Steering() const { return steering; }
    /// Benchmarks: measure the wall time spent in the autopilot (off by default; the time never
    /// feeds back into what it does).
    void SetMeasureTime(bool value) { measureTime = value; }
    double SecondsSpent() const { return secondsSpent; }

    void FixedUpdate() override;

private:
    void Drive();
    /// What the car would meet at a floor point `secondsAhead` from now: higher is better.
    float FloorScore(float x, float z, float secondsAhead) const;
    /// The index of the tile whose hexagon holds (x, z), or -1 off the field.
    int TileAt(float x, float z) const;
    /// True when the car would find no floor at (x, z) now.
    bool IsHole(float x, float z) const;
    void Decide(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& velocity);

    Game* game = nullptr;
    const Configuration::GameConfig* config = nullptr;
    Hands* hands = nullptr;
    int stepsToDecision = 0;
    float steering = 0.0f;
    bool tapWanted = false;
    struct Rival {
        glm::vec3 position;
        glm::vec3 velocity;
    };
    /// The bots as seen at the last decision (a fixed buffer: nothing is allocated per step).
    std::array<Rival, 32> rivals{};
    std::size_t rivalCount = 0;
    bool measureTime = false;
    double secondsSpent = 0.0;
    std::int64_t steeringCalls = 0;
    std::int64_t taps = 0;
};

}  // namespace Quorvane::Core
