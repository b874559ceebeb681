#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

/// The local date and time as the 64-bit binary date-time value kept in save records.
///
/// Layout of a value: bits 63..62 hold the kind (binary 10 = local time, 01 = UTC,
/// 00 = unspecified), bits 61..0 the instant. For local values the instant is stored
/// converted to UTC, in 100-ns ticks since 0001-01-01 00:00, so a local value read as a
/// signed integer is negative. Two values are ordered by the instant they denote; the
/// kind bits take no part in the comparison.
///
/// An instance reads the system clock, or the source a test gives it.
class LocalClock {
public:
    /// A source of time stamps in the layout above.
    using Source = std::function<std::int64_t()>;

    /// A calendar date and time of day; `fraction` counts 100-ns ticks within the second.
    struct CalendarTime {
        int year = 1;    ///< 1..9999
        int month = 1;   ///< 1..12
        int day = 1;     ///< 1..31, valid for the month
        int hour = 0;    ///< 0..23
        int minute = 0;  ///< 0..59
        int second = 0;  ///< 0..59
        int fraction = 0;  ///< 0..9'999'999 ticks of 100 ns
        bool operator==(const CalendarTime&) const = default;
    };

    static constexpr std::int64_t ticksPerSecond = 10'000'000;
    static constexpr std::int64_t ticksPerDay = 86'400 * ticksPerSecond;
    /// Ticks from 0001-01-01 00:00 to 1970-01-01 00:00.
    static constexpr std::int64_t unixEpochTicks = 621'355'968'000'000'000;
    /// The last tick of 9999-12-31.
    static constexpr std::int64_t maxTicks = 3'155'378'975'999'999'999;

    /// A clock on the system's real time.
    LocalClock();
    /// A clock that reads `source` (tests give a fixed or stepped one); an empty source
    /// falls back to the system clock.
    explicit LocalClock(Source source);

    /// The current local date and time, from this clock's source.
    std::int64_t Now() const;

    /// The current local date and time from the system clock.
    static std::int64_t SystemNow();
    /// A local-kind value for the instant `utcTicks` (100-ns ticks since 0001-01-01 UTC).
    static std::int64_t FromUtcTicks(std::int64_t utcTicks);
    /// A local-kind value for a date and time on this machine's local calendar, or
    /// nothing when a field is out of range.
    static std::optional<std::int64_t> FromLocalCalendar(const CalendarTime& local);
    /// The local date and time a value denotes, or nothing when its instant lies
    /// outside years 1..9999.
    static std::optional<CalendarTime> ToLocalCalendar(std::int64_t value);
    /// The instant a value denotes, in 100-ns ticks since 0001-01-01 UTC (negative only
    /// for local values within the first day of year 1 east of Greenwich).
    static std::int64_t Ticks(std::int64_t value);
    /// -1, 0 or 1 as the instant of `a` is earlier than, equal to or later than that of `b`.
    static int CompareInstants(std::int64_t a, std::int64_t b);
    /// True when `a` denotes a strictly later instant than `b`.
    static bool IsLater(std::int64_t a, std::int64_t b) { return CompareInstants(a, b) > 0; }

private:
    Source source_;
};

}  // namespace engine
