// Date operations of the rule context: today and the assessment period, date parts, shifting by
// calendar units, differences in units, building dates from numbers, and date ranges.
//
// Every calendar computation stays inside the range the date library can represent (the years
// 1400 to 9999): a result outside it, or a shift whose microseconds do not fit 64 bits, is
// not-a-date-time, never an exception of the date library.
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/RuntimeDataModel.h"
#include "formats/IFormatDefinition.h"
#include "engine/iface/ValidierungsModus.h"
#include "values/PartialDates.h"
#include "values/RuntimeController.h"

namespace pellorrules_49_0 {

namespace {

namespace pt = boost::posix_time;
namespace gr = boost::gregorian;

// All shifts and differences below count in 64-bit microseconds. A day is 86,400,000,000 of them,
// far beyond 32 bits, so the unit constants have to stay std::int64_t.
constexpr std::int64_t kMicrosPerSecond = 1000000;
constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;

// These limits have to lie within what gr::date accepts, because the checks built on them run
// before a date is constructed and so keep its constructor from throwing.
constexpr int kFirstYear = 1400;
constexpr int kLastYear = 9999;

const pt::ptime kNoTime(boost::date_time::not_a_date_time);
// Zero point of the microsecond arithmetic in microsSinceEpoch and shiftByMicros; earlier dates
// simply give negative counts.
const pt::ptime kEpoch(gr::date(1970, 1, 1));

// The month must be 1 to 12, since it indexes the table directly. The leap rule makes February
// 2000 end on the 29th (divisible by 400) but February 1900 on the 28th (divisible by 100 only).
int lastDayOf(std::int64_t year, std::int64_t month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

bool inCalendar(std::int64_t year, std::int64_t month, std::int64_t day) {
  // The month test has to stand before the call of lastDayOf: the short-circuit is what keeps a
  // month of 0 or 13 from indexing outside its table.
  return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= lastDayOf(year, month);
}

// The calendar date at 00:00, or not-a-date-time outside the calendar.
pt::ptime calendarDate(std::int64_t year, std::int64_t month, std::int64_t day) {
  // The check works on the 64-bit values and has to precede the casts. A year of 67560 would
  // otherwise wrap to 2024 in an unsigned short and pass as a real date.
  if (!inCalendar(year, month, day)) return kNoTime;
  return pt::ptime(gr::date(static_cast<unsigned short>(year), static_cast<unsigned short>(month),
                            static_cast<unsigned short>(day)));
}

// t must be an ordinary time: a special value has no meaningful microsecond count. addToDate
// checks this before it shifts.
std::int64_t microsSinceEpoch(const pt::ptime& t) { return (t - kEpoch).total_microseconds(); }

// t shifted by n units of the given length; not-a-date-time when the shift leaves the calendar or
// its microseconds overflow.
pt::ptime shiftByMicros(const pt::ptime& t, std::int64_t n, std::int64_t unit) {
  // Both limits are computed once, on the first call. The upper one is the last microsecond of 31
  // December 9999, so a time late on that day still counts as inside the calendar.
  static const std::int64_t lowest = microsSinceEpoch(pt::ptime(gr::date(kFirstYear, 1, 1)));
  static const std::int64_t highest =
      microsSinceEpoch(pt::ptime(gr::date(kLastYear, 12, 31), pt::hours(24) - pt::microseconds(1)));
  std::int64_t delta = 0;
  std::int64_t target = 0;
  // The multiplication has to come first, as the addition reads its delta. Overflow is reachable
  // even with a 32-bit n: 2,147,483,647 days times 86,400,000,000 is about 1.86e20, while 64 bits
  // end near 9.2e18.
  if (__builtin_mul_overflow(n, unit, &delta) || __builtin_add_overflow(microsSinceEpoch(t), delta, &target))
    return kNoTime;
  // Tested on the plain number, before the library adds it to kEpoch, because the library would
  // throw for a date outside its range.
  if (target < lowest || target > highest) return kNoTime;
  return kEpoch + pt::microseconds(target);
}

// t shifted by n months. The day of the month is kept where the target month has it, else the
// target month's last day; with lastDayFollows a date on the last day of its month moves to the
// last day of the target month (the rule of shifting by years). The time of day is kept.
pt::ptime shiftByMonths(const pt::ptime& t, std::int64_t n, bool lastDayFollows) {
  if (t.is_special()) return kNoTime;
  const gr::date d = t.date();
  const std::int64_t year = d.year();
  const std::int64_t month = d.month();
  const std::int64_t day = d.day();
  // Months are counted from year 0 with January as 0, so a shift is one addition. For 31 January
  // 2024 plus 1 month, 2024 * 12 + 0 + 1 = 24289; the year is 24289 / 12 = 2024 and the month
  // 24289 - 24288 + 1 = 2. February 2024 has 29 days, so the result is the 29th.
  const std::int64_t total = year * 12 + (month - 1) + n;  // |n| < 2^35, no overflow
  // C++ division truncates towards zero, so negative totals are rounded down by hand. A total of
  // -1 gives year -1 and month 12, which keeps the month within 1 to 12 for either sign.
  const std::int64_t targetYear = total >= 0 ? total / 12 : -((-total + 11) / 12);
  const std::int64_t targetMonth = total - targetYear * 12 + 1;
  if (targetYear < kFirstYear || targetYear > kLastYear) return kNoTime;
  const int last = lastDayOf(targetYear, targetMonth);
  std::int64_t targetDay = day < last ? day : last;
  // For 28 February 2023 plus 12 months this gives 29 February 2024 with the flag set and 28
  // February 2024 without it.
  if (lastDayFollows && day == lastDayOf(year, month)) targetDay = last;
  // Year, month and day are already within the calendar here, so calendarDate yields a real date
  // to which the time of day can be added.
  return calendarDate(targetYear, targetMonth, targetDay) + t.time_of_day();
}

// a <= b with not-a-date-time counting as later than everything.
bool notLater(const pt::ptime& a, const pt::ptime& b) { return !a.is_special() && a <= b; }

// Both times must be ordinary values. A reversed pair is swapped and its result negated, so the
// count has the same size in both directions.
std::int64_t yearsBetween(const pt::ptime& a, const pt::ptime& b) {
  if (b < a) return -yearsBetween(b, a);
  const std::int64_t n = static_cast<std::int64_t>(b.date().year()) - a.date().year();
  // The difference of the year numbers is the upper limit; one is taken off when the last
  // anniversary lies after b. From 28 February 2023 to 28 February 2024 n is 1, but the shifted
  // date is 29 February 2024, so the result is 0.
  return notLater(shiftByMonths(a, 12 * n, true), b) ? n : n - 1;
}

std::int64_t monthsBetween(const pt::ptime& a, const pt::ptime& b) {
  if (b < a) return -monthsBetween(b, a);
  // Starting from the whole years keeps the loop short. The start cannot be too high, because a
  // shift without lastDayFollows never lands later than one with it. From 28 February 2023 to 28
  // February 2024 the years give 0, yet the loop counts up to 12, as the plain month shift keeps
  // day 28. At the end of the calendar the shift gives not-a-date-time, which notLater rejects, so
  // the loop ends.
  std::int64_t g = 12 * yearsBetween(a, b);
  while (notLater(shiftByMonths(a, g + 1, false), b)) ++g;
  return g;
}

// A number carries two separate empty flags, and either one makes it empty for the date functions.
bool anyEmptyFlag(const JVDRationalNumber& v) { return v.isEmptyPositive() || v.isEmptyNegative(); }

bool anyFlag(const JVDRationalNumber& v) { return v.isNotPresent() || anyEmptyFlag(v); }

// The year taken for patterns without one.
int defaultYear(const IMetaDataValidierung* metadata) { return metadata != nullptr ? metadata->getJahr() : 2000; }

}  // namespace

// --- free workers --------------------------------------------------------------------------------

JVDRationalNumber getDatePart(const JVDDate& date, int unit) {
  // The unit is 1 for year, 2 for month, 5 for day, 11 for hour and 12 for minute; any other code
  // means seconds. addToDate and dateDifference use the same codes, so a change has to be made in
  // all three.
  if (date.isNotPresent()) return JVDRationalNumber::NOT_PRESENT;
  // A date has one empty flag but a number has two, so the result gets the same value in both.
  // Where no time can be read, the number is 0.
  const bool e = date.isEmpty();
  std::int64_t v = 0;
  if (date.hasValue() && !date.getTime().is_special()) {
    const pt::ptime& t = date.getTime();
    // Counted from midnight, so the hour needs no remainder but minute and second do. 14:35:20 is
    // 52,520 seconds: hour 14, minute 875 % 60 = 35, second 52,520 % 60 = 20.
    const std::int64_t tod = t.time_of_day().total_microseconds();
    switch (unit) {
      case 1: v = t.date().year(); break;
      case 2: v = t.date().month(); break;
      case 5: v = t.date().day(); break;
      case 11: v = tod / kMicrosPerHour; break;
      case 12: v = (tod / kMicrosPerMinute) % 60; break;
      default: v = (tod / kMicrosPerSecond) % 60; break;
    }
  }
  return JVDRationalNumber(RationalNumber(v), false, e, e, false);
}

JVDDate addToDate(const JVDDate& date, const JVDRationalNumber& amount, int unit) {
  if (date.isNotPresent() || amount.isNotPresent()) return JVDDate::NOT_PRESENT;
  // Emptiness only sets the flag of the result. The shift itself is still computed whenever the
  // date holds an ordinary time and the amount a valid number.
  const bool empty = date.isEmpty() || anyEmptyFlag(amount);
  pt::ptime t = kNoTime;
  if (!date.getTime().is_special() && !amount.getRationalNumber().isInvalid()) {
    // The amount counts as a 32-bit number of units, truncated towards zero.
    const auto n = static_cast<std::int32_t>(amount.toInt64());
    const pt::ptime& from = date.getTime();
    switch (unit) {
      // A year is shifted as 12 months under the last-day rule. The widening has to happen before
      // the multiplication, since 12 times a large 32-bit amount would overflow.
      case 1: t = shiftByMonths(from, 12 * static_cast<std::int64_t>(n), true); break;
      case 2: t = shiftByMonths(from, n, false); break;
      // Days are fixed spans of 24 hours, as ptime knows no time zone or clock change, so the time
      // of day is kept.
      case 5: t = shiftByMicros(from, n, kMicrosPerDay); break;
      case 11: t = shiftByMicros(from, n, kMicrosPerHour); break;
      case 12: t = shiftByMicros(from, n, kMicrosPerMinute); break;
      default: t = shiftByMicros(from, n, kMicrosPerSecond); break;
    }
  }
  // A shift that left the calendar ends here as a value without a time that is still flagged as
  // present.
  return JVDDate(t, empty, false);
}

// The result is b minus a, so it is positive when b is the later date. Without two ordinary times
// it is 0, and the flags of the inputs tell whether that 0 stems from an empty date.
JVDRationalNumber dateDifference(const JVDDate& a, const JVDDate& b, int unit) {
  if (a.isNotPresent() || b.isNotPresent()) return JVDRationalNumber::NOT_PRESENT;
  const bool e = a.isEmpty() || b.isEmpty();
  std::int64_t r = 0;
  const pt::ptime& ta = a.getTime();
  const pt::ptime& tb = b.getTime();
  if (!ta.is_special() && !tb.is_special()) {
    const std::int64_t d = (tb - ta).total_microseconds();
    // All divisions here truncate towards zero, so an incomplete unit is dropped in both
    // directions: 90 minutes are 1 hour and -90 minutes are -1 hour.
    const std::int64_t seconds = d / kMicrosPerSecond;
    switch (unit) {
      // Years and months vary in length, so they are counted on the calendar instead of being
      // divided out of the microseconds.
      case 1: r = yearsBetween(ta, tb); break;
      case 2: r = monthsBetween(ta, tb); break;
      // Counts full spans of 24 hours, not changes of the calendar day: from 23:00 to 01:00 the
      // next day gives 0.
      case 5: r = (d / kMicrosPerHour) / 24; break;
      case 11: r = seconds / 3600; break;
      case 12: r = seconds / 60; break;
      default: r = seconds; break;
    }
  }
  return JVDRationalNumber(RationalNumber(r), false, e, e, false);
}

// --- today and the assessment period -------------------------------------------------------------

JVDDate RuntimeController::getToday() {
  // Any special time, an infinite one included, becomes not-a-date-time here.
  if (referenceTime.is_special()) return JVDDate(kNoTime, false, false);
  return JVDDate(pt::ptime(referenceTime.date()), false, false);
}

// Keeps the time of day that getToday cuts off. Both read referenceTime and not a clock, so they
// agree with each other as long as it is unchanged.
JVDDate RuntimeController::getNow() { return JVDDate(referenceTime, false, false); }

// --- date parts ----------------------------------------------------------------------------------

JVDRationalNumber RuntimeController::getYear(const JVDDate& date) { return getDatePart(date, 1); }
JVDRationalNumber RuntimeController::getMonth(const JVDDate& date) { return getDatePart(date, 2); }
JVDRationalNumber RuntimeController::getDay(const JVDDate& date) { return getDatePart(date, 5); }
JVDRationalNumber RuntimeController::getHour(const JVDDate& date) { return getDatePart(date, 11); }
JVDRationalNumber RuntimeController::getMinute(const JVDDate& date) { return getDatePart(date, 12); }
// The code 13 has no case of its own in getDatePart and reaches the seconds through the default
// branch.
JVDRationalNumber RuntimeController::getSecond(const JVDDate& date) { return getDatePart(date, 13); }

JVDRationalNumber RuntimeController::getQuarter(const JVDDate& date) {
  const JVDRationalNumber m = getMonth(date);
  const std::int64_t n = m.toInt64();
  // Month 0 means that no month could be read and stays quarter 0. Otherwise integer division
  // groups the months by three: March gives 2 / 3 + 1 = 1, April 3 / 3 + 1 = 2 and December 11 / 3
  // + 1 = 4.
  const std::int64_t q = n == 0 ? 0 : (n - 1) / 3 + 1;
  return JVDRationalNumber(RationalNumber(q), m.isNotPresent(), m.isEmptyPositive(), m.isEmptyNegative(), false);
}

// --- shifting and differences --------------------------------------------------------------------

JVDDate RuntimeController::addYears(const JVDDate& date, const JVDRationalNumber& amount) {
  return addToDate(date, amount, 1);
}
// Differs from addYears at the end of February: 12 months after 28 February 2023 is 28 February
// 2024, while one year after it is the 29th.
JVDDate RuntimeController::addMonths(const JVDDate& date, const JVDRationalNumber& amount) {
  return addToDate(date, amount, 2);
}
JVDDate RuntimeController::addDays(const JVDDate& date, const JVDRationalNumber& amount) {
  return addToDate(date, amount, 5);
}
JVDDate RuntimeController::addHours(const JVDDate& date, const JVDRationalNumber& amount) {
  return addToDate(date, amount, 11);
}
JVDDate RuntimeController::addMinutes(const JVDDate& date, const JVDRationalNumber& amount) {
  return addToDate(date, amount, 12);
}
JVDDate RuntimeController::addSeconds(const JVDDate& date, const JVDRationalNumber& amount) {
  return addToDate(date, amount, 13);
}

// The earlier date comes first for a positive result; the same order holds for the other
// difference functions.
JVDRationalNumber RuntimeController::differenceInYears(const JVDDate& a, const JVDDate& b) {
  return dateDifference(a, b, 1);
}
JVDRationalNumber RuntimeController::differenceInMonths(const JVDDate& a, const JVDDate& b) {
  return dateDifference(a, b, 2);
}
JVDRationalNumber RuntimeController::differenceInDays(const JVDDate& a, const JVDDate& b) {
  return dateDifference(a, b, 5);
}
JVDRationalNumber RuntimeController::differenceInHours(const JVDDate& a, const JVDDate& b) {
  return dateDifference(a, b, 11);
}
JVDRationalNumber RuntimeController::differenceInMinutes(const JVDDate& a, const JVDDate& b) {
  return dateDifference(a, b, 12);
}
JVDRationalNumber RuntimeController::differenceInSeconds(const JVDDate& a, const JVDDate& b) {
  return dateDifference(a, b, 13);
}

// --- parts of a date-time and dates from numbers -------------------------------------------------

JVDDate RuntimeController::dateOnly(const JVDDate& d) {
  // A value without an ordinary time is handed back as it is, so its flags survive.
  if (!d.hasValue() || d.getTime().is_special()) return d;
  return JVDDate(pt::ptime(d.getTime().date()), d.isEmpty(), d.isNotPresent());
}

JVDDate RuntimeController::timeOfDay(const JVDDate& d) {
  if (!d.hasValue() || d.getTime().is_special()) return d;
  // The time is rebuilt from hours, minutes and seconds, so fractions of a second are dropped. It
  // is placed on 1 January 1970, the same day that timeOf uses, which makes the results of both
  // comparable.
  const pt::time_duration tod = d.getTime().time_of_day();
  const pt::ptime t(gr::date(1970, 1, 1), pt::hours(tod.hours()) + pt::minutes(tod.minutes()) +
                                              pt::seconds(tod.seconds()));
  return JVDDate(t, d.isEmpty(), d.isNotPresent());
}

JVDDate RuntimeController::dateTimeOf(const JVDDate& date, const JVDDate& time) {
  if (date.isNotPresent() || time.isNotPresent()) return JVDDate::NOT_PRESENT;
  // Takes the day from the first value and the time of day from the second, fractions included. If
  // either lacks an ordinary time, the result has none, while the empty flags are still merged.
  pt::ptime t = kNoTime;
  if (!date.getTime().is_special() && !time.getTime().is_special())
    t = pt::ptime(date.getTime().date(), time.getTime().time_of_day());
  return JVDDate(t, date.isEmpty() || time.isEmpty(), false);
}

namespace {

// The result of the date builders: not present when any number is, else empty when any is.
JVDDate builtDate(const pt::ptime& t, std::initializer_list<const JVDRationalNumber*> numbers) {
  bool empty = false;
  for (const JVDRationalNumber* n : numbers) {
    // A number that is not present decides at once, even after an empty one, and discards the date
    // already computed in t.
    if (n->isNotPresent()) return JVDDate::NOT_PRESENT;
    empty = empty || anyEmptyFlag(*n);
  }
  return JVDDate(t, empty, false);
}

}  // namespace

JVDDate RuntimeController::dateOf(const JVDRationalNumber& day, const JVDRationalNumber& month,
                                  const JVDRationalNumber& year) {
  pt::ptime t = kNoTime;
  const std::int64_t d = day.toInt64();
  const std::int64_t m = month.toInt64();
  const std::int64_t y = year.toInt64();
  // A zero in any place gives no date. So does an impossible combination such as 31 February,
  // which calendarDate rejects; builtDate then sets the flags from the three numbers.
  if (d != 0 && m != 0 && y != 0) t = calendarDate(y, m, d);
  return builtDate(t, {&day, &month, &year});
}

JVDDate RuntimeController::dateOfCentury(const JVDRationalNumber& day, const JVDRationalNumber& month,
                                         const JVDRationalNumber& century, const JVDRationalNumber& yearOfCentury) {
  pt::ptime t = kNoTime;
  const std::int64_t d = day.toInt64();
  const std::int64_t m = month.toInt64();
  const std::int64_t c = century.toInt64();
  const std::int64_t yy = yearOfCentury.toInt64();
  // The year within the century may rightly be 0, as in 20 and 0 for the year 2000, so its flags
  // are asked instead of its value. For the other three numbers 0 already means no date.
  if (d != 0 && m != 0 && c != 0 && !anyEmptyFlag(yearOfCentury)) {
    // Formed in 128 bits so that absurd centuries cannot overflow before the calendar check.
    const __int128 year = static_cast<__int128>(c) * 100 + yy;
    // The limits have to be tested on the 128-bit value, before the cast to 64 bits could cut it.
    // Century 19 with year 85 gives 1985 and passes.
    if (year >= kFirstYear && year <= kLastYear) t = calendarDate(static_cast<std::int64_t>(year), m, d);
  }
  return builtDate(t, {&day, &month, &century, &yearOfCentury});
}

JVDDate RuntimeController::timeOf(const JVDRationalNumber& hour, const JVDRationalNumber& minute,
                                  const JVDRationalNumber& second) {
  pt::ptime t = kNoTime;
  // Zero is a valid hour, minute and second, so missing input is recognised by the flags and not
  // by the value as in dateOf.
  if (!anyFlag(hour) && !anyFlag(minute) && !anyFlag(second)) {
    // Taken as unsigned values, so negative numbers fail the limits too.
    const auto h = static_cast<std::uint64_t>(hour.toInt64());
    const auto m = static_cast<std::uint64_t>(minute.toInt64());
    const auto s = static_cast<std::uint64_t>(second.toInt64());
    // A -1 has become 18,446,744,073,709,551,615 and fails here. 24:00:00 and a second of 60 give
    // no time either.
    if (h <= 23 && m <= 59 && s <= 59)
      t = pt::ptime(gr::date(1970, 1, 1), pt::hours(static_cast<long>(h)) + pt::minutes(static_cast<long>(m)) +
                                              pt::seconds(static_cast<long>(s)));
  }
  return builtDate(t, {&hour, &minute, &second});
}

// --- date ranges ---------------------------------------------------------------------------------

namespace {

struct RangeDates {
  JVDDate start;
  JVDDate end;
};

// The begin and end of a date-range field: the start completion for the begin, the end
// completion for the end, the declaration's year for a pattern without one.
RangeDates rangeDatesOf(RuntimeController& ctl, const RtInternalIdentifier& id) {
  const JVDString s = ctl.getStringById(id);
  // Without text there is nothing to split, so both ends take over the flags of the field's text.
  if (!s.hasValue()) {
    const JVDDate none(kNoTime, s.isEmpty(), s.isNotPresent());
    return {none, none};
  }
  const IMetaDataValidierung* metadata = ctl.getMetadata();
  const std::optional<DatumsbereichAngaben> format =
      datumsbereichAngaben(metadata != nullptr ? metadata->getFormatDefinition(id.getName()) : nullptr);
  // A field without a date-range format gives two values without a date that count as neither
  // empty nor not present.
  if (!format) {
    const JVDDate none(kNoTime, false, false);
    return {none, none};
  }
  const int year = defaultYear(metadata);
  const char separator = metadata != nullptr ? metadata->getDezimaltrenner() : ',';
  const ValidierungsModus* modus = ctl.getModus();
  const bool schlusspunkt = brauchtSchlusspunkt(
      separator, modus != nullptr ? modus->darstellungsInformation : DarstellungsInformation(), year, format->muster);
  // A local copy, so whatever the split does with its argument leaves the format details
  // untouched.
  int mode = format->jahresergaenzung;
  auto parts = splitDateRangeWithPattern(s.getText(), format->trenner, format->muster, schlusspunkt, year, mode);
  // The two halves are completed in opposite directions, so a partial date on each side widens the
  // range instead of narrowing it.
  const pt::ptime start = parseCompletedPartialDate(parts.first, DateCompletion::START, year);
  const pt::ptime end = parseCompletedPartialDate(parts.second, DateCompletion::END, year);
  return {JVDDate(start, false, false), JVDDate(end, false, false)};
}

}  // namespace

// The field text is read and split anew on each call and one half is thrown away; getRangeEnd does
// the same work again.
JVDDate RuntimeController::getRangeStart(const RtInternalIdentifier& id) { return rangeDatesOf(*this, id).start; }

JVDDate RuntimeController::getRangeEnd(const RtInternalIdentifier& id) { return rangeDatesOf(*this, id).end; }

JVDDate RuntimeController::getDateWithPattern(const RtInternalIdentifier& id, bool startCompletion,
                                              const std::string& pattern) {
  const JVDString s = getStringById(id);
  if (!s.hasValue() || s.isEmpty() || s.isNotPresent()) return JVDDate(kNoTime, s.isEmpty(), s.isNotPresent());
  DatumMitMuster pair(s.getText(), pattern);
  // Asked before any completion, since filling in zero parts could hide that the year is unknown.
  if (isYearUnknown(pair)) return JVDDate::NOT_PRESENT;
  pt::ptime t = kNoTime;
  try {
    // The zero parts must be filled before the text is parsed. Both steps are inside the try block
    // because either may meet parts that form no date.
    completeZeroParts(pair, DateCompletion::byFlag(startCompletion));
    t = parseDateTextUnchecked(pair);
  } catch (const std::logic_error&) {
    // A text that forms no date (the date library's range errors) has no date.
    t = kNoTime;
  }
  return JVDDate(t, false, false);
}

namespace {

DatumBereich rangeOf(RuntimeController& ctl, const RtInternalIdentifier& id) {
  // The logger is dereferenced here, so the context must have one before any overlap check runs.
  return DatumBereich(ctl.getRangeStart(id).getTime(), ctl.getRangeEnd(id).getTime(), *ctl.getLogger());
}

}  // namespace

LogicValue RuntimeController::rangesOverlap(const IterationState& state, const FieldGroup& group) {
  // Holds the ranges seen so far. Each new range is compared with all earlier ones, so every pair
  // is tested once, across all fields of the group.
  std::vector<DatumBereich> ranges;
  bool option = false;
  for (const FieldReference& reference : group) {
    IterationLayer layer(reference, state);
    clipLayerToData(layer, false);
    for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
      const RtInternalIdentifier id = cursor.next();
      if (fieldState(id, false) != FIELD_GIVEN) continue;
      DatumBereich range = rangeOf(*this, id);
      // Once set, the option stays set for all later references. It is updated before the overlap
      // test so that the current reference counts as well.
      if (reference.getIterationOption() != nullptr) option = true;
      // The test has to precede the push_back, or the range would overlap with itself.
      if (range.overlapsAny(ranges)) return option ? LogicValue::TrueEmpty : LogicValue::True;
      ranges.push_back(std::move(range));
    }
  }
  return LogicValue::False;
}

LogicValue RuntimeController::rangeOverlapsAny(const IterationState& state, const FieldGroup& first,
                                               const FieldGroup& group) {
  IterationLayer firstLayer(first.at(0), state);
  IterationCursor firstCursor = firstLayer.begin();
  // Just the first occurrence of the first reference is compared; further entries of the first
  // group play no part.
  const RtInternalIdentifier firstId = firstCursor.next();
  if (fieldState(firstId, false) != FIELD_GIVEN) return LogicValue::False;
  const DatumBereich r1 = rangeOf(*this, firstId);
  for (const FieldReference& reference : group) {
    IterationLayer layer(reference, state);
    clipLayerToData(layer, false);
    // Set before begin() is called, so that the cursor starts from a fully prepared layer.
    layer.setIndexVectorStore(*dataModel);
    for (IterationCursor cursor = layer.begin(); cursor.hasNext();) {
      const RtInternalIdentifier id = cursor.next();
      if (fieldState(id, false) != FIELD_GIVEN) continue;
      // The matching reference alone decides between the two results, unlike in rangesOverlap,
      // where an earlier reference can decide too.
      if (r1.overlaps(rangeOf(*this, id)))
        return reference.getIterationOption() != nullptr ? LogicValue::TrueEmpty : LogicValue::True;
    }
  }
  return LogicValue::False;
}

}  // namespace pellorrules_49_0
