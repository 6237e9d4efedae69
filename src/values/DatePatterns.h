#pragma once
// Date texts read and written by date patterns ("dd.MM.yyyy", "yyyyMMdd",
// "yyyy-MM-dd'T'HH:mm:ss"): the pattern's parts and separators, the regular expression that reads
// a text, calendar checks, conversion to and from date-time values, and small date helpers.
//
// Pattern letters (case matters): "yyyy" year (four digits), "MM"/"M" month, "dd"/"d" day,
// "HH" hour, "mm" minute, "ss" second, "'T'" the literal T between date and time. Every other
// character is a separator that must appear as it is.
//
// Date-time values are boost ptime; not-a-date-time stands for "no date". Operations never let a
// std::logic_error of the date library escape for odd data: they answer not-a-date-time (or the
// empty text) instead.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "values/Regex.h"

namespace pellorrules_49_0 {

// One part of a date pattern: its letter and the text that marks it as unknown in a partially
// known date.
class DatePart {
 public:
  static const DatePart YEAR;   // "y", "0000"
  static const DatePart MONTH;  // "M", "00"
  static const DatePart DAY;    // "d", "00"
  static const DatePart HOUR;   // "H", "00"

  DatePart(char letter, const std::string& fill) : letter(letter), fill(fill) {}

  bool operator==(const DatePart& other) const { return letter == other.letter; }
  char getLetter() const { return letter; }
  std::string getFill() const { return fill; }
  // The letter occurs anywhere in the pattern.
  bool occursIn(const std::string& pattern) const;
  // "J" year, "M" month, "T" day; anything else throws std::runtime_error "Unerlaubte Eingabe <c>".
  static const DatePart& fromGermanLetter(char c);

 private:
  char letter;
  std::string fill;
};

// A date text together with its pattern.
struct DatumMitMuster {
  DatumMitMuster() = default;
  DatumMitMuster(const std::string& text, const std::string& pattern) : text(text), pattern(pattern) {}
  bool operator==(const DatumMitMuster& o) const { return text == o.text && pattern == o.pattern; }

  std::string text;
  std::string pattern;
};

// Pattern letter -> value; an absent letter counts as not given.
using DatePartMap = std::map<char, std::uint16_t>;

// The separators of a pattern in order ("dd.MM.yyyy" -> '.', '.').
std::vector<char> patternSeparators(const std::string& pattern);
// The first character that is not "M", "d" or "y", or the empty text.
std::string patternSeparator(const std::string& pattern);
// The anchored expression that reads a text of the pattern, one capture group per part and per
// separator.
RegexPattern buildDatePatternRegex(const std::string& pattern);
// The expression text of buildDatePatternRegex.
std::string datePatternExpression(const std::string& pattern);
// The part letters ("d", "M", "y", "H", "m", "s") in pattern order.
std::vector<char> datePartLetters(const std::string& pattern);
std::vector<std::uint16_t> extractDateNumbers(const std::string& text, const std::string& pattern);
DatePartMap readDateParts(const DatumMitMuster& pair);
bool hasDateParts(const DatumMitMuster& pair);
bool areDatePartsValid(const DatePartMap& parts);
// Missing parts default to 1 January 1970 00:00:00; impossible values give not-a-date-time.
boost::posix_time::ptime datePartsToTime(const DatePartMap& parts);
// Throws std::runtime_error when the text does not fit the pattern or its parts are invalid.
boost::posix_time::ptime parseDateText(const DatumMitMuster& pair);
// Without the checks: a text that does not fit gives 1 January 1970, impossible values
// not-a-date-time.
boost::posix_time::ptime parseDateTextUnchecked(const DatumMitMuster& pair);
// Day, month, hour, minute and second are always written with two digits; not-a-date-time
// gives the empty text.
std::string formatDate(const boost::posix_time::ptime& t, const std::string& pattern);

std::string monthPattern(bool zerosOptional);
std::string dayPattern(bool zerosOptional);
std::string narrowDatePattern(const std::string& pattern);
std::string widenDatePattern(const std::string& pattern);
bool patternLacksYear(const std::string& pattern);

// Fixed-width date texts such as "yyMMdd" or "ddMMyy"; two-digit years through
// expandTwoDigitYear. Never throws.
bool isValidDateText(const std::string& text, const std::string& pattern);
// The year of yy within the hundred years that end with the current local year.
int expandTwoDigitYear(int yy);
int currentLocalYear();
// The date of a with the time of day of b; not-a-date-time when either is a special value.
boost::posix_time::ptime combineDateAndTime(const boost::posix_time::ptime& a, const boost::posix_time::ptime& b);
// 00:00 of the date; not-a-date-time when the values form no date of the years 1400 to 9999.
boost::posix_time::ptime makeDate(int year, int month, int day);
// That time of day on 1 January 1970; not-a-date-time outside 0..23, 0..59, 0..59.
boost::posix_time::ptime makeTimeOfDay(int hour, int minute, int second);
// The last day of the date's month; a special date comes back unchanged.
boost::gregorian::date lastDayOfMonth(const boost::gregorian::date& d);

}  // namespace pellorrules_49_0
