/*
 * Accepts a file number only if it has the fixed seventeen-character shape and its last digit
 * agrees with a checksum over the other fifteen. pruefe tests the shape first, because
 * strafAzCheckDigit cuts the text at fixed positions without testing its length.
 */
#include "formats/verifiers/StrafAzVerifier.h"

#include <cstdint>

#include "formats/FeldtypVordefiniertHilfen.h"
#include "values/Regex.h"

namespace pellorrules_49_0 {

StrafAzVerifier& StrafAzVerifier::instance() {
  static StrafAzVerifier verifier;
  return verifier;
}

bool StrafAzVerifier::strafAzCheckDigit(const std::string& wert) {
  using feldtyp_hilfen::ziffernWert;
  const std::int64_t a = ziffernWert(wert.substr(0, 4));
  const std::int64_t b = ziffernWert(wert.substr(5, 4));
  const std::int64_t c = ziffernWert(wert.substr(9, 7));
  const int p = wert[16] - '0';
  const std::int64_t n = (a * 10000 + b) * 10000000 + c;
  // 298765432 is 9 modulo 11, so the product needs no more than 64 bits in this form.
  const std::int64_t x = (9 * (n % 11)) % 11;
  // The outer modulo folds two-digit results: x = 0 gives 11 and so 1, x = 1 gives 10 and so 0.
  return p == (11 - x) % 10;
}

int StrafAzVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  static const RegexPattern muster("[0-9]{4}D[0-9]{4}[0-9]{7}[0-9]{1}", 0);
  RegexMatcher m(muster, wert);
  if (!m.matches()) return 1801;
  return strafAzCheckDigit(wert) ? 0 : 1802;
}

}  // namespace pellorrules_49_0
