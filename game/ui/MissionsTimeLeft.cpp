#include "game/ui/MissionsTimeLeft.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace Quorvane::UI {

float MissionsTimeLeft::SecondsLeft(const Common::DateTime& issueDate, const Common::DateTime& now) {
    const std::int64_t endTicks = issueDate.Ticks() + Common::DateTime::TicksPerDay;
    const std::int64_t leftTicks = endTicks - now.Ticks();
    return static_cast<float>(static_cast<double>(leftTicks) / static_cast<double>(Common::DateTime::TicksPerSecond));
}

std::string MissionsTimeLeft::Format(float seconds) {
    if (!(seconds > 0.0f)) return "00:00:00";
    // A time span keeps whole milliseconds; the fields shown below it are cut, not rounded.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0));
    const std::int64_t wholeSeconds = milliseconds / 1000;
    const std::int64_t hours = (wholeSeconds / 3600) % 24;
    const std::int64_t minutes = (wholeSeconds / 60) % 60;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, wholeSeconds % 60);
}

}  // namespace Quorvane::UI
