/*
 * Repeats an idle bounce on a button and pauses it around the press animation, using the start and
 * end hooks of the base class.
 */
#include "game/ui/common/BounceButtonClickAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tasks/Awaitables.h"
#include "game/common/ViewExtensions.h"

namespace Quorvane::UI::Common {

void BounceButtonClickAnimation::OnEnable() { RestartBounce(); }

void BounceButtonClickAnimation::StartAnimation() { bounce.Stop(); }

void BounceButtonClickAnimation::EndAnimation() {
    // The base class also calls this hook from its OnDisable, when no new loop should begin.
    if (IsActiveAndEnabled())
        RestartBounce();
    else
        bounce.Stop();
}

void BounceButtonClickAnimation::RestartBounce() {
    bounce.Stop();
    bounce = StartRoutine(BounceLoop());
}

Engine::Routine BounceButtonClickAnimation::BounceLoop() {
    for (;;) {
        // Waiting first delays the initial bounce by one full period after each restart.
        co_await Engine::WaitSeconds(bouncePeriod);
        co_await Quorvane::Common::ViewExtensions::Bounce(GetTransform(), bounceCurve);
    }
}

}  // namespace Quorvane::UI::Common
