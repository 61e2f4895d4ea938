/*
 * Measures, projects, limits and moves GLM vectors. The vec2 and vec3 overloads of normalising,
 * clamping and moving share one template each, so a change there affects both sizes. Divisions are
 * guarded by a length test first, and no state is kept between calls.
 */
#include "engine/math/Vector.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace Engine::Vec {
namespace {

// Below this squared length a normal carries no direction. Any smaller value would underflow to a
// denormal when squared, so it is as close to zero as the division can safely go.
constexpr float TinySqrLength = std::numeric_limits<float>::min();

template <typename V>
V NormalizedImpl(const V& v) {
    const float length = glm::length(v);
    // The negated comparison sends a NaN length to zero as well.
    if (!(length > NormalizeEpsilon)) return V(0.0f);
    return v / length;
}

template <typename V>
V ClampMagnitudeImpl(const V& v, float maxLength) {
    const float limit = Mathf::Max(maxLength, 0.0f);
    const float sqrLength = glm::dot(v, v);
    // Comparing squares avoids a root for short vectors, and returns a zero vector before the
    // division. (6, 8) with a limit of 5 compares 100 with 25 and is scaled by 0.5 to (3, 4).
    if (sqrLength <= limit * limit) return v;
    return v * (limit / std::sqrt(sqrLength));
}

template <typename V>
V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = glm::dot(toTarget, toTarget);
    // Squaring drops the sign, so without the first test a delta of -5 would count as a reach of
    // 5. A negative delta instead moves away: from (0, 0) with target (3, 4), -2 gives (-1.2,
    // -1.6).
    const bool withinReach =
        maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta;
    if (sqrDistance == 0.0f || withinReach) return target;
    const float distance = std::sqrt(sqrDistance);
    return current + toTarget / distance * maxDistanceDelta;
}

}  // namespace

float Angle(const glm::vec3& a, const glm::vec3& b) {
    if (glm::dot(a, a) < TinySqrLength || glm::dot(b, b) < TinySqrLength) return 0.0f;
    // atan2 of |a x b| and a . b keeps full precision near 0 and 180 degrees, where acos does not.
    const float angle = std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
    return angle * Mathf::Rad2Deg;
}

float Angle(const glm::vec2& a, const glm::vec2& b) {
    return Angle(glm::vec3(a, 0.0f), glm::vec3(b, 0.0f));
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float angle = Angle(from, to);
    // Sign gives +1 for zero, so opposite vectors yield +180 whatever the axis. Only the axis's
    // side matters, not its length; right to forward about up gives -90.
    return angle * Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
}

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal) {
    const float sqrLength = glm::dot(onNormal, onNormal);
    if (sqrLength < TinySqrLength) return glm::vec3(0.0f);
    // Dividing by the squared length cancels the normal's own length: (2, 3, 0) onto (0, 2, 0)
    // gives 6 / 4 = 1.5, hence (0, 3, 0).
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
    return v - Project(v, planeNormal);
}

glm::vec3 Normalized(const glm::vec3& v) { return NormalizedImpl(v); }
glm::vec2 Normalized(const glm::vec2& v) { return NormalizedImpl(v); }

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    return ClampMagnitudeImpl(v, maxLength);
}
glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength) {
    return ClampMagnitudeImpl(v, maxLength);
}

float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }
float Distance(const glm::vec2& a, const glm::vec2& b) { return glm::length(a - b); }
float SqrMagnitude(const glm::vec3& v) { return glm::dot(v, v); }

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
// At t = 1 rounding can leave the result slightly off b.
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

}  // namespace Engine::Vec
