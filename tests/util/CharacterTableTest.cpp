/*
 * Checks the character table and the UTF-8 functions that go with it: decoding and encoding,
 * stepping through a text, validation, permitted characters and case conversion. Positions are
 * byte offsets, and -1 stands for no position, such as past the end or no offending character. The
 * value 0xFFFF has two uses: it marks table rows of characters that are not permitted, and the
 * decoder returns it for bytes it cannot decode.
 */
#include "util/CharacterTable.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vemo::util {
namespace {

// The table has two parts. Rows 0 to 511 are indexed by the code point itself, rows 512 to 648
// hold selected higher code points in ascending order, and row 649 stands for everything else. The
// counts fit together: 344 permitted rows in the lower part and 649 - 512 = 137 in the upper give
// 481.
TEST(CharacterTable, ShapeAndCounts) {
  int permitted = 0, withIso = 0, strict = 0, lowPermitted = 0;
  for (std::size_t row = 0; row < kCharacterTableSize; ++row) {
    const CharacterInfo& info = characterTable[row];
    if (row < 0x200 && info.codePoint != 0xFFFF) {
      EXPECT_EQ(info.codePoint, row);
      ++lowPermitted;
    }
    // A row that is not permitted must be blank in its other columns too, so that code reading it
    // gets no ISO code and no case partner.
    if (info.codePoint == 0xFFFF) {
      EXPECT_EQ(info.category, CategoryNotPermitted);
      EXPECT_EQ(info.subcategory, SubcategoryNotPermitted);
      EXPECT_EQ(info.isoCode, 0);
      EXPECT_FALSE(info.strict);
      EXPECT_EQ(info.casePartner, 0);
      continue;
    }
    ++permitted;
    if (info.isoCode != 0) ++withIso;
    if (info.strict) ++strict;
  }
  EXPECT_EQ(permitted, 481);
  EXPECT_EQ(lowPermitted, 344);
  EXPECT_EQ(withIso, 192);
  EXPECT_EQ(strict, 186);
  EXPECT_EQ(characterTable[512].codePoint, 0x0218);
  EXPECT_EQ(characterTable[648].codePoint, 0x20AC);
  EXPECT_EQ(characterTable[649].codePoint, 0xFFFF);
  // Starts at 513 so that the first pair is 512 and 513. Strictly ascending order rules out
  // duplicates, and since the last row is 0x20AC it also rules out a 0xFFFF row in between.
  for (std::size_t row = 513; row < 649; ++row) {
    EXPECT_LT(characterTable[row - 1].codePoint, characterTable[row].codePoint);
  }
}

TEST(CharacterTable, SelectedRows) {
  struct Row {
    std::uint16_t cp;
    CharacterCategory category;
    CharacterSubcategory sub;
    std::uint8_t iso;
    bool strict;
    std::uint16_t partner;
  };
  // Zero in the ISO or partner column means that there is none. The ISO codes follow ISO 8859-15,
  // where € has 0xA4, Ž 0xB4 and Œ 0xBC, so ¤ and ½ are left without a code. Partners need not be
  // mutual: ẞ points to ß, but ß has none.
  const Row rows[] = {
      {'\t', CategoryControl, SubcategoryControl, 0x09, false, 0},
      {' ', CategorySeparator, SubcategorySpaceSeparator, 0x20, true, 0},
      {'7', CategoryNumber, SubcategoryDecimalDigit, '7', true, 0},
      {'A', CategoryLetter, SubcategoryUppercaseLetter, 'A', true, 'a'},
      {0x00AA, CategoryLetter, SubcategoryLowercaseLetter, 0xAA, true, 0},   // ª
      {0x00A7, CategorySymbol, SubcategoryOther, 0xA7, true, 0},             // §
      {0x00B6, CategorySymbol, SubcategoryOther, 0xB6, false, 0},            // ¶
      {0x00A4, CategorySymbol, SubcategoryCurrencySymbol, 0, false, 0},      // ¤ reassigned
      {0x00AB, CategoryPunctuation, SubcategoryInitialQuote, 0xAB, true, 0}, // «
      {0x00BD, CategoryNumber, SubcategoryOther, 0, false, 0},               // ½
      {0x00DF, CategoryLetter, SubcategoryLowercaseLetter, 0xDF, true, 0},   // ß
      {0x00FF, CategoryLetter, SubcategoryLowercaseLetter, 0xFF, true, 0x0178},
      {0x00B5, CategoryLetter, SubcategoryLowercaseLetter, 0xB5, true, 0},   // µ
      {0x0130, CategoryLetter, SubcategoryUppercaseLetter, 0, false, 0},     // İ
      {0x0131, CategoryLetter, SubcategoryLowercaseLetter, 0, false, 0},     // ı
      {0x0152, CategoryLetter, SubcategoryUppercaseLetter, 0xBC, true, 0x0153},
      {0x017D, CategoryLetter, SubcategoryUppercaseLetter, 0xB4, true, 0x017E},
      {0x01F0, CategoryLetter, SubcategoryLowercaseLetter, 0, false, 0},     // ǰ
      {0x0259, CategoryLetter, SubcategoryLowercaseLetter, 0, false, 0x018F},
      {0x1E9E, CategoryLetter, SubcategoryUppercaseLetter, 0, false, 0x00DF},
      {0x1EAC, CategoryLetter, SubcategoryUppercaseLetter, 0, false, 0},     // partner not permitted
      {0x20AC, CategorySymbol, SubcategoryCurrencySymbol, 0xA4, true, 0},
  };
  for (const Row& r : rows) {
    const CharacterInfo& info = lookupCharacterInfo(r.cp);
    SCOPED_TRACE(r.cp);
    EXPECT_EQ(info.codePoint, r.cp);
    EXPECT_EQ(info.category, r.category);
    EXPECT_EQ(info.subcategory, r.sub);
    EXPECT_EQ(info.isoCode, r.iso);
    EXPECT_EQ(info.strict, r.strict);
    EXPECT_EQ(info.casePartner, r.partner);
  }
  EXPECT_EQ(lookupCharacterInfo(0x00AD).codePoint, 0xFFFF);  // soft hyphen
  EXPECT_EQ(lookupCharacterInfo(0x2026).codePoint, 0xFFFF);  // …
  // Compares addresses: a lookup without a hit returns a reference to the shared row 649, not to a
  // copy.
  EXPECT_EQ(&lookupCharacterInfo(0x2026), &characterTable[649]);
}

TEST(Utf8Codec, NextCodePoint) {
  struct Case {
    std::string text;
    std::ptrdiff_t start;
    std::uint16_t cp;
    std::ptrdiff_t next;
  };
  // A decoded character moves the position by its length: E2 82 AC gives 0x20AC and a step of 3.
  // Bytes that cannot be decoded move it by one, so that a loop goes on behind them, and after C3
  // 41 the A is still read. A start outside the text gives -1. U+FFFF returns the same value as an
  // error; only the step, 3 against 1, tells them apart.
  const Case cases[] = {
      {"a", 0, 'a', 1},
      {"\xC3\xA4", 0, 0xE4, 2},
      {"\xE2\x82\xAC", 0, 0x20AC, 3},
      {"\xC0\x80", 0, 0x0000, 2},          // overlong form kept
      {"\xED\xA0\x80", 0, 0xD800, 3},      // surrogate kept
      {"\xEF\xBF\xBF", 0, 0xFFFF, 3},      // U+FFFF itself
      {"\xFC", 0, 0xFFFF, 1},              // bad lead byte
      {"\x80", 0, 0xFFFF, 1},              // lone continuation byte
      {"\xC3", 0, 0xFFFF, 1},              // cut-off sequence
      {"\xE2\x82", 0, 0xFFFF, 1},
      {"\xC3\x41", 0, 0xFFFF, 1},          // wrong continuation byte
      {"\xF0\x9F\x98\x80", 0, 0xFFFF, 1},  // outside the BMP
      {"ab", 2, 0xFFFF, -1},               // at the end
      {"ab", -3, 0xFFFF, -1},
      {"", 0, 0xFFFF, -1},
  };
  for (const Case& c : cases) {
    std::ptrdiff_t pos = c.start;
    EXPECT_EQ(nextCodePoint(pos, c.text), c.cp) << c.text;
    EXPECT_EQ(pos, c.next) << c.text;
  }
}

TEST(Utf8Codec, AppendUtf8RoundTripsEveryBmpValue) {
  // The counter is wider than 16 bits because a 16-bit one would wrap to 0 after 0xFFFF and the
  // loop would not end.
  for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    std::string bytes;
    appendUtf8(bytes, static_cast<std::uint16_t>(cp));
    std::ptrdiff_t pos = 0;
    ASSERT_EQ(nextCodePoint(pos, bytes), cp);
    // Shows that all bytes written were read again. For 0xFFFF this is the check that counts, as
    // the value alone could also be a decoding error.
    ASSERT_EQ(pos, static_cast<std::ptrdiff_t>(bytes.size()));
  }
  std::ostringstream out;
  appendUtf8(out, 0x20AC);
  EXPECT_EQ(out.str(), "\xE2\x82\xAC");
}

