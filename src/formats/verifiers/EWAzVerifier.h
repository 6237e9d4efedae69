#pragma once
// File numbers of assessed values of property ("EinheitswertAktenzeichen"): per-state layout,
// length, fifth digit, tax offices and check digit; converted between the internal digits and
// the state's display form ("27-123-45678@BE").
#include <string>

#include "formats/IFeldtypVordefiniert.h"
#include "values/Regex.h"

namespace pellorrules_49_0 {

class EWAzVerifier : public IFeldtypVordefiniert {
 public:
  // The message of a value that cannot be converted.
  static const std::string FEHLERTEXT;

  static EWAzVerifier& instance();

  // 0; 1601 state, shape or length wrong; 1602 tax office unknown; 1603 check digit wrong;
  // 1606 fifth digit not the state's. Null reference data throw std::invalid_argument.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer* defdaten) override;

  // The regular expression of a layout pseudo-pattern ("Z" digit, "B" capital letter, "-" an
  // optional separator), compiled. Other characters than digits, "@" and "|" throw
  // std::domain_error.
  static RegexPattern compileStatePattern(const std::string& pseudoMuster);
  // The check digit of the L digits without the fifth digit under procedure 0, 1, 2 or 4; other
  // procedures throw std::runtime_error.
  static bool ewazCheckDigit(const std::string& ziffern, int laenge, int verfahren);

 private:
  EWAzVerifier() = default;
};

}  // namespace pellorrules_49_0
