// Church-tax state rules: the state by the tax number's first two digits, the Kennzahlen it does
// not allow, one finding per rule, and the rules a partial run of a church-tax field runs.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/RtInternalIdentifier.h"
#include "generated/RuleRunner.h"
#include "common/RuleTestFixture.h"
#include "generated/TVCheck_vemo_tesk_2024.h"

using rule_test::Finding;
using rule_test::Pruefung;
using vemo_tesk_2024::R_vemo_tesk_2024;
using Regel = R_vemo_tesk_2024::Regel;

namespace {

// The sixteen church-tax rules, one per state. The tests run this list directly, and TextsPerState
// compares its size with the table of texts, so a new rule has to be entered in both places.
const std::vector<Regel>& loKiRegeln() {
  // Built once, on the first call, so the returned reference stays valid for later callers.
  static const std::vector<Regel> r = {
      Regel::Tesk_LoKi_BB, Regel::Tesk_LoKi_BE, Regel::Tesk_LoKi_BW, Regel::Tesk_LoKi_BY,
      Regel::Tesk_LoKi_HB, Regel::Tesk_LoKi_HE, Regel::Tesk_LoKi_HH, Regel::Tesk_LoKi_MV,
      Regel::Tesk_LoKi_ND, Regel::Tesk_LoKi_NW, Regel::Tesk_LoKi_RP, Regel::Tesk_LoKi_SH,
      Regel::Tesk_LoKi_SL, Regel::Tesk_LoKi_SN, Regel::Tesk_LoKi_ST, Regel::Tesk_LoKi_TH};
  return r;
}

// A tax number of the state code that passes the formal check (shape only, no reference data).
std::string steuernummer(const std::string& code) { return code + "93081508100"; }

// Runs the sixteen rules on the data of `run` (which must pass the formal check) and answers
// their findings.
std::vector<Finding> runLoKi(Pruefung& run) {
  // start() has to come first: it yields the context the rules run on, and formal errors are
  // already in the sink when it returns.
  auto& context = run.start();
  // The message operands are evaluated only when the expectation fails, so at(0) is not reached on
  // an empty list. A failure does not stop the function: the rules still run, and the formal
  // errors stay in the returned findings.
  EXPECT_TRUE(run.sink.findings.empty()) << "formal error " << run.sink.findings.at(0).text;
  // Each rule is called directly, without the selection by rule kind or field that full and
  // partial runs make. Mandatory-field rules therefore do not report on the sparse data used here.
  for (Regel r : loKiRegeln()) vemo_tesk_2024::runRule(context, R_vemo_tesk_2024::definition(r));
  return run.sink.findings;
}

// One row: a state code, the fields entered and the expected outcome. The reported field belongs
// to the rule and not to the input: with code 28, entering Kz68 or Kz65 gives a finding on Kz64 in
// both cases.
struct Fall {
  const char* code;
  std::vector<const char*> felder;
  const char* regel;     // expected rule suffix, or "" for no finding
  const char* gemeldet;  // expected reported field
};

}  // namespace

