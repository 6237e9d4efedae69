#pragma once
// International bank account numbers ("IBAN"): structure, country, the country's layout and the
// ISO 13616 (ISO 7064 MOD 97-10) check.
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class IBANVerifier : public IFeldtypVordefiniert {
 public:
  static IBANVerifier& instance();

  // 0; 601 wrong structure; 602 country not supported; 603 not the country's layout (or a
  // German account number of zeros); 604 check digits wrong. The reference data are not read.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

  // The MOD 97-10 check over the rearranged value (letters count case-insensitively).
  static bool ibanMod97(const std::string& wert);

 private:
  IBANVerifier() = default;
};

}  // namespace pellorrules_49_0
