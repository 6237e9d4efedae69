#pragma once
// VAT identification numbers: with their country prefix ("UStIdNr") and German ones without
// it ("deutscheUStIdNr"). The country rules are those of the validator registry.
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class UStIdNrVerifier : public IFeldtypVordefiniert {
 public:
  static UStIdNrVerifier& instance();

  // 0; 901 structure; 902 German number not 9 characters; 903 at most 4 characters after the
  // prefix; 904 13 or more; 905 rejected by the country rules (or no such country).
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

 private:
  UStIdNrVerifier() = default;
};

class DeutscheUStIdNrVerifier : public IFeldtypVordefiniert {
 public:
  static DeutscheUStIdNrVerifier& instance();

  // 0; 1101 not 9 characters; 1102 not 9 digits without leading zero; 1103 check digit wrong.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

 private:
  DeutscheUStIdNrVerifier() = default;
};

}  // namespace pellorrules_49_0
