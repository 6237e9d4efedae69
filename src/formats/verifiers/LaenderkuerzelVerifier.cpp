/*
 * Accepts a state abbreviation if the reference data passed in know it; a null pointer skips the
 * test and lets every value through.
 */
#include "formats/verifiers/LaenderkuerzelVerifier.h"

#include "engine/iface/IDefdatenSteuernummer.h"

namespace pellorrules_49_0 {

LaenderkuerzelVerifier& LaenderkuerzelVerifier::instance() {
  static LaenderkuerzelVerifier verifier;
  return verifier;
}

int LaenderkuerzelVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) {
  if (!defdaten || defdaten->istGueltigesLaenderkuerzel(wert)) return 0;
  return 801;
}

}  // namespace pellorrules_49_0
