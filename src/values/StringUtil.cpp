/*
 * Supplies stateless text helpers that work on bytes, and a small UTF-8 reader for code points of
 * up to 16 bits. Trimming, joining and splitting return or append new texts and leave their input
 * alone. utf8Length and utf8Substring both walk a text through utf8NextCodePoint, which moves a
 * position owned by the caller. On a malformed sequence that position stays where it is, so each
 * loop needs its own way to end.
 */
#include "values/StringUtil.h"

#include <cstdlib>
#include <limits>
#include <sstream>

#include "util/CharacterTable.h"

namespace pellorrules_49_0 {
namespace StringUtil {

namespace {
// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte characters pass
// through untouched.
char upperClassic(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

// The literal word null counts as empty too; the comparison is case-sensitive.
bool isNullOrEmpty(const std::string& text) { return text.empty() || text == "null"; }

// Strips one kind of character after another, each once and in this order, and calls the text
// blank if nothing is left.
bool isBlank(const std::string& text) {
  std::string t = trim(text, " ");
  t = trim(t, "\t");
  t = trim(t, "\n");
  t = trim(t, "\r");
  return t.empty();
}

std::string join(const std::vector<std::string>& texts, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i != 0) out += separator;
    out += texts[i];
  }
  return out;
}

std::string join(const std::vector<std::string>& texts, char separator) {
  return join(texts, std::string(1, separator));
}

// Appends to pieces without clearing it. A text with n separators adds n + 1 pieces, and an empty
// text adds one empty piece.
void split(const std::string& text, char separator, std::vector<std::string>& pieces) {
  if (text.empty()) {
    pieces.emplace_back();
    return;
  }
  std::size_t start = 0;
  for (std::size_t i = text.find(separator); i != std::string::npos; i = text.find(separator, start)) {
    pieces.emplace_back(text, start, i - start);
    start = i + 1;
  }
  // Exactly one of these two lines adds the last piece. For a;b; the loop leaves start at the end
  // of the text, so the second adds an empty piece after a and b; for a;b the first adds b.
  if (start < text.size()) pieces.emplace_back(text, start);
  if (text.back() == separator) pieces.emplace_back();
}

// Does not look at which characters it removes. A text of fewer than two bytes gives an empty one,
// which also keeps the subtraction from wrapping.
std::string stripFirstAndLast(const std::string& text) {
  if (text.size() < 2) return std::string();
  return text.substr(1, text.size() - 2);
}

// Treats chars as a set of single bytes; an empty replacement deletes them.
std::string replaceChars(const std::string& text, const std::string& chars, const std::string& replacement) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (chars.find(c) != std::string::npos) {
      out += replacement;
    } else {
      out += c;
    }
  }
  return out;
}

std::string replaceChar(const std::string& text, char from, char to) {
  std::string out = text;
  for (char& c : out)
    if (c == from) c = to;
  return out;
}

std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
  // An empty search text would be found at every position without moving on, and the loop would
  // not end.
  if (search.empty()) return text;
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = text.find(search, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out += replacement;
    // Continues behind the hit, so replacements are not searched again: aaa with aa replaced by a
    // gives aa.
    pos = hit + search.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0 && text.size() >= prefix.size();
}

bool startsWithBlank(const std::string& text) {
  return !text.empty() && (text[0] == ' ' || text[0] == '\t');
}

std::int32_t toInt(const std::string& text) {
  // long is 64 bits here, so strtol alone would not clamp to 32 bits.
  const long v = std::strtol(text.c_str(), nullptr, 10);
  // Out-of-range values are clamped, not wrapped. Text without a leading number gives 0, and 12abc
  // gives 12.
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::string toUpper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = upperClassic(c);
  return out;
}

std::string capitalize(const std::string& text) {
  std::string out = text;
  if (!out.empty()) out[0] = upperClassic(out[0]);
  return out;
}

