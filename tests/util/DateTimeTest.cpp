/*
 * Checks the calendar, time-of-day, formatting, parsing and difference rules of the date classes,
 * mostly by comparing formatted text with hand-worked values. The purely arithmetical tests build
 * their values from explicit fields and need no setup. Tests that read the current time first fix
 * the platform clock at a UTC instant and run in a fixture that switches the process to Berlin
 * time, because the expected local hours depend on both. The time zone setting is shared by the
 * whole process, so the fixture has to put it back for later tests.
 */
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <boost/numeric/conversion/cast.hpp>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "platform/Time.h"
#include "util/DateHelpers.h"
#include "util/SimpleDate.h"
#include "util/SimpleTime.h"
#include "util/VemoDate.h"

namespace vemo::util {
namespace {

// Runs each test in the time zone of the declaration's users and restores the previous one.
class LocalTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz = tz != nullptr;
    // The text is copied at once because the setenv below may invalidate the pointer that getenv
    // returned.
    if (hadTz) previousTz = tz;
    setenv("TZ", "Europe/Berlin", 1);
    // Changing TZ alone is not enough: the zone data derived from it must be reloaded, here and
    // again after the restore in TearDown.
    platform::_tzset();
  }
  void TearDown() override {
    if (hadTz) {
      setenv("TZ", previousTz.c_str(), 1);
    } else {
      // An unset TZ selects the system's default zone, which an empty value would not do, so the
      // unset state is restored as such.
      unsetenv("TZ");
    }
    platform::_tzset();
  }

 private:
  bool hadTz = false;
  std::string previousTz;
};

using DateTypes = LocalTimeTest;

TEST(Calendar, LeapYearsAndMonths) {
  EXPECT_FALSE(isLeapYear(1900));
  EXPECT_TRUE(isLeapYear(2000));
  EXPECT_TRUE(isLeapYear(2024));
  EXPECT_FALSE(isLeapYear(2023));
  // Plain divisibility would make both 0 and -4 leap years; the helper is expected to reject them.
  EXPECT_FALSE(isLeapYear(0));
  EXPECT_FALSE(isLeapYear(-4));
  EXPECT_EQ(daysBeforeMonth(1, 2024), 0);
  EXPECT_EQ(daysBeforeMonth(-3, 2024), 0);
  // January and February of a leap year give 31 + 29 = 60. Month numbers outside 1 to 12 are
  // clamped: -3 gives 0 like January, and 99 gives the whole year's 365 days.
  EXPECT_EQ(daysBeforeMonth(3, 2024), 60);
  EXPECT_EQ(daysBeforeMonth(3, 2023), 59);
  EXPECT_EQ(daysBeforeMonth(99, 2023), 365);
  EXPECT_EQ(monthOfDayOfYear(31, 2024), 1);
  // Day 60 is 29 February in 2024, but 1 March in 2023, where the first two months have only 59
  // days. A day past the year's end, such as 999, still gives December.
  EXPECT_EQ(monthOfDayOfYear(60, 2024), 2);
  EXPECT_EQ(monthOfDayOfYear(60, 2023), 3);
  EXPECT_EQ(monthOfDayOfYear(999, 2023), 12);
}

