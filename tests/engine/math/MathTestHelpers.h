/*
 * Checks for vectors and quaternions that return an AssertionResult, so a failing EXPECT_TRUE
 * prints the offending numbers rather than just false.
 */
#pragma once

#include <cmath>
#include <sstream>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace Engine::Testing {

inline ::testing::AssertionResult VecNear(const glm::vec3& actual, const glm::vec3& expected,
                                          float tolerance = 1e-5f) {
    // The tolerance applies to each component, not to the distance, and 0 demands equality. NaN
    // compares false and so fails.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance)))) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    out << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
        << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionFailure() << out.str();
}

inline ::testing::AssertionResult IsUnit(const glm::quat& q, float tolerance = 1e-5f) {
    const float length = std::sqrt(glm::dot(q, q));
    // A NaN length fails this comparison and falls through to the failure.
    if (std::fabs(length - 1.0f) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "quaternion length is " << length;
}

}  // namespace Engine::Testing