TEST(Utf8Codec, NextAndPrevPos) {
  // The characters start at bytes 0, 1 and 3, and the text has 6 bytes. Going forward, 6 is still
  // returned as the end, and only a step from there gives -1. Going backward, -1 as input means
  // the end of the text, so the result is 3, the start of €.
  const std::string text = "a\xC3\xA4\xE2\x82\xAC";  // a ä €
  EXPECT_EQ(utf8NextPos(0, text), 1);
  EXPECT_EQ(utf8NextPos(1, text), 3);
  EXPECT_EQ(utf8NextPos(3, text), 6);
  EXPECT_EQ(utf8NextPos(6, text), -1);
  EXPECT_EQ(utf8NextPos(-1, text), -1);
  EXPECT_EQ(utf8NextPos(0, std::string("\xE2")), 1);  // never beyond the end
  EXPECT_EQ(utf8PrevPos(-1, text), 3);
  EXPECT_EQ(utf8PrevPos(3, text), 1);
  EXPECT_EQ(utf8PrevPos(1, text), 0);
  EXPECT_EQ(utf8PrevPos(0, text), -1);
  EXPECT_EQ(utf8PrevPos(-1, std::string()), -1);
  EXPECT_EQ(utf8PrevPos(99, text), -1);
  // With no lead byte among the four, the step back is one byte, to 3, and not all the way to 0.
  EXPECT_EQ(utf8PrevPos(-1, std::string("\x80\x80\x80\x80")), 3);
}

