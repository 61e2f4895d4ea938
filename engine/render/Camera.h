#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Ray.h"

namespace Engine {

class RenderWorld;

enum class CameraClear { SolidColor, DepthOnly, Nothing };

/// Looks along its object's forward (+z) with its up (+y). Matrices are left-handed, like the
/// world: the view matrix is glm::lookAtLH, the projection glm::perspectiveLH_NO (or orthoLH_NO),
/// which maps depth to -1..1 as GL and GLES expect.
///
/// Screen points are pixels from the bottom-left corner, y up (as Input reports touches), for a
/// viewport of the given size.
class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfViewDegrees; }
    void SetFieldOfView(float degrees) { fieldOfViewDegrees = degrees; }
    float NearClipPlane() const { return nearClip; }
    void SetNearClipPlane(float distance) { nearClip = distance; }
    float FarClipPlane() const { return farClip; }
    void SetFarClipPlane(float distance) { farClip = distance; }

    CameraClear ClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClear value) { clearFlags = value; }
    const Color& ClearColor() const { return clearColor; }
    void SetClearColor(const Color& value) { clearColor = value; }

    /// Cameras draw in increasing depth; the highest one is the main camera.
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }

    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    /// Half the view's height in world units, when orthographic.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }

    /// Bit n set: objects on layer n are drawn.
    std::uint32_t CullingMask() const { return cullingMask; }
    void SetCullingMask(std::uint32_t value) { cullingMask = value; }

    glm::mat4 ViewMatrix() const;
    /// `aspect` is width / height (a non-positive one counts as 1).
    glm::mat4 ProjectionMatrix(float aspect) const;

    /// x, y in pixels; z the distance in front of the camera in world units (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, int viewportWidth, int viewportHeight) const;
    /// The point `screen.z` world units in front of the camera under the pixel (screen.x, screen.y).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, int viewportWidth, int viewportHeight) const;
    /// From the near plane through the pixel, direction of unit length.
    Ray ScreenPointToRay(const glm::vec2& screen, int viewportWidth, int viewportHeight) const;

    /// The enabled camera with the highest depth in the current scene; nullptr when there is none.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    float fieldOfViewDegrees = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    CameraClear clearFlags = CameraClear::SolidColor;
    Color clearColor{0.19f, 0.3f, 0.47f, 1.0f};
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    std::uint32_t cullingMask = 0xffffffffu;
    RenderWorld* world = nullptr;
    int worldSlot = -1;
};

} // namespace Engine
