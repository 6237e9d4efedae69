// Breakdown rules per Kennzahl: a total and its three breakdown fields by year (previous year,
// current year, following year) must go together and add up; a zero total in a return that is
// not marked as corrected earns a hint. Every Kennzahl's rules are rows of the same shapes; their
// texts are made from the texts of Kz61.
#include <string>
#include <string_view>

#include "generated/RuleRunner.h"

namespace vemo_tesk_2024 {

namespace regel {

const char* const kKz61EinzelwertOhneSummeText =
    "Es wurde mindestens eine Angabe zu den Feldern '$Kz61_Vorjahr@-2@1@1@1@1$', '$Kz61_lfdJahr@-2@1@1@1@1$' und "
    "'$Kz61_Folgejahr@-2@1@1@1@1$' getätigt. Bitte geben Sie auch das Feld '$Kz61@-2@1@1@1@1$' an.";
const char* const kKz61SummeOhneEinzelwertText =
    "Es wurde die Kennzahl '$Kz61@-2@1@1@1@1$' angegeben, aber es wurde keines der Felder für die "
    "Einzelaufstellung ('$Kz61_Vorjahr@-2@1@1@1@1$', '$Kz61_lfdJahr@-2@1@1@1@1$' und "
    "'$Kz61_Folgejahr@-2@1@1@1@1$') angegeben.";
const char* const kSummenwertText =
    "Die sich rechnerisch ergebende Summe aus den erklärten Beträgen stimmt nicht mit dem erklärten Gesamtbetrag "
    "überein.";

std::string aufteilungsText(std::string_view kz61Text, std::string_view k) {
  static constexpr std::string_view kKz61 = "Kz61";
  std::string text;
  text.reserve(kz61Text.size());  // the Kennzahlen all have four characters
  std::size_t from = 0;
  for (std::size_t at = kz61Text.find(kKz61); at != std::string_view::npos; at = kz61Text.find(kKz61, from)) {
    text.append(kz61Text.substr(from, at - from)).append(k);
    from = at + kKz61.size();
  }
  return text.append(kz61Text.substr(from));
}

namespace {
std::string vorjahr(const std::string& k) { return k + "_Vorjahr"; }
std::string lfdJahr(const std::string& k) { return k + "_lfdJahr"; }
std::string folgejahr(const std::string& k) { return k + "_Folgejahr"; }
// The breakdown fields in the order of most tests.
FieldGroup aufteilung(const std::string& k) { return group({vorjahr(k), lfdJahr(k), folgejahr(k)}); }
}  // namespace

RuleDefinition einzelwertOhneSumme(const std::string& k, std::string messageId) {
  return rule("Tesk_" + k + "_EinzelwertOhneSumme", kQuivelbogen, kFehler, k, std::move(messageId),
              aufteilungsText(kKz61EinzelwertOhneSummeText, k),
              all(anyGiven(group({folgejahr(k), vorjahr(k), lfdJahr(k)})), noneGiven(group({k}))));
}

RuleDefinition summeOhneEinzelwert(const std::string& k, std::string messageId) {
  return rule(
      "Tesk_" + k + "_SummeOhneEinzelwert", kQuivelbogen, kFehler, k, std::move(messageId),
      aufteilungsText(kKz61SummeOhneEinzelwertText, k),
      all(allGiven(group({k})), compareNumbers(Op::NotEqual, number(k), literal("0")), noneGiven(aufteilung(k))));
}

RuleDefinition summenwert(const std::string& k, std::string messageId) {
  return rule(
      "Tesk_" + k + "_Summenwert", kQuivelbogen, kFehler, k, std::move(messageId), kSummenwertText,
      all(allGiven(group({k})), anyGiven(aufteilung(k)), compareNumbers(Op::NotEqual, number(k), sum(aufteilung(k)))));
}

RuleDefinition nullwertHinweis(const std::string& k, std::string messageId, std::string text) {
  return rule("Tesk_" + k + "_Nullwertangabe_Hinweis", kQuivelbogen, kHinweis, k, std::move(messageId), std::move(text),
              all(noneGiven({"Kz10"}), allGiven(group({k})), compareNumbers(Op::Equal, number(k), literal("0"))));
}

}  // namespace regel

namespace {

using namespace regel;

const char* const kNullwertSchluss =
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
std::string nullwertText(const char* subjekt) { return std::string(subjekt) + kNullwertSchluss; }

// Kz68 in Rheinland-Pfalz only (tax numbers beginning 27): a total other than 0 needs a breakdown.
RuleDefinition kz68SummeOhneEinzelwert() {
  return rule(
      "Tesk_Kz68_SummeOhneEinzelwert_vemo", kQuivelbogen, kFehler, "Kz68", "150085232",
      aufteilungsText(kKz61SummeOhneEinzelwertText, "Kz68"),
      all(allGiven({"Kz68"}), allGiven({"Steuernummer"}), compareNumbers(Op::NotEqual, number("Kz68"), literal("0")),
          compareNumbers(Op::Equal, substringAsNumber("Steuernummer", 0, 2), literal("27")),
          noneGiven({"Kz68_Vorjahr", "Kz68_lfdJahr", "Kz68_Folgejahr"})));
}

}  // namespace

void appendAufteilungsRegeln(std::vector<RuleDefinition>& out) {
  for (const Kennzahl& k : kKennzahlen) {
    const std::string kz = k.kz;
    if (k.idEinzelwertOhneSumme != nullptr) {
      out.push_back(einzelwertOhneSumme(kz, k.idEinzelwertOhneSumme));
      out.push_back(kz == "Kz68" ? kz68SummeOhneEinzelwert() : summeOhneEinzelwert(kz, k.idSummeOhneEinzelwert));
      out.push_back(summenwert(kz, k.idSummenwert));
    }
    if (k.idNullwert != nullptr) out.push_back(nullwertHinweis(kz, k.idNullwert, nullwertText(k.nullwertSubjekt)));
  }
  out.push_back(pflichtfeld("Tesk_Kz49_Soli_Pflichtfeld", kQuivelbogen, "Kz49", "150085063",
                            "Bitte machen Sie Angaben zum Solidaritätszuschlag."));
}

}  // namespace vemo_tesk_2024
