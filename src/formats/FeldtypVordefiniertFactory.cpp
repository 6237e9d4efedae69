/*
 * Turns the name of a predefined field type into the verifier that checks values of that type. The
 * name is compared with the constants in feldtypname one after another, and the first match
 * returns the reference obtained from that verifier class's instance(), so the caller gets nothing
 * to delete. A name without a match ends in an exception, not in a default verifier.
 */
#include <stdexcept>

#include "formats/verifiers/BICVerifier.h"
#include "formats/verifiers/BundesfinanzamtsnummerVerifier.h"
#include "formats/verifiers/DatumMMJJVerifier.h"
#include "formats/verifiers/DatumTTMMJJVerifier.h"
#include "formats/verifiers/EMailVerifier.h"
#include "formats/verifiers/EWAzVerifier.h"
#include "formats/Fehlerschluessel.h"
#include "formats/verifiers/IBANVerifier.h"
#include "formats/IFeldtypVordefiniert.h"
#include "formats/verifiers/IdNrVerifier.h"
#include "formats/verifiers/LaenderkuerzelVerifier.h"
#include "formats/verifiers/SteuernummerVerifier.h"
#include "formats/verifiers/StrafAzVerifier.h"
#include "formats/verifiers/UStIdNrVerifier.h"
#include "formats/verifiers/WIdNrVerifier.h"

namespace pellorrules_49_0 {

IFeldtypVordefiniert& createFeldtypVordefiniert(const std::string& typName) {
  namespace n = feldtypname;
  if (typName == n::IDNr) return IdNrVerifier::instance();
  if (typName == n::Steuernummer) return SteuernummerVerifier::instance();
  if (typName == n::Bundesfinanzamtsnummer) return BundesfinanzamtsnummerVerifier::instance();
  if (typName == n::Laenderkuerzel) return LaenderkuerzelVerifier::instance();
  if (typName == n::UStIdNr) return UStIdNrVerifier::instance();
  // BundessteuernummerVerifier, like DeutscheUStIdNrVerifier further down, has no include of its
  // own above; both come in through another header.
  if (typName == n::Bundessteuernummer) return BundessteuernummerVerifier::instance();
  if (typName == n::EMail) return EMailVerifier::instance();
  if (typName == n::IBAN) return IBANVerifier::instance();
  if (typName == n::BIC) return BICVerifier::instance();
  if (typName == n::DATUM_MMJJ) return DatumMMJJVerifier::instance();
  if (typName == n::DATUM_TTMMJJ) return DatumTTMMJJVerifier::instance();
  if (typName == n::deutscheUStIdNr) return DeutscheUStIdNrVerifier::instance();
  if (typName == n::EinheitswertAktenzeichen) return EWAzVerifier::instance();
  if (typName == n::WirtschaftsIdentifikationsnummer) return WIdNrVerifier::instance();
  if (typName == n::StrafAktenzeichen) return StrafAzVerifier::instance();
  // The comparison is exact, so a name with different case or a stray blank matches nothing and
  // ends here. A new field type needs its own branch above.
  throw std::runtime_error("Ungueltiger Vordefinierter Typ");
}

}  // namespace pellorrules_49_0
