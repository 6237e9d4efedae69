#pragma once
// Checks through the declaration module loaded at run time, as the stand-in host makes them: the
// payload read with the module's reader, then a complete check (or a partial one over the
// selection) at a fixed reference time.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostDaten.h"
#include "HostErgebnis.h"
#include "HostZeit.h"
#include "ValidatorModul.h"
#include "engine/iface/ValidierungsModus.h"

namespace test_common {

// The module of this build tree.
inline const std::string kModulPfad = std::string(TESK_BINARY_DIR) + "/src/libvemo_tesk_2024.so";

inline std::string dateiText(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<tesk::host::Befund> pruefeMitModul(pellorrules_49_0::IKqValidator& validator,
                                                      const std::string& text,
                                                      pellorrules_49_0::IDefdatenSteuernummer* referenzdaten,
                                                      const std::vector<tesk::host::HostIdentifier>& auswahl,
                                                      pellorrules_49_0::ILogger& log) {
  tesk::host::GeleseneNutzdaten nutzdaten;
  tesk::host::leseNutzdaten(validator, text, nutzdaten, &log);
  pellorrules_49_0::ValidierungsModus modus(*tesk::host::leseReferenzzeit("2024-03-01T12:00:00"));
  modus.defdatenSteuernummer = referenzdaten;
  tesk::host::HostErgebnis ergebnis;
  if (auswahl.empty()) {
    validator.checkAll(nutzdaten.daten, {}, ergebnis, modus, log);
  } else {
    pellorrules_49_0::IdentifierSelection sel;
    for (const auto& id : auswahl) sel.insert(&id);
    validator.check(nutzdaten.daten, sel, {}, ergebnis, modus, log);
  }
  return ergebnis.befunde();
}

}  // namespace test_common
