#pragma once
// Runs one value through a format's validate and collects what it reported.
#include <string>

#include "common/FormatsTestDoubles.h"
#include "formats/DarstellungsEinstellungen.h"
#include "formats/FeldWertKontext.h"
#include "formats/IFormatDefinition.h"

namespace formats_test {

struct Pruefung {
  int ergebnis = 0;
  std::string schluessel;  // empty when nothing was reported
  std::string text;
};

inline Pruefung pruefe(const IFormatDefinition& format, const std::string& wert,
                       const DarstellungsInformation& info = DarstellungsInformation(), int jahr = 2024) {
  // The year also goes into the display settings below, and both use '.' as the decimal separator,
  // so the two sources agree.
  TestMetaDaten meta(jahr);
  const DarstellungsEinstellungen darstellung('.', info, jahr);
  TestErgebnis ergebnis;
  TestDaten daten;
  TestIdentifier id("X");
  FeldWertKontext kontext(wert, &id, &ergebnis, false, &darstellung, nullptr, nullptr, &daten);
  Pruefung p;
  p.ergebnis = format.validate(kontext, &meta);
  // With several errors the last one wins; infos and hints never get here, because TestErgebnis
  // drops them.
  if (!ergebnis.fehler.empty()) {
    p.schluessel = ergebnis.fehler.back().meldungsId;
    p.text = ergebnis.fehler.back().text;
  }
  return p;
}

inline DarstellungsInformation info(std::initializer_list<std::pair<const char*, const char*>> werte) {
  DarstellungsInformation i;
  for (const auto& [k, v] : werte) i.setWert(k, v);
  return i;
}

}  // namespace formats_test
