// Mandatory fields of the data supplier, in full and partial runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/RuleRunner.h"
#include "common/RuleTestFixture.h"
#include "generated/TVCheck_vemo_tesk_2024.h"

using rule_test::Finding;
using rule_test::Pruefung;
using pellorrules_49_0::ValidierungsModus;

namespace {

// The findings of the data-supplier rules, in report order.
std::vector<Finding> lieferantFindings(const rule_test::Sink& sink) {
  // Searching with rfind from position 0 can match only at the start of the string, so this is a
  // prefix test on the rule path. Matches are copied in sink order, which the tests below compare
  // by index.
  std::vector<Finding> out;
  for (const auto& f : sink.findings)
    if (f.rule.rfind("/Anmeldungssteuern/DatenLieferant/", 0) == 0) out.push_back(f);
  return out;
}

}  // namespace

// The fixture names fields by identifiers such as PLZ_0, while a finding carries the data path,
// here ending in PLZ.
TEST(DatenLieferantRegeln, MissingStreetAndPostcodeReportInListOrder) {
  Pruefung run;
  run.valid().erase("Strasse").erase("PLZ_0");
  run.modus.regelArt = ValidierungsModus::REGELART_FEHLER;
  const auto found = lieferantFindings(run.runAll());
  // Stops the test on a wrong count, because found[0] and found[1] are read next.
  ASSERT_EQ(found.size(), 2u);

  EXPECT_EQ(found[0].kind, "error");
  EXPECT_EQ(found[0].id, "150085071");
  EXPECT_EQ(found[0].rule, "/Anmeldungssteuern/DatenLieferant/Strasse_Pflichtfeld");
  EXPECT_EQ(found[0].field, "/Anmeldungssteuern/DatenLieferant/Strasse");
  // One index per path level: Anmeldungssteuern[1], DatenLieferant[1], Strasse[1].
  EXPECT_EQ(found[0].indices, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(found[0].text, "Bitte machen Sie Angaben im Feld '$/Anmeldungssteuern[1]/DatenLieferant[1]/Strasse[1]$'.");

  EXPECT_EQ(found[1].id, "150085074");
  EXPECT_EQ(found[1].rule, "/Anmeldungssteuern/DatenLieferant/PLZ_Pflichtfeld");
  EXPECT_EQ(found[1].field, "/Anmeldungssteuern/DatenLieferant/PLZ");
  EXPECT_EQ(found[1].text, "Bitte machen Sie Angaben im Feld '$/Anmeldungssteuern[1]/DatenLieferant[1]/PLZ[1]$'.");
}

TEST(DatenLieferantRegeln, AbsentSupplierReportsAllFourFieldsInKindsZeroAndThree) {
  for (int art : {ValidierungsModus::REGELART_FEHLER, ValidierungsModus::REGELART_ALLE}) {
    Pruefung run;
    run.valid().erase("Name_0").erase("Strasse").erase("PLZ_0").erase("Ort_0");
    run.modus.regelArt = art;
    std::vector<std::string> ids;
    std::vector<std::string> fields;
    for (const auto& f : lieferantFindings(run.runAll())) {
      ids.push_back(f.id);
      fields.push_back(f.field);
    }
    // This is the order of the rule list, not of the message ids: 150085074 for PLZ stands before
    // 150085072 for Ort.
    EXPECT_EQ(ids, (std::vector<std::string>{"150085070", "150085071", "150085074", "150085072"})) << art;
    EXPECT_EQ(fields, (std::vector<std::string>{"/Anmeldungssteuern/DatenLieferant/Name",
                                                "/Anmeldungssteuern/DatenLieferant/Strasse",
                                                "/Anmeldungssteuern/DatenLieferant/PLZ",
                                                "/Anmeldungssteuern/DatenLieferant/Ort"}))
        << art;
  }
}

TEST(DatenLieferantRegeln, CompleteSupplierAndHintRunsReportNothing) {
  Pruefung complete;
  complete.valid();
  EXPECT_TRUE(lieferantFindings(complete.runAll()).empty());

  // The street is missing, yet the run stays silent: the mandatory-field rules are of kind error,
  // and a hint run leaves them out.
  Pruefung hints;
  hints.valid().erase("Strasse");
  hints.modus.regelArt = ValidierungsModus::REGELART_HINWEIS;
  EXPECT_TRUE(lieferantFindings(hints.runAll()).empty());
}

TEST(DatenLieferantRegeln, PartialRunRunsOnlyTheRuleOfTheSelectedField) {
  Pruefung run;
  run.valid().erase("Name_0").erase("Strasse").erase("PLZ_0").erase("Ort_0");
  auto& context = run.start();
  // The checker is built by hand here, so the test gives it the rule set before the first check.
  vemo_tesk_2024::TVCheckFehler_vemo_tesk_2024 checker;
  checker.setOwner(&rule_test::ruleSet());

  checker.check(context, 5, {1, 1, 1});  // Telefon_0 has no rule
  checker.check(context, 6, {1, 1, 1});  // nor has Email_0
  EXPECT_TRUE(run.sink.findings.empty());

  // All four mandatory fields are absent, but numbers 2 and 4 select only the rules of Strasse and
  // Ort. The sink collects across calls, so the ids appear in call order.
  checker.check(context, 2, {1, 1, 1});
  checker.check(context, 4, {1, 1, 1});
  EXPECT_EQ(run.sink.ids(), (std::vector<std::string>{"150085071", "150085072"}));
}
