#pragma once

#include <vector>

#include "engine/render/Color.h"

namespace Engine {

/// One key of a Gradient: a colour (alpha included) at a time in 0..1.
struct GradientKey {
    float time = 0.0f;
    Color color;

    friend bool operator==(const GradientKey&, const GradientKey&) = default;
};

/// Colour as a function of a normalised time (a particle's age over its lifetime): linear blends
/// between keys, held at the first and last key outside them. An empty gradient is white.
class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> keys);
    /// From `start` at 0 to `end` at 1.
    static Gradient TwoColors(const Color& start, const Color& end);

    const std::vector<GradientKey>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }
    Color Evaluate(float time) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientKey> keys;
};

} // namespace Engine
