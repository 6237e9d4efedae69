/*
 * Tests length, digits, digit frequency and check digit in that order, because both rule methods
 * use the characters as digits without testing them.
 */
#include "formats/verifiers/IdNrVerifier.h"

#include "values/Regex.h"

namespace pellorrules_49_0 {

IdNrVerifier& IdNrVerifier::instance() {
  static IdNrVerifier verifier;
  return verifier;
}

bool IdNrVerifier::idNrDigitRule(const std::string& wert) {
  int anzahl[10] = {};
  for (std::size_t i = 0; i < 10; ++i) ++anzahl[wert[i] - '0'];
  int wiederholt = -1;
  for (int z = 0; z < 10; ++z) {
    if (anzahl[z] > 1) {
      if (anzahl[z] > 3 || wiederholt >= 0) return false;
      wiederholt = z;
    }
  }
  // Ten different digits break the rule as well; one has to repeat.
  if (wiederholt < 0) return false;
  const std::string dreifach(3, static_cast<char>('0' + wiederholt));
  return wert.substr(0, 10).find(dreifach) == std::string::npos;
}

bool IdNrVerifier::idNrCheckDigit(const std::string& wert) {
  int p = 10;
  for (std::size_t i = 0; i < 10; ++i) {
    int s = (wert[i] - '0' + p) % 10;
    if (s == 0) s = 10;
    p = (2 * s) % 11;
  }
  // p stays within 1 to 10, as 2 * s for s from 1 to 10 is no multiple of 11. For p = 1 the
  // difference would be 10, which is no single digit, so 0 is used.
  const int erwartet = p == 1 ? 0 : 11 - p;
  return wert[10] - '0' == erwartet;
}

int IdNrVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  static const RegexPattern muster("[0-9]{11}", 0);
  if (wert.size() != 11) return 703;
  RegexMatcher m(muster, wert);
  if (!m.matches()) return 701;
  if (!idNrDigitRule(wert)) return 702;
  if (!idNrCheckDigit(wert)) return 704;
  if (wert[0] == '0') return 705;
  return 0;
}

}  // namespace pellorrules_49_0
