#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// Rotations as unit quaternions, with the world's conventions: left-handed, x right, y up,
/// z forward; a positive angle about an axis turns as the standard formulas (glm::angleAxis) do, so
/// a positive yaw turns forward towards right (clockwise seen from above). Angles in degrees.
/// Euler angles (x pitch, y yaw, z roll) are applied roll first, then pitch, then yaw:
/// q = qY * qX * qZ.
namespace Engine::Rotation {

glm::quat Identity();

/// The rotation that rolls by degrees.z about z, then pitches by degrees.x about x, then yaws by
/// degrees.y about y (all about the world axes).
glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float xDegrees, float yDegrees, float zDegrees);
/// The Euler angles of `q` in degrees, each in [0, 360), such that Euler(EulerAngles(q)) is q.
/// Pitch comes back in [0, 90] or [270, 360). At a pitch of +-90 degrees yaw and roll turn about
/// the same axis; the whole turn is then read as yaw, with roll 0.
glm::vec3 EulerAngles(const glm::quat& q);

/// A turn of `degrees` about `axis` (any length); a zero axis gives the identity.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

/// The rotation that turns +z to `forward` and +y as close to `up` as it can go. A zero forward
/// gives the identity; a forward parallel to `up` gives the shortest turn from +z to forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
/// The shortest rotation that turns direction `from` into direction `to` (any lengths). Opposite
/// directions give a half turn about an axis perpendicular to `from`; a zero vector, the identity.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

/// Spherical interpolation with t limited to [0, 1], along the shorter way, normalised.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
/// Normalised linear interpolation with t limited to [0, 1], along the shorter way: cheaper than
/// Slerp, not constant in speed.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
/// `from` turned towards `to` by at most `maxDegreesDelta`, never past `to`. A negative delta
/// turns away from `to`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);

/// The angle in degrees, in [0, 180], of the turn that takes a to b.
float Angle(const glm::quat& a, const glm::quat& b);
/// The opposite turn (the conjugate of the normalised quaternion).
glm::quat Inverse(const glm::quat& q);
/// `q` scaled to unit length; a zero quaternion gives the identity.
glm::quat Normalize(const glm::quat& q);

/// Where q sends +z, +x and +y.
glm::vec3 Forward(const glm::quat& q);
glm::vec3 Right(const glm::quat& q);
glm::vec3 Up(const glm::quat& q);

}  // namespace Engine::Rotation
