/*
 * Keeps colour keys sorted by time and blends the two around a requested time.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace Engine {

Gradient::Gradient(std::vector<GradientKey> k) : keys(std::move(k)) {
    // Evaluate's search needs sorted keys; the stable sort keeps keys of equal time in the given
    // order.
    std::stable_sort(keys.begin(), keys.end(), [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Gradient Gradient::TwoColors(const Color& start, const Color& end) { return Gradient({{0.0f, start}, {1.0f, end}}); }

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) return Color::White();
    if (time <= keys.front().time) return keys.front().color;
    if (time >= keys.back().time) return keys.back().color;
    // The early returns above guarantee a key on both sides. For keys at 0.2 and 0.6, time 0.3
    // gives t = 0.1 / 0.4 = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const GradientKey& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float t = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return Color::LerpUnclamped(prev->color, next->color, t);
}

} // namespace Engine
