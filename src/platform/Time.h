#pragma once
// The C run time's time functions that the module calls, over POSIX. Names and shapes follow the
// Windows run time; every value derives from the settable clock (platform/Clock.h), and local
// time is the process's time zone (TZ) applied with localtime_r.
#include <cstdint>
#include <ctime>

namespace platform {

using time64_t = std::int64_t;  // seconds since 1970-01-01 UTC

// Division rounding towards minus infinity, so that instants before 1970 keep a non-negative
// remainder part (a millisecond part from 0 to 999, say).
std::int64_t floorDiv(std::int64_t a, std::int64_t b);

struct timeb64 {
  time64_t time;            // seconds since 1970-01-01 UTC
  unsigned short millitm;   // milliseconds of that second
  short timezone;           // minutes west of UTC
  short dstflag;            // daylight saving time in effect
};

// Seconds since 1970-01-01 UTC; also stored in *out when it is not null.
time64_t _time64(time64_t* out);
// Local calendar time of *seconds. 0 on success, EINVAL for a null argument or a time that
// cannot be converted (then *out is filled with -1 fields, as the Windows run time does).
int _localtime64_s(std::tm* out, const time64_t* seconds);
// Current time with milliseconds and the time-zone data, from one reading of the clock.
void _ftime64(timeb64* out);
// Initialises the time-zone data from TZ.
void _tzset();
// Time-zone offset in seconds west of UTC, and whether the zone has daylight saving time.
int _get_timezone(long* seconds);
int _get_daylight(int* hours);
// Processor time used by the process, in clock ticks (CLOCKS_PER_SEC a second).
std::clock_t clock();

}  // namespace platform
