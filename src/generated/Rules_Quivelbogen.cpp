// Rules of the return itself: total amount Kz83, number of employees Kz86 and Kz90, the length of
// Kennziffer 09 when a party is named, the mandatory wage tax, tax number and period, prior-year
// amounts against the period, and the period hints against the run's reference date.
#include "generated/RuleRunner.h"

namespace vemo_tesk_2024 {

namespace {

using namespace regel;

constexpr void appendKz83Kz86Kz90(std::vector<RuleRow>& out) {
  out.push_back(pflichtfeld("Tesk_Kz83_Gesamtbetrag_Pflichtfeld", kQuivelbogen, "Kz83", "150085064",
                            "Bitte machen Sie Angaben im Feld '$Kz83@-2@1@1@1@1$'."));

  // The parts of the total, one group for both the presence test and the sum.
  const Names teile = names({"Kz47", "Kz48", "Kz49", "Kz61", "Kz62", "Kz63", "Kz64", "Kz65", "Kz66", "Kz67",
                                  "Kz68", "Kz70", "Kz72", "Kz73", "Kz74", "Kz78"});
  out.push_back(
      rule("Tesk_Kz83_Summenplausi", kQuivelbogen, kFehler, "Kz83", "150085067",
           "Der angegebene Gesamtbetrag stimmt rechnerisch nicht mit den Einzelbeträgen überein.",
           all(allGiven({"Kz83"}), anyGiven(teile), compareNumbers(Op::NotEqual, number("Kz83"), sum(teile)))));

  out.push_back(pflichtfeld("Tesk_Kz86_AnzahlAN_Pflichtfeld", kQuivelbogen, "Kz86", "150085062",
                            "Bitte machen Sie Angaben im Feld '$Kz86@-2@1@1@1@1$'."));

  out.push_back(rule("Tesk_Kz86_Nullwertangabe_HW", kQuivelbogen, kHinweis, "Kz86", "150085084",
                     "Die Anzahl der Arbeitnehmer (Kz 86) wurde mit 0 angegeben. Sofern Sie nicht nur vorübergehend "
                     "keine Arbeitnehmer beschäftigen, teilen Sie bitte Ihrem Finanzamt mittels PELLOR (Formular "
                     "\"Sonstige Nachricht an das Finanzamt\") mit, ab wann keine Arbeitnehmer mehr beschäftigt "
                     "werden und lassen sich von der Abgabe weiterer Quivel-Bogenen befreien.",
                     all(allGiven({"Kz86", "Kz48"}), compareNumbers(Op::Equal, number("Kz86"), literal("0")),
                         compareNumbers(Op::Equal, number("Kz48"), literal("0")))));

  out.push_back(rule("Tesk_Kz90_Gemeinsam", kQuivelbogen, kFehler, "Kz90", "150085080",
                     "Es wurde im Feld $Kz90@-2@1@1@1@1$ angegeben, dass Arbeitnehmer mit BAV-Förderbetrag zu "
                     "berücksichtigen sind. Im Feld $Kz45@-2@1@1@1@1$ wurden jedoch keine Angaben zur Höhe des "
                     "Förderbetrages zur betrieblichen Altersversorgung nach § 100 EStG gemacht oder umgekehrt.",
                     partiallyGiven({"Kz90", "Kz45"})));

  out.push_back(
      rule("Tesk_Kz90_Nullwertangabe_Hinweis", kQuivelbogen, kHinweis, "Kz90", "150085203",
           "Die Zahl der Arbeitnehmer mit BAV-Förderbetrag wurde mit dem Wert 0 erklärt. Da es sich nicht um "
           "eine Berichtigung der Anmeldung handelt, ist die Erklärung eines Nullwertes nicht erforderlich. "
           "Beachten Sie jedoch, dass mit Wegfall der Angabe der Zahl der Arbeitnehmer mit BAV-Förderbetrag "
           "gegebenenfalls auch die Angabe des Förderbetrags zur betrieblichen Altersversorgung nach § 100 "
           "EStG (BAV-Förderbetrag) entfernt werden muss.",
           all(noneGiven({"Kz10"}), allGiven({"Kz90"}), compareNumbers(Op::Equal, number("Kz90"), literal("0")))));
}

// Kz09 must be the five-character producer id once the employer, the adviser or the client is
// named. The rule's context is Steuerfall; its box is the one of Kz09 below Quivelbogen.
constexpr void appendKz09Laenge(std::vector<RuleRow>& out) {
  out.push_back(rule("Tesk_Laenge_Kz09", kSteuerfall, kFehler, "Kz09", "150085046",
                     "Wenn Angaben zu den Bereichen Unternehmer, Berater, Mandanten gemacht wurden, darf das Feld "
                     "'$Kz09@-2@1@1@1@1$' ausschließlich die 5-stellige HerstellerID beinhalten.",
                     all(existsAny({"/Anmeldungssteuern/Steuerfall/Berater", "/Anmeldungssteuern/Steuerfall/Mandant",
                                    "/Anmeldungssteuern/Steuerfall/Unternehmer"}),
                         compareNumbers(Op::NotEqual, length("Kz09"), literal("5")))));
}

// One period alternative: the period code equals `code` and the quarter or month of the reference
// date compares with `n` by `op`.
constexpr Condition zeitraumPaar(const Str& code, bool quartal, Op op, int n) {
  Operand heute = month(today());
  if (quartal) heute = quarter(today());
  return all(compareString(Op::Equal, text("Zeitraum"), code),
             compareNumbers(op, std::move(heute), literal(decimal(n))));
}

// Two-digit month code "01" .. "12".
constexpr Str monatsCode(int monat) {
  Str code(monat < 10 ? "0" : "");
  code.append(decimal(monat));
  return code;
}

constexpr void appendLohnsteuerUndZeitraum(std::vector<RuleRow>& out) {
  out.push_back(rule("Tesk_LoSt_Pflichtfeld", kQuivelbogen, kFehler, "Kz42", "150085068",
                     "Die Lohnsteuer (Feld '$Kz42@-2@1@1@1@1$') oder pauschale Lohnsteuer (Feld '$Kz41@-2@1@1@1@1$' "
                     "oder '$Kz44@-2@1@1@1@1$') fehlt.",
                     noneGiven({"Kz41", "Kz42", "Kz44"})));

  out.push_back(pflichtfeld("Tesk_Steuernummer_Pflichtfeld", kQuivelbogen, "Steuernummer", "150085044",
                            "Bitte machen Sie Angaben im Feld '$Steuernummer@-2@1@1@1@1$'."));

  out.push_back(
      rule("Tesk_Vorjahrangabe_unzulaessig", kQuivelbogen, kFehler, "Zeitraum", "150085246",
           "Es wurden Werte zur Lohnsteuer, zum Solidaritätszuschlag oder zur Kirchensteuer für das Vorjahr "
           "eingetragen. Dies ist für den ausgewählten Zeitraum nicht zulässig. Werte für das Vorjahr können "
           "nur mit der Quivel-Bogen für den Januar, Februar, das I. Quartal oder das Kalenderjahr übermittelt "
           "werden.",
           all(allGiven({"Zeitraum"}), notOneOf("Zeitraum", {"01", "02", "41", "19"}),
               anyGiven({"Kz42_Vorjahr", "Kz49_Vorjahr", "Kz61_Vorjahr", "Kz62_Vorjahr", "Kz63_Vorjahr", "Kz64_Vorjahr",
                         "Kz65_Vorjahr", "Kz66_Vorjahr", "Kz67_Vorjahr", "Kz68_Vorjahr", "Kz72_Vorjahr", "Kz73_Vorjahr",
                         "Kz74_Vorjahr", "Kz78_Vorjahr"}))));

  out.push_back(pflichtfeld("Tesk_Zeitraum_Pflichtfeld", kQuivelbogen, "Zeitraum", "150085037",
                            "Bitte machen Sie Angaben zum Anmeldungszeitraum."));

  // Both period hints need the return, its year and its period.
  auto vorhanden = [] {
    return std::vector<Condition>{existsAll({kQuivelbogen}), allGiven({"Jahr"}), allGiven({"Zeitraum"})};
  };
  auto jahr = [] { return year(date("Jahr")); };
  auto heuteJahr = [] { return year(today()); };

  // Future: a later year, or in the current year a quarter or month that begins after today.
  {
    std::vector<Condition> paare;
    for (int q = 2; q <= 4; ++q) paare.push_back(zeitraumPaar(q == 2 ? "42" : q == 3 ? "43" : "44", true, Op::Less, q));
    for (int m = 2; m <= 12; ++m) paare.push_back(zeitraumPaar(monatsCode(m), false, Op::Less, m));
    std::vector<Condition> tests = vorhanden();
    tests.push_back(any(compareNumbers(Op::Greater, jahr(), heuteJahr()),
                        all(compareNumbers(Op::Equal, jahr(), heuteJahr()), any(std::move(paare)))));
    out.push_back(rule("Tesk_Zeitraum_Zukunft", kQuivelbogen, kHinweis, "Zeitraum", "150085077",
                       "Der angegebene Anmeldezeitraum liegt in der Zukunft. Die Steuern dürfen jedoch nicht für die "
                       "Zukunft angemeldet werden. Bitte prüfen Sie Ihre Eingabe.",
                       all(std::move(tests))));
  }

  // Not yet ended: in the current year, the quarter or month that contains today.
  {
    std::vector<Condition> paare;
    for (int q = 1; q <= 4; ++q) paare.push_back(zeitraumPaar("4" + decimal(q), true, Op::Equal, q));
    for (int m = 1; m <= 12; ++m) paare.push_back(zeitraumPaar(monatsCode(m), false, Op::Equal, m));
    std::vector<Condition> tests = vorhanden();
    tests.push_back(compareNumbers(Op::Equal, jahr(), heuteJahr()));
    tests.push_back(any(std::move(paare)));
    out.push_back(rule("Tesk_Zeitraum_nicht_beendet", kQuivelbogen, kHinweis, "Zeitraum", "150085078",
                       "Der angegebene Anmeldezeitraum ist noch nicht beendet. Bitte prüfen Sie Ihre Eingabe.",
                       all(std::move(tests))));
  }
}

constexpr std::vector<RuleRow> rows() {
  std::vector<RuleRow> out;
  appendKz83Kz86Kz90(out);
  appendKz09Laenge(out);
  appendLohnsteuerUndZeitraum(out);
  return out;
}

constexpr RuleTable kTable = kConstantTable<&rows>.table();

}  // namespace

const RuleTable& quivelbogenRegeln() { return kTable; }

}  // namespace vemo_tesk_2024
