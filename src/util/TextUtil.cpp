/*
 * Helpers for UTF-8 text in std::string: searching, cutting, padding, splitting, trimming,
 * filtering, number texts and simple encodings. Functions that count or classify characters decode
 * the text from front to back and turn character counts into byte offsets, so that cuts fall
 * between characters. Positions taken and returned are byte offsets, with -1 for not found, while
 * lengths to cut and pad widths are counted in characters. CharSet carries a decoded set of
 * characters for the finders, the splitter and the erasers. The cut functions shorten the text
 * they are given and return the piece removed; nothing is remembered between calls.
 */
#include "util/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "util/CharacterTable.h"

namespace vemo::util {

namespace {

using Char = DecodedChar;

// Calls f(Char) for each character from `start` on; f returns false to stop.
template <typename F>
void forEachChar(const std::string& text, std::size_t start, F f) {
  // The loop ends only because each decoded character ends beyond the position it was read from,
  // bad bytes included.
  std::size_t pos = start;
  while (pos < text.size()) {
    const Char c = decodeCharAt(text, pos);
    if (!f(c)) return;
    pos = c.end;
  }
}

// Byte offset of the first character from `start` on that `hit` accepts; -1 when none does.
template <typename P>
std::ptrdiff_t findFirstChar(const std::string& text, std::ptrdiff_t start, P hit) {
  std::ptrdiff_t found = -1;
  forEachChar(text, static_cast<std::size_t>(start), [&](const Char& c) {
    if (!hit(c)) return true;
    found = static_cast<std::ptrdiff_t>(c.start);
    return false;
  });
  return found;
}

// The characters of a set text; bad bytes of the set are left out.
struct CharSet {
  std::vector<std::uint16_t> codePoints;
  // Tells whether the whole set text was valid UTF-8. The finders and splitters refuse a malformed
  // set rather than work with the characters that could be read.
  bool wellFormed = true;

  explicit CharSet(const std::string& set) : wellFormed(isValidUtf8(set)) {
    forEachChar(set, 0, [this](const Char& c) {
      if (c.wellFormed) codePoints.push_back(c.codePoint);
      return true;
    });
  }
  bool empty() const { return codePoints.empty(); }
  bool has(const Char& c) const {
    return c.wellFormed &&
           std::find(codePoints.begin(), codePoints.end(), c.codePoint) != codePoints.end();
  }
  // Membership as the finders see it: a bad byte of the text is U+FFFF.
  bool hasCodePoint(std::uint16_t cp) const {
    return std::find(codePoints.begin(), codePoints.end(), cp) != codePoints.end();
  }
};

// A start equal to the size is outside, so an empty text has no valid start at all.
bool startInside(const std::string& text, std::ptrdiff_t start) {
  return start >= 0 && static_cast<std::size_t>(start) < text.size();
}

// Byte position behind the first n characters.
std::size_t skipChars(const std::string& text, std::size_t n) {
  // UTF-8 characters differ in length, so the position can only be found by decoding from the
  // front. With fewer than n characters the result is text.size(), which callers can pass to
  // substr and erase as it is.
  std::size_t pos = 0;
  std::size_t count = 0;
  while (pos < text.size() && count < n) {
    pos = decodeCharAt(text, pos).end;
    ++count;
  }
  return pos;
}

std::size_t countChars(const std::string& text) {
  std::size_t count = 0;
  forEachChar(text, 0, [&count](const Char&) {
    ++count;
    return true;
  });
  return count;
}

// Accepted characters are copied with their original bytes, not encoded anew; malformed bytes are
// dropped without asking `keep`.
std::string filterChars(const std::string& text, bool (*keep)(std::uint32_t)) {
  std::string out;
  forEachChar(text, 0, [&](const Char& c) {
    if (c.wellFormed && keep(c.codePoint)) out.append(text, c.start, c.end - c.start);
    return true;
  });
  return out;
}

// ASCII letters and digits plus the German umlauts in both cases and the sharp s, given as code
// points.
bool isGermanAlnum(std::uint32_t cp) {
  return isAsciiAlnum(cp) || cp == 0xC4 || cp == 0xD6 || cp == 0xDC || cp == 0xDF || cp == 0xE4 ||
         cp == 0xF6 || cp == 0xFC;
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a hexadecimal number as the standard text-to-integer conversion does: leading white
// space and one sign accepted, reading stops at the first non-digit.
int readHexLikeStoi(const std::string& digits) {
  std::size_t i = 0;
  while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i]))) ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) {
    negative = digits[i] == '-';
    ++i;
  }
  int value = 0;
  bool any = false;
  for (; i < digits.size() && hexDigitValue(digits[i]) >= 0; ++i) {
    value = value * 16 + hexDigitValue(digits[i]);
    any = true;
  }
  // A sign or white space alone is not a number. The caller passes at most two characters, so the
  // value cannot overflow.
  if (!any) throw std::invalid_argument("invalid stoi argument");
  return negative ? -value : value;
}

