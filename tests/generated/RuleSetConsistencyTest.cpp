// The rule set's tables agree with each other and with the field-meta table: three run lists of
// 13, 89 and 24 distinct rules (126 in all), every rule once in the partial-run table of its kind
// under the internal number of the field it reports, message ids unique except the sixteen
// church-tax state rules, and the breakdown texts made from the Kz61 texts.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"
#include "generated/Meta_vemo_tesk_2024.h"
#include "generated/R_vemo_tesk_2024.h"

using vemo_tesk_2024::R_vemo_tesk_2024;
using vemo_tesk_2024::RuleDefinition;
using Regel = R_vemo_tesk_2024::Regel;

namespace {

// Linear search by exact name. It returns -1 for a name the table doesn't have, so a caller has to
// check the result before using it as a field number.
int feldnummer(const std::string& uniqueName) {
  for (std::size_t i = 0; i < vemo_tesk_2024::kFeldAnzahl; ++i) {
    if (uniqueName == vemo_tesk_2024::kFeldMetaTabelle[i].uniqueName) return vemo_tesk_2024::kFeldMetaTabelle[i].interneNr;
  }
  return -1;
}

// Inverts one partial-run table: asks it for the rules of every number from -1 to 130 and collects
// the numbers that list the given rule. A rule listed twice under one field yields that number
// twice, so comparing the result with a one-element vector catches duplicates as well as wrong
// places. A rule filed above 130 would not be found, so the upper bound has to grow with the field
// numbers.
std::vector<int> feldnummernMitRegel(const std::vector<Regel>& (*tabelle)(int), Regel regel) {
  std::vector<int> out;
  for (int nr = -1; nr <= 130; ++nr) {
    for (Regel r : tabelle(nr)) {
      if (r == regel) out.push_back(nr);
    }
  }
  return out;
}

// A string shorter than the prefix compares unequal instead of throwing, because compare cuts the
// range at the end of the string and position 0 is valid even for an empty one.
bool beginsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

}  // namespace

TEST(RuleSetConsistency, RunListsHold126DistinctRulesOfTheirKind) {
  EXPECT_EQ(R_vemo_tesk_2024::pflichtfeldListe().size(), 13u);
  EXPECT_EQ(R_vemo_tesk_2024::fehlerListe().size(), 89u);
  EXPECT_EQ(R_vemo_tesk_2024::hinweisListe().size(), 24u);

  // One set serves all three lists, so insert().second is false both for a repeat within a list
  // and for a rule that stands in two lists.
  std::set<Regel> alle;
  for (Regel r : R_vemo_tesk_2024::pflichtfeldListe()) {
    EXPECT_TRUE(alle.insert(r).second) << R_vemo_tesk_2024::name(r);
    // Mandatory-field rules carry kind 0 just like the error rules below. The kind alone therefore
    // can't tell the two apart; only membership in the list does.
    EXPECT_EQ(R_vemo_tesk_2024::definition(r).kind, 0) << R_vemo_tesk_2024::name(r);
    // Mandatory-field rules have the one test noneGiven over a list with their reported field.
    const RuleDefinition& d = R_vemo_tesk_2024::definition(r);
    const auto& t = d.table->table;
    // condition() is an index into the tests of the rule's own table, not a condition object.
    const auto& c = t.tests[d.condition()];
    EXPECT_EQ(c.kind, vemo_tesk_2024::Condition::Kind::NoneGiven) << R_vemo_tesk_2024::name(r);
    std::set<std::string_view> felder;
    // The field names are reached through two index steps: the group gives a start and a count in
    // groupNames, each entry there is an index into names, and text() resolves that one. A group
    // with start 4 and count 2 would read groupNames[4] and groupNames[5].
    for (std::uint16_t k = 0; k < t.groups[c.group].count; ++k) {
      felder.insert(t.text(t.names[t.groupNames[t.groups[c.group].start + k]]));
    }
    EXPECT_EQ(felder.count(d.reportedField()), 1u) << R_vemo_tesk_2024::name(r);
  }
  for (Regel r : R_vemo_tesk_2024::fehlerListe()) {
    EXPECT_TRUE(alle.insert(r).second) << R_vemo_tesk_2024::name(r);
    EXPECT_EQ(R_vemo_tesk_2024::definition(r).kind, 0) << R_vemo_tesk_2024::name(r);
  }
  for (Regel r : R_vemo_tesk_2024::hinweisListe()) {
    EXPECT_TRUE(alle.insert(r).second) << R_vemo_tesk_2024::name(r);
    EXPECT_EQ(R_vemo_tesk_2024::definition(r).kind, 1) << R_vemo_tesk_2024::name(r);
  }
  // The set size proves 13 + 89 + 24 = 126 without overlap. The constant and the definition table
  // have to give the same number, because the other tests loop up to kAnzahlRegeln and would
  // silently skip rules if it were too small.
  EXPECT_EQ(alle.size(), 126u);
  EXPECT_EQ(R_vemo_tesk_2024::kAnzahlRegeln, 126);
  EXPECT_EQ(vemo_tesk_2024::allRuleDefinitions().size(), 126u);
  // Pins one end of two lists, since the size and uniqueness checks above don't notice a changed
  // order. STREQ compares the characters, not the pointers.
  EXPECT_STREQ(R_vemo_tesk_2024::name(R_vemo_tesk_2024::fehlerListe().front()), "Tesk_Laenge_Kz09");
  EXPECT_STREQ(R_vemo_tesk_2024::name(R_vemo_tesk_2024::hinweisListe().back()), "Tesk_Kz86_Nullwertangabe_HW");
}

