// Aggregates of the rule context on the real run data model: how empty, missing and impossible
// occurrences show in the flags of sums, maxima, minima, first values and counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RuntimeControllerTestDoubles.h"
#include "values/Combiner.h"
#include "values/RuntimeController.h"

using namespace pellorrules_49_0;
using namespace ctl_test;

namespace {

// "value[ np][ ep][ en][ nv]"
std::string describe(const JVDRationalNumber& n) {
  std::string s = n.getRationalNumber().toString();
  if (n.isNotPresent()) s += " np";
  if (n.isEmptyPositive()) s += " ep";
  if (n.isEmptyNegative()) s += " en";
  if (!n.hasValue()) s += " nv";
  return s;
}

struct AlwaysTrue : IOccurrenceCondition {
  bool test(const IterationState&) const override { return true; }
};

// Three unsigned breakdown fields B1 to B3, three sign-admitting ones V1 to V3, and the repeated
// line field Zeile of the shared world.
struct AggregateWorld {
  World w;
  Controller ctl{&w.sink, w.model.get(), &w.logger, &w.modus, &w.meta};

  AggregateWorld() {
    for (const char* n : {"B1", "B2", "B3", "V1", "V2", "V3", "T1", "T2"})
      w.meta.fieldPaths[n] = std::string("/Anmeldungssteuern/Steuerfall/Quivelbogen/") + n;
    for (const char* n : {"B1", "B2", "B3"}) w.meta.formats[n] = &w.unsignedNumber;
    for (const char* n : {"V1", "V2", "V3"}) w.meta.formats[n] = &w.signedNumber;
    w.meta.formats["D1"] = &w.date;
  }

  // value: a text to store, nullptr for an empty occurrence, "#absent" for one the formal check
  // left out (it cannot exist).
  void put(const std::string& name, const char* value) {
    const RtInternalIdentifier id(name, {1, 1, 1, 1}, -2);
    if (value == nullptr) return;
    if (std::string(value) == "#absent")
      w.model->excludeInternal(id);
    else
      w.model->setValue(id, value, value);
  }

  FieldGroup fields(const std::vector<std::string>& names) {
    FieldGroup g;
    for (const auto& n : names) g.push_back(fieldRef(n, 4));
    return g;
  }
};

struct Case {
  const char* what;
  std::vector<const char*> values;  // of the first fields of the family, in order
  bool signedFields;
  const char* sum;
  const char* max;
  const char* min;
  const char* first;
  const char* different;
  const char* given;
};

}  // namespace

TEST(RuntimeControllerAggregates, EmptyFlagRulesOverThreeBreakdownFields) {
  const std::vector<Case> cases = {
      {"two given, one empty", {"10", "5", nullptr}, false, "15 ep", "10 ep", "5 en", "10", "2 ep", "2 ep"},
      {"same, signed fields", {"10", "5", nullptr}, true, "15 ep en", "10 ep", "5 en", "10", "2 ep", "2 ep"},
      {"all empty", {nullptr, nullptr, nullptr}, false, "0 ep en", "0 ep en", "0 ep en", "0 ep en", "0 ep",
       "0 ep"},
      {"all given", {"1", "2", "3"}, false, "6", "3", "1", "1", "3", "3"},
      {"given zero is a value", {"0", "5", "7"}, false, "12", "7", "0", "0", "3", "3"},
      {"first empty, then 7", {nullptr, "7", "7"}, false, "14 ep", "7 ep", "7 en", "7 en", "1 ep", "2 ep"},
      {"7, then empty", {"7", nullptr, nullptr}, false, "7 ep", "7 ep", "7 en", "7", "1 ep", "1 ep"},
      {"one cannot exist", {"10", "#absent", "5"}, false, "0 np", "0 np", "0 np", "0 np", "0 np", "0 np"},
      {"decimal values", {"1,5", "2,25", nullptr}, false, "15/4 ep", "9/4 ep", "3/2 en", "3/2", "2 ep",
       "2 ep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AggregateWorld a;
    const char* prefix = c.signedFields ? "V" : "B";
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      names.push_back(prefix + std::to_string(i + 1));
      a.put(names.back(), c.values[i]);
    }
    const FieldGroup g = a.fields(names);
    const IterationState s = quivelbogen();
    EXPECT_EQ(describe(a.ctl.sum(s, g)), c.sum);
    EXPECT_EQ(describe(a.ctl.maxNumber(s, g)), c.max);
    EXPECT_EQ(describe(a.ctl.minNumber(s, g)), c.min);
    EXPECT_EQ(describe(a.ctl.firstNumber(s, g)), c.first);
    EXPECT_EQ(describe(a.ctl.numberOfDifferentNumbers(s, g)), c.different);
    EXPECT_EQ(describe(a.ctl.countGiven(s, g)), c.given);
  }
}

