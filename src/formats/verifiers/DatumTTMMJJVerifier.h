#pragma once
// Short dates "TT.MM.JJ" ("DATUM_TTMMJJ").
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class DatumTTMMJJVerifier : public IFeldtypVordefiniert {
 public:
  static DatumTTMMJJVerifier& instance();

  // 0; 401 wrong shape or no such date (a two-digit year divisible by 4 is a leap year).
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

 private:
  DatumTTMMJJVerifier() = default;
};

}  // namespace pellorrules_49_0
