// Occurrence counts and structure tests of the rule context on the real run data model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RuntimeControllerTestDoubles.h"
#include "values/RuntimeController.h"

using namespace pellorrules_49_0;
using namespace ctl_test;

namespace {

const char* name(LogicValue v) {
  switch (static_cast<int>(v)) {
    case 0: return "True";
    case 1: return "TrueEmpty";
    case 2: return "False";
    default: return "?";
  }
}

std::string describe(const JVDRationalNumber& n) {
  std::string s = n.getRationalNumber().toString();
  if (n.isNotPresent()) s += " np";
  if (n.isEmptyPositive()) s += " ep";
  if (n.isEmptyNegative()) s += " en";
  return s;
}

struct StructureTest : ::testing::Test {
  World w;
  Controller ctl{&w.sink, w.model.get(), &w.logger, &w.modus, &w.meta};
  const IterationState s = quivelbogen();

  // A reference of Kz42 over the root occurrences first..last.
  static FieldReference rootRange(int first, int last) {
    return FieldReferenceBuilder().setName("Kz42").setKind(1).setUsb(-2).addIndexRange(first, last).addIndex(1)
        .addIndex(1).addIndex(1).build();
  }
};

}  // namespace

TEST_F(StructureTest, ExactlyOneGiven) {
  struct Case {
    const char* a;
    const char* b;
    const char* notExactlyOne;
    const char* moreThanOne;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, "TrueEmpty", "False"},
      {"1", nullptr, "False", "False"},
      {nullptr, "1", "False", "False"},
      {"1", "2", "True", "True"},
  };
  for (const Case& c : cases) {
    World fresh;
    Controller k(&fresh.sink, fresh.model.get(), &fresh.logger, &fresh.modus, &fresh.meta);
    if (c.a != nullptr) fresh.set("Kz42", {1, 1, 1, 1}, c.a);
    if (c.b != nullptr) fresh.set("Kz43", {1, 1, 1, 1}, c.b);
    const FieldGroup g{fieldRef("Kz42", 4), fieldRef("Kz43", 4)};
    EXPECT_STREQ(name(k.notExactlyOneGiven(s, g)), c.notExactlyOne);
    EXPECT_STREQ(name(k.moreThanOneGiven(s, g)), c.moreThanOne);
  }
  // Repeated lines count one by one.
  w.set("Zeile", {1, 1, 1, 1}, "1");
  EXPECT_EQ(ctl.moreThanOneGiven(s, {lineRange("Zeile", 1, 3)}), LogicValue::False);
  w.set("Zeile", {1, 1, 1, 3}, "3");
  EXPECT_EQ(ctl.moreThanOneGiven(s, {lineRange("Zeile", 1, 3)}), LogicValue::True);
  EXPECT_EQ(ctl.moreThanOneGiven(s, {}), LogicValue::False);
}

TEST_F(StructureTest, OccurrenceNumbers) {
  w.set("Kz42", {1, 1, 1, 1}, "1");
  w.set("Kz42", {3, 1, 1, 1}, "3");
  EXPECT_EQ(ctl.occurrenceNumbersConsecutive(s, {rootRange(1, 3)}), LogicValue::False);
  EXPECT_EQ(ctl.occurrenceNumbersHaveGap("Anmeldungssteuern", 0, -2, 0, 0), LogicValue::TrueEmpty);
  w.set("Kz42", {2, 1, 1, 1}, "2");
  EXPECT_EQ(ctl.occurrenceNumbersConsecutive(s, {rootRange(1, 3)}), LogicValue::TrueEmpty);
  EXPECT_EQ(ctl.occurrenceNumbersHaveGap("Anmeldungssteuern", 0, -2, 0, 0), LogicValue::False);
  EXPECT_EQ(ctl.occurrenceNumbersConsecutive(s, {rootRange(4, 5)}), LogicValue::False);  // nothing given
  EXPECT_EQ(ctl.occurrenceNumbersHaveGap("Unbekannt", 0, -2, 0, 0), LogicValue::False);
  EXPECT_EQ(ctl.occurrenceNumbersHaveGap("Anmeldungssteuern", 0, 7, 0, 0), LogicValue::False);  // no such usb
  // The highest given line; lines up to 5 could exist beyond it.
  w.set("Zeile", {1, 1, 1, 1}, "1");
  w.set("Zeile", {1, 1, 1, 3}, "3");
  EXPECT_EQ(describe(ctl.highestGivenOccurrence(s, {lineRange("Zeile", 1, 5)})), "3 ep");
  EXPECT_EQ(describe(ctl.highestGivenOccurrence(s, {lineRange("Zeile", 1, 3)})), "3");
  EXPECT_EQ(describe(ctl.countOccurrences("Anmeldungssteuern", -2)), "4 ep");  // distinct index vectors
  EXPECT_EQ(describe(ctl.countUsbBlocks()), "0 ep");
  // An occurrence that cannot exist.
  w.model->excludeInternal(RtInternalIdentifier("Kz42", {4, 1, 1, 1}, -2));
  EXPECT_EQ(ctl.occurrenceNumbersConsecutive(s, {rootRange(1, 4)}), LogicValue::False);
  EXPECT_EQ(describe(ctl.highestGivenOccurrence(s, {rootRange(1, 4)})), "0 np");
  // In a partial run the counts are unknown and the gap tests answer False.
  ctl.setActiveIndexSet(ActiveIndexSet(3, true));
  EXPECT_EQ(describe(ctl.countUsbBlocks()), "0 np");
  EXPECT_EQ(describe(ctl.countOccurrences("Anmeldungssteuern", -2)), "0 np");
  EXPECT_EQ(ctl.occurrenceNumbersHaveGap("Anmeldungssteuern", 0, -2, 0, 0), LogicValue::False);
}

