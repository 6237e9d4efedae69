// The one rule runner: lazy tests in order, alternatives, TrueEmpty passing, evaluation errors
// becoming one finding, placeholders, and the ignored root index.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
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

OwnedRule probe(Condition c, int kind = kFehler) {
  return makeRule(rule("Probe", kQuivelbogen, kind, "Kz42", "150085999", "Probe $Kz42@-2@1@1@1@1$", std::move(c)));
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

TEST(RuleRunner, FaultyRowsAreCodeFaults) {
  EXPECT_THROW(boundReference("KeinFeld"), std::logic_error);
  EXPECT_THROW(makeRule(pflichtfeld("X", kQuivelbogen, "KeinFeld", "1", "t")), std::logic_error);
  EXPECT_THROW(makeRule(rule("X", kQuivelbogen, kFehler, "Kz42", "1", "t", allGiven({"Kz42", "KeinFeld"}))),
               std::logic_error);
  EXPECT_THROW(compareNumbers(Op::NotEqual, date("Jahr"), literal("1")), std::logic_error);
  EXPECT_THROW(rule("X", kQuivelbogen, 2, "Kz42", "1", "t", allGiven({"Kz42"})), std::logic_error);
  EXPECT_THROW(boundReference("/Anmeldungssteuern/Steuerfall/Nirgends"), std::logic_error);
  // A comparison or an operand without the operands its kind takes cannot be put in a table.
  Condition cmp;
  cmp.kind = Condition::Kind::CompareNumbers;
  cmp.operands.push_back(literal("1"));
  EXPECT_THROW(makeRule(rule("X", kQuivelbogen, kFehler, "Kz42", "1", "t", cmp)), std::logic_error);
  Operand y;
  y.kind = Operand::Kind::Year;
  EXPECT_THROW(makeRule(rule("X", kQuivelbogen, kFehler, "Kz42", "1", "t",
                             compareNumbers(Op::Equal, literal("1"), std::move(y)))),
               std::logic_error);
  // An element path gives a reference of kind 0 with one index per path step.
  const FieldReference& e = boundReference("/Anmeldungssteuern/Steuerfall/Berater");
  EXPECT_EQ(e.getMode(), FieldReference::ModeElement);
  EXPECT_EQ(e.getIndexSpecs().size(), 3u);
  EXPECT_EQ(boundReference("Erstellungsdatum").getIndexSpecs().size(), 2u);
  EXPECT_EQ(boundReference("Erstellungsdatum").getMode(), FieldReference::ModeField);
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
  Operand y;                             // right: the year of something that is no date
  y.kind = Operand::Kind::Year;
  y.args.push_back(literal("2"));
  cmp.operands.push_back(y);
  runRule(c, probe(cmp));
  ASSERT_EQ(run.sink.findings.size(), 1u);
  EXPECT_NE(run.sink.findings[0].text.find("kein Datum"), std::string::npos) << run.sink.findings[0].text;
}

// A run keeps what it read of a bound occurrence under the reference's slot: every reference of
// the rule set is bound, all references to one field or element share one slot, and two
// different ones never do.
TEST(RuleRunner, EveryReferenceIsBoundAndOneSlotNamesOneOccurrence) {
  std::set<const BoundTable*> tables;
  for (const RuleDefinition& d : allRuleDefinitions()) tables.insert(d.table);
  EXPECT_EQ(tables.size(), 7u);
  std::vector<const pellorrules_49_0::FieldReference*> references;
  for (const BoundTable* t : tables) {
    ASSERT_EQ(t->references.size(), t->table.names.size());
    for (std::size_t i = 0; i < t->references.size(); ++i) {
      EXPECT_EQ(t->references[i]->getName(), t->table.text(t->table.names[i]));
      references.push_back(t->references[i]);
    }
    ASSERT_EQ(t->groups.size(), t->table.groups.size());
    for (std::size_t g = 0; g < t->groups.size(); ++g) {
      const IndexRange range = t->table.groups[g];
      ASSERT_EQ(t->groups[g]->size(), range.count);
      for (std::uint16_t k = 0; k < range.count; ++k) {
        const auto& r = (*t->groups[g])[k];
        EXPECT_EQ(r.getName(), t->table.text(t->table.names[t->table.groupNames[range.start + k]]));
        references.push_back(&r);
      }
    }
  }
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
  EXPECT_GT(slotOfName.size(), 100u);
  // A reference asked for by name is the rule set's, and so is the one of a rule made later.
  EXPECT_EQ(boundReference("Kz42").getFixedSlot(), slotOfName.at("Kz42"));
  const OwnedRule later = probe(allGiven({"Kz42"}));
  EXPECT_EQ(later.bound->references.at(0)->getFixedSlot(), slotOfName.at("Kz42"));
}

namespace {

constexpr std::vector<RuleRow> sampleRows() {
  std::vector<RuleRow> rows;
  rows.push_back(pflichtfeld("A_Pflichtfeld", kQuivelbogen, "Kz42", "1", "Text A"));
  rows.push_back(rule("B", kQuivelbogen, kHinweis, "Kz41", "2", "Text A",
                      all(allGiven({"Kz41", "Kz42"}), noneGiven({"Kz42"}),
                          compareNumbers(Op::Equal, sum({"Kz41", "Kz42"}), literal("0")),
                          compareNumbers(Op::Less, number("Kz41"), literal("0")))));
  return rows;
}

// Made by the compiler: the table is constant data.
constexpr auto kSample = kConstantTable<&sampleRows>;
static_assert(kSample.rows.size() == 2);

}  // namespace

// A table keeps every name, group, literal and text once; the children of a join lie side by side
// after it, and the comparisons' operands in reading order.
TEST(RuleRunner, ConstantTablesKeepEveryEntryOnce) {
  const RuleTable t = kSample.table();
  ASSERT_EQ(t.names.size(), 2u);
  EXPECT_EQ(t.text(t.names[0]), "Kz42");
  EXPECT_EQ(t.text(t.names[1]), "Kz41");
  // [Kz42], [Kz41, Kz42]: the second noneGiven and the sum use the groups of before.
  ASSERT_EQ(t.groups.size(), 2u);
  EXPECT_EQ(t.numbers.size(), 1u);
  EXPECT_EQ(t.text(t.rows[0].text), "Text A");
  EXPECT_EQ(t.rows[0].text.start, t.rows[1].text.start);
  EXPECT_EQ(t.rows[1].kind, kHinweis);
  EXPECT_EQ(t.text(t.names[t.rows[1].reportedField]), "Kz41");

  const TestNode& root = t.tests[t.rows[1].condition];
  EXPECT_EQ(root.kind, Condition::Kind::All);
  ASSERT_EQ(root.children.count, 4u);
  EXPECT_EQ(t.tests[root.children.start].kind, Condition::Kind::AllGiven);
  EXPECT_EQ(t.tests[root.children.start + 1].group, t.tests[t.rows[0].condition].group);
  const TestNode& cmp = t.tests[root.children.start + 2];
  EXPECT_EQ(cmp.kind, Condition::Kind::CompareNumbers);
  EXPECT_EQ(cmp.op, static_cast<int>(Op::Equal));
  ASSERT_EQ(cmp.operands.count, 2u);
  EXPECT_EQ(t.operands[cmp.operands.start].kind, Operand::Kind::Sum);
  EXPECT_EQ(t.operands[cmp.operands.start].group, t.tests[root.children.start].group);
  EXPECT_EQ(t.operands[cmp.operands.start + 1].kind, Operand::Kind::Literal);

  // The same rows made when the module runs give the same table.
  const RuleTableBuilder b = buildTable(sampleRows());
  EXPECT_EQ(std::string_view(b.chars.data(), b.chars.size()), std::string_view(t.chars.data(), t.chars.size()));
  EXPECT_EQ(b.tests.size(), t.tests.size());
  EXPECT_EQ(b.operands.size(), t.operands.size());
}

// Every table of the rule set keeps its names and groups once each.
TEST(RuleRunner, RuleSetTablesKeepNamesAndGroupsOnce) {
  const RuleTable* tables[] = {&datenLieferantRegeln(), &anschriftRegeln(),   &einzelRegeln(),
                               &kz42bisKz48Regeln(),    &aufteilungsRegeln(), &quivelbogenRegeln(),
                               &kirchensteuerRegeln()};
  std::size_t rows = 0;
  for (const RuleTable* t : tables) {
    rows += t->rows.size();
    std::set<std::string_view> names;
    for (const TextRef& n : t->names) EXPECT_TRUE(names.insert(t->text(n)).second) << t->text(n);
    std::set<std::vector<std::uint16_t>> groups;
    for (const IndexRange& g : t->groups) {
      EXPECT_TRUE(groups.emplace(t->groupNames.begin() + g.start, t->groupNames.begin() + g.start + g.count).second);
    }
  }
  EXPECT_EQ(rows, 126u);
}

// Names are told apart by every character, whatever their length and however much of them they
// share, and each is kept once.
TEST(RuleRunner, NameIndexFindsEveryNameByItsWholeText) {
  std::vector<std::string> names = {"", "a", "b", "ab", "ba", "abcdefg", "abcdefgh", "abcdefghi", "abcdefgx"};
  // Same length, same first and last eight characters, one differing character in between.
  for (char c = '0'; c <= '9'; ++c) names.push_back(std::string("Tesk_Kz6") + c + "_Summenwert");
  for (char c = 'a'; c <= 'z'; ++c) names.push_back("/Anmeldungssteuern/Steuerfall/" + std::string(1, c) + "/Feld");
  NameIndex<64> index;
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_TRUE(index.add(names[i], static_cast<std::uint16_t>(i))) << names[i];
  }
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(index.find(names[i]), static_cast<int>(i)) << names[i];
  EXPECT_FALSE(index.add("abcdefgh", 99));
  EXPECT_EQ(index.find("abcdefgh"), 6);
  for (const char* absent : {"c", "abcdefghij", "Tesk_Kz6_Summenwert", "/Anmeldungssteuern/Steuerfall/"}) {
    EXPECT_EQ(index.find(absent), -1) << absent;
  }
  EXPECT_EQ(index.find(std::string_view("a\0", 2)), -1);

  // A full index refuses one more name.
  NameIndex<2> small;
  EXPECT_TRUE(small.add("x", 0));
  EXPECT_TRUE(small.add("y", 1));
  EXPECT_THROW(small.add("z", 2), std::logic_error);
}

