// The one rule runner: lazy tests in order, alternatives, TrueEmpty passing, evaluation errors
// becoming one finding, placeholders, and the ignored root index.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ControllerTestDoubles.h"
#include "generated/RuleRunner.h"
#include "common/RuleTestFixture.h"

using namespace vemo_tesk_2024;
using namespace vemo_tesk_2024::regel;
using rule_test::Pruefung;

namespace {

// A comparison with an operator code the runtime does not know: it throws a runtime error when
// it is evaluated.
Condition throwing() { return compareNumbers(static_cast<Op>(99), literal("1"), literal("1")); }

RuleDefinition probe(Condition c, int kind = kFehler) {
  return rule("Probe", kQuivelbogen, kind, "Kz42", "150085999", "Probe $Kz42@-2@1@1@1@1$", std::move(c));
}

}  // namespace

TEST(RuleRunner, FirstFailingTestEndsTheEvaluation) {
  Pruefung run;
  run.set("Kz42", "100.00");
  auto& c = run.start();
  // noneGiven fails: the throwing comparison behind it is never evaluated.
  runRule(c, probe(all({noneGiven({"Kz42"}), throwing()})));
  EXPECT_TRUE(run.sink.findings.empty());
  // The first alternative that passes decides; the throwing one after it is not tried.
  runRule(c, probe(any({allGiven({"Kz42"}), throwing()})));
  ASSERT_EQ(run.sink.findings.size(), 1u);
  EXPECT_EQ(run.sink.findings[0].text, "Probe $/Anmeldungssteuern[1]/Steuerfall[1]/Quivelbogen[1]/Kz42[1]$");
  EXPECT_EQ(run.sink.findings[0].rule, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Probe");
  // No alternative passes: no finding.
  runRule(c, probe(any({noneGiven({"Kz42"}), allGiven({"Kz41"})})));
  EXPECT_EQ(run.sink.findings.size(), 1u);
}

// A context without a result sink cannot run a rule: the runner's first call refuses it.
TEST(RuleRunner, ContextWithoutResultSinkIsRefused) {
  ctl_test::Controller context(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_THROW(runRule(context, probe(allGiven({"Kz42"}))), std::invalid_argument);
}

TEST(RuleRunner, RuntimeErrorBecomesOneFindingOfTheRule) {
  Pruefung run;
  run.set("Kz42", "100.00");
  auto& c = run.start();
  runRule(c, probe(all({allGiven({"Kz42"}), throwing(), noneGiven({"Kz41"})}), kHinweis));
  ASSERT_EQ(run.sink.findings.size(), 1u);
  const auto& f = run.sink.findings[0];
  EXPECT_EQ(f.kind, "hint");
  EXPECT_EQ(f.id, "150085999");
  EXPECT_EQ(f.field, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42");
  EXPECT_EQ(f.indices, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(f.text.rfind("Es trat ein Fehler beim Auswerten der Datenprüfung auf: ", 0), 0u) << f.text;
  EXPECT_GT(f.text.size(), std::string("Es trat ein Fehler beim Auswerten der Datenprüfung auf: ").size());
}

TEST(RuleRunner, TrueEmptyPassesAndRootIndexIsIgnored) {
  Pruefung run;
  auto& c = run.start();
  auto& r = rule_test::ruleSet();
  // noneGiven over a missing field is TrueEmpty: the mandatory-field rule reports.
  r.Tesk_Kz09_Pflichtfeld(c, {0});
  r.Tesk_Kz09_Pflichtfeld(c, {2});
  ASSERT_EQ(run.sink.findings.size(), 2u);
  for (const auto& f : run.sink.findings) {
    EXPECT_EQ(f.id, "150085045");
    EXPECT_EQ(f.kind, "error");
    EXPECT_EQ(f.indices, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(f.text, "Die Kennziffer 09 ist ein Pflichtfeld.");
  }
}

TEST(RuleRunner, UnknownFieldInARowIsACodeFault) {
  EXPECT_THROW(ref("KeinFeld"), std::logic_error);
  EXPECT_THROW(pflichtfeld("X", kQuivelbogen, "KeinFeld", "1", "t"), std::logic_error);
  EXPECT_THROW(compareNumbers(Op::NotEqual, date("Jahr"), literal("1")), std::logic_error);
  EXPECT_THROW(ref("/Anmeldungssteuern/Steuerfall/Nirgends"), std::logic_error);
  // An element path gives a reference of kind 0 with one index per path step.
  const FieldReference e = ref("/Anmeldungssteuern/Steuerfall/Berater");
  EXPECT_EQ(e.getIndexSpecs().size(), 3u);
  EXPECT_EQ(ref("Erstellungsdatum").getIndexSpecs().size(), 2u);
}

TEST(RuleRunner, RightOperandIsComputedFirst) {
  Pruefung run;
  auto& c = run.start();
  // Both operands fail (each is of the wrong type for where it stands): the right one's error is
  // the one reported.
  Condition cmp;
  cmp.kind = Condition::Kind::CompareNumbers;
  cmp.op = 3;
  cmp.operands.push_back(date("Jahr"));  // left: not a number
  Operand y;  // right: the year of something that is no date
  y.kind = Operand::Kind::Year;
  y.args.push_back(literal("2"));
  cmp.operands.push_back(y);
  runRule(c, probe(cmp));
  ASSERT_EQ(run.sink.findings.size(), 1u);
  EXPECT_NE(run.sink.findings[0].text.find("kein Datum"), std::string::npos) << run.sink.findings[0].text;
}

namespace {

void collectReferences(const Condition& c, std::vector<const pellorrules_49_0::FieldReference*>& out);

void collectReferences(const Operand& o, std::vector<const pellorrules_49_0::FieldReference*>& out) {
  if (!o.field.isEmpty()) out.push_back(&o.field);
  for (const auto& r : o.group) out.push_back(&r);
  for (const auto& a : o.args) collectReferences(a, out);
}

void collectReferences(const Condition& c, std::vector<const pellorrules_49_0::FieldReference*>& out) {
  for (const auto& r : c.group) out.push_back(&r);
  for (const auto& o : c.operands) collectReferences(o, out);
  for (const auto& child : c.children) collectReferences(child, out);
}

}  // namespace

// A run keeps what it read of a bound occurrence under the reference's slot: every reference of
// the rule set is bound, all references to one field or element share one slot, and two
// different ones never do.
TEST(RuleRunner, EveryReferenceIsBoundAndOneSlotNamesOneOccurrence) {
  std::vector<const pellorrules_49_0::FieldReference*> references;
  for (const RuleDefinition& d : allRuleDefinitions()) collectReferences(d.condition, references);
  ASSERT_GT(references.size(), 500u);
  std::map<std::string, int> slotOfName;
  std::map<int, std::string> nameOfSlot;
  for (const auto* r : references) {
    ASSERT_GE(r->getFixedSlot(), 0) << r->getName();
    ASSERT_NE(r->getFixedIdentifier(), nullptr) << r->getName();
    EXPECT_EQ(r->getFixedIdentifier()->getName(), r->getName());
    const auto [byName, newName] = slotOfName.emplace(r->getName(), r->getFixedSlot());
    EXPECT_EQ(byName->second, r->getFixedSlot()) << r->getName();
    const auto [bySlot, newSlot] = nameOfSlot.emplace(r->getFixedSlot(), r->getName());
    EXPECT_EQ(bySlot->second, r->getName()) << r->getFixedSlot();
  }
  // A reference made with ref() is bound as well, to the slot of the rule set's references.
  EXPECT_EQ(ref("Kz42").getFixedSlot(), slotOfName.at("Kz42"));
}
