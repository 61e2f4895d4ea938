/*
 * Scales a button along a curve on press and plays the same curve backwards on release. Both
 * routines share elapsedAnimation as their position on the curve, so either can take over midway,
 * and only one is kept running. A release that arrives during the press is remembered and starts
 * when the press finishes.
 */
#include "game/ui/common/ButtonClickAnimation.h"

#include "engine/app/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaitables.h"
#include "engine/ui/Button.h"

namespace Quorvane::UI::Common {

void ButtonClickAnimation::Awake() {
    // Every later scale is a multiple of this one, so it must be the resting scale.
    originalLocalScale = GetTransform().LocalScale();
    if (!button) button = GetComponent<Engine::Button>();
}

void ButtonClickAnimation::OnDisable() {
    // Its routines have stopped with it; the button must not stay squashed.
    GetTransform().SetLocalScale(originalLocalScale);
    isAnimationUpWait = false;
    EndAnimation();
}

void ButtonClickAnimation::OnPointerDown(const Engine::PointerEvent&) { AnimationDown(); }

void ButtonClickAnimation::OnPointerUp(const Engine::PointerEvent&) { AnimationUp(); }

void ButtonClickAnimation::AnimationDown() {
    // Set before the interactable check, so after a press on a non-interactable button the
    // pointer-up only records itself and starts no release.
    isAnimatingDown = true;
    isAnimationUpWait = false;
    Engine::Button* b = button.Get();
    if (!b || !b->IsInteractable()) return;
    running.Stop();
    running = StartRoutine(PressRoutine());
}

void ButtonClickAnimation::AnimationUp() {
    if (isAnimatingDown) {
        isAnimationUpWait = true;
        return;
    }
    StartRelease();
}

void ButtonClickAnimation::StartRelease() {
    running.Stop();
    running = StartRoutine(ReleaseRoutine());
}

Engine::Routine ButtonClickAnimation::PressRoutine() {
    StartAnimation();
    const float end = animationCurve.Length();
    // Not reset: a press that interrupts a release goes on from where the release was.
    while (elapsedAnimation < end) {
        GetTransform().SetLocalScale(originalLocalScale * animationCurve.Evaluate(elapsedAnimation));
        elapsedAnimation += Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
    }
    // Frame steps can overshoot the end, so the last pose is written exactly.
    GetTransform().SetLocalScale(originalLocalScale * animationCurve.Evaluate(end));
    isAnimatingDown = false;
    // This routine ends here, so the release takes over without stopping it.
    if (isAnimationUpWait) running = StartRoutine(ReleaseRoutine());
}

Engine::Routine ButtonClickAnimation::ReleaseRoutine() {
    // From 0.2 with 0.08-second frames, the positions drawn are 0.2, 0.12 and 0.04; the next value
    // is negative and ends the loop.
    while (elapsedAnimation > 0.0f) {
        GetTransform().SetLocalScale(originalLocalScale * animationCurve.Evaluate(elapsedAnimation));
        elapsedAnimation -= Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
    }
    // The resting pose comes from the first key's time; the count check avoids calling front on an
    // empty key list.
    const float first = animationCurve.KeyCount() > 0 ? animationCurve.Keys().front().time : 0.0f;
    GetTransform().SetLocalScale(originalLocalScale * animationCurve.Evaluate(first));
    EndAnimation();
}

}  // namespace Quorvane::UI::Common
