#pragma once

#include <cstdint>

namespace Quorvane::AdsSystems {

/// One step of a full-screen ad as the ad service reports it.
enum class AdsStatus : std::int32_t {
    /// A show was asked for while no ad of that type was ready.
    NotAvailable = 0,
    /// An ad of that type finished loading.
    Available = 1,
    /// The ad is on screen.
    Started = 2,
    /// The ad could not be displayed.
    FailedToStart = 3,
    /// The ad was closed (on every close, also after Watched).
    Canceled = 4,
    /// The player clicked the ad.
    Clicked = 5,
    /// A rewarded video granted its reward.
    Watched = 6,
};

}  // namespace Quorvane::AdsSystems
