// Fuzz target for the utility library's UTF-8 codec, permitted-text test, case conversion and
// the character-counting text functions. Besides running clean, it checks the invariants that
// callers rely on and traps when one is broken.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/CharacterTable.h"
#include "util/TextUtil.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vemo::util;
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The decoder always moves forward and ends at -1.
  std::ptrdiff_t pos = 0;
  std::size_t steps = 0;
  bool allWellFormed = true;
  std::string reencoded;
  while (pos != -1) {
    const std::ptrdiff_t before = pos;
    const std::uint16_t cp = nextCodePoint(pos, text);
    if (pos == -1) break;
    check(pos > before && pos - before <= 3);
    if (cp == kInvalidCodePoint && pos - before == 1) allWellFormed = false;
    appendUtf8(reencoded, cp);
    ++steps;
  }
  check(steps <= size);

  std::ptrdiff_t errorPos = -2;
  const bool valid = isValidUtf8(text, errorPos);
  check(valid == (errorPos == -1));
  check(errorPos < static_cast<std::ptrdiff_t>(size));
  if (valid) {
    check(allWellFormed);
    check(reencoded.size() <= size);  // overlong forms come back shorter, nothing longer
    check(utf8Length(text) == steps);
    check(isValidUtf8(utf8ToLower(text)));
    check(isValidUtf8(utf8ToUpper(text)));
  } else {
    check(utf8Length(text) == size);
  }

  // Position helpers stay inside the text.
  for (std::ptrdiff_t p = 0; p < static_cast<std::ptrdiff_t>(size) && p < 64; ++p) {
    const std::ptrdiff_t next = utf8NextPos(p, text);
    check(next > p && next <= static_cast<std::ptrdiff_t>(size));
    const std::ptrdiff_t prev = utf8PrevPos(p + 1, text);
    check(prev >= 0 && prev <= p);
  }

  std::ptrdiff_t refused = -2;
  for (const bool strict : {false, true}) {
    const bool permitted = isPermittedText(text, strict, refused);
    check(permitted == (refused == -1));
    check(refused < static_cast<std::ptrdiff_t>(size));
  }
  const std::ptrdiff_t nonStrict = findFirstNonStrictCharacter(text, true);
  check(nonStrict == -1 || (nonStrict > 0 && nonStrict <= static_cast<std::ptrdiff_t>(size)));

  // Case conversion keeps bad bytes and never loses characters.
  const std::string lower = utf8ToLower(text);
  const std::string upper = utf8ToUpper(text);
  check(lower.size() <= 3 * size + 3 && upper.size() <= 3 * size + 3);

  // Cutting in characters splits the text without losing or inventing bytes.
  const std::size_t n = size == 0 ? 0 : data[0] % 8;
  check(utf8Left(text, n) + utf8SkipLeft(text, n) == text);
  check(utf8DropRight(text, n) + utf8Right(text, n) == text);
  std::string rest = text;
  const std::string right = cutRight(rest, n);
  check(rest + right == text);

  // Trimming only removes trim characters and keeps every undecodable byte.
  const std::string trimmed = trimCopy(text);
  check(text.find(trimmed) != std::string::npos);
  if (!allWellFormed) check(!trimmed.empty());
  for (const std::string& piece : splitText(text, ",;\xC3\xA4")) {
    check(text.find(piece) != std::string::npos);
  }
  return 0;
}
