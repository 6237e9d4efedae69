/*
 * Answers calendar questions from a table of month lengths, with February corrected through
 * isLeapYear, and reads the platform clock as local calendar time or as seconds and microseconds
 * since 1970. For the latter, getTimeOfDay passes the system's file time through
 * fileTimeToTimeOfDay.
 */
#include "util/DateHelpers.h"

#include <mutex>

#include "platform/Time.h"

namespace vemo::util {

namespace {
constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::int64_t kFileTimeTo1970 = 116444736000000000LL;  // 100-ns units 1601-1970
}  // namespace

bool isLeapYear(int year) {
  return year >= 1 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int month, int year) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

// March 2024 gives 31 + 29 = 60; a month above 12 gives 366 for that year.
int daysBeforeMonth(int month, int year) {
  int days = 0;
  for (int m = 1; m < month && m <= 12; ++m) days += daysInMonth(m, year);
  return days;
}

// Adds up month lengths until the day is covered: day 60 is in March in 2023 (31, 59, 90) but in
// February in 2024 (31, 60).
int monthOfDayOfYear(int dayOfYear, int year) {
  if (dayOfYear <= 31) return 1;
  int cumulative = 0;
  for (int m = 1; m <= 12; ++m) {
    cumulative += daysInMonth(m, year);
    if (cumulative >= dayOfYear) return m;
  }
  return 12;
}

std::tm localNow() {
  const platform::time64_t now = platform::_time64(nullptr);
  std::tm local{};
  platform::_localtime64_s(&local, &now);
  return local;
}

int currentMilliseconds() {
  platform::timeb64 now{};
  platform::_ftime64(&now);
  return now.millitm;
}

std::tm localNow(int& milliseconds) {
  platform::timeb64 now{};
  platform::_ftime64(&now);
  std::tm local{};
  platform::_localtime64_s(&local, &now.time);
  milliseconds = now.millitm;
  return local;
}

int fileTimeToTimeOfDay(const FILETIME& fileTime, TimeOfDay* time) {
  if (time == nullptr) return 0;
  const auto ticks = static_cast<__int128>((static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) |
                                           fileTime.dwLowDateTime);
  const auto micros = static_cast<std::int64_t>((ticks - kFileTimeTo1970) / 10);
  std::int64_t seconds = micros / 1000000;
  std::int64_t rest = micros % 1000000;
  // Division truncates toward zero, so times before 1970 need a correction to keep the
  // microseconds non-negative: -1 becomes second -1 and 999999.
  if (rest < 0) {
    rest += 1000000;
    --seconds;
  }
  time->tv_sec = seconds;
  time->tv_usec = rest;
  return 0;
}

int getTimeOfDay(TimeOfDay* time, TimeZoneOfDay* zone) {
  if (time != nullptr) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    fileTimeToTimeOfDay(now, time);
  }
  if (zone != nullptr) {
    static std::once_flag tzOnce;
    std::call_once(tzOnce, [] { platform::_tzset(); });
    long west = 0;
    int daylight = 0;
    platform::_get_timezone(&west);
    platform::_get_daylight(&daylight);
    // The zone offset comes in seconds; 3600 gives 60 minutes west.
    zone->tz_minuteswest = static_cast<int>(west / 60);
    zone->tz_dsttime = daylight;
  }
  return 0;
}

}  // namespace vemo::util
