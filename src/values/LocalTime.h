#pragma once
// Local time as the tax authority's calendar sees it: the current UTC instant of the settable
// platform clock, converted with one fixed rule (Central European Time with summer time from the
// last Sunday of March to the last Sunday of October, both changes at 01:00 UTC). Neither the
// machine's time zone nor the TZ variable is consulted.
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace pellorrules_49_0 {

// The UTC instant t in the local zone.
boost::posix_time::ptime toLocalTime(const boost::posix_time::ptime& t);
// The current local time in whole seconds.
boost::posix_time::ptime localNow();
// The date part of localNow().
boost::gregorian::date localToday();

}  // namespace pellorrules_49_0