TEST(Calendar, DayNumbersMatchTheCivilCalendar) {
  EXPECT_EQ(SimpleDate(1, 1, 1).getDayNumber(), 1);
  // Day numbers start with 1 on 1 January of year 1, whereas the platform function counts from
  // 1970, so the test compares distances from this epoch day.
  const std::int64_t epoch = SimpleDate(1970, 1, 1).getDayNumber();
  // The years include century years that are leap (1600, 2000) and others that are not (1900,
  // 2100), where a day count goes wrong most easily.
  for (int y : {1, 1600, 1899, 1900, 1970, 2000, 2023, 2024, 2100, 9999}) {
    for (int m = 1; m <= 12; ++m) {
      const int lastDay = daysInMonth(m, y);
      for (int d : {1, 15, lastDay}) {
        const SimpleDate date(y, m, d);
        // The divisor is the number of microseconds in a day. Midnight is an exact multiple of it,
        // so the division loses nothing even for the negative values before 1970.
        const std::int64_t civil = platform::utcMicrosFromCivil(y, m, d) / 86400000000LL;
        ASSERT_EQ(date.getDayNumber() - epoch, civil) << y << "-" << m << "-" << d;
        SimpleDate back(0, 0, 0);
        back.setFromDayNumber(date.getDayNumber());
        ASSERT_EQ(back.getYear(), y);
        ASSERT_EQ(back.getMonth(), m);
        ASSERT_EQ(back.getDay(), d);
      }
    }
  }
  SimpleDate fromMs(0, 0, 0);
  // 86399999 is one millisecond less than a day, so the sum still lies on 29 February and the time
  // part must be dropped.
  fromMs.setFromDateMilliseconds(SimpleDate(2024, 2, 29).getDateMilliseconds() + 86399999);
  EXPECT_EQ(fromMs, SimpleDate(2024, 2, 29));
}

TEST(Calendar, DayArithmetic) {
  EXPECT_EQ(SimpleDate(2024, 1, 31).plusDays(1).toString(), "01.02.2024");
  EXPECT_EQ(SimpleDate(2023, 12, 31).plusDays(0).toString(), "31.12.2023");
  EXPECT_EQ(SimpleDate(2024, 3, 1).minusDays(1).toString(), "29.02.2024");
  EXPECT_EQ(SimpleDate(2024, 1, 1).plusDays(-1).toString(), "31.12.2023");
  SimpleDate date(2024, 3, 5);
  date.addDays(365).subtractDays(365);
  EXPECT_EQ(date.toString(), "05.03.2024");
  EXPECT_EQ(SimpleDate(2024, 12, 31).getDayOfYear(), 366);
  // Calendar amounts: a day beyond the new month's end becomes its last day.
  EXPECT_EQ(SimpleDate(2024, 1, 31).add(0, 1, 0).toString(), "29.02.2024");
  EXPECT_EQ(SimpleDate(2024, 2, 29).add(1, 0, 0).toString(), "28.02.2025");
  // The arguments are years, months and days: two months back from 15 January is 15 November, and
  // one more day back is the 14th.
  EXPECT_EQ(SimpleDate(2024, 1, 15).subtract(0, 2, 1).toString(), "14.11.2023");
  // Shows that months are applied before days: 14 months lead to 30.01.2026, and two days more to
  // 01.02.2026. Days first would end on 02.02.2026.
  EXPECT_EQ(SimpleDate(2024, 11, 30).add(0, 14, 2).toString(), "01.02.2026");
  // Absurd amounts stay defined.
  EXPECT_NO_THROW(SimpleDate(INT_MAX, 12, 31).addDays(INT64_MAX));
  EXPECT_NO_THROW(SimpleDate(INT_MIN, 1, 1).subtractDays(INT64_MAX));
  // The result stays in the last representable year instead of wrapping to a negative one.
  EXPECT_EQ(SimpleDate(INT_MAX, 12, 31).plusDays(1000).getYear(), INT_MAX);
}

TEST(Calendar, Comparison) {
  EXPECT_LT(SimpleDate(2023, 12, 31), SimpleDate(2024, 1, 1));
  // Equality goes by the day meant and not by the fields: both sides are day 32 of 2024.
  EXPECT_EQ(SimpleDate(2024, 1, 32), SimpleDate(2024, 2, 1));  // fields are not checked
  EXPECT_GE(SimpleTime(7, 8, 9), SimpleTime(7, 8, 9));
  EXPECT_GT(SimpleTime(7, 8, 10), SimpleTime(7, 8, 9));
}

