/*
 * Turns readings of the settable clock, taken in microseconds, into seconds, milliseconds and
 * local calendar fields. _time64 and _ftime64 cut the reading with floorDiv; _ftime64 then asks
 * _get_timezone and _localtime64_s for the zone data. Whatever needs the zone goes through
 * ensureTimeZone first, so that tzset has run before the zone globals are read.
 */
#include "platform/Time.h"

#include <cerrno>
#include <climits>
#include <mutex>

#include "platform/Clock.h"

namespace platform {
namespace {

void fillInvalid(std::tm* out) {
  out->tm_sec = out->tm_min = out->tm_hour = out->tm_mday = out->tm_mon = out->tm_year = -1;
  out->tm_wday = out->tm_yday = out->tm_isdst = -1;
}

std::once_flag tzOnce;
void ensureTimeZone() { std::call_once(tzOnce, [] { ::tzset(); }); }

}  // namespace

// Integer division truncates towards zero, so the quotient drops by one when a remainder is left
// and the signs differ: -1 / 1000000 is 0 and becomes -1. b must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

time64_t _time64(time64_t* out) {
  const time64_t seconds = floorDiv(utcNowMicros(), 1000000);
  if (out != nullptr) *out = seconds;
  return seconds;
}

int _localtime64_s(std::tm* out, const time64_t* seconds) {
  if (out == nullptr) return EINVAL;
  if (seconds == nullptr || *seconds < 0) {
    fillInvalid(out);
    return EINVAL;
  }
  ensureTimeZone();
  const auto t = static_cast<std::time_t>(*seconds);
  if (localtime_r(&t, out) == nullptr) {
    fillInvalid(out);
    return EINVAL;
  }
  return 0;
}

void _ftime64(timeb64* out) {
  if (out == nullptr) return;
  const std::int64_t micros = utcNowMicros();
  out->time = floorDiv(micros, 1000000);
  // Thanks to the floored second the difference lies from 0 to 999999: micros = -1 gives time -1,
  // difference 999999 and millitm 999.
  out->millitm = static_cast<unsigned short>((micros - out->time * 1000000) / 1000);
  ensureTimeZone();
  long west = 0;
  _get_timezone(&west);
  out->timezone = static_cast<short>(west / 60);
  std::tm local{};
  // A failed conversion, as for a time before 1970, and a negative tm_isdst (unknown) both give 0.
  out->dstflag = static_cast<short>(_localtime64_s(&local, &out->time) == 0 && local.tm_isdst > 0);
}

// Runs on each call, unlike ensureTimeZone, and so takes up a TZ changed since.
void _tzset() { ::tzset(); }

int _get_timezone(long* seconds) {
  if (seconds == nullptr) return EINVAL;
  ensureTimeZone();
  *seconds = ::timezone;
  return 0;
}

int _get_daylight(int* hours) {
  if (hours == nullptr) return EINVAL;
  ensureTimeZone();
  *hours = ::daylight;
  return 0;
}

std::clock_t clock() { return std::clock(); }

}  // namespace platform
