#pragma once

#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/ui/AnimatedProperty.h"

namespace Engine {

/// One keyed channel of a clip: a curve over one channel of one property of the animator's object
/// or of a descendant reached by `Path` ("Panel/Close button"; empty: the animator's own object).
struct AnimationCurveBinding {
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::LocalScale;
    /// 0..3: x, y, z (scale, position) or r, g, b, a (colour); 0 for an alpha.
    int Channel = 0;
    Curve Keys;
};

/// A named moment of a clip; the animator raises it when its playhead passes `Time`, forwards or
/// backwards.
struct AnimationEvent {
    float Time = 0.0f;
    std::string Name;
};

/// Keyed curves over properties plus events: what a state of an animator plays. Plain data, built
/// once by content code and shared by every animator that plays it.
class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : name(std::move(name)) {}

    const std::string& Name() const { return name; }

    /// Adds one channel's curve.
    AnimationClip& Add(std::string path, AnimatedProperty property, int channel, Curve keys);
    /// The same curve on x, y and z of the local scale (a uniform scale).
    AnimationClip& AddUniformScale(std::string path, const Curve& keys);
    /// One curve per channel of a 2D anchored position.
    AnimationClip& AddAnchoredPosition(std::string path, const Curve& x, const Curve& y);
    AnimationClip& AddCanvasGroupAlpha(std::string path, Curve keys);
    /// The colour's alpha alone (the other channels are left as they are).
    AnimationClip& AddGraphicAlpha(std::string path, Curve keys);
    AnimationClip& AddEvent(float time, std::string eventName);

    const std::vector<AnimationCurveBinding>& Bindings() const { return bindings; }
    /// Sorted by time (events at the same time keep the order they were added in).
    const std::vector<AnimationEvent>& Events() const { return events; }

    /// Seconds: the latest key or event of the clip (0 for an empty clip).
    float Length() const { return length; }
    bool Loop() const { return loop; }
    /// A looping clip wraps around instead of holding its last pose.
    AnimationClip& SetLoop(bool value) {
        loop = value;
        return *this;
    }

private:
    std::string name;
    std::vector<AnimationCurveBinding> bindings;
    std::vector<AnimationEvent> events;
    float length = 0.0f;
    bool loop = false;
};

}  // namespace Engine
