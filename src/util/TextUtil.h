#pragma once
// Free functions on texts (byte strings holding UTF-8). Functions named utf8*, the filters, the
// character-set finders, splitText, cutAfterLastOf and the trimming at the right end count in
// characters (decoded by the codec of CharacterTable.h); the others work on bytes.
// Positions are byte offsets; -1 means "none".
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vemo::util {

inline constexpr const char* kDefaultTrimSet = " \t\r\n";

// --- comparing and searching (bytes)
bool startsWith(const std::string& text, const std::string& prefix);
bool endsWith(const std::string& text, const std::string& suffix);
bool contains(const std::string& text, const std::string& part);
std::ptrdiff_t rfindText(const std::string& text, const std::string& part);
std::size_t countChar(const std::string& text, char c);
int compareIgnoreCase(const std::string& a, const std::string& b);
// `part` is shorter than `text` and its last non-overlapping occurrence (found from the left)
// ends exactly at the end of `text`.
bool endsWithOccurrence(const std::string& text, const std::string& part);
// Position of `part` within the first `n` characters of `text`.
std::ptrdiff_t findInLeft(const std::string& text, const std::string& part, std::size_t n);
// A C text (null gives false) beginning with a byte-order mark.
bool hasByteOrderMark(const char* cText);

// --- pieces of a text (bytes)
std::string textBefore(const std::string& text, const std::string& delim);
std::string textFrom(const std::string& text, const std::string& delim);
std::string textBeforeLast(const std::string& text, const std::string& delim);
std::string textAfterLast(const std::string& text, const std::string& delim);
void splitAtFirst(const std::string& delim, const std::string& text, std::string& head,
                  std::string& tail);
std::string withPrefix(const std::string& text, const std::string& prefix);
std::string withSuffix(const std::string& text, const std::string& suffix);
// Returns the part before the first `delim`; `text` loses that part and one more byte (the
// delimiter when it is one byte long). Without `delim`, the whole text is returned and `text`
// becomes empty.
std::string cutToken(std::string& text, const std::string& delim);

// --- characters (UTF-8)
// Number of characters; the byte count when the text is not well-formed UTF-8.
std::size_t utf8Length(const std::string& text);
std::string utf8Left(const std::string& text, std::size_t n);
std::string utf8Right(const std::string& text, std::size_t n);
std::string utf8SkipLeft(const std::string& text, std::size_t n);
std::string utf8DropRight(const std::string& text, std::size_t n);
// Return the first (last) n characters; `text` keeps the rest.
std::string cutLeft(std::string& text, std::size_t n);
std::string cutRight(std::string& text, std::size_t n);
std::string utf8PadLeft(const std::string& text, std::size_t width, std::uint16_t fill);
std::string utf8PadRight(const std::string& text, std::size_t width, std::uint16_t fill);
int digitSum(const std::string& text);

// --- character sets (UTF-8); `set` is a text whose characters form the set
std::ptrdiff_t utf8FindFirstOf(const std::string& text, const std::string& set,
                               std::ptrdiff_t start = 0);
std::ptrdiff_t utf8FindFirstNotOf(const std::string& text, const std::string& set,
                                  std::ptrdiff_t start = 0);
std::ptrdiff_t utf8FindLastOf(const std::string& text, const std::string& set,
                              std::ptrdiff_t start = 0);
// -1 as well when a byte that does not begin a well-formed sequence is met.
std::ptrdiff_t utf8FindLastNotOf(const std::string& text, const std::string& set,
                                 std::ptrdiff_t start = 0);
std::vector<std::string> splitText(const std::string& text, const std::string& set);
// Returns the part after the last character of `set` and cuts `text` before that character;
// without such a character returns the whole text and leaves `text` empty.
std::string cutAfterLastOf(std::string& text, const std::string& set);
void eraseChars(std::string& text, const std::string& set);
std::string eraseCharsCopy(const std::string& text, const std::string& set);

// --- replacing and removing (bytes)
std::string replaceAll(const std::string& text, const std::string& what, const std::string& with);
// Removes `what` until it no longer occurs (also occurrences that a removal forms).
std::string eraseAll(const std::string& text, const std::string& what);
std::string eraseAllChar(const std::string& text, std::uint16_t codePoint);

// --- trimming
// Removes leading bytes that occur in `set`.
void trimLeft(std::string& text, const std::string& set = kDefaultTrimSet);
// Cuts the text behind its last character that is not in `set`. A byte that does not begin a
// well-formed sequence counts as a character outside the set, so such a text is never emptied.
void trimRight(std::string& text, const std::string& set = kDefaultTrimSet);
void trim(std::string& text, const std::string& set = kDefaultTrimSet);
std::string trimCopy(const std::string& text, const std::string& set = kDefaultTrimSet);
std::string trimLeftCopy(const std::string& text, const std::string& set = kDefaultTrimSet);
std::string trimRightCopy(const std::string& text, const std::string& set = kDefaultTrimSet);

// --- filters (UTF-8)
bool isAsciiDigit(std::uint32_t codePoint);
bool isAsciiLetter(std::uint32_t codePoint);
bool isAsciiAlnum(std::uint32_t codePoint);
std::string alnumOnly(const std::string& text);
std::string germanAlnumOnly(const std::string& text);
std::string digitsOnly(const std::string& text);
// Whether the text is not empty and each of its bytes is an ASCII digit (a byte of a character
// outside ASCII is none).
bool isAsciiDigits(const std::string& text);

// --- number texts (bytes)
std::string stripSign(const std::string& text);
std::string stripSignOrZero(const std::string& text);
std::string zeroPad(const std::string& text, std::size_t width);
std::string signedZeroPad(const std::string& text, std::size_t width);
std::string normalizeNumberText(const std::string& text);
std::string groupThousands(const std::string& text);

// --- joining and encoding
// "a", "a oder b", "a, b oder c"; no items give "{ leer! }".
std::string joinAlternatives(const std::vector<std::string>& items);
std::string concatWithSuffix(const std::set<std::string>& items, const std::string& suffix);
std::string percentEncode(const std::string& text);
// Throws std::invalid_argument("invalid stoi argument") when a "%" is followed by no hex digit.
std::string percentDecode(const std::string& text);
std::string scrambleText(const std::string& text);
std::string unscrambleText(const std::string& text);

}  // namespace vemo::util
