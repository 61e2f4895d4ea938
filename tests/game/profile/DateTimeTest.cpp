#include "game/common/DateTime.h"

#include <string>

#include <gtest/gtest.h>

#include "game/profile/TimeZoneScope.h"

namespace Quorvane::Common {
namespace {

using Testing::TimeZoneScope;

// POSIX zone rules, so that the cases need no zone database: "XST-3" is three hours ahead of
// UTC all year, the other two follow the European and the North American summer time rules.
constexpr const char* PlusThree = "XST-3";
constexpr const char* CentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* UsEastern = "EST5EDT,M3.2.0,M11.1.0";

struct DateCodeCase {
    const char* name;
    const char* zone;
    int year, month, day, hour, minute, second;
    DateTimeKind kind;
    std::int64_t code;
};

const DateCodeCase Cases[] = {
    {"Zero", "UTC0", 1, 1, 1, 0, 0, 0, DateTimeKind::Unspecified, 0},
    {"Unspecified", PlusThree, 2024, 3, 9, 14, 5, 0, DateTimeKind::Unspecified, 638455899000000000},
    {"Utc", PlusThree, 2024, 3, 9, 14, 5, 0, DateTimeKind::Utc, 5250141917427387904},
    // Local times are stored as the UTC instant with the top bit set: a negative number.
    {"LocalThreeAhead", PlusThree, 2024, 3, 9, 14, 5, 0, DateTimeKind::Local, -8584916245854775808},
    {"LocalSummerTime", CentralEurope, 2024, 7, 1, 12, 0, 0, DateTimeKind::Local, -8584817788854775808},
    {"LocalBehindUtc", UsEastern, 2024, 1, 15, 9, 30, 0, DateTimeKind::Local, -8584962778854775808},
    // 02:30 happens twice when the clocks go back; it reads as standard time (01:30 UTC).
    {"LocalAmbiguous", CentralEurope, 2024, 10, 27, 2, 30, 0, DateTimeKind::Local, -8584716142854775808},
    // 01:00 local three hours ahead of UTC is 22:00 of the day before the calendar starts: the
    // UTC tick count is negative and is stored with 2^62 added.
    {"LocalBeforeTheCalendarInUtc", PlusThree, 1, 1, 1, 1, 0, 0, DateTimeKind::Local, -4611686090427387904},
};

class DateCodeTest : public ::testing::TestWithParam<DateCodeCase> {};

TEST_P(DateCodeTest, EncodesAndDecodes) {
    const DateCodeCase& c = GetParam();
    TimeZoneScope zone(c.zone);
    const DateTime time = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.kind);
    EXPECT_EQ(time.ToBinary(), c.code);
    const DateTime decoded = DateTime::FromBinary(c.code);
    EXPECT_EQ(decoded.ToString(), time.ToString());
    EXPECT_EQ(decoded.Kind(), c.kind);
    EXPECT_EQ(decoded, time);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateCodeTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateCodeTest, LocalCodeReadsAsTheSameInstantInAnotherZone) {
    std::int64_t code = 0;
    {
        TimeZoneScope zone(PlusThree);
        code = DateTime::FromParts(2024, 3, 9, 14, 5, 0, DateTimeKind::Local).ToBinary();
    }
    TimeZoneScope zone(UsEastern);
    EXPECT_EQ(DateTime::FromBinary(code).ToString(), "2024-03-09 06:05:00");
}

TEST(DateCodeTest, LocalCodeJustBeforeTheCalendarDecodesADayLater) {
    // The stored instant is 22:00 the day before the calendar starts; five hours behind UTC that
    // is 17:00 of that day, which the decoding moves one day on to stay inside the calendar.
    TimeZoneScope zone("EST5");
    const DateTime decoded = DateTime::FromBinary(-4611686090427387904);
    EXPECT_EQ(decoded.ToString(), "0001-01-01 17:00:00");
    EXPECT_EQ(decoded.Kind(), DateTimeKind::Local);
}

TEST(DateCodeTest, CodesOutsideTheCalendarDoNotDecode) {
    EXPECT_FALSE(DateTime::TryFromBinary(DateTime::MaxTicks + 1));
    EXPECT_FALSE(DateTime::TryFromBinary(static_cast<std::int64_t>((1ull << 62) | (DateTime::MaxTicks + 1))));
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), std::out_of_range);
    EXPECT_TRUE(DateTime::TryFromBinary(DateTime::MaxTicks));
}

TEST(DateTimeTest, CalendarParts) {
    const DateTime time = DateTime::FromParts(2024, 12, 31, 23, 59, 58);
    EXPECT_EQ(time.Year(), 2024);
    EXPECT_EQ(time.Month(), 12);
    EXPECT_EQ(time.Day(), 31);
    EXPECT_EQ(time.DayOfYear(), 366);
    EXPECT_EQ(time.Hour(), 23);
    EXPECT_EQ(time.Minute(), 59);
    EXPECT_EQ(time.Second(), 58);
    EXPECT_EQ(DateTime::FromParts(2023, 3, 1, 0, 0, 0).DayOfYear(), 60);
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29, 0, 0, 0), std::out_of_range);
    EXPECT_EQ(DateTime::FromParts(2024, 3, 2, 0, 0, 0) - DateTime::FromParts(2024, 3, 1, 12, 0, 0),
              std::chrono::hours(12));
}

TEST(DateTimeTest, NowIsTheLocalReadingOfUtcNow) {
    TimeZoneScope zone(PlusThree);
    const DateTime utc = DateTime::UtcNow();
    const DateTime local = DateTime::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    const auto ahead = std::chrono::duration_cast<std::chrono::minutes>(local - utc);
    EXPECT_NEAR(ahead.count(), 180, 1);
}

}  // namespace
}  // namespace Quorvane::Common
