/*
 * Builds the view and projection matrices of a camera that circles its target by pitch and
 * distance.
 */
#include "engine/ui/ModelView.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 ModelView::ViewMatrix() const {
    const float p = glm::radians(pitch);
    // At pitch 0 the eye lies straight behind the target on -z; a positive pitch raises it.
    const glm::vec3 eye = target + glm::vec3(0.0f, std::sin(p), -std::cos(p)) * distance;
    return glm::lookAtLH(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::mat4 ModelView::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, 0.05f, 200.0f);
}

} // namespace Engine