TEST(DateFormat, DateTokens) {
  const SimpleDate date(2024, 3, 5);
  EXPECT_EQ(date.format("%d.%m.%Y"), "05.03.2024");
  // The tokens differ from those of strftime: %e gives the month without a leading zero, and %D
  // puts the day before the month. Day 5 and month 3 differ so that a mix-up would show.
  EXPECT_EQ(date.format("%e"), "3");
  EXPECT_EQ(date.format("%D"), "05.03.24");
  EXPECT_EQ(date.format("%C"), "20");
  EXPECT_EQ(date.format("%y|%F|%Y%Y"), "24|05.03.2024|20242024");
  EXPECT_EQ(date.toString(), "05.03.2024");
  // The year is padded to four digits after the sign, and longer years are not cut.
  EXPECT_EQ(SimpleDate(-5, 1, 1).format("%Y"), "-0005");
  EXPECT_EQ(SimpleDate(12345, 1, 1).format("%Y"), "12345");
}

TEST(DateFormat, TimeTokens) {
  const SimpleTime time(7, 8, 9, 5);
  EXPECT_EQ(time.format("%H:%M:%S"), "07:08:09");
  // Milliseconds are padded to three digits, so 5 becomes 005 and can stand directly after a
  // decimal point.
  EXPECT_EQ(time.format("%X"), "005");
  EXPECT_EQ(time.format("%R %T"), "07:08 07:08:09");
  EXPECT_EQ(SimpleTime(0, 30, 0).format("%I %p"), "12 pm");
  EXPECT_EQ(SimpleTime(13, 30, 0).format("%I %p"), "01 pm");
  EXPECT_EQ(SimpleTime(12, 0, 0).format("%I %p"), "12 am");
  EXPECT_EQ(SimpleTime(13, 5, 6).format("%r"), "01:05:06 pm");
  EXPECT_EQ(time.toString(), "07:08:09");
}

TEST(DateFormat, CombinedAndDefaultText) {
  const VemoDate when(SimpleDate(2024, 3, 5), SimpleTime(7, 8, 9));
  // The combined token and the default text both put the time before the date.
  EXPECT_EQ(when.format("[%c]"), "[07:08:09 05.03.2024]");
  EXPECT_EQ(when.format("%d.%m.%Y %H:%M:%S"), "05.03.2024 07:08:09");
  EXPECT_EQ(when.toString(), "07:08:09 05.03.2024");
}

TEST(TimeArithmetic, MillisecondsOfTheDay) {
  // 1 h, 2 min, 3 s and 4 ms are 3600000 + 120000 + 3000 + 4.
  EXPECT_EQ(SimpleTime(1, 2, 3, 4).getMillisecondsOfDay(), 3723004);
  EXPECT_EQ(SimpleTime(24, 60, 60, 5).getMillisecondsOfDay(), 5);  // parts at their limit count 0
  EXPECT_EQ(SimpleTime(-1, -1, -1, 0).getMillisecondsOfDay(), 0);
  EXPECT_EQ(SimpleTime(1, 2, 3, 999).getSecondsOfDay(), 3723);
  SimpleTime t(1, 1, 1, 1);
  t.setFromMilliseconds(86399999);
  EXPECT_EQ(t.format("%T.%X"), "23:59:59.999");
  // A full day is one past the largest valid value and gives midnight; the negative input further
  // down gives midnight too.
  t.setFromMilliseconds(86400000);
  EXPECT_EQ(t.format("%T.%X"), "00:00:00.000");
  t.setFromSeconds(3661);
  EXPECT_EQ(t.toString(), "01:01:01");
  t.setFromSeconds(-1);
  EXPECT_EQ(t.toString(), "00:00:00");
}

TEST(TimeArithmetic, AddAndSubtractCarryDays) {
  SimpleTime t(23, 0, 0);
  // The return value is the number of days crossed, which a caller must apply to its own date: 23
  // h + 2 h is one day and 01:00. Subtracting reports the days as a negative number.
  EXPECT_EQ(t.add(2, 0, 0), 1);
  EXPECT_EQ(t.toString(), "01:00:00");
  EXPECT_EQ(t.subtract(2, 0, 0), -1);
  EXPECT_EQ(t.toString(), "23:00:00");
  EXPECT_EQ(t.subtract(0, 0, 0), 0);
}

