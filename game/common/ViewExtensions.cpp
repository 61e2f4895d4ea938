/*
 * Plays a scale curve on a transform frame by frame, and fits a rectangle's anchors to the usable
 * part of the screen.
 */
#include "game/common/ViewExtensions.h"

#include <glm/glm.hpp>

#include "engine/app/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Curve.h"
#include "engine/tasks/Awaitables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Quorvane::Common {

Engine::Routine ViewExtensions::Bounce(Engine::Transform& target, const Engine::Curve& curve) {
    // The target can be destroyed while the routine waits, so it is looked up through the Ref
    // after each frame.
    const Engine::Ref<Engine::Transform> ref(&target);
    const float end = curve.Length();
    float elapsed = 0.0f;
    while (elapsed <= end) {
        Engine::Transform* t = ref.Get();
        if (!t) co_return;
        t->SetLocalScale(glm::vec3(curve.Evaluate(elapsed)));
        elapsed += Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
    }
    // The loop rarely lands on the end: with a length of 0.5 and frames of 0.2 it shows 0, 0.2 and
    // 0.4, and this line sets the value at 0.5.
    if (Engine::Transform* t = ref.Get()) t->SetLocalScale(glm::vec3(curve.Evaluate(end)));
}

void ViewExtensions::ApplySafeArea(Engine::RectTransform& rect) {
    const Engine::Canvas* canvas = rect.GetCanvas();
    const Engine::Rect2D safe = canvas ? canvas->SafeArea() : Engine::Input::SafeArea();
    const glm::vec2 screen = canvas ? canvas->ScreenSize()
                                    : glm::vec2(static_cast<float>(Engine::Input::ScreenWidth()),
                                                static_cast<float>(Engine::Input::ScreenHeight()));
    // A screen without a size would make the divisions below give infinite or NaN anchors.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    rect.SetAnchorMin(glm::vec2(safe.X, safe.Y) / screen);
    rect.SetAnchorMax(glm::vec2(safe.X + safe.Width, safe.Y + safe.Height) / screen);
}

}  // namespace Quorvane::Common
