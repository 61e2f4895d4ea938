/*
 * Keeps a list of event and listener pairs for a view and attaches or detaches them together as
 * the view is enabled and disabled. Recording a pair doesn't attach it: that happens at the next
 * OnEnable.
 */
#include "game/ui/common/BaseView.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quorvane::UI::Common {

Engine::RectTransform* BaseView::RectTransform() const { return GetComponent<Engine::RectTransform>(); }

void BaseView::AddOnEnableSubscription(Engine::Event<>& event, std::function<void()> listener) {
    // Events are compared by address, so equal listeners on two different buttons are accepted.
    for (const Entry& e : subscriptions)
        if (e.Source == &event)
            throw std::invalid_argument("An item with the same key has already been added: " + GetGameObject().Name() +
                                        " registers a second listener for one event");
    subscriptions.push_back({&event, std::move(listener), {}});
}

void BaseView::OnEnable() {
    for (Entry& e : subscriptions) e.Attached = e.Source->SubscribeScoped(e.Listener);
}

void BaseView::OnDisable() {
    for (Entry& e : subscriptions) e.Attached.Reset();
}

}  // namespace Quorvane::UI::Common
