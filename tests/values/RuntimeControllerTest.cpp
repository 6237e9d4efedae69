/*
 * Checks what the rule context answers about groups of fields, single field states, occurrences
 * and loop bounds once values are stored or ruled out in the run data model. Group answers have
 * three values: True, TrueEmpty when the statement holds but leans on something still empty or
 * uncertain, and False. Tests usually change the model first and query the same controller
 * afterwards, repeating a query after the next change, so the order of statements inside a test is
 * part of its meaning. Table cases use a separate world, because stored values would otherwise
 * carry over from one case to the next.
 */
#include "values/RuntimeController.h"

#include <gtest/gtest.h>

#include "common/ControllerTestDoubles.h"

using namespace pellorrules_49_0;
using namespace ctl_test;

namespace {

const auto name = logicValueName;

// Accepts every state and so filters out no occurrence. A test using it sees only the effect of an
// option being present.
struct AlwaysTrue : IOccurrenceCondition {
  bool test(const IterationState&) const override { return true; }
};

// The number passed to fieldRef is the depth of the field: four indexes for Kz42 and Kz43, three
// for Strasse and PLZ. It has to fit the state used with it, quivelbogen() for the former and
// datenLieferant() for the latter.
struct ControllerTest : ControllerFixture {
  FieldReference kz42 = fieldRef("Kz42", 4);
  FieldReference kz43 = fieldRef("Kz43", 4);
  FieldReference strasse = fieldRef("Strasse", 3);
  FieldReference plz = fieldRef("PLZ", 3);

  // The five group tests in one line, for table comparisons.
  std::vector<std::string> all(const IterationState& s, const FieldGroup& g) {
    // The order is fixed: all, any, none, not all, partially. Expected rows are compared by
    // position, so a change here has to be made in them too.
    return {name(ctl.allGiven(s, g)), name(ctl.anyGiven(s, g)), name(ctl.noneGiven(s, g)),
            name(ctl.notAllGiven(s, g)), name(ctl.partiallyGiven(s, g))};
  }
};

using Row = std::vector<std::string>;

}  // namespace

// With no fields, "all given" holds trivially and is a plain True, while "none given" is only
// TrueEmpty, the same answer as for fields that are merely empty.
TEST_F(ControllerTest, EmptyGroup) {
  EXPECT_EQ(all(quivelbogen(), {}), (Row{"True", "False", "TrueEmpty", "False", "False"}));
  // The entry points for element paths share the bodies.
  EXPECT_EQ(ctl.existsAll(quivelbogen(), {}), LogicValue::True);
  EXPECT_EQ(ctl.existsAny(quivelbogen(), {}), LogicValue::False);
  EXPECT_EQ(ctl.existsNone(quivelbogen(), {}), LogicValue::TrueEmpty);
  EXPECT_EQ(ctl.existsNotAll(quivelbogen(), {}), LogicValue::False);
  EXPECT_EQ(ctl.existsPartially(quivelbogen(), {}), LogicValue::False);
}

