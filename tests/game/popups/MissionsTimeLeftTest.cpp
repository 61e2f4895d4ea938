/*
 * Checks the countdown arithmetic and its text form on fixed inputs, with no panel or scene. The
 * first test feeds pairs of issue time and current time through SecondsLeft and then Format, so a
 * fault in either shows up as a wrong string. The second gives seconds straight to Format to pin
 * its rounding and wrapping.
 */
#include "game/ui/MissionsTimeLeft.h"

#include <gtest/gtest.h>

#include "game/common/DateTime.h"

namespace Quorvane::UI {
namespace {

using Common::DateTime;
using Common::DateTimeKind;

DateTime Local(int year, int month, int day, int hour, int minute, int second) {
    return DateTime::FromParts(year, month, day, hour, minute, second, DateTimeKind::Local);
}

// Time left is 24 hours minus the time since the issue, not the time until midnight. Issued at
// 08:00:00 and read at 14:05:30, 6:05:30 has passed and 17:54:30 remains. Past the 24 hours, or
// with a default issue date, the text stays at zero.
TEST(MissionsTimeLeftTest, TheDayRunsFromTheIssueAndIsShownInHoursOfTheDay) {
    struct Case {
        const char* name;
        DateTime issued;
        DateTime now;
        const char* shown;
    };
    const Case cases[] = {
        {"issued this morning", Local(2026, 3, 9, 8, 0, 0), Local(2026, 3, 9, 14, 5, 30), "17:54:30"},
        {"issued before midnight, read after it", Local(2026, 3, 9, 23, 0, 0), Local(2026, 3, 10, 0, 30, 0), "22:30:00"},
        {"across the new year", Local(2026, 12, 31, 22, 15, 0), Local(2027, 1, 1, 1, 0, 1), "21:14:59"},
        {"a new day's missions, a second old", Local(2026, 3, 10, 0, 0, 5), Local(2026, 3, 10, 0, 0, 6), "23:59:59"},
        {"the day's last second", Local(2026, 3, 9, 6, 0, 0), Local(2026, 3, 10, 5, 59, 59), "00:00:01"},
        {"the day is over", Local(2026, 3, 9, 6, 0, 0), Local(2026, 3, 10, 6, 0, 1), "00:00:00"},
        {"never issued", DateTime(), Local(2026, 3, 10, 12, 0, 0), "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float seconds = MissionsTimeLeft::SecondsLeft(c.issued, c.now);
        EXPECT_EQ(MissionsTimeLeft::Format(seconds), c.shown);
    }
    // A set issued at this very moment has the whole day ahead; 24 hours read as 00 hours.
    EXPECT_FLOAT_EQ(MissionsTimeLeft::SecondsLeft(Local(2026, 3, 10, 0, 0, 5), Local(2026, 3, 10, 0, 0, 5)), 86400.0f);
}

// Milliseconds are rounded before the seconds are cut: 59.9996 becomes 60000 ms and reads
// 00:01:00, while 59.9 stays 59900 ms and reads 00:00:59. Whole days drop out, so 90000 seconds,
// or 25 hours, reads 01:00:00.
TEST(MissionsTimeLeftTest, TheTextCountsWholeMillisecondsAndDropsTheDays) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {
        {0.0f, "00:00:00"},     {-5.0f, "00:00:00"},      {0.4f, "00:00:00"},     {59.9f, "00:00:59"},
        {59.9996f, "00:01:00"}, {3599.0f, "00:59:59"},    {3600.0f, "01:00:00"},  {86399.0f, "23:59:59"},
        {90000.0f, "01:00:00"}, {3.0f * 86400.0f + 61.0f, "00:01:01"},
    };
    for (const Case& c : cases) EXPECT_EQ(MissionsTimeLeft::Format(c.seconds), c.shown) << c.seconds;
}

}  // namespace
}  // namespace Quorvane::UI
