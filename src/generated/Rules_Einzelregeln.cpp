// Rules that stand alone: the mandatory creation date, year and Kennziffer 09, the year against
// the assessment period, following-year amounts against the return period, the Kz68 breakdown
// for the Bremen chamber contribution, Kennzahl 29 against the sign of Kennzahl 83, Kennzahl 23
// and its explanation, and the zero-value hint of Kennzahl 33.
#include "generated/RuleRunner.h"

namespace vemo_tesk_2024 {

namespace {

using namespace regel;

// Builds the rows in a fixed sequence, mandatory fields first. As in the other rule tables, a
// condition describes the fault, not the permitted state.
constexpr std::vector<RuleRow> rows() {
  std::vector<RuleRow> out;
  out.push_back(pflichtfeld("Erstellungsdatum_Pflichtfeld", kAnmeldungssteuern, "Erstellungsdatum", "150085069",
                            "Das Erstellungsdatum ist ein Pflichtfeld."));
  // The text between the dollar signs is a field reference with index levels. It has one level
  // more than the references to the data supplier, whose fields lie higher up.
  out.push_back(pflichtfeld("Tesk_Jahr_Pflichtfeld", kQuivelbogen, "Jahr", "150085073",
                            "Bitte machen Sie Angaben im Feld '$Jahr@-2@1@1@1@1$'."));
  out.push_back(pflichtfeld("Tesk_Kz09_Pflichtfeld", kQuivelbogen, "Kz09", "150085045",
                            "Die Kennziffer 09 ist ein Pflichtfeld."));

  // The year must be given for this comparison; an empty year is left to the mandatory-field rule
  // above, so it is not reported twice.
  out.push_back(rule("Tesk_Jahr_gleich_VZ", kQuivelbogen, kFehler, "Jahr", "150085047",
                     "Das Jahr muss dem Veranlagungszeitraum entsprechen.",
                     all(allGiven({"Jahr"}), compareDates(Op::NotEqual, date("Jahr"), veranlagungszeitraum()))));

  // The three listed period codes are the ones that permit following-year amounts. With "12" the
  // row stays silent; with "11" a single filled field such as Kz61_Folgejahr is enough to match. A
  // new Kennzahl with a following-year field must be added to this list by hand.
  out.push_back(
      rule("Tesk_Folgejahrangabe_unzulaessig", kQuivelbogen, kFehler, "Zeitraum", "150085247",
           "Es wurden Werte zur Lohnsteuer, zum Solidaritätszuschlag oder zur Kirchensteuer für das Folgejahr "
           "eingetragen. Dies ist für den ausgewählten Zeitraum nicht zulässig. Werte für das Folgejahr können nur mit "
           "der Quivel-Bogen für den Dezember, das IV. Quartal oder das Kalenderjahr übermittelt werden.",
           all(allGiven({"Zeitraum"}), notOneOf("Zeitraum", {"12", "44", "19"}),
               anyGiven({"Kz42_Folgejahr", "Kz49_Folgejahr", "Kz61_Folgejahr", "Kz62_Folgejahr", "Kz63_Folgejahr",
                         "Kz64_Folgejahr", "Kz65_Folgejahr", "Kz66_Folgejahr", "Kz67_Folgejahr", "Kz68_Folgejahr",
                         "Kz72_Folgejahr", "Kz73_Folgejahr", "Kz74_Folgejahr", "Kz78_Folgejahr"}))));

  // Applies to tax numbers starting with 24, where Kz68 holds a chamber contribution instead of
  // church tax. One filled breakdown field is enough, provided the total is given too. The
  // breakdown table treats numbers starting with 27 the opposite way and demands the split for a
  // non-zero total.
  out.push_back(rule("Kz68_Jahreszuordnung_Arbeitnehmerkammer_nicht_gewuenscht_vemo", kQuivelbogen, kFehler, "Kz68",
                     "150085248",
                     "Zu den Beiträgen zur Arbeitnehmerkammer Bremen kann keine Einzelaufstellung "
                     "('$Kz68_Vorjahr@-2@1@1@1@1$', '$Kz68_lfdJahr@-2@1@1@1@1$' und '$Kz68_Folgejahr@-2@1@1@1@1$') "
                     "angegeben werden, da diese Aufteilung nur bei Kirchensteuern anzugeben ist.",
                     all(allGiven({"Kz68"}), allGiven({"Steuernummer"}),
                         compareNumbers(Op::Equal, substringAsNumber("Steuernummer", 0, 2), literal("24")),
                         anyGiven({"Kz68_Vorjahr", "Kz68_lfdJahr", "Kz68_Folgejahr"}))));

  // Zero counts as no refund: with Kz29 filled, a Kz83 of 0 or 120 matches, while -50 does not. A
  // given Kz10 suppresses the error, in line with the message's exception for corrected returns.
  out.push_back(rule("Tesk_KZ29_bei_positiver_Kz83", kQuivelbogen, kFehler, "Kz29", "150085085",
                     "Es wurde in Kennzahl 29 angegeben, dass die Verrechnung des Erstattungsbetrags erwünscht ist "
                     "beziehungsweise dass der Erstattungsbetrag abgetreten ist. Es ergibt sich aber in Kennzahl 83 "
                     "kein Erstattungsbetrag und es handelt sich auch nicht um eine berichtigte Anmeldung. Bitte die "
                     "Angabe zu Kennzahl 29 entfernen.",
                     all(allGiven({"Kz29", "Kz83"}), compareNumbers(Op::GreaterOrEqual, number("Kz83"), literal("0")),
                         noneGiven({"Kz10"}))));

  // Matches when exactly one of the two fields is given, in either direction. The finding is
  // attached to the explanation even if Kz23 is the empty one.
  out.push_back(rule("Tesk_Kz23_Begr_Gemeinsam", kQuivelbogen, kFehler, "Kz23_Begruendung", "150085079",
                     "Es wurde im Feld $Kz23@-2@1@1@1@1$ angegeben, dass noch weitere oder abweichende Angaben oder "
                     "Sachverhalte zu berücksichtigen sind. Im Feld $Kz23_Begruendung@-2@1@1@1@1$ wurden jedoch keine "
                     "Angaben gemacht oder umgekehrt.",
                     partiallyGiven({"Kz23", "Kz23_Begruendung"})));

  // Complements the rule above: with both fields given, the error is silent and this hint appears;
  // with neither given, both are silent.
  out.push_back(rule("Tesk_Kz23_Hinweis", kQuivelbogen, kHinweis, "Kz23", "150085083",
                     "Sie haben ergänzende Angaben eingetragen. Diese Eintragung ist nur zu machen, wenn über die "
                     "Angaben im Formular hinaus weitere oder abweichende Angaben oder Sachverhalte berücksichtigt "
                     "werden sollen. Vorsorglich weisen wir Sie darauf hin, dass Angaben zu Bankverbindung, Adresse, "
                     "Stundung, Verrechnung und Einspruch hier nicht berücksichtigt werden. Bitte teilen Sie diese "
                     "Angaben dem Finanzamt gesondert mit.",
                     allGiven({"Kz23", "Kz23_Begruendung"})));

  // The complete message is passed here, whereas the breakdown table assembles its zero-value
  // hints from a subject and a shared ending. A change to that shared wording must be repeated
  // here.
  out.push_back(nullwertHinweis("Kz33", "150085186",
                                "Der Kürzungsbetrag für Besatzungsmitglieder von Handelsschiffen wurde mit dem Wert 0 "
                                "erklärt. Da es sich nicht um eine Berichtigung der Anmeldung handelt, ist die "
                                "Erklärung eines Nullwertes nicht erforderlich."));
  return out;
}

constexpr RuleTable kTable = kConstantTable<&rows>.table();

}  // namespace

// The reference stays valid for the whole program run, because the table has static storage and is
// initialised before any dynamic initialisation.
const RuleTable& einzelRegeln() { return kTable; }

}  // namespace vemo_tesk_2024
