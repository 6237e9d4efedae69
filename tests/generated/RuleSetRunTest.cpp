// The run lists by rule kind (order, timing lines with their counts, unsupported kinds) and the
// partial run through the checkers.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/RuleTestFixture.h"

using rule_test::Pruefung;
using vemo_tesk_2024::R_vemo_tesk_2024;
using Regel = R_vemo_tesk_2024::Regel;

namespace {

// The timing lines of the rules run, in order: "mvk_" name, "(0)" for the mandatory-field list.
std::vector<std::string> timed(const rule_test::Log& log) {
  std::vector<std::string> out;
  for (const auto& l : log.lines) {
    // rfind with position 0 looks only at the start of the line, which makes it a prefix test.
    if (l.rfind("T mvk_", 0) != 0) continue;
    const std::size_t end = l.find(": ");
    // Cuts off the six characters "T mvk_" and everything from the first ": " on. For "T
    // mvk_Name_Pflichtfeld(0): " the end is 25, so 19 characters remain: "Name_Pflichtfeld(0)".
    out.push_back(l.substr(6, end - 6));
  }
  return out;
}

// The suffix is chosen by the address of the list, so callers must pass pointers to the rule set's
// own lists; a copy of the mandatory-field list would get no suffix.
std::vector<std::string> expected(std::initializer_list<const std::vector<Regel>*> lists, const char* suffix0) {
  std::vector<std::string> out;
  for (const auto* l : lists) {
    for (Regel r : *l) out.push_back(std::string(R_vemo_tesk_2024::name(r)) + (l == &R_vemo_tesk_2024::pflichtfeldListe() ? suffix0 : ""));
  }
  return out;
}

// The kind must be set before start(), which builds the command from the mode; the run then uses
// the command's mode.
void runKind(Pruefung& p, int kind) {
  p.modus.regelArt = kind;
  p.start();
  rule_test::ruleSet().runAll(*p.controller, p.command->getModus());
}

pellorrules_49_0::PartialSelection select(std::initializer_list<const char*> names) {
  pellorrules_49_0::PartialSelection s;
  for (const char* n : names) s.emplace(n, pellorrules_49_0::RtInternalIdentifier(n, {1, 1, 1, 1}, -2));
  return s;
}

// Uses a payload without findings and returns only which rules were run, in order, not what they
// reported.
std::vector<std::string> partial(int kind, std::initializer_list<const char*> names) {
  Pruefung p;
  p.valid();
  p.modus.regelArt = kind;
  p.start();
  rule_test::ruleSet().runPartial(*p.controller, p.command->getModus(), select(names));
  return timed(p.log);
}

}  // namespace

TEST(RuleSetRun, EachRuleKindRunsItsListsInOrder) {
  const auto& pf = R_vemo_tesk_2024::pflichtfeldListe();
  const auto& fe = R_vemo_tesk_2024::fehlerListe();
  const auto& hw = R_vemo_tesk_2024::hinweisListe();
  {
    Pruefung p;
    p.valid();
    runKind(p, 3);
    const auto t = timed(p.log);
    EXPECT_EQ(t.size(), 126u);
    // Kind 3 runs mandatory-field, error and hint rules one after the other; comparing vectors
    // checks the order across the list borders as well.
    EXPECT_EQ(t, expected({&pf, &fe, &hw}, "(0)"));
  }
  {
    Pruefung p;
    p.valid();
    runKind(p, 0);
    EXPECT_EQ(timed(p.log), expected({&pf, &fe}, "(0)"));
  }
  {
    Pruefung p;
    p.valid();
    runKind(p, 1);
    EXPECT_EQ(timed(p.log), expected({&hw}, "(0)"));
  }
  {
    Pruefung p;
    p.valid();
    runKind(p, 2);
    // Kind 2 is accepted but runs nothing, unlike the kinds in the next test, which throw.
    EXPECT_TRUE(timed(p.log).empty());
    EXPECT_TRUE(p.sink.findings.empty());
  }
}

