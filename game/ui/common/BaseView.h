#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {
class RectTransform;
}

namespace Quorvane::UI::Common {

/// The base of every screen and popup. A view records its button handlers once, when it is
/// created (`AddOnEnableSubscription` in Awake), and they are attached exactly while the view is
/// enabled: the enable hook attaches every recorded listener, the disable hook detaches them. A
/// view therefore reacts to its buttons only while it is shown. Views that override the hooks call
/// the base version first.
class BaseView : public Engine::Component {
public:
    /// The view's own layout rectangle (null when its object has none).
    Engine::RectTransform* RectTransform() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Records `listener` for `event` (a button's OnClick, say). One listener per event and view:
    /// a second one for the same event throws std::invalid_argument. The event must outlive the
    /// view or be destroyed with it (the buttons of a view are its children).
    void AddOnEnableSubscription(Engine::Event<>& event, std::function<void()> listener);

private:
    struct Entry {
        Engine::Event<>* Source;
        std::function<void()> Listener;
        Engine::Subscription Attached;
    };
    std::vector<Entry> subscriptions;
};

}  // namespace Quorvane::UI::Common
