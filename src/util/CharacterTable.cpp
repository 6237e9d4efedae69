/*
 * Decodes, checks and case-converts UTF-8 text, holding code points in 16 bits, so that sequences
 * of one to three bytes are the longest it understands. Permission checks and case conversion walk
 * the text with nextCodePoint, which moves the position on, and then ask lookupCharacterInfo for
 * the table row of each code point. The step functions and isValidUtf8 look at the bytes alone and
 * need no table. The constant table is the only shared data, so the calls need no particular
 * order.
 */
#include "util/CharacterTable.h"

#include <cstdio>

namespace vemo::util {

const CharacterInfo characterTable[kCharacterTableSize] = {
#include "util/CharacterTableData.inc"
};

namespace {

// Below this bound the row index is the code point itself, so the first 0x200 rows of the data
// must stay in code point order without gaps.
constexpr std::size_t kDirectRows = 0x200;
// The last row is the answer for code points that the search does not find; loops over the table
// stop before it.
constexpr std::size_t kEndRow = kCharacterTableSize - 1;
constexpr std::uint16_t kHighestTableCodePoint = 0x20AC;
constexpr std::uint16_t kCombiningCircumflex = 0x0302;
constexpr std::uint16_t kCombiningCaron = 0x030C;
constexpr std::uint16_t kSmallJWithCaron = 0x01F0;

inline unsigned byteAt(const std::string& text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

inline bool isContinuation(unsigned b) { return b >= 0x80 && b <= 0xBF; }

inline bool isPermittedRow(const CharacterInfo& row) { return row.codePoint != 0xFFFF; }

// Malformed bytes are copied unchanged before map is called with wellFormed false; map must not
// write them again, but can reset its state.
template <typename Map>
std::string convertCase(const std::string& text, Map map) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const DecodedChar d = decodeCharAt(text, pos);
    if (!d.wellFormed) {
      out.append(text, d.start, d.end - d.start);
      map(out, kInvalidCodePoint, false);
    } else {
      map(out, d.codePoint, true);
    }
    pos = d.end;
  }
  return out;
}

}  // namespace

// Requires pos < text.size(): past the end nextCodePoint sets the position to -1, which would turn
// into a huge end offset here.
DecodedChar decodeCharAt(const std::string& text, std::size_t pos) {
  std::ptrdiff_t p = static_cast<std::ptrdiff_t>(pos);
  const std::uint16_t cp = nextCodePoint(p, text);
  const std::size_t end = static_cast<std::size_t>(p);
  // U+FFFF comes from a bad byte (one byte consumed) or from its own three-byte form.
  const bool wellFormed = cp != kInvalidCodePoint || end - pos == 3;
  return {pos, end, cp, wellFormed};
}

// An out-of-range position becomes -1. A broken sequence costs one byte only, so the following
// byte gets its own chance: C3 41 gives kInvalidCodePoint and then 'A'.
std::uint16_t nextCodePoint(std::ptrdiff_t& position, const std::string& text) {
  if (position < 0 || static_cast<std::size_t>(position) >= text.size()) {
    position = -1;
    return kInvalidCodePoint;
  }
  const std::size_t i = static_cast<std::size_t>(position);
  const std::size_t remaining = text.size() - i;
  const unsigned b0 = byteAt(text, i);
  if (b0 < 0x80) {
    position += 1;
    return static_cast<std::uint16_t>(b0);
  }
  // The test of remaining comes before the reads of the following bytes and keeps them inside the
  // text.
  if (b0 >= 0xC0 && b0 <= 0xDF && remaining >= 2) {
    const unsigned b1 = byteAt(text, i + 1);
    if (isContinuation(b1)) {
      position += 2;
      return static_cast<std::uint16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F));
    }
  } else if (b0 >= 0xE0 && b0 <= 0xEF && remaining >= 3) {
    const unsigned b1 = byteAt(text, i + 1);
    const unsigned b2 = byteAt(text, i + 2);
    if (isContinuation(b1) && isContinuation(b2)) {
      position += 3;
      return static_cast<std::uint16_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
    }
  }
  position += 1;
  return kInvalidCodePoint;
}

