/*
 * Makes the OK button call the close handler while the popup shows.
 */
#include "game/ui/NoAdPopup.h"

namespace Quorvane::UI {

void NoAdPopup::Awake() {
    BasePopup::Awake();
    AddOnEnableSubscription(okButton->OnClick, [this] {
        if (IsShow()) CloseButtonOnClick();
    });
}

}  // namespace Quorvane::UI