// scrambleText and unscrambleText must use the same two values; changing either makes texts that
// were scrambled before unreadable.
constexpr unsigned char kScrambleKeyA = 0x5A;
constexpr unsigned char kScrambleKeyB = 0xA5;

}  // namespace

// ---------------------------------------------------------------- comparing and searching

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The length test has to come first, because the subtraction of the sizes would wrap around for a
// text shorter than the suffix.
bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::ptrdiff_t rfindText(const std::string& text, const std::string& part) {
  const std::size_t pos = text.rfind(part);
  return pos == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(pos);
}

std::size_t countChar(const std::string& text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// The sign of the result follows the byte order of the two lowercased texts, not the sorting rules
// of a language.
int compareIgnoreCase(const std::string& a, const std::string& b) {
  return utf8ToLower(a).compare(utf8ToLower(b));
}

// Searches from the left in steps that do not overlap and tests whether the last hit ends the
// text. This differs from endsWith: in "xaaa" the part "aa" is found at 1, the search goes on at 3
// and finds nothing, so the answer is false. A text equal to the part gives false as well.
bool endsWithOccurrence(const std::string& text, const std::string& part) {
  if (part.size() >= text.size()) return false;
  if (part.empty()) return true;
  std::size_t lastEnd = std::string::npos;
  for (std::size_t pos = text.find(part); pos != std::string::npos;
       pos = text.find(part, pos + part.size())) {
    lastEnd = pos + part.size();
  }
  return lastEnd == text.size();
}

std::ptrdiff_t findInLeft(const std::string& text, const std::string& part, std::size_t n) {
  if (part.empty()) return 0;
  if (text.empty() || n == 0) return -1;
  const std::size_t pos = text.find(part);
  // The limit n counts characters while find yields bytes, so n is converted first. Testing the
  // first occurrence is enough, since later ones end further right. For "äbc", "b" and n = 2 the
  // hit at byte 2 ends at 3, which is also the end of the second character, so 2 is returned.
  if (pos == std::string::npos || pos + part.size() > skipChars(text, n)) return -1;
  return static_cast<std::ptrdiff_t>(pos);
}

bool hasByteOrderMark(const char* cText) {
  if (cText == nullptr) return false;
  static const char* const kMarks[] = {"\xEF\xBB\xBF", "\xFE\xFF",         "\xFF\xFE",
                                       "\xF7\x64\x4C", "\x2B\x2F\x76\x38", "\x2B\x2F\x76\x39",
                                       "\x2B\x2F\x76\x2B", "\x2B\x2F\x76\x2F", "\xDD\x73\x66\x73"};
  for (const char* mark : kMarks) {
    // The marks hold no NUL byte, so the comparison stops at the end of a shorter text.
    if (std::strncmp(cText, mark, std::strlen(mark)) == 0) return true;
  }
  return false;
}

// ---------------------------------------------------------------- pieces of a text

std::string textBefore(const std::string& text, const std::string& delim) {
  const std::size_t pos = text.find(delim);
  return pos == std::string::npos ? text : text.substr(0, pos);
}

// The delimiter stays at the front of the result, whereas textAfterLast leaves it out. A text
// without the delimiter comes back whole in both.
std::string textFrom(const std::string& text, const std::string& delim) {
  const std::size_t pos = text.find(delim);
  return pos == std::string::npos ? text : text.substr(pos);
}

std::string textBeforeLast(const std::string& text, const std::string& delim) {
  const std::size_t pos = text.rfind(delim);
  return pos == std::string::npos ? text : text.substr(0, pos);
}

std::string textAfterLast(const std::string& text, const std::string& delim) {
  // An empty delimiter would be found at the very end and yield an empty result; this test returns
  // the whole text instead.
  if (text.empty() || delim.empty()) return text;
  const std::size_t pos = text.rfind(delim);
  return pos == std::string::npos ? text : text.substr(pos + delim.size());
}

void splitAtFirst(const std::string& delim, const std::string& text, std::string& head,
                  std::string& tail) {
  const std::size_t pos = text.find(delim);
  if (pos == std::string::npos) {
    head = text;
    tail.clear();
    return;
  }
  // The tail is copied before head is written, so `text` may be the same object as head or tail.
  std::string rest = text.substr(pos + delim.size());
  head = text.substr(0, pos);
  tail = std::move(rest);
}

std::string withPrefix(const std::string& text, const std::string& prefix) {
  return startsWith(text, prefix) ? text : prefix + text;
}

std::string withSuffix(const std::string& text, const std::string& suffix) {
  return endsWith(text, suffix) ? text : text + suffix;
}

std::string cutToken(std::string& text, const std::string& delim) {
  const std::size_t pos = text.find(delim);
  if (pos == std::string::npos) {
    std::string all = std::move(text);
    // A moved-from string has an unspecified value, so it is cleared explicitly. An empty text
    // thus tells the caller that the last token has been taken.
    text.clear();
    return all;
  }
  std::string head = text.substr(0, pos);
  text.erase(0, std::min(text.size(), pos + 1));
  return head;
}

// ---------------------------------------------------------------- characters

std::size_t utf8Length(const std::string& text) {
  // A malformed text is measured in bytes. Padding relies on this length, so such a text is filled
  // up by its byte count.
  if (!isValidUtf8(text)) return text.size();
  return countChars(text);
}

std::string utf8Left(const std::string& text, std::size_t n) {
  return text.substr(0, skipChars(text, n));
}

std::string utf8Right(const std::string& text, std::size_t n) {
  const std::size_t count = countChars(text);
  if (count <= n) return text;
  // Characters are counted from the front even for a cut at the right end: "größe" with n = 2 has
  // 5 characters, the first 3 take 4 bytes, and "ße" remains.
  return text.substr(skipChars(text, count - n));
}

std::string utf8SkipLeft(const std::string& text, std::size_t n) {
  return text.substr(skipChars(text, n));
}

std::string utf8DropRight(const std::string& text, std::size_t n) {
  const std::size_t count = countChars(text);
  if (count <= n) return std::string();
  return text.substr(0, skipChars(text, count - n));
}

std::string cutLeft(std::string& text, std::size_t n) {
  const std::size_t split = skipChars(text, n);
  std::string head = text.substr(0, split);
  text.erase(0, split);
  return head;
}

std::string cutRight(std::string& text, std::size_t n) {
  const std::size_t count = countChars(text);
  // When n covers the whole text the split is 0: everything is returned and `text` becomes empty.
  // The test also keeps count - n from wrapping around.
  const std::size_t split = count <= n ? 0 : skipChars(text, count - n);
  std::string tail = text.substr(split);
  text.erase(split);
  return tail;
}

namespace {

// The fill characters that widen `text` to `width` characters ("" when it is that wide already).
std::string padding(const std::string& text, std::size_t width, std::uint16_t fill) {
  const std::size_t length = utf8Length(text);
  if (length >= width) return std::string();
  // The fill character may take several bytes in UTF-8, so it is encoded once and appended whole
  // for each missing character.
  std::string one;
  appendUtf8(one, fill);
  std::string out;
  out.reserve((width - length) * one.size());
  for (std::size_t i = length; i < width; ++i) out += one;
  return out;
}

}  // namespace

std::string utf8PadLeft(const std::string& text, std::size_t width, std::uint16_t fill) {
  return padding(text, width, fill) + text;
}

std::string utf8PadRight(const std::string& text, std::size_t width, std::uint16_t fill) {
  return text + padding(text, width, fill);
}

int digitSum(const std::string& text) {
  int sum = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') sum += c - '0';
  }
  return sum;
}

