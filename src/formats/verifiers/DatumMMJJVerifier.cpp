/*
 * Checks a month and two-digit year by pattern, then rejects the months the pattern lets through:
 * 00 and 13 to 19.
 */
#include "formats/verifiers/DatumMMJJVerifier.h"

#include "values/Regex.h"

namespace pellorrules_49_0 {

DatumMMJJVerifier& DatumMMJJVerifier::instance() {
  static DatumMMJJVerifier verifier;
  return verifier;
}

int DatumMMJJVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  static const RegexPattern muster("^[0-1][0-9]\\.[0-9]{2}$", 0);
  RegexMatcher m(muster, wert);
  // Guarantees the characters that are indexed below.
  if (!m.matches()) return 401;
  // Any two-digit year; months 01 to 12.
  if (wert.compare(0, 2, "00") == 0 || (wert[0] == '1' && wert[1] > '2')) return 401;
  return 0;
}

}  // namespace pellorrules_49_0
