#pragma once

#include "engine/math/Curve.h"
#include "engine/tasks/Routine.h"
#include "game/ui/common/ButtonClickAnimation.h"

namespace Quorvane::UI::Common {

/// A press animation whose button also bounces while idle: every `bouncePeriod` seconds it plays
/// `bounceCurve` on its own object's scale (`ViewExtensions::Bounce`). The bouncing stops while the
/// button is pressed and starts again once the release animation has ended.
class BounceButtonClickAnimation : public ButtonClickAnimation {
public:
    Engine::Curve bounceCurve;
    float bouncePeriod = 2.0f;

    void OnEnable() override;

protected:
    void StartAnimation() override;
    void EndAnimation() override;

private:
    void RestartBounce();
    Engine::Routine BounceLoop();
    Engine::RoutineHandle bounce;
};

}  // namespace Quorvane::UI::Common
