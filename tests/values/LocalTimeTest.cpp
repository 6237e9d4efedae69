/*
 * Checks the conversion of UTC instants to German local time and the current time and date derived
 * from it. Hand-picked instants around the clock changes come first, then a table of switch
 * instants for 45 years, then a long comparison with the C library. That comparison sets TZ
 * because localtime_r depends on it; the later clock test sets TZ to show that the code under test
 * does not. Tests of the current time freeze the clock, so they give the same answer on any day.
 */
#include "values/LocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "platform/Clock.h"

namespace pellorrules_49_0 {
namespace {

using boost::gregorian::date;
using boost::posix_time::hours;
using boost::posix_time::ptime;
using boost::posix_time::seconds;
using boost::posix_time::time_from_string;

const ptime kEpoch(date(1970, 1, 1));

ptime fromEpoch(long long s) { return kEpoch + seconds(s); }

// Sets TZ for the life of the object and restores the previous value afterwards.
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid afterwards.
    if (const char* old = std::getenv("TZ")) previous = old;
    setenv("TZ", tz, 1);
    // localtime_r is not required to look at TZ by itself, so tzset has to follow each change.
    tzset();
  }
  ~ScopedTz() {
    if (previous) {
      setenv("TZ", previous->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Holds no value when TZ was not set, so the destructor can remove the variable again instead of
  // leaving an empty one behind.
  std::optional<std::string> previous;
};

TEST(LocalTime, SwitchInstantsOf2024) {
  // In spring 00:59:59 UTC is 01:59:59 local and the next second is 03:00:00. In autumn 02:59:59
  // is followed by 02:00:00, so that local hour occurs twice and only the UTC instant tells the
  // two apart.
  struct Case {
    const char* utc;
    const char* local;
  } cases[] = {
      {"2024-03-31 00:59:59", "2024-03-31 01:59:59"}, {"2024-03-31 01:00:00", "2024-03-31 03:00:00"},
      {"2024-10-27 00:59:59", "2024-10-27 02:59:59"}, {"2024-10-27 01:00:00", "2024-10-27 02:00:00"},
      {"2024-12-31 23:30:00", "2025-01-01 00:30:00"}, {"2024-07-01 12:00:00", "2024-07-01 14:00:00"},
      {"2024-01-15 12:00:00", "2024-01-15 13:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toLocalTime(time_from_string(c.utc)), time_from_string(c.local)) << c.utc;
}

TEST(LocalTime, FiveSundaysInMarchTakeTheFifth) {
  // March 2026 has Sundays 1, 8, 15, 22 and 29; October 2026 Sundays 4 .. 25.
  EXPECT_EQ(toLocalTime(time_from_string("2026-03-29 00:59:59")), time_from_string("2026-03-29 01:59:59"));
  // Counting to the fourth Sunday would already switch on the 22nd; the rule is the last one.
  EXPECT_EQ(toLocalTime(time_from_string("2026-03-29 01:00:00")), time_from_string("2026-03-29 03:00:00"));
  // March 2024 has five Sundays too (3 .. 31); the change never moves into April.
  EXPECT_EQ(toLocalTime(time_from_string("2024-03-24 12:00:00")), time_from_string("2024-03-24 13:00:00"));
}

// Reference: the switch instants of Europe/Berlin from the tz database (reference/dst_switches.py).
struct SwitchRow {
  int year;
  // Switch instants are seconds since 1970 in UTC; the offsets are seconds to add from that
  // instant on.
  long long springUtc;
  int springOffset;
  long long autumnUtc;
  int autumnOffset;
};
const SwitchRow kSwitches[] = {
#include "reference/DstSwitches.inc"
};

TEST(LocalTime, MatchesTzdataSwitchesFrom1996To2040) {
  // 1996 to 2040 inclusive makes 45 rows, so a shortened table fails here instead of quietly
  // testing less.
  ASSERT_EQ(std::size(kSwitches), 45u);
  for (const auto& row : kSwitches) {
    // One second before each switch the old offset must still apply: one hour in spring, two in
    // autumn.
    EXPECT_EQ(toLocalTime(fromEpoch(row.springUtc - 1)), fromEpoch(row.springUtc - 1) + hours(1)) << row.year;
    EXPECT_EQ(toLocalTime(fromEpoch(row.springUtc)), fromEpoch(row.springUtc) + seconds(row.springOffset)) << row.year;
    EXPECT_EQ(toLocalTime(fromEpoch(row.autumnUtc - 1)), fromEpoch(row.autumnUtc - 1) + hours(2)) << row.year;
    EXPECT_EQ(toLocalTime(fromEpoch(row.autumnUtc)), fromEpoch(row.autumnUtc) + seconds(row.autumnOffset)) << row.year;
  }
}

TEST(LocalTime, MatchesGlibcEuropeBerlinHourByHour) {
  // Without the zone file the C library would fall back to UTC and the comparison would say
  // nothing about Berlin.
  if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no tzdata";
  ScopedTz tz("Europe/Berlin");
  int mismatches = 0;
  // Every half hour of the last week of March and of October (where the switches lie), one
  // instant a day otherwise.
  for (long long s = (ptime(date(1996, 1, 1)) - kEpoch).total_seconds();
       s < (ptime(date(2041, 1, 1)) - kEpoch).total_seconds() && mismatches < 5;) {
    const std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    ASSERT_NE(localtime_r(&t, &tm), nullptr);
    const ptime expected(date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                         hours(tm.tm_hour) + boost::posix_time::minutes(tm.tm_min) + seconds(tm.tm_sec));
    const ptime got = toLocalTime(fromEpoch(s));
    // Outside the switch weeks the step is a day plus 59 minutes 59 seconds, so the time of day
    // drifts and different hours get tested.
    s += ((tm.tm_mon == 2 || tm.tm_mon == 9) && tm.tm_mday >= 24) ? 1800 : 86400 + 3599;
    if (got != expected) {
      ++mismatches;
      ADD_FAILURE() << "UTC " << boost::posix_time::to_simple_string(fromEpoch(s)) << ": got "
                    << boost::posix_time::to_simple_string(got) << ", glibc "
                    << boost::posix_time::to_simple_string(expected);
    }
  }
}

TEST(LocalTime, NowComesFromTheSettableClockAndIgnoresTz) {
  // The fraction .999999 is dropped, not rounded up, and the added hour carries the date into the
  // new year.
  platform::ScopedFixedClock clock(platform::utcMicrosFromCivil(2024, 12, 31, 23, 30, 15, 999999));
  const ptime expected = time_from_string("2025-01-01 00:30:15");
  EXPECT_EQ(localNow(), expected);
  EXPECT_EQ(localToday(), date(2025, 1, 1));
  for (const char* zone : {"America/New_York", "Asia/Tokyo", "UTC", "XYZ-13"}) {
    ScopedTz tz(zone);
    EXPECT_EQ(localNow(), expected) << zone;
    EXPECT_EQ(toLocalTime(time_from_string("2024-03-31 01:00:00")), time_from_string("2024-03-31 03:00:00"));
  }
}

TEST(LocalTime, WholeSecondsBefore1970RoundTowardsThePast) {
  // One microsecond before the epoch belongs to second -1. Cutting towards zero would give
  // 01:00:00 instead.
  platform::ScopedFixedClock clock(-1);  // 1969-12-31 23:59:59.999999 UTC
  EXPECT_EQ(localNow(), time_from_string("1970-01-01 00:59:59"));
}

}  // namespace
}  // namespace pellorrules_49_0
