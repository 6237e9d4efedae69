/*
 * Turns numbers into texts and texts into numbers. The strict parsers refuse a text through
 * failConversion; the lexicalCastOr overloads wrap them in orFallback, which catches that
 * exception and returns the default. The localText functions take another route: they test the
 * text with isIntegerText and isDecimalText, regularize it with the normalizeSigned functions and
 * return zero for a text that fails the tests. Floating-point output is written first and then has
 * its point replaced by withDecimalComma.
 */
#include "util/Conversion.h"

#include <boost/lexical_cast.hpp>
#include <cerrno>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "util/CharacterTable.h"
#include "util/TextUtil.h"

namespace vemo::util {

namespace {

// The exception derives from std::bad_cast, which orFallback catches. [[noreturn]] lets a non-void
// function such as toBool end on this call without a return statement.
template <typename T>
[[noreturn]] void failConversion() {
  throw boost::bad_lexical_cast(typeid(std::string), typeid(T));
}

// A new stream takes the global locale, which could group digits or use another decimal point, so
// the classic one is set explicitly.
std::ostringstream classicStream() {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.exceptions(std::ios::badbit);
  return out;
}

// Plain decimal digits with a leading "-" for negative values, as the classic locale writes them.
template <typename T>
std::string decimalText(T value) {
  // The longest 64-bit values take 20 characters, sign included. to_chars writes no terminator,
  // hence the string is built from the end pointer.
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, end.ptr);
}

std::string withDecimalComma(std::string text) {
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, then one or more ASCII digits, value within [minValue, maxValue].
template <typename T>
T parseSignedStrict(const std::string& text, std::int64_t minValue, std::int64_t maxValue) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // An empty text and a lone sign both end here.
  if (i == text.size()) failConversion<T>();
  // Accumulate the magnitude as unsigned; the limit is |min| for negatives, max otherwise.
  const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(minValue + 1)) + 1
                                       : static_cast<std::uint64_t>(maxValue);
  // For negatives the limit is one larger, 32768 for toShort. It is built as -(min + 1) + 1
  // because the smallest 64-bit value cannot be negated.
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) failConversion<T>();
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    // Tested before multiplying, so magnitude cannot wrap. For toShort with "32768", magnitude is
    // 3276 at the last digit and (32767 - 8) / 10 is 3275, so it fails; for "-32768" the limit
    // 32768 gives 3276 and the digit is taken.
    if (magnitude > (limit - digit) / 10) failConversion<T>();
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<T>(magnitude);
  // Negates one less and subtracts 1 afterwards, as 9223372036854775808 has no positive signed
  // counterpart. Zero is handled apart because magnitude - 1 would wrap.
  return static_cast<T>(magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1);
}

// Nothing is trimmed: after one optional "+" only digits pass, so " 5" and "-0" fail.
std::uint32_t parseUnsignedStrict(const std::string& text) {
  const std::size_t firstNonBlank = text.find_first_not_of(" \t");
  if (firstNonBlank != std::string::npos && text[firstNonBlank] == '-') {
    failConversion<std::uint32_t>();
  }
  std::size_t i = 0;
  if (i < text.size() && text[i] == '+') ++i;
  if (i == text.size()) failConversion<std::uint32_t>();
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) failConversion<std::uint32_t>();
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    // Checked after each digit, so value is at most 4294967295 before the next step and the 64-bit
    // product cannot overflow.
    if (value > std::numeric_limits<std::uint32_t>::max()) failConversion<std::uint32_t>();
  }
  return static_cast<std::uint32_t>(value);
}

// The text is normalized first, so " - ,5 " becomes "-0,5" and then "-0.5". A point in the input
// is accepted as well.
template <typename T>
T parseFloating(const std::string& text) {
  std::string normalized = normalizeSignedNumber(text);
  for (char& c : normalized) {
    if (c == ',') c = '.';
  }
  // lexical_cast can depend on the global locale, so it is used only when that is the classic one;
  // otherwise a stream set to the classic locale reads the number.
  if (std::locale() == std::locale::classic()) {
    return boost::lexical_cast<T>(normalized);  // throws bad_lexical_cast itself
  }
  if (normalized.empty() ||
      !(isDigit(normalized[0]) || normalized[0] == '+' || normalized[0] == '-')) {
    failConversion<T>();
  }
  std::istringstream in(normalized);
  in.imbue(std::locale::classic());
  T value{};
  in >> value;
  // Without the eof test "1,5x" would be taken as 1.5, because the stream stops at the first
  // character it cannot use.
  if (in.fail() || !in.eof()) failConversion<T>();
  return value;
}

// Only std::bad_cast and its descendants lead to the fallback; other exceptions pass through to
// the caller.
template <typename T, typename Convert>
T orFallback(const std::string& text, T fallback, Convert convert) {
  try {
    return convert(text);
  } catch (const std::bad_cast&) {
    return fallback;
  }
}

