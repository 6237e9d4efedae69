/*
 * Checks a number's shape first and only then hands its nine digits to the registry's German VAT
 * validator.
 */
#include "formats/verifiers/WIdNrVerifier.h"

#include "formats/verifiers/UStIdNrValidatorRegistry.h"
#include "values/Regex.h"

namespace pellorrules_49_0 {

WIdNrVerifier& WIdNrVerifier::instance() {
  static WIdNrVerifier verifier;
  return verifier;
}

int WIdNrVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  static const RegexPattern muster("DE[0-9]{9}", 0);
  RegexMatcher m(muster, wert);
  if (!m.matches()) return 1701;
  const IUstIdNrValidator* v = VatIdValidatorRegistry::instance().getDeutschlandValidatorMitNull();
  // A registry without a German validator also gives 1702; "DE123456789" is passed on as
  // "123456789".
  if (!v || !v->pruefe(wert.substr(2))) return 1702;
  return 0;
}

}  // namespace pellorrules_49_0