TEST(Utf8Codec, IsValidUtf8) {
  struct Case {
    std::string text;
    bool valid;
    std::ptrdiff_t pos;
  };
  // The position is where decoding breaks off, not where the character starts: a wrong
  // continuation byte is reported itself, and a cut-off sequence by the last byte of the text, so
  // ab E2 82 gives 3 and not 2.
  const Case cases[] = {
      {"", true, -1},
      {"abc", true, -1},
      {"\xC3\xA4", true, -1},
      {"\xED\xA0\x80", true, -1},  // lax: surrogate form passes
      {"\xC3", false, 0},
      {"ab\xE2\x82", false, 3},
      {"\xF0\x9F\x98\x80", false, 0},
      {"a\x80", false, 1},
      {"\xC3\x41", false, 1},
  };
  for (const Case& c : cases) {
    // Preset to a value that no case expects, which shows that the position is written for valid
    // text as well.
    std::ptrdiff_t pos = 42;
    EXPECT_EQ(isValidUtf8(c.text, pos), c.valid) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
    EXPECT_EQ(isValidUtf8(c.text), c.valid);
  }
}

TEST(PermittedText, NormalMode) {
  struct Case {
    std::string text;
    bool permitted;
    std::ptrdiff_t pos;
  };
  // A combining mark is accepted only after certain letters: the circumflex after D and n, even
  // twice, but not after A, and the caron after J but not j. Here the position is the start of the
  // refused character, so the mark after A is reported at 1 and the … after ab at 2.
  const Case cases[] = {
      {"", true, -1},
      {"M\xC3\xBCller", true, -1},
      {"D\xCC\x82", true, -1},               // D + combining circumflex
      {"n\xCC\x82\xCC\x82", true, -1},       // several after the letter
      {"A\xCC\x82", false, 1},
      {"\xCC\x82", false, 0},
      {"J\xCC\x8C", true, -1},               // J + combining caron
      {"j\xCC\x8C", false, 1},
      {"\t", true, -1},
      {"\xC5\x81", true, -1},                // Ł
      {"\xE2\x82\xAC", true, -1},            // €
      {"ab\xE2\x80\xA6", false, 2},          // …
      {"a\xFF", false, 1},
      {"\xF0\x9F\x98\x80", false, 0},
      {"\x01", false, 0},
  };
  for (const Case& c : cases) {
    std::ptrdiff_t pos = 42;
    EXPECT_EQ(isPermittedText(c.text, false, pos), c.permitted) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
  }
}

