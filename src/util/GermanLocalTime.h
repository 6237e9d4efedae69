#pragma once
// The one time-zone rule of the system: local time as the tax authority's calendar sees it,
// Central European Time with summer time from the last Sunday of March to the last Sunday of
// October (both changes at 01:00 UTC), whatever the machine's time zone or the TZ variable say.
// Header-only, so that the stand-in host applies the same rule to the platform clock without
// linking the module's code.
#include <cstdint>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/local_time/local_time.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace vemo::util {

// The UTC instant t in German local time; special values stay as they are.
inline boost::posix_time::ptime toGermanLocalTime(const boost::posix_time::ptime& t) {
  using boost::local_time::posix_time_zone;
  using boost::local_time::time_zone_ptr;
  static const time_zone_ptr utc(new posix_time_zone("UTC"));
  static const time_zone_ptr local(new posix_time_zone("CET+01CEST+01,M3.5.0/02:00,M10.5.0/03:00"));
  if (t.is_special()) return t;
  const boost::local_time::local_date_time asUtc(t, utc);
  return asUtc.local_time_in(local).local_time();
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
