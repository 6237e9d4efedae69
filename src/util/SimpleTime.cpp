/*
 * Holds a time of day as four separate parts and does its arithmetic on one number, the
 * milliseconds since midnight. Adding and subtracting turn their amounts into a signed number of
 * milliseconds, shiftMilliseconds adds it to the current time, and setFromMilliseconds splits the
 * result back into the parts. The const variants do the same on a copy. Formatting reads the parts
 * directly, so an hour, minute or second out of range still shows in the text although it counts
 * as 0 in the arithmetic.
 */
#include "util/SimpleTime.h"

#include "platform/Time.h"
#include "util/Conversion.h"
#include "util/DateHelpers.h"
#include "util/TextUtil.h"

namespace vemo::util {

namespace {

using platform::floorDiv;

// The sign does not count towards the width: -5 with width 2 gives "-05".
std::string pad(std::int64_t value, std::size_t width) {
  return signedZeroPad(toString(static_cast<long long>(value)), width);
}

// A part counts only when it is below its limit (negative parts, compared unsigned, count 0).
std::int64_t counted(int part, unsigned limit) {
  return static_cast<unsigned>(part) < limit ? part : 0;
}

}  // namespace

SimpleTime::SimpleTime() {
  int ms = 0;
  const std::tm now = localNow(ms);
  hour = now.tm_hour;
  minute = now.tm_min;
  second = now.tm_sec;
  millisecond = ms;
}

SimpleTime::SimpleTime(int hour, int minute, int second, int millisecond)
    : millisecond(millisecond), second(second), minute(minute), hour(hour) {}

SimpleTime::SimpleTime(const std::string& text) : millisecond(0), second(0), minute(0), hour(0) {
  parse(text);
}

void SimpleTime::parse(const std::string& text) {
  std::string rest = text;
  // The parts are taken from the right: "12:34:56" yields 56, then 34, and leaves "12". All three
  // are converted before a field is assigned, so a part that throws leaves the object as it was.
  const int s = toInt(cutAfterLastOf(rest, ":"));
  const int m = toInt(cutAfterLastOf(rest, ":"));
  const int h = toInt(rest.substr(0, 2));
  hour = h;
  minute = m;
  second = s;
  millisecond = 0;
}

std::int64_t SimpleTime::getSecondsOfDay() const {
  return counted(second, 60) + 60 * counted(minute, 60) + 3600 * counted(hour, 24);
}

std::int64_t SimpleTime::getMillisecondsOfDay() const {
  return static_cast<std::int64_t>(millisecond) + 1000 * getSecondsOfDay();
}

void SimpleTime::setFromMilliseconds(std::int64_t ms) {
  if (ms < 0 || ms >= kMillisecondsPerDay) {
    hour = minute = second = millisecond = 0;
    return;
  }
  millisecond = static_cast<int>(ms % 1000);
  second = static_cast<int>((ms / 1000) % 60);
  minute = static_cast<int>((ms / 60000) % 60);
  hour = static_cast<int>(ms / 3600000);
}

void SimpleTime::setFromSeconds(std::int64_t seconds) {
  if (seconds < 0 || seconds >= kMillisecondsPerDay / 1000) {
    // The limit is tested before the multiplication by 1000, which could overflow for huge values.
    // The -1 is out of range on purpose and sets all parts to 0.
    setFromMilliseconds(-1);
    return;
  }
  setFromMilliseconds(seconds * 1000);
}

std::int64_t SimpleTime::amountMilliseconds(std::int64_t hours, std::int64_t minutes,
                                            std::int64_t seconds, std::int64_t milliseconds) {
  return milliseconds + 1000 * (seconds + 60 * minutes + 3600 * hours);
}

std::int64_t SimpleTime::shiftMilliseconds(std::int64_t amount) {
  const std::int64_t t = getMillisecondsOfDay() + amount;
  // Rounding down keeps the remainder within one day for negative sums too: 00:30 minus one hour
  // is -1,800,000, which gives -1 day and 84,600,000 ms, that is 23:30.
  const std::int64_t days = floorDiv(t, kMillisecondsPerDay);
  setFromMilliseconds(t - days * kMillisecondsPerDay);
  return days;
}

int SimpleTime::add(int hours, int minutes, int seconds, int milliseconds) {
  return static_cast<int>(shiftMilliseconds(amountMilliseconds(hours, minutes, seconds, milliseconds)));
}

int SimpleTime::subtract(int hours, int minutes, int seconds, int milliseconds) {
  return static_cast<int>(shiftMilliseconds(-amountMilliseconds(hours, minutes, seconds, milliseconds)));
}

SimpleTime SimpleTime::plus(int hours, int minutes, int seconds, int milliseconds) const {
  SimpleTime copy(*this);
  copy.add(hours, minutes, seconds, milliseconds);
  return copy;
}

SimpleTime SimpleTime::minus(int hours, int minutes, int seconds, int milliseconds) const {
  SimpleTime copy(*this);
  copy.subtract(hours, minutes, seconds, milliseconds);
  return copy;
}

std::string SimpleTime::format(const std::string& pattern) const {
  // Hour 0 becomes 12 and 13 to 23 become 1 to 11; other values stay as they are.
  const int hour12 = hour == 0 ? 12 : (hour >= 13 && hour <= 23 ? hour - 12 : hour);
  const std::string hh = pad(hour, 2);
  const std::string ii = pad(hour12, 2);
  const std::string mm = pad(minute, 2);
  const std::string ss = pad(second, 2);
  const std::string ampm = hour >= 1 && hour <= 12 ? "am" : "pm";
  std::string out = pattern;
  out = replaceAll(out, "%H", hh);
  out = replaceAll(out, "%I", ii);
  out = replaceAll(out, "%M", mm);
  out = replaceAll(out, "%p", ampm);
  out = replaceAll(out, "%r", ii + ":" + mm + ":" + ss + " " + ampm);
  out = replaceAll(out, "%R", hh + ":" + mm);
  out = replaceAll(out, "%S", ss);
  out = replaceAll(out, "%T", hh + ":" + mm + ":" + ss);
  out = replaceAll(out, "%X", pad(millisecond, 3));
  return out;
}

std::string SimpleTime::toString() const { return format("%T"); }

}  // namespace vemo::util