TEST(PermittedText, StrictMode) {
  struct Case {
    std::string text;
    bool permitted;
  };
  // Strict mode refuses the tab, Ł and D with circumflex that normal mode accepts. The literal for
  // Straße is split because a hex escape takes in every hex digit that follows, and the e would
  // become part of it.
  const Case cases[] = {
      {"", true},           {"\t", false},         {"\xC5\x81", false},  // Ł
      {"\xE2\x82\xAC", true}, {"\xC5\xA0", true},  // Š
      {"\xC2\xA9", false},  // ©
      {"D\xCC\x82", false}, {"Stra\xC3\x9F" "e 1", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isPermittedText(c.text, true), c.permitted) << c.text;
  }
  std::ptrdiff_t pos = 0;
  EXPECT_FALSE(isPermittedText("ab\xC2\xA9", true, pos));
  EXPECT_EQ(pos, 2);
}

// The result is the position behind the character found, unlike the one from isPermittedText: the
// tab at 1 gives 2, and a bad byte at 0 gives 1. With true as the second argument the tab is let
// through.
TEST(PermittedText, FirstNonStrictCharacter) {
  EXPECT_EQ(findFirstNonStrictCharacter("", false), -1);
  EXPECT_EQ(findFirstNonStrictCharacter("abc", false), -1);
  EXPECT_EQ(findFirstNonStrictCharacter("a\tb", false), 2);
  EXPECT_EQ(findFirstNonStrictCharacter("a\tb", true), -1);
  EXPECT_EQ(findFirstNonStrictCharacter("a\xC5\x81z", false), 3);  // behind Ł
  EXPECT_EQ(findFirstNonStrictCharacter("\xFF", false), 1);
}

TEST(CaseConversion, TableDriven) {
  struct Case {
    std::string input;
    std::string lower;
    std::string upper;
  };
  // Each input is converted both ways, and the way back need not restore it: ẞ becomes ß, but ß
  // stays ß in upper case. The byte length can change too, as ǰ takes two bytes and its upper
  // case, J with a combining caron, three.
  const Case cases[] = {
      {"stra\xC3\x9F" "e", "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},  // ß stays ß
      {"\xC3\xBF", "\xC3\xBF", "\xC5\xB8"},                          // ÿ -> Ÿ
      {"\xC4\xB1", "\xC4\xB1", "\xC4\xB1"},                          // ı unchanged
      {"\xC4\xB0", "\xC4\xB0", "\xC4\xB0"},                          // İ unchanged
      {"\xC3\x84\xC3\x96\xC3\x9C\xE1\xBA\x9E", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F",
       "\xC3\x84\xC3\x96\xC3\x9C\xE1\xBA\x9E"},                      // ÄÖÜẞ
      {"J\xCC\x8C", "\xC7\xB0", "J\xCC\x8C"},                        // J + caron -> ǰ
      {"\xC7\xB0", "\xC7\xB0", "J\xCC\x8C"},                         // ǰ -> J + caron
      {"j\xCC\x8C", "j\xCC\x8C", "J\xCC\x8C"},
      {"\xE2\x80\xA6x", "\xE2\x80\xA6x", "\xE2\x80\xA6X"},           // beyond the table
      {"\xC2\xB5", "\xC2\xB5", "\xC2\xB5"},                          // µ has no partner
      {"\xE1\xBA\xAC", "\xE1\xBA\xAC", "\xE1\xBA\xAC"},              // Ậ has no partner
      {"Gr\xC3\x96\xC3\x9F" "e", "gr\xC3\xB6\xC3\x9F" "e", "GR\xC3\x96\xC3\x9F" "E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8ToLower(c.input), c.lower) << c.input;
    EXPECT_EQ(utf8ToUpper(c.input), c.upper) << c.input;
  }
}

TEST(CaseConversion, BadBytesPassThroughUnchanged) {
  // Holds a stray byte, a character outside the table's range and a sequence cut off at the end;
  // the letters between them must still be converted.
  const std::string text = "A\xFF" "B\xF0\x9F\x98\x80" "C\xC3";
  EXPECT_EQ(utf8ToLower(text), "a\xFF" "b\xF0\x9F\x98\x80" "c\xC3");
  EXPECT_EQ(utf8ToUpper("a\xFF" "b"), "A\xFF" "B");
  // A bad byte between J and the caron breaks the pair.
  EXPECT_EQ(utf8ToLower("J\xFF\xCC\x8C"), "j\xFF\xCC\x8C");
}

}  // namespace
}  // namespace vemo::util