std::int32_t clampToInt32(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

std::int64_t decimalDigitsToInt64(const std::string& text) {
  // strtoll saturates at the 64-bit bounds instead of overflowing.
  return static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

}  // namespace

// ---------------------------------------------------------------- number to text

std::string toString(short value) { return decimalText(value); }
std::string toString(unsigned short value) { return decimalText(value); }
std::string toString(int value) { return decimalText(value); }
std::string toString(unsigned int value) { return decimalText(value); }
std::string toString(long value) { return decimalText(value); }
std::string toString(unsigned long value) { return decimalText(value); }
std::string toString(long long value) { return decimalText(value); }
std::string toString(unsigned long long value) { return decimalText(value); }
std::string toString(bool value) { return value ? "true" : "false"; }

// Four significant digits in total, not four decimals: 123456 gives "1,235e+05".
std::string toString(float value) {
  std::ostringstream out = classicStream();
  out << std::setprecision(4) << value;
  return withDecimalComma(out.str());
}

// Thirteen digits hide the binary rounding of a double: 0.1 + 0.2 gives "0,3".
std::string toString(double value) {
  std::ostringstream out = classicStream();
  out << std::setprecision(13) << value;
  return withDecimalComma(out.str());
}

namespace {
// The width is a minimum and does not shorten a value. Widening to 64 bits also makes a
// std::uint8_t print as a number instead of a character: 10 with width 2 gives "0a".
std::string hexText(std::uint64_t value, int width, bool upper) {
  std::ostringstream out = classicStream();
  if (upper) out << std::uppercase;
  out << std::hex << std::setw(width) << std::setfill('0') << value;
  return out.str();
}
}  // namespace

std::string toHexString(std::uint8_t value, bool upper) { return hexText(value, 2, upper); }
std::string toHexString(std::uint16_t value, bool upper) { return hexText(value, 4, upper); }
std::string toHexString(std::uint32_t value, bool upper) { return hexText(value, 8, upper); }
std::string toHexString(std::uint64_t value, bool upper) { return hexText(value, 16, upper); }
std::string toHexString(unsigned long long value, bool upper) {
  return hexText(static_cast<std::uint64_t>(value), 16, upper);
}

std::string pointerToHexString(const void* address) {
  std::ostringstream out = classicStream();
  out << address;
  return out.str();
}

std::string formatFixed(double value, int precision) {
  // Beyond this many decimals a double holds no further information.
  constexpr int kMaxPrecision = 1100;
  if (precision > kMaxPrecision) precision = kMaxPrecision;
  std::vector<char> buffer(64);
  const int needed = std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, value);
  if (needed < 0) return std::string();
  // needed does not count the terminator, so 64 characters do not fit either. 1e100 with 2
  // decimals needs 104; the buffer grows to 105 and the text is written again.
  if (static_cast<std::size_t>(needed) >= buffer.size()) {
    buffer.resize(static_cast<std::size_t>(needed) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, value);
  }
  return withDecimalComma(std::string(buffer.data(), static_cast<std::size_t>(needed)));
}

std::string formatText(std::size_t maxLength, const char* format, ...) {
  if (format == nullptr) return std::string();
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring call uses up args, so the writing call needs its own copy.
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (needed < 0) {
    va_end(copy);
    return std::string();
  }
  std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
  const int written = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
  va_end(copy);
  if (written < 0) return std::string();
  // Cuts only the returned text; the full output has been formatted before.
  const std::size_t length = std::min(static_cast<std::size_t>(written), maxLength);
  return std::string(buffer.data(), length);
}

// ---------------------------------------------------------------- text to number, strict

std::int16_t toShort(const std::string& text) {
  return parseSignedStrict<std::int16_t>(text, INT16_MIN, INT16_MAX);
}

std::int32_t toInt(const std::string& text) {
  return parseSignedStrict<std::int32_t>(text, INT32_MIN, INT32_MAX);
}

std::int32_t toLong(const std::string& text) { return toInt(text); }

std::int64_t toInt64(const std::string& text) {
  return parseSignedStrict<std::int64_t>(text, INT64_MIN, INT64_MAX);
}

std::uint32_t toUnsigned(const std::string& text) { return parseUnsignedStrict(text); }

std::uint32_t toUnsignedLong(const std::string& text) { return parseUnsignedStrict(text); }

double toDouble(const std::string& text) { return parseFloating<double>(text); }

float toFloat(const std::string& text) { return parseFloating<float>(text); }

bool toBool(const std::string& text) {
  const std::string lower = utf8ToLower(text);
  if (lower == "true" || lower == "yes" || lower == "ja" || lower == "ok" || lower == "1") {
    return true;
  }
  if (lower == "false" || lower == "no" || lower == "nein" || lower == "0") return false;
  failConversion<bool>();
}

// ---------------------------------------------------------------- lenient

