#pragma once
// Comparison of two date-time values by the rules' operator code: 0 ">", 1 "!=", 2 "<",
// 3 "==", 4 ">=", 5 "<=" (date and time of day, exact to the microsecond).
#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace pellorrules_49_0 {

// False when either value is a special value (not-a-date-time), before the code is looked at;
// any other code throws std::runtime_error
// "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <code>" followed by a line end.
bool compareDateValues(int op, const boost::posix_time::ptime& a, const boost::posix_time::ptime& b);

}  // namespace pellorrules_49_0
