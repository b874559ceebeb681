/*
 * Checks how a moment is packed into one signed 64-bit number: the count of 100-nanosecond ticks
 * since year one sits in the low 62 bits and the kind in the top two. The tests build values from
 * UTC ticks or from calendar fields, then read them back, compare them or look at their raw bits.
 * Calendar conversion depends on the process-wide TZ variable, so tests that need a fixed zone set
 * it for a scope and restore it afterwards.
 */
#include "engine/core/LocalClock.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::LocalClock;
using Calendar = LocalClock::CalendarTime;

// Kind 1 in the top two bits. It can be joined by OR because tick counts of this era, about
// 6.4e17, stay below 2^62, about 4.6e18.
constexpr std::int64_t utcKindBit = 0x4000000000000000LL;
// 2024-01-01 00:00:00 UTC.
constexpr std::int64_t newYear2024Ticks = 638'396'640'000'000'000;

// Sets the process time zone for one test and puts the previous one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied into a string before setenv runs, since the pointer from getenv may not outlive a
        // change to the variable.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) ::setenv("TZ", previous_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty means TZ was not set at all, which the destructor restores with unsetenv instead of an
    // empty value.
    std::optional<std::string> previous_;
};

TEST(LocalClockTest, InjectedSourceIsWhatNowReturns) {
    std::int64_t next = LocalClock::FromUtcTicks(newYear2024Ticks);
    // The source counts up on each call, so the second check also shows that one Now() asks it
    // exactly once.
    LocalClock clock([&next] { return next++; });
    EXPECT_EQ(clock.Now(), LocalClock::FromUtcTicks(newYear2024Ticks));
    EXPECT_EQ(clock.Now(), LocalClock::FromUtcTicks(newYear2024Ticks) + 1);
}

TEST(LocalClockTest, SystemTimeIsALocalKindValueOfToday) {
    const std::int64_t now = LocalClock().Now();
    EXPECT_LT(now, 0) << "local kind sets bit 63";
    // The cast to unsigned matters: shifting the negative value itself would carry the sign down
    // and give -2, not binary 10.
    EXPECT_EQ(static_cast<std::uint64_t>(now) >> 62, 2u);
    const std::int64_t unixSeconds = (LocalClock::Ticks(now) - LocalClock::unixEpochTicks) / LocalClock::ticksPerSecond;
    EXPECT_NEAR(static_cast<double>(unixSeconds), static_cast<double>(std::time(nullptr)), 5.0);
}

TEST(LocalClockTest, LocalValueStoresTheUtcInstantUnderTheLocalKind) {
    const std::int64_t value = LocalClock::FromUtcTicks(newYear2024Ticks);
    EXPECT_EQ(static_cast<std::uint64_t>(value), 0x8000000000000000ULL | static_cast<std::uint64_t>(newYear2024Ticks));
    EXPECT_EQ(LocalClock::Ticks(value), newYear2024Ticks);
}

TEST(LocalClockTest, InstantJustBeforeYearOneWrapsAndReadsBack) {
    const std::int64_t value = LocalClock::FromUtcTicks(-LocalClock::ticksPerSecond);
    EXPECT_LT(value, 0);
    EXPECT_EQ(LocalClock::Ticks(value), -LocalClock::ticksPerSecond);
    // Comparing the raw numbers would give the opposite answer, as the wrapped count fills the low
    // 62 bits with a value just under 2^62.
    EXPECT_EQ(LocalClock::CompareInstants(value, LocalClock::FromUtcTicks(0)), -1);
}

TEST(LocalClockTest, ComparisonIsByInstantWhateverTheKind) {
    const std::int64_t local = LocalClock::FromUtcTicks(newYear2024Ticks);
    const std::int64_t utc = newYear2024Ticks | utcKindBit;
    const std::int64_t unspecified = newYear2024Ticks;
    EXPECT_EQ(LocalClock::CompareInstants(local, utc), 0);
    EXPECT_EQ(LocalClock::CompareInstants(local, unspecified), 0);
    EXPECT_EQ(LocalClock::CompareInstants(local + 1, utc), 1);
    EXPECT_EQ(LocalClock::CompareInstants(unspecified, local + 1), -1);
    // The local value is negative as a plain integer, yet it is later than tick 0.
    EXPECT_TRUE(LocalClock::IsLater(local, 0));
    EXPECT_FALSE(LocalClock::IsLater(local, utc));
}

TEST(LocalClockTest, CalendarTimeIsTakenInTheLocalZone) {
    const Calendar newYear{2024, 1, 1, 0, 0, 0, 0};
    {
        ScopedTimeZone zone("UTC0");
        EXPECT_EQ(LocalClock::FromLocalCalendar(newYear), LocalClock::FromUtcTicks(newYear2024Ticks));
    }
    {
        ScopedTimeZone zone("EST5");
        // EST5 lies five hours behind UTC with no summer time, so local midnight is 05:00 UTC,
        // 180,000,000,000 ticks later.
        const std::int64_t fiveHours = 5LL * 3600 * LocalClock::ticksPerSecond;
        EXPECT_EQ(LocalClock::FromLocalCalendar(newYear), LocalClock::FromUtcTicks(newYear2024Ticks + fiveHours));
        EXPECT_EQ(LocalClock::ToLocalCalendar(LocalClock::FromUtcTicks(newYear2024Ticks + fiveHours)), newYear);
    }
}

TEST(LocalClockTest, CalendarTimeReadsBackUnchanged) {
    // The first and last dates stay a day inside years 1 to 9999, so whatever zone the machine
    // uses, its offset cannot carry the instant over either end.
    for (const Calendar& time : {Calendar{1, 1, 2, 0, 0, 0, 0}, Calendar{1999, 12, 31, 23, 59, 59, 9'999'999},
                                 Calendar{2024, 2, 29, 12, 30, 15, 1234}, Calendar{2031, 7, 4, 12, 0, 0, 0},
                                 Calendar{9999, 12, 30, 23, 59, 59, 0}}) {
        const auto value = LocalClock::FromLocalCalendar(time);
        ASSERT_TRUE(value.has_value()) << time.year;
        EXPECT_EQ(LocalClock::ToLocalCalendar(*value), time) << time.year;
    }
}

// Each case breaks one field, mostly by a single step, and must give no value. Rolling over as
// mktime does would turn 2023-02-29 into March 1.
TEST(LocalClockTest, OutOfRangeCalendarFieldsAreRefused) {
    for (const Calendar& time : {Calendar{0, 1, 1}, Calendar{10000, 1, 1}, Calendar{2024, 13, 1},
                                 Calendar{2023, 2, 29}, Calendar{2024, 4, 31}, Calendar{2024, 1, 1, 24},
                                 Calendar{2024, 1, 1, 0, 60}, Calendar{2024, 1, 1, 0, 0, 60},
                                 Calendar{2024, 1, 1, 0, 0, 0, 10'000'000}, Calendar{2024, 1, 1, 0, 0, 0, -1}}) {
        EXPECT_FALSE(LocalClock::FromLocalCalendar(time).has_value())
            << time.year << "-" << time.month << "-" << time.day << " " << time.hour << ":" << time.minute << ":"
            << time.second << "." << time.fraction;
    }
}

}  // namespace
