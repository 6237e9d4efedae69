// Breakdown rules per Kennzahl: a total and its three breakdown fields by year (previous year,
// current year, following year) must go together and add up; a zero total in a return that is
// not marked as corrected earns a hint. Every Kennzahl's rules are rows of the same shapes; their
// texts are made from the texts of Kz61.
#include "generated/RuleRunner.h"

namespace vemo_tesk_2024 {

namespace {

using namespace regel;

constexpr const char* kNullwertSchluss =
    " mit dem Wert 0 erklärt. Da es sich nicht um eine Berichtigung der Anmeldung handelt, ist die Erklärung "
    "eines Nullwertes nicht erforderlich.";

struct Kennzahl {
  const char* kz;
  const char* idEinzelwertOhneSumme;  // null: the Kennzahl has no breakdown rules
  const char* idSummeOhneEinzelwert;
  const char* idSummenwert;
  const char* idNullwert;  // null: no zero-value hint
  const char* nullwertSubjekt;  // the text of the hint up to " mit dem Wert 0 erklärt."
};

// Kz68 has its own "_SummeOhneEinzelwert" (below); its id stands here for completeness.
constexpr Kennzahl kKennzahlen[] = {
    {"Kz49", "150085207", "150085208", "150085209", nullptr, nullptr},
    {"Kz61", "150085210", "150085211", "150085212", "150085190", "Die evangelische Kirchensteuer wurde"},
    {"Kz62", "150085213", "150085214", "150085215", "150085191", "Die römisch-katholische Kirchensteuer wurde"},
    {"Kz63", "150085216", "150085217", "150085218", "150085192", "Die alt-katholische Kirchensteuer wurde"},
    {"Kz64", "150085219", "150085220", "150085221", "150085193",
     "Die Israelitische Bekenntnissteuer (Bayern), Israelitische / Jüdische Kultussteuer (Brandenburg), Jüdische "
     "Kultussteuer (Hamburg, Nordrhein-Westfalen, Rheinland-Pfalz, Schleswig-Holstein), Israelitische Kultussteuer "
     "Frankfurt (Hessen) beziehungsweise die Israelitische Kultussteuer (Saarland) wurde"},
    {"Kz65", "150085222", "150085223", "150085224", "150085194",
     "Der an die Freireligiöse Gemeinde Mainz gezahlte Betrag wurde"},
    {"Kz66", "150085225", "150085226", "150085227", "150085195",
     "Der an die Freireligiöse Gemeinde Offenbach am Main gezahlte Betrag wurde"},
    {"Kz67", "150085228", "150085229", "150085230", "150085196",
     "Die Kirchensteuer der Freireligiösen Landesgemeinde Baden wurde"},
    {"Kz68", "150085231", "150085232", "150085233", "150085197",
     "Die Kirchensteuer der Freireligiösen Landesgemeinde Pfalz (Rheinland-Pfalz) beziehungsweise die Beiträge "
     "zur Arbeitnehmerkammer (Bremen) wurde(n)"},
    {"Kz70", nullptr, nullptr, nullptr, "150085198", "Die Beiträge zur Arbeitskammer wurden"},
    {"Kz72", "150085234", "150085235", "150085236", "150085199",
     "Die an die Freie Religionsgemeinschaft Alzey gezahlte Betrag wurde"},
    {"Kz73", "150085237", "150085238", "150085239", "150085200",
     "Die Kirchensteuer der Israelischen Religionsgemeinschaft Württembergs wurde"},
    {"Kz74", "150085240", "150085241", "150085242", "150085201",
     "Die Israelitische Kultussteuer der kultussteuerberechtigten Gemeinden wurde"},
    {"Kz78", "150085243", "150085244", "150085245", "150085202",
     "Die Kirchensteuer der Israelitischen Religionsgemeinschaft Baden wurde"},
};

// The hint text: the subject with its verb, then the rest of the sentence and the reason.
constexpr Str nullwertText(const char* subjekt) { return Str(subjekt) + kNullwertSchluss; }

// Kz68 in Rheinland-Pfalz only (tax numbers beginning 27): a total other than 0 needs a breakdown.
constexpr RuleRow kz68SummeOhneEinzelwert() {
  return rule(
      "Tesk_Kz68_SummeOhneEinzelwert_vemo", kQuivelbogen, kFehler, "Kz68", "150085232",
      aufteilungsText(kKz61SummeOhneEinzelwertText, "Kz68"),
      all(allGiven({"Kz68"}), allGiven({"Steuernummer"}), compareNumbers(Op::NotEqual, number("Kz68"), literal("0")),
          compareNumbers(Op::Equal, substringAsNumber("Steuernummer", 0, 2), literal("27")),
          noneGiven({"Kz68_Vorjahr", "Kz68_lfdJahr", "Kz68_Folgejahr"})));
}

constexpr std::vector<RuleRow> rows() {
  std::vector<RuleRow> out;
  for (const Kennzahl& k : kKennzahlen) {
    const Str kz = k.kz;
    if (k.idEinzelwertOhneSumme != nullptr) {
      out.push_back(einzelwertOhneSumme(kz, k.idEinzelwertOhneSumme));
      if (kz == "Kz68") {
        out.push_back(kz68SummeOhneEinzelwert());
      } else {
        out.push_back(summeOhneEinzelwert(kz, k.idSummeOhneEinzelwert));
      }
      out.push_back(summenwert(kz, k.idSummenwert));
    }
    if (k.idNullwert != nullptr) out.push_back(nullwertHinweis(kz, k.idNullwert, nullwertText(k.nullwertSubjekt)));
  }
  out.push_back(pflichtfeld("Tesk_Kz49_Soli_Pflichtfeld", kQuivelbogen, "Kz49", "150085063",
                            "Bitte machen Sie Angaben zum Solidaritätszuschlag."));
  return out;
}

constexpr RuleTable kTable = kConstantTable<&rows>.table();

}  // namespace

const RuleTable& aufteilungsRegeln() { return kTable; }

}  // namespace vemo_tesk_2024
