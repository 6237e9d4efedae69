/*
 * Checks the conversions between numbers and text in both directions. The strict functions throw
 * bad_lexical_cast on text they do not accept, lexicalCastOr returns a fallback instead, and the
 * localText and ato forms return 0 for text that is no number and a limit or infinity on overflow.
 * Floating-point output uses a decimal comma whatever the global locale is.
 */
#include "util/Conversion.h"

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <limits>
#include <locale>

namespace vemo::util {
namespace {

using boost::bad_lexical_cast;

TEST(NumberToText, DecimalAndBool) {
  EXPECT_EQ(toString(-5), "-5");
  EXPECT_EQ(toString(static_cast<short>(-32768)), "-32768");
  EXPECT_EQ(toString(static_cast<unsigned short>(65535)), "65535");
  EXPECT_EQ(toString(4294967295u), "4294967295");
  EXPECT_EQ(toString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(toString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(toString(1234567), "1234567");  // no grouping
  EXPECT_EQ(toString(true), "true");
  EXPECT_EQ(toString(false), "false");
}

TEST(NumberToText, FloatingPointUsesDecimalComma) {
  // A float is written with four significant digits, so 3.14159 becomes 3,142. Very large values
  // keep the exponent form, and formatFixed keeps the sign even when a negative value rounds to
  // zero.
  EXPECT_EQ(toString(3.14159f), "3,142");
  EXPECT_EQ(toString(0.1), "0,1");
  EXPECT_EQ(toString(1e20), "1e+20");
  EXPECT_EQ(toString(-2.5), "-2,5");
  EXPECT_EQ(formatFixed(1234.5, 2), "1234,50");
  EXPECT_EQ(formatFixed(-0.125, 0), "-0");
}

TEST(NumberToText, ClassicLocaleWhateverTheGlobalOne) {
  // Any named locale takes the conversions off their classic-locale fast path.
  std::locale previous;
  bool set = false;
  // The constructor of std::locale throws runtime_error for a name that is not installed, so the
  // next name is tried, and the test is skipped if none works.
  for (const char* name : {"de_DE.UTF-8", "C.UTF-8"}) {
    try {
      previous = std::locale::global(std::locale(name));
      set = true;
      break;
    } catch (const std::runtime_error&) {
    }
  }
  if (!set) GTEST_SKIP() << "no named locale installed";
  EXPECT_EQ(toString(1234567), "1234567");
  EXPECT_EQ(toString(1234.5), "1234,5");
  EXPECT_DOUBLE_EQ(toDouble("1,5"), 1.5);
  // A dot for grouping is refused even when the global locale is German.
  EXPECT_THROW(toDouble("1.234,5"), bad_lexical_cast);
  EXPECT_THROW(toDouble("1e"), bad_lexical_cast);
  EXPECT_DOUBLE_EQ(localTextToDouble("-12,5"), -12.5);
  // The global locale affects the whole process and has to be put back for the tests that follow.
  // The checks above are EXPECT and not ASSERT, so a failed one still reaches this line.
  std::locale::global(previous);
}

TEST(NumberToText, Hex) {
  // The width follows the type, two digits for each byte, padded with zeros: 255 is FF as 8 bits
  // and 00ff as 16 bits. The flag selects upper case.
  EXPECT_EQ(toHexString(static_cast<std::uint8_t>(255), true), "FF");
  EXPECT_EQ(toHexString(static_cast<std::uint8_t>(10), false), "0a");
  EXPECT_EQ(toHexString(static_cast<std::uint16_t>(255), false), "00ff");
  EXPECT_EQ(toHexString(static_cast<std::uint32_t>(0xBEEF), true), "0000BEEF");
  EXPECT_EQ(toHexString(static_cast<std::uint64_t>(1), false), "0000000000000001");
  int local = 0;
  EXPECT_FALSE(pointerToHexString(&local).empty());
}

TEST(NumberToText, FormatText) {
  EXPECT_EQ(formatText(100, "%s-%03d", "a", 7), "a-007");
  EXPECT_EQ(formatText(3, "%s", "abcdef"), "abc");
  EXPECT_EQ(formatText(100, nullptr), "");
  // The -1 turns into the largest size_t, where adding one for a terminator would wrap to 0.
  EXPECT_EQ(formatText(static_cast<std::size_t>(-1), "%d", 12), "12");
}

TEST(TextToNumber, StrictIntegers) {
  EXPECT_EQ(toInt("-2147483648"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(toInt("+2147483647"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(toInt("-0"), 0);
  EXPECT_EQ(toInt("007"), 7);
  // Strict integers take one optional sign and ASCII digits, nothing else: no blanks at either
  // end, no second sign, no lone sign, and no value one past the range.
  for (const char* bad : {"12a", "", " 1", "1 ", "2147483648", "-2147483649", "+", "-", "+-1",
                          "\xEF\xBC\x91"}) {
    EXPECT_THROW(toInt(bad), bad_lexical_cast) << bad;
  }
  EXPECT_EQ(toShort("32767"), 32767);
  EXPECT_EQ(toShort("-32768"), -32768);
  EXPECT_THROW(toShort("32768"), bad_lexical_cast);
  EXPECT_EQ(toInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(toInt64("9223372036854775808"), bad_lexical_cast);
  EXPECT_THROW(toInt64(std::string(5000, '9')), bad_lexical_cast);
  EXPECT_EQ(toLong("-12"), -12);
}

TEST(TextToNumber, StrictUnsigned) {
  EXPECT_EQ(toUnsigned("+5"), 5u);
  EXPECT_EQ(toUnsigned("4294967295"), 4294967295u);
  // A minus is refused even before a zero or after blanks. The C library's strtoul would accept it
  // and turn -1 into the largest value.
  for (const char* bad : {"-0", "  -5", "\t-5", " 5", "4294967296", "", "+", "-1"}) {
    EXPECT_THROW(toUnsigned(bad), bad_lexical_cast) << bad;
  }
  EXPECT_EQ(toUnsignedLong("42"), 42u);
}

TEST(TextToNumber, StrictFloatingPointAndBool) {
  EXPECT_DOUBLE_EQ(toDouble("1,5"), 1.5);
  EXPECT_DOUBLE_EQ(toDouble(" -,5 "), -0.5);
  EXPECT_DOUBLE_EQ(toDouble("2.5e3"), 2500.0);
  EXPECT_DOUBLE_EQ(toDouble("+"), 0.0);
  EXPECT_FLOAT_EQ(toFloat("0,25"), 0.25f);
  for (const char* bad : {"1,2,3", "1e", "1e+", "abc", "inf", "nan", "1,5x", ""}) {
    EXPECT_THROW(toDouble(bad), bad_lexical_cast) << bad;
  }
  EXPECT_TRUE(toBool("JA"));
  EXPECT_TRUE(toBool("Yes"));
  EXPECT_TRUE(toBool("1"));
  EXPECT_FALSE(toBool("Nein"));
  EXPECT_FALSE(toBool("0"));
  EXPECT_THROW(toBool(" ja"), bad_lexical_cast);
  EXPECT_THROW(toBool("2"), bad_lexical_cast);
}

TEST(TextToNumber, LenientFallsBack) {
  // The type of the fallback selects the conversion: -1 is out of range for 7u and gives the
  // fallback. A value that can be read wins over it, as nein does over true below.
  EXPECT_EQ(lexicalCastOr("12a", 0), 0);
  EXPECT_EQ(lexicalCastOr("12", 0), 12);
  EXPECT_EQ(lexicalCastOr("-1", 7u), 7u);
  EXPECT_EQ(lexicalCastOr("9223372036854775807", 0LL), 9223372036854775807LL);
  EXPECT_EQ(lexicalCastOr("x", 3LL), 3LL);
  EXPECT_DOUBLE_EQ(lexicalCastOr("1,25", 0.0), 1.25);
  EXPECT_FLOAT_EQ(lexicalCastOr("x", 2.0f), 2.0f);
  EXPECT_TRUE(lexicalCastOr("maybe", true));
  EXPECT_FALSE(lexicalCastOr("nein", true));
}

TEST(TextToNumber, FurtherConversions) {
  EXPECT_TRUE(isTrueText("OK"));
  EXPECT_TRUE(isTrueText("1"));
  EXPECT_FALSE(isTrueText(" 1"));
  EXPECT_FALSE(isTrueText("nein"));
  EXPECT_DOUBLE_EQ(localTextToDouble("-12,5"), -12.5);
  EXPECT_DOUBLE_EQ(localTextToDouble(" + 3 "), 3.0);
  EXPECT_DOUBLE_EQ(localTextToDouble("1e5"), 0.0);
  EXPECT_DOUBLE_EQ(localTextToDouble("abc"), 0.0);
  EXPECT_FLOAT_EQ(localTextToFloat("2,5"), 2.5f);
  // A 1 with 60 zeros is far above the largest float, about 3.4e38, and becomes infinity with the
  // sign kept.
  EXPECT_EQ(localTextToFloat("1" + std::string(60, '0')), std::numeric_limits<float>::infinity());
  EXPECT_EQ(localTextToFloat("-1" + std::string(60, '0')), -std::numeric_limits<float>::infinity());
  // Decimals are cut off toward zero, not rounded: -12,9 gives -12. Values beyond 64 bits stop at
  // the limit.
  EXPECT_EQ(localTextToInt64("-12,9"), -12);
  EXPECT_EQ(localTextToInt64(" +42 "), 42);
  EXPECT_EQ(localTextToInt64("abc"), 0);
  EXPECT_EQ(localTextToInt64(std::string(40, '9')), std::numeric_limits<std::int64_t>::max());
  // Reads the number at the start and ignores the rest. Both ato forms stop at the 32-bit limits.
  EXPECT_EQ(atoiText("  -12ab"), -12);
  EXPECT_EQ(atoiText("x"), 0);
  EXPECT_EQ(atoiText("99999999999"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(atolText("-99999999999"), std::numeric_limits<std::int32_t>::min());
  // Removes the blanks, also those after the sign, and puts a 0 before a leading comma. A lone
  // sign becomes a zero, but blank text stays empty.
  EXPECT_EQ(normalizeSignedNumber(" - ,5 "), "-0,5");
  EXPECT_EQ(normalizeSignedNumber("+"), "0");
  EXPECT_EQ(normalizeSignedNumber("-"), "-0");
  EXPECT_EQ(normalizeSignedNumber("  "), "");
  EXPECT_EQ(normalizeSignedInteger(" - 12"), "-12");
  EXPECT_EQ(normalizeSignedInteger("+"), "0");
}

TEST(NumberTextTests, IntegerAndDecimal) {
  // Blanks around the number and after the sign are allowed here, although toInt throws on them; a
  // text that passes this test need not convert there.
  EXPECT_TRUE(isIntegerText(" +0012 "));
  EXPECT_TRUE(isIntegerText("- 12"));
  EXPECT_FALSE(isIntegerText("+"));
  EXPECT_FALSE(isIntegerText(""));
  EXPECT_FALSE(isIntegerText("1 2"));
  EXPECT_FALSE(isIntegerText("\xEF\xBC\x91"));  // full-width digit one
  EXPECT_TRUE(isDecimalText("12,5"));
  EXPECT_TRUE(isDecimalText(" -12 "));
  EXPECT_FALSE(isDecimalText("1,2,3"));
  EXPECT_FALSE(isDecimalText("12.5"));
  EXPECT_FALSE(isDecimalText(" "));
  EXPECT_TRUE(hasTwoDecimals("12,34"));
  EXPECT_TRUE(hasTwoDecimals(" ,34 "));
  EXPECT_FALSE(hasTwoDecimals("12,3"));
  EXPECT_FALSE(hasTwoDecimals("1234"));
}

// Each lenient form keeps the range of its own strict conversion: the long forms are 32-bit like
// toLong and toUnsignedLong, long long is 64-bit.
TEST(TextToNumber, LenientFormsKeepTheRangeOfTheirStrictConversion) {
  EXPECT_EQ(lexicalCastOr("2147483647", 7L), 2147483647L);
  EXPECT_EQ(lexicalCastOr("-2147483648", 7L), -2147483648L);
  // 3000000000 lies between the signed limit 2147483647 and the unsigned limit 4294967295, so it
  // gives the fallback for 7L but is read for 7LL. This holds even on platforms where long has 64
  // bits.
  EXPECT_EQ(lexicalCastOr("3000000000", 7L), 7L);
  EXPECT_EQ(lexicalCastOr("-2147483649", 7L), 7L);
  EXPECT_EQ(lexicalCastOr("4294967295", 7UL), 4294967295UL);
  EXPECT_EQ(lexicalCastOr("4294967296", 7UL), 7UL);
  EXPECT_EQ(lexicalCastOr("-1", 7UL), 7UL);
  EXPECT_EQ(lexicalCastOr("+12", 7UL), 12UL);
  EXPECT_EQ(lexicalCastOr("3000000000", 7LL), 3000000000LL);
  EXPECT_EQ(lexicalCastOr("3000000000", 7), 7);
  EXPECT_EQ(lexicalCastOr("4294967296", 7u), 7u);
}

}  // namespace
}  // namespace vemo::util
