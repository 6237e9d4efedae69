// Church-tax state rules: one row per federal state. The state is read from the first two digits
// of the tax number; a declaration filed there must leave the state's church-tax Kennzahlen
// empty. All sixteen rules share the message id "150085065" and differ only in their row.
#include <iterator>
#include <vector>

#include "generated/RuleRunner.h"

namespace vemo_tesk_2024 {

namespace {

using namespace regel;

struct Bundesland {
  const char* kuerzel;         // rule-name suffix
  const char* name;            // the state's name in the text
  const char* codes[6];        // first two digits of the tax number (the unused ones null)
  int kennzahlen[11];          // church-tax Kennzahlen not allowed, ascending (the unused ones 0)
  const char* gemeldetesFeld;  // the field the finding is attached to
};

// In the order of the error list (alphabetical by suffix).
constexpr Bundesland kBundeslaender[] = {
    {"BB", "Brandenburg", {"30"}, {66, 67, 68, 70, 72, 73, 78}, "Kz66"},
    {"BE", "Berlin", {"11"}, {64, 65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
    {"BW", "Baden-Württemberg", {"28"}, {64, 65, 66, 68, 70, 72, 74}, "Kz64"},
    {"BY", "Bayern", {"91", "92"}, {65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
    {"HB", "Bremen", {"24"}, {63, 64, 65, 66, 67, 70, 72, 73, 74, 78}, "Kz65"},
    {"HE", "Hessen", {"26"}, {67, 68, 70, 72, 73, 78}, "Kz67"},
    {"HH", "Hamburg", {"22"}, {65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
    {"MV", "Mecklenburg-Vorpommern", {"40"}, {63, 64, 65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
    {"ND", "Niedersachsen", {"23"}, {64, 65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
    {"NW", "Nordrhein-Westfalen", {"51", "52", "53", "54", "55", "56"}, {65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
    {"RP", "Rheinland-Pfalz", {"27"}, {66, 67, 70, 73, 74, 78}, "Kz66"},
    {"SH", "Schleswig-Holstein", {"21"}, {65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
    {"SL", "Saarland", {"10"}, {65, 66, 67, 68, 72, 73, 74, 78}, "Kz65"},
    {"SN", "Sachsen", {"32"}, {63, 64, 65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
    {"ST", "Sachsen-Anhalt", {"31"}, {63, 64, 65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
    {"TH", "Thüringen", {"41"}, {63, 64, 65, 66, 67, 68, 70, 72, 73, 74, 78}, "Kz65"},
};

// The used entries of a row's lists.
constexpr std::size_t anzahlCodes(const Bundesland& land) {
  std::size_t n = 0;
  while (n < std::size(land.codes) && land.codes[n] != nullptr) ++n;
  return n;
}
constexpr std::size_t anzahlKennzahlen(const Bundesland& land) {
  std::size_t n = 0;
  while (n < std::size(land.kennzahlen) && land.kennzahlen[n] != 0) ++n;
  return n;
}

// "Im Bundesland <name> sind Eintragungen zur Kirchensteuer in den Kennzahlen 66, 67 und 78 nicht
// zulässig."
constexpr Str meldungstext(const Bundesland& land) {
  Str t = Str("Im Bundesland ") + land.name + " sind Eintragungen zur Kirchensteuer in den Kennzahlen ";
  const std::size_t n = anzahlKennzahlen(land);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) t += (i + 1 == n) ? " und " : ", ";
    t += decimal(land.kennzahlen[i]);
  }
  t += " nicht zulässig.";
  return t;
}

constexpr RuleRow loKiRegel(const Bundesland& land) {
  // The state test: the first two characters of the tax number, as a number, equal one of the
  // state's codes (tried in order; the tax-number occurrence is looked up for each comparison).
  std::vector<Condition> codeTests;
  codeTests.reserve(anzahlCodes(land));
  for (std::size_t i = 0; i < anzahlCodes(land); ++i) {
    codeTests.push_back(compareNumbers(Op::Equal, substringAsNumber("Steuernummer", 0, 2), literal(land.codes[i])));
  }
  Names felder;
  for (std::size_t i = 0; i < anzahlKennzahlen(land); ++i) felder.push_back("Kz" + decimal(land.kennzahlen[i]));

  return rule(Str("Tesk_LoKi_") + land.kuerzel, kQuivelbogen, kFehler, land.gemeldetesFeld, "150085065",
              meldungstext(land),
              all(allGiven({"Steuernummer"}), any(std::move(codeTests)), anyGiven(std::move(felder))));
}

constexpr std::vector<RuleRow> rows() {
  std::vector<RuleRow> out;
  for (const Bundesland& land : kBundeslaender) out.push_back(loKiRegel(land));
  return out;
}

constexpr RuleTable kTable = kConstantTable<&rows>.table();

}  // namespace

const RuleTable& kirchensteuerRegeln() { return kTable; }

}  // namespace vemo_tesk_2024