// Worked example for three bytes: 0x20AC gives E2 (0xE0 | 2), 82 (0x80 | 2) and AC (0x80 | 0x2C).
void appendUtf8(std::string& out, std::uint16_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Unformatted write, so a field width or fill set on the stream does not affect the bytes.
void appendUtf8(std::ostream& out, std::uint16_t cp) {
  std::string bytes;
  appendUtf8(bytes, cp);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Trusts the lead byte and does not look at the bytes after it, unlike nextCodePoint. A cut-off
// sequence is clamped: E2 82 at position 0 gives 2, the text size, and the call after that gives
// -1.
std::ptrdiff_t utf8NextPos(std::ptrdiff_t position, const std::string& text) {
  if (position < 0 || static_cast<std::size_t>(position) >= text.size()) return -1;
  const unsigned b0 = byteAt(text, static_cast<std::size_t>(position));
  std::ptrdiff_t length = 1;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
  }
  const std::ptrdiff_t next = position + length;
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  return next > size ? size : next;
}

// Position -1 means the end of the text, and -1 is also the answer at the start; a backward loop
// must stop there or it begins again at the end. For 61 C3 A4 the steps are 3, 1, 0, -1.
std::ptrdiff_t utf8PrevPos(std::ptrdiff_t position, const std::string& text) {
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  const std::ptrdiff_t p = position == -1 ? size : position;
  if (p <= 0 || p > size) return -1;
  const unsigned back1 = byteAt(text, static_cast<std::size_t>(p - 1));
  if (back1 < 0x80) return p - 1;
  if (p >= 2 && (byteAt(text, static_cast<std::size_t>(p - 2)) & 0xE0) == 0xC0) return p - 2;
  if (p >= 3 && (byteAt(text, static_cast<std::size_t>(p - 3)) & 0xF0) == 0xE0) return p - 3;
  return p - 1;
}

// Counts the continuation bytes still expected. The error position is the byte that breaks the
// pattern, or the last byte when the text ends too early: 61 E2 82 gives 2. Lead bytes from F0 up
// are refused, and with them all four-byte sequences; an empty text is valid.
bool isValidUtf8(const std::string& text, std::ptrdiff_t& errorPosition) {
  errorPosition = -1;
  int expected = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned b = byteAt(text, i);
    if (expected > 0) {
      if (!isContinuation(b)) {
        errorPosition = static_cast<std::ptrdiff_t>(i);
        return false;
      }
      --expected;
    } else if (b < 0x80) {
      // one-byte character
    } else if (b >= 0xC0 && b <= 0xDF) {
      expected = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      expected = 2;
    } else {
      errorPosition = static_cast<std::ptrdiff_t>(i);
      return false;
    }
  }
  if (expected > 0) {
    errorPosition = static_cast<std::ptrdiff_t>(text.size()) - 1;
    return false;
  }
  return true;
}

bool isValidUtf8(const std::string& text) {
  std::ptrdiff_t ignored = -1;
  return isValidUtf8(text, ignored);
}

// Linear search from row 0x200 on. The result is always a valid reference, so callers test it with
// isPermittedRow before using its other fields.
const CharacterInfo& lookupCharacterInfo(std::uint16_t codePoint) {
  if (codePoint < kDirectRows) return characterTable[codePoint];
  for (std::size_t row = kDirectRows; row < kEndRow; ++row) {
    if (characterTable[row].codePoint == codePoint) return characterTable[row];
  }
  return characterTable[kEndRow];
}