// ---------------------------------------------------------------- character sets

std::ptrdiff_t utf8FindFirstOf(const std::string& text, const std::string& set,
                               std::ptrdiff_t start) {
  const CharSet chars(set);
  // `start` is a byte offset and the result counts from the beginning of the text, not from
  // `start`. An empty set can match nothing and gives -1.
  if (!chars.wellFormed || chars.empty() || !startInside(text, start)) return -1;
  return findFirstChar(text, start, [&](const Char& c) { return chars.hasCodePoint(c.codePoint); });
}

std::ptrdiff_t utf8FindFirstNotOf(const std::string& text, const std::string& set,
                                  std::ptrdiff_t start) {
  const CharSet chars(set);
  if (!chars.wellFormed) return -1;
  // An empty set answers 0 before `start` is looked at, so the order of these tests decides the
  // result for an empty text or a start out of range.
  if (chars.empty()) return 0;
  if (!startInside(text, start)) return -1;
  return findFirstChar(text, start, [&](const Char& c) { return !chars.hasCodePoint(c.codePoint); });
}

std::ptrdiff_t utf8FindLastOf(const std::string& text, const std::string& set,
                              std::ptrdiff_t start) {
  const CharSet chars(set);
  if (!chars.wellFormed) return -1;
  if (chars.empty()) return 0;
  if (!startInside(text, start)) return -1;
  // The search runs forward from `start` to the end and keeps the latest hit. So `start` is the
  // lower bound of the search, unlike in std::string::find_last_of, where the position is the
  // upper bound.
  std::ptrdiff_t found = -1;
  forEachChar(text, static_cast<std::size_t>(start), [&](const Char& c) {
    if (chars.hasCodePoint(c.codePoint)) found = static_cast<std::ptrdiff_t>(c.start);
    return true;
  });
  return found;
}

