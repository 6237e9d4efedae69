// Value-list and row tests of the rule context on the real run data model, and the
// repetition-uniqueness cache behind the row test.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/RuntimeControllerTestDoubles.h"
#include "formats/Fehlerschluessel.h"
#include "values/RepetitionNotUniqueErrorCache.h"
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

TextSet texts(std::initializer_list<const char*> values) {
  TextSet s;
  for (const char* v : values) s.insert(JVDString(v, false, false));
  return s;
}

// Text fields T and U and the unsigned number field Zeile, each with repeated lines.
struct ListsTest : ::testing::Test {
  World w;
  Controller ctl{&w.sink, w.model.get(), &w.logger, &w.modus, &w.meta};
  const IterationState s = quivelbogen();

  ListsTest() {
    w.meta.fieldPaths["T"] = "/Anmeldungssteuern/Steuerfall/Quivelbogen/T";
    w.meta.fieldPaths["U"] = "/Anmeldungssteuern/Steuerfall/Quivelbogen/U";
  }

  // value: a text to store, nullptr for an empty occurrence, "#absent" for one that cannot exist.
  void line(const std::string& field, int n, const char* value) {
    const RtInternalIdentifier id(field, {1, 1, 1, n}, -2);
    if (value == nullptr) return;
    if (std::string(value) == "#absent")
      w.model->excludeInternal(id);
    else
      w.model->setValue(id, value, value);
  }
};

}  // namespace

TEST_F(ListsTest, NotOneOfAndOneOf) {
  const TextSet set = texts({"12", "44", "19"});
  struct Case {
    const char* value;
    const char* notOneOf;
    const char* oneOf;
  };
  const std::vector<Case> cases = {
      {"12", "False", "True"}, {"30", "True", "False"}, {nullptr, "False", "False"}, {"#absent", "False", "False"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "empty" : c.value);
    World fresh;
    Controller k(&fresh.sink, fresh.model.get(), &fresh.logger, &fresh.modus, &fresh.meta);
    const RtInternalIdentifier id("Kz42", {1, 1, 1, 1}, -2);
    if (c.value != nullptr && std::string(c.value) == "#absent") fresh.model->excludeInternal(id);
    else if (c.value != nullptr) fresh.model->setValue(id, c.value, c.value);
    EXPECT_STREQ(name(k.notOneOf(s, fieldRef("Kz42", 4), set)), c.notOneOf);
    EXPECT_STREQ(name(k.oneOf(s, fieldRef("Kz42", 4), set)), c.oneOf);
  }
  // Elements that are themselves empty or not present (not written by rules with literals).
  w.set("Kz42", {1, 1, 1, 1}, "30");
  TextSet odd = set;
  odd.insert(JVDString("", true, false));
  EXPECT_EQ(ctl.notOneOf(s, fieldRef("Kz42", 4), odd), LogicValue::TrueEmpty);
  TextSet missing = set;
  missing.insert(JVDString("", false, true));
  EXPECT_EQ(ctl.notOneOf(s, fieldRef("Kz42", 4), missing), LogicValue::False);
}

TEST_F(ListsTest, NumberListsCompareByValue) {
  const NumberSet set = ctl.toNumberSet(texts({"12", "44", "19"}), true);
  EXPECT_TRUE(ctl.toNumberSet(texts({"12"}), false).empty());
  w.set("Kz42", {1, 1, 1, 1}, "12,0");
  EXPECT_EQ(ctl.numberNotOneOf(s, fieldRef("Kz42", 4), set), LogicValue::False);
  EXPECT_EQ(ctl.numberOneOf(s, fieldRef("Kz42", 4), set), LogicValue::True);
  w.set("Kz43", {1, 1, 1, 1}, "13");
  EXPECT_EQ(ctl.numberNotOneOf(s, fieldRef("Kz43", 4), set), LogicValue::True);
  EXPECT_EQ(ctl.numberOneOf(s, fieldRef("Kz43", 4), set), LogicValue::False);
  // An empty element is not compared but makes the answer uncertain; a missing one decides.
  NumberSet withEmpty = set;
  withEmpty.insert(JVDRationalNumber::EMPTY);
  EXPECT_EQ(ctl.numberNotOneOf(s, fieldRef("Kz43", 4), withEmpty), LogicValue::TrueEmpty);
  NumberSet withMissing = set;
  withMissing.insert(JVDRationalNumber::NOT_PRESENT);
  EXPECT_EQ(ctl.numberNotOneOf(s, fieldRef("Kz43", 4), withMissing), LogicValue::False);
  // An empty field answers False either way.
  EXPECT_EQ(ctl.numberNotOneOf(s, fieldRef("Zeile", 4), set), LogicValue::False);
  EXPECT_EQ(ctl.numberOneOf(s, fieldRef("Zeile", 4), set), LogicValue::False);
}

