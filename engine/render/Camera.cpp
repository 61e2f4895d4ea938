/*
 * Builds a camera's matrices from its transform and lens settings, and converts between world
 * points, pixels and rays. WorldToScreenPoint goes forward through view and projection;
 * ScreenPointToRay runs the inverse of the same product, and ScreenToWorldPoint walks along that
 * ray. Enabling enters the camera in its scene's RenderWorld, which Main asks for the main camera.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"

namespace Engine {
namespace {

float Aspect(int width, int height) {
    return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

/// Pixel to normalised device coordinates (-1..1 on both axes).
glm::vec2 ToNdc(const glm::vec2& screen, int width, int height) {
    // An empty viewport counts as one pixel, which avoids dividing by zero. In an 800-pixel width,
    // x = 200 gives 0.25 * 2 - 1 = -0.5.
    const float w = width > 0 ? static_cast<float>(width) : 1.0f;
    const float h = height > 0 ? static_cast<float>(height) : 1.0f;
    return {screen.x / w * 2.0f - 1.0f, screen.y / h * 2.0f - 1.0f};
}

} // namespace

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (aspect <= 0.0f) aspect = 1.0f;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(fieldOfViewDegrees * Mathf::Deg2Rad, aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int viewportWidth, int viewportHeight) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(Aspect(viewportWidth, viewportHeight)) * view;
    // On the camera plane itself the point has no screen position; keep the numbers finite.
    const float w = glm::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    // Undoes ToNdc for x and y: -0.5 in an 800-pixel width gives 0.25 * 800 = 200. The depth comes
    // from view space because clip depth is not in world units.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(viewportWidth),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(viewportHeight), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, int viewportWidth, int viewportHeight) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screen), viewportWidth, viewportHeight);
    const glm::vec3 forward = GetTransform().Forward();
    const glm::vec3 eye = GetTransform().Position();
    // Walk along the ray until the point is screen.z in front of the camera plane.
    const float along = glm::dot(ray.Direction, forward);
    // The ray starts on the near plane, not at the eye, so the depth already covered is subtracted
    // below. With nearClip 0.3 and screen.z 10, the centre ray travels 9.7; a ray with along = 0.5
    // needs 19.4.
    const float startDepth = glm::dot(ray.Origin - eye, forward);
    if (glm::abs(along) < 1e-8f) return ray.Origin;
    return ray.GetPoint((screen.z - startDepth) / along);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, int viewportWidth, int viewportHeight) const {
    const glm::mat4 inverse =
        glm::inverse(ProjectionMatrix(Aspect(viewportWidth, viewportHeight)) * ViewMatrix());
    const glm::vec2 ndc = ToNdc(screen, viewportWidth, viewportHeight);
    // Unprojects the pixel at both ends of the -1..1 depth range. Dividing by w must come before
    // the subtraction, since a perspective inverse leaves each point with its own w.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const glm::vec3 direction = glm::vec3(farPoint - nearPoint);
    const float length = glm::length(direction);
    return {glm::vec3(nearPoint), length > 0.0f ? direction / length : GetTransform().Forward()};
}

Camera* Camera::Main() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    const RenderWorld* w = scene->FindSystem<RenderWorld>();
    return w ? w->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    world = &GetScene().System<RenderWorld>();
    world->Join(world->cameras, *this, worldSlot);
}

void Camera::OnDisable() {
    if (world) world->Leave(world->cameras, worldSlot);
}

} // namespace Engine