// Amounts are taken whole, however large each part is.
TEST(TimeArithmetic, AmountsOfAnySize) {
  SimpleTime t(23, 0, 0);
  EXPECT_EQ(t.add(25, 0, 0), 2);
  EXPECT_EQ(t.toString(), "00:00:00");
  EXPECT_EQ(t.add(0, 0, 90), 0);
  EXPECT_EQ(t.toString(), "00:01:30");
  // From 00:01:30, 120 minutes and 1500 ms lead to 02:01:31.500 without leaving the day.
  EXPECT_EQ(t.add(0, 120, 0, 1500), 0);
  EXPECT_EQ(t.format("%T.%X"), "02:01:31.500");
  EXPECT_EQ(t.subtract(48, 0, 0), -2);
  EXPECT_EQ(t.format("%T.%X"), "02:01:31.500");
  // 02:01:31.500 is 7291500 ms, so this takes one millisecond more than the day holds so far. The
  // result rounds down to day -1 and its last millisecond.
  EXPECT_EQ(t.subtract(0, 0, 0, 7291501), -1);
  EXPECT_EQ(t.format("%T.%X"), "23:59:59.999");
  // The four amounts add up to about 7.86e15 ms, so the sum needs 64 bits although each part is an
  // int.
  EXPECT_EQ(t.add(INT_MAX, INT_MAX, INT_MAX, INT_MAX), 90994674);
  EXPECT_EQ(t.format("%T.%X"), "08:52:30.646");
  EXPECT_EQ(t.plus(1, 0, 0).getHour(), (t.getHour() + 1) % 24);
  // minus returns only the time; the day it crossed backwards is not reported.
  EXPECT_EQ(SimpleTime(0, 0, 0).minus(0, 0, 1).toString(), "23:59:59");
}

TEST(DateParsing, DateAndTimeTexts) {
  const SimpleDate date("5.3.2024");
  EXPECT_EQ(date.toString(), "05.03.2024");
  EXPECT_THROW(SimpleDate("5.3"), boost::bad_lexical_cast);
  EXPECT_THROW(SimpleDate("a.3.2024"), boost::bad_lexical_cast);
  EXPECT_THROW(SimpleDate(""), boost::bad_lexical_cast);
  const SimpleTime time("07:08:09");
  EXPECT_EQ(time.toString(), "07:08:09");
  EXPECT_EQ(SimpleTime("7:8:9").toString(), "07:08:09");
  EXPECT_THROW(SimpleTime("07:08"), boost::bad_lexical_cast);
  EXPECT_THROW(SimpleTime("07:08:xx"), boost::bad_lexical_cast);
  const VemoDate full("05.03.2024 07:08:09");
  // Parsing expects the date first while toString writes the time first, so the output of toString
  // is not in the format read here.
  EXPECT_EQ(full.toString(), "07:08:09 05.03.2024");
  // A date alone means midnight, but once a time follows it must be complete, as the next check
  // shows.
  EXPECT_EQ(VemoDate("05.03.2024").toString(), "00:00:00 05.03.2024");
  EXPECT_THROW(VemoDate("05.03.2024 7"), boost::bad_lexical_cast);
}

