/*
 * Pins the text helpers of StringUtil, mostly by their behaviour at the edges: empty input, text
 * made up wholly of trimmed characters, numbers out of range and malformed UTF-8. Where many
 * inputs share one check, a local table of cases runs through a loop, and the failure message
 * carries the input so the failing row can be found. The UTF-8 tests build on each other: decoding
 * one unit at a position comes first, then length and substring in decoded units, then writing
 * units back as bytes. The tests share no state, so their order doesn't matter.
 */
#include "values/StringUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace pellorrules_49_0 {
namespace {

using Pieces = std::vector<std::string>;

TEST(StringUtil, NullEmptyAndBlank) {
  EXPECT_TRUE(StringUtil::isNullOrEmpty("null"));
  EXPECT_TRUE(StringUtil::isNullOrEmpty(""));
  EXPECT_FALSE(StringUtil::isNullOrEmpty("NULL"));
  EXPECT_FALSE(StringUtil::isNullOrEmpty(" null"));
  EXPECT_TRUE(StringUtil::isBlank(""));
  // The space pass strips both ends and leaves the tab, which the tab pass then removes, so
  // nothing remains.
  EXPECT_TRUE(StringUtil::isBlank(" \t "));
  EXPECT_TRUE(StringUtil::isBlank("\r\n"));
  // The space pass changes nothing, the tab pass leaves the space, no later pass removes it.
  EXPECT_FALSE(StringUtil::isBlank("\t \t"));
  EXPECT_FALSE(StringUtil::isBlank(" a "));
}

TEST(StringUtil, TrimTable) {
  struct Case {
    const char* op;
    std::string text, set, expected;
  } cases[] = {
      {"right", "000", "0", "000"},  // a text made only of set characters stays
      {"left", "000", "0", "" },
      {"both", "  ", " ", ""},
      {"right", "", "0", ""},
      {"right", "1200", "0", "12"},
      {"left", "0012", "0", "12"},
      {"both", "xxaxbxx", "x", "axb"},
  };
  for (const auto& c : cases) {
    // Copied into a std::string so that == below compares characters; on the raw pointers it would
    // compare addresses.
    const std::string op = c.op;
    const std::string got = op == "right"  ? StringUtil::trimRight(c.text, c.set)
                            : op == "left" ? StringUtil::trimLeft(c.text, c.set)
                                           : StringUtil::trim(c.text, c.set);
    EXPECT_EQ(got, c.expected) << op << " '" << c.text << "'";
  }
  // Whitespace inside the text survives; only the ends are cut.
  EXPECT_EQ(StringUtil::trimWhitespace(" a b\t\n"), "a b");
  EXPECT_EQ(StringUtil::trimWhitespace("\v\fx\r"), "x");
}

TEST(StringUtil, SplitAndJoin) {
  struct Case {
    std::string text;
    char sep;
    Pieces expected;
  } cases[] = {
      {"a;b", ';', {"a", "b"}}, {"a;;b", ';', {"a", "", "b"}}, {"a;", ';', {"a", ""}},
      {";", ';', {"", ""}},     {"", ';', {""}},               {"1-5", '-', {"1", "5"}},
      {"-2", '-', {"", "2"}},   {"abc", ';', {"abc"}},
  };
  for (const auto& c : cases) {
    // Must be fresh for each case, because split appends to the vector it is given and never
    // clears it.
    Pieces got;
    StringUtil::split(c.text, c.sep, got);
    EXPECT_EQ(got, c.expected) << c.text;
  }
  Pieces kept{"x"};
  StringUtil::split("a", ';', kept);
  EXPECT_EQ(kept, (Pieces{"x", "a"}));
  EXPECT_EQ(StringUtil::join({"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(StringUtil::join({"a", "b"}, '.'), "a.b");
  EXPECT_EQ(StringUtil::join({}, ", "), "");
}

TEST(StringUtil, ReplaceAndAffixes) {
  // The scan runs from the left and resumes behind each match: the first two letters become b and
  // the single a left over no longer matches.
  EXPECT_EQ(StringUtil::replaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(StringUtil::replaceAll("a\r\nb", "\r\n", "\n"), "a\nb");
  EXPECT_EQ(StringUtil::replaceAll("abab", "b", "bb"), "abbabb");  // inserted text not searched
  EXPECT_EQ(StringUtil::replaceAll("abc", "", "x"), "abc");
  // The second argument is a set of characters, each replaced by the whole third argument.
  EXPECT_EQ(StringUtil::replaceChars("a.b-c", ".-", "(.)"), "a(.)b(.)c");
  EXPECT_EQ(StringUtil::replaceChar("a.b.c", '.', ','), "a,b,c");
  EXPECT_EQ(StringUtil::stripFirstAndLast("\"Name\""), "Name");
  // One character goes from each end whatever it is, so a single character leaves nothing.
  EXPECT_EQ(StringUtil::stripFirstAndLast("x"), "");
  EXPECT_TRUE(StringUtil::startsWith("abc", ""));
  EXPECT_TRUE(StringUtil::startsWith("abc", "ab"));
  EXPECT_FALSE(StringUtil::startsWith("ab", "abc"));
  EXPECT_TRUE(StringUtil::startsWithBlank("\tx"));
  EXPECT_FALSE(StringUtil::startsWithBlank(""));
  EXPECT_FALSE(StringUtil::startsWithBlank("x "));
}

TEST(StringUtil, ToIntClampsTo32Bits) {
  // Parsing skips leading blanks, takes an optional sign and stops at the first non-digit; without
  // digits the result is 0. Values just outside the range, and one too long even for 64 bits, end
  // at the nearer limit.
  struct Case {
    const char* text;
    std::int32_t expected;
  } cases[] = {{"12ab", 12},          {"  -42", -42},           {"+7", 7},
               {"abc", 0},            {"", 0},                  {"2147483647", 2147483647},
               {"2147483648", 2147483647}, {"-2147483649", std::numeric_limits<std::int32_t>::min()},
               {"99999999999999999999999", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(StringUtil::toInt(c.text), c.expected) << c.text;
}

TEST(StringUtil, UpperCaseInClassicLocale) {
  // The literal is split because a hex escape swallows every hex digit after it, and e is one. The
  // two bytes of the sharp s pass through unchanged.
  EXPECT_EQ(StringUtil::toUpper("stra\xc3\x9f" "e"), "STRA\xc3\x9f" "E");
  EXPECT_EQ(StringUtil::toUpper("\xc3\xa4z"), "\xc3\xa4Z");
  EXPECT_EQ(StringUtil::capitalize("abc"), "Abc");
  EXPECT_EQ(StringUtil::capitalize(""), "");
}

TEST(StringUtil, Utf8NextCodePoint) {
  struct Case {
    std::string text;
    // Sixteen bits hold no code point above U+FFFF, so a four-byte sequence counts as bad. For E2
    // 82 AC the payload bits give 0x2000 + 0x80 + 0x2C = 0x20AC.
    std::uint16_t unit;
    std::size_t next;  // position after the call
  } cases[] = {
      {"A", 'A', 1},
      {"\xc3\xa4", 0xE4, 2},
      {"\xe2\x82\xac", 0x20AC, 3},
      {"\xc0\x80", 0, 2},           // overlong form accepted on purpose
      {"\xed\xa0\x80", 0xD800, 3},  // surrogate accepted on purpose
      {"\xef\xbf\xbf", 0xFFFF, 3},  // U+FFFF reads like the bad-sequence marker
      {"\x80", 0xFFFF, 0},          // continuation byte
      {"\xf0\x9f\x98\x80", 0xFFFF, 0},
      {"\xc3", 0xFFFF, 0},          // cut off
      {"\xe2\x82", 0xFFFF, 0},
      {"\xc3\x41", 0xFFFF, 0},      // bad continuation
  };
  for (const auto& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(StringUtil::utf8NextCodePoint(pos, c.text), c.unit) << c.text;
    // The position tells a real U+FFFF from a failure: the former moves on by 3, a bad sequence
    // leaves it where it was.
    EXPECT_EQ(pos, c.next) << c.text;
  }
  std::size_t end = 3;
  EXPECT_EQ(StringUtil::utf8NextCodePoint(end, "abc"), 0xFFFF);
  // Reading at the end sets the position to the maximum, which sets it apart from a bad sequence.
  EXPECT_EQ(end, std::numeric_limits<std::size_t>::max());
}

TEST(StringUtil, Utf8LengthAndSubstring) {
  const std::string groesse = "Gr\xc3\xb6\xc3\x9f" "e";
  // Seven bytes, but five characters, as two of them take two bytes each.
  EXPECT_EQ(StringUtil::utf8Length(groesse), 5u);
  EXPECT_EQ(StringUtil::utf8Length(""), 0u);
  EXPECT_EQ(StringUtil::utf8Length("a\xf0\x9f\x98\x80"), 5u);  // byte length
  EXPECT_EQ(StringUtil::utf8Substring(groesse, 1, 3), "r\xc3\xb6\xc3\x9f");
  EXPECT_EQ(StringUtil::utf8Substring("abc", 2, 10), "c");
  EXPECT_EQ(StringUtil::utf8Substring("abc", 5, 1), "");
  EXPECT_EQ(StringUtil::utf8Substring("", 0, 5), "");
  // After a bad sequence every further index up to the text's byte length yields U+FFFF.
  EXPECT_EQ(StringUtil::utf8Substring("a\x80" "b", 0, 3), "a\xef\xbf\xbf\xef\xbf\xbf");
  // A huge count walks no further than the byte length.
  EXPECT_EQ(StringUtil::utf8Substring("a\x80", 0, 0xFFFFFFFFu), "a\xef\xbf\xbf");
  EXPECT_EQ(StringUtil::utf8Substring("abc", 0xFFFFFFF0u, 0xFFFFFFF0u), "");
}

TEST(StringUtil, WriteUtf8) {
  std::ostringstream out;
  StringUtil::writeUtf8(out, 'a');
  StringUtil::writeUtf8(out, 0xE4);
  StringUtil::writeUtf8(out, 0x20AC);
  StringUtil::writeUtf8(out, 0xFFFF);
  EXPECT_EQ(out.str(), "a\xc3\xa4\xe2\x82\xac\xef\xbf\xbf");
}

}  // namespace
}  // namespace pellorrules_49_0