TEST(RuntimeControllerAggregates, EmptyGroup) {
  AggregateWorld a;
  const IterationState s = quivelbogen();
  EXPECT_EQ(describe(a.ctl.sum(s, {})), "0");
  EXPECT_EQ(describe(a.ctl.countGiven(s, {})), "0");
  EXPECT_EQ(describe(a.ctl.countEqualText("x", s, {})), "0");
  EXPECT_EQ(describe(a.ctl.sumOfProducts(s, {})), "0");
  EXPECT_FALSE(a.ctl.firstDate(s, {}).hasValue());
  EXPECT_TRUE(a.ctl.firstString(s, {}).isEmpty());
}

TEST(RuntimeControllerAggregates, RepeatedLinesAndRangesBeyondTheData) {
  AggregateWorld a;
  a.w.set("Zeile", {1, 1, 1, 1}, "4");
  a.w.set("Zeile", {1, 1, 1, 3}, "6");
  const IterationState s = quivelbogen();
  // Line 2 exists in the box but is empty.
  EXPECT_EQ(describe(a.ctl.sum(s, {lineRange("Zeile", 1, 3)})), "10 ep");
  // A declared range longer than the data is cut to it and marks an empty occurrence.
  EXPECT_EQ(describe(a.ctl.sum(s, {lineRange("Zeile", 1, 9)})), "10 ep");
  EXPECT_EQ(describe(a.ctl.sum(s, {lineRange("Zeile", 1, 1)})), "4");
  EXPECT_EQ(describe(a.ctl.countGiven(s, {lineRange("Zeile", 1, 3)})), "2 ep");
  EXPECT_EQ(describe(a.ctl.countEqualText("6", s, {lineRange("Zeile", 1, 3)})), "1 ep");
  EXPECT_EQ(describe(a.ctl.countEqualNumber(JVDRationalNumber("4,0"), s, {lineRange("Zeile", 1, 1)})), "1");
  EXPECT_EQ(describe(a.ctl.maxNumber(s, {lineRange("Zeile", 1, 3)})), "6 ep");
  // Each line times itself: 16 + 0 + 36; the empty unsigned line may only raise the sum.
  EXPECT_EQ(describe(a.ctl.sumOfProducts(s, {lineRange("Zeile", 1, 3)})), "52 ep");
  EXPECT_EQ(describe(a.ctl.sumOfProducts(s, {lineRange("Zeile", 1, 1)})), "16");
}

