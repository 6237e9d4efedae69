#pragma once
// A time of day (hour, minute, second, millisecond). Parts at or beyond their limit count as 0
// in the milliseconds of the day; nothing refuses them.
#include <cstdint>
#include <string>

namespace vemo::util {

class SimpleTime {
 public:
  static constexpr std::int64_t kMillisecondsPerDay = 86400000;

  // The current local time, read from the clock once.
  SimpleTime();
  SimpleTime(int hour, int minute, int second, int millisecond = 0);
  // "hour:minute:second"; throws boost::bad_lexical_cast when a part is no integer.
  explicit SimpleTime(const std::string& text);
  virtual ~SimpleTime() = default;
  SimpleTime(const SimpleTime&) = default;
  SimpleTime& operator=(const SimpleTime&) = default;

  void parse(const std::string& text);

  int getHour() const { return hour; }
  int getMinute() const { return minute; }
  int getSecond() const { return second; }
  int getMillisecond() const { return millisecond; }
  void setHour(int value) { hour = value; }
  void setMinute(int value) { minute = value; }
  void setSecond(int value) { second = value; }
  void setMillisecond(int value) { millisecond = value; }

  std::int64_t getSecondsOfDay() const;
  std::int64_t getMillisecondsOfDay() const;
  // 0 to 86,399,999 are split into the four parts; any other value sets all four to 0.
  void setFromMilliseconds(std::int64_t milliseconds);
  void setFromSeconds(std::int64_t seconds);

  // Add or subtract an amount of any size; the time wraps around midnight and the result is the
  // number of whole days carried (add) or borrowed (subtract, a count <= 0 for positive amounts).
  int add(int hours, int minutes, int seconds, int milliseconds = 0);
  int subtract(int hours, int minutes, int seconds, int milliseconds = 0);
  SimpleTime plus(int hours, int minutes, int seconds, int milliseconds = 0) const;
  SimpleTime minus(int hours, int minutes, int seconds, int milliseconds = 0) const;

  // Tokens %H %I %M %p %r %R %S %T %X, each replaced everywhere.
  std::string format(const std::string& pattern) const;
  // The %T form: hour:minute:second with 2 digits each.
  std::string toString() const;

  bool operator==(const SimpleTime& o) const { return getMillisecondsOfDay() == o.getMillisecondsOfDay(); }
  bool operator!=(const SimpleTime& o) const { return getMillisecondsOfDay() != o.getMillisecondsOfDay(); }
  bool operator<(const SimpleTime& o) const { return getMillisecondsOfDay() < o.getMillisecondsOfDay(); }
  bool operator<=(const SimpleTime& o) const { return getMillisecondsOfDay() <= o.getMillisecondsOfDay(); }
  bool operator>(const SimpleTime& o) const { return getMillisecondsOfDay() > o.getMillisecondsOfDay(); }
  bool operator>=(const SimpleTime& o) const { return getMillisecondsOfDay() >= o.getMillisecondsOfDay(); }

 protected:
  // Adds a signed amount of milliseconds; returns the days carried (negative when borrowed).
  std::int64_t shiftMilliseconds(std::int64_t amount);
  static std::int64_t amountMilliseconds(std::int64_t hours, std::int64_t minutes,
                                         std::int64_t seconds, std::int64_t milliseconds);

  int millisecond;
  int second;
  int minute;
  int hour;
};

}  // namespace vemo::util
