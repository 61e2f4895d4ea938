/*
 * Builds a clip by appending curve bindings and inserting events, each call returning the clip so
 * that calls can be chained. The curve helpers go through Add, which like AddEvent raises `length`
 * to the latest time seen. Nothing sorts the events later, so each insertion must keep them in
 * order.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>

namespace Engine {

AnimationClip& AnimationClip::Add(std::string path, AnimatedProperty property, int channel, Curve keys) {
    // Measured first, because `keys` is moved from on the next line.
    length = std::max(length, keys.Length());
    // The clamp keeps the channel a valid vec4 index for Animator::WritePose: 7 becomes 3.
    bindings.push_back({std::move(path), property, std::clamp(channel, 0, 3), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddUniformScale(std::string path, const Curve& keys) {
    for (int channel = 0; channel < 3; ++channel) Add(path, AnimatedProperty::LocalScale, channel, keys);
    return *this;
}

AnimationClip& AnimationClip::AddAnchoredPosition(std::string path, const Curve& x, const Curve& y) {
    Add(path, AnimatedProperty::AnchoredPosition, 0, x);
    return Add(std::move(path), AnimatedProperty::AnchoredPosition, 1, y);
}

AnimationClip& AnimationClip::AddCanvasGroupAlpha(std::string path, Curve keys) {
    return Add(std::move(path), AnimatedProperty::CanvasGroupAlpha, 0, std::move(keys));
}

AnimationClip& AnimationClip::AddGraphicAlpha(std::string path, Curve keys) {
    return Add(std::move(path), AnimatedProperty::GraphicColor, 3, std::move(keys));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName) {
    // Finds the place after equal times: with events at 0.1 and 0.3, a new 0.3 goes last.
    const auto at = std::upper_bound(events.begin(), events.end(), time,
                                     [](float t, const AnimationEvent& e) { return t < e.Time; });
    events.insert(at, AnimationEvent{time, std::move(eventName)});
    length = std::max(length, time);
    return *this;
}

}  // namespace Engine