TEST(RuleSetConsistency, EveryRuleOnceInItsCheckerUnderItsReportedField) {
  const auto* md = vemo_tesk_2024::Meta_vemo_tesk_2024::instance().getMetaDataValidierung();
  for (int i = 0; i < R_vemo_tesk_2024::kAnzahlRegeln; ++i) {
    // The cast relies on the enum values running from 0 to 125 without gaps.
    const Regel r = static_cast<Regel>(i);
    const RuleDefinition& d = R_vemo_tesk_2024::definition(r);
    const int nr = feldnummer(d.reportedField());
    // An assertion, not an expectation: with -1 the comparisons below would mean nothing, so the
    // test ends at the first rule whose reported field is unknown.
    ASSERT_GE(nr, 0) << d.name();
    // The number comes from two sources, the field-meta table and the metadata lookup by name, and
    // both must agree, or a partial run would look under another field than the one reported.
    EXPECT_EQ(md->getInterneFeldnummer(d.reportedField()), nr) << d.name();
    const auto fehler = feldnummernMitRegel(&R_vemo_tesk_2024::fehlerRegelnFuer, r);
    const auto hinweis = feldnummernMitRegel(&R_vemo_tesk_2024::hinweisRegelnFuer, r);
    // Kind 0 includes the mandatory-field rules, so these too must be in the error table. The
    // opposite table has to be free of the rule, otherwise a run over both kinds would execute it
    // twice.
    if (d.kind == 0) {
      EXPECT_EQ(fehler, std::vector<int>{nr}) << d.name();
      EXPECT_TRUE(hinweis.empty()) << d.name();
    } else {
      EXPECT_EQ(hinweis, std::vector<int>{nr}) << d.name();
      EXPECT_TRUE(fehler.empty()) << d.name();
    }
  }
  // Field 125 and numbers out of range have no rules; a field that is only read runs nothing.
  EXPECT_TRUE(R_vemo_tesk_2024::fehlerRegelnFuer(125).empty());
  // A number below the table must give an empty list and not an access outside it.
  EXPECT_TRUE(R_vemo_tesk_2024::fehlerRegelnFuer(-1).empty());
  EXPECT_TRUE(R_vemo_tesk_2024::fehlerRegelnFuer(61).empty());
  EXPECT_TRUE(R_vemo_tesk_2024::hinweisRegelnFuer(61).empty());
}

