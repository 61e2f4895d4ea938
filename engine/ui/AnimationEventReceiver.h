#pragma once

#include <string_view>

namespace Engine {

/// Implemented by components that hear the animation events of an `Animator` on their object.
class AnimationEventReceiver {
public:
    /// Called on the main thread from the animator's update, with the event's name as authored.
    virtual void OnAnimationEvent(std::string_view name) = 0;

protected:
    ~AnimationEventReceiver() = default;
};

}  // namespace Engine