bool isPermittedText(const std::string& text, bool strict, std::ptrdiff_t& refusedPosition) {
  refusedPosition = -1;
  // No letter precedes the first character, so a combining mark at the start of the text is
  // refused.
  std::uint16_t previous = kInvalidCodePoint;
  std::ptrdiff_t pos = 0;
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  while (pos >= 0 && pos < size) {
    const std::ptrdiff_t start = pos;
    const std::uint16_t cp = nextCodePoint(pos, text);
    bool accepted = false;
    bool combining = false;
    if (strict) {
      // Spares the search for code points above the highest one; kInvalidCodePoint is refused here
      // too.
      if (cp <= kHighestTableCodePoint) {
        const CharacterInfo& row = lookupCharacterInfo(cp);
        accepted = isPermittedRow(row) && row.strict;
      }
    } else if (cp == kCombiningCircumflex) {
      combining = true;
      accepted = previous == 'D' || previous == 'L' || previous == 'M' || previous == 'N' ||
                 previous == 'd' || previous == 'l' || previous == 'm' || previous == 'n';
    } else if (cp == kCombiningCaron) {
      combining = true;
      accepted = previous == 'J';
    } else {
      accepted = isPermittedRow(lookupCharacterInfo(cp));
    }
    if (!accepted) {
      refusedPosition = start;
      return false;
    }
    // A mark does not replace its base letter, so a second mark is tested against the same letter.
    if (!combining) previous = cp;
  }
  return true;
}

bool isPermittedText(const std::string& text, bool strict) {
  std::ptrdiff_t ignored = -1;
  return isPermittedText(text, strict, ignored);
}

std::ptrdiff_t findFirstNonStrictCharacter(const std::string& text, bool allowLineControls) {
  std::ptrdiff_t pos = 0;
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  while (pos >= 0 && pos < size) {
    const std::uint16_t cp = nextCodePoint(pos, text);
    if (allowLineControls && (cp == '\t' || cp == '\n' || cp == '\r')) continue;
    bool inStrictSet = false;
    if (cp <= kHighestTableCodePoint) {
      const CharacterInfo& row = lookupCharacterInfo(cp);
      inStrictSet = isPermittedRow(row) && row.strict;
    }
    if (!inStrictSet) return pos;
  }
  return -1;
}

std::string utf8ToLower(const std::string& text) {
  bool previousWasUpperJ = false;
  return convertCase(text, [&previousWasUpperJ](std::string& out, std::uint16_t cp, bool wellFormed) {
    if (!wellFormed) {  // already copied as it stands
      previousWasUpperJ = false;
      return;
    }
    // J with caron has no single uppercase code point but a single lowercase one: 4A CC 8C becomes
    // C7 B0. The flag covers only the character directly before the caron.
    if (cp == kCombiningCaron && previousWasUpperJ) {
      out.pop_back();  // the 'j' just written for the 'J'
      appendUtf8(out, kSmallJWithCaron);
      previousWasUpperJ = false;
      return;
    }
    previousWasUpperJ = cp == 'J';
    if (cp <= kHighestTableCodePoint) {
      const CharacterInfo& row = lookupCharacterInfo(cp);
      // A partner of 0 means that the letter has no counterpart; it then falls through and is
      // written unchanged.
      if (isPermittedRow(row) && row.subcategory == SubcategoryUppercaseLetter && row.casePartner != 0) {
        appendUtf8(out, row.casePartner);
        return;
      }
    }
    appendUtf8(out, cp);
  });
}

std::string utf8ToUpper(const std::string& text) {
  return convertCase(text, [](std::string& out, std::uint16_t cp, bool wellFormed) {
    if (!wellFormed) return;  // already copied as it stands
    // Reverse of the J case in utf8ToLower; two bytes become three, so the result can outgrow the
    // reserved size.
    if (cp == kSmallJWithCaron) {
      out.push_back('J');
      appendUtf8(out, kCombiningCaron);
      return;
    }
    if (cp <= kHighestTableCodePoint) {
      const CharacterInfo& row = lookupCharacterInfo(cp);
      if (isPermittedRow(row) && row.subcategory == SubcategoryLowercaseLetter && row.casePartner != 0) {
        appendUtf8(out, row.casePartner);
        return;
      }
    }
    appendUtf8(out, cp);
  });
}

// Prints 16 code points to a line, ending with the row of 0x20AC or before the end row; the last
// newline is added only for an unfinished line.
void printCharacterIndex() {
  int column = 0;
  for (std::size_t row = 0; row < kEndRow; ++row) {
    std::printf("0x%04x, ", static_cast<unsigned>(characterTable[row].codePoint));
    if (++column == 16) {
      std::printf("\n");
      column = 0;
    }
    if (characterTable[row].codePoint == kHighestTableCodePoint) break;
  }
  if (column != 0) std::printf("\n");
}

}  // namespace vemo::util
