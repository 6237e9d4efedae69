#pragma once
// Times of the stand-in host: the current local time of the tax authority's calendar and the
// reference time given on the command line.
#include <optional>
#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace tesk::host {

// The current time in Germany, in whole seconds, whatever the machine's time zone: the platform
// clock under the system's one zone rule (util/GermanLocalTime.h), as the module's default
// reference time.
boost::posix_time::ptime lokaleZeitJetzt();

// "YYYY-MM-DDTHH:MM:SS" exactly (a valid date, hour 00-23, minute and second 00-59); nothing
// for every other text.
std::optional<boost::posix_time::ptime> leseReferenzzeit(const std::string& text);

}  // namespace tesk::host