TEST(RuleSetRun, UnsupportedRuleKindThrowsItsText) {
  // 4 is the first value above the accepted range 0 to 3, and -1 lies just below it.
  for (int kind : {4, 7, -1}) {
    Pruefung p;
    p.valid();
    p.modus.regelArt = kind;
    p.start();
    const std::string text = "Regelart " + std::to_string(kind) + " wird nicht unterstuetzt.";
    try {
      rule_test::ruleSet().runAll(*p.controller, p.command->getModus());
      // Reached only if nothing was thrown. An exception of another type isn't caught here and
      // fails the test by itself.
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), text);
    }
    try {
      rule_test::ruleSet().runPartial(*p.controller, p.command->getModus(), select({"Zeitraum"}));
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), text);
    }
    // The kind must be refused before the first rule starts, in the full and in the partial run.
    EXPECT_TRUE(timed(p.log).empty());
  }
}

TEST(RuleSetRun, PayloadWithoutRootRunsOnlyTheMandatoryFieldRules) {
  Pruefung p;
  // No value was set, so even kind 3 stops after the mandatory-field list, and the 13 rules leave
  // 13 findings in the sink.
  runKind(p, 3);
  const auto t = timed(p.log);
  ASSERT_EQ(t.size(), 13u);
  EXPECT_EQ(t.front(), "Erstellungsdatum_Pflichtfeld(0)");
  EXPECT_EQ(p.sink.findings.size(), 13u);
}

TEST(RuleSetRun, PartialRunRunsTheRulesOfTheSelectedFields) {
  // In a partial run the mandatory-field rule comes from the field's error table, so its timing
  // line lacks the "(0)" it has in a full run.
  EXPECT_EQ(partial(0, {"Zeitraum"}), (std::vector<std::string>{"Tesk_Zeitraum_Pflichtfeld", "Tesk_Vorjahrangabe_unzulaessig",
                                                                 "Tesk_Folgejahrangabe_unzulaessig"}));
  EXPECT_EQ(partial(1, {"Zeitraum"}), (std::vector<std::string>{"Tesk_Zeitraum_Zukunft", "Tesk_Zeitraum_nicht_beendet"}));
  EXPECT_EQ(partial(3, {"Zeitraum"}),
            (std::vector<std::string>{"Tesk_Zeitraum_Pflichtfeld", "Tesk_Vorjahrangabe_unzulaessig",
                                      "Tesk_Folgejahrangabe_unzulaessig", "Tesk_Zeitraum_Zukunft",
                                      "Tesk_Zeitraum_nicht_beendet"}));
  EXPECT_TRUE(partial(2, {"Zeitraum"}).empty());
  // A field that rules only read, and a field without rules, run nothing.
  EXPECT_TRUE(partial(3, {"Kz42_Vorjahr", "Transferaufgabe", "Telefon_0"}).empty());
  // The selection is walked in its (name) order.
  EXPECT_EQ(partial(0, {"Kz90", "Kz86"}), (std::vector<std::string>{"Tesk_Kz86_AnzahlAN_Pflichtfeld", "Tesk_Kz90_Gemeinsam"}));
}

TEST(RuleSetRun, CheckersIgnoreNumbersWithoutRules) {
  Pruefung p;
  p.valid();
  auto& c = p.start();
  vemo_tesk_2024::TVCheckAlle_vemo_tesk_2024 alle;
  alle.setOwner(&rule_test::ruleSet());
  for (int nr : {125, 126, 1000, -1, -1000, 61}) alle.check(c, nr, {1, 1, 1, 1});
  vemo_tesk_2024::TVCheckPreliminary_vemo_tesk_2024 pre;
  pre.setRuleSet(&rule_test::ruleSet());
  // Field 50 has error and hint rules, yet the preliminary checker must run none of them; the
  // empty log below proves it.
  pre.check(c, 50, {1});
  // An error checker without rule set is misuse, reported as such when it has rules to run.
  vemo_tesk_2024::TVCheckFehler_vemo_tesk_2024 ohne;
  // Without rules to run, the absent rule set goes unnoticed; field 50 on the next line has rules
  // and throws.
  ohne.check(c, 125, {1});
  EXPECT_THROW(ohne.check(c, 50, {1}), std::logic_error);
  EXPECT_TRUE(timed(p.log).empty());
  EXPECT_TRUE(p.sink.findings.empty());
}
