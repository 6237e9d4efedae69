/*
 * Pins down the arithmetic of an exact fraction of 64-bit integers, mostly through its text, which
 * also shows whether the fraction was reduced. The thread through the tests is the invalid state:
 * a zero denominator or a result beyond 64 bits does not throw but marks the number, and later
 * operations pass the mark on. Exceptions are expected for reading an invalid number as an integer
 * and for negative decimal places. A table of reference values at the end checks rounding against
 * an independent calculation.
 */
#include "values/RationalNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <string>

namespace pellorrules_49_0 {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Goes through operator/ rather than the two-argument constructor, so its callers exercise
// division as well.
RationalNumber frac(std::int64_t z, std::int64_t n) { return RationalNumber(z) / RationalNumber(n); }

// Comma and point both open the decimals, and a second separator is passed over: 1.2.3 gives the
// digits 123 with two decimals, so 123/100. A minus sign also counts behind the digits. Zero keeps
// its scale, so 0,00 stays 0/100.
TEST(RationalNumber, DecimalTextForms) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"12,50", "25/2"},    {"12.50", "25/2"}, {"-0,5", "-1/2"},  {",5", "1/2"},
      {"1.2.3", "123/100"}, {"5-", "-5"},      {"", "0"},         {"abc", "0"},
      {"0,00", "0/100"},    {"+7", "7"},       {"1 234", "1234"}, {"9223372036854775807", "9223372036854775807"},
  };
  for (const auto& c : cases) EXPECT_EQ(RationalNumber(c.text).toString(), c.expected) << c.text;
}

// A zero on either side gives 0, unlike std::gcd, which would return the other operand. The result
// carries no sign; kMin is a hard case because its magnitude 2^63 has no positive int64_t.
TEST(RationalNumber, GcdOfSignsZerosPowersOfTwoAndExtremes) {
  struct Case {
    std::int64_t a, b, expected;
  } cases[] = {
      {0, 5, 0},          {5, 0, 0},
      {1, kMax, 1},       {kMax, 1, 1},
      {-12, 18, 6},       {12, -18, 6},
      {-12, -18, 6},      {1024, 96, 32},
      {96, 1024, 32},     {1 << 20, 1 << 20, 1 << 20},
      {7, 13, 1},         {123456, 100, 4},
      {kMax, kMax, kMax}, {kMin, 6, 2},
      {kMax - 1, 2, 2},   {600851475143, 6857, 6857},
  };
  for (const auto& c : cases) EXPECT_EQ(RationalNumber::gcd(c.a, c.b), c.expected) << c.a << " " << c.b;
  // Against the library's gcd over a spread of pairs.
  for (std::int64_t a = 1; a < 3000; a += 37) {
    // The factors 8 and 4 give each pair a common divisor of at least 4. Zero stays out of the
    // ranges because the two functions differ there.
    for (std::int64_t b = 2; b < 5000; b += 53) EXPECT_EQ(RationalNumber::gcd(a * 8, -b * 4), std::gcd(a * 8, b * 4));
  }
}

TEST(RationalNumber, DecimalTextBeyond64BitsIsInvalid) {
  // Nothing here may overflow a 64-bit integer: the value just becomes invalid.
  EXPECT_TRUE(RationalNumber("9223372036854775808").isInvalid());
  EXPECT_TRUE(RationalNumber("-9223372036854775808").isInvalid());
  EXPECT_TRUE(RationalNumber(std::string(5000, '9')).isInvalid());
  // Twenty decimals need the denominator 10^20, beyond the limit of about 9.22 * 10^18; the
  // eighteen decimals of the next case need 10^18, which fits.
  EXPECT_TRUE(RationalNumber("0," + std::string(19, '0') + "1").isInvalid());
  EXPECT_FALSE(RationalNumber("0," + std::string(17, '0') + "1").isInvalid());
  EXPECT_EQ(RationalNumber("0," + std::string(17, '0') + "1").toString(), "1/1000000000000000000");
}

TEST(RationalNumber, Constructors) {
  EXPECT_EQ(RationalNumber().toString(), "0");
  EXPECT_EQ(RationalNumber(3, -6).toString(), "-1/2");
  EXPECT_EQ(RationalNumber(-4, -6).toString(), "2/3");
  EXPECT_EQ(RationalNumber(std::uint32_t{4000000000u}).toString(), "4000000000");
  EXPECT_EQ(RationalNumber(std::int64_t{-5}).toString(), "-5");
  RationalNumber bad(3, 0);
  EXPECT_TRUE(bad.isInvalid());
  EXPECT_EQ(bad.toString(), "Ungueltiger Wert");
  // The numerator -2^63 counts as overflow, so negation and abs can never overflow.
  RationalNumber minimal(kMin);
  EXPECT_TRUE(minimal.isInvalid());
  EXPECT_TRUE((-minimal).isInvalid());
  EXPECT_TRUE(minimal.abs().isInvalid());
  EXPECT_TRUE(minimal.reciprocal().isInvalid());
  EXPECT_FALSE(RationalNumber(kMin + 1).isInvalid());
}

