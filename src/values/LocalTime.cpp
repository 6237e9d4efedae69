/*
 * Converts the platform clock's UTC microseconds through the German time helpers; localToday()
 * builds on localNow(), so both follow the same clock.
 */
#include "values/LocalTime.h"

#include "platform/Clock.h"
#include "util/GermanLocalTime.h"

namespace pellorrules_49_0 {

boost::posix_time::ptime toLocalTime(const boost::posix_time::ptime& t) { return vemo::util::toGermanLocalTime(t); }

boost::posix_time::ptime localNow() { return vemo::util::germanLocalTimeOfMicros(platform::utcNowMicros()); }

boost::gregorian::date localToday() { return localNow().date(); }

}  // namespace pellorrules_49_0
