// Mandatory fields of the data supplier: name, street, postcode and town. The supplier's fields lie
// one level below the root, so their references and the one-tuple box have three index levels.
#include "generated/RuleRunner.h"

namespace vemo_tesk_2024 {

namespace {

using namespace regel;

constexpr std::vector<RuleRow> rows() {
  std::vector<RuleRow> out;
  out.push_back(pflichtfeld("Name_Pflichtfeld", kDatenLieferant, "Name_0", "150085070",
                            "Bitte machen Sie Angaben im Feld '$Name_0@-2@1@1@1$'."));
  out.push_back(pflichtfeld("Strasse_Pflichtfeld", kDatenLieferant, "Strasse", "150085071",
                            "Bitte machen Sie Angaben im Feld '$Strasse@-2@1@1@1$'."));
  out.push_back(pflichtfeld("PLZ_Pflichtfeld", kDatenLieferant, "PLZ_0", "150085074",
                            "Bitte machen Sie Angaben im Feld '$PLZ_0@-2@1@1@1$'."));
  out.push_back(pflichtfeld("Ort_Pflichtfeld", kDatenLieferant, "Ort_0", "150085072",
                            "Bitte machen Sie Angaben im Feld '$Ort_0@-2@1@1@1$'."));
  return out;
}

constexpr RuleTable kTable = kConstantTable<&rows>.table();

}  // namespace

const RuleTable& datenLieferantRegeln() { return kTable; }

}  // namespace vemo_tesk_2024
