#pragma once
// The text rules of the field formatters, free of the print engine: a stored value and the
// field's format texts in, the print text and the Kennzahl text out.
#include <string>

namespace vemo::print2::businesslogic::formatter {

// Print text and Kennzahl text of one value.
struct FormattedTexts {
  std::string printText;
  std::string kennzahlText;
};

// Number fields: the area format "ha/a/m", the year format "JJJJ", otherwise decimal comma,
// the cent rule for two decimal places and thousands grouping.
std::string formatNumberText(const std::string& value, const std::string& format,
                             int decimalPlaces);

// The cent rule of money amounts: "" -> "0,00", "5" -> "0,05", "12" -> "0,12", "123" -> "1,23";
// a leading sign stays in front ("-5" -> "-0,05"); a text with a "," is left alone.
std::string applyCentRule(const std::string& text);

// Date fields by their date format; `year` is the assessment year of the print. A value that
// is shorter than its format needs is printed unchanged.
FormattedTexts formatDateTexts(const std::string& value, const std::string& dateFormat,
                               const std::string& year);

// Kennzahl text of a date range: for the three period fields a range of two dates (16 digits)
// clipped to the assessment year, "keinWert" for a range entirely outside it; otherwise the
// digits of the value.
std::string dateRangeKennzahlText(const std::string& value, const std::string& identifier,
                                  const std::string& year);

// The template text with every "${wert}" replaced by the value; the value when it is empty.
std::string fillValueTemplate(const std::string& templateText, const std::string& value);

}  // namespace vemo::print2::businesslogic::formatter