std::ptrdiff_t utf8FindLastNotOf(const std::string& text, const std::string& set,
                                 std::ptrdiff_t start) {
  const CharSet chars(set);
  if (!chars.wellFormed || !startInside(text, start)) return -1;
  std::ptrdiff_t found = -1;
  // One malformed byte from `start` on makes the whole result -1, even when a matching character
  // was found before it. The flag is needed because `found` may already be set when the walk
  // stops.
  bool badByte = false;
  forEachChar(text, static_cast<std::size_t>(start), [&](const Char& c) {
    if (!c.wellFormed) {
      badByte = true;
      return false;
    }
    if (!chars.hasCodePoint(c.codePoint)) found = static_cast<std::ptrdiff_t>(c.start);
    return true;
  });
  return badByte ? -1 : found;
}

// Yields one piece more than there are separators, with empty pieces kept: "a,;b" split at ",;"
// gives "a", "" and "b". An empty text gives one empty piece, and an unusable set gives the text
// unsplit.
std::vector<std::string> splitText(const std::string& text, const std::string& set) {
  const CharSet chars(set);
  if (!chars.wellFormed || chars.empty()) return {text};
  std::vector<std::string> pieces;
  std::size_t pieceStart = 0;
  forEachChar(text, 0, [&](const Char& c) {
    if (chars.hasCodePoint(c.codePoint)) {
      pieces.push_back(text.substr(pieceStart, c.start - pieceStart));
      pieceStart = c.end;
    }
    return true;
  });
  pieces.push_back(text.substr(pieceStart));
  return pieces;
}