std::string trimLeft(const std::string& text, const std::string& chars) {
  const std::size_t first = text.find_first_not_of(chars);
  if (first == std::string::npos) return std::string();
  return text.substr(first);
}

std::string trimRight(const std::string& text, const std::string& chars) {
  const std::size_t last = text.find_last_not_of(chars);
  // A text made up only of chars comes back unchanged here, while trimLeft empties it. trim gets
  // its empty result from trimLeft.
  if (last == std::string::npos) return text;
  return text.substr(0, last + 1);
}

std::string trim(const std::string& text, const std::string& chars) {
  return trimLeft(trimRight(text, chars), chars);
}

std::string trimWhitespace(const std::string& text) { return trim(text, " \t\n\v\f\r"); }

std::uint16_t utf8NextCodePoint(std::size_t& position, const std::string& text) {
  const std::size_t size = text.size();
  if (position >= size) {
    // Moves the position out of reach, so a loop that tests it against the size ends.
    position = std::numeric_limits<std::size_t>::max();
    return BAD_SEQUENCE;
  }
  const unsigned char b = static_cast<unsigned char>(text[position]);
  if (b < 0x80) {
    ++position;
    return b;
  }
  // Rejects stray continuation bytes and leads of four-byte sequences, whose values would not fit
  // into 16 bits.
  if (b < 0xC0 || b >= 0xF0) return BAD_SEQUENCE;
  std::size_t follow;
  std::uint32_t value;
  if (b < 0xE0) {
    follow = 1;
    value = b & 0x1Fu;
  } else {
    follow = 2;
    value = b & 0x0Fu;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (position + follow >= size) return BAD_SEQUENCE;
  for (std::size_t k = 1; k <= follow; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[position + k]);
    if (c < 0x80 || c > 0xBF) return BAD_SEQUENCE;
    // Each continuation byte adds six bits: C3 A4 starts with 3 and becomes 3 * 64 + 36 = 228.
    value = ((value << 6) | (c & 0x3Fu)) & 0xFFFFu;
  }
  // Advances only after the whole sequence has proved valid.
  position += follow + 1;
  return static_cast<std::uint16_t>(value);
}

std::size_t utf8Length(const std::string& text) {
  if (text.empty()) return 0;
  std::size_t position = 0;
  std::size_t count = 0;
  while (position < text.size()) {
    // Falls back to the byte count for the whole text, which also ends the loop, as the position
    // no longer moves.
    if (utf8NextCodePoint(position, text) == BAD_SEQUENCE) return text.size();
    ++count;
  }
  return count;
}

std::string utf8Substring(const std::string& text, std::uint32_t first, std::uint32_t count) {
  // Added in 64 bits so that a large count meaning "to the end" cannot wrap.
  std::uint64_t limit = std::uint64_t(first) + count;
  if (limit > std::numeric_limits<std::uint32_t>::max()) limit = std::numeric_limits<std::uint32_t>::max();
  // A text holds at most as many code points as bytes; walking further would only repeat the
  // bad-sequence marker of a stuck position.
  if (limit > text.size()) limit = text.size();
  if (text.empty()) return std::string();
  // Built in a plain text (the bytes writeUtf8 would write): a stream per call costs more than
  // the walk itself on the rules' short values.
  std::string out;
  std::size_t position = 0;
  for (std::uint64_t i = 0; i < limit; ++i) {
    const std::uint16_t u = utf8NextCodePoint(position, text);
    // Earlier code points must still be decoded, as their byte lengths vary. For Käse with first 1
    // and count 2 the limit is 3: K is skipped and äs is returned.
    if (i >= first) {
      vemo::util::appendUtf8(out, u);
    }
    // Stops before a read past the end would append the bad-sequence marker.
    if (position >= text.size()) break;
  }
  return out;
}

void writeUtf8(std::ostream& out, std::uint16_t u) { vemo::util::appendUtf8(out, u); }

}  // namespace StringUtil
}  // namespace pellorrules_49_0
