#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/math/Rect2D.h"

namespace Quorvane::UI {

/// Keeps its object's rectangle on the device's safe area (`ViewExtensions::ApplySafeArea`), and
/// fits it again whenever the screen or its safe area changes (a window resized, a phone turned).
class SafeAreaFitter : public Engine::Component {
public:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Fit();

    glm::vec2 fittedScreen{-1.0f};
    Engine::Rect2D fittedArea{};
};

}  // namespace Quorvane::UI