std::string cutAfterLastOf(std::string& text, const std::string& set) {
  const CharSet chars(set);
  // npos means that no separator was found. A malformed or empty set skips the walk and so ends in
  // the same case: the whole text is returned and `text` is left empty.
  std::size_t lastStart = std::string::npos;
  std::size_t lastEnd = 0;
  if (chars.wellFormed && !chars.empty()) {
    forEachChar(text, 0, [&](const Char& c) {
      if (chars.hasCodePoint(c.codePoint)) {
        lastStart = c.start;
        lastEnd = c.end;
      }
      return true;
    });
  }
  if (lastStart == std::string::npos) {
    std::string all = std::move(text);
    text.clear();
    return all;
  }
  // The piece behind the separator is copied before the erase, which drops the separator too:
  // "12:34:56" with ":" returns "56" and leaves "12:34".
  std::string after = text.substr(lastEnd);
  text.erase(lastStart);
  return after;
}

std::string eraseCharsCopy(const std::string& text, const std::string& set) {
  const CharSet chars(set);
  if (!chars.wellFormed || chars.empty()) return text;
  std::string out;
  out.reserve(text.size());
  forEachChar(text, 0, [&](const Char& c) {
    // Malformed bytes of the text are never members of the set here, so they stay in the result.
    if (!chars.has(c)) out.append(text, c.start, c.end - c.start);
    return true;
  });
  return out;
}

void eraseChars(std::string& text, const std::string& set) { text = eraseCharsCopy(text, set); }

// ---------------------------------------------------------------- replacing and removing

std::string replaceAll(const std::string& text, const std::string& what, const std::string& with) {
  // An empty `what` would be found again at the same position forever. Inserted text is not
  // searched again, so replacing "a" with "aa" comes to an end.
  if (what.empty()) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t pos = text.find(what); pos != std::string::npos;
       pos = text.find(what, from)) {
    out.append(text, from, pos - from);
    out += with;
    from = pos + what.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

// Removes occurrences that arise from earlier removals as well: "aabb" without "ab" becomes "ab"
// after the first step and then "".
std::string eraseAll(const std::string& text, const std::string& what) {
  if (what.empty()) return text;
  std::string out = text;
  // Each removal can only form a new occurrence that starts less than what.size() bytes before
  // it, and nothing before the removed one matched, so the search resumes there.
  std::size_t from = 0;
  for (std::size_t pos = out.find(what, from); pos != std::string::npos;
       pos = out.find(what, from)) {
    out.erase(pos, what.size());
    // Steps back by what.size() - 1 bytes but not below 0, where the unsigned subtraction would
    // wrap around.
    from = pos >= what.size() - 1 ? pos - (what.size() - 1) : 0;
  }
  return out;
}

std::string eraseAllChar(const std::string& text, std::uint16_t codePoint) {
  std::string what;
  appendUtf8(what, codePoint);
  return eraseAll(text, what);
}

// ---------------------------------------------------------------- trimming

void trimLeft(std::string& text, const std::string& set) {
  const std::size_t first = text.find_first_not_of(set);
  if (first == std::string::npos) {
    text.clear();
  } else {
    text.erase(0, first);
  }
}

void trimRight(std::string& text, const std::string& set) {
  // A byte below 0x80 is a character of its own in any text (no sequence takes it in): with a set
  // of such characters only, the trailing bytes of the set go, byte by byte.
  if (std::all_of(set.begin(), set.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) < 0x80 && set.find(text[end - 1]) != std::string::npos)
      --end;
    text.erase(end);
    return;
  }
  const CharSet chars(set);
  // Remembers the end of the last character that is not in the set; it stays 0 when all of them
  // are, and the text is emptied. Malformed bytes count as characters to keep.
  std::size_t keepEnd = 0;
  forEachChar(text, 0, [&](const Char& c) {
    if (!chars.has(c)) keepEnd = c.end;
    return true;
  });
  text.erase(keepEnd);
}

