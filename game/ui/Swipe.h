#pragma once

namespace Quorvane::Core {
class IMeta;
}

namespace Quorvane::UI {

/// The section-specific cell controller a `SwipeView` makes on every set-up: `SwipeSkins` or
/// `SwipeTrails`. It hears the cells' taps while the section's content is shown.
class Swipe {
public:
    virtual ~Swipe() = default;
    Swipe(const Swipe&) = delete;
    Swipe& operator=(const Swipe&) = delete;

    /// The section view was enabled: listen to the cells' taps.
    virtual void OnEnable() = 0;
    /// The section view was disabled: stop listening.
    virtual void OnDisable() = 0;
    /// Highlights cell `cellIndex` alone (`mute` has no effect here). Throws std::out_of_range
    /// for a cell the section lacks.
    virtual void SelectVisualCell(int cellIndex, bool mute) = 0;

protected:
    /// `meta` must outlive the controller.
    explicit Swipe(Core::IMeta& meta) : meta(meta) {}

    Core::IMeta& meta;
};

}  // namespace Quorvane::UI
