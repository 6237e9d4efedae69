/*
 * Turns the yes or no of the country validators into error codes. Both verifiers test shape and
 * length first, so that the specific codes come before the general rejection, and then ask the
 * shared registry for the validator.
 */
#include "formats/verifiers/UStIdNrVerifier.h"

#include "formats/FeldtypVordefiniertHilfen.h"
#include "formats/verifiers/UStIdNrValidatorRegistry.h"
#include "values/Regex.h"

namespace pellorrules_49_0 {

using feldtyp_hilfen::passt;

UStIdNrVerifier& UStIdNrVerifier::instance() {
  static UStIdNrVerifier verifier;
  return verifier;
}

int UStIdNrVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  static const RegexPattern aufbau("[A-Z]{2}[a-zA-Z0-9\\+\\*]*", 0);
  static const RegexPattern ohneSonderzeichen("[A-Z]{2}[a-zA-Z0-9]*", 0);
  if (!passt(aufbau, wert)) return 901;
  // The pattern has ensured at least two characters, so both cuts are valid.
  const std::string prefix = wert.substr(0, 2);
  const std::string rest = wert.substr(2);
  if (prefix == "DE") {
    if (rest.size() != 9) return 902;
  } else if (rest.size() <= 4) {
    return 903;
  } else if (rest.size() >= 13) {
    return 904;
  }
  const IUstIdNrValidator* validator = VatIdValidatorRegistry::instance().getValidator(prefix);
  // '+' and '*' are characters of Dutch numbers only.
  if (prefix != "NL" && !passt(ohneSonderzeichen, wert)) return 905;
  if (!validator || !validator->pruefe(rest)) return 905;
  return 0;
}

DeutscheUStIdNrVerifier& DeutscheUStIdNrVerifier::instance() {
  static DeutscheUStIdNrVerifier verifier;
  return verifier;
}

int DeutscheUStIdNrVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  static const RegexPattern aufbau("[1-9]{1}[0-9]{8}", 0);
  // Length is tested before the pattern, so 1102 always concerns a nine-character value with a
  // wrong character or a leading zero.
  if (wert.size() != 9) return 1101;
  if (!passt(aufbau, wert)) return 1102;
  const IUstIdNrValidator* validator = VatIdValidatorRegistry::instance().getValidator("DE");
  if (!validator || !validator->pruefe(wert)) return 1103;
  return 0;
}

}  // namespace pellorrules_49_0
