// Date operations of the rule context: parts, shifts across month ends and leap years,
// differences in both directions, dates built from numbers, ranges, and the flags that travel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/RuntimeControllerTestDoubles.h"
#include "formats/FormatDefinitionDatum.h"
#include "values/RuntimeController.h"

#include <boost/date_time/posix_time/posix_time.hpp>

using namespace pellorrules_49_0;
using namespace ctl_test;
using boost::gregorian::date;
using boost::posix_time::hours;
using boost::posix_time::minutes;
using boost::posix_time::ptime;
using boost::posix_time::seconds;

namespace {

// Midnight of the given day with neither the empty nor the not-present flag set.
JVDDate day(int y, int m, int d) { return JVDDate(ptime(date(y, m, d)), false, false); }
JVDDate at(int y, int m, int d, int h, int mi = 0, int s = 0) {
  return JVDDate(ptime(date(y, m, d), hours(h) + minutes(mi) + seconds(s)), false, false);
}
JVDRationalNumber num(const char* text) { return JVDRationalNumber(text); }

// "yyyy-mm-dd hh:mm:ss[ e][ np]" or "none[ e][ np]"
std::string describe(const JVDDate& d) {
  // is_special() catches not_a_date_time, which would otherwise print as text of its own. Boost
  // puts a "T" between date and time and prints fractions of a second only if there are some, so a
  // leftover fraction would make an expectation fail.
  std::string s = d.getTime().is_special() ? "none" : boost::posix_time::to_iso_extended_string(d.getTime());
  if (d.isEmpty()) s += " e";
  if (d.isNotPresent()) s += " np";
  return s;
}

// Prints the reduced value and then the flags in the fixed order np, ep, en; the expected strings
// have to keep that order.
std::string describe(const JVDRationalNumber& n) {
  std::string s = n.getRationalNumber().toString();
  if (n.isNotPresent()) s += " np";
  if (n.isEmptyPositive()) s += " ep";
  if (n.isEmptyNegative()) s += " en";
  return s;
}

// ctl is built from addresses of members of w. Members are initialised in the order of
// declaration, so w has to stay above ctl.
struct DatesTest : ::testing::Test {
  World w;
  Controller ctl{&w.sink, w.model.get(), &w.logger, &w.modus, &w.meta};
};

}  // namespace

TEST_F(DatesTest, TodayNowAndTheAssessmentPeriod) {
  // The reference time of the world is 15 March 2024, 14:30.
  EXPECT_EQ(describe(ctl.getToday()), "2024-03-15T00:00:00");
  EXPECT_EQ(describe(ctl.getNow()), "2024-03-15T14:30:00");
  // The assessment period is represented by 1 January of its year, which lets the ordinary date
  // functions work on it.
  const JVDDate vz = ctl.getVeranlagungszeitraum();
  EXPECT_EQ(describe(vz), "2024-01-01T00:00:00");
  EXPECT_EQ(describe(ctl.getYear(vz)), "2024");
}

TEST_F(DatesTest, DatePartsAndQuarters) {
  const JVDDate t = at(2024, 7, 9, 13, 45, 59);
  EXPECT_EQ(describe(ctl.getYear(t)), "2024");
  EXPECT_EQ(describe(ctl.getMonth(t)), "7");
  EXPECT_EQ(describe(ctl.getDay(t)), "9");
  EXPECT_EQ(describe(ctl.getHour(t)), "13");
  EXPECT_EQ(describe(ctl.getMinute(t)), "45");
  EXPECT_EQ(describe(ctl.getSecond(t)), "59");
  // The months sit on the quarter boundaries: March still belongs to the first quarter, April
  // already to the second.
  const std::vector<std::pair<int, const char*>> quarters = {{1, "1"}, {3, "1"}, {4, "2"}, {12, "4"}};
  for (const auto& [month, quarter] : quarters) EXPECT_EQ(describe(ctl.getQuarter(day(2024, month, 1))), quarter);
  // An empty date gives 0 open in both directions, an absent one gives 0 with np, and NO_DATE
  // gives a bare 0 that cannot be told from a real zero by its flags.
  EXPECT_EQ(describe(ctl.getQuarter(JVDDate::EMPTY)), "0 ep en");
  EXPECT_EQ(describe(ctl.getQuarter(JVDDate::NOT_PRESENT)), "0 np");
  EXPECT_EQ(describe(ctl.getYear(JVDDate::NO_DATE)), "0");
  // A dated value that carries the empty flag (as the aggregates make it) keeps its parts.
  EXPECT_EQ(describe(ctl.getMonth(day(2024, 5, 1).asEmpty())), "5 ep en");
}

