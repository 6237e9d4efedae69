/*
 * Declares a shared verifier for short dates in which only the check carries logic.
 */
#pragma once
// Short dates "MM.JJ" ("DATUM_MMJJ").
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class DatumMMJJVerifier : public IFeldtypVordefiniert {
 public:
  static DatumMMJJVerifier& instance();

  // 0; 401 wrong shape or no such month.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  // Both forms are the same text, so neither conversion reports an error, even for a malformed
  // date; pruefe has to find that.
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

 private:
  DatumMMJJVerifier() = default;
};

}  // namespace pellorrules_49_0
