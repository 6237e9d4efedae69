/*
 * Compares two date-times by a numeric operator code. Infinities are sorted out along with
 * not-a-date-time, so "unequal" is false for them too, and an unknown code throws only for two
 * ordinary values.
 */
#include "values/CompareDateValues.h"

#include <stdexcept>
#include <string>

namespace pellorrules_49_0 {

bool compareDateValues(int op, const boost::posix_time::ptime& a, const boost::posix_time::ptime& b) {
  if (a.is_special() || b.is_special()) return false;
  switch (op) {
    case 0: return a > b;
    case 1: return a != b;
    case 2: return a < b;
    case 3: return a == b;
    case 4: return a >= b;
    case 5: return a <= b;
    default:
      throw std::runtime_error("Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <" +
                               std::to_string(op) + ">\n");
  }
}

}  // namespace pellorrules_49_0
