#pragma once
// Federal tax office numbers ("Bundesfinanzamtsnummer"): four digits the reference data know.
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class BundesfinanzamtsnummerVerifier : public IFeldtypVordefiniert {
 public:
  static BundesfinanzamtsnummerVerifier& instance();

  // 0 (always without reference data); 201 not 4 digits; 202 unknown to the reference data.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

 private:
  BundesfinanzamtsnummerVerifier() = default;
};

}  // namespace pellorrules_49_0