TEST_F(ControllerTest, GroupTestsOverGivenEmptyAndImpossibleFields) {
  struct Case {
    const char* what;
    const char* a;  // value of Kz42: nullptr empty, "" excluded by the formal check
    const char* b;  // value of Kz43
    Row expected;   // allGiven, anyGiven, noneGiven, notAllGiven, partiallyGiven
  };
  // An empty field can still be filled, one that cannot exist never will be. With A = 10 and B
  // empty, notAllGiven is therefore TrueEmpty. If A cannot exist, noneGiven drops to False
  // although nothing is given, and if neither can exist even notAllGiven is False.
  const std::vector<Case> cases = {
      {"A given, B empty", "10", nullptr, {"False", "True", "False", "TrueEmpty", "TrueEmpty"}},
      {"both given", "10", "5", {"True", "True", "False", "False", "False"}},
      {"both empty", nullptr, nullptr, {"False", "False", "TrueEmpty", "TrueEmpty", "False"}},
      {"A cannot exist, B empty", "", nullptr, {"False", "False", "False", "TrueEmpty", "False"}},
      {"both cannot exist", "", "", {"False", "False", "False", "False", "False"}},
  };
  for (const Case& c : cases) {
    // The controller works on the addresses of this world, so it is declared after it and
    // destroyed before it.
    World fresh;
    Controller k(&fresh.sink, fresh.model.get(), &fresh.logger, &fresh.modus, &fresh.meta);
    auto put = [&](const char* name, const char* v) {
      const RtInternalIdentifier id(name, {1, 1, 1, 1}, -2);
      // The null check must come before the next line, which dereferences v to tell an excluded
      // field from a value.
      if (v == nullptr) return;
      if (*v == '\0') fresh.model->excludeInternal(id);
      else fresh.model->setValue(id, v, v);
    };
    put("Kz42", c.a);
    put("Kz43", c.b);
    const FieldGroup g{kz42, kz43};
    const IterationState s = quivelbogen();
    const Row got{name(k.allGiven(s, g)), name(k.anyGiven(s, g)), name(k.noneGiven(s, g)),
                  name(k.notAllGiven(s, g)), name(k.partiallyGiven(s, g))};
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST_F(ControllerTest, MandatoryFieldRule) {
  EXPECT_EQ(ctl.noneGiven(datenLieferant(), {strasse}), LogicValue::TrueEmpty);
  w.set("Strasse", {1, 1, 1}, "Hauptstr. 1");
  EXPECT_EQ(ctl.noneGiven(datenLieferant(), {strasse}), LogicValue::False);
  // The strict check, requested by the second argument, does not change the state of a field that
  // has a value.
  EXPECT_EQ(ctl.fieldState(RtInternalIdentifier("Strasse", {1, 1, 1}, -2), true), RuntimeController::FIELD_GIVEN);
}

TEST_F(ControllerTest, AbsentGroupInAFullRunLeavesItsFieldsEmpty) {
  // Only the tax case is in the data; the data supplier is missing altogether.
  w.set("Kz42", {1, 1, 1, 1}, "10");
  // Nothing was excluded and the run is not restricted, so even the strict check sees a field that
  // could still be filled.
  EXPECT_EQ(ctl.fieldState(RtInternalIdentifier("Strasse", {1, 1, 1}, -2), true), RuntimeController::FIELD_EMPTY);
  EXPECT_EQ(ctl.noneGiven(datenLieferant(), {strasse}), LogicValue::TrueEmpty);
  EXPECT_EQ(ctl.noneGiven(datenLieferant(), {plz}), LogicValue::TrueEmpty);
}

TEST_F(ControllerTest, PartialRunDeniesFieldsOutsideTheSelection) {
  // No relevant occurrences have been registered, so Strasse lies outside the selection. Even
  // noneGiven then turns False, where a full run would answer TrueEmpty.
  w.model->setRestrictedToRelevant();
  EXPECT_EQ(ctl.fieldState(RtInternalIdentifier("Strasse", {1, 1, 1}, -2), false),
            RuntimeController::FIELD_CANNOT_EXIST);
  EXPECT_EQ(all(datenLieferant(), {strasse}), (Row{"False", "False", "False", "False", "False"}));
}

TEST_F(ControllerTest, OnlyTheStrictCheckDeniesGroupsOfExcludedOccurrences) {
  // Only the field occurrence {1, 1, 1} is excluded. The queries below ask for the group above it,
  // {1, 1}, which has no exclusion of its own.
  w.model->excludeInternal(RtInternalIdentifier("Strasse", {1, 1, 1}, -2));
  const RtInternalIdentifier group("/Anmeldungssteuern/DatenLieferant", {1, 1}, -2);
  EXPECT_EQ(ctl.fieldState(group, false), RuntimeController::FIELD_EMPTY);
  EXPECT_EQ(ctl.fieldState(group, true), RuntimeController::FIELD_CANNOT_EXIST);
  // With the A12DV flag off the metadata asks for the lenient check as well.
  w.meta.nichtA12DV = true;
  // The flag changes after the controller was built, so the answer has to follow the metadata at
  // the time of the query.
  EXPECT_EQ(ctl.fieldState(group, true), RuntimeController::FIELD_EMPTY);
}

TEST_F(ControllerTest, RepeatableReferences) {
  w.set("Zeile", {1, 1, 1, 1}, "1");
  w.set("Zeile", {1, 1, 1, 3}, "3");
  const FieldReference lines = lineRange("Zeile", 1, 3);
  ASSERT_TRUE(lines.isRepeatable());
  EXPECT_EQ(all(quivelbogen(), {lines}), (Row{"False", "True", "False", "TrueEmpty", "TrueEmpty"}));
  // Lines 4 to 9 lie beyond the data; anyGiven cuts them off, allGiven does not.
  const FieldReference wide = lineRange("Zeile", 1, 9);
  EXPECT_EQ(ctl.anyGiven(quivelbogen(), {wide}), LogicValue::True);
  const FieldReference given = lineRange("Zeile", 1, 3);
  w.set("Zeile", {1, 1, 1, 2}, "2");
  EXPECT_EQ(ctl.allGiven(quivelbogen(), {given, kz42}), LogicValue::False);  // Kz42 is empty
  w.set("Kz42", {1, 1, 1, 1}, "4");
  EXPECT_EQ(ctl.allGiven(quivelbogen(), {given, kz42}), LogicValue::True);
}

TEST_F(ControllerTest, IterationOptionMakesGroupResultsUncertain) {
  // References receive just the address of the option, so it has to outlive them.
  static const AlwaysTrue option;
  w.set("Zeile", {1, 1, 1, 1}, "1");
  w.set("Zeile", {1, 1, 1, 2}, "2");
  const FieldReference withOption = FieldReferenceBuilder()
                                        .setName("Zeile").setKind(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(1)
                                        .addIndexRange(1, 2).setIterationOption(&option).build();
  ASSERT_TRUE(withOption.isRepeatable());
  // Both lines hold values, so the uncertainty comes from the option alone.
  EXPECT_EQ(ctl.allGiven(quivelbogen(), {withOption}), LogicValue::TrueEmpty);
  EXPECT_EQ(ctl.anyGiven(quivelbogen(), {withOption}), LogicValue::TrueEmpty);
  // Without the option the same data give plain results.
  EXPECT_EQ(ctl.allGiven(quivelbogen(), {lineRange("Zeile", 1, 2)}), LogicValue::True);
  EXPECT_EQ(ctl.anyGiven(quivelbogen(), {lineRange("Zeile", 1, 2)}), LogicValue::True);
  // The option counts for allGiven even when its reference yields no occurrence at all.
  const FieldReference noLines = FieldReferenceBuilder()
                                     .setName("Zeile").setKind(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(1)
                                     .addIndexRange(3, 2).setIterationOption(&option).build();
  // The range from 3 to 2 contains no line but still counts as repeatable. Without the option an
  // empty set of fields would give a plain True.
  ASSERT_TRUE(noLines.isRepeatable());
  EXPECT_EQ(ctl.allGiven(quivelbogen(), {noLines}), LogicValue::TrueEmpty);
}

TEST_F(ControllerTest, OccurrenceExistsAndRootBound) {
  EXPECT_EQ(ctl.occurrenceExists("Anmeldungssteuern", 0, 0), LogicValue::False);  // nothing stored yet
  w.set("Kz42", {1, 1, 1, 1}, "10");
  // A 0 for the index or the usb matches any value. After storing index 1 under usb -2, the pairs
  // (0, 0), (1, 0) and (0, -2) are found, while index 2 or usb 5 is not. An unknown name answers
  // False instead of throwing.
  EXPECT_EQ(ctl.occurrenceExists("Anmeldungssteuern", 0, 0), LogicValue::True);
  EXPECT_EQ(ctl.occurrenceExists("Anmeldungssteuern", 1, 0), LogicValue::True);
  EXPECT_EQ(ctl.occurrenceExists("Anmeldungssteuern", 2, 0), LogicValue::False);
  EXPECT_EQ(ctl.occurrenceExists("Anmeldungssteuern", 0, -2), LogicValue::True);
  EXPECT_EQ(ctl.occurrenceExists("Anmeldungssteuern", 0, 5), LogicValue::False);
  EXPECT_EQ(ctl.occurrenceExists("Anmeldungssteuern", 1, -2), LogicValue::True);
  EXPECT_EQ(ctl.occurrenceExists("Unbekannt", 0, 0), LogicValue::False);
  EXPECT_EQ(ctl.getMaxIndex(0), 1);
  // A value of another field under root index 2 is enough to make that root occurrence exist and
  // to raise the bound from 1 to 2.
  w.set("Strasse", {2, 1, 1}, "x");
  EXPECT_EQ(ctl.occurrenceExists("Anmeldungssteuern", 2, 0), LogicValue::True);
  // The run lists walk the root occurrences up to this bound.
  EXPECT_EQ(ctl.getMaxIndex(0), 2);
  EXPECT_EQ(ctl.getMaxIndex(0), w.model->getMaxIndexOfLevel(0));
  // The two classes use getMaxIndex(0) differently: on the controller it is the bound of the root
  // level, on the model it is the usb bound.
  EXPECT_EQ(ctl.getUsbBound(), w.model->getMaxIndex(0));
}

TEST_F(ControllerTest, ResolveIndexArgumentKeepsOrdinaryValues) {
  const FieldReference none;
  const IterationState empty;
  for (int v : {0, 1, 7, -1, -2, -5}) EXPECT_EQ(ctl.resolveIndexArgument("A", v, quivelbogen(), kz42), v);
  // An empty state and an empty reference must not disturb the result, since these negative values
  // are returned unchanged.
  EXPECT_EQ(ctl.resolveIndexArgument("A", -6, empty, none), -6);
  EXPECT_EQ(ctl.resolveIndexArgument("A", -4, empty, none), -4);
  EXPECT_EQ(ctl.resolveIndexArgument("A", -4, quivelbogen(), kz42), -4);  // no semantic template
}

TEST_F(ControllerTest, IndexLevelFlagsFollowTheDeepestRelevantOccurrence) {
  ActiveIndexSet bits;
  ctl.initIndexLevelFlags(bits);
  // Without relevant occurrences there are still three flags, all of them set.
  EXPECT_EQ(bits.size(), 3u);
  EXPECT_TRUE(bits.test(0) && bits.test(1) && bits.test(2));
  w.model->relevantOccurrences().insert(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, -2));
  ctl.initIndexLevelFlags(bits);
  // Four indexes give five flags, one more than the number of indexes. The same set is passed in
  // again and grows to the new size.
  EXPECT_EQ(bits.size(), 5u);
  // A group counts one level more than its indexes.
  w.model->relevantOccurrences().insert(
      RtInternalIdentifier("/Anmeldungssteuern/Steuerfall/Quivelbogen", {1, 1, 1, 1}, -2));
  ctl.initIndexLevelFlags(bits);
  EXPECT_EQ(bits.size(), 6u);
  EXPECT_TRUE(bits.test(5));
}

TEST_F(ControllerTest, ClipLayerToData) {
  w.set("Zeile", {1, 1, 1, 3}, "3");
  IterationLayer layer(lineRange("Zeile", 1, 9), quivelbogen());
  // The return value tells whether the layer was shortened. The last upper bound falls from 9 to
  // 3, the highest stored line, while the leading usb and the other levels stay as they were. A
  // range ending at 2 is already inside the data and yields false.
  EXPECT_TRUE(ctl.clipLayerToData(layer, false));
  EXPECT_EQ(layer.getInterval().upperBounds(), (std::vector<int>{-2, 1, 1, 1, 3}));
  IterationLayer inside(lineRange("Zeile", 1, 2), quivelbogen());
  EXPECT_FALSE(ctl.clipLayerToData(inside, false));
  IterationLayer active(lineRange("Zeile", 1, 9), quivelbogen());
  EXPECT_TRUE(ctl.clipLayerToData(active, true));
  EXPECT_EQ(active.getInterval().upperBounds(), (std::vector<int>{-2, 1, 1, 1, 3}));
}

TEST_F(ControllerTest, TimerForwardsToTheLogger) {
  w.log.traceOn = true;
  const ValidationLogger::TimeStamp start = ctl.startTimer();
  ctl.logElapsedTime("mvk_Regel", 3, start);
  ASSERT_FALSE(w.log.lines.empty());
  // The measured time differs from run to run, so only the beginning of the line is compared;
  // rfind with position 0 serves as a starts-with test.
  EXPECT_EQ(w.log.lines.back().rfind("T mvk_Regel(3): ", 0), 0u) << w.log.lines.back();
}

TEST_F(ControllerTest, ReferenceTimeIsCopiedAtConstruction) {
  EXPECT_EQ(ctl.getReferenceTime(), w.modus.referenzZeit);
  // This has to be a copy. A reference would follow the assignment below, and the last check would
  // compare with the new date.
  const boost::posix_time::ptime before = w.modus.referenzZeit;
  w.modus.referenzZeit = boost::posix_time::ptime(boost::gregorian::date(2030, 1, 1));
  EXPECT_EQ(ctl.getReferenceTime(), before);
}
