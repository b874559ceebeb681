/*
 * Converts between calendar time in the local zone and a 64-bit value holding a UTC instant in
 * ticks plus a mark bit. FromUtcTicks packs the value and Ticks unpacks it, so the two must agree
 * on the mask and the wrap for negative instants. The time zone matters only in FromLocalCalendar
 * and ToLocalCalendar, which go through the C library.
 */
#include "engine/core/LocalClock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace engine {

namespace {

constexpr std::uint64_t localKindBit = 0x8000000000000000ULL;
constexpr std::uint64_t instantMask = 0x3FFFFFFFFFFFFFFFULL;
// Local values keep their instant in 62 bits; an instant just before year 1 (possible
// for local times in the first day east of Greenwich) wraps around this value.
constexpr std::int64_t instantCeiling = 0x4000000000000000LL;
constexpr std::int64_t secondsPerDay = 86'400;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the given proleptic Gregorian date.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March so that the leap day falls at the end. For 1970-01-01, y is
    // 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080; 584388 + 135080 - 719468
    // gives 0.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

// Rounds down where plain division rounds toward zero: -7 / 2 gives -3 with a remainder, so the
// result is -4.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool IsValid(const LocalClock::CalendarTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    // Relies on the month check above, because DaysInMonth does no range check of its own.
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59) return false;
    if (t.second < 0 || t.second > 59) return false;
    return t.fraction >= 0 && t.fraction < LocalClock::ticksPerSecond;
}

}  // namespace

LocalClock::LocalClock() = default;

LocalClock::LocalClock(Source source) : source_(std::move(source)) {}

// Without a source, or with an empty one, the system clock is used.
std::int64_t LocalClock::Now() const { return source_ ? source_() : SystemNow(); }

std::int64_t LocalClock::SystemNow() {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, ticksPerSecond>>;
    const auto sinceUnixEpoch =
        std::chrono::duration_cast<Tick>(std::chrono::system_clock::now().time_since_epoch());
    return FromUtcTicks(unixEpochTicks + sinceUnixEpoch.count());
}

std::int64_t LocalClock::FromUtcTicks(std::int64_t utcTicks) {
    std::uint64_t stored = static_cast<std::uint64_t>(utcTicks);
    // An instant of -1 is stored as 0x3FFFFFFFFFFFFFFF before the mark bit is added; Ticks turns
    // it back into -1.
    if (utcTicks < 0) stored += static_cast<std::uint64_t>(instantCeiling);
    return static_cast<std::int64_t>((stored & instantMask) | localKindBit);
}

std::optional<std::int64_t> LocalClock::FromLocalCalendar(const CalendarTime& local) {
    if (!IsValid(local)) return std::nullopt;
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    fields.tm_isdst = -1;
    // -1 is also the valid result for one second before the Unix epoch, so errno has to be cleared
    // first to tell a failure apart.
    errno = 0;
    std::time_t utcSeconds = std::mktime(&fields);
    if (utcSeconds == static_cast<std::time_t>(-1) && errno != 0) {
        // The C library cannot place this date in the local zone; take it as UTC rather
        // than fail, the offset is at most a day.
        utcSeconds = DaysFromCivil(local.year, local.month, local.day) * secondsPerDay +
                     local.hour * 3600 + local.minute * 60 + local.second;
    }
    // The fraction is added here because std::tm holds whole seconds only.
    const std::int64_t ticks =
        unixEpochTicks + static_cast<std::int64_t>(utcSeconds) * ticksPerSecond + local.fraction;
    return FromUtcTicks(ticks);
}

std::optional<LocalClock::CalendarTime> LocalClock::ToLocalCalendar(std::int64_t value) {
    const std::int64_t ticks = Ticks(value);
    const std::int64_t sinceUnixEpoch = ticks - unixEpochTicks;
    // Rounding down keeps the fraction non-negative before 1970: one tick before the epoch is
    // second -1 with fraction ticksPerSecond - 1.
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(sinceUnixEpoch, ticksPerSecond));
    std::tm fields{};
    if (localtime_r(&seconds, &fields) == nullptr) return std::nullopt;
    CalendarTime local;
    local.year = fields.tm_year + 1900;
    local.month = fields.tm_mon + 1;
    local.day = fields.tm_mday;
    local.hour = fields.tm_hour;
    local.minute = fields.tm_min;
    local.second = fields.tm_sec;
    local.fraction = static_cast<int>(sinceUnixEpoch - FloorDiv(sinceUnixEpoch, ticksPerSecond) * ticksPerSecond);
    // Rejects results the calendar type does not allow, such as a local year outside 1 to 9999.
    if (!IsValid(local)) return std::nullopt;
    return local;
}

std::int64_t LocalClock::Ticks(std::int64_t value) {
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    std::int64_t ticks = static_cast<std::int64_t>(bits & instantMask);
    // Only marked values within the last day below the ceiling are read as negative; the rest stay
    // as stored.
    if ((bits & localKindBit) != 0 && ticks > instantCeiling - ticksPerDay) ticks -= instantCeiling;
    return ticks;
}

int LocalClock::CompareInstants(std::int64_t a, std::int64_t b) {
    // Raw values cannot be compared directly, since the mark bit makes them negative as signed
    // numbers. After unpacking, the same instant compares equal with or without the mark.
    const std::int64_t ta = Ticks(a);
    const std::int64_t tb = Ticks(b);
    return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

}  // namespace engine
