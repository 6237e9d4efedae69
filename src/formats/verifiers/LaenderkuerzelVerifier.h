#pragma once
// German state abbreviations ("Laenderkuerzel"), as the reference data know them.
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class LaenderkuerzelVerifier : public IFeldtypVordefiniert {
 public:
  static LaenderkuerzelVerifier& instance();

  // 0 (always without reference data); 801 unknown abbreviation.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

 private:
  LaenderkuerzelVerifier() = default;
};

}  // namespace pellorrules_49_0
