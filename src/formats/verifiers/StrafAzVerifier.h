#pragma once
// File numbers of criminal tax cases ("StrafAktenzeichen"): "nnnnDnnnnnnnnnnnp" with a check digit.
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class StrafAzVerifier : public IFeldtypVordefiniert {
 public:
  static StrafAzVerifier& instance();

  // 0; 1801 wrong shape; 1802 check digit wrong.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

  // The check digit p of the seventeenth character: (11 - (N * 298765432 mod 11)) mod 10, N the
  // fifteen digits without the "D" and p.
  static bool strafAzCheckDigit(const std::string& wert);

 private:
  StrafAzVerifier() = default;
};

}  // namespace pellorrules_49_0
