// BIC and IBAN: every input gives one of the verifiers' ids and no exception.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/verifiers/BICVerifier.h"
#include "formats/verifiers/IBANVerifier.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellorrules_49_0;
  const std::string wert(reinterpret_cast<const char*>(data), size);
  const int bic = BICVerifier::instance().pruefe(wert, nullptr);
  if (bic != 0 && bic != 101 && bic != 102) std::abort();
  const int iban = IBANVerifier::instance().pruefe(wert, nullptr);
  if (iban != 0 && (iban < 601 || iban > 604)) std::abort();
  IBANVerifier::ibanMod97(wert);
  return 0;
}
