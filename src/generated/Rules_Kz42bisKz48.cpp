// Rules on the wage-tax amounts of the return: the breakdown of Kz42 by year, the zero-value
// hints of Kz45 and Kz47, the ceiling of Kz45 against Kz90, and the remaining wage tax Kz48 as a
// conditionally mandatory field and as the balance of the other amounts.
#include "generated/RuleRunner.h"

namespace vemo_tesk_2024 {

namespace {

using namespace regel;

// In the rules spelled out with a condition, that condition describes the faulty entry, so each
// comparison is the opposite of what the message demands.
constexpr std::vector<RuleRow> rows() {
  std::vector<RuleRow> out;
  out.push_back(einzelwertOhneSumme("Kz42", "150085204"));
  out.push_back(summeOhneEinzelwert("Kz42", "150085205"));
  out.push_back(summenwert("Kz42", "150085206"));

  // The text also mentions the employee count because deleting Kz45 while Kz90 stays would leave
  // the pair half filled, which Tesk_Kz90_Gemeinsam reports.
  out.push_back(nullwertHinweis(
      "Kz45", "150085188",
      "Der Förderbetrag zur betrieblichen Altersversorgung nach § 100 EStG (BAV-Förderbetrag) wurde mit dem Wert 0 "
      "erklärt. Da es sich nicht um eine Berichtigung der Anmeldung handelt, ist die Erklärung eines Nullwertes "
      "nicht erforderlich. Beachten Sie jedoch, dass mit Wegfall der Angabe des Förderbetrags zur betrieblichen "
      "Altersversorgung nach § 100 EStG (BAV-Förderbetrag) gegebenenfalls auch die Angabe der Zahl der Arbeitnehmer "
      "mit BAV-Förderbetrag entfernt werden muss."));

  // Reports only above the ceiling: with Kz90 = 2 the limit is 576, so 576 passes and 577 is
  // reported. Both fields must be given; a lone one is left to Tesk_Kz90_Gemeinsam.
  out.push_back(rule("Tesk_Kz45_Plausibilitaets_Pruefung", kQuivelbogen, kHinweis, "Kz45", "150085082",
                     "Der Wert im Feld $Kz45@-2@1@1@1@1$ darf nicht höher sein als das Produkt aus dem Feld "
                     "$Kz90@-2@1@1@1@1$ mal 288 EUR.",
                     all(allGiven({"Kz45", "Kz90"}),
                         compareNumbers(Op::Greater, number("Kz45"), multiply(number("Kz90"), literal("288"))))));

  out.push_back(nullwertHinweis("Kz47", "150085189",
                                "Die pauschale Kirchensteuer im vereinfachten Verfahren wurde mit dem Wert 0 erklärt. "
                                "Da es sich nicht um eine Berichtigung der Anmeldung handelt, ist die Erklärung eines "
                                "Nullwertes nicht erforderlich."));

  // Uses the same five fields as the balance rule below. That rule needs Kz48 and this one needs
  // it absent, so the two never report together.
  out.push_back(rule("Tesk_Kz48_BedingtesPflichtfeld", kQuivelbogen, kFehler, "Kz48", "150085075",
                     "Es wurden Angaben zur Lohnsteuer oder zur pauschalen Lohnsteuer, zum Kürzungsbetrag für "
                     "Besatzungsmitglieder von Handelsschiffen oder zum Förderbetrag für betriebliche "
                     "Altersversorgung nach § 100 EStG (BAV-Förderbetrag) getätigt. Bitte geben Sie auch die "
                     "verbleibende Lohnsteuer (Feld '$Kz48@-2@1@1@1@1$') an.",
                     all(anyGiven({"Kz33", "Kz41", "Kz42", "Kz44", "Kz45"}), noneGiven({"Kz48"}))));

  // Kz33 and Kz45 reduce the tax, the other three add to it: 500 in Kz42, 100 in Kz41, 20 in Kz44,
  // 50 in Kz33 and 30 in Kz45 require 540 in Kz48. A new part must go into the presence list as
  // well as into the matching sum.
  out.push_back(rule("Tesk_Kz48_Summenplausi", kQuivelbogen, kFehler, "Kz48", "150085066",
                     "Der angegebene Betrag der verbleibenden Lohnsteuer stimmt rechnerisch nicht mit den "
                     "Einzelbeträgen überein.",
                     all(allGiven({"Kz48"}), anyGiven({"Kz33", "Kz41", "Kz42", "Kz44", "Kz45"}),
                         compareNumbers(Op::NotEqual, number("Kz48"),
                                        subtract(sum({"Kz41", "Kz42", "Kz44"}), sum({"Kz33", "Kz45"}))))));
  return out;
}

// Takes the function, not its result, since a vector's heap memory cannot outlive constant
// evaluation.
constexpr RuleTable kTable = kConstantTable<&rows>.table();

}  // namespace

const RuleTable& kz42bisKz48Regeln() { return kTable; }

}  // namespace vemo_tesk_2024
