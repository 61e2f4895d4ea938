/*
 * Works out the seconds left until a day after issue, and cuts them into clock fields.
 */
#include "game/ui/MissionsTimeLeft.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace Quorvane::UI {

float MissionsTimeLeft::SecondsLeft(const ::Quorvane::Common::DateTime& issueDate, const ::Quorvane::Common::DateTime& now) {
    // Missions issued 20 hours ago leave 4 hours, or 14400 seconds. The subtraction stays in whole
    // ticks, and only the result becomes a float.
    const std::int64_t endTicks = issueDate.Ticks() + ::Quorvane::Common::DateTime::TicksPerDay;
    const std::int64_t leftTicks = endTicks - now.Ticks();
    return static_cast<float>(static_cast<double>(leftTicks) / static_cast<double>(::Quorvane::Common::DateTime::TicksPerSecond));
}

std::int64_t MissionsTimeLeft::ShownSeconds(double seconds) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0.0)) return 0;
    // A time span keeps whole milliseconds; the fields shown below it are cut, not rounded.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    return milliseconds / 1000;
}

std::string MissionsTimeLeft::Format(double seconds) {
    const std::int64_t wholeSeconds = ShownSeconds(seconds);
    // For 90061 seconds, 25 hours wrap to 1 and the text reads 01:01:01.
    const std::int64_t hours = (wholeSeconds / 3600) % 24;
    const std::int64_t minutes = (wholeSeconds / 60) % 60;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, wholeSeconds % 60);
}

}  // namespace Quorvane::UI