TEST(KirchensteuerRegeln, StateByTaxNumberAndForbiddenKennzahlen) {
  // Codes 50 and 57 give no finding for Kz78 while 51, 53 and 56 do, which pins both edges of the
  // Nordrhein-Westfalen range. Bavaria is reached by two codes, 91 and 92. Rows with an empty rule
  // name show a field the state allows, so a rule that forbids too much fails as well.
  const Fall faelle[] = {
      {"28", {"Kz67"}, "", ""},  // Baden-Wuerttemberg allows Kz67
      {"28", {"Kz68"}, "BW", "Kz64"},
      {"28", {"Kz65"}, "BW", "Kz64"},
      {"91", {"Kz65"}, "BY", "Kz65"},
      {"92", {"Kz65"}, "BY", "Kz65"},
      {"91", {"Kz63"}, "", ""},
      {"92", {"Kz64"}, "", ""},
      {"51", {"Kz78"}, "NW", "Kz65"},
      {"53", {"Kz78"}, "NW", "Kz65"},
      {"56", {"Kz78"}, "NW", "Kz65"},
      {"50", {"Kz78"}, "", ""},
      {"57", {"Kz78"}, "", ""},
      {"30", {"Kz66"}, "BB", "Kz66"},
      {"27", {"Kz66"}, "RP", "Kz66"},
      {"26", {"Kz67"}, "HE", "Kz67"},
      {"26", {"Kz65"}, "", ""},
      {"10", {"Kz70"}, "", ""},  // Saarland allows Kz70
      {"10", {"Kz72"}, "SL", "Kz65"},
      {"24", {"Kz68"}, "", ""},  // Bremen allows Kz68
      {"24", {"Kz63"}, "HB", "Kz65"},
      {"11", {"Kz64"}, "BE", "Kz65"},
      {"23", {"Kz74"}, "ND", "Kz65"},
      {"22", {"Kz73"}, "HH", "Kz65"},
      {"21", {"Kz70"}, "SH", "Kz65"},
      {"40", {"Kz63"}, "MV", "Kz65"},
      {"32", {"Kz63"}, "SN", "Kz65"},
      {"31", {"Kz63"}, "ST", "Kz65"},
      {"41", {"Kz63"}, "TH", "Kz65"},
      // Several forbidden fields, one finding; a field given as zero counts.
      {"41", {"Kz63", "Kz64", "Kz65", "Kz78"}, "TH", "Kz65"},
      {"30", {"Kz66", "Kz67", "Kz68"}, "BB", "Kz66"},
  };
  for (const Fall& f : faelle) {
    // A fresh run per row, so that neither fields nor findings carry over from the row before.
    Pruefung run;
    run.set("Steuernummer", steuernummer(f.code));
    for (const char* feld : f.felder) run.set(feld, "0.00");
    const auto found = runLoKi(run);
    const std::string wo = std::string(f.code) + " " + f.felder.front();
    if (std::string(f.regel).empty()) {
      EXPECT_TRUE(found.empty()) << wo << ": " << (found.empty() ? "" : found[0].rule);
      // Rows without an expected finding end here, because the checks below read found[0].
      continue;
    }
    // Being fatal, this ends the whole test at the first row with a wrong count; later rows are
    // then not tried.
    ASSERT_EQ(found.size(), 1u) << wo;
    EXPECT_EQ(found[0].kind, "error") << wo;
    EXPECT_EQ(found[0].id, "150085065") << wo;
    EXPECT_EQ(found[0].rule, std::string("/Anmeldungssteuern/Steuerfall/Quivelbogen/Tesk_LoKi_") + f.regel) << wo;
    EXPECT_EQ(found[0].field, std::string("/Anmeldungssteuern/Steuerfall/Quivelbogen/") + f.gemeldet) << wo;
    EXPECT_EQ(found[0].indices, (std::vector<int>{1, 1, 1, 1})) << wo;
  }
}

TEST(KirchensteuerRegeln, NoTaxNumberOrNoStateCodeMeansNoFinding) {
  {
    // These eleven fields are exactly the ones the Mecklenburg-Vorpommern rule forbids, so the
    // silence comes from the absent tax number and not from allowed fields.
    Pruefung run;
    for (const char* feld : {"Kz63", "Kz64", "Kz65", "Kz66", "Kz67", "Kz68", "Kz70", "Kz72", "Kz73", "Kz74", "Kz78"})
      run.set(feld, "1.00");
    EXPECT_TRUE(runLoKi(run).empty());
  }
  // Texts the formal check would refuse, put into the run data directly: the first two
  // characters are not both digits, or there are fewer than two.
  for (const char* text : {"AB93081508100", "9X93081508100", "9", ""}) {
    // runLoKi cannot be used here: it calls start() and runs the rules at once, leaving no moment
    // to put in the malformed number.
    Pruefung run;
    run.set("Kz65", "1.00").set("Kz78", "1.00");
    auto& context = run.start();
    // Must follow start(), which has done the formal check by then; set earlier, the text would be
    // reported as a formal error. "9X" and "9" show that a leading 9 alone is not taken for the
    // Bavarian codes 91 and 92.
    run.command->getDaten().setValue(pellorrules_49_0::RtInternalIdentifier("Steuernummer", {1, 1, 1, 1}, -2), text,
                                     text);
    for (Regel r : loKiRegeln()) vemo_tesk_2024::runRule(context, R_vemo_tesk_2024::definition(r));
    EXPECT_TRUE(run.sink.findings.empty()) << text;
  }
}