// Unit codes are 1 years, 2 months, 5 days, 11 hours, 12 minutes and 13 seconds. Months and years
// treat the month end differently: 28 February 2023 plus one month stays on the 28th, but plus one
// year it becomes 29 February 2024, because the last day of February stays the last day.
TEST_F(DatesTest, Shifts) {
  struct Case {
    JVDDate from;
    int unit;
    const char* amount;
    const char* expected;
  };
  // The last rows probe the limits. Boost's calendar runs from 1400-01-01 to 9999-12-31, so one
  // step outside gives "none". 4294967297 is 2^32 + 1 and is cut to 1, which moves the date by one
  // day. With -2,9 the amount becomes -2, and 1 March goes back to 28 February in a leap year.
  const std::vector<Case> cases = {
      {day(2024, 1, 31), 2, "1", "2024-02-29T00:00:00"},
      {day(2024, 2, 29), 2, "12", "2025-02-28T00:00:00"},
      {day(2023, 2, 28), 2, "1", "2023-03-28T00:00:00"},  // the day never grows
      {day(2024, 4, 30), 2, "1", "2024-05-30T00:00:00"},
      {day(2024, 3, 31), 2, "-1", "2024-02-29T00:00:00"},
      {day(2024, 1, 15), 2, "-13", "2022-12-15T00:00:00"},
      {day(2024, 2, 29), 1, "1", "2025-02-28T00:00:00"},
      {day(2023, 2, 28), 1, "1", "2024-02-29T00:00:00"},  // last day stays last day
      {day(2024, 2, 29), 1, "-4", "2020-02-29T00:00:00"},
      {at(2024, 12, 31, 23), 5, "1", "2025-01-01T23:00:00"},
      {at(2024, 3, 1, 0, 30), 11, "-1", "2024-02-29T23:30:00"},
      {at(2024, 3, 1, 0, 30), 12, "90", "2024-03-01T02:00:00"},
      {at(2024, 3, 1, 0), 13, "-1", "2024-02-29T23:59:59"},
      {day(2024, 3, 1), 99, "61", "2024-03-01T00:01:01"},  // unknown units count seconds
      {day(2024, 3, 1), 5, "2,9", "2024-03-03T00:00:00"},  // truncated towards zero
      {day(2024, 3, 1), 5, "-2,9", "2024-02-28T00:00:00"},
      // Past the calendar or beyond 64-bit microseconds: no date, no exception.
      {day(9999, 12, 31), 5, "1", "none"},
      {day(1400, 1, 1), 13, "-1", "none"},
      {day(2024, 1, 1), 1, "8000", "none"},
      {day(2024, 1, 1), 2, "-2147483648", "none"},
      {day(2024, 1, 1), 5, "2147483647", "none"},
      {day(2024, 1, 1), 5, "4294967297", "2024-01-02T00:00:00"},  // taken as a 32-bit number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.from) + " unit " + std::to_string(c.unit) + " by " + c.amount);
    // The table calls the free function so that it can pass unit codes directly, including unknown
    // ones. The calls after the loop check that each named method of the controller hands over its
    // own unit.
    EXPECT_EQ(describe(addToDate(c.from, num(c.amount), c.unit)), c.expected);
  }
  EXPECT_EQ(describe(ctl.addMonths(day(2024, 1, 31), num("1"))), "2024-02-29T00:00:00");
  EXPECT_EQ(describe(ctl.addYears(day(2024, 2, 29), num("1"))), "2025-02-28T00:00:00");
  EXPECT_EQ(describe(ctl.addDays(day(2024, 2, 28), num("1"))), "2024-02-29T00:00:00");
  // 25 hours carry into the next day, which is 29 February in 2024.
  EXPECT_EQ(describe(ctl.addHours(day(2024, 2, 28), num("25"))), "2024-02-29T01:00:00");
  EXPECT_EQ(describe(ctl.addMinutes(day(2024, 2, 28), num("1"))), "2024-02-28T00:01:00");
  EXPECT_EQ(describe(ctl.addSeconds(day(2024, 2, 28), num("1"))), "2024-02-28T00:00:01");
}