void trim(std::string& text, const std::string& set) {
  trimLeft(text, set);
  trimRight(text, set);
}

std::string trimCopy(const std::string& text, const std::string& set) {
  std::string out = text;
  trim(out, set);
  return out;
}

std::string trimLeftCopy(const std::string& text, const std::string& set) {
  std::string out = text;
  trimLeft(out, set);
  return out;
}

std::string trimRightCopy(const std::string& text, const std::string& set) {
  std::string out = text;
  trimRight(out, set);
  return out;
}

// ---------------------------------------------------------------- filters

bool isAsciiDigit(std::uint32_t cp) { return cp >= '0' && cp <= '9'; }

bool isAsciiLetter(std::uint32_t cp) { return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'); }

bool isAsciiAlnum(std::uint32_t cp) { return isAsciiDigit(cp) || isAsciiLetter(cp); }

std::string alnumOnly(const std::string& text) { return filterChars(text, isAsciiAlnum); }

std::string germanAlnumOnly(const std::string& text) { return filterChars(text, isGermanAlnum); }

std::string digitsOnly(const std::string& text) { return filterChars(text, isAsciiDigit); }

bool isAsciiDigits(const std::string& text) {
  // An empty text has no digit and is refused, although the loop below would let it pass.
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// ---------------------------------------------------------------- number texts

std::string stripSign(const std::string& text) {
  std::string out = trimCopy(text);
  if (!out.empty() && (out[0] == '+' || out[0] == '-')) {
    out.erase(0, 1);
    // White space between sign and number goes too, so "- 5" becomes "5". Only one sign is
    // removed: "--5" becomes "-5".
    trim(out);
  }
  return out;
}

std::string stripSignOrZero(const std::string& text) {
  std::string out = stripSign(text);
  return out.empty() ? std::string("0") : out;
}

// The sign is lost and an empty text counts as 0: "-5" with width 3 gives "005", "" gives "000".
// Longer numbers are not shortened.
std::string zeroPad(const std::string& text, std::size_t width) {
  return utf8PadLeft(stripSignOrZero(text), width, '0');
}

std::string signedZeroPad(const std::string& text, std::size_t width) {
  const std::string trimmed = trimCopy(text);
  // zeroPad drops the sign itself, so it is put in front afterwards and the width covers the
  // digits alone: "-5" with width 3 gives "-005".
  if (startsWith(trimmed, "-")) return "-" + zeroPad(trimmed, width);
  return zeroPad(trimmed, width);
}

std::string normalizeNumberText(const std::string& text) {
  const std::string trimmed = trimCopy(text);
  const bool negative = startsWith(trimmed, "-");
  std::string rest = stripSignOrZero(trimmed);
  if (startsWith(rest, "0")) {
    // Leading zeros go, but one digit must remain before a decimal comma or in a number of zeros
    // only: "-007,50" becomes "-7,50", "00,5" becomes "0,5" and "000" becomes "0".
    const std::size_t firstNonZero = rest.find_first_not_of('0');
    rest.erase(0, firstNonZero == std::string::npos ? rest.size() : firstNonZero);
    if (rest.empty() || rest[0] == ',') rest.insert(0, "0");
  }
  return negative ? "-" + rest : rest;
}

// Puts a dot between groups of three digits, counted from the right end of the integer part; what
// follows the last comma is left alone. "-1234567,89" is collected as "765.432.1-" and turned
// round to "-1.234.567,89".
std::string groupThousands(const std::string& text) {
  if (text.empty()) return text;
  const std::size_t comma = text.rfind(',');
  const std::string integerPart = comma == std::string::npos ? text : text.substr(0, comma);
  const std::string fraction = comma == std::string::npos ? std::string() : text.substr(comma);
  std::string reversed;
  std::size_t counted = 0;
  for (std::size_t i = integerPart.size(); i-- > 0;) {
    const char c = integerPart[i];
    // The sign is handled before the dot is considered, so "-123" does not become "-.123". The
    // loop ends here, and anything before the sign is not copied.
    if (c == '+' || c == '-') {
      reversed.push_back(c);
      break;
    }
    if (counted > 0 && counted % 3 == 0) reversed.push_back('.');
    reversed.push_back(c);
    ++counted;
  }
  return std::string(reversed.rbegin(), reversed.rend()) + fraction;
}

// ---------------------------------------------------------------- joining and encoding

std::string joinAlternatives(const std::vector<std::string>& items) {
  if (items.empty()) return "{ leer! }";
  std::string out = items[0];
  for (std::size_t i = 1; i < items.size(); ++i) {
    // Only the last item is joined with the German "oder": three items give "a, b oder c", two
    // give "a oder b".
    out += i + 1 == items.size() ? " oder " : ", ";
    out += items[i];
  }
  return out;
}

// The set delivers its items sorted and without duplicates; the suffix also follows the last item.
std::string concatWithSuffix(const std::set<std::string>& items, const std::string& suffix) {
  std::string out;
  for (const std::string& item : items) {
    out += item;
    out += suffix;
  }
  return out;
}

std::string percentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  static const std::string kReserved = "$&+,/:;=?@ #%";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Works on bytes, so a character beyond ASCII becomes several escapes: "ä" gives "%C3%A4". The
    // unsigned type is needed, as a negative char would fail the range test and index outside
    // kHex.
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b >= 0x80 || kReserved.find(ch) != std::string::npos) {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0x0F]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

// Undoes percentEncode, which escapes the percent sign itself. A plus sign stays a plus sign. A
// percent sign with no hexadecimal digit behind it, also at the very end, throws
// std::invalid_argument.
std::string percentDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      out.push_back(text[i++]);
      continue;
    }
    const std::string digits = text.substr(i + 1, 2);
    out.push_back(static_cast<char>(readHexLikeStoi(digits)));
    i += 1 + digits.size();
  }
  return out;
}

