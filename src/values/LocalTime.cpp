#include "values/LocalTime.h"

#include <boost/date_time/local_time/local_time.hpp>

#include "platform/Clock.h"

namespace pellorrules_49_0 {

namespace {

using boost::local_time::posix_time_zone;
using boost::local_time::time_zone_ptr;

const time_zone_ptr& utcZone() {
  static const time_zone_ptr zone(new posix_time_zone("UTC"));
  return zone;
}

const time_zone_ptr& localZone() {
  static const time_zone_ptr zone(new posix_time_zone("CET+01CEST+01,M3.5.0/02:00,M10.5.0/03:00"));
  return zone;
}

}  // namespace

boost::posix_time::ptime toLocalTime(const boost::posix_time::ptime& t) {
  const time_zone_ptr& utc = utcZone();
  const time_zone_ptr& local = localZone();
  if (t.is_special()) return t;
  const boost::local_time::local_date_time asUtc(t, utc);
  return asUtc.local_time_in(local).local_time();
}

boost::posix_time::ptime localNow() {
  const std::int64_t micros = platform::utcNowMicros();
  // Whole seconds, rounded towards the past also before 1970.
  std::int64_t seconds = micros / 1000000;
  if (micros % 1000000 < 0) --seconds;
  const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
  return toLocalTime(epoch + boost::posix_time::seconds(seconds));
}

boost::gregorian::date localToday() { return localNow().date(); }

}  // namespace pellorrules_49_0
