#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Layers.h"
#include "engine/render/Color.h"

namespace Engine {

/// 3D models inside the user interface (the store's cars in their cells): the descendants of
/// this object on the "UI" layer are drawn by the canvas, in this object's rect, over the widgets
/// drawn before it and under those drawn after it, clipped by the masks above it.
///
/// The models are placed in this object's own space (metres, its Transform's children as
/// usual); a perspective camera of the view looks at `Target` from `Distance` metres, raised by
/// `Pitch` degrees, with a vertical field of view of `FieldOfView` degrees over the rect's
/// height. The scene's own cameras leave the "UI" layer out.
class ModelView : public Component {
public:
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    float Distance() const { return distance; }
    void SetDistance(float metres) { distance = metres; }
    float Pitch() const { return pitch; }
    void SetPitch(float degrees) { pitch = degrees; }
    glm::vec3 Target() const { return target; }
    void SetTarget(const glm::vec3& local) { target = local; }
    /// Light from this direction (in the view's space, towards the models) and the ambient part.
    glm::vec3 LightDirection() const { return lightDirection; }
    void SetLightDirection(const glm::vec3& value) { lightDirection = value; }
    const Color& Ambient() const { return ambient; }
    void SetAmbient(const Color& value) { ambient = value; }
    /// Layers drawn (the "UI" layer by default).
    std::uint32_t CullingMask() const { return cullingMask; }
    void SetCullingMask(std::uint32_t value) { cullingMask = value; }

    /// Tells the rects that the toolkit's parts on this object changed.
    void Awake() override { RectTransform::InvalidateParts(); }
    void OnDestroy() override { RectTransform::InvalidateParts(); }

    /// The camera's view and projection for a viewport of `aspect` (width / height); left-handed
    /// like every camera, looking along the view's +z.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;

private:
    float fieldOfView = 30.0f;
    float distance = 6.0f;
    float pitch = 20.0f;
    glm::vec3 target{0.0f};
    glm::vec3 lightDirection{0.4f, -0.8f, 0.45f};
    Color ambient{0.55f, 0.55f, 0.6f, 1.0f};
    std::uint32_t cullingMask = Layers::MaskOf(Layers::UI);
};

} // namespace Engine
