#pragma once
// The table of characters that declaration texts may contain, the UTF-8 codec of the utility
// library (characters of the Basic Multilingual Plane, one to three bytes) and the functions
// built on both: permitted-text test and table-driven case conversion.
//
// Texts are byte strings holding UTF-8; positions are byte offsets, -1 meaning "none".
// The decoder is lax on purpose: overlong forms and surrogates decode as they stand; a byte that
// does not begin a well-formed sequence decodes to U+FFFF and counts as one character.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace vemo::util {

enum CharacterCategory : std::int32_t {
  CategoryControl = 0,
  CategoryNumber = 2,
  CategoryPunctuation = 4,
  CategoryLetter = 5,
  CategorySymbol = 8,
  CategorySeparator = 14,
  CategoryNotPermitted = 20,
};

enum CharacterSubcategory : std::int32_t {
  SubcategoryOther = 0,
  SubcategoryControl = 1,
  SubcategoryDecimalDigit = 3,
  SubcategoryUppercaseLetter = 6,
  SubcategoryLowercaseLetter = 7,
  SubcategoryModifierSymbol = 9,
  SubcategoryMathSymbol = 10,
  SubcategoryInitialQuote = 11,
  SubcategoryFinalQuote = 12,
  SubcategoryCurrencySymbol = 13,
  SubcategorySpaceSeparator = 15,
  SubcategoryOpenPunctuation = 16,
  SubcategoryClosePunctuation = 17,
  SubcategoryDashPunctuation = 18,
  SubcategoryConnectorPunctuation = 19,
  SubcategoryNotPermitted = 20,
};

struct CharacterInfo {
  std::uint16_t codePoint;  // 0xFFFF for a character that is not permitted and for the end row
  CharacterCategory category;
  CharacterSubcategory subcategory;
  std::uint8_t isoCode;  // code in ISO-8859-15, 0 when it has none
  bool strict;           // member of the strict set
  std::uint16_t casePartner;  // other-case form of a letter, 0 when there is none
};

// Rows 0-511 describe U+0000-U+01FF directly; rows 512-648 the permitted characters above
// U+01FF in ascending order; row 649 is the end row.
inline constexpr std::size_t kCharacterTableSize = 650;
extern const CharacterInfo characterTable[kCharacterTableSize];

// Marks a byte that does not begin a well-formed sequence (and the end of the text).
inline constexpr std::uint16_t kInvalidCodePoint = 0xFFFF;

// Decodes the character at `position` and moves `position` behind it. Outside the text:
// position -1, result U+FFFF. A bad byte gives U+FFFF and moves one byte.
std::uint16_t nextCodePoint(std::ptrdiff_t& position, const std::string& text);

// One decoded character: its byte range and code point. `wellFormed` is false for a byte that
// does not begin a well-formed sequence (decoded as U+FFFF, one byte long); U+FFFF in its own
// three-byte form is well formed.
struct DecodedChar {
  std::size_t start;
  std::size_t end;
  std::uint16_t codePoint;
  bool wellFormed;
};

// Decodes like nextCodePoint and also tells where the character started; `pos` lies inside the text.
DecodedChar decodeCharAt(const std::string& text, std::size_t pos);

// Writes a code point as UTF-8 (one to three bytes).
void appendUtf8(std::ostream& out, std::uint16_t codePoint);
// The same, appending to a text.
void appendUtf8(std::string& out, std::uint16_t codePoint);

// Position behind the character that starts at `position`, judged by its first byte alone;
// never beyond the end of the text. -1 when the position is not inside the text.
std::ptrdiff_t utf8NextPos(std::ptrdiff_t position, const std::string& text);

// Start of the character that ends just before `position` (-1 means the end of the text);
// -1 for position 0, for a position outside the text and for an empty text.
std::ptrdiff_t utf8PrevPos(std::ptrdiff_t position, const std::string& text);

// True when the text is a sequence of well-formed one- to three-byte sequences.
bool isValidUtf8(const std::string& text);
// `errorPosition`: first byte breaking the rule, the last byte when the text ends inside a
// sequence, -1 when the text is valid (also when it is empty).
bool isValidUtf8(const std::string& text, std::ptrdiff_t& errorPosition);

// The row of a code point: direct below U+0200, else searched; the end row when absent.
const CharacterInfo& lookupCharacterInfo(std::uint16_t codePoint);

// True when every character of the text is permitted (strict: also in the strict set).
bool isPermittedText(const std::string& text, bool strict);
// `refusedPosition`: start of the first refused character, -1 when none is refused.
bool isPermittedText(const std::string& text, bool strict, std::ptrdiff_t& refusedPosition);

// Position just behind the first character outside the strict set (TAB, LF, CR passed over when
// `allowLineControls` is set); -1 when there is none.
std::ptrdiff_t findFirstNonStrictCharacter(const std::string& text, bool allowLineControls);

// Case conversion by the table's case partners. Bytes that do not begin a well-formed sequence
// are passed through unchanged.
std::string utf8ToLower(const std::string& text);
std::string utf8ToUpper(const std::string& text);

// Development aid: prints the code points of the table rows, sixteen a line, to standard output.
void printCharacterIndex();

}  // namespace vemo::util
