// The runtime's UTF-8 and text functions over any bytes: lengths, substrings and the code-point
// walk must stay inside the text and terminate, whatever the counts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "values/StringUtil.h"

using namespace pellorrules_49_0;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t length = StringUtil::utf8Length(text);
  if (length > text.size()) __builtin_trap();
  std::uint32_t first = size > 0 ? data[0] : 0;
  std::uint32_t count = size > 1 ? data[1] : 0;
  const std::string sub = StringUtil::utf8Substring(text, first, count);
  // Each index yields at most three bytes, and the walk is bounded by the byte length.
  if (sub.size() > 3 * text.size()) __builtin_trap();
  (void)StringUtil::utf8Substring(text, first, 0xFFFFFFFFu);
  (void)StringUtil::utf8Substring(text, 0xFFFFFFFFu, 0xFFFFFFFFu);
  std::size_t pos = 0;
  std::size_t steps = 0;
  while (pos < text.size() && steps++ <= text.size()) {
    const std::size_t before = pos;
    if (StringUtil::utf8NextCodePoint(pos, text) == StringUtil::BAD_SEQUENCE && pos == before) ++pos;
  }
  std::vector<std::string> pieces;
  StringUtil::split(text, size > 2 ? static_cast<char>(data[2]) : ';', pieces);
  (void)StringUtil::join(pieces, "|");
  (void)StringUtil::trim(text, " 0");
  (void)StringUtil::trimRight(text, "0");
  (void)StringUtil::isBlank(text);
  (void)StringUtil::toInt(text);
  (void)StringUtil::toUpper(text);
  (void)StringUtil::replaceAll(text, text.substr(0, size % 3), "xy");
  return 0;
}
