#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {

/// Where the finger went: a swipe to the right moves the content to the right (and so shows what
/// lies to its left).
enum class SwipeDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

const char* SwipeDirectionName(SwipeDirection direction);

/// Turns gestures into swipes with a direction, each frame while enabled:
///
/// - a drag of the first finger (or the mouse acting as one) that, when it lifts, has covered at
///   least `MinDistanceInches` at an average speed of at least `MinSpeedInchesPerSecond`: its
///   direction is the dominant axis of the whole movement. A cancelled touch is no swipe.
/// - the ← and → keys and the pad's shoulder buttons, one swipe per press: → and the right
///   shoulder ask for what lies to the right (a swipe to the left), ← and the left shoulder a
///   swipe to the right. ↑ and ↓ stay with the event system's focus.
///
/// Inches are the input's screen density (`ScreenDensity`). It reads input on its own, whatever
/// the pointer is over, so a swipe that starts on a button still pages (the event system sees a
/// drag and sends no click). While a detector with key swipes is enabled, ← and → are its own:
/// the event system moves the focus with the other keys (`ClaimsHorizontalArrows`).
class SwipeDetector : public Component {
public:
    float MinDistanceInches = 0.25f;
    float MinSpeedInchesPerSecond = 2.0f;
    /// Arrow keys and shoulder buttons raise swipes too.
    bool KeySwipes = true;

    /// Raised on the main thread, from this component's Update.
    Event<SwipeDirection> OnSwipe;

    /// Some enabled detector turns ← and → into swipes.
    static bool ClaimsHorizontalArrows();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReadFinger();
    void ReadKeys();

    bool tracking = false;
    int fingerId = 0;
    glm::vec2 startPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    double startTime = 0.0;
    bool countedAsClaim = false;
};

}  // namespace Engine
