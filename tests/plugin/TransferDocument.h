#pragma once
// Transfer documents of the check tests, built from the block template under
// tests/data/transfer: every "@NAME@" of block.xml is replaced by a value (the defaults give the
// valid block of the examples), and the blocks are wrapped in kopf.xml and fuss.xml.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace plugin_test {

using Platzhalter = std::map<std::string, std::string>;

inline std::string dateiText(const std::string& name) {
  std::ifstream in(std::string(TESK_TEST_DATA_DIR) + "/transfer/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline const Platzhalter& standardWerte() {
  static const Platzhalter werte = {
      {"HEADERVERSION", "11"}, {"TICKET", "LB-2024-01"}, {"KIND", "F"},      {"RECEIVER", "9181"},
      {"INFO", "Monat 01"},    {"VERSION", "2024"},      {"YEAR", "2024"},   {"STNR", "9181081508155"},
      {"KZ09", "12345"},       {"KZ86", "<Kz86>3</Kz86>"}, {"EXTRA", ""}, {"QTP", ""},
      {"UNTERNEHMER",
       "<Unternehmer><Bezeichnung>Baeckerei Sonnenschein</Bezeichnung><Str>Hauptstrasse</Str>"
       "<Hausnummer>5</Hausnummer><Ort>Muenchen</Ort><PLZ>80333</PLZ></Unternehmer>"},
  };
  return werte;
}

// One block per entry; each entry overrides some defaults.
inline std::string transferDocument(const std::vector<Platzhalter>& bloecke) {
  const std::string vorlage = dateiText("block.xml");
  std::string text = dateiText("kopf.xml");
  for (const Platzhalter& eigene : bloecke) {
    std::string block = vorlage;
    Platzhalter werte = eigene;
    werte.insert(standardWerte().begin(), standardWerte().end());
    for (const auto& [name, wert] : werte) {
      const std::string marke = "@" + name + "@";
      for (auto pos = block.find(marke); pos != std::string::npos; pos = block.find(marke, pos + wert.size()))
        block.replace(pos, marke.size(), wert);
    }
    text += block;
  }
  return text + dateiText("fuss.xml");
}

}  // namespace plugin_test
