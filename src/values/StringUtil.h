#pragma once
// Text functions of the rules runtime on byte strings holding UTF-8. Most work bytewise; the
// code-point functions count characters of the Basic Multilingual Plane (one to three bytes per
// sequence) and treat everything else as a bad sequence. The UTF-8 decoder is deliberately lax:
// overlong forms and surrogates are accepted as they come.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace pellorrules_49_0 {
namespace StringUtil {

// The code unit answered for a bad or cut-off sequence.
constexpr std::uint16_t BAD_SEQUENCE = 0xFFFF;

bool isNullOrEmpty(const std::string& text);
bool isBlank(const std::string& text);
std::string join(const std::vector<std::string>& texts, const std::string& separator);
std::string join(const std::vector<std::string>& texts, char separator);
// Appends the pieces between separators; a trailing separator adds one empty piece.
void split(const std::string& text, char separator, std::vector<std::string>& pieces);
std::string stripFirstAndLast(const std::string& text);
std::string replaceChars(const std::string& text, const std::string& chars, const std::string& replacement);
std::string replaceChar(const std::string& text, char from, char to);
// Non-overlapping, left to right; an inserted replacement is never searched again.
std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement);
bool startsWith(const std::string& text, const std::string& prefix);
bool startsWithBlank(const std::string& text);
// Base-10 with strtol's rules, clamped to the signed 32-bit range.
std::int32_t toInt(const std::string& text);
std::string toUpper(const std::string& text);
std::string capitalize(const std::string& text);
std::string trimLeft(const std::string& text, const std::string& chars);
// A text made only of set characters comes back unchanged.
std::string trimRight(const std::string& text, const std::string& chars);
std::string trim(const std::string& text, const std::string& chars);
std::string trimWhitespace(const std::string& text);

// Decodes the sequence at position and moves position behind it. A bad sequence answers
// BAD_SEQUENCE and leaves position where it is; at or behind the end, position becomes the
// largest unsigned value.
std::uint16_t utf8NextCodePoint(std::size_t& position, const std::string& text);
// Number of code points, or the byte length when the text holds a bad sequence.
std::size_t utf8Length(const std::string& text);
std::string utf8Substring(const std::string& text, std::uint32_t first, std::uint32_t count);
void writeUtf8(std::ostream& out, std::uint16_t unit);

}  // namespace StringUtil
}  // namespace pellorrules_49_0
