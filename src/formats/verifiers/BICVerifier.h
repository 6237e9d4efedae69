#pragma once
// Bank identifier codes ("BIC"): structure and country code.
#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class BICVerifier : public IFeldtypVordefiniert {
 public:
  static BICVerifier& instance();

  // 0; 101 wrong structure; 102 country code not supported. The reference data are not read.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

 private:
  BICVerifier() = default;
};

}  // namespace pellorrules_49_0
