#pragma once
// The one time-zone rule of the system: local time as the tax authority's calendar sees it,
// Central European Time with summer time from the last Sunday of March to the last Sunday of
// October (both changes at 01:00 UTC), whatever the machine's time zone or the TZ variable say.
// Header-only, so that the stand-in host applies the same rule to the platform clock without
// linking the module's code.
#include <cstdint>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace vemo::util {

// The instant of a change of the clocks in a year: the last Sunday of the month (March or
// October, both of 31 days) at 01:00 UTC.
inline boost::posix_time::ptime germanClockChange(int year, int month) {
  const boost::gregorian::date last(static_cast<unsigned short>(year), static_cast<unsigned short>(month), 31);
  const boost::gregorian::date sunday = last - boost::gregorian::days(last.day_of_week().as_number());
  return boost::posix_time::ptime(sunday, boost::posix_time::hours(1));
}

// The UTC instant t in German local time; special values stay as they are.
inline boost::posix_time::ptime toGermanLocalTime(const boost::posix_time::ptime& t) {
  if (t.is_special()) return t;
  const int year = t.date().year();
  const bool summer = t >= germanClockChange(year, 3) && t < germanClockChange(year, 10);
  return t + boost::posix_time::hours(summer ? 2 : 1);
}

// German local time of an instant in microseconds since 1970-01-01 UTC, in whole seconds
// (rounded towards the past, also before 1970).
inline boost::posix_time::ptime germanLocalTimeOfMicros(std::int64_t micros) {
  std::int64_t seconds = micros / 1000000;
  if (micros % 1000000 < 0) --seconds;
  const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
  return toGermanLocalTime(epoch + boost::posix_time::seconds(seconds));
}

}  // namespace vemo::util