// Compares the rule definitions themselves; no rule is run and no declaration is needed.
TEST(KirchensteuerRegeln, TextsPerState) {
  const std::map<Regel, std::string> texte = {
      {Regel::Tesk_LoKi_BB, "Im Bundesland Brandenburg sind Eintragungen zur Kirchensteuer in den Kennzahlen 66, 67, 68, 70, 72, 73 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_BE, "Im Bundesland Berlin sind Eintragungen zur Kirchensteuer in den Kennzahlen 64, 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_BW, "Im Bundesland Baden-Württemberg sind Eintragungen zur Kirchensteuer in den Kennzahlen 64, 65, 66, 68, 70, 72 und 74 nicht zulässig."},
      {Regel::Tesk_LoKi_BY, "Im Bundesland Bayern sind Eintragungen zur Kirchensteuer in den Kennzahlen 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_HB, "Im Bundesland Bremen sind Eintragungen zur Kirchensteuer in den Kennzahlen 63, 64, 65, 66, 67, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_HE, "Im Bundesland Hessen sind Eintragungen zur Kirchensteuer in den Kennzahlen 67, 68, 70, 72, 73 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_HH, "Im Bundesland Hamburg sind Eintragungen zur Kirchensteuer in den Kennzahlen 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_MV, "Im Bundesland Mecklenburg-Vorpommern sind Eintragungen zur Kirchensteuer in den Kennzahlen 63, 64, 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_ND, "Im Bundesland Niedersachsen sind Eintragungen zur Kirchensteuer in den Kennzahlen 64, 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_NW, "Im Bundesland Nordrhein-Westfalen sind Eintragungen zur Kirchensteuer in den Kennzahlen 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_RP, "Im Bundesland Rheinland-Pfalz sind Eintragungen zur Kirchensteuer in den Kennzahlen 66, 67, 70, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_SH, "Im Bundesland Schleswig-Holstein sind Eintragungen zur Kirchensteuer in den Kennzahlen 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_SL, "Im Bundesland Saarland sind Eintragungen zur Kirchensteuer in den Kennzahlen 65, 66, 67, 68, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_SN, "Im Bundesland Sachsen sind Eintragungen zur Kirchensteuer in den Kennzahlen 63, 64, 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_ST, "Im Bundesland Sachsen-Anhalt sind Eintragungen zur Kirchensteuer in den Kennzahlen 63, 64, 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
      {Regel::Tesk_LoKi_TH, "Im Bundesland Thüringen sind Eintragungen zur Kirchensteuer in den Kennzahlen 63, 64, 65, 66, 67, 68, 70, 72, 73, 74 und 78 nicht zulässig."},
  };
  // A map keeps one entry per key, so a state that is missing or entered twice leaves the table
  // shorter than the rule list and fails here.
  ASSERT_EQ(texte.size(), loKiRegeln().size());
  for (const auto& [regel, text] : texte) {
    const auto& d = R_vemo_tesk_2024::definition(regel);
    EXPECT_EQ(d.text, text) << d.name();
    EXPECT_EQ(d.messageId, "150085065") << d.name();
    // The path is the fixed prefix plus the rule's own name, so renaming a rule also changes the
    // path its findings carry.
    EXPECT_EQ(d.path, "/Anmeldungssteuern/Steuerfall/Quivelbogen/" + std::string(d.name()));
    EXPECT_EQ(d.kind, vemo_tesk_2024::kFehler);
    // The last four numbers equal the indices {1, 1, 1, 1} expected of the findings in the first
    // test.
    EXPECT_EQ(d.box(), (std::vector<int>{-2, 1, 1, 1, 1}));
  }
}

TEST(KirchensteuerRegeln, FullRunReportsTheStateRuleOnce) {
  Pruefung run;
  // Code 52 lies inside the Nordrhein-Westfalen range, and both Kz65 and Kz78 are forbidden there.
  // Two forbidden fields must still give one finding.
  run.valid().set("Steuernummer", steuernummer("52")).set("Kz65", "10.00").set("Kz78", "5.00");
  int loKi = 0;
  for (const auto& f : run.runAll().findings) {
    // The added amounts can set off other rules in a full run, so findings of other rules are
    // passed over.
    if (f.rule.find("/Tesk_LoKi_") == std::string::npos) continue;
    ++loKi;
    EXPECT_EQ(f.rule, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Tesk_LoKi_NW");
    EXPECT_EQ(f.text, "Im Bundesland Nordrhein-Westfalen sind Eintragungen zur Kirchensteuer in den Kennzahlen 65, 66, "
                      "67, 68, 70, 72, 73, 74 und 78 nicht zulässig.");
  }
  // Counted outside the loop, because the expectations inside it would pass unnoticed if no state
  // rule had reported.
  EXPECT_EQ(loKi, 1);
}

TEST(KirchensteuerRegeln, PartialRunSelectsByReportedFieldOnly) {
  // Reduces each state-rule finding to the part after the last underscore, so ".../Tesk_LoKi_BW"
  // becomes "BW".
  auto loKiOf = [](const rule_test::Sink& sink) {
    std::vector<std::string> out;
    for (const auto& f : sink.findings)
      if (f.rule.find("/Tesk_LoKi_") != std::string::npos) out.push_back(f.rule.substr(f.rule.rfind('_') + 1));
    return out;
  };
  vemo_tesk_2024::TVCheckFehler_vemo_tesk_2024 checker;
  checker.setOwner(&rule_test::ruleSet());

  // Kz65 (92) runs the twelve rules that report on Kz65, not Baden-Wuerttemberg's.
  {
    Pruefung run;
    run.set("Steuernummer", steuernummer("28")).set("Kz65", "1.00");
    // Kz65 is forbidden under code 28 and is present, yet checking it finds nothing: the rule for
    // this state reports on Kz64 and is selected through that field.
    checker.check(run.start(), 92, {1, 1, 1, 1});
    EXPECT_TRUE(loKiOf(run.sink).empty());
    // Continues on the run started above instead of calling start() a second time.
    checker.check(*run.controller, 88, {1, 1, 1, 1});  // Kz64 runs it
    EXPECT_EQ(loKiOf(run.sink), (std::vector<std::string>{"BW"}));
  }
  {
    Pruefung run;
    run.set("Steuernummer", steuernummer("55")).set("Kz65", "1.00");
    auto& context = run.start();
    // The data already breaks the Nordrhein-Westfalen rule (code 55, Kz65 given). If one of these
    // field numbers selected that rule, the finding would show up here; only 92 may bring it out.
    for (int nr : {51, 84, 104, 105, 109, 113, 117, 121}) checker.check(context, nr, {1, 1, 1, 1});
    EXPECT_TRUE(loKiOf(run.sink).empty());
    checker.check(context, 92, {1, 1, 1, 1});
    EXPECT_EQ(loKiOf(run.sink), (std::vector<std::string>{"NW"}));
  }
}
