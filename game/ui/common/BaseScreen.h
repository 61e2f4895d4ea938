#pragma once

#include "game/ui/common/BaseView.h"

namespace Quorvane::UI::Common {

/// A full-screen view that already exists in the scene, inactive, and is switched on and off by
/// the `ScreenController`. It adds nothing to `BaseView`: it marks the view as a screen.
class BaseScreen : public BaseView {};

}  // namespace Quorvane::UI::Common
