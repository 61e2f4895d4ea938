#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Engine {

class RenderWorld;

/// A directional light shining along its object's forward (+z), like the sun: same direction and
/// strength everywhere. The scene's ambient colour lives on the RenderWorld.
class Light : public Component {
public:
    const Engine::Color& Color() const { return color; }
    void SetColor(const Engine::Color& value) { color = value; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    /// Whether renderers that cast shadows drop them (soft blobs) under this light.
    bool Shadows() const { return shadows; }
    void SetShadows(bool value) { shadows = value; }
    /// The direction the light travels, in world space (unit length).
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    Engine::Color color = Engine::Color::White();
    float intensity = 1.0f;
    bool shadows = true;
    RenderWorld* world = nullptr;
    int worldSlot = -1;
};

} // namespace Engine
