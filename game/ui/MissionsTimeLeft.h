#pragma once

#include <cstdint>
#include <string>

#include "game/common/DateTime.h"

namespace Quorvane::UI {

/// The daily missions' time left: how the menu works it out and how the missions panel writes it.
class MissionsTimeLeft {
public:
    MissionsTimeLeft() = delete;

    /// One day after `issueDate` minus `now`, in seconds (fractions kept): negative once the day
    /// is over, and hugely negative for a profile that never had missions issued. The two
    /// readings are compared as clock readings, as the profile stores local times.
    static float SecondsLeft(const ::Quorvane::Common::DateTime& issueDate, const ::Quorvane::Common::DateTime& now);

    /// "hh:mm:ss" of a time span of `seconds`, counted to the millisecond (to the nearest), with
    /// the hours of the day only (25 hours read 01:00:00). Anything not above 0 reads 00:00:00.
    static std::string Format(double seconds);
    /// The whole seconds that `Format` shows (before the days are dropped); 0 for what is not above 0.
    static std::int64_t ShownSeconds(double seconds);
};

}  // namespace Quorvane::UI
