/*
 * Does calendar arithmetic on year, month and day through a running day number in which 1 January
 * of year 1 is day 1. Day shifts convert to that number, add and convert back; month and year
 * shifts change the fields first and then take the same route. The three-value constructor and
 * parse store their values without a range check, whereas setFromDayNumber derives all three
 * fields afresh. Results too large for their type stop at its limit instead of wrapping.
 */
#include "util/SimpleDate.h"

#include <climits>

#include "platform/Time.h"
#include "util/Conversion.h"
#include "util/DateHelpers.h"
#include "util/TextUtil.h"

namespace vemo::util {

namespace {

using platform::floorDiv;

constexpr std::int64_t kMillisecondsPerDay = 86400000;

// Day number of the day before 1 January of `year` (C integer division, as the day-number rule).
std::int64_t daysBeforeYear(std::int64_t year) {
  // For 2024, y is 2023 and the sum is 738395 + 505 - 20 + 5 = 738885, so 1 January 2024 is day
  // 738886.
  const std::int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

int clampToInt(std::int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string pad(std::int64_t value, std::size_t width) {
  return signedZeroPad(toString(static_cast<long long>(value)), width);
}

}  // namespace

SimpleDate::SimpleDate() {
  const std::tm now = localNow();
  year = now.tm_year + 1900;
  month = now.tm_mon + 1;
  day = now.tm_mday;
}

SimpleDate::SimpleDate(int year, int month, int day) : year(year), month(month), day(day) {}

SimpleDate::SimpleDate(const std::string& text) : year(0), month(0), day(0) { parse(text); }

void SimpleDate::parse(const std::string& text) {
  std::string rest = text;
  // Each cutToken call shortens rest, so the order of these statements fixes day, month, year. The
  // fields are assigned only after all three conversions.
  const int d = toInt(cutToken(rest, "."));
  const int m = toInt(cutToken(rest, "."));
  const int y = toInt(rest);
  day = d;
  month = m;
  year = y;
}

std::int64_t SimpleDate::getDayNumber() const {
  return static_cast<std::int64_t>(day) + daysBeforeMonth(month, year) + daysBeforeYear(year);
}

int SimpleDate::getDayOfYear() const { return clampToInt(static_cast<std::int64_t>(day) + daysBeforeMonth(month, year)); }

std::int64_t SimpleDate::getDateMilliseconds() const {
  std::int64_t result = 0;
  // Reachable with int years: the product leaves 64 bits at roughly 292 million years. The sign of
  // the day number then picks the limit.
  if (__builtin_mul_overflow(getDayNumber(), kMillisecondsPerDay, &result)) {
    return getDayNumber() < 0 ? INT64_MIN : INT64_MAX;
  }
  return result;
}

void SimpleDate::setFromDateMilliseconds(std::int64_t milliseconds) {
  // Rounds down, so that times before day 0 fall on the right day: -1 ms belongs to day -1, where
  // plain division would give 0.
  setFromDayNumber(floorDiv(milliseconds, kMillisecondsPerDay));
}

void SimpleDate::setFromDayNumber(std::int64_t dayNumber) {
  // Day numbers beyond the years an int can hold stop at the first or last such day.
  static const std::int64_t kFirst = daysBeforeYear(INT_MIN) + 1;
  // INT_MAX is odd and so no leap year, hence 365 days.
  static const std::int64_t kLast = daysBeforeYear(INT_MAX) + 365;
  if (dayNumber < kFirst) dayNumber = kFirst;
  if (dayNumber > kLast) dayNumber = kLast;
  // Estimate the year from the mean Gregorian year, then step to the year holding the day.
  std::int64_t y = static_cast<std::int64_t>((static_cast<__int128>(dayNumber) - 1) * 400 / 146097) + 1;
  while (daysBeforeYear(y) >= dayNumber) --y;
  while (daysBeforeYear(y + 1) < dayNumber) ++y;
  const int yearInt = clampToInt(y);
  // Example: for day 738886 the estimate gives 2023, the second loop steps to 2024, and 738886 -
  // 738885 leaves day 1 of the year.
  std::int64_t dayOfYear = dayNumber - daysBeforeYear(y);
  const int yearLength = isLeapYear(yearInt) ? 366 : 365;
  if (dayOfYear > yearLength) dayOfYear = yearLength;  // only where the rule skips a day number
  const int doy = static_cast<int>(dayOfYear);
  year = yearInt;
  month = monthOfDayOfYear(doy, yearInt);
  day = doy - daysBeforeMonth(month, yearInt);
}

SimpleDate& SimpleDate::addDays(std::int64_t days) {
  std::int64_t target = 0;
  if (__builtin_add_overflow(getDayNumber(), days, &target)) target = days < 0 ? INT64_MIN : INT64_MAX;
  setFromDayNumber(target);
  return *this;
}

// Subtracts directly instead of calling addDays with -days, because INT64_MIN has no positive
// counterpart.
SimpleDate& SimpleDate::subtractDays(std::int64_t days) {
  std::int64_t target = 0;
  if (__builtin_sub_overflow(getDayNumber(), days, &target)) target = days > 0 ? INT64_MIN : INT64_MAX;
  setFromDayNumber(target);
  return *this;
}

SimpleDate SimpleDate::plusDays(std::int64_t days) const {
  SimpleDate copy(*this);
  copy.addDays(days);
  return copy;
}

SimpleDate SimpleDate::minusDays(std::int64_t days) const {
  SimpleDate copy(*this);
  copy.subtractDays(days);
  return copy;
}

void SimpleDate::addCalendarAmount(std::int64_t years, std::int64_t months, std::int64_t days) {
  // Counts months from zero so that one floor division carries into the year in both directions,
  // also when the stored month is outside 1 to 12.
  const std::int64_t totalMonths =
      static_cast<std::int64_t>(year) * 12 + (static_cast<std::int64_t>(month) - 1) + years * 12 + months;
  year = clampToInt(floorDiv(totalMonths, 12));
  month = static_cast<int>(totalMonths - floorDiv(totalMonths, 12) * 12) + 1;
  const int length = daysInMonth(month, year);
  // The day is cut to the length of the new month before the days are added. 31.01.2024 plus one
  // month and one day becomes 29.02.2024, then 01.03.2024.
  if (day > length) day = length;
  // Needed even for 0 days, since the way through the day number also normalises a day below 1.
  addDays(days);
}

SimpleDate& SimpleDate::add(int years, int months, int days) {
  addCalendarAmount(years, months, days);
  return *this;
}

SimpleDate& SimpleDate::subtract(int years, int months, int days) {
  // Widened before the negation, because -INT_MIN does not fit an int.
  addCalendarAmount(-static_cast<std::int64_t>(years), -static_cast<std::int64_t>(months),
                    -static_cast<std::int64_t>(days));
  return *this;
}

std::string SimpleDate::format(const std::string& pattern) const {
  // The replacements run one after another over the same text; the inserted values bring in no
  // percent sign, so they are not expanded again.
  std::string out = pattern;
  out = replaceAll(out, "%C", pad(year / 100, 2));
  out = replaceAll(out, "%d", pad(day, 2));
  out = replaceAll(out, "%D", pad(day, 2) + "." + pad(month, 2) + "." + pad(year % 100, 2));
  // The month without padding, unlike the day that strftime gives for %e. The qualified name is
  // needed because the member toString hides the free function.
  out = replaceAll(out, "%e", vemo::util::toString(month));
  out = replaceAll(out, "%F", pad(day, 2) + "." + pad(month, 2) + "." + pad(year, 4));
  out = replaceAll(out, "%m", pad(month, 2));
  out = replaceAll(out, "%y", pad(year % 100, 2));
  out = replaceAll(out, "%Y", pad(year, 4));
  return out;
}

std::string SimpleDate::toString() const { return format("%F"); }

}  // namespace vemo::util