TEST(RuleSetConsistency, PathsBoxesAndMessageIds) {
  std::map<std::string, std::vector<std::string>> byId;
  for (int i = 0; i < R_vemo_tesk_2024::kAnzahlRegeln; ++i) {
    const RuleDefinition& d = R_vemo_tesk_2024::definition(static_cast<Regel>(i));
    const std::string name(d.name());
    EXPECT_EQ(name, R_vemo_tesk_2024::name(static_cast<Regel>(i)));
    // The path is derived from context and name, for example
    // "/Anmeldungssteuern/Steuerfall/Berater" and "Berater_Adresse" joined by a slash. Tests that
    // filter findings by path prefix depend on this form.
    EXPECT_EQ(d.path, std::string(d.context()) + "/" + name);
    EXPECT_EQ(d.logName(), "mvk_" + name);
    ASSERT_EQ(d.messageId.size(), 9u) << name;
    EXPECT_EQ(d.messageId.find_first_not_of("0123456789"), std::string::npos) << name;
    // Collects the names per id, to be judged after the loop when all rules are known.
    byId[d.messageId].push_back(name);

    // The defaults hold for every rule not named below. Only the first two branches also shorten
    // the box; the later ones change the context and keep size 5.
    std::string context = vemo_tesk_2024::kQuivelbogen;
    std::size_t boxSize = 5;
    if (name == "Erstellungsdatum_Pflichtfeld") {
      context = vemo_tesk_2024::kAnmeldungssteuern;
      boxSize = 3;
    } else if (name == "Name_Pflichtfeld" || name == "Strasse_Pflichtfeld" || name == "PLZ_Pflichtfeld" ||
               name == "Ort_Pflichtfeld") {
      context = vemo_tesk_2024::kDatenLieferant;
      boxSize = 4;
    } else if (name == "Tesk_Laenge_Kz09") {
      context = vemo_tesk_2024::kSteuerfall;
    } else if (beginsWith(name, "Berater_")) {
      context = vemo_tesk_2024::kBerater;
    } else if (beginsWith(name, "Unternehmer_")) {
      context = vemo_tesk_2024::kUnternehmer;
    }
    EXPECT_EQ(std::string(d.context()), context) << name;
    // Expected box: -2 first, then ones. Size 3 gives {-2, 1, 1} and size 5 gives {-2, 1, 1, 1,
    // 1}.
    std::vector<int> box(boxSize, 1);
    box[0] = -2;
    EXPECT_EQ(d.box(), box) << name;
    // Has to stop the test on null, because the next line dereferences the pointer.
    ASSERT_NE(d.walk, nullptr) << name;
    EXPECT_EQ(d.walk->states.size(), 1u) << name;
  }
  for (const auto& [id, names] : byId) {
    // The one id that several rules may share. With 16 of the 126 rules on it, the other 110 need
    // an id each, which makes 111 ids in the map.
    if (id == "150085065") {
      EXPECT_EQ(names.size(), 16u);
      for (const auto& n : names) EXPECT_TRUE(beginsWith(n, "Tesk_LoKi_")) << n;
    } else {
      EXPECT_EQ(names.size(), 1u) << id << " " << names.front();
    }
  }
}

