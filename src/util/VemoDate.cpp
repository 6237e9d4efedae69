/*
 * Joins a calendar date and a time of day by inheriting both, and calculates in two ways.
 * Comparisons and difference() reduce a date-time to one millisecond total, while add() and
 * subtract() shift the time of day first and hand the whole days that result to the calendar part.
 * Ordinary texts go through the parse and format methods of the two bases, each handling its own
 * portion. The compact form is scanned here and fills an existing object through its setters.
 */
#include "util/VemoDate.h"

#include <boost/numeric/conversion/cast.hpp>
#include <climits>
#include <cstdio>

#include "util/DateHelpers.h"
#include "util/TextUtil.h"

namespace vemo::util {

VemoDate::VemoDate() : SimpleDate(0, 0, 0), SimpleTime(0, 0, 0, 0) {
  int ms = 0;
  const std::tm now = localNow(ms);
  // std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes 2024
  // and 1.
  year = now.tm_year + 1900;
  month = now.tm_mon + 1;
  day = now.tm_mday;
  hour = now.tm_hour;
  minute = now.tm_min;
  second = now.tm_sec;
  millisecond = ms;
}

VemoDate::VemoDate(const SimpleDate& date, const SimpleTime& time)
    : SimpleDate(date), SimpleTime(time) {}

VemoDate::VemoDate(const std::string& text) : SimpleDate(0, 0, 0), SimpleTime(0, 0, 0, 0) {
  std::string datePart;
  std::string timePart;
  splitAtFirst(" ", text, datePart, timePart);
  SimpleDate::parse(datePart);
  SimpleTime::parse(timePart.empty() ? std::string("00:00:00") : timePart);
}

std::int64_t VemoDate::getTotalMilliseconds() const {
  std::int64_t total = 0;
  // A sum can overflow only when both addends have the same sign, so the sign of the date part
  // tells at which end of the range to stop. Totals stopped at the same end compare as equal.
  if (__builtin_add_overflow(getDateMilliseconds(), getMillisecondsOfDay(), &total)) {
    return getDateMilliseconds() < 0 ? INT64_MIN : INT64_MAX;
  }
  return total;
}

DateDifference VemoDate::difference(const VemoDate& other) const {
  // The distance between two 64-bit totals can need 65 bits, hence the wider type for the
  // subtraction and the negation.
  const __int128 delta =
      static_cast<__int128>(getTotalMilliseconds()) - static_cast<__int128>(other.getTotalMilliseconds());
  const __int128 magnitude = delta < 0 ? -delta : delta;
  const auto days = static_cast<std::int64_t>(magnitude / kMillisecondsPerDay);
  auto rest = static_cast<std::int64_t>(magnitude % kMillisecondsPerDay);
  DateDifference result{};
  result.nonNegative = delta >= 0;
  result.days = boost::numeric_cast<int>(days);
  // Each step takes one unit and keeps the remainder: a rest of 3661001 gives 1 hour, then 61001
  // gives 1 minute, then 1001 gives 1 second and 1 millisecond.
  result.hours = static_cast<int>(rest / 3600000);
  rest %= 3600000;
  result.minutes = static_cast<int>(rest / 60000);
  rest %= 60000;
  result.seconds = static_cast<int>(rest / 1000);
  result.milliseconds = static_cast<int>(rest % 1000);
  return result;
}

VemoDate VemoDate::plusDays(std::int64_t days) const {
  VemoDate copy(*this);
  copy.addDays(days);
  return copy;
}

VemoDate VemoDate::minusDays(std::int64_t days) const {
  VemoDate copy(*this);
  copy.subtractDays(days);
  return copy;
}

VemoDate& VemoDate::add(int years, int months, int days, int hours, int minutes, int seconds,
                        int milliseconds) {
  // The time must move first, because the days it carries are part of the day amount for the
  // calendar step.
  const std::int64_t carried = shiftMilliseconds(amountMilliseconds(hours, minutes, seconds, milliseconds));
  addCalendarAmount(years, months, static_cast<std::int64_t>(days) + carried);
  return *this;
}

VemoDate& VemoDate::subtract(int years, int months, int days, int hours, int minutes, int seconds,
                             int milliseconds) {
  const std::int64_t carried = shiftMilliseconds(-amountMilliseconds(hours, minutes, seconds, milliseconds));
  // Widening before the minus sign matters: INT_MIN has no positive counterpart in an int.
  addCalendarAmount(-static_cast<std::int64_t>(years), -static_cast<std::int64_t>(months),
                    carried - static_cast<std::int64_t>(days));
  return *this;
}

std::string VemoDate::format(const std::string& pattern) const {
  const std::string withDefault = replaceAll(pattern, "%c", toString());
  return SimpleDate::format(SimpleTime::format(withDefault));
}

std::string VemoDate::toString() const { return SimpleTime::toString() + " " + SimpleDate::toString(); }

bool parseCompactDateTime(const std::string& text, VemoDate& target) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The widths split an unseparated digit text: "20240315" reads as 2024, 3 and 15, and the time
  // fields keep their 0. A text such as "abc" yields 0 conversions rather than EOF, so it still
  // overwrites the target with zeros and returns true.
  const int read = std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &year, &month, &day, &hour,
                               &minute, &second);
  if (read == EOF) return false;
  target.setYear(year);
  target.setMonth(month);
  target.setDay(day);
  target.setHour(hour);
  target.setMinute(minute);
  target.setSecond(second);
  target.setMillisecond(0);
  return true;
}

}  // namespace vemo::util
