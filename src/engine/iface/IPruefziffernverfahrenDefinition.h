#pragma once
// One check-digit procedure of the caller's tax-office reference data.
#include <string>
#include <vector>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class TESK_IFACE IPruefziffernverfahrenDefinition {
 public:
  virtual ~IPruefziffernverfahrenDefinition() = default;
  // "11er-Verfahren", "2er-Verfahren", "modifiziertes 11er-Verfahren" or "11er-Verfahren-NRW";
  // any other name makes every number invalid.
  virtual std::string getBezeichnung() = 0;
  // Weights of the first twelve digits; exactly 12 entries.
  virtual std::vector<int> getFaktoren() = 0;
  // Addends of the first digits (read by "2er-Verfahren" only); at most 12 entries.
  virtual std::vector<int> getSummanden() = 0;
};

}  // namespace pellorrules_49_0