TEST(RuleSetConsistency, BreakdownTextsAreMadeFromTheKz61Texts) {
  auto text = [](Regel r) { return R_vemo_tesk_2024::definition(r).text; };
  // A field stands in the text as a placeholder between dollar signs: its name, then -2 and four
  // ones, the same numbers as the five-element box checked above. The literals are compared
  // character by character, so a wrong index in a placeholder fails here too.
  EXPECT_EQ(text(Regel::Tesk_Kz49_EinzelwertOhneSumme),
            "Es wurde mindestens eine Angabe zu den Feldern '$Kz49_Vorjahr@-2@1@1@1@1$', '$Kz49_lfdJahr@-2@1@1@1@1$' "
            "und '$Kz49_Folgejahr@-2@1@1@1@1$' getätigt. Bitte geben Sie auch das Feld '$Kz49@-2@1@1@1@1$' an.");
  EXPECT_EQ(text(Regel::Tesk_Kz78_SummeOhneEinzelwert),
            "Es wurde die Kennzahl '$Kz78@-2@1@1@1@1$' angegeben, aber es wurde keines der Felder für die "
            "Einzelaufstellung ('$Kz78_Vorjahr@-2@1@1@1@1$', '$Kz78_lfdJahr@-2@1@1@1@1$' und "
            "'$Kz78_Folgejahr@-2@1@1@1@1$') angegeben.");
  EXPECT_EQ(text(Regel::Tesk_Kz68_SummeOhneEinzelwert_vemo),
            "Es wurde die Kennzahl '$Kz68@-2@1@1@1@1$' angegeben, aber es wurde keines der Felder für die "
            "Einzelaufstellung ('$Kz68_Vorjahr@-2@1@1@1@1$', '$Kz68_lfdJahr@-2@1@1@1@1$' und "
            "'$Kz68_Folgejahr@-2@1@1@1@1$') angegeben.");
  // Kz42 follows the same shapes; its texts are those of its own table.
  EXPECT_EQ(text(Regel::Tesk_Kz42_EinzelwertOhneSumme),
            "Es wurde mindestens eine Angabe zu den Feldern '$Kz42_Vorjahr@-2@1@1@1@1$', '$Kz42_lfdJahr@-2@1@1@1@1$' "
            "und '$Kz42_Folgejahr@-2@1@1@1@1$' getätigt. Bitte geben Sie auch das Feld '$Kz42@-2@1@1@1@1$' an.");
  // Compared with each other and not with a literal: this holds only as long as the text names
  // neither of the two fields.
  EXPECT_EQ(text(Regel::Tesk_Kz62_Summenwert), text(Regel::Tesk_Kz61_Summenwert));
  // These three hints differ in their wording, not just in a field code, so each one is spelled
  // out.
  EXPECT_EQ(text(Regel::Tesk_Kz68_Nullwertangabe_Hinweis),
            "Die Kirchensteuer der Freireligiösen Landesgemeinde Pfalz (Rheinland-Pfalz) beziehungsweise die Beiträge "
            "zur Arbeitnehmerkammer (Bremen) wurde(n) mit dem Wert 0 erklärt. Da es sich nicht um eine Berichtigung "
            "der Anmeldung handelt, ist die Erklärung eines Nullwertes nicht erforderlich.");
  EXPECT_EQ(text(Regel::Tesk_Kz70_Nullwertangabe_Hinweis),
            "Die Beiträge zur Arbeitskammer wurden mit dem Wert 0 erklärt. Da es sich nicht um eine Berichtigung der "
            "Anmeldung handelt, ist die Erklärung eines Nullwertes nicht erforderlich.");
  EXPECT_EQ(text(Regel::Tesk_Kz72_Nullwertangabe_Hinweis),
            "Die an die Freie Religionsgemeinschaft Alzey gezahlte Betrag wurde mit dem Wert 0 erklärt. Da es sich "
            "nicht um eine Berichtigung der Anmeldung handelt, ist die Erklärung eines Nullwertes nicht erforderlich.");
  // The shared body of the address rules keeps each party's wording and typos.
  EXPECT_EQ(text(Regel::Berater_PostfachOrt),
            "Bitte geben bei der Postfachanschrift des Beraters auch den Ort (Postfach) an.");
  EXPECT_EQ(text(Regel::Unternehmer_Name),
            "Sie haben Angaben zum Unternehmer gemacht. Bitte geben Sie auch die Bezeichnung und/oder den Namen des "
            "Unternehmers an.");
}

// Compares whole name lists, so the order of the rules within a field counts too. Number 50
// belongs to the field Zeitraum, whose partial run expects the same names.
TEST(RuleSetConsistency, ErrorAndHintRulesOfAnInternalFieldNumber) {
  auto names = [](const std::vector<Regel>& l) {
    std::vector<std::string> out;
    for (Regel r : l) out.push_back(R_vemo_tesk_2024::name(r));
    return out;
  };
  EXPECT_EQ(names(R_vemo_tesk_2024::fehlerRegelnFuer(50)),
            (std::vector<std::string>{"Tesk_Zeitraum_Pflichtfeld", "Tesk_Vorjahrangabe_unzulaessig",
                                      "Tesk_Folgejahrangabe_unzulaessig"}));
  EXPECT_EQ(names(R_vemo_tesk_2024::hinweisRegelnFuer(50)),
            (std::vector<std::string>{"Tesk_Zeitraum_Zukunft", "Tesk_Zeitraum_nicht_beendet"}));
  // Checks only the size, so an exchanged rule under this number would show up in the per-rule
  // test and not here.
  EXPECT_EQ(R_vemo_tesk_2024::fehlerRegelnFuer(92).size(), 15u);
}
