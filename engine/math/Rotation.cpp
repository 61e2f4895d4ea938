/*
 * Builds, blends and measures rotations held as unit quaternions. Blending, measuring and angle
 * extraction first pass their inputs through Normalize, which turns unusable values into the
 * identity; the blends then flip one end with ShortestTowards. RotateTowards combines Angle with
 * SlerpUnclamped, and LookRotation falls back on FromToRotation when `up` gives no sideways
 * direction. No state is kept between calls.
 */
#include "engine/math/Rotation.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine::Rotation {
namespace {

constexpr glm::vec3 AxisX{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 AxisY{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 AxisZ{0.0f, 0.0f, 1.0f};

// Directions shorter than this carry no usable direction.
constexpr float TinyLength = 1e-6f;

// fmod keeps the sign of its input, so -10 stays -10 and is lifted to 350, while 370 gives 10.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const auto result = static_cast<float>(wrapped);
    // A value a hair below 360 rounds up to 360 as a float; keep the half-open range.
    return result >= 360.0f ? 0.0f : result;
}

// q and -q are the same rotation; a negative dot product means that -b is the nearer of the two to
// a.
glm::quat ShortestTowards(const glm::quat& a, const glm::quat& b) {
    return glm::dot(a, b) < 0.0f ? -b : b;
}

}  // namespace

glm::quat Identity() { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }

glm::quat Euler(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * Mathf::Deg2Rad, AxisX);
    const glm::quat qy = glm::angleAxis(degrees.y * Mathf::Deg2Rad, AxisY);
    const glm::quat qz = glm::angleAxis(degrees.z * Mathf::Deg2Rad, AxisZ);
    return glm::normalize(qy * qx * qz);
}

glm::quat Euler(float xDegrees, float yDegrees, float zDegrees) {
    return Euler(glm::vec3(xDegrees, yDegrees, zDegrees));
}