TEST_F(ListsTest, NumberSetsStayOrderedWithInvalidNumbers) {
  NumberSet set;
  for (const char* t : {"5", "99999999999999999999", "-3", "88888888888888888888", "5,0"})
    set.insert(JVDRationalNumber(t));
  // The invalid values are equivalent to each other and order after every valid one.
  ASSERT_EQ(set.size(), 3u);
  EXPECT_TRUE(set.rbegin()->getRationalNumber().isInvalid());
  EXPECT_EQ(set.begin()->getRationalNumber(), RationalNumber(-3));
  // An invalid field value is one of nothing.
  w.set("Kz42", {1, 1, 1, 1}, "99999999999999999999");
  EXPECT_EQ(ctl.numberOneOf(s, fieldRef("Kz42", 4), set), LogicValue::False);
  EXPECT_EQ(ctl.numberNotOneOf(s, fieldRef("Kz42", 4), set), LogicValue::True);
}

TEST_F(ListsTest, DuplicateValues) {
  line("Zeile", 1, "1");
  line("Zeile", 2, "2");
  line("Zeile", 3, "1,0");
  EXPECT_EQ(ctl.hasDuplicateValues(s, {lineRange("Zeile", 1, 3)}), LogicValue::True);
  EXPECT_EQ(ctl.hasDuplicateValues(s, {lineRange("Zeile", 1, 2)}), LogicValue::False);
  line("T", 1, "1");
  line("T", 2, "2");
  line("T", 4, "1,0");  // line 3 is empty
  EXPECT_EQ(ctl.hasDuplicateValues(s, {lineRange("T", 1, 4)}), LogicValue::False);  // texts differ
  line("T", 5, "2");
  EXPECT_EQ(ctl.hasDuplicateValues(s, {lineRange("T", 1, 5)}), LogicValue::True);
  EXPECT_EQ(ctl.hasDuplicateValues(s, {}), LogicValue::False);
}

TEST_F(ListsTest, GroupValuesAgainstSetsAndGroups) {
  line("T", 1, "A");
  line("T", 2, "B");
  line("U", 1, "A");
  line("U", 2, "B");
  line("U", 3, "C");
  const FieldReference t = lineRange("T", 1, 2);
  const FieldReference u = lineRange("U", 1, 3);
  EXPECT_EQ(ctl.allValuesIn(s, {t}, texts({"A", "B"})), LogicValue::True);
  EXPECT_EQ(ctl.allValuesIn(s, {t}, texts({"A"})), LogicValue::False);
  EXPECT_EQ(ctl.allValuesIn(s, {}, texts({"A"})), LogicValue::True);
  EXPECT_EQ(ctl.anyValueIn(s, {t}, texts({"B", "X"})), LogicValue::True);
  EXPECT_EQ(ctl.anyValueIn(s, {t}, texts({"X"})), LogicValue::False);
  EXPECT_EQ(ctl.anyValueIn(s, {t}, texts({})), LogicValue::False);
  EXPECT_EQ(ctl.anyValueNotIn(s, {t}, texts({"A"})), LogicValue::True);
  EXPECT_EQ(ctl.anyValueNotIn(s, {t}, texts({"A", "B"})), LogicValue::False);
  // Against a second group.
  EXPECT_EQ(ctl.allValuesInGroup(s, {t}, {u}), LogicValue::True);
  EXPECT_EQ(ctl.allValuesInGroup(s, {u}, {t}), LogicValue::False);
  EXPECT_EQ(ctl.anyValueInGroup(s, {u}, {t}), LogicValue::True);
  EXPECT_EQ(ctl.anyValueNotInGroup(s, {u}, {t}), LogicValue::True);
  EXPECT_EQ(ctl.anyValueNotInGroup(s, {t}, {u}), LogicValue::False);
  // An empty occurrence of the tested group makes allValuesIn uncertain.
  EXPECT_EQ(ctl.allValuesIn(s, {lineRange("T", 1, 3)}, texts({"A", "B"})), LogicValue::TrueEmpty);
  // An empty occurrence of the collected group makes the strict collection uncertain.
  line("U", 5, "D");  // line 4 of U is empty
  EXPECT_EQ(ctl.allValuesInGroup(s, {t}, {lineRange("U", 1, 5)}), LogicValue::TrueEmpty);
  EXPECT_EQ(ctl.anyValueNotInGroup(s, {lineRange("U", 1, 5)}, {t}), LogicValue::True);
  EXPECT_EQ(ctl.anyValueNotInGroup(s, {lineRange("U", 1, 5)}, {lineRange("T", 1, 3)}), LogicValue::TrueEmpty);
  // An occurrence of the collected group that cannot exist makes the strict tests fail.
  line("U", 4, "#absent");
  EXPECT_EQ(ctl.allValuesInGroup(s, {t}, {lineRange("U", 1, 5)}), LogicValue::False);
  EXPECT_EQ(ctl.anyValueNotInGroup(s, {lineRange("T", 1, 3)}, {lineRange("U", 1, 5)}), LogicValue::False);
  EXPECT_EQ(ctl.anyValueInGroup(s, {t}, {lineRange("U", 1, 5)}), LogicValue::True);
  // A tested group without any value has no value outside the other.
  EXPECT_EQ(ctl.anyValueNotInGroup(s, {lineRange("T", 7, 8)}, {u}), LogicValue::False);
}