TEST_F(DatesTest, ShiftFlags) {
  // An empty amount leaves the date and marks it empty; an empty date has no date-time.
  EXPECT_EQ(describe(ctl.addDays(day(2024, 3, 1), JVDRationalNumber::EMPTY)), "2024-03-01T00:00:00 e");
  EXPECT_EQ(describe(ctl.addDays(JVDDate::EMPTY, num("1"))), "none e");
  EXPECT_EQ(describe(ctl.addDays(JVDDate::NOT_PRESENT, num("1"))), "none np");
  // An absent amount takes the date away as well, whereas an empty amount leaves it in place. An
  // invalid amount gives no date and sets no flag.
  EXPECT_EQ(describe(ctl.addDays(day(2024, 3, 1), JVDRationalNumber::NOT_PRESENT)), "none np");
  EXPECT_EQ(describe(ctl.addDays(day(2024, 3, 1), JVDRationalNumber::NOT_A_NUMBER)), "none");
  // Twenty nines exceed a signed 64-bit integer. Such an amount gives no date, unlike 4294967297
  // in the table above, which still fits and is cut down to 32 bits.
  EXPECT_EQ(describe(ctl.addDays(day(2024, 3, 1), num("99999999999999999999"))), "none");
}

// The result counts completed units from a to b and is negative when b is earlier. Incomplete
// units are dropped towards zero: 25 hours are 1 day forwards and -1 day backwards, not -2.
TEST_F(DatesTest, Differences) {
  struct Case {
    JVDDate a, b;
    int unit;
    const char* expected;
  };
  // The month end counts as reached on the last day of a shorter month. So 31 January to 29
  // February is 1 month, and 29 February 2024 to 28 February 2025 is 1 year, while 28 February
  // 2024 to 27 February 2025 falls one day short and gives 0.
  const std::vector<Case> cases = {
      {day(2024, 1, 31), day(2024, 2, 29), 2, "1"},
      {day(2024, 3, 15), day(2024, 4, 14), 2, "0"},
      {day(2024, 4, 15), day(2024, 3, 15), 2, "-1"},
      {day(2023, 1, 31), day(2024, 2, 29), 2, "13"},
      {day(2024, 2, 29), day(2025, 2, 28), 1, "1"},
      {day(2024, 2, 28), day(2025, 2, 27), 1, "0"},
      {day(2025, 2, 28), day(2024, 2, 29), 1, "-1"},
      {day(1400, 1, 1), day(9999, 12, 31), 1, "8599"},
      {at(2024, 3, 1, 0), at(2024, 3, 1, 23), 5, "0"},
      {at(2024, 3, 1, 0), at(2024, 3, 2, 1), 5, "1"},
      {at(2024, 3, 2, 1), at(2024, 3, 1, 0), 5, "-1"},
      {at(2024, 3, 1, 0), at(2024, 3, 1, 2, 59, 59), 11, "2"},
      {at(2024, 3, 1, 0), at(2024, 3, 1, 0, 1, 59), 12, "1"},
      {at(2024, 3, 1, 0), at(2024, 2, 29, 23, 59, 58), 13, "-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.a) + " to " + describe(c.b) + " unit " + std::to_string(c.unit));
    EXPECT_EQ(describe(dateDifference(c.a, c.b, c.unit)), c.expected);
  }
  EXPECT_EQ(describe(ctl.differenceInMonths(day(2024, 1, 31), day(2024, 2, 29))), "1");
  // 31 May 2024 is one day before the fourth anniversary, so three years are complete.
  EXPECT_EQ(describe(ctl.differenceInYears(day(2020, 6, 1), day(2024, 5, 31))), "3");
  // 2024 is a leap year, hence 366 days from one New Year to the next.
  EXPECT_EQ(describe(ctl.differenceInDays(day(2024, 1, 1), day(2025, 1, 1))), "366");
  EXPECT_EQ(describe(ctl.differenceInHours(day(2024, 1, 1), day(2024, 1, 2))), "24");
  EXPECT_EQ(describe(ctl.differenceInMinutes(day(2024, 1, 1), day(2024, 1, 2))), "1440");
  EXPECT_EQ(describe(ctl.differenceInSeconds(day(2024, 1, 1), day(2024, 1, 2))), "86400");
  // Flags: not present wins, an empty operand marks both directions.
  EXPECT_EQ(describe(ctl.differenceInDays(JVDDate::NOT_PRESENT, day(2024, 1, 2))), "0 np");
  EXPECT_EQ(describe(ctl.differenceInDays(JVDDate::EMPTY, day(2024, 1, 2))), "0 ep en");
  // The second date is flagged empty but still has its day, so the difference of 2 is worked out
  // and then marked in both directions.
  EXPECT_EQ(describe(ctl.differenceInDays(day(2024, 1, 1), day(2024, 1, 3).asEmpty())), "2 ep en");
}

TEST_F(DatesTest, DatesAndTimesFromNumbers) {
  EXPECT_EQ(describe(ctl.dateOf(num("29"), num("2"), num("2024"))), "2024-02-29T00:00:00");
  // Days and months outside the calendar are refused and not rolled over: 31 April does not turn
  // into 1 May. The result has no flag, because the parts were given and are merely impossible.
  EXPECT_EQ(describe(ctl.dateOf(num("31"), num("4"), num("2024"))), "none");
  EXPECT_EQ(describe(ctl.dateOf(num("29"), num("2"), num("2023"))), "none");
  EXPECT_EQ(describe(ctl.dateOf(num("1"), num("13"), num("2024"))), "none");
  // This year does not fit 32 bits; it must end as "none" and not as some year left over after
  // cutting.
  EXPECT_EQ(describe(ctl.dateOf(num("1"), num("1"), num("99999999999"))), "none");
  EXPECT_EQ(describe(ctl.dateOf(num("1"), num("1"), num("-2024"))), "none");
  EXPECT_EQ(describe(ctl.dateOf(num("1"), JVDRationalNumber::EMPTY, num("2024"))), "none e");
  EXPECT_EQ(describe(ctl.dateOf(num("1"), JVDRationalNumber::NOT_PRESENT, num("2024"))), "none np");
  // The arguments are day, month, century and year within the century, joined as 20 * 100 + 24 =
  // 2024. Century 20 with year 0 is therefore 2000.
  EXPECT_EQ(describe(ctl.dateOfCentury(num("1"), num("3"), num("20"), num("24"))), "2024-03-01T00:00:00");
  EXPECT_EQ(describe(ctl.dateOfCentury(num("1"), num("3"), num("20"), num("0"))), "2000-03-01T00:00:00");
  EXPECT_EQ(describe(ctl.dateOfCentury(num("1"), num("3"), num("20"), JVDRationalNumber::EMPTY)), "none e");
  // The largest signed 64-bit number times 100 overflows, and that has to end as no date instead
  // of a wrapped year.
  EXPECT_EQ(describe(ctl.dateOfCentury(num("1"), num("3"), num("9223372036854775807"), num("0"))), "none");
  // A bare time is carried on 1 January 1970. Hour 24 is out of range and does not move on to the
  // next day.
  EXPECT_EQ(describe(ctl.timeOf(num("23"), num("59"), num("59"))), "1970-01-01T23:59:59");
  EXPECT_EQ(describe(ctl.timeOf(num("24"), num("0"), num("0"))), "none");
  EXPECT_EQ(describe(ctl.timeOf(num("-1"), num("0"), num("0"))), "none");
  EXPECT_EQ(describe(ctl.timeOf(num("1"), JVDRationalNumber::EMPTY, num("0"))), "none e");
  // The builders do not test for invalid numbers before taking their integer part.
  EXPECT_THROW(ctl.dateOf(JVDRationalNumber::NOT_A_NUMBER, num("1"), num("2024")), DivisionByZero);
}

TEST_F(DatesTest, PartsOfADateTime) {
  // The half second shows that timeOfDay cuts to whole seconds, and the set empty flag shows that
  // both halves inherit it.
  const JVDDate t(ptime(date(2024, 5, 6), hours(7) + minutes(8) + seconds(9) + boost::posix_time::millisec(500)),
                  true, false);
  EXPECT_EQ(describe(ctl.dateOnly(t)), "2024-05-06T00:00:00 e");
  EXPECT_EQ(describe(ctl.timeOfDay(t)), "1970-01-01T07:08:09 e");
  EXPECT_EQ(describe(ctl.dateOnly(JVDDate::NOT_PRESENT)), "none np");
  // The day comes from the first argument and the time from the second, whose own date of 1970 is
  // dropped.
  EXPECT_EQ(describe(ctl.dateTimeOf(day(2024, 5, 6), at(1970, 1, 1, 7, 8))), "2024-05-06T07:08:00");
  EXPECT_EQ(describe(ctl.dateTimeOf(day(2024, 5, 6), JVDDate::EMPTY)), "none e");
  EXPECT_EQ(describe(ctl.dateTimeOf(JVDDate::NOT_PRESENT, day(2024, 5, 6))), "none np");
}

TEST_F(DatesTest, DateWithPattern) {
  w.meta.fieldPaths["Text"] = "/Anmeldungssteuern/Steuerfall/Quivelbogen/Text";
  const RtInternalIdentifier id("Text", {1, 1, 1, 1}, -2);
  // Every call gets its own world and controller, so a value stored for one pattern cannot reach
  // the next. Only the field paths are copied over. A null value stores nothing and leaves the
  // field empty.
  auto with = [&](const char* value, bool start, const char* pattern) {
    World fresh;
    fresh.meta.fieldPaths = w.meta.fieldPaths;
    Controller k(&fresh.sink, fresh.model.get(), &fresh.logger, &fresh.modus, &fresh.meta);
    if (value != nullptr) fresh.model->setValue(id, value, value);
    return describe(k.getDateWithPattern(id, start, pattern));
  };
  // A day of 00 means unknown. The start flag selects the first possible day and its absence the
  // last: 1 or 29 February 2024. With the month unknown too, the end of 2023 is 31 December.
  EXPECT_EQ(with("00.02.2024", true, "dd.MM.yyyy"), "2024-02-01T00:00:00");
  EXPECT_EQ(with("00.02.2024", false, "dd.MM.yyyy"), "2024-02-29T00:00:00");
  EXPECT_EQ(with("00.00.2023", false, "dd.MM.yyyy"), "2023-12-31T00:00:00");
  // An unknown year cannot be completed from the start flag, so the result counts as not present.
  EXPECT_EQ(with("15.06.0000", true, "dd.MM.yyyy"), "none np");
  EXPECT_EQ(with(nullptr, true, "dd.MM.yyyy"), "none e");
  // Unlike 00, a day of 31 in February is a mistake; it is not moved to the month end and gives no
  // date.
  EXPECT_EQ(with("31.02.2024", true, "dd.MM.yyyy"), "none");
}

TEST_F(DatesTest, Ranges) {
  const FormatParameterDatumBereich parameter{"ddMM", false, "-", 1};
  // The metadata keeps a pointer to this local object, so it has to stay in scope for the calls
  // below.
  FormatDefinitionDatumBereich rangeFormat(parameter);
  w.meta.fieldPaths["Zeitraum"] = "/Anmeldungssteuern/Steuerfall/Quivelbogen/Zeitraum";
  w.meta.formats["Zeitraum"] = &rangeFormat;
  // Day and month only, so the year comes from the declaration: 1 December to 31 January, 15 to 31
  // January, and 1 to 28 February.
  w.set("Zeitraum", {1, 1, 1, 1}, "0112-3101");
  w.set("Zeitraum", {1, 1, 1, 2}, "1501-3101");
  w.set("Zeitraum", {1, 1, 1, 3}, "0102-2802");
  const RtInternalIdentifier first("Zeitraum", {1, 1, 1, 1}, -2);
  // Without years the range crosses the year end: the end date moves into the next year.
  EXPECT_EQ(describe(ctl.getRangeStart(first)), "2024-12-01T00:00:00");
  EXPECT_EQ(describe(ctl.getRangeEnd(first)), "2025-01-31T00:00:00");
  EXPECT_EQ(describe(ctl.getRangeStart(RtInternalIdentifier("Zeitraum", {1, 1, 1, 4}, -2))), "none e");
  // Lines 2 and 3 do not overlap; line 1 reaches into the next year and overlaps neither.
  EXPECT_EQ(ctl.rangesOverlap(quivelbogen(), {lineRange("Zeitraum", 1, 3)}), LogicValue::False);
  w.set("Zeitraum", {1, 1, 1, 4}, "2801-0202");
  EXPECT_EQ(ctl.rangesOverlap(quivelbogen(), {lineRange("Zeitraum", 1, 4)}), LogicValue::True);
  EXPECT_EQ(ctl.rangeOverlapsAny(quivelbogen(), {lineRange("Zeitraum", 2, 2)}, {lineRange("Zeitraum", 3, 3)}),
            LogicValue::False);
  EXPECT_EQ(ctl.rangeOverlapsAny(quivelbogen(), {lineRange("Zeitraum", 4, 4)}, {lineRange("Zeitraum", 1, 3)}),
            LogicValue::True);
  // A first field without value decides nothing.
  EXPECT_EQ(ctl.rangeOverlapsAny(quivelbogen(), {lineRange("Zeitraum", 5, 5)}, {lineRange("Zeitraum", 1, 4)}),
            LogicValue::False);
  // A field without a date-range format has no dates.
  w.set("Kz42", {1, 1, 1, 1}, "0112-3101");
  EXPECT_EQ(describe(ctl.getRangeStart(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, -2))), "none");
}