TEST(DateParsing, CompactDateTime) {
  // Every field starts out non-zero, so both an unwanted write and a forgotten reset would show.
  VemoDate target(SimpleDate(1999, 9, 9), SimpleTime(9, 9, 9, 9));
  EXPECT_FALSE(parseCompactDateTime("", target));
  EXPECT_FALSE(parseCompactDateTime("   ", target));
  // Blank text returns false and leaves the target untouched, milliseconds included.
  EXPECT_EQ(target.format("%F %T.%X"), "09.09.1999 09:09:09.009");
  EXPECT_TRUE(parseCompactDateTime("20240305", target));
  EXPECT_EQ(target.format("%F %T.%X"), "05.03.2024 00:00:00.000");
  EXPECT_TRUE(parseCompactDateTime("20240305070809", target));
  EXPECT_EQ(target.format("%F %T"), "05.03.2024 07:08:09");
  // True means only that the text was not blank: unreadable or absent parts become 0, so callers
  // must check the fields before using them as a date.
  EXPECT_TRUE(parseCompactDateTime("x2024", target));
  EXPECT_EQ(target.format("%F %T"), "00.00.0000 00:00:00");
  EXPECT_TRUE(parseCompactDateTime("202403", target));
  EXPECT_EQ(target.getYear(), 2024);
  EXPECT_EQ(target.getMonth(), 3);
  EXPECT_EQ(target.getDay(), 0);
}

TEST(DateDifferences, SplitIntoDaysAndRest) {
  const VemoDate a(SimpleDate(2024, 3, 5), SimpleTime(7, 8, 9, 10));
  const VemoDate b(SimpleDate(2024, 3, 1), SimpleTime(6, 5, 4, 3));
  const DateDifference d = a.difference(b);
  EXPECT_TRUE(d.nonNegative);
  EXPECT_EQ(d.days, 4);
  // 07:08:09.010 minus 06:05:04.003 leaves 1 h, 3 min, 5 s and 7 ms beside the four whole days.
  EXPECT_EQ(d.hours, 1);
  EXPECT_EQ(d.minutes, 3);
  EXPECT_EQ(d.seconds, 5);
  EXPECT_EQ(d.milliseconds, 7);
  const DateDifference back = b.difference(a);
  // The sign is kept only in this flag; the day count stays positive in both directions.
  EXPECT_FALSE(back.nonNegative);
  EXPECT_EQ(back.days, 4);
  EXPECT_TRUE(a.difference(a).nonNegative);
  const VemoDate far(SimpleDate(INT_MAX, 1, 1), SimpleTime(0, 0, 0));
  const VemoDate early(SimpleDate(1, 1, 1), SimpleTime(0, 0, 0));
  // The distance is about 7.8e11 days, too many for the checked conversion, which throws instead
  // of wrapping. Comparing the same two values still works.
  EXPECT_THROW(far.difference(early), boost::numeric::positive_overflow);
  EXPECT_LT(early, far);
  EXPECT_EQ(a.plusDays(1).minusDays(1), a);
}

TEST(DateDifferences, DateTimeAmounts) {
  VemoDate when(SimpleDate(2024, 12, 31), SimpleTime(23, 30, 0));
  when.add(0, 0, 0, 1, 0, 0, 0);
  EXPECT_EQ(when.toString(), "00:30:00 01.01.2025");
  // 00:30 minus 31 minutes is 23:59 of the day before. The date goes back one month to 01.12.2024,
  // one day to 30.11., and one more for the borrowed day.
  when.subtract(0, 1, 1, 0, 31, 0, 0);
  EXPECT_EQ(when.toString(), "23:59:00 29.11.2024");
  // 23:59 plus 48 h and 60 s crosses three midnights. The date moves to 29.01.2026, three days on
  // to 01.02., and by the three carried days to 04.02.
  when.add(1, 2, 3, 48, 0, 60, 0);
  EXPECT_EQ(when.toString(), "00:00:00 04.02.2026");
}

TEST_F(DateTypes, NowComesFromTheSettableClockInLocalTime) {
  // 2024-03-05 06:08:09.250 UTC is 07:08:09.250 in Berlin (winter time).
  platform::ScopedFixedClock clock(platform::utcMicrosFromCivil(2024, 3, 5, 6, 8, 9, 250000));
  const VemoDate now;
  EXPECT_EQ(now.format("%d.%m.%Y %H:%M:%S.%X"), "05.03.2024 07:08:09.250");
  EXPECT_EQ(SimpleDate().toString(), "05.03.2024");
  EXPECT_EQ(SimpleTime().format("%T.%X"), "07:08:09.250");
  EXPECT_EQ(currentMilliseconds(), 250);
  EXPECT_EQ(localNow().tm_hour, 7);
}