TEST_F(ListsTest, NumberGroupsCompareByValue) {
  line("Zeile", 1, "5");
  w.set("Kz42", {1, 1, 1, 1}, "5,00");
  EXPECT_EQ(ctl.allValuesIn(s, {fieldRef("Kz42", 4)}, texts({"5"})), LogicValue::True);
  EXPECT_EQ(ctl.anyValueInGroup(s, {fieldRef("Kz42", 4)}, {lineRange("Zeile", 1, 1)}), LogicValue::True);
}

TEST_F(ListsTest, PredefinedTypes) {
  w.meta.fieldPaths["Iban"] = "/Anmeldungssteuern/Steuerfall/Quivelbogen/Iban";
  const FieldReference iban = fieldRef("Iban", 4);
  EXPECT_EQ(ctl.isValidPredefined(s, iban, feldtypname::IBAN), LogicValue::False);  // empty
  EXPECT_EQ(ctl.isInvalidPredefined(s, iban, feldtypname::IBAN), LogicValue::False);
  w.set("Iban", {1, 1, 1, 1}, "DE89370400440532013000");
  EXPECT_EQ(ctl.isValidPredefined(s, iban, feldtypname::IBAN), LogicValue::True);
  EXPECT_EQ(ctl.isInvalidPredefined(s, iban, feldtypname::IBAN), LogicValue::False);
  World other;
  Controller k(&other.sink, other.model.get(), &other.logger, &other.modus, &other.meta);
  other.meta.fieldPaths["Iban"] = w.meta.fieldPaths["Iban"];
  other.set("Iban", {1, 1, 1, 1}, "DE89370400440532013001");
  EXPECT_EQ(k.isValidPredefined(s, iban, feldtypname::IBAN), LogicValue::False);
  EXPECT_EQ(k.isInvalidPredefined(s, iban, feldtypname::IBAN), LogicValue::True);
  // An unknown type name is an error of the rule, reported as such.
  EXPECT_THROW(k.isValidPredefined(s, iban, "KeinTyp"), std::runtime_error);
}

TEST_F(ListsTest, ValueInCategoriesWithoutAnswer) {
  w.set("Kz42", {1, 1, 1, 1}, "A");
  const std::vector<JVDString> categories{JVDString("K1", false, false)};
  EXPECT_EQ(ctl.valueInCategories(s, {fieldRef("Kz42", 4)}, {JVDString::EMPTY}), LogicValue::False);
  EXPECT_EQ(ctl.valueInCategories(s, {fieldRef("Kz43", 4)}, categories), LogicValue::False);  // empty field
  EXPECT_EQ(ctl.valueInCategories(s, {fieldRef("Kz42", 4)}, categories), LogicValue::False);  // no text format
}

