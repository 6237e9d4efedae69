/*
 * Checks a day, month and two-digit year: the pattern fixes the positions, then single tests
 * reject impossible days and months, all with 401.
 */
#include "formats/verifiers/DatumTTMMJJVerifier.h"

#include "values/Regex.h"

namespace pellorrules_49_0 {

DatumTTMMJJVerifier& DatumTTMMJJVerifier::instance() {
  static DatumTTMMJJVerifier verifier;
  return verifier;
}

int DatumTTMMJJVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  static const RegexPattern muster("^[0-3][0-9]\\.[0-1][0-9]\\.[0-9]{2}$", 0);
  static const std::string monateMit30Tagen = "04,06,09,11";
  RegexMatcher m(muster, wert);
  if (!m.matches()) return 401;
  const char d1 = wert[0];
  const char d2 = wert[1];
  const std::string monat = wert.substr(3, 2);
  const int jahr = (wert[6] - '0') * 10 + (wert[7] - '0');
  const bool februar = monat == "02";
  const bool kurzerMonat = monateMit30Tagen.find(monat) != std::string::npos;
  if (d1 == '0' && d2 == '0') return 401;
  if (februar && d1 > '2') return 401;
  // 29.02.24 passes since 24 % 4 is 0, while 29.02.23 fails; year 00 counts as a leap year.
  if (februar && d1 == '2' && d2 > '8' && jahr % 4 != 0) return 401;
  if (kurzerMonat && d1 == '3' && d2 > '0') return 401;
  if (!kurzerMonat && !februar && d1 == '3' && d2 > '1') return 401;
  // Until here a month such as 13 is treated as one with 31 days, so this test must remain.
  if (monat == "00" || (monat[0] == '1' && monat[1] > '2')) return 401;
  return 0;
}

}  // namespace pellorrules_49_0
