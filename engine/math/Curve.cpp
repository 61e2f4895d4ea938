/*
 * Builds keyed curves and samples them with cubic Hermite interpolation. The constructor sorts and
 * AddKey inserts in place, and Evaluate's binary search depends on that order. The factory
 * functions only choose keys and tangents, then go through the same constructor.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace Engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

Curve::Curve(std::vector<Keyframe> initialKeys) : keys(std::move(initialKeys)) {
    // A stable sort, so keys with equal times keep the order they were given in.
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

Curve Curve::Constant(float t0, float t1, float value) { return Linear(t0, value, t1, value); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope; a single key holding v0 is returned and v1 is
    // dropped.
    if (t0 == t1) return Curve({Keyframe{t0, v0, 0.0f, 0.0f}});
    const float slope = (v1 - v0) / (t1 - t0);
    return Curve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return Curve({Keyframe{t0, v0, 0.0f, 0.0f}});
    return Curve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

std::size_t Curve::AddKey(const Keyframe& key) {
    const auto at = std::upper_bound(keys.begin(), keys.end(), key, EarlierThan);
    // Taken before the insertion, which may invalidate `at`.
    const auto index = static_cast<std::size_t>(std::distance(keys.begin(), at));
    keys.insert(at, key);
    return index;
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // NaN has to be caught here, because it fails both range tests and would break the search
    // below.
    if (std::isnan(time) || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;

    // First key strictly after `time`; it exists and is not the first key, so the segment
    // [k0, k1) holds `time` and has a positive length.
    const auto next = std::upper_bound(keys.begin(), keys.end(), Keyframe{time, 0.0f, 0.0f, 0.0f},
                                       EarlierThan);
    const Keyframe& k0 = *std::prev(next);
    const Keyframe& k1 = *next;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, so they are scaled by dt. Easing
    // from 0 to 10 over 2 seconds, time 0.5 gives s = 0.25, h01 = 0.15625 and a result of 1.5625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float Curve::Length() const { return keys.empty() ? 0.0f : keys.back().time; }

}  // namespace Engine
