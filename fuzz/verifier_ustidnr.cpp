// VAT identification numbers: every input gives one of the verifiers' ids, and no country rule
// throws for any text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/verifiers/UStIdNrVerifier.h"
#include "formats/verifiers/UStIdNrValidatorRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellorrules_49_0;
  const std::string wert(reinterpret_cast<const char*>(data), size);
  const int id = UStIdNrVerifier::instance().pruefe(wert, nullptr);
  if (id != 0 && (id < 901 || id > 905)) std::abort();
  const int de = DeutscheUStIdNrVerifier::instance().pruefe(wert, nullptr);
  if (de != 0 && (de < 1101 || de > 1103)) std::abort();
  // The rules themselves, on the input without the structure checks in front.
  static const char* const praefixe[] = {"AT", "BE", "GB", "BG", "DK", "DE", "EE", "FI", "FR", "EL",
                                         "IE", "IT", "HR", "LV", "LT", "LU", "MT", "NL", "XI", "PL",
                                         "PT", "RO", "SE", "SK", "SI", "ES", "CZ", "HU", "CY"};
  const auto& registry = VatIdValidatorRegistry::instance();
  for (const char* p : praefixe) registry.getValidator(p)->pruefe(wert);
  registry.getDeutschlandValidatorMitNull()->pruefe(wert);
  return 0;
}