TEST(RuntimeControllerRows, RowsEqual) {
  World w;
  Controller ctl(&w.sink, w.model.get(), &w.logger, &w.modus, &w.meta);
  using Cell = std::pair<std::string, bool>;
  using NumberCell = std::pair<JVDRationalNumber, bool>;
  const Cell a{"A", true}, b{"B", true}, absent{"", false};
  const NumberCell one{JVDRationalNumber("1"), true}, oneZero{JVDRationalNumber("1,0"), true},
      two{JVDRationalNumber("2"), true}, noNumber{JVDRationalNumber::EMPTY, false};
  struct Case {
    ValueRow x, y;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {{{a, absent}, {}}, {{a, absent}, {}}, "TrueEmpty"},
      {{{a}, {one}}, {{a}, {oneZero}}, "True"},
      {{{absent, absent}, {}}, {{absent, absent}, {}}, "False"},
      {{{a}, {one}}, {{a}, {two}}, "False"},
      {{{a}, {}}, {{b}, {}}, "False"},
      {{{a, absent}, {}}, {{a, b}, {}}, "False"},
      {{{a}, {noNumber}}, {{a}, {noNumber}}, "TrueEmpty"},
      {{{}, {}}, {{a}, {}}, "False"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(name(ctl.rowsEqual(cases[i].x, cases[i].y)), cases[i].expected);
  }
}

TEST(RepetitionNotUniqueErrorCache, PairsAndClear) {
  RepetitionNotUniqueErrorCache cache;
  EXPECT_FALSE(cache.built);
  EXPECT_FALSE(cache.contains({1, 2}));
  cache.add({1, 2}, {1, 5});
  EXPECT_TRUE(cache.contains({1, 2}));
  EXPECT_TRUE(cache.contains({1, 5}));
  EXPECT_FALSE(cache.contains({1, 3}));
  using Set = RepetitionNotUniqueErrorCache::TupleSet;
  EXPECT_EQ(cache.getEqualRows().at({1, 2}), (Set{{1, 2}, {1, 5}}));
  cache.add({1, 2}, {1, 5});  // again: nothing changes
  cache.add({1, 2}, {1, 7});
  EXPECT_EQ(cache.getEqualRows().size(), 3u);
  EXPECT_EQ(cache.getEqualRows().at({1, 2}), (Set{{1, 2}, {1, 5}, {1, 7}}));
  cache.built = true;
  cache.clear();
  EXPECT_FALSE(cache.built);
  EXPECT_TRUE(cache.getEqualRows().empty());
}

TEST_F(ListsTest, RowNotUnique) {
  // Rows of (T, Zeile): 1 (A, 5), 2 (B, 5), 3 (A, 5,0), 4 (A, empty), 5 (A, empty), 6 (empty, empty),
  // 7 (empty, empty): rows 6 and 7 hold nothing and are left out.
  const char* t[] = {"A", "B", "A", "A", "A", nullptr, nullptr};
  const char* z[] = {"5", "5", "5,0", nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < 7; ++i) {
    line("T", i + 1, t[i]);
    line("Zeile", i + 1, z[i]);
  }
  line("Kz42", 7, "x");  // makes line 7 the last line of the data
  auto atLine = [](const std::string& field) {
    return FieldReferenceBuilder().setName(field).setKind(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(1)
        .addIndex(-1).build();
  };
  const FieldGroup group{atLine("T"), atLine("Zeile")};
  RepetitionNotUniqueErrorCache cache;
  auto test = [&](int row) {
    return name(ctl.rowNotUnique(IterationState({-2, 1, 1, 1, row}, ""), group, {}, cache, 0));
  };
  EXPECT_STREQ(test(1), "True");
  EXPECT_TRUE(cache.built);
  EXPECT_STREQ(test(2), "False");
  EXPECT_STREQ(test(3), "True");
  EXPECT_STREQ(test(4), "True");  // equal to row 5 with both numbers absent
  EXPECT_STREQ(test(5), "True");
  EXPECT_STREQ(test(6), "False");
  EXPECT_EQ(cache.getEqualRows().at({-2, 1, 1, 1, 1}).size(), 2u);
  // The built cache answers later tests from its first pass.
  line("T", 2, nullptr);
  w.set("T", {1, 1, 1, 2}, "A");
  EXPECT_STREQ(test(2), "False");
  cache.clear();
  EXPECT_STREQ(test(2), "True");
}
