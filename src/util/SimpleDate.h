#pragma once
// A calendar date (year, month, day) of the proleptic Gregorian calendar. Nothing checks the
// ranges of the fields; out-of-range values are carried through the arithmetic as they are.
#include <cstdint>
#include <string>

namespace vemo::util {

class SimpleDate {
 public:
  // Today's local date.
  SimpleDate();
  SimpleDate(int year, int month, int day);
  // "day.month.year"; throws boost::bad_lexical_cast when a part is no integer.
  explicit SimpleDate(const std::string& text);
  virtual ~SimpleDate() = default;
  SimpleDate(const SimpleDate&) = default;
  SimpleDate& operator=(const SimpleDate&) = default;

  void parse(const std::string& text);

  int getYear() const { return year; }
  int getMonth() const { return month; }
  int getDay() const { return day; }
  void setYear(int value) { year = value; }
  void setMonth(int value) { month = value; }
  void setDay(int value) { day = value; }

  // 1 January of year 1 is day 1.
  std::int64_t getDayNumber() const;
  int getDayOfYear() const;
  // Day number times 86,400,000 (saturating far beyond any real date).
  std::int64_t getDateMilliseconds() const;
  // The date whose day number is milliseconds / 86,400,000 (rounded down).
  void setFromDateMilliseconds(std::int64_t milliseconds);
  void setFromDayNumber(std::int64_t dayNumber);

  SimpleDate& addDays(std::int64_t days);
  SimpleDate& subtractDays(std::int64_t days);
  SimpleDate plusDays(std::int64_t days) const;
  SimpleDate minusDays(std::int64_t days) const;
  // Adds years and months first (a day beyond the end of the new month becomes its last day),
  // then the days.
  SimpleDate& add(int years, int months, int days);
  SimpleDate& subtract(int years, int months, int days);

  // Tokens %C %d %D %e %F %m %y %Y, each replaced everywhere.
  std::string format(const std::string& pattern) const;
  // The %F form: day.month.year with 2, 2 and 4 digits.
  std::string toString() const;

  bool operator==(const SimpleDate& o) const { return getDayNumber() == o.getDayNumber(); }
  bool operator!=(const SimpleDate& o) const { return getDayNumber() != o.getDayNumber(); }
  bool operator<(const SimpleDate& o) const { return getDayNumber() < o.getDayNumber(); }
  bool operator<=(const SimpleDate& o) const { return getDayNumber() <= o.getDayNumber(); }
  bool operator>(const SimpleDate& o) const { return getDayNumber() > o.getDayNumber(); }
  bool operator>=(const SimpleDate& o) const { return getDayNumber() >= o.getDayNumber(); }

 protected:
  void addCalendarAmount(std::int64_t years, std::int64_t months, std::int64_t days);

  int year;
  int month;
  int day;
};

}  // namespace vemo::util