TEST(RuleRunner, LeadingFieldTestsKnownToFailSkipTheRuleAsTheirEvaluationWould) {
  // A rule whose leading field-list tests the run already knows to fail reports nothing, as the
  // evaluation would; a test behind one that may raise is never taken for such a test. Each rule
  // runs with the run knowing the values from the start (the rule set's index) and without it,
  // and twice in each run (the second time the run knows what the first one asked).
  enum Outcome { kNone, kFinding, kError };
  struct Case {
    const char* what;
    Condition condition;
    Outcome expected;
  };
  // Kz42 and Kz48 are given, Kz45 and Kz44 are not.
  const std::vector<Case> cases = {
      {"all given, one missing", all({allGiven({"Kz42", "Kz45"}), throwing()}), kNone},
      {"all given, all there", all({allGiven({"Kz42", "Kz48"}), noneGiven({"Kz45"})}), kFinding},
      {"any given, none there", all({anyGiven({"Kz45", "Kz44"}), throwing()}), kNone},
      {"any given, the last there", all({anyGiven({"Kz45", "Kz44", "Kz48"}), noneGiven({"Kz44"})}), kFinding},
      {"none given, one there", all({noneGiven({"Kz45", "Kz42"}), throwing()}), kNone},
      {"none given, none there", noneGiven({"Kz45", "Kz44"}), kFinding},
      {"second gate fails", all({allGiven({"Kz42"}), anyGiven({"Kz45", "Kz44"}), throwing()}), kNone},
      {"exists-all and exists-any", all({existsAll({"Kz42"}), existsAny({"Kz45"}), throwing()}), kNone},
      {"a raising test before the gate", all({allGiven({"Kz42"}), throwing(), allGiven({"Kz45"})}), kError},
      {"a comparison before the gate",
       all({compareNumbers(Op::Equal, number("Kz42"), literal("100")), allGiven({"Kz45"})}), kNone},
      {"a condition that is no conjunction", any({allGiven({"Kz45"}), allGiven({"Kz42"})}), kFinding},
      {"alternatives of comparisons before the gate",
       all({any({compareNumbers(Op::Equal, substringAsNumber("Kz42", 0, 2), literal("10")),
                 compareNumbers(Op::Greater, number("Kz48"), literal("1"))}),
            anyGiven({"Kz45", "Kz44"})}),
       kNone},
      {"a raising alternative before the gate", all({any({allGiven({"Kz45"}), throwing()}), allGiven({"Kz45"})}),
       kError},
      {"the same alternatives, the gate passes",
       all({any({compareNumbers(Op::Equal, substringAsNumber("Kz42", 0, 2), literal("10"))}), anyGiven({"Kz48"})}),
       kFinding},
      {"a value list before the gate", all({notOneOf("Kz42", {"1"}), anyGiven({"Kz45", "Kz44"})}), kNone},
      {"a value list before the gate, the gate passes", all({notOneOf("Kz42", {"1"}), anyGiven({"Kz44", "Kz48"})}),
       kFinding},
      {"a value list that fails before the gate", all({notOneOf("Kz42", {"100.00"}), anyGiven({"Kz48"})}), kNone},
      {"a value list of a missing field before the gate", all({notOneOf("Kz45", {"1"}), noneGiven({"Kz44"})}),
       kNone},
  };
  for (const Case& c : cases) {
    const OwnedRule r = probe(c.condition);
    for (bool indexed : {false, true}) {
      Pruefung run;
      run.set("Kz42", "100.00");
      run.set("Kz48", "100.00");
      auto& context = run.start();
      if (indexed) context.useBoundSlotIndex(&ruleReferenceIndex());
      for (int round = 0; round < 2; ++round) {
        run.sink.findings.clear();
        runRule(context, r);
        Outcome got = kNone;
        if (!run.sink.findings.empty()) {
          got = run.sink.findings[0].text.rfind("Es trat ein Fehler", 0) == 0 ? kError : kFinding;
        }
        EXPECT_EQ(got, c.expected) << c.what << (indexed ? ", indexed" : "") << ", round " << round;
        EXPECT_LE(run.sink.findings.size(), 1u) << c.what;
      }
    }
  }
}