bool lexicalCastOr(const std::string& text, bool fallback) {
  return orFallback(text, fallback, toBool);
}
double lexicalCastOr(const std::string& text, double fallback) {
  return orFallback(text, fallback, toDouble);
}
float lexicalCastOr(const std::string& text, float fallback) {
  return orFallback(text, fallback, toFloat);
}
std::int32_t lexicalCastOr(const std::string& text, std::int32_t fallback) {
  return orFallback(text, fallback, toInt);
}
std::uint32_t lexicalCastOr(const std::string& text, std::uint32_t fallback) {
  return orFallback(text, fallback, toUnsigned);
}
long lexicalCastOr(const std::string& text, long fallback) {
  // Goes through toLong, so "3000000000" gives the fallback even where long has 64 bits; the long
  // long overload accepts it.
  return orFallback(text, fallback, [](const std::string& t) { return static_cast<long>(toLong(t)); });
}
unsigned long lexicalCastOr(const std::string& text, unsigned long fallback) {
  return orFallback(text, fallback, [](const std::string& t) { return static_cast<unsigned long>(toUnsignedLong(t)); });
}
long long lexicalCastOr(const std::string& text, long long fallback) {
  return orFallback(text, fallback,
                    [](const std::string& t) { return static_cast<long long>(toInt64(t)); });
}

// ---------------------------------------------------------------- further conversions

bool isTrueText(const std::string& text) {
  // Nothing here throws for an unknown word, unlike toBool; such a text is simply not true.
  if (text == "1") return true;
  const std::string lower = utf8ToLower(text);
  return lower == "true" || lower == "yes" || lower == "ja" || lower == "ok";
}

std::string normalizeSignedNumber(const std::string& text) {
  std::string rest = trimCopy(text);
  if (rest.empty()) return rest;
  const bool negative = rest[0] == '-';
  if (rest[0] == '+' || rest[0] == '-') {
    rest.erase(0, 1);
    trim(rest);
  }
  if (rest.empty() || !isDigit(rest[0])) rest.insert(0, "0");
  return negative ? "-" + rest : rest;
}

// Here an empty text becomes "0", and no zero is put before other characters.
std::string normalizeSignedInteger(const std::string& text) {
  std::string rest = trimCopy(text);
  const bool negative = !rest.empty() && rest[0] == '-';
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    rest.erase(0, 1);
    trim(rest);
  }
  if (rest.empty()) rest = "0";
  return negative ? "-" + rest : rest;
}

double localTextToDouble(const std::string& text) {
  if (!isDecimalText(text) && !isIntegerText(text)) return 0.0;
  std::string normalized = normalizeSignedNumber(text);
  if (normalized.empty()) return 0.0;
  // The stream below is created with the global locale, so the comma must become that locale's own
  // decimal point, or reading would stop at it.
  const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
  for (char& c : normalized) {
    if (c == ',') c = point;
  }
  std::istringstream in(normalized);
  double value = 0.0;
  in >> value;  // read errors are not reported; the value read stands
  return value;
}

// Casting a double outside the float range is undefined, so such values become infinity first; 1
// followed by 39 zeros is one of them.
float localTextToFloat(const std::string& text) {
  const double value = localTextToDouble(text);
  if (value > static_cast<double>(FLT_MAX)) return std::numeric_limits<float>::infinity();
  if (value < -static_cast<double>(FLT_MAX)) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

std::int64_t localTextToInt64(const std::string& text) {
  // The fraction is dropped, not rounded: "12,75" gives 12 and "-0,9" gives 0. Values beyond 64
  // bits end at the nearer bound.
  if (isIntegerText(text)) return decimalDigitsToInt64(normalizeSignedInteger(text));
  if (isDecimalText(text)) {
    return decimalDigitsToInt64(normalizeSignedInteger(textBefore(text, ",")));
  }
  return 0;
}

// Reads as far as the digits go: "12abc" gives 12, a text without a leading number 0.
std::int32_t atoiText(const std::string& text) {
  return clampToInt32(std::strtoll(text.c_str(), nullptr, 10));
}

std::int32_t atolText(const std::string& text) { return atoiText(text); }

// ---------------------------------------------------------------- number-text tests

bool isIntegerText(const std::string& text) {
  // Blanks around the text and behind the sign are accepted, blanks between digits are not: "- 5"
  // passes, "1 000" and a lone "-" fail.
  std::string rest = trimCopy(text);
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    rest.erase(0, 1);
    trim(rest);
  }
  if (rest.empty()) return false;
  for (char c : rest) {
    if (!isDigit(c)) return false;
  }
  return true;
}

// The comma is optional, so integer texts pass too, as does a lone sign, which the normalizers
// complete to a zero. A point fails.
bool isDecimalText(const std::string& text) {
  std::string rest = trimCopy(text);
  if (rest.empty()) return false;
  if (rest[0] == '+' || rest[0] == '-') {
    rest.erase(0, 1);
    trim(rest);
  }
  int commas = 0;
  for (char c : rest) {
    if (c == ',') {
      ++commas;
    } else if (!isDigit(c)) {
      return false;
    }
  }
  return commas <= 1;
}

// At most one comma has been admitted, so the third character from the end decides: "3,50" and
// ",50" pass, "3,5" does not.
bool hasTwoDecimals(const std::string& text) {
  if (!isDecimalText(text)) return false;
  const std::string trimmed = trimCopy(text);
  return trimmed.size() > 2 && trimmed[trimmed.size() - 3] == ',';
}

}  // namespace vemo::util
