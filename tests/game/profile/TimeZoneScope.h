#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Quorvane::Testing {

/// Sets the process's time zone (TZ) while it lives and restores the previous one after.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        if (const char* previous = std::getenv("TZ")) saved = previous;
        Apply(zone);
    }
    ~TimeZoneScope() { Apply(saved ? saved->c_str() : nullptr); }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

    static void Apply(const char* zone) {
        if (zone) ::setenv("TZ", zone, 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> saved;
};

}  // namespace Quorvane::Testing
