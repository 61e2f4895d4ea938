#include "tools/sim/lib/NaivePlayer.h"

#include "engine/math/Random.h"
#include "game/core/Game.h"

namespace Quorvane::Tools {

void NaivePlayer::FixedUpdate() {
    if (!game || !hands || !game->IsPlaying()) return;
    if (--stepsToChange <= 0) {
        // 0.3 to 0.9 s of one steering; a third of the time straight on.
        stepsToChange = Engine::Random::Range(15, 46);
        steering = Engine::Random::Value() < 0.33f ? 0.0f : Engine::Random::Range(-1.0f, 1.0f);
    }
    ++steeringCalls;
    if (steering == 0.0f)
        hands->Straight();
    else
        hands->Steer(steering);
}

}  // namespace Quorvane::Tools
