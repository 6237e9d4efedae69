/*
 * Pins down the value types that pair a value with flags for not present and empty: text, rational
 * numbers and dates, together with a three-way logic value. The flags travel through every
 * operation tested here, so most cases check the computed value and the flags of the result side
 * by side. Numbers carry two empty flags, one for each direction, whereas text and dates carry
 * one. The types differ in how the flags affect equality and hasValue, so a rule seen in one must
 * not be assumed for another.
 */
#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <set>

#include "formats/FormatDefinitionString.h"
#include "formats/FormatDefinitionZahl.h"
#include "values/JVDDate.h"
#include "values/JVDRationalNumber.h"
#include "values/JVDString.h"
#include "values/LogicValue.h"

namespace pellorrules_49_0 {
namespace {

using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

// Only the sign permission varies, so a difference between the two number formats below can come
// from nothing else.
FormatParameterZahl zahlParameter(bool signAllowed) {
  return FormatParameterZahl{signAllowed, true, false, 11, 2, -1, -1, 0, 15, 15, true, "", ""};
}

// Expected value text and the four flags (np, ep, en, noValue as !hasValue).
void expectNumber(const JVDRationalNumber& n, const std::string& value, bool np, bool ep, bool en, bool noValue,
                  const std::string& where) {
  // These checks do not stop at the first failure, so one bad case reports each property that
  // differs, labelled with where.
  EXPECT_EQ(n.getRationalNumber().toString(), value) << where;
  EXPECT_EQ(n.isNotPresent(), np) << where;
  EXPECT_EQ(n.isEmptyPositive(), ep) << where;
  EXPECT_EQ(n.isEmptyNegative(), en) << where;
  EXPECT_EQ(!n.hasValue(), noValue) << where;
}

JVDRationalNumber num(int v, bool ep = false, bool en = false) { return JVDRationalNumber(v, false, ep, en, false); }

TEST(LogicValue, ThreeIntegerConstants) {
  // The numbers are part of the contract because a plain int converts implicitly. True is 0, so a
  // LogicValue cannot be read like a C++ bool.
  EXPECT_EQ(static_cast<int>(LogicValue::True), 0);
  EXPECT_EQ(static_cast<int>(LogicValue::TrueEmpty), 1);
  EXPECT_EQ(static_cast<int>(LogicValue::False), 2);
  LogicValue v = 1;
  EXPECT_TRUE(v == LogicValue::TrueEmpty);
  EXPECT_TRUE(v != LogicValue::False);
}

TEST(JVDString, FlagsConstantsAndConcat) {
  EXPECT_TRUE(JVDString::EMPTY.isEmpty());
  EXPECT_FALSE(JVDString::EMPTY.isNotPresent());
  // Missing text has no value, unlike the number constant NOT_PRESENT further down, which reports
  // one.
  EXPECT_FALSE(JVDString::NOT_PRESENT.hasValue());
  EXPECT_TRUE(JVDString::NOT_PRESENT.isNotPresent());
  const JVDString a("ab", false, false);
  const JVDString b("c", false, false);
  EXPECT_EQ(a.concat(b).getText(), "abc");
  EXPECT_FALSE(a.concat(b).isEmpty());
  // Joining keeps the empty flag only while both sides are empty; adding "x" clears it. A missing
  // right operand makes the whole result missing.
  EXPECT_TRUE(JVDString::EMPTY.concat(JVDString::EMPTY).isEmpty());
  EXPECT_TRUE(a.concat(JVDString::NOT_PRESENT).isNotPresent());
  EXPECT_TRUE(JVDString::EMPTY.concat(std::string()).isEmpty());
  EXPECT_FALSE(JVDString::EMPTY.concat("x").isEmpty());
  EXPECT_LT(a.compare(b), 0);
  EXPECT_EQ(a.compare(a), 0);
  // Bytewise: a UTF-8 lead byte sorts after ASCII.
  EXPECT_TRUE(JVDString("z", false, false) < JVDString("\xc3\xa4", false, false));
}

TEST(JVDRationalNumber, FromFieldText) {
  const FormatDefinitionZahl unsigned_(zahlParameter(false));
  const FormatDefinitionZahl signed_(zahlParameter(true));
  const FormatDefinitionString text(FormatParameterString{-1, -1, 0, 0, "", "", false, false});
  // An empty field whose format forbids a sign can only stand for something positive, so the
  // negative flag stays off. A signed, textual or absent format cannot rule out negatives and sets
  // both.
  expectNumber(JVDRationalNumber(JVDString::EMPTY, &unsigned_), "0", false, true, false, true, "no sign");
  EXPECT_TRUE(JVDRationalNumber(JVDString::EMPTY, &unsigned_).isEmpty());
  expectNumber(JVDRationalNumber(JVDString::EMPTY, &signed_), "0", false, true, true, true, "sign");
  expectNumber(JVDRationalNumber(JVDString::EMPTY, &text), "0", false, true, true, true, "text format");
  expectNumber(JVDRationalNumber(JVDString::EMPTY, nullptr), "0", false, true, true, true, "no format");
  expectNumber(JVDRationalNumber(JVDString::NOT_PRESENT, &signed_), "0", true, false, false, true, "not present");
  // The comma is the decimal separator, and the fraction comes out reduced: 1250/100 becomes 25/2.
  expectNumber(JVDRationalNumber(JVDString("12,50", false, false), &signed_), "25/2", false, false, false, false,
               "12,50");
  expectNumber(JVDRationalNumber("28"), "28", false, false, false, false, "literal");
}

TEST(JVDRationalNumber, Constants) {
  expectNumber(JVDRationalNumber::EMPTY, "0", false, true, true, true, "EMPTY");
  // This constant claims a value, while a missing field converted from text above does not.
  // hasValue therefore cannot be used to detect a missing number.
  expectNumber(JVDRationalNumber::NOT_PRESENT, "0", true, false, false, false, "NOT_PRESENT");
  EXPECT_TRUE(JVDRationalNumber::NOT_PRESENT.hasValue());  // callers test isNotPresent first
  EXPECT_TRUE(JVDRationalNumber::NOT_A_NUMBER.getRationalNumber().isInvalid());
  EXPECT_FALSE(JVDRationalNumber::NOT_A_NUMBER.isEmpty());
  EXPECT_TRUE(RationalNumber::ZERO == 0);
}

// Read ep as "filling in the empty input could raise the result" and en as "could lower it". In 5
// - ep a larger subtrahend lowers the result, so ep turns into en. A negative factor swaps the
// flags as well: 2(ep) * -4 gives -8 with en. In 6 / 2(ep) a larger divisor shrinks the quotient,
// hence en.
TEST(JVDRationalNumber, EmptyFlagArithmetic) {
  // The results are computed while the table is built; the loop only compares them. Zeros need
  // their own rows: a plain 0 cancels its partner's flag, while two zeros with en multiply to ep,
  // as two negatives would. For max and min of different values the flags of both operands are
  // joined, but on a tie only the second operand's flags survive.
  struct Case {
    const char* name;
    JVDRationalNumber result;
    const char* value;
    bool ep, en;
  } cases[] = {
      {"EMPTY + 5", JVDRationalNumber::EMPTY.add(num(5)), "5", true, true},
      {"5 - EMPTY", num(5).subtract(JVDRationalNumber::EMPTY), "5", true, true},
      {"5 - ep", num(5).subtract(num(0, true, false)), "5", false, true},
      {"5 - en", num(5).subtract(num(0, false, true)), "5", true, false},
      {"ep + en", num(1, true).add(num(2, false, true)), "3", true, true},
      {"3 * 0(ep)", num(3).multiply(num(0, true)), "0", true, false},
      {"-3 * 0(ep)", num(-3).multiply(num(0, true)), "0", false, true},
      {"0(ep) * 0(ep)", num(0, true).multiply(num(0, true)), "0", true, false},
      {"0(en) * 0(en)", num(0, false, true).multiply(num(0, false, true)), "0", true, false},
      {"0(ep) * 0(en)", num(0, true).multiply(num(0, false, true)), "0", false, true},
      {"2(ep) * -4", num(2, true).multiply(num(-4)), "-8", false, true},
      {"2(en) * -4", num(2, false, true).multiply(num(-4)), "-8", true, false},
      {"0 * 0(ep)", num(0).multiply(num(0, true)), "0", false, false},
      {"6 / 2(ep)", num(6).divide(num(2, true)), "3", false, true},
      {"6 / -2(ep)", num(6).divide(num(-2, true)), "-3", true, true},
      {"6 / 2(en)", num(6).divide(num(2, false, true)), "3", true, true},  // divisor may cross 0
      {"6(ep) / 2", num(6, true).divide(num(2)), "3", true, false},
      {"6(ep) / -2", num(6, true).divide(num(-2)), "-3", false, true},
      {"abs(-2 ep)", num(-2, true).abs(), "2", true, true},
      {"abs(2 ep)", num(2, true).abs(), "2", true, false},
      {"abs(2 en)", num(2, false, true).abs(), "2", true, true},
      {"abs(0 en)", num(0, false, true).abs(), "0", true, false},
      {"max(2 ep, 5 en)", num(2, true).max(num(5, false, true)), "5", true, true},
      {"max(5 en, 5)", num(5, false, true).max(num(5)), "5", false, false},  // tie takes b
      {"max(5, 5 en)", num(5).max(num(5, false, true)), "5", false, true},
      {"min(2 ep, 5 en)", num(2, true).min(num(5, false, true)), "2", true, true},
      {"min(5 ep, 5)", num(5, true).min(num(5)), "5", false, false},
      {"min(5, 5 ep)", num(5).min(num(5, true)), "5", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result.getRationalNumber().toString(), c.value) << c.name;
    EXPECT_EQ(c.result.isEmptyPositive(), c.ep) << c.name;
    EXPECT_EQ(c.result.isEmptyNegative(), c.en) << c.name;
  }
}

TEST(JVDRationalNumber, PresenceAndValueFlagsCombine) {
  const JVDRationalNumber sum = JVDRationalNumber::NOT_PRESENT.add(num(1));
  EXPECT_TRUE(sum.isNotPresent());
  EXPECT_TRUE(sum.hasValue());
  // A sum lacks a value only when both operands lack one; a single real number is enough to
  // provide it.
  EXPECT_FALSE(JVDRationalNumber::EMPTY.add(JVDRationalNumber::EMPTY).hasValue());
  EXPECT_TRUE(JVDRationalNumber::EMPTY.add(num(1)).hasValue());
  EXPECT_FALSE(JVDRationalNumber::EMPTY.abs().hasValue());
  // 1/8 is 12.5 hundredths, and the half is rounded to 13/100. The positive empty flag outlives
  // the rounding.
  const JVDRationalNumber r = JVDRationalNumber(RationalNumber(1, 8), false, true, false, true).round(2);
  EXPECT_TRUE(r.hasValue());
  EXPECT_TRUE(r.isEmptyPositive());
  EXPECT_EQ(r.getRationalNumber().toString(), "13/100");
}

TEST(JVDRationalNumber, InvalidValuesAndDivisionByZero) {
  const JVDRationalNumber nan = JVDRationalNumber::NOT_A_NUMBER;
  // An invalid operand spoils the result on either side. Division by zero also wipes the flags: 7
  // with both empty flags divided by 0 comes out neither empty nor missing.
  for (const JVDRationalNumber& r : {nan.add(num(1)), num(1).subtract(nan), nan.multiply(num(1)),
                                     num(1).divide(nan), nan.abs(), nan.max(num(1)), num(1).min(nan), nan.round(2),
                                     num(7, true, true).divide(num(0, true, true)),
                                     num(1).divide(JVDRationalNumber(JVDString("0,00", false, false), nullptr))}) {
    EXPECT_TRUE(r.getRationalNumber().isInvalid());
    EXPECT_FALSE(r.isEmpty());
    EXPECT_FALSE(r.isNotPresent());
  }
  EXPECT_FALSE(nan == nan);
  // With an invalid operand != is false as well, so it is not the negation of ==. Ask isInvalid
  // instead of relying on comparisons.
  EXPECT_FALSE(nan != num(1));
  EXPECT_FALSE(nan < num(1));
  EXPECT_THROW(nan.toInt64(), DivisionByZero);
  // Overflow: the value comes out invalid, the flags are still set.
  const JVDRationalNumber big(RationalNumber(std::int64_t{1} << 62), false, true, false, false);
  // 2^62 * 4 = 2^64 lies outside the signed 64-bit range.
  const JVDRationalNumber product = big.multiply(num(4));
  EXPECT_TRUE(product.getRationalNumber().isInvalid());
  EXPECT_TRUE(product.isEmptyPositive());
}

TEST(JVDRationalNumber, RoundingAndComparisons) {
  const JVDRationalNumber v(RationalNumber(-5, 2), false, false, false, false);
  // The value is -2.5. round takes the half away from zero to -3, roundUp goes to the larger
  // neighbour -2, roundDown to the smaller -3, and toInt64 cuts off the fraction to -2.
  EXPECT_EQ(v.round(0).getRationalNumber().toString(), "-3");
  EXPECT_EQ(v.roundUp(0).getRationalNumber().toString(), "-2");
  EXPECT_EQ(v.roundDown(0).getRationalNumber().toString(), "-3");
  EXPECT_THROW(v.round(-1), std::runtime_error);
  // The number of places is checked before the value: an invalid number passes through round(2)
  // but throws for round(-1).
  EXPECT_THROW(JVDRationalNumber::NOT_A_NUMBER.round(-1), std::runtime_error);
  EXPECT_EQ(v.toInt64(), -2);
  EXPECT_TRUE(num(5, true) == num(5));  // flags are not consulted
  EXPECT_TRUE(num(4) < num(5));
  EXPECT_TRUE(num(5) >= num(5, false, true));
}

TEST(JVDDate, FlagsOrderingAndSelection) {
  const JVDDate d1(time_from_string("2024-01-01 00:00:00"), false, false);
  const JVDDate d2(time_from_string("2024-06-30 12:00:00"), false, false);
  EXPECT_TRUE(d1.hasValue());
  EXPECT_FALSE(JVDDate::NO_DATE.hasValue());
  EXPECT_FALSE(JVDDate::NO_DATE.isEmpty());
  EXPECT_TRUE(JVDDate::EMPTY.isEmpty());
  EXPECT_TRUE(JVDDate::NOT_PRESENT.isNotPresent());
  // Infinity counts as a value; it is not-a-date-time that stands for the absence of one.
  EXPECT_TRUE(JVDDate(ptime(boost::date_time::pos_infin), false, false).hasValue());

  // Not-a-date-time orders after every date and equals itself: a strict weak order.
  EXPECT_TRUE(d2 < JVDDate::NO_DATE);
  EXPECT_FALSE(JVDDate::NO_DATE < d2);
  EXPECT_TRUE(JVDDate::NO_DATE == JVDDate::NO_DATE);
  EXPECT_TRUE(JVDDate::NO_DATE < JVDDate::EMPTY);  // equal times: empty false first
  EXPECT_TRUE(JVDDate::NO_DATE < JVDDate::NOT_PRESENT);
  EXPECT_FALSE(JVDDate::EMPTY < JVDDate::EMPTY);
  // Seven entries shrink to five because NO_DATE and d1 occur twice. The order is d1, d2, d2
  // marked empty, NO_DATE, EMPTY, which the set can only keep if < is consistent for
  // not-a-date-time too.
  std::set<JVDDate> dates{JVDDate::NO_DATE, d2, JVDDate::EMPTY, d1, JVDDate::NO_DATE, d2.asEmpty(), d1};
  ASSERT_EQ(dates.size(), 5u);
  EXPECT_TRUE(*dates.begin() == d1);
  EXPECT_TRUE(*dates.rbegin() == JVDDate::EMPTY);

  // Although not-a-date-time sorts last, it does not win max: the real date supplies the time and
  // the other side still passes on its empty flag. Replacing this by a plain maximum over < would
  // return EMPTY.
  const JVDDate m = d1.max(JVDDate::EMPTY);
  EXPECT_EQ(m.getTime(), d1.getTime());
  EXPECT_TRUE(m.isEmpty());
  EXPECT_EQ(d1.max(d2).getTime(), d2.getTime());
  EXPECT_EQ(d1.min(d2).getTime(), d1.getTime());
  EXPECT_EQ(JVDDate::EMPTY.min(d2).getTime(), d2.getTime());
  // Not present overrides any time, so here the real date is lost.
  EXPECT_TRUE(d1.max(JVDDate::NOT_PRESENT) == JVDDate::NOT_PRESENT);
  const JVDDate none = JVDDate::EMPTY.max(JVDDate::NO_DATE);
  EXPECT_FALSE(none.hasValue());
  EXPECT_TRUE(none.isEmpty());
  // Equal times take the first operand.
  const JVDDate d1Empty = d1.asEmpty();
  EXPECT_TRUE(d1Empty.max(d1) == d1Empty);
  EXPECT_TRUE(d1.asEmpty().isEmpty());
  // Date equality includes the empty flag, whereas numbers that differ only in their flags compare
  // equal.
  EXPECT_FALSE(d1 == d1Empty);
}

}  // namespace
}  // namespace pellorrules_49_0
