/*
 * Pins the answers of the text helpers, which work on UTF-8 held in std::string. Two units are in
 * play: the cutting, padding and length functions count characters, while the finders return byte
 * offsets, with -1 for no match. Delimiters and search texts are matched as a whole, whereas the
 * set arguments of the finders, splitters and trimmers stand for single characters. Bytes that
 * cannot be decoded have defined results too, so the tests feed them in on purpose.
 */
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vemo::util {
namespace {

using Pieces = std::vector<std::string>;

const std::string kMueller = "M\xC3\xBCller";            // Müller, 7 bytes, 6 characters
// The helpers do not decode this four-byte sequence, so it serves below as input that is not
// well-formed.
const std::string kEmoji = "\xF0\x9F\x98\x80";           // outside the BMP

TEST(TextSearch, Bytes) {
  EXPECT_TRUE(startsWith("abc", ""));
  EXPECT_TRUE(startsWith("abc", "ab"));
  EXPECT_FALSE(startsWith("a", "ab"));
  EXPECT_TRUE(endsWith("abc", "bc"));
  EXPECT_FALSE(endsWith("c", "bc"));
  EXPECT_TRUE(contains("abc", "b"));
  EXPECT_EQ(rfindText("abab", "ab"), 2);
  EXPECT_EQ(rfindText("abab", "x"), -1);
  EXPECT_EQ(countChar("a/b/c", '/'), 2u);
  EXPECT_EQ(compareIgnoreCase("\xC3\x84rger", "\xC3\xA4RGER"), 0);
  // Compared as bytes, 'a' (0x61) would come after 'B' (0x42); folding the case first puts it
  // before.
  EXPECT_LT(compareIgnoreCase("a", "B"), 0);
  EXPECT_TRUE(endsWithOccurrence("abab", "ab"));
  // The "aa" at the end overlaps the one at the start, and in the next line the match is the whole
  // text. Neither counts, although both are plain suffixes.
  EXPECT_FALSE(endsWithOccurrence("aaa", "aa"));
  EXPECT_FALSE(endsWithOccurrence("ab", "ab"));
  EXPECT_EQ(findInLeft("abc", "", 0), 0);
  EXPECT_EQ(findInLeft("", "a", 3), -1);
  EXPECT_EQ(findInLeft("abc", "a", 0), -1);
  // The limit counts characters but the result is a byte offset: the first 4 characters are
  // "Müll", where "ll" starts at byte 3. With a limit of 3 the second l is cut off.
  EXPECT_EQ(findInLeft(kMueller, "ll", 4), 3);
  EXPECT_EQ(findInLeft(kMueller, "ll", 3), -1);
  EXPECT_TRUE(hasByteOrderMark("\xEF\xBB\xBFx"));
  // This is one of the UTF-7 forms of the mark; the three-byte UTF-8 mark is tested above it.
  EXPECT_TRUE(hasByteOrderMark("\x2B\x2F\x76\x2F"));
  EXPECT_FALSE(hasByteOrderMark("\xEF\xBB"));
  EXPECT_FALSE(hasByteOrderMark(nullptr));
  EXPECT_FALSE(hasByteOrderMark(""));
}

TEST(TextPieces, Delimiters) {
  EXPECT_EQ(textBefore("a/b/c", "/"), "a");
  EXPECT_EQ(textBefore("abc", "/"), "abc");
  EXPECT_EQ(textFrom("a/b/c", "/"), "/b/c");
  EXPECT_EQ(textBeforeLast("a/b/c", "/"), "a/b");
  EXPECT_EQ(textAfterLast("a/b/c", "/"), "c");
  // An empty delimiter behaves like one that does not occur: the whole text comes back.
  EXPECT_EQ(textAfterLast("abc", ""), "abc");
  EXPECT_EQ(textAfterLast("abc", "/"), "abc");
  EXPECT_EQ(withPrefix("xn--a", "xn--"), "xn--a");
  EXPECT_EQ(withPrefix("a", "xn--"), "xn--a");
  EXPECT_EQ(withSuffix("a.pdf", ".pdf"), "a.pdf");
  EXPECT_EQ(withSuffix("a", ".pdf"), "a.pdf");

  std::string head, tail;
  splitAtFirst("=", "k=v=w", head, tail);
  EXPECT_EQ(head, "k");
  EXPECT_EQ(tail, "v=w");
  splitAtFirst("=", "kv", head, tail);
  EXPECT_EQ(head, "kv");
  EXPECT_EQ(tail, "");
  // Here the empty delimiter matches at the very start, so the head is empty and the tail is
  // everything.
  splitAtFirst("", "kv", head, tail);
  EXPECT_EQ(head, "");
  EXPECT_EQ(tail, "kv");

  std::string text = "a/b/c";
  EXPECT_EQ(cutToken(text, "/"), "a");
  EXPECT_EQ(text, "b/c");
  text = "abc";
  EXPECT_EQ(cutToken(text, "/"), "abc");
  EXPECT_EQ(text, "");
  // A token with nothing after its delimiter leaves the same empty rest as a text without a
  // delimiter. A loop that runs until the text is empty therefore does not see a last empty token,
  // unlike splitText, which returns it.
  text = "ab/";
  EXPECT_EQ(cutToken(text, "/"), "ab");
  EXPECT_EQ(text, "");
}

TEST(TextCharacters, CountingAndCutting) {
  EXPECT_EQ(utf8Length(kMueller), 6u);
  EXPECT_EQ(utf8Length(""), 0u);
  EXPECT_EQ(utf8Length("a" + kEmoji), 5u);  // not well-formed: byte count
  EXPECT_EQ(utf8Left(kMueller, 2), "M\xC3\xBC");
  EXPECT_EQ(utf8Left(kMueller, 99), kMueller);
  EXPECT_EQ(utf8Right(kMueller, 5), "\xC3\xBCller");
  EXPECT_EQ(utf8Right(kMueller, 6), kMueller);
  EXPECT_EQ(utf8SkipLeft(kMueller, 2), "ller");
  EXPECT_EQ(utf8SkipLeft(kMueller, 6), "");
  EXPECT_EQ(utf8DropRight(kMueller, 4), "M\xC3\xBC");
  EXPECT_EQ(utf8DropRight(kMueller, 6), "");
  EXPECT_EQ(utf8PadLeft("7", 3, '0'), "007");
  EXPECT_EQ(utf8PadLeft("1234", 3, '0'), "1234");
  // The pad character is a code point and the width counts characters: one euro sign brings the
  // single ü to 2, although the result has 5 bytes.
  EXPECT_EQ(utf8PadLeft("\xC3\xBC", 2, 0x20AC), "\xE2\x82\xAC\xC3\xBC");
  EXPECT_EQ(utf8PadRight("7", 3, ' '), "7  ");
  // 2 + 0 + 2 + 4 + 1 = 9; everything that is not a digit is skipped.
  EXPECT_EQ(digitSum("2024 (VZ) 1"), 9);
}

TEST(TextCharacters, CutLeftAndRightLeaveTheWholeRest) {
  struct Case {
    std::string text;
    std::size_t n;
    std::string leftPart, leftRest, rightPart, rightRest;
  };
  const Case cases[] = {
      {"abab", 2, "ab", "ab", "ab", "ab"},  // rest equal to the part stays
      {"aa", 1, "a", "a", "a", "a"},
      {kMueller, 2, "M\xC3\xBC", "ller", "er", "M\xC3\xBCl" "l"},
      {"abc", 5, "abc", "", "abc", ""},
      {"", 1, "", "", "", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(cutLeft(text, c.n), c.leftPart);
    EXPECT_EQ(text, c.leftRest);
    // cutLeft has shortened the text, so it must be restored before the right end is cut.
    text = c.text;
    EXPECT_EQ(cutRight(text, c.n), c.rightPart);
    EXPECT_EQ(text, c.rightRest);
  }
}

TEST(TextCharacterSets, Finders) {
  const std::string text = "a:\xC3\xBC:b";  // a : ü : b
  EXPECT_EQ(utf8FindFirstOf(text, ":"), 1);
  EXPECT_EQ(utf8FindFirstOf(text, "\xC3\xBC"), 2);
  // The start position is a byte offset as well. From byte 2, where ü begins, the next colon is at
  // 4 because ü takes two bytes.
  EXPECT_EQ(utf8FindFirstOf(text, ":", 2), 4);
  EXPECT_EQ(utf8FindFirstOf(text, "x"), -1);
  EXPECT_EQ(utf8FindFirstOf(text, ""), -1);
  EXPECT_EQ(utf8FindFirstOf(text, ":", 99), -1);
  EXPECT_EQ(utf8FindFirstNotOf(text, "a:"), 2);
  EXPECT_EQ(utf8FindFirstNotOf(text, "a:", 99), -1);
  EXPECT_EQ(utf8FindFirstNotOf(text, ""), 0);
  EXPECT_EQ(utf8FindLastOf(text, ":"), 4);
  // An empty set gives 0 here but -1 in utf8FindFirstOf, so this 0 does not mean that a character
  // was found.
  EXPECT_EQ(utf8FindLastOf(text, ""), 0);
  // The search runs back over b and the colon and reports the first byte of ü, at 2, not its
  // second at 3.
  EXPECT_EQ(utf8FindLastNotOf(text, "b:"), 2);
  EXPECT_EQ(utf8FindLastNotOf(text, ""), 5);
  EXPECT_EQ(utf8FindLastNotOf("ab" + kEmoji, ":"), -1);  // bad byte met
  // A set that is not well-formed UTF-8 finds nothing.
  EXPECT_EQ(utf8FindFirstOf(text, "\xC3"), -1);
  EXPECT_EQ(utf8FindFirstNotOf(text, "\xC3"), -1);
  EXPECT_EQ(utf8FindLastOf(text, "\xC3"), -1);
  EXPECT_EQ(utf8FindLastNotOf(text, "\xC3"), -1);
}

// Each delimiter ends a piece, so n delimiters give n + 1 pieces, empty ones included. With an
// empty or undecodable set the text stays in one piece.
TEST(TextCharacterSets, SplitCutErase) {
  EXPECT_EQ(splitText("1,2:3;4", ",:;"), (Pieces{"1", "2", "3", "4"}));
  EXPECT_EQ(splitText("1,2:3;4", ""), (Pieces{"1,2:3;4"}));
  EXPECT_EQ(splitText("a,,b", ",;"), (Pieces{"a", "", "b"}));
  EXPECT_EQ(splitText("", ","), (Pieces{""}));
  EXPECT_EQ(splitText("a,", ","), (Pieces{"a", ""}));
  EXPECT_EQ(splitText("a\xC3\xBC" "b", "\xC3\xBC"), (Pieces{"a", "b"}));
  EXPECT_EQ(splitText("a,b", "\xC3"), (Pieces{"a,b"}));

  std::string text = "12:34:56";
  // The delimiter itself is dropped: it is in neither the returned part nor the rest.
  EXPECT_EQ(cutAfterLastOf(text, ":"), "56");
  EXPECT_EQ(text, "12:34");
  text = ":34";
  EXPECT_EQ(cutAfterLastOf(text, ":"), "34");
  EXPECT_EQ(text, "");
  text = "1234";
  EXPECT_EQ(cutAfterLastOf(text, ":"), "1234");
  EXPECT_EQ(text, "");

  text = "a-b_c\xC3\xBC";
  eraseChars(text, "-_\xC3\xBC");
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(eraseCharsCopy("a\xFF" "b", "b"), "a\xFF");
}

TEST(TextReplace, ReplaceAndErase) {
  // Inserted text is not searched again; otherwise a replacement that contains the search text
  // would never come to an end.
  EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(replaceAll("%t_%t", "%t", "T1"), "T1_T1");
  EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
  // Erasing repeats until nothing is left to find: taking "ab" out of "aabb" joins a new "ab",
  // which goes too.
  EXPECT_EQ(eraseAll("aabb", "ab"), "");
  EXPECT_EQ(eraseAll("xaabby", "ab"), "xy");
  EXPECT_EQ(eraseAll("abcabc", "bc"), "aa");
  EXPECT_EQ(eraseAll("abc", ""), "abc");
  // 0xFC is the code point of ü, not a byte, so both of its bytes C3 BC disappear.
  EXPECT_EQ(eraseAllChar("a\xC3\xBC" "b\xC3\xBC", 0xFC), "ab");
}

TEST(TextTrim, TrimmingSets) {
  EXPECT_EQ(trimCopy("  a b \r\n"), "a b");
  EXPECT_EQ(trimCopy("   "), "");
  std::string text = "   ";
  trimRight(text, " ");
  EXPECT_EQ(text, "");
  EXPECT_EQ(trimLeftCopy("00120", "0"), "120");
  EXPECT_EQ(trimRightCopy("\xC3\xBC  ", " "), "\xC3\xBC");
  EXPECT_EQ(trimRightCopy("ab\xC3\xBC\xC3\xBC", "\xC3\xBC"), "ab");
}

// A text holding a character outside the BMP (or any undecodable byte) is never emptied:
// such a byte counts as a character outside the trim set.
TEST(TextTrim, UndecodableBytesAreKept) {
  EXPECT_EQ(trimCopy(" " + kEmoji + " "), kEmoji);
  EXPECT_EQ(trimCopy(kEmoji), kEmoji);
  EXPECT_EQ(trimRightCopy("a " + kEmoji + "  "), "a " + kEmoji);
  EXPECT_EQ(trimCopy("\xFF\t"), "\xFF");
  EXPECT_EQ(trimRightCopy("ab\xFF", "\xFF"), "ab\xFF");  // bad byte in the set matches nothing
  EXPECT_EQ(trimRightCopy("a\xC3 \r\n", " \r\n"), "a\xC3");  // a cut-off sequence ends before the spaces
}

// Cases where the runtime's own string functions deliberately answer otherwise; these pin
// the utility library's side.
TEST(TextTrim, DiffersFromRuntimeStringFunctions) {
  // The expected values stand in the order right, left, both.
  struct Case {
    std::string text, set, right, left, both;
  };
  const Case cases[] = {
      {"000", "0", "", "", ""},  // trimRight empties a text made of set characters
      {"  ", " ", "", "", ""},
      {"x\xC3\xBC\xC3\xBC", "\xC3\xBC", "x", "x\xC3\xBC\xC3\xBC", "x"},  // right end by characters
      {"\xC3\xBCx", "\xC3\xBC", "\xC3\xBCx", "x", "x"},                  // left end by bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimRightCopy(c.text, c.set), c.right) << c.text;
    EXPECT_EQ(trimLeftCopy(c.text, c.set), c.left) << c.text;
    EXPECT_EQ(trimCopy(c.text, c.set), c.both) << c.text;
  }
}

TEST(TextFilters, KeepSelectedCharacters) {
  EXPECT_EQ(digitsOnly("2024 (VZ)"), "2024");
  EXPECT_TRUE(isAsciiDigits("0815"));
  EXPECT_FALSE(isAsciiDigits(""));
  EXPECT_FALSE(isAsciiDigits("08 15"));
  EXPECT_FALSE(isAsciiDigits("\xD9\xA1"));  // a digit of another script
  EXPECT_EQ(germanAlnumOnly("Stra\xC3\x9F" "e 1a!"), "Stra\xC3\x9F" "e1a");
  EXPECT_EQ(germanAlnumOnly("\xC3\x84\xC3\xA9"), "\xC3\x84");  // é dropped
  // The plain variant keeps ASCII only, so the ß that germanAlnumOnly retains is lost here, as is
  // the undecodable byte.
  EXPECT_EQ(alnumOnly("Stra\xC3\x9F" "e 1a!\xFF"), "Strae1a");
  EXPECT_TRUE(isAsciiAlnum('z'));
  EXPECT_FALSE(isAsciiLetter('0'));
  EXPECT_FALSE(isAsciiDigit(0xFF10));  // full-width digit
}

TEST(TextNumbers, SignsPaddingNormalising) {
  EXPECT_EQ(stripSign(" - 12 "), "12");
  EXPECT_EQ(stripSign("-"), "");
  EXPECT_EQ(stripSignOrZero(" + "), "0");
  // zeroPad discards the sign. signedZeroPad puts a minus in front of the padded digits without
  // counting it, so width 3 gives four characters; a plus is dropped.
  EXPECT_EQ(zeroPad("-5", 3), "005");
  EXPECT_EQ(signedZeroPad("-5", 3), "-005");
  EXPECT_EQ(signedZeroPad("+5", 3), "005");
  EXPECT_EQ(signedZeroPad("12345", 3), "12345");
  // Leading zeros go, but one digit stays before a comma: "00,5" becomes "0,5". A minus before a
  // zero is kept.
  const std::pair<std::string, std::string> normalized[] = {
      {" -007 ", "-7"}, {"000", "0"}, {"0,50", "0,50"}, {"+12", "12"},
      {"", "0"},        {"-0", "-0"}, {"12a", "12a"},   {"00,5", "0,5"},
  };
  for (const auto& [in, out] : normalized) EXPECT_EQ(normalizeNumberText(in), out) << in;
  // Only the digits before the comma are grouped, counted from the right, and no dot follows the
  // sign: "-123456" gives "-123.456".
  const std::pair<std::string, std::string> grouped[] = {
      {"1234567,89", "1.234.567,89"}, {"-1234", "-1.234"}, {"123", "123"},
      {"1234,5678", "1.234,5678"},    {"1000000", "1.000.000"}, {"", ""},
      {"-123456", "-123.456"},        {"x-1234", "-1.234"},
  };
  for (const auto& [in, out] : grouped) EXPECT_EQ(groupThousands(in), out) << in;
}

TEST(TextJoin, AlternativesAndSuffix) {
  EXPECT_EQ(joinAlternatives({}), "{ leer! }");
  EXPECT_EQ(joinAlternatives({"a"}), "a");
  EXPECT_EQ(joinAlternatives({"a", "b"}), "a oder b");
  EXPECT_EQ(joinAlternatives({"a", "b", "c"}), "a, b oder c");
  // The parts come out sorted, not in the order given, and the suffix also follows the last one.
  EXPECT_EQ(concatWithSuffix({"b", "a"}, ";"), "a;b;");
}

TEST(TextEncoding, PercentAndScramble) {
  EXPECT_EQ(percentEncode("a b/\xC3\xBC%"), "a%20b%2F%C3%BC%25");
  EXPECT_EQ(percentEncode("$&+,:;=?@#\n~"), "%24%26%2B%2C%3A%3B%3D%3F%40%23%0A~");
  // A plus stays a plus; it is not read as a space as in form data.
  EXPECT_EQ(percentDecode("a%20b%2f%C3%BC+"), "a b/\xC3\xBC+");
  EXPECT_EQ(percentDecode("%4"), "\x04");
  // The two characters after '%' are consumed together, but the number ends at the first one that
  // is no hex digit, so the g vanishes.
  EXPECT_EQ(percentDecode("%4g"), "\x04");
  EXPECT_THROW(percentDecode("%"), std::invalid_argument);
  try {
    percentDecode("%zz");
    FAIL();
  } catch (const std::invalid_argument& e) {
    // This wording comes from stoi in the Microsoft standard library; other libraries use a
    // different text.
    EXPECT_STREQ(e.what(), "invalid stoi argument");
  }
  // The last text needs its explicit length, because it begins with a zero byte that would end a C
  // string at once.
  for (const std::string& text : {std::string("a"), std::string("Geheim 123"), kMueller,
                                 std::string("\x00\xFF\x5A", 3)}) {
    const std::string scrambled = scrambleText(text);
    EXPECT_EQ(scrambled.size(), 2 * text.size());
    EXPECT_EQ(unscrambleText(scrambled), text);
  }
  EXPECT_EQ(unscrambleText(""), "");
  // Each byte takes two characters, so a text of odd length cannot be a scrambled one and gives an
  // empty result.
  EXPECT_EQ(unscrambleText("abc"), "");
}

}  // namespace
}  // namespace vemo::util
