#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Quorvane::Common {

/// What a DateTime's clock reading refers to.
enum class DateTimeKind : std::int32_t {
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

/// A span of time in ticks of 100 nanoseconds: what subtracting two DateTimes gives.
using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// A clock reading: ticks of 100 ns since 0001-01-01 00:00:00 of the proleptic Gregorian calendar,
/// and whether it is a UTC reading, a reading of the local zone's clock or neither.
///
/// The profile stores points in time as a 64-bit date code (`ToBinary` / `FromBinary`): bits 0 to
/// 61 hold the ticks and bits 62 and 63 the kind (bit 62 UTC, bit 63 local). A local time is
/// stored as the ticks of the same instant in UTC with bit 63 set, so that it reads back correctly
/// in another zone; such a code is a negative number. The local zone is the process's (TZ).
class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    /// The last tick of 9999-12-31.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01 00:00:00, unspecified kind.
    constexpr DateTime() = default;
    /// Throws std::out_of_range when `ticks` lies outside 0 … MaxTicks.
    DateTime(std::int64_t ticks, DateTimeKind kind);
    /// A calendar reading; throws std::out_of_range for a date or time that does not exist.
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind = DateTimeKind::Unspecified);

    /// The local zone's clock now.
    static DateTime Now();
    static DateTime UtcNow();

    std::int64_t Ticks() const { return ticks; }
    DateTimeKind Kind() const { return kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    /// 1 to 366.
    int DayOfYear() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    /// The same instant as a UTC reading. An unspecified reading counts as local.
    DateTime ToUniversalTime() const;
    /// The same instant on the local clock. An unspecified reading counts as UTC.
    DateTime ToLocalTime() const;

    /// The 64-bit date code described above.
    std::int64_t ToBinary() const;
    /// Decodes a date code; nullopt when its ticks (after the zone's offset for a local code)
    /// fall outside the calendar.
    static std::optional<DateTime> TryFromBinary(std::int64_t code);
    /// As TryFromBinary; throws std::out_of_range for a code that does not decode.
    static DateTime FromBinary(std::int64_t code);

    /// The local zone's offset from UTC, in ticks, at a UTC instant given in ticks. Instants
    /// outside the calendar take the offset at its nearer end.
    static std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks);

    /// "2024-03-09 14:05:00" (for logs and test messages).
    std::string ToString() const;

    /// Tick difference; the kinds are not looked at (as for two readings of the same clock).
    friend TickDuration operator-(const DateTime& a, const DateTime& b) {
        return TickDuration(a.ticks - b.ticks);
    }
    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    /// The local zone's offset for a reading of the local clock.
    static std::int64_t LocalOffsetAtLocal(std::int64_t localTicks);

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace Quorvane::Common
