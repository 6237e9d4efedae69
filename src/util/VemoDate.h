#pragma once
// A date with a time of day.
#include <cstdint>
#include <string>

#include "util/SimpleDate.h"
#include "util/SimpleTime.h"

namespace vemo::util {

// The absolute difference of two date-times, split into days and the rest of a day.
struct DateDifference {
  bool nonNegative;  // the first is not earlier than the second
  int days;
  int hours;
  int seconds;
  int minutes;
  int milliseconds;
};

class VemoDate : public SimpleDate, public SimpleTime {
 public:
  // The current local date and time, from one reading of the clock.
  VemoDate();
  VemoDate(const SimpleDate& date, const SimpleTime& time);
  // "day.month.year hour:minute:second"; a missing time part counts as "00:00:00".
  // Throws boost::bad_lexical_cast when a part is no integer.
  explicit VemoDate(const std::string& text);
  VemoDate(const VemoDate&) = default;
  VemoDate& operator=(const VemoDate&) = default;
  ~VemoDate() override = default;

  std::int64_t getTotalMilliseconds() const;
  // Throws boost::numeric::positive_overflow when the day count does not fit an int.
  DateDifference difference(const VemoDate& other) const;

  VemoDate plusDays(std::int64_t days) const;
  VemoDate minusDays(std::int64_t days) const;
  // Years and months as SimpleDate::add; the time part carries whole days into the date.
  VemoDate& add(int years, int months, int days, int hours, int minutes, int seconds,
                int milliseconds);
  VemoDate& subtract(int years, int months, int days, int hours, int minutes, int seconds,
                     int milliseconds);

  // "%c" becomes the default text; then the time tokens, then the date tokens are replaced.
  std::string format(const std::string& pattern) const;
  // The time's %T form, a space and the date's %F form.
  std::string toString() const;

  bool operator==(const VemoDate& o) const { return getTotalMilliseconds() == o.getTotalMilliseconds(); }
  bool operator!=(const VemoDate& o) const { return getTotalMilliseconds() != o.getTotalMilliseconds(); }
  bool operator<(const VemoDate& o) const { return getTotalMilliseconds() < o.getTotalMilliseconds(); }
  bool operator<=(const VemoDate& o) const { return getTotalMilliseconds() <= o.getTotalMilliseconds(); }
  bool operator>(const VemoDate& o) const { return getTotalMilliseconds() > o.getTotalMilliseconds(); }
  bool operator>=(const VemoDate& o) const { return getTotalMilliseconds() >= o.getTotalMilliseconds(); }
};

// Reads "%4d%2d%2d%2d%2d%2d" (year, month, day, hour, minute, second) into `target`, fields not
// read becoming 0, the millisecond 0. False, with `target` unchanged, only when the text is empty
// or holds blanks only.
bool parseCompactDateTime(const std::string& text, VemoDate& target);

}  // namespace vemo::util
