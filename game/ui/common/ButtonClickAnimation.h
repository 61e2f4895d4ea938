#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/tasks/Routine.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {
class Button;
}

namespace Quorvane::UI::Common {

/// Gives a button a press and release scale animation. Sits on the button's object and hears its
/// pointer down and up. One time cursor, `elapsedAnimation`, is shared: pressing moves it forwards
/// along `animationCurve` (elapsed seconds -> scale multiplier of the rest scale), releasing moves
/// it back to 0. A release during the press waits until the press has reached the curve's end and
/// then plays back from there; a press during a release goes forwards again from where it is.
/// A press on a button that is not interactable plays nothing, and neither does its release.
/// Disabled, the button is back at its rest scale at once.
class ButtonClickAnimation : public Engine::Component, public Engine::PointerHandler {
public:
    Engine::Curve animationCurve;
    /// The animated button; the Button on this object unless set.
    Engine::Ref<Engine::Button> button;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;

    float ElapsedAnimation() const { return elapsedAnimation; }
    bool IsAnimatingDown() const { return isAnimatingDown; }
    bool IsAnimationUpWait() const { return isAnimationUpWait; }
    glm::vec3 OriginalLocalScale() const { return originalLocalScale; }

protected:
    /// The press animation begins / the release animation has ended.
    virtual void StartAnimation() {}
    virtual void EndAnimation() {}

    glm::vec3 originalLocalScale{1.0f};

private:
    void AnimationDown();
    void AnimationUp();
    void StartRelease();
    Engine::Routine PressRoutine();
    Engine::Routine ReleaseRoutine();

    float elapsedAnimation = 0.0f;
    Engine::RoutineHandle running;
    bool isAnimatingDown = false;
    bool isAnimationUpWait = false;
};

}  // namespace Quorvane::UI::Common
