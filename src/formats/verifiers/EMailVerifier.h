#pragma once
// E-mail addresses ("EMail"): the shape of the address and a top-level domain of the built-in IANA list.
#include <set>
#include <string>

#include "formats/IFeldtypVordefiniert.h"

namespace pellorrules_49_0 {

class EMailVerifier : public IFeldtypVordefiniert {
 public:
  static EMailVerifier& instance();

  // 0; 501 wrong shape or top-level domain not in the list.
  int pruefe(const std::string& wert, IDefdatenSteuernummer* defdaten) override;
  KonvertierungsErgebnis konvertiereNachIntern(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }
  KonvertierungsErgebnis konvertiereNachOberflaeche(const std::string& wert, IDefdatenSteuernummer*) override {
    return {wert, ""};
  }

  // The accepted top-level domains, upper case; loaded once from the built-in list.
  static const std::set<std::string>& topLevelDomains();
  // Fills the set from the stored list: the version line skipped, every other non-empty line
  // upper-cased.
  static void loadTopLevelDomains(std::set<std::string>& domains);

 private:
  EMailVerifier() = default;
};

}  // namespace pellorrules_49_0
