#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Quorvane::Core {

/// The on-screen band that shows the steering joystick's full travel while debugging: a
/// rectangle in screen pixels, anchored at the bottom-left corner of the screen, with a tint.
/// Plain data on the "Joystick debug" overlay object; the overlay layer draws it.
class JoystickDebugBand : public Engine::Component {
public:
    /// Pixels from the bottom-left corner of the screen to the band's anchor point.
    glm::vec2 Position{0.0f};
    /// Width and height in pixels.
    glm::vec2 Size{0.0f};
    Engine::Color Tint = Engine::Color::White();
};

}  // namespace Quorvane::Core