TEST(RationalNumber, ToInt64) {
  // Cuts towards zero: -3.5 becomes -3, where rounding down would give -4.
  EXPECT_EQ(RationalNumber(-7, 2).toInt64(), -3);
  EXPECT_EQ(RationalNumber(7, 2).toInt64(), 3);
  try {
    RationalNumber(3, 0).toInt64();
    FAIL() << "expected DivisionByZero";
  } catch (const DivisionByZero& e) {
    EXPECT_STREQ(e.what(), "In Class RationalNumber. [Zaehler=3, Nenner=0, Gekuerzt=1, WertUngueltig=1]");
  }
}

TEST(RationalNumber, AdditionAndSubtraction) {
  EXPECT_EQ((RationalNumber(1, 3) + RationalNumber(1, 6)).toString(), "1/2");
  // Equal denominators: the zero numerator keeps its denominator.
  EXPECT_EQ((RationalNumber(1, 2) - RationalNumber(1, 2)).toString(), "0/2");
  EXPECT_EQ((RationalNumber("0,00") + 0).toString(), "0/100");
  EXPECT_EQ((RationalNumber(1, 4) - 1).toString(), "-3/4");
  EXPECT_TRUE((RationalNumber(kMax) + 1).isInvalid());
  EXPECT_TRUE((RationalNumber(kMin + 1) - 1).isInvalid());       // would be -2^63
  // Neighbouring integers have no common factor, so the common denominator is the full product,
  // near 2^126.
  EXPECT_TRUE((frac(1, kMax) + frac(1, kMax - 1)).isInvalid());  // denominator overflow
  RationalNumber acc(1);
  acc += RationalNumber(3, 0);
  EXPECT_TRUE(acc.isInvalid());
  acc += 1;
  EXPECT_TRUE(acc.isInvalid());
}

TEST(RationalNumber, MultiplicationAndDivision) {
  const std::int64_t p62 = std::int64_t{1} << 62;
  const std::int64_t p61 = std::int64_t{1} << 61;
  EXPECT_TRUE((RationalNumber(p62) * 4).isInvalid());
  // The plain product leaves 64 bits, the cross-cancelled one does not.
  EXPECT_EQ((frac(p62, 3) * frac(3, p61)).toString(), "2");
  EXPECT_EQ((RationalNumber(2, 3) / RationalNumber(-4, 9)).toString(), "-3/2");
  EXPECT_TRUE((RationalNumber(1) / 0).isInvalid());
  // Zero with the denominator 100 counts as a zero divisor just like 0/1.
  EXPECT_TRUE((RationalNumber(1) / RationalNumber("0,00")).isInvalid());
  EXPECT_TRUE((RationalNumber(1, 0) * 2).isInvalid());
  EXPECT_TRUE((frac(1, p62) * frac(1, 4)).isInvalid());
}

TEST(RationalNumber, UnaryOperations) {
  EXPECT_EQ((-RationalNumber(3, 4)).toString(), "-3/4");
  EXPECT_EQ(RationalNumber(-3, 4).abs().toString(), "3/4");
  const RationalNumber r = RationalNumber(-2).reciprocal();
  EXPECT_EQ(r.toString(), "-1/2");
  EXPECT_TRUE(r < 0);
  EXPECT_TRUE(RationalNumber(0).reciprocal().isInvalid());
}

