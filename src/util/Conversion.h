#pragma once
// Conversions between numbers and texts, independent of the user's regional settings (classic
// locale). Declaration number texts use the decimal comma: the floating-point toString overloads
// write one and the text-to-number conversions accept one.
//
// Strict conversions throw boost::bad_lexical_cast; lexicalCastOr falls back to a default.
// Widths are fixed: toInt and toLong give signed 32-bit, toUnsigned and toUnsignedLong unsigned
// 32-bit, toInt64 signed 64-bit values.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vemo::util {

// --- number to text (decimal, classic locale, no grouping)
std::string toString(short value);
std::string toString(unsigned short value);
std::string toString(int value);
std::string toString(unsigned int value);
std::string toString(long value);
std::string toString(unsigned long value);
std::string toString(long long value);
std::string toString(unsigned long long value);
std::string toString(bool value);  // "true" / "false"
// General notation, 4 (float) or 13 (double) significant digits, "." written as ",".
std::string toString(float value);
std::string toString(double value);

// Zero-filled hexadecimal: 2, at least 4, 8 and 16 digits; no "0x".
std::string toHexString(std::uint8_t value, bool upper);
std::string toHexString(std::uint16_t value, bool upper);
std::string toHexString(std::uint32_t value, bool upper);
std::string toHexString(std::uint64_t value, bool upper);
std::string toHexString(unsigned long long value, bool upper);
std::string pointerToHexString(const void* address);
// printf "%.*f", then "." written as ","; 1234.5 with 2 decimals gives "1234,50".
std::string formatFixed(double value, int precision);
// printf-style formatting; the result is cut to at most `maxLength` bytes. A null format or a
// formatting failure gives the empty text.
std::string formatText(std::size_t maxLength, const char* format, ...) __attribute__((format(printf, 2, 3)));

// --- text to number, strict
std::int16_t toShort(const std::string& text);
std::int32_t toInt(const std::string& text);
std::int32_t toLong(const std::string& text);
std::int64_t toInt64(const std::string& text);
std::uint32_t toUnsigned(const std::string& text);
std::uint32_t toUnsignedLong(const std::string& text);
double toDouble(const std::string& text);
float toFloat(const std::string& text);
bool toBool(const std::string& text);

// --- text to number, lenient: the strict conversion or `fallback` on a bad cast
bool lexicalCastOr(const std::string& text, bool fallback);
double lexicalCastOr(const std::string& text, double fallback);
float lexicalCastOr(const std::string& text, float fallback);
std::int32_t lexicalCastOr(const std::string& text, std::int32_t fallback);
std::uint32_t lexicalCastOr(const std::string& text, std::uint32_t fallback);
// The long forms convert as toLong and toUnsignedLong (32-bit range); long long takes the 64-bit range.
long lexicalCastOr(const std::string& text, long fallback);
unsigned long lexicalCastOr(const std::string& text, unsigned long fallback);
long long lexicalCastOr(const std::string& text, long long fallback);

// --- further conversions
bool isTrueText(const std::string& text);
double localTextToDouble(const std::string& text);
float localTextToFloat(const std::string& text);
std::int64_t localTextToInt64(const std::string& text);
// The C run time's atoi/atol, clamped to the signed 32-bit range.
std::int32_t atoiText(const std::string& text);
std::int32_t atolText(const std::string& text);

// Sign handling behind toDouble and localTextToInt64: ' - ,5 ' gives '-0,5', '+' gives '0'.
std::string normalizeSignedNumber(const std::string& text);
std::string normalizeSignedInteger(const std::string& text);

// --- number-text tests
bool isIntegerText(const std::string& text);
bool isDecimalText(const std::string& text);
bool hasTwoDecimals(const std::string& text);

}  // namespace vemo::util