TEST_F(DateTypes, OneClockReadingPerValue) {
  // Last millisecond of the year (local time): date and time must belong to the same instant.
  platform::ScopedFixedClock clock(platform::utcMicrosFromCivil(2024, 12, 31, 22, 59, 59, 999999));
  const VemoDate now;
  // The 999999 microseconds are cut to 999 ms; rounding up would push the value into the next
  // year.
  EXPECT_EQ(now.format("%F %T.%X"), "31.12.2024 23:59:59.999");
  EXPECT_EQ(now.getTotalMilliseconds() + 1,
            VemoDate(SimpleDate(2025, 1, 1), SimpleTime(0, 0, 0)).getTotalMilliseconds());
}

TEST_F(DateTypes, SummerTime) {
  platform::ScopedFixedClock clock(platform::utcMicrosFromCivil(2024, 7, 1, 10, 0, 0));
  EXPECT_EQ(SimpleTime().toString(), "12:00:00");
  platform::timeb64 tb{};
  platform::_ftime64(&tb);
  // The zone stays at the standard offset of 60 minutes east, given as negative minutes west; the
  // summer hour is reported only through dstflag.
  EXPECT_EQ(tb.timezone, -60);
  EXPECT_EQ(tb.dstflag, 1);
  EXPECT_EQ(tb.millitm, 0);
}

TEST_F(DateTypes, TimeOfDay) {
  platform::ScopedFixedClock clock(platform::utcMicrosFromCivil(2024, 3, 5, 6, 8, 9, 123456));
  TimeOfDay tv{};
  TimeZoneOfDay tz{};
  EXPECT_EQ(getTimeOfDay(&tv, &tz), 0);
  EXPECT_EQ(tv.tv_sec, 1709618889);
  EXPECT_EQ(tv.tv_usec, 123456);
  EXPECT_EQ(tz.tz_minuteswest, -60);
  EXPECT_EQ(tz.tz_dsttime, 1);
  // Both outputs are optional.
  EXPECT_EQ(getTimeOfDay(nullptr, nullptr), 0);
  FILETIME ft{};
  const std::uint64_t ticks = 116444736000000000ULL + 15ULL;  // 1.5 microseconds after 1970
  // A FILETIME holds its count of 100 ns ticks as two 32-bit halves. The 15 extra ticks are 1.5
  // microseconds, of which the conversion keeps the whole one.
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  fileTimeToTimeOfDay(ft, &tv);
  EXPECT_EQ(tv.tv_sec, 0);
  EXPECT_EQ(tv.tv_usec, 1);
}

TEST_F(DateTypes, RunTimeStandIns) {
  platform::ScopedFixedClock clock(-1500000);  // 1.5 s before 1970
  platform::time64_t t = 0;
  // Seconds round down, not towards zero: -1.5 s is second -2 plus 500 ms, so the millisecond part
  // below stays non-negative.
  EXPECT_EQ(platform::_time64(&t), -2);
  EXPECT_EQ(t, -2);
  platform::timeb64 tb{};
  platform::_ftime64(&tb);
  EXPECT_EQ(tb.time, -2);
  EXPECT_EQ(tb.millitm, 500);
  std::tm local{};
  EXPECT_NE(platform::_localtime64_s(&local, &t), 0);  // as the Windows run time: no negatives
  EXPECT_NE(platform::_localtime64_s(&local, nullptr), 0);
  EXPECT_NE(platform::_localtime64_s(nullptr, &t), 0);
  EXPECT_GE(platform::clock(), 0);
}

}  // namespace
}  // namespace vemo::util
