#include "game/core/Autopilot.h"

#include <array>
#include <chrono>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/physics/Rigidbody.h"
#include "game/configuration/GameConfig.h"
#include "game/core/BotCar.h"
#include "game/core/Car.h"
#include "game/core/Game.h"
#include "game/core/Hexagon.h"

namespace Quorvane::Core {

namespace {

/// The steering values it chooses from.
constexpr std::array<float, 7> Choices = {-1.0f, -0.6f, -0.3f, 0.0f, 0.3f, 0.6f, 1.0f};
/// Seconds between two floor samples along a predicted arc.
constexpr float SampleSeconds = 0.1f;
/// The texture offset at which a colouring tile starts to sink.
constexpr float ColoredOffset = 0.1f;

constexpr float VoidScore = -12.0f;
constexpr float HoleScore = -6.0f;
constexpr float SinkingSoonScore = -3.0f;
constexpr float RestingScore = 1.0f;
constexpr float ColoringScore = 0.4f;
constexpr float RivalScore = -2.0f;
/// Closer than this to a rival (centre to centre) counts as a likely knock.
constexpr float CloseToRivalUnits = 1.6f;
/// How far ahead rivals are watched: beyond that their moves are guesses.
constexpr float RivalHorizonSeconds = 0.6f;
/// Seconds until the grip has turned the car's motion to where it points.
constexpr float GripSeconds = 0.4f;

}  // namespace

void Autopilot::Setup(Game& playedGame, const Configuration::GameConfig& gameConfig) {
    game = &playedGame;
    config = &gameConfig;
}

void Autopilot::FixedUpdate() {
    if (!measureTime) {
        Drive();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    Drive();
    secondsSpent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Autopilot::Drive() {
    if (!game || !config || !game->IsPlaying()) {
        stepsToDecision = 0;
        return;
    }
    const Engine::Transform* car = game->PlayerTransform();
    if (!car) return;
    const Car* playerCar = game->PlayerCar();
    const Engine::Rigidbody* body = playerCar ? playerCar->RigidBody() : nullptr;
    if (--stepsToDecision <= 0) {
        stepsToDecision = DecisionSteps;
        Decide(car->Position(), car->Forward(), body ? body->Velocity() : car->Forward() * config->MaxVelocity());
    }

    // One steering call per physics step, as the game screen sends.
    if (hands) {
        if (steering == 0.0f)
            hands->Straight();
        else
            hands->Steer(steering);
    } else if (steering == 0.0f) {
        game->PlayerStopTurn();
    } else {
        game->TurnPlayerCar(steering);
    }
    ++steeringCalls;
    if (tapWanted) {
        if (hands)
            hands->Tap();
        else
            game->TapOnScreen();
        ++taps;
        tapWanted = false;
    }
}

void Autopilot::Decide(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& velocity) {
    // The car's turn rate at full steering, in radians per second.
    const float turnRate = config->Yaw() * Engine::Mathf::Deg2Rad / Engine::Time::FixedDeltaTime();
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    // Predict with at least a walking pace, so that a car that stands still still looks ahead.
    const float pace = Engine::Mathf::Max(speed, 0.5f * config->MaxVelocity());
    const float heading = std::atan2(forward.x, forward.z);
    const float centreScale = 1.0f / Engine::Mathf::Max(1.0f, config->HexagonRadius() * static_cast<float>(config->FieldSize()));
    const float closeSqr = CloseToRivalUnits * CloseToRivalUnits;

    // Where the rivals are heading, as a player sees them move.
    rivalCount = 0;
    for (const auto& bot : game->Bots()) {
        const BotCar* b = bot.Get();
        if (!b || rivalCount >= rivals.size()) continue;
        const Engine::Rigidbody* body = b->RigidBody();
        rivals[rivalCount++] = {b->GetTransform().Position(), body ? body->Velocity() : glm::vec3(0.0f)};
    }

    float bestScore = -1e30f;
    float best = steering;
    for (float choice : Choices) {
        float x = position.x;
        float z = position.z;
        float angle = heading;
        float score = 0.0f;
        for (float t = SampleSeconds; t <= LookAheadSeconds + 1e-4f; t += SampleSeconds) {
            // Steering eases in: the car reaches its full turn rate over the first few tenths, and
            // until the grip has turned it the car keeps going the way it moves now (after a knock
            // that is not where it points).
            const float easing = Engine::Mathf::Min(1.0f, t / 0.3f);
            angle += choice * turnRate * easing * SampleSeconds;
            const float grip = Engine::Mathf::Min(1.0f, t / GripSeconds);
            x += ((1.0f - grip) * velocity.x + grip * std::sin(angle) * pace) * SampleSeconds;
            z += ((1.0f - grip) * velocity.z + grip * std::cos(angle) * pace) * SampleSeconds;
            // Near floor matters most: it is certain and it comes first.
            const float weight = 1.0f / (1.0f + 2.0f * t);
            score += FloorScore(x, z, t) * weight;
            // Keep clear of rivals in the next moments: a knock near a hole or the edge ends a match.
            if (t <= RivalHorizonSeconds)
                for (std::size_t r = 0; r < rivalCount; ++r) {
                    const float rx = rivals[r].position.x + rivals[r].velocity.x * t - x;
                    const float rz = rivals[r].position.z + rivals[r].velocity.z * t - z;
                    if (rx * rx + rz * rz < closeSqr) score += RivalScore * weight;
                }
        }
        // Stay towards the middle, where the floor lasts longest and no edge is near.
        score -= 0.6f * std::sqrt(x * x + z * z) * centreScale;
        // Steady hands: a small bonus for keeping the current choice, none for wobbling.
        if (choice == steering) score += 0.15f;
        score -= 0.05f * std::fabs(choice);
        if (score > bestScore) {
            bestScore = score;
            best = choice;
        }
    }
    steering = best;

    // Jump when the floor right ahead has gone and there is floor to land on beyond it, or when
    // the floor under the car has gone.
    const float ahead = pace * 0.25f;
    const float beyond = pace * 0.7f;
    const float fx = speed > 0.5f ? velocity.x / speed : std::sin(heading);
    const float fz = speed > 0.5f ? velocity.z / speed : std::cos(heading);
    const bool holeUnder = IsHole(position.x, position.z);
    const bool holeAhead = IsHole(position.x + fx * ahead, position.z + fz * ahead);
    const bool floorBeyond = !IsHole(position.x + fx * beyond, position.z + fz * beyond);
    const bool nearFloorHeight = position.y < config->FieldHeight() + 0.5f;
    if (nearFloorHeight && (holeUnder || (holeAhead && floorBeyond))) tapWanted = true;
}

float Autopilot::FloorScore(float x, float z, float secondsAhead) const {
    const int index = TileAt(x, z);
    if (index < 0) return VoidScore;
    Hexagon* tile = game->Field().HexagonAt(static_cast<std::size_t>(index));
    if (!tile) return HoleScore;
    switch (tile->State) {
    case HexagonState::Default: return RestingScore;
    case HexagonState::Coloring: {
        // It sinks once its texture has scrolled down to the floor of the colour change.
        const float offset = tile->Material().MainTextureOffset().y;
        const float speed = Engine::Mathf::Max(config->ColoringSpeed(), 1e-3f);
        const float secondsLeft = (offset - ColoredOffset) / speed;
        return secondsAhead < secondsLeft ? ColoringScore : SinkingSoonScore;
    }
    case HexagonState::Lift: {
        const float y = tile->GetTransform().Position().y;
        const float secondsToTop = (config->FieldHeight() - y) / Engine::Mathf::Max(config->DropLiftSpeed(), 1e-3f);
        return secondsToTop < secondsAhead ? ColoringScore : HoleScore;
    }
    case HexagonState::Drop:
    case HexagonState::Hidden: return HoleScore;
    }
    return HoleScore;
}

bool Autopilot::IsHole(float x, float z) const {
    const int index = TileAt(x, z);
    if (index < 0) return true;
    const Hexagon* tile = game->Field().HexagonAt(static_cast<std::size_t>(index));
    if (!tile) return true;
    switch (tile->State) {
    case HexagonState::Default:
    case HexagonState::Coloring: return false;
    case HexagonState::Drop:
    case HexagonState::Lift: return tile->GetTransform().Position().y < config->FieldHeight() - 0.5f;
    case HexagonState::Hidden: return true;
    }
    return true;
}

int Autopilot::TileAt(float x, float z) const {
    // The field's layout: rows along z, 1.5 R apart, from z = R + 1.5 R a; tiles along x, W apart,
    // from x = W a, odd rows shifted by W / 2, with a = -(N / 2).
    const int n = config->FieldSize();
    const float r = config->HexagonRadius();
    const float w = config->HexagonWidth();
    const float a = static_cast<float>(-(n / 2));
    const float rowPitch = 1.5f * r;
    const float rowGuess = (z - (r + rowPitch * a)) / rowPitch;
    const int firstRow = static_cast<int>(std::floor(rowGuess)) - 1;

    int bestIndex = -1;
    float bestDistanceSqr = r * r;  // a point farther than a corner from every centre is off the field
    for (int i = firstRow; i <= firstRow + 3; ++i) {
        if (i < 0 || i >= n) continue;
        const float rowZ = r + rowPitch * (a + static_cast<float>(i));
        const float rowX = w * a + (i % 2 == 0 ? 0.0f : w / 2.0f);
        const int j = static_cast<int>(std::lround((x - rowX) / w));
        for (int jj = j - 1; jj <= j + 1; ++jj) {
            if (jj < 0 || jj >= n) continue;
            const float dx = x - (rowX + w * static_cast<float>(jj));
            const float dz = z - rowZ;
            const float d = dx * dx + dz * dz;
            if (d < bestDistanceSqr) {
                bestDistanceSqr = d;
                bestIndex = i * n + jj;
            }
        }
    }
    return bestIndex;
}

}  // namespace Quorvane::Core
