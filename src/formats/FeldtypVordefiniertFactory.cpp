#include <stdexcept>

#include "formats/BICVerifier.h"
#include "formats/BundesfinanzamtsnummerVerifier.h"
#include "formats/DatumMMJJVerifier.h"
#include "formats/DatumTTMMJJVerifier.h"
#include "formats/EMailVerifier.h"
#include "formats/EWAzVerifier.h"
#include "formats/Fehlerschluessel.h"
#include "formats/IBANVerifier.h"
#include "formats/IFeldtypVordefiniert.h"
#include "formats/IdNrVerifier.h"
#include "formats/LaenderkuerzelVerifier.h"
#include "formats/SteuernummerVerifier.h"
#include "formats/StrafAzVerifier.h"
#include "formats/UStIdNrVerifier.h"
#include "formats/WIdNrVerifier.h"

namespace pellorrules_49_0 {

IFeldtypVordefiniert& createFeldtypVordefiniert(const std::string& typName) {
  namespace n = feldtypname;
  if (typName == n::IDNr) return IdNrVerifier::instance();
  if (typName == n::Steuernummer) return SteuernummerVerifier::instance();
  if (typName == n::Bundesfinanzamtsnummer) return BundesfinanzamtsnummerVerifier::instance();
  if (typName == n::Laenderkuerzel) return LaenderkuerzelVerifier::instance();
  if (typName == n::UStIdNr) return UStIdNrVerifier::instance();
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
  throw std::runtime_error("Ungueltiger Vordefinierter Typ");
}

}  // namespace pellorrules_49_0