TEST(RuntimeControllerAggregates, IterationOptionMarksBothDirections) {
  static const AlwaysTrue option;
  AggregateWorld a;
  a.w.set("Zeile", {1, 1, 1, 1}, "4");
  const FieldReference withOption = FieldReferenceBuilder()
                                        .setName("Zeile").setKind(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(1)
                                        .addIndexRange(1, 1).setIterationOption(&option).build();
  const IterationState s = quivelbogen();
  EXPECT_EQ(describe(a.ctl.sum(s, {withOption})), "4 ep en");
  EXPECT_EQ(describe(a.ctl.countGiven(s, {withOption})), "1 ep en");
  EXPECT_EQ(describe(a.ctl.countEqualText("4", s, {withOption})), "1 ep en");
  EXPECT_EQ(describe(a.ctl.numberOfDifferentNumbers(s, {withOption})), "1 ep en");
}

TEST(RuntimeControllerAggregates, InvalidNumberMakesTheSumInvalid) {
  AggregateWorld a;
  a.put("B1", "99999999999999999999");  // does not fit 64 bits
  a.put("B2", "5");
  const FieldGroup g = a.fields({"B1", "B2"});
  const JVDRationalNumber total = a.ctl.sum(quivelbogen(), g);
  EXPECT_TRUE(total.getRationalNumber().isInvalid());
  const int op = 3;
  EXPECT_EQ(a.ctl.compareNumbers(op, total, JVDRationalNumber("5")), LogicValue::False);
  // Sets keyed by number stay ordered with invalid values in them.
  EXPECT_EQ(describe(a.ctl.numberOfDifferentNumbers(quivelbogen(), g)), "2");
}

TEST(RuntimeControllerAggregates, PartialRunThatDeniesTheFields) {
  AggregateWorld a;
  a.put("B1", "10");
  a.w.model->setRestrictedToRelevant();  // nothing selected: no occurrence can exist
  const FieldGroup g = a.fields({"B1", "B2"});
  EXPECT_EQ(describe(a.ctl.sum(quivelbogen(), g)), "0 np");
  EXPECT_EQ(describe(a.ctl.countGiven(quivelbogen(), g)), "0 np");
  EXPECT_TRUE(a.ctl.maxDate(quivelbogen(), {fieldRef("D1", 4)}).isNotPresent());
  EXPECT_TRUE(a.ctl.firstString(quivelbogen(), g).isNotPresent());
}

TEST(RuntimeControllerAggregates, Texts) {
  AggregateWorld a;
  a.put("T1", "A");
  a.w.set("T2", {1, 1, 1, 1}, "B");
  a.w.set("T1", {1, 1, 1, 2}, "A");
  // A, B, A and an empty occurrence (line 2 of T2).
  const FieldGroup g{lineRange("T1", 1, 2), lineRange("T2", 1, 2)};
  EXPECT_EQ(describe(a.ctl.numberOfDifferentStrings(quivelbogen(), g)), "2 ep");
  EXPECT_EQ(describe(a.ctl.countEqualText("A", quivelbogen(), g)), "2 ep");
  const FieldGroup emptyFirst = a.fields({"T3", "T1"});
  a.w.meta.fieldPaths["T3"] = "/Anmeldungssteuern/Steuerfall/Quivelbogen/T3";
  const JVDString first = a.ctl.firstString(quivelbogen(), emptyFirst);
  EXPECT_EQ(first.getText(), "A");
  EXPECT_FALSE(first.isEmpty() || first.isNotPresent());
}

TEST(RuntimeControllerAggregates, Dates) {
  AggregateWorld a;
  a.w.set("Datum", {1, 1, 1, 1}, "20240315");
  const FieldReference datum = fieldRef("Datum", 4);
  a.w.meta.fieldPaths["D1"] = "/Anmeldungssteuern/Steuerfall/Quivelbogen/D1";
  a.w.set("D1", {1, 1, 1, 1}, "20230101");
  const FieldReference d1 = fieldRef("D1", 4);
  const FieldReference d2 = fieldRef("D2", 4);  // unknown field: empty, no date format
  const IterationState s = quivelbogen();
  using boost::gregorian::date;
  using boost::posix_time::ptime;
  EXPECT_EQ(a.ctl.maxDate(s, {datum, d1}).getTime(), ptime(date(2024, 3, 15)));
  EXPECT_EQ(a.ctl.minDate(s, {datum, d1}).getTime(), ptime(date(2023, 1, 1)));
  EXPECT_FALSE(a.ctl.maxDate(s, {datum, d1}).isEmpty());
  EXPECT_EQ(a.ctl.firstDate(s, {datum, d1}).getTime(), ptime(date(2024, 3, 15)));
  EXPECT_EQ(describe(a.ctl.numberOfDifferentDates(s, {datum, d1, datum})), "2");

  // An empty date occurrence: the extremes carry the empty flag.
  AggregateWorld b;
  b.w.set("Datum", {1, 1, 1, 1}, "20240315");
  b.w.set("Datum", {1, 1, 1, 3}, "20240101");
  const FieldReference lines = lineRange("Datum", 1, 3);
  const JVDDate latest = b.ctl.maxDate(s, {lines});
  EXPECT_EQ(latest.getTime(), ptime(date(2024, 3, 15)));
  EXPECT_TRUE(latest.isEmpty());
  EXPECT_EQ(describe(b.ctl.numberOfDifferentDates(s, {lines})), "2 ep");
  // The first dated value wins; the empty line before it marks the result empty.
  AggregateWorld c;
  c.w.set("Datum", {1, 1, 1, 2}, "20240101");
  c.w.set("Datum", {1, 1, 1, 3}, "20250101");
  const JVDDate first = c.ctl.firstDate(s, {lineRange("Datum", 1, 3)});
  EXPECT_EQ(first.getTime(), ptime(date(2024, 1, 1)));
  EXPECT_TRUE(first.isEmpty());
}

TEST(RuntimeControllerAggregates, GivenValues) {
  AggregateWorld a;
  NumberSet numbers{JVDRationalNumber("3"), JVDRationalNumber("-2"), JVDRationalNumber("7,5")};
  EXPECT_EQ(describe(a.ctl.maxOfNumbers(numbers)), "15/2");
  EXPECT_EQ(describe(a.ctl.minOfNumbers(numbers)), "-2");
  EXPECT_EQ(describe(a.ctl.maxOfNumbers({})), "0");
  using boost::gregorian::date;
  using boost::posix_time::ptime;
  const std::vector<JVDDate> dates{JVDDate(ptime(date(2024, 5, 1)), false, false), JVDDate::NO_DATE,
                                   JVDDate(ptime(date(2023, 5, 1)), false, false)};
  EXPECT_EQ(a.ctl.maxOfDates(dates).getTime(), ptime(date(2024, 5, 1)));
  EXPECT_EQ(a.ctl.minOfDates(dates).getTime(), ptime(date(2023, 5, 1)));
  EXPECT_TRUE(a.ctl.maxOfDates({JVDDate(ptime(date(2024, 5, 1)), false, false), JVDDate::NOT_PRESENT})
                  .isNotPresent());
}

TEST(RuntimeControllerAggregates, CombinerRulesInIsolation) {
  // The sum combiner: an empty summand lowers the sum only for sign-admitting number formats.
  World w;
  NumberCombiner::SummeCombiner sum;
  sum.add(JVDRationalNumber("10"), &w.unsignedNumber, true);
  sum.add(JVDRationalNumber::EMPTY, &w.unsignedNumber, true);
  EXPECT_EQ(describe(sum.result(false)), "10 ep");
  NumberCombiner::SummeCombiner noFormat;
  noFormat.add(JVDRationalNumber::EMPTY, nullptr, true);
  noFormat.add(JVDRationalNumber("2"), nullptr, true);
  EXPECT_EQ(describe(noFormat.result(false)), "2 ep en");
  // Without the empty check a flagged zero is combined, flags and all.
  NumberCombiner::SummeCombiner unchecked;
  unchecked.add(JVDRationalNumber::EMPTY, nullptr, false);
  EXPECT_EQ(describe(unchecked.result(false)), "0 ep en");
  EXPECT_TRUE(unchecked.neutralResult().isNotPresent());
  // Number-of-different-values over a not-present element.
  NumberOfDifferentValuesCombiner<JVDString> texts;
  texts.add(JVDString("A", false, true), nullptr, true);
  texts.add(JVDString("A", false, false), nullptr, true);
  EXPECT_EQ(describe(texts.result(false)), "1 np");
}

TEST(RuntimeControllerAggregates, PartialRunWithAnIrrelevantFieldOverUsbBlocks) {
  AggregateWorld a;
  a.put("B1", "10");
  // A reference over usb blocks 1 to 3: the data hold none of them, so level 0 is cut.
  const FieldReference blocks = FieldReferenceBuilder().setName("B1").setKind(1).setUsbRange(1, 3).addIndex(1)
                                    .addIndex(1).addIndex(1).addIndex(1).build();
  ASSERT_TRUE(blocks.isRepeatable());
  const IterationState s = quivelbogen();
  // A full run takes every field: the cut marks an empty occurrence.
  EXPECT_EQ(describe(a.ctl.sum(s, {blocks})), "0 ep en");
  // A partial run in which the field is not relevant has no answer.
  a.ctl.setActiveIndexSet(ActiveIndexSet(3, true));
  EXPECT_EQ(describe(a.ctl.sum(s, {blocks})), "0 np");
}

TEST(RuntimeControllerAggregates, BoundFieldsOfMixedFormatsAnswerAsUnbound) {
  // A sum over references read once per run: an empty field that admits a sign marks the sum as
  // possibly lower wherever it stands among empty fields that do not, as the walk over unbound
  // references answers.
  struct MixedCase {
    std::vector<std::string> names;
    const char* sum;
  };
  const std::vector<MixedCase> cases = {
      {{"B1", "V1", "B2"}, "5 ep en"},
      {{"B1", "B3", "V1", "B2"}, "5 ep en"},
      {{"V1", "B1", "V2"}, "5 ep en"},
      {{"B1", "B3", "B2"}, "5 ep"},
      {{"B1", "B3", "V2"}, "5 ep"},
  };
  for (const MixedCase& c : cases) {
    AggregateWorld a;
    a.put("B2", "5");
    a.put("V2", "5");
    FieldGroup bound = a.fields(c.names);
    for (FieldReference& r : bound) r.bindFixedOccurrence(reserveFixedSlots(1));
    const IterationState s = quivelbogen();
    std::string what;
    for (const std::string& n : c.names) what += n + " ";
    EXPECT_EQ(describe(a.ctl.sum(s, bound)), c.sum) << what;
    EXPECT_EQ(describe(a.ctl.sum(s, a.fields(c.names))), c.sum) << what;
  }
}
