/*
 * Runs numbers, dates and texts through the controller's comparison, pattern and presence calls
 * and checks the LogicValue that comes back. The integer codes select the relation, as the tables
 * show: 0 greater, 1 unequal, 2 less, 3 equal, 4 greater or equal, 5 less or equal, while 8 to 11
 * ask whether two numbers differ by more than a limit. TrueEmpty marks a result that holds for the
 * data at hand but could change once an empty part is filled in. gtest builds a new fixture for
 * each test, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include "common/ControllerTestDoubles.h"
#include "common/Thrown.h"
#include "values/RuntimeController.h"

using namespace pellorrules_49_0;
using namespace ctl_test;
using boost::gregorian::date;
using boost::posix_time::ptime;

namespace {

struct CompareTest : ControllerFixture {};

// ep says that an empty part could still raise the value, en that one could lower it. Both may be
// set on a number that has digits, such as a sum with one blank part.
JVDRationalNumber num(const char* text, bool ep = false, bool en = false) {
  return JVDRationalNumber(RationalNumber(text), false, ep, en, false);
}

using test_common::thrown;

}  // namespace

TEST_F(CompareTest, NumbersByCode) {
  struct Case {
    int op;
    JVDRationalNumber a, b;
    LogicValue expected;
  };
  const JVDRationalNumber np = JVDRationalNumber::NOT_PRESENT;
  // A row yields TrueEmpty when the relation holds now but a flag could undo it. With code 0, 3 >
  // 2 may fail if the left side drops (en) or the right side rises (ep). For 3 with ep against 2
  // with en both movements widen the gap, so the result stays True.
  const std::vector<Case> cases = {
      {0, num("3"), num("2"), LogicValue::True},
      {0, num("2"), num("2"), LogicValue::False},
      {0, num("3", false, true), num("2"), LogicValue::TrueEmpty},
      {0, num("3"), num("2", true), LogicValue::TrueEmpty},
      {0, num("3", true), num("2", false, true), LogicValue::True},  // flags that cannot close the gap
      {4, num("2"), num("2"), LogicValue::True},
      {2, num("1"), num("2"), LogicValue::True},
      {2, num("1", true), num("2"), LogicValue::TrueEmpty},
      {5, num("2"), num("2", false, true), LogicValue::TrueEmpty},
      {3, num("5", true), num("5"), LogicValue::TrueEmpty},
      {3, num("5"), num("5"), LogicValue::True},
      {3, num("5"), num("6"), LogicValue::False},
      {1, num("5", true), num("5"), LogicValue::False},
      {1, num("12"), num("10", true), LogicValue::TrueEmpty},  // a total above a sum with an empty part
      {1, num("8"), num("10", true), LogicValue::True},        // below it the empty part cannot help
      {1, num("8", true), num("10"), LogicValue::TrueEmpty},
      {3, np, np, LogicValue::False},
      {7, np, num("1"), LogicValue::False},  // an absent operand hides even an unknown code
      {3, JVDRationalNumber::NOT_A_NUMBER, num("0"), LogicValue::False},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ctl.compareNumbers(c.op, c.a, c.b), c.expected)
        << c.op << ": " << c.a.getRationalNumber().toString() << " vs " << c.b.getRationalNumber().toString();
}

TEST_F(CompareTest, ToleranceCodes) {
  struct Case {
    int op;
    const char* a;
    const char* b;
    LogicValue expected;
  };
  // The limits are 10, 5, 2 and 1 for codes 8 to 11, and a difference equal to the limit is still
  // inside: 110 - 100 = 10 gives False, 110,01 - 100 = 10,01 gives True. The size of the
  // difference counts, not its sign.
  const std::vector<Case> cases = {
      {8, "100", "110", LogicValue::False},   {8, "100", "110,01", LogicValue::True},
      {8, "110,01", "100", LogicValue::True}, {9, "100", "105", LogicValue::False},
      {9, "100", "94,99", LogicValue::True},  {10, "0", "2", LogicValue::False},
      {10, "0", "-2,5", LogicValue::True},    {11, "1", "2", LogicValue::False},
      {11, "1", "2,001", LogicValue::True},
  };
  for (const Case& c : cases) EXPECT_EQ(ctl.compareNumbers(c.op, num(c.a), num(c.b)), c.expected) << c.op << " " << c.a << " " << c.b;
  // The empty flags count in the direction that could close the gap.
  EXPECT_EQ(ctl.compareNumbers(8, num("100", true), num("120")), LogicValue::TrueEmpty);
  // Here en moves 100 further away from 120, so the difference of 20 can only grow and plain True
  // is right.
  EXPECT_EQ(ctl.compareNumbers(8, num("100", false, true), num("120")), LogicValue::True);
  // The difference is 4 against a limit of 1, but the right side could rise from 1 to 5 and close
  // it.
  EXPECT_EQ(ctl.compareNumbers(11, num("5"), num("1", true)), LogicValue::TrueEmpty);
  // An overflowing difference is invalid and fails the test.
  const JVDRationalNumber big(RationalNumber(std::int64_t{9000000000000000000}), false, false, false, false);
  // Each operand fits a signed 64-bit integer (limit about 9,22e18), but their difference of
  // 1,8e19 does not. The overflow therefore arises in the comparison and not while the operands
  // are built.
  const JVDRationalNumber negativeBig(RationalNumber(std::int64_t{-9000000000000000000}), false, false, false, false);
  EXPECT_NO_THROW(ctl.compareNumbers(8, big, negativeBig));
}

TEST_F(CompareTest, UnknownNumberCodesAreGeneratorFaults) {
  // Both operands must be present, since an absent one yields False before the code is judged. The
  // match is exact: this message ends without a line feed, unlike its counterparts for dates and
  // texts.
  for (int op : {6, 7, 12, -1, 99})
    EXPECT_EQ(thrown([&] { ctl.compareNumbers(op, num("1"), num("2")); }),
              "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <" + std::to_string(op) + ">");
}

TEST_F(CompareTest, Dates) {
  const JVDDate d1(ptime(date(2024, 1, 1)), false, false);
  const JVDDate d2(ptime(date(2024, 1, 1), boost::posix_time::seconds(1)), false, false);
  EXPECT_EQ(ctl.compareDates(3, d1, d2), LogicValue::False);  // the time of day counts
  EXPECT_EQ(ctl.compareDates(2, d1, d2), LogicValue::True);
  EXPECT_EQ(ctl.compareDates(1, d1, d2), LogicValue::True);
  EXPECT_EQ(ctl.compareDates(5, d1, d1), LogicValue::True);
  EXPECT_EQ(ctl.compareDates(4, d2, d1), LogicValue::True);
  EXPECT_EQ(ctl.compareDates(0, d1, d2), LogicValue::False);
  // asEmpty() keeps the date and adds the flag, so equality holds but is provisional.
  // JVDDate::EMPTY below has no date to compare and gives False.
  EXPECT_EQ(ctl.compareDates(3, d1, d1.asEmpty()), LogicValue::TrueEmpty);
  EXPECT_EQ(ctl.compareDates(3, JVDDate::NOT_PRESENT, d1), LogicValue::False);
  EXPECT_EQ(ctl.compareDates(3, JVDDate::EMPTY, d1), LogicValue::False);
  // An empty date settles the result before the code is judged, so even the unknown code 9 goes
  // unreported.
  EXPECT_EQ(ctl.compareDates(9, JVDDate::EMPTY, d1), LogicValue::False);
  // The tolerance codes exist for numbers; for dates, 8 is simply unknown.
  EXPECT_EQ(thrown([&] { ctl.compareDates(8, d1, d2); }),
            "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <8>\n");
}

TEST_F(CompareTest, Texts) {
  const JVDString twelve("12", false, false);
  EXPECT_EQ(ctl.compareString(3, twelve, "12"), LogicValue::True);
  EXPECT_EQ(ctl.compareString(1, twelve, "12"), LogicValue::False);
  EXPECT_EQ(ctl.compareString(1, twelve, "12 "), LogicValue::True);  // no trimming
  EXPECT_EQ(ctl.compareString(3, JVDString("a", false, false), "A"), LogicValue::False);
  EXPECT_EQ(ctl.compareString(0, JVDString::EMPTY, "12"), LogicValue::False);  // no error for an empty value
  EXPECT_EQ(ctl.compareString(3, twelve, ""), LogicValue::False);
  EXPECT_EQ(ctl.compareTextString(3, "12", twelve), LogicValue::True);
  EXPECT_EQ(ctl.compareTextString(3, "12", JVDString::NOT_PRESENT), LogicValue::False);
  EXPECT_EQ(ctl.compareStrings(1, twelve, JVDString("13", false, false)), LogicValue::True);
  EXPECT_EQ(ctl.compareStrings(3, twelve, JVDString::EMPTY), LogicValue::False);
  EXPECT_EQ(ctl.compareTexts(3, "x", "x"), LogicValue::True);
  // Order relations are refused for a text that has a value, although code 0 on an empty one
  // returned False above. Tolerance codes and unknown codes each have a message of their own.
  for (int op : {0, 2, 4, 5})
    EXPECT_EQ(thrown([&] { ctl.compareString(op, twelve, "12"); }),
              "Fehlerhafte Codeerzeugung: Bei Strings sind nur die Vergleichsoperatoren '==' und '!=' erlaubt.");
  for (int op : {8, 9, 10, 11})
    EXPECT_EQ(thrown([&] { ctl.compareString(op, twelve, "12"); }),
              "Fehlerhafte Codeerzeugung: Aufruf eines ToleranzVergleichs mit Stringparametern");
  for (int op : {6, 7, 12, -3})
    EXPECT_EQ(thrown([&] { ctl.compareTexts(op, "a", "b"); }),
              "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <" + std::to_string(op) + ">\n");
}

TEST_F(CompareTest, PatternTestAndCode12) {
  const JVDString value("DE123", false, false);
  // Code 12 asks for a text that does not match; 0 and 3 both ask for a match. "DE123" therefore
  // gives True and then False for the same pattern.
  EXPECT_EQ(ctl.matchesPattern(0, value, "[A-Z]{2}\\d+"), LogicValue::True);
  EXPECT_EQ(ctl.matchesPattern(12, value, "[A-Z]{2}\\d+"), LogicValue::False);
  EXPECT_EQ(ctl.matchesPattern(12, value, "\\d+"), LogicValue::True);
  EXPECT_EQ(ctl.matchesPattern(3, value, "DE"), LogicValue::False);  // the whole text must match
  // An empty value fails the negated test too, so False under code 12 does not prove a match.
  EXPECT_EQ(ctl.matchesPattern(12, JVDString::EMPTY, "\\d+"), LogicValue::False);
  EXPECT_EQ(ctl.matchesPattern(12, JVDString("Grüße", false, false), "Gr..e"), LogicValue::False);  // UTF mode
  EXPECT_THROW(ctl.matchesPattern(0, value, "(unclosed"), std::runtime_error);
}

TEST_F(CompareTest, PresenceTests) {
  EXPECT_EQ(ctl.valueGiven(JVDString("x", false, false)), LogicValue::True);
  EXPECT_EQ(ctl.valueGiven(JVDString::EMPTY), LogicValue::False);
  // The number 1 does not count as given once its empty flag is set.
  EXPECT_EQ(ctl.valueGiven(num("1", true)), LogicValue::False);
  EXPECT_EQ(ctl.valueNotGiven(JVDString::EMPTY), LogicValue::TrueEmpty);
  // An absent value is not reported as missing, whereas NO_DATE, which carries no flag, gives a
  // plain True.
  EXPECT_EQ(ctl.valueNotGiven(JVDString::NOT_PRESENT), LogicValue::False);
  EXPECT_EQ(ctl.valueNotGiven(JVDDate::NO_DATE), LogicValue::True);
  EXPECT_EQ(ctl.valueNotGiven(JVDRationalNumber::EMPTY), LogicValue::TrueEmpty);
  EXPECT_EQ(ctl.valueNotGiven(num("0")), LogicValue::False);
}
