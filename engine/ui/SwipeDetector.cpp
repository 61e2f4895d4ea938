/*
 * Polls touch and key input each Update and raises OnSwipe. A drag is followed from its Began to
 * its Ended and judged only then, while a key press raises at once and keeps no state. Enabled
 * detectors share one count of arrow claims, raised in OnEnable and lowered in OnDisable.
 */
#include "engine/ui/SwipeDetector.h"

#include <cmath>

#include "engine/app/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/ScreenDensity.h"

namespace Engine {

namespace {

int horizontalArrowClaims = 0;

}  // namespace

const char* SwipeDirectionName(SwipeDirection direction) {
    switch (direction) {
    case SwipeDirection::Left: return "Left";
    case SwipeDirection::Right: return "Right";
    case SwipeDirection::Up: return "Up";
    case SwipeDirection::Down: return "Down";
    }
    return "?";
}

bool SwipeDetector::ClaimsHorizontalArrows() { return horizontalArrowClaims > 0; }

void SwipeDetector::OnEnable() {
    tracking = false;
    // The flag records what this detector added, so OnDisable takes back exactly that even if
    // KeySwipes changed in between.
    if (KeySwipes && !countedAsClaim) {
        ++horizontalArrowClaims;
        countedAsClaim = true;
    }
}

void SwipeDetector::OnDisable() {
    tracking = false;
    if (countedAsClaim) {
        --horizontalArrowClaims;
        countedAsClaim = false;
    }
}

void SwipeDetector::Update() {
    ReadFinger();
    if (KeySwipes) ReadKeys();
}

void SwipeDetector::ReadFinger() {
    if (Input::TouchCount() == 0) {
        tracking = false;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    // Game time would stand still with the game paused; a swipe is the player's own hand.
    const double now = Time::RealTime();
    if (touch.Phase == TouchPhase::Began) {
        tracking = true;
        fingerId = touch.FingerId;
        startPosition = lastPosition = touch.Position;
        startTime = now;
        return;
    }
    // A different finger at index 0, or a touch whose Began was not seen, ends the drag until the
    // next Began.
    if (!tracking || touch.FingerId != fingerId) {
        tracking = false;
        return;
    }
    lastPosition = touch.Position;
    if (touch.Phase == TouchPhase::Canceled) {
        tracking = false;
        return;
    }
    if (touch.Phase != TouchPhase::Ended) return;
    tracking = false;

    const glm::vec2 moved = touch.Position - startPosition;
    const float distance = glm::length(moved);
    const float ppi = ScreenDensity::PixelsPerInch();
    // A swipe made within one frame still took that frame.
    const double seconds = std::max(now - startTime, static_cast<double>(Time::UnscaledDeltaTime()));
    const float speed = seconds > 0.0 ? static_cast<float>(distance / seconds) : 0.0f;
    // At 160 pixels per inch the default limits are 40 pixels and 320 pixels a second: 60 pixels
    // in 0.1 s (600) passes, in 0.3 s (200) does not.
    if (distance < MinDistanceInches * ppi || speed < MinSpeedInchesPerSecond * ppi) return;
    SwipeDirection direction;
    // A tie counts as horizontal: (30, -30) gives Right.
    if (std::abs(moved.x) >= std::abs(moved.y))
        direction = moved.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    else
        direction = moved.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    OnSwipe.Raise(direction);
}

void SwipeDetector::ReadKeys() {
    const bool pad = Input::GamepadConnected();
    // An arrow and its shoulder button pressed in the same frame raise one swipe, not two.
    if (Input::GetKeyDown(KeyCode::RightArrow) || (pad && Input::GetGamepadButtonDown(GamepadButton::RightShoulder)))
        OnSwipe.Raise(SwipeDirection::Left);
    if (Input::GetKeyDown(KeyCode::LeftArrow) || (pad && Input::GetGamepadButtonDown(GamepadButton::LeftShoulder)))
        OnSwipe.Raise(SwipeDirection::Right);
}

}  // namespace Engine
