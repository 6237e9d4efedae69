/*
 * Accepts a four-digit office number that the caller's reference data know. Without reference data
 * even a malformed value passes, because that test comes before the pattern.
 */
#include "formats/verifiers/BundesfinanzamtsnummerVerifier.h"

#include "formats/FeldtypVordefiniertHilfen.h"
#include "engine/iface/IDefdatenSteuernummer.h"
#include "values/Regex.h"

namespace pellorrules_49_0 {

BundesfinanzamtsnummerVerifier& BundesfinanzamtsnummerVerifier::instance() {
  static BundesfinanzamtsnummerVerifier verifier;
  return verifier;
}

int BundesfinanzamtsnummerVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) {
  static const RegexPattern muster("[0-9]{4}", 0);
  if (!defdaten) return 0;
  RegexMatcher m(muster, wert);
  // Must stay ahead of the numeric conversion, which expects digits.
  if (!m.matches()) return 201;
  // Leading zeros drop out: 0815 is office 815.
  if (!defdaten->istGueltigeFinanzamtsnummer(feldtyp_hilfen::ziffernWert(wert))) return 202;
  return 0;
}

}  // namespace pellorrules_49_0
