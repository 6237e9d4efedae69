#pragma once
// Calendar arithmetic and clock helpers behind SimpleDate, SimpleTime and VemoDate.
// Calendar: proleptic Gregorian; years below 1 are never leap years.
#include <cstdint>
#include <ctime>

#include "platform/Windows.h"

namespace vemo::util {

bool isLeapYear(int year);
// Length of a month (1-12) of a year; 0 for a month outside 1-12.
int daysInMonth(int month, int year);
// Days of the months before `month` in `year`: 0 for months below 2, the whole year at most.
int daysBeforeMonth(int month, int year);
// Month (1-12) of a day of the year counted from 1.
int monthOfDayOfYear(int dayOfYear, int year);

// The local calendar time of the current moment (from the settable clock).
std::tm localNow();
// The millisecond part of the current moment.
int currentMilliseconds();
// The local calendar time and its milliseconds from one reading of the clock.
std::tm localNow(int& milliseconds);

struct TimeOfDay {
  std::int64_t tv_sec;   // seconds since 1970-01-01 UTC
  std::int64_t tv_usec;  // microseconds of that second, 0-999999
};

struct TimeZoneOfDay {
  int tz_minuteswest;  // offset of local standard time, minutes west of UTC
  int tz_dsttime;      // the zone has daylight saving time
};

// Current time since 1970 and the local time zone; either output may be null. Returns 0.
int getTimeOfDay(TimeOfDay* time, TimeZoneOfDay* zone);
// A file time (100-ns units since 1601-01-01 UTC) as seconds and microseconds since 1970.
int fileTimeToTimeOfDay(const FILETIME& fileTime, TimeOfDay* time);

}  // namespace vemo::util
