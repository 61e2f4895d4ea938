#include "tools/sim/lib/NaivePlayer.h"

#include "game/core/Game.h"

namespace Quorvane::Tools {

void NaivePlayer::FixedUpdate() {
    if (!game || !hands || !game->IsPlaying()) return;
    if (--stepsToChange <= 0) {
        // 0.3 to 0.9 s of one steering; a third of the time straight on.
        stepsToChange = random.Range(15, 46);
        steering = random.Value() < 0.33f ? 0.0f : random.Range(-1.0f, 1.0f);
    }
    ++steeringCalls;
    if (steering == 0.0f)
        hands->Straight();
    else
        hands->Steer(steering);
}

}  // namespace Quorvane::Tools