// Invalid numbers compare like NaN, except that even != is false: !(a == b) must not be replaced
// by a != b, nor !(a < b) by a >= b.
TEST(RationalNumber, ComparisonsWithInvalidAreAllFalse) {
  const RationalNumber bad(1, 0);
  const RationalNumber one(1);
  for (const RationalNumber* a : {&bad, &one}) {
    const RationalNumber& b = (a == &bad) ? one : bad;
    EXPECT_FALSE(*a == b);
    EXPECT_FALSE(*a != b);
    EXPECT_FALSE(*a < b);
    EXPECT_FALSE(*a <= b);
    EXPECT_FALSE(*a > b);
    EXPECT_FALSE(*a >= b);
  }
  EXPECT_FALSE(bad == bad);
  EXPECT_FALSE(bad != bad);
  EXPECT_TRUE(one == one);
  EXPECT_FALSE(one < one);
  EXPECT_TRUE(one <= one);
  EXPECT_TRUE(RationalNumber("0,00") == 0);
  EXPECT_TRUE(RationalNumber(1, 3) < RationalNumber(1, 2));
  EXPECT_TRUE(RationalNumber(-1, 2) < RationalNumber(-1, 3));
  // The values differ by one third near 3 * 10^18, a gap that a comparison through double would
  // lose.
  EXPECT_TRUE(frac(kMax, 3) > frac(kMax - 1, 3));
  EXPECT_TRUE(RationalNumber(5, 2) >= 2);
  EXPECT_TRUE(RationalNumber(5, 2) != 2);
}

// runde takes the number of decimals and a mode. Mode 0 takes a half away from zero: 0.125 becomes
// 0.13 and -0.125 becomes -0.13. For -2.5, mode 1 gives -2 and mode 2 gives -3.
TEST(RationalNumber, RoundingExamples) {
  EXPECT_EQ(RationalNumber(1, 8).runde(2, 0).toString(), "13/100");
  EXPECT_EQ(RationalNumber(-1, 8).runde(2, 0).toString(), "-13/100");
  EXPECT_EQ(RationalNumber(-5, 2).runde(0, 1).toString(), "-2");
  EXPECT_EQ(RationalNumber(-5, 2).runde(0, 2).toString(), "-3");
  EXPECT_EQ(RationalNumber(5, 2).runde(0, 0).toString(), "3");
  EXPECT_EQ(RationalNumber(1, 2).runde(0, 0).toString(), "1");
  EXPECT_EQ(RationalNumber(-1, 2).runde(0, 0).toString(), "-1");
  EXPECT_EQ(RationalNumber(1, 3).toString(2, 0), "0,33");
  EXPECT_EQ(RationalNumber(5, 2).toString(0, 0), "3");
  // -0.001 rounds to zero, and the text then carries no minus sign.
  EXPECT_EQ(RationalNumber(-1, 1000).toString(2, 0), "0,00");
  EXPECT_EQ(RationalNumber(1, 0).toString(2, 0), "Ungueltiger Wert");
  EXPECT_TRUE(RationalNumber(1, 0).runde(2, 0).isInvalid());
  // 10^19 does not fit as a denominator, so a valid number turns invalid here.
  EXPECT_TRUE(RationalNumber(1, 3).runde(19, 0).isInvalid());
  EXPECT_THROW(RationalNumber(1).runde(-1, 0), std::runtime_error);
  try {
    RationalNumber(1).toString(-1, 0);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "Fehlerhafter Aufruf: die Methode RationalNumber::toString darf nicht mit einem "
                 "negativen Wert fuer 'kommastellen' aufgerufen werden.");
  }
  try {
    RationalNumber(1).runde(-2, 1);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "Fehlerhafter Aufruf: die Methode RationalNumber::runde darf nicht mit einem "
                 "negativen Wert fuer 'kommastellen' aufgerufen werden.");
  }
}

// Reference values from Python's fractions and decimal modules (reference/rounding_table.py).
struct RoundingRow {
  long long num, den;
  int decimals, mode;
  long long roundedNum, roundedDen;  // 0/0: the quotient leaves 64 bits, the result is invalid
  const char* text;
};
const RoundingRow kRoundingTable[] = {
#include "reference/RoundingTable.inc"
};

TEST(RationalNumber, RundeAndToStringMatchPythonDecimal) {
  for (const auto& row : kRoundingTable) {
    const RationalNumber v = frac(row.num, row.den);
    ASSERT_FALSE(v.isInvalid());
    const RationalNumber r = v.runde(row.decimals, row.mode);
    const std::string where = std::to_string(row.num) + "/" + std::to_string(row.den) +
                              " n=" + std::to_string(row.decimals) + " mode=" + std::to_string(row.mode);
    if (row.roundedDen == 0) {
      EXPECT_TRUE(r.isInvalid()) << where;
    } else {
      // Compares by value, so an unreduced zero such as 0/100 equals 0; an invalid r fails as
      // well, because == is then false.
      EXPECT_TRUE(r == frac(row.roundedNum, row.roundedDen)) << where << " got " << r.toString();
    }
    // Holds for rows with an invalid quotient too: toString must give the text of the table there
    // as well.
    EXPECT_EQ(v.toString(row.decimals, row.mode), row.text) << where;
  }
}

}  // namespace
}  // namespace pellorrules_49_0
