#pragma once

#include <glm/glm.hpp>

/// Helpers on GLM vectors with the game's semantics: angles in degrees, degenerate inputs (zero
/// vectors, zero normals) give zero rather than NaN.
namespace Engine::Vec {

/// Below this length a vector counts as zero for normalising.
inline constexpr float NormalizeEpsilon = 1e-5f;

inline constexpr glm::vec3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 One{1.0f, 1.0f, 1.0f};
inline constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 Down{0.0f, -1.0f, 0.0f};
inline constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 Back{0.0f, 0.0f, -1.0f};

/// The unsigned angle between a and b in degrees, in [0, 180]; 0 when either is zero.
float Angle(const glm::vec3& a, const glm::vec3& b);
float Angle(const glm::vec2& a, const glm::vec2& b);
/// The angle from `from` to `to` in degrees, in [-180, 180]: positive when the turn from `from`
/// to `to` is a positive rotation about `axis` (clockwise seen from the tip of `axis`, like a
/// positive yaw seen from above): SignedAngle(forward, right, up) = +90.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

/// `v` projected onto the line along `onNormal` (any length); a zero normal gives zero.
glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
/// `v` with its component along `planeNormal` removed; a zero normal leaves `v` unchanged.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);

/// `v` scaled to length 1; a vector shorter than NormalizeEpsilon gives zero, never NaN.
glm::vec3 Normalized(const glm::vec3& v);
glm::vec2 Normalized(const glm::vec2& v);
/// `v` shortened to at most `maxLength` (a negative limit counts as 0); direction kept.
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength);

float Distance(const glm::vec3& a, const glm::vec3& b);
float Distance(const glm::vec2& a, const glm::vec2& b);
float SqrMagnitude(const glm::vec3& v);

/// a + (b - a) * t with t limited to [0, 1].
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
/// `current` moved in a straight line towards `target` by at most `maxDistanceDelta`, never past.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta);

}  // namespace Engine::Vec