// Writes two bytes for each input byte: the first mixes the byte with its mirror position, the
// second holds the mirrored byte alone. "ab" (61 62) becomes 59 C7 59 C4 in hexadecimal. The
// result is binary and need not be valid UTF-8.
std::string scrambleText(const std::string& text) {
  const std::size_t n = text.size();
  std::string out;
  out.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto front = static_cast<unsigned char>(text[i]);
    const auto back = static_cast<unsigned char>(text[n - 1 - i]);
    out.push_back(static_cast<char>(front ^ back ^ kScrambleKeyA));
    out.push_back(static_cast<char>(back ^ kScrambleKeyB));
  }
  return out;
}

std::string unscrambleText(const std::string& text) {
  // Scrambled text has an even length; anything else gives an empty string, just as an empty input
  // does, so callers cannot tell the two apart.
  if (text.empty() || text.size() % 2 != 0) return std::string();
  const std::size_t n = text.size() / 2;
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    const auto mixed = static_cast<unsigned char>(text[2 * i]);
    // The mirrored byte must be recovered first, as it is needed to free the front byte: from 59
    // C7, C7 ^ A5 is 62, and 59 ^ 62 ^ 5A is 61, the "a".
    const auto back = static_cast<unsigned char>(text[2 * i + 1]) ^ kScrambleKeyB;
    out[i] = static_cast<char>(mixed ^ back ^ kScrambleKeyA);
  }
  return out;
}

}  // namespace vemo::util
