#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

/// One key of a Curve. Tangents are slopes (value per unit of time) on either side of the key;
/// an infinite tangent makes the segment it borders a step that holds the left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// A keyed float function of time: cubic Hermite segments between neighbouring keys, held at the
/// first and last key's value outside the keyed range. An empty curve is 0 everywhere; one key
/// gives a constant. Keys are kept sorted by time; keys that share a time keep their order, and
/// the later one wins from that time on.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    /// A flat curve at `value` from t0 to t1.
    static Curve Constant(float t0, float t1, float value);
    /// A straight line from (t0, v0) to (t1, v1); tangents are the line's slope.
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1) with flat ends (zero tangents): slow, fast, slow.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    const std::vector<Keyframe>& Keys() const { return keys; }
    std::size_t KeyCount() const { return keys.size(); }
    /// Inserts `key` at its place in time (after keys with the same time); returns its index.
    std::size_t AddKey(const Keyframe& key);

    float Evaluate(float time) const;
    /// The time of the last key; 0 for an empty curve.
    float Length() const;

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<Keyframe> keys;
};

}  // namespace Engine
