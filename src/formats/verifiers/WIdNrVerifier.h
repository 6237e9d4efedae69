#pragma once
// Economic identification numbers ("WirtschaftsIdentifikationsnummer"): "DE" and nine digits that
// the German VAT rules (leading zero allowed) accept.
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class WIdNrVerifier : public IFeldtypVordefiniert {
 public:
  static WIdNrVerifier& instance();

  // 0; 1701 not "DE" and 9 digits; 1702 rejected by the German VAT rules.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

 private:
  WIdNrVerifier() = default;
};

}  // namespace pellorrules_49_0