glm::vec3 EulerAngles(const glm::quat& q) {
    const glm::quat n = Normalize(q);
    const double w = n.w;
    const double x = n.x;
    const double y = n.y;
    const double z = n.z;
    // Entries of the rotation matrix R = Ry * Rx * Rz (row, column):
    //   m02 = sin(yaw) cos(pitch), m22 = cos(yaw) cos(pitch), m12 = -sin(pitch),
    //   m10 = cos(pitch) sin(roll), m11 = cos(pitch) cos(roll).
    const double m02 = 2.0 * (x * z + w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);
    const double m12 = 2.0 * (y * z - w * x);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    // The yaw terms cancel and leave |cos(pitch)|. As it is never negative, atan2 keeps pitch
    // within -90 to 90 degrees, and wrapping later turns -30 into 330.
    const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);

    double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-6) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: with roll 0 the first column reads m00 = cos(yaw), m20 = -sin(yaw).
        const double m00 = 1.0 - 2.0 * (y * y + z * z);
        const double m20 = 2.0 * (x * z - w * y);
        yaw = std::atan2(-m20, m00);
        pitch = m12 < 0.0 ? glm::half_pi<double>() : -glm::half_pi<double>();
    }
    constexpr double toDegrees = 180.0 / glm::pi<double>();
    return glm::vec3(WrapDegrees(pitch * toDegrees), WrapDegrees(yaw * toDegrees),
                     WrapDegrees(roll * toDegrees));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const float length = glm::length(axis);
    // The negated comparison also catches a NaN length.
    if (!(length > TinyLength)) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / length);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float forwardLength = glm::length(forward);
    if (!(forwardLength > TinyLength)) return Identity();
    const glm::vec3 f = forward / forwardLength;
    glm::vec3 right = glm::cross(up, f);
    const float rightLength = glm::length(right);
    // The cross product vanishes when `up` is zero or parallel to forward, which leaves nothing to
    // divide by.
    if (!(rightLength > TinyLength)) return FromToRotation(AxisZ, f);
    right /= rightLength;
    const glm::vec3 trueUp = glm::cross(f, right);
    // Columns are the images of +x, +y and +z.
    const glm::mat3 basis(right, trueUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (!(fromLength > TinyLength) || !(toLength > TinyLength)) return Identity();
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float cosAngle = glm::dot(a, b);
    if (cosAngle >= 1.0f - 1e-6f) return Identity();
    if (cosAngle <= -1.0f + 1e-6f) {
        // Any axis perpendicular to `from` makes the half turn; prefer one in the ground plane.
        glm::vec3 axis = glm::cross(AxisY, a);
        // Y x a vanishes for a vertical `a`; X x a then takes over and gives +z when `a` is +y.
        if (glm::length(axis) < 1e-3f) axis = glm::cross(AxisX, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(a, b);
    // s is twice the cosine of the half angle, so w is s / 2, and the cross product, of length
    // sin(angle), shrinks to the half angle's sine when divided by s. For 90 degrees s is 1.414
    // and both come to 0.707. Opposite directions must have returned by now, since s would be near
    // zero.
    const float s = std::sqrt((1.0f + cosAngle) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    const glm::quat from = Normalize(a);
    const glm::quat to = ShortestTowards(from, Normalize(b));
    // Rounding can push the dot product above 1, where acos gives NaN.
    const float cosAngle = Mathf::Min(glm::dot(from, to), 1.0f);
    if (cosAngle > 0.9995f) {
        // Nearly the same rotation: the sine below loses precision, and a straight line is as good.
        return Normalize(from * (1.0f - t) + to * t);
    }
    const float angle = std::acos(cosAngle);
    const float sinAngle = std::sin(angle);
    // From the identity to a 90-degree yaw the quaternions lie 45 degrees apart, so at t = 0.5
    // both weights are 0.3827 / 0.7071 = 0.541.
    const float wa = std::sin((1.0f - t) * angle) / sinAngle;
    const float wb = std::sin(t * angle) / sinAngle;
    return Normalize(from * wa + to * wb);
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    const glm::quat from = Normalize(a);
    const glm::quat to = ShortestTowards(from, Normalize(b));
    // The blend cuts inside the unit sphere: halfway to a 90-degree yaw its length is about 0.924,
    // so it needs rescaling.
    return Normalize(from * (1.0f - t) + to * t);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return Normalize(to);
    // At 90 degrees apart a limit of 30 gives t = 1/3; a limit of -30 gives -1/3, which
    // SlerpUnclamped extends backwards.
    const float t = Mathf::Min(1.0f, maxDegreesDelta / angle);
    if (t >= 1.0f) return Normalize(to);
    return SlerpUnclamped(from, to, t);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    const glm::quat delta = Inverse(a) * Normalize(b);
    // 2 atan2(|v|, |w|) stays precise for tiny angles, where 2 acos(w) is coarse.
    const float vectorLength = glm::length(glm::vec3(delta.x, delta.y, delta.z));
    // fabs makes q and -q measure alike and keeps the doubled angle within 180 degrees.
    return 2.0f * std::atan2(vectorLength, std::fabs(delta.w)) * Mathf::Rad2Deg;
}

// The conjugate equals the inverse only at unit length, hence the Normalize.
glm::quat Inverse(const glm::quat& q) { return glm::conjugate(Normalize(q)); }

glm::quat Normalize(const glm::quat& q) {
    const float length = std::sqrt(glm::dot(q, q));
    // Components so large that their squares overflow also end up as the identity.
    if (!(length > 0.0f) || !std::isfinite(length)) return Identity();
    return q / length;
}

glm::vec3 Forward(const glm::quat& q) { return q * AxisZ; }
glm::vec3 Right(const glm::quat& q) { return q * AxisX; }
glm::vec3 Up(const glm::quat& q) { return q * AxisY; }

}  // namespace Engine::Rotation
