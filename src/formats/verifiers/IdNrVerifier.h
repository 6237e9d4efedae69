#pragma once
// Personal tax identification numbers ("IDNr"): eleven digits, a digit-frequency rule and a check digit.
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class IdNrVerifier : public IFeldtypVordefiniert {
 public:
  static IdNrVerifier& instance();

  // 0; 703 not 11 characters; 701 not 11 digits; 702 digit rule broken; 704 check digit wrong;
  // 705 otherwise valid test number (first digit 0).
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

  // Exactly one digit occurs two or three times among the first ten, every other at most once,
  // and the repeated digit never stands three times in a row.
  static bool idNrDigitRule(const std::string& wert);
  // ISO 7064 MOD 11,10 over the first ten digits gives the eleventh.
  static bool idNrCheckDigit(const std::string& wert);

 private:
  IdNrVerifier() = default;
};

}  // namespace pellorrules_49_0
