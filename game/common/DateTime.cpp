/*
 * Converts between calendar readings, 100 ns tick counts, the local and UTC clocks, and the 64-bit
 * date code. Calendar fields are computed from the ticks on demand, while zone conversions go
 * through ReadZoneAtUtc, which asks the C library for the offset at an instant. Going from local
 * to UTC is the harder direction, since the offset depends on the instant being sought;
 * LocalOffsetAtLocal settles it by trying candidates. The public constructor rejects ticks outside
 * the calendar, so conversions clamp or check their results before calling it.
 */
#include "game/common/DateTime.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

namespace Quorvane::Common {
namespace {

constexpr std::uint64_t LocalBit = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t UtcBit = 0x4000'0000'0000'0000ull;
// The low 62 bits. MaxTicks is about 3.16e18 and 2^62 about 4.61e18, so valid ticks do not reach
// the kind bits.
constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
/// 2^62: a local code whose UTC ticks came out negative has this added.
constexpr std::int64_t TicksCeiling = 0x4000'0000'0000'0000ll;
/// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t DaysBeforeUnixEpoch = 719'162;
constexpr std::int64_t TicksPerHour = 3'600 * DateTime::TicksPerSecond;
constexpr std::int64_t TicksPerMinute = 60 * DateTime::TicksPerSecond;

bool InCalendar(std::int64_t ticks) { return ticks >= 0 && ticks <= DateTime::MaxTicks; }

std::int64_t ClampToCalendar(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks); }

// The division rounds down only for non-negative ticks, which the constructor guarantees.
// UnixEpochTicks gives day 719,162, which becomes day 0 of sys_days.
std::chrono::year_month_day CalendarDate(std::int64_t ticks) {
    const std::int64_t days = ticks / DateTime::TicksPerDay;
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days - DaysBeforeUnixEpoch)));
}

struct ZoneReading {
    std::int64_t offsetTicks = 0;
    bool daylightSaving = false;
};

