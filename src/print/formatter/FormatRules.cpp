/*
 * Turns stored field values into German-style print and Kennzahl texts, working only on the
 * arguments and keeping no state. Numbers pass through a chain: decimal comma, then cents, then
 * thousands grouping. Dates are cut apart by character position, and date ranges are reduced to
 * their digits and compared by year with the assessment year.
 */
#include "print/formatter/FormatRules.h"

#include "util/TextUtil.h"

namespace vemo::print2::businesslogic::formatter {

using util::digitsOnly;
using util::utf8Left;
using util::utf8Length;
using util::utf8SkipLeft;

namespace {

// Characters `from` (counting from 1) to `from + count - 1` of the value.
std::string chars(const std::string& value, std::size_t from, std::size_t count) {
  return utf8Left(utf8SkipLeft(value, from - 1), count);
}

std::string areaText(const std::string& value) {
  // Padding to five characters guarantees at least one character before the first slash: "12345"
  // gives "1/23/45" and "123" gives "0/01/23".
  const std::string padded = util::utf8PadLeft(value, 5, '0');
  const std::size_t length = utf8Length(padded);
  return utf8Left(padded, length - 4) + "/" + chars(padded, length - 3, 2) + "/" +
         util::utf8Right(padded, 2);
}

}  // namespace

std::string applyCentRule(const std::string& text) {
  if (text.find(',') != std::string::npos) return text;
  std::string sign;
  std::string digits = text;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    sign = digits.substr(0, 1);
    digits.erase(0, 1);
  }
  const std::size_t length = utf8Length(digits);
  // A lone sign also ends here, so "-" becomes "-0,00".
  if (length == 0) return sign + "0,00";
  if (length == 1) return sign + "0,0" + digits;
  if (length == 2) return sign + "0," + digits;
  return sign + utf8Left(digits, length - 2) + "," + util::utf8Right(digits, 2);
}

std::string formatNumberText(const std::string& value, const std::string& format,
                             int decimalPlaces) {
  if (format == "ha/a/m") return areaText(value);
  if (format == "JJJJ") return value;
  // The comma has to be in place before the cent rule, which leaves "1,5" alone but turns "123456"
  // into "1234,56". Grouping comes last, so its separators are neither replaced nor counted as
  // digits.
  std::string text = util::replaceAll(value, ".", ",");
  if (decimalPlaces == 2) text = applyCentRule(text);
  return util::groupThousands(text);
}

FormattedTexts formatDateTexts(const std::string& value, const std::string& dateFormat,
                               const std::string& year) {
  const std::size_t length = utf8Length(value);
  if (dateFormat == "MM") {
    const std::string text = value + "." + year;
    return {text, text};
  }
  if (dateFormat == "TTMM") {
    if (length < 4) return {value, ""};
    return {chars(value, 1, 2) + "." + chars(value, 3, 2) + ".", ""};
  }
  // The value is expected to end in a point: "31.12." with 2023 prints "31.12.2023", while the
  // Kennzahl text is "3112" without the year.
  if (dateFormat == "TT.MM.") return {value + year, digitsOnly(value)};
  if (dateFormat == "JJJJMMTT") {
    if (length < 8) return {value, ""};
    return {chars(value, 7, 2) + "." + chars(value, 5, 2) + "." + chars(value, 1, 4), ""};
  }
  return {value, digitsOnly(value)};
}

std::string dateRangeKennzahlText(const std::string& value, const std::string& identifier,
                                  const std::string& year) {
  const std::string digits = digitsOnly(value);
  const bool periodField = util::endsWith(identifier, "/0500703") ||
                           util::endsWith(identifier, "/0501903") ||
                           util::endsWith(identifier, "/0503903");
  // "15.11.2022-31.03.2023" has 21 characters and 16 digits. Checking the digit count keeps the
  // fixed offsets below inside the text.
  if (utf8Length(value) != 21 || !periodField || digits.size() != 16) return digits;
  std::string start = digits.substr(0, 4);
  const std::string startYear = digits.substr(4, 4);
  std::string end = digits.substr(8, 4);
  const std::string endYear = digits.substr(12, 4);
  // Four-digit years sort as text just as they do as numbers. For 2023 the range above overlaps
  // the year, so its start becomes "0101" and the result is "01013103".
  if ((startYear < year && endYear < year) || (startYear > year && endYear > year)) {
    return "keinWert";
  }
  if (startYear < year) start = "0101";
  if (endYear > year) end = "3112";
  return start + end;
}

std::string fillValueTemplate(const std::string& templateText, const std::string& value) {
  if (templateText.empty()) return value;
  return util::replaceAll(templateText, "${wert}", value);
}

}  // namespace vemo::print2::businesslogic::formatter