TEST_F(StructureTest, UsbNumbersHaveGap) {
  w.meta.maxUsb["Kz42"] = 9;
  w.set("Kz42", {1, 1, 1, 1}, "x");
  EXPECT_EQ(ctl.usbNumbersHaveGap("Anmeldungssteuern", 0, 0, 0, 0, 0), LogicValue::False);  // no numbers given
  w.model->setValue(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, 1), "1", "1");
  w.model->setValue(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, 3), "3", "3");
  UsbMapping& mapping = w.model->getUsbMapping();
  // Usb 2 takes number 1, so the stored usb blocks 1 and 3 hold the numbers 2 and 3.
  mapping.mapUsb(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, 2));
  mapping.mapUsb(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, 1));
  mapping.mapUsb(RtInternalIdentifier("Kz42", {1, 1, 1, 1}, 3));
  EXPECT_EQ(ctl.usbNumbersHaveGap("Anmeldungssteuern", 0, 0, 0, 0, 0), LogicValue::TrueEmpty);
  EXPECT_EQ(ctl.usbNumbersHaveGap("Unbekannt", 0, 0, 0, 0, 0), LogicValue::False);
  EXPECT_TRUE(ctl.usbIndexFieldsValid());
  EXPECT_TRUE(ctl.notEvaluated.empty());
}

TEST_F(StructureTest, RowsNotAscending) {
  // Rows of the two-level field Anderes below a second root; the state's index 2 is the row.
  auto atRow = [] {
    return FieldReferenceBuilder().setName("Anderes").setKind(1).setUsb(-2).addIndex(1).addIndex(-1).build();
  };
  const FieldGroup g{atRow()};
  auto row = [](int r) { return IterationState({-2, 1, r}, ""); };
  w.set("Anderes", {1, 3}, "x");
  EXPECT_EQ(ctl.rowsNotAscending(row(1), g), LogicValue::False);
  // Row 3 holds a value while row 2 exists and is empty.
  EXPECT_EQ(ctl.rowsNotAscending(row(3), g), LogicValue::TrueEmpty);
  // Row 2 holds nothing itself.
  EXPECT_EQ(ctl.rowsNotAscending(row(2), g), LogicValue::False);
  w.set("Anderes", {1, 2}, "y");
  EXPECT_EQ(ctl.rowsNotAscending(row(3), g), LogicValue::False);
  EXPECT_TRUE(ctl.previousRowEmpty({-2, 1, 4}, g));
  EXPECT_FALSE(ctl.previousRowEmpty({-2, 1, 2}, g));
  // With debug output on, the test announces itself.
  bool announced = false;
  for (const std::string& l : w.log.lines) announced = announced || l.find("zeilenNichtAufsteigend") != std::string::npos;
  EXPECT_TRUE(announced);
}

TEST_F(StructureTest, FirstAndLastIndex) {
  w.set("Zeile", {1, 1, 1, 4}, "4");
  const FieldReference line4 = lineRange("Zeile", 4, 4);
  EXPECT_EQ(describe(ctl.getFirstIndex(s, line4)), "1");
  EXPECT_EQ(describe(ctl.getLastIndex(s, line4)), "4");
  // Without a value there is no first index; the last index is read without a state check.
  EXPECT_EQ(describe(ctl.getFirstIndex(s, lineRange("Zeile", 2, 2))), "0 np");
  EXPECT_EQ(describe(ctl.getLastIndex(s, lineRange("Zeile", 2, 2))), "2");
}

TEST_F(StructureTest, OccurrenceMissing) {
  w.set("Kz42", {1, 1, 1, 1}, "1");
  const FieldReference none;
  EXPECT_EQ(ctl.occurrenceMissing("Anmeldungssteuern", 0, 0, none), LogicValue::False);  // it is there
  EXPECT_EQ(ctl.occurrenceMissing("Anmeldungssteuern", 1, 0, none), LogicValue::False);
  // A root occurrence that the data lack but that may exist.
  EXPECT_EQ(ctl.occurrenceMissing("Anmeldungssteuern", 2, 0, none), LogicValue::TrueEmpty);
  EXPECT_EQ(ctl.occurrenceMissing("Nie", 0, 0, none), LogicValue::TrueEmpty);
  // Unless the formal check left it out.
  w.model->excludeInternal(RtInternalIdentifier("/Nie", {0}, 0));
  EXPECT_EQ(ctl.occurrenceMissing("Nie", 0, 0, none), LogicValue::False);
  ctl.setActiveIndexSet(ActiveIndexSet(3, true));
  EXPECT_EQ(ctl.occurrenceMissing("Anmeldungssteuern", 2, 0, none), LogicValue::False);
}