// Clamping lets LocalOffsetAtLocal probe a day past either end of the calendar.
ZoneReading ReadZoneAtUtc(std::int64_t utcTicks) {
    const std::int64_t sinceEpoch = ClampToCalendar(utcTicks) - DateTime::UnixEpochTicks;
    // Floor division: instants before 1970 must round towards the past, not towards 1970.
    std::int64_t seconds = sinceEpoch / DateTime::TicksPerSecond;
    // For example, 1.5 s before 1970 divides to -1 with a negative remainder and becomes -2.
    if (sinceEpoch % DateTime::TicksPerSecond < 0) --seconds;
    const auto instant = static_cast<std::time_t>(seconds);
    std::tm local{};
    // If the C library cannot convert the instant, the zone reads as UTC without daylight saving.
    if (localtime_r(&instant, &local) == nullptr) return {};
    return {static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond, local.tm_isdst > 0};
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind) {
    if (!InCalendar(ticks)) throw std::out_of_range(fmt::format("Ticks {} lie outside the calendar", ticks));
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() rejects days the month lacks, such as 30 February. Second 60 is refused too, so a
    // leap second has no reading.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !date.ok() || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw std::out_of_range(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} is not a valid time", year, month,
                                            day, hour, minute, second));
    }
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count() + DaysBeforeUnixEpoch;
    return DateTime(days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond,
                    kind);
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = std::chrono::duration_cast<TickDuration>(std::chrono::system_clock::now().time_since_epoch());
    // Clamped so that a badly set system clock yields an end of the calendar instead of an
    // exception.
    return DateTime(ClampToCalendar(sinceEpoch.count() + UnixEpochTicks), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

int DateTime::Year() const { return static_cast<int>(CalendarDate(ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(ticks).day())); }

int DateTime::DayOfYear() const {
    const auto date = CalendarDate(ticks);
    const std::chrono::sys_days firstOfYear{date.year() / std::chrono::January / 1};
    // The difference counts from 0, hence the 1: 1 March 2024 is 60 days after 1 January and gives
    // 61.
    return static_cast<int>((std::chrono::sys_days(date) - firstOfYear).count()) + 1;
}

// Each field is the remainder within the next larger unit divided by its own unit: at 14:05:00 the
// remainder of the day is 14 h 5 min, which gives hour 14.
int DateTime::Hour() const { return static_cast<int>(ticks % TicksPerDay / TicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(ticks % TicksPerHour / TicksPerMinute); }
int DateTime::Second() const { return static_cast<int>(ticks % TicksPerMinute / TicksPerSecond); }

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // Near the ends the clamp wins over the exact instant: 0001-01-01 01:00 at UTC+2 becomes 00:00
    // of that day.
    return DateTime(ClampToCalendar(ticks - LocalOffsetAtLocal(ticks)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    return DateTime(ClampToCalendar(ticks + LocalOffsetAtUtc(ticks)), DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
    if (kind == DateTimeKind::Local) {
        // Not clamped, unlike ToUniversalTime, so that readings near the calendar's ends survive
        // the round trip. At UTC+2, 0001-01-01 01:00 gives minus one hour and is stored as 2^62
        // minus one hour; TryFromBinary undoes this and adds the two hours back.
        std::int64_t utc = ticks - LocalOffsetAtLocal(ticks);
        if (utc < 0) utc += TicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | LocalBit);
    }
    const std::uint64_t kindBits = kind == DateTimeKind::Utc ? UtcBit : 0;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kindBits);
}

std::optional<DateTime> DateTime::TryFromBinary(std::int64_t code) {
    const auto bits = static_cast<std::uint64_t>(code);
    auto codeTicks = static_cast<std::int64_t>(bits & TicksMask);
    // Bit 63 is tested first, so a code with both kind bits set is read as local. Valid ticks stay
    // far below 2^62, so a value within a day of it can stand for a negative one.
    if ((bits & LocalBit) != 0) {
        // A UTC instant just before the calendar's start was stored with 2^62 added.
        if (codeTicks > TicksCeiling - TicksPerDay) codeTicks -= TicksCeiling;
        std::int64_t local = codeTicks + LocalOffsetAtUtc(codeTicks);
        // A code read in a zone further west can land before the calendar; it moves on a day. Tick
        // 0 read at UTC-5 gives 19:00 on 0001-01-01.
        if (local < 0) local += TicksPerDay;
        if (!InCalendar(local)) return std::nullopt;
        return DateTime(local, DateTimeKind::Local);
    }
    if (!InCalendar(codeTicks)) return std::nullopt;
    return DateTime(codeTicks, (bits & UtcBit) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

DateTime DateTime::FromBinary(std::int64_t code) {
    if (auto decoded = TryFromBinary(code)) return *decoded;
    throw std::out_of_range(fmt::format("Date code {} does not decode to a time of the calendar", code));
}

std::int64_t DateTime::LocalOffsetAtUtc(std::int64_t utcTicks) { return ReadZoneAtUtc(utcTicks).offsetTicks; }

// Take a zone at UTC+1 with daylight saving at UTC+2. When clocks go back from 03:00 to 02:00, the
// reading 02:30 is valid for both offsets and takes +1. When they go forward from 02:00 to 03:00,
// 02:30 is valid for neither and again takes +1, which gives 01:30 UTC, shown locally as 03:30.
std::int64_t DateTime::LocalOffsetAtLocal(std::int64_t localTicks) {
    // A local reading may match two instants (clocks going back) or none (clocks going forward).
    // Try the offsets in force a day before and a day after: a reading is valid for an offset
    // when that offset is in force at the instant it gives. Like the usual rule for such times,
    // an ambiguous or skipped reading takes the zone's standard (not daylight-saving) offset.
    const ZoneReading candidates[] = {ReadZoneAtUtc(localTicks - TicksPerDay), ReadZoneAtUtc(localTicks + TicksPerDay)};
    const ZoneReading* validStandard = nullptr;
    const ZoneReading* validAny = nullptr;
    const ZoneReading* standard = nullptr;
    for (const ZoneReading& candidate : candidates) {
        // Subtract the candidate's offset to get an instant, then ask the zone what offset holds
        // there; agreement means the clock really showed this reading.
        const ZoneReading atInstant = ReadZoneAtUtc(localTicks - candidate.offsetTicks);
        const bool valid = atInstant.offsetTicks == candidate.offsetTicks;
        if (valid && !atInstant.daylightSaving && !validStandard) validStandard = &candidate;
        if (valid && !validAny) validAny = &candidate;
        if (!candidate.daylightSaving && !standard) standard = &candidate;
    }
    // The order is the rule: valid standard time, then another valid offset (an ordinary summer
    // reading), then standard time for a skipped reading, and last the offset of the day before.
    if (validStandard) return validStandard->offsetTicks;
    if (validAny) return validAny->offsetTicks;
    if (standard) return standard->offsetTicks;
    return candidates[0].offsetTicks;
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

}  // namespace Quorvane::Common
