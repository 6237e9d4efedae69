/*
 * Reads, checks and writes date texts by patterns such as "dd.MM.yyyy". A pattern yields its part
 * letters in the order of their places, a text yields its numbers in the same order, and both are
 * paired by index into PartValues. Fixed-width patterns are read directly, others through a
 * regular expression. Reading looks at the shape of the digits; calendar and clock ranges are a
 * separate check, which the unchecked parser leaves out. isValidDateText stands apart: it takes
 * the digits from their places in the pattern and builds no time.
 */
#include "values/DatePatterns.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "values/LocalTime.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

using boost::gregorian::date;
using boost::posix_time::ptime;

const DatePart DatePart::YEAR('y', "0000");
const DatePart DatePart::MONTH('M', "00");
const DatePart DatePart::DAY('d', "00");
const DatePart DatePart::HOUR('H', "00");

bool DatePart::occursIn(const std::string& pattern) const {
  return pattern.find(letter) != std::string::npos;
}

// Only year, month and day have a German letter here; any other character throws, 'H' included.
const DatePart& DatePart::fromGermanLetter(char c) {
  switch (c) {
    case 'J':
      return YEAR;
    case 'M':
      return MONTH;
    case 'T':
      return DAY;
    default:
      throw std::runtime_error(std::string("Unerlaubte Eingabe ") + c);
  }
}

namespace {

// Case matters: 'M' is the month and 'm' the minute.
bool isPatternLetter(char c) {
  return c == 'y' || c == 'd' || c == 'M' || c == 'H' || c == 'm' || c == 's';
}

// An empty text is refused, so the number conversions behind this check never get one.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isLeapYear(unsigned year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// Length of a month (1..12); 31 for a month that is not given.
unsigned monthLength(unsigned month, bool monthGiven, unsigned year) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (!monthGiven || month < 1 || month > 12) return 31;
  // A leap year gives February 29 days: 2000 and 2024 do, 1900 does not.
  if (month == 2 && isLeapYear(year)) return 29;
  return kDays[month - 1];
}

// A pattern made only of the fixed-width parts "yyyy", "MM", "dd", "HH", "mm" and "ss" (such as
// "yyyyMMdd") stands for a sequence of digit classes: "yyyy" four digits, "MM" [0-1][0-9], "dd"
// [0-3][0-9], "HH" [0-2][0-9], "mm" and "ss" [0-5][0-9]. For such a pattern the numbers are read
// directly, with the same result as matching the pattern's expression; answers false for a
// pattern of any other shape.
// The numbers of a text read by readFixedWidthDateNumbers: at most one per part kind, so they
// need no room of their own on the heap.
struct FixedWidthNumbers {
  std::uint16_t values[6];
  std::size_t count = 0;
};

// The answer tells whether the pattern has the fixed shape, not whether the text fits. A text that
// does not fit answers true with a count of 0, so the caller does not try the expression as well.
// "20240315" under "yyyyMMdd" gives 2024, 3, 15.
bool readFixedWidthDateNumbers(const std::string& text, const std::string& pattern, FixedWidthNumbers& numbers) {
  struct Part {
    const char* letters;
    const char* firstDigits;  // the classes of the first digit; every further digit is [0-9]
    std::size_t width;
  };
  static const Part kParts[] = {
      {"yyyy", "0123456789", 4}, {"MM", "01", 2}, {"dd", "0123", 2},
      {"HH", "012", 2},          {"mm", "012345", 2}, {"ss", "012345", 2},
  };
  // As many parts as there are kinds; a longer pattern is left to its expression.
  const Part* parts[std::size(kParts)];
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < pattern.size();) {
    const Part* found = nullptr;
    for (const Part& part : kParts) {
      // Near the end of the pattern compare sees fewer characters than the part is wide, so a
      // cut-off part such as "yyy" does not match.
      if (pattern.compare(pos, part.width, part.letters) == 0) {
        found = &part;
        break;
      }
    }
    if (found == nullptr || count == std::size(parts)) return false;
    parts[count++] = found;
    pos += found->width;
  }
  if (count == 0) return false;
  numbers.count = 0;
  std::size_t at = 0;
  for (std::size_t p = 0; p < count; ++p) {
    const Part* part = parts[p];
    // Checked before the digits are read, since the loop below indexes the text without a further
    // bound.
    if (at + part->width > text.size()) {
      numbers.count = 0;
      return true;
    }
    unsigned value = 0;
    for (std::size_t i = 0; i < part->width; ++i) {
      const char c = text[at + i];
      // Only the class of the first digit is narrower: month "13" passes here and is refused by
      // the range check later, month "23" fails at once.
      const bool ok = i == 0 ? std::string_view(part->firstDigits).find(c) != std::string_view::npos
                             : (c >= '0' && c <= '9');
      if (!ok) {
        numbers.count = 0;
        return true;
      }
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    numbers.values[numbers.count++] = static_cast<std::uint16_t>(value);
    at += part->width;
  }
  // Characters left over mean no match, as the expression has to cover the whole text too.
  if (at != text.size()) numbers.count = 0;
  return true;
}

std::string twoDigits(int v) {
  std::string s = std::to_string(v);
  return v < 10 ? "0" + s : s;
}

}  // namespace

std::vector<char> patternSeparators(const std::string& pattern) {
  std::vector<char> out;
  // The quotes around T are dropped first, or they would count as separators of their own. T
  // itself is no part letter and stays in the list. Repeated separators are kept, one for each
  // place: "dd.MM.yyyy" gives two dots.
  for (char c : StringUtil::replaceAll(pattern, "'T'", "T"))
    if (!isPatternLetter(c)) out.push_back(c);
  return out;
}

std::string patternSeparator(const std::string& pattern) {
  for (char c : pattern)
    if (c != 'M' && c != 'd' && c != 'y') return std::string(1, c);
  return std::string();
}

// Each part and each separator becomes one group, in pattern order. "dd.MM.yyyy" turns into
// ([0-3][0-9])(.)([0-1][0-9])(.)([0-9]{4}).
std::string datePatternExpression(const std::string& pattern) {
  const std::vector<char> seps = patternSeparators(pattern);
  std::string p = StringUtil::replaceAll(pattern, "'T'", "T");
  // One pass over the pattern: the "(.)" put in for one separator is never rewritten for the next.
  p = StringUtil::replaceChars(p, std::string(seps.begin(), seps.end()), "(.)");
  static const std::pair<const char*, const char*> kPieces[] = {
      {"MM", "([0-1][0-9])"}, {"M", "([0-1]?[0-9])"}, {"dd", "([0-3][0-9])"}, {"d", "([0-3]?[0-9])"},
      {"yyyy", "([0-9]{4})"}, {"HH", "([0-2][0-9])"}, {"mm", "([0-5][0-9])"}, {"ss", "([0-5][0-9])"},
  };
  // The order of the pieces counts: "MM" and "dd" go before "M" and "d", which would otherwise
  // match each half of the pair. The inserted groups contain no part letters, so a later piece
  // cannot hit an earlier one.
  for (const auto& piece : kPieces) p = StringUtil::replaceAll(p, piece.first, piece.second);
  return p;
}

RegexPattern buildDatePatternRegex(const std::string& pattern) {
  return RegexPattern(datePatternExpression(pattern), 0);
}

namespace {

// The part letters of a pattern in pattern order, at most six; answers their number.
std::size_t findDatePartLetters(const std::string& pattern, char (&letters)[6]) {
  // The letters found in the order of their places; of equal places the one added first comes
  // first.
  std::pair<std::size_t, char> found[6];
  std::size_t count = 0;
  auto add = [&](const char* piece, const char* fallback, char letter) {
    std::size_t pos = pattern.find(piece);
    // Only day and month have a one-letter form; a pattern with "yy" therefore yields no year
    // letter.
    if (pos == std::string::npos && fallback) pos = pattern.find(fallback);
    if (pos == std::string::npos) return;
    std::size_t at = count++;
    // Insertion by place; the strict comparison leaves equal places in the order of the calls. For
    // "yyyy-MM-dd" the day is found at 8, the month at 5 moves before it, and the year at 0 moves
    // before both.
    for (; at > 0 && found[at - 1].first > pos; --at) found[at] = found[at - 1];
    found[at] = {pos, letter};
  };
  add("dd", "d", 'd');
  add("MM", "M", 'M');
  add("yyyy", nullptr, 'y');
  add("HH", nullptr, 'H');
  add("mm", nullptr, 'm');
  add("ss", nullptr, 's');
  for (std::size_t k = 0; k < count; ++k) letters[k] = found[k].second;
  return count;
}

// The values of the parts of one date text, by letter; a letter not set counts as not given.
class PartValues {
 public:
  void set(char letter, std::uint16_t value) {
    const int i = slot(letter);
    // An unknown letter is ignored and does not make the set count as filled.
    if (i < 0) return;
    given_[i] = true;
    values_[i] = value;
    any_ = true;
  }
  bool has(char letter) const {
    const int i = slot(letter);
    return i >= 0 && given_[i];
  }
  // The value of the letter, or `fallback` when it is not given.
  unsigned get(char letter, unsigned fallback) const { return has(letter) ? values_[slot(letter)] : fallback; }
  bool empty() const { return !any_; }

 private:
  static int slot(char letter) {
    switch (letter) {
      case 'y': return 0;
      case 'M': return 1;
      case 'd': return 2;
      case 'H': return 3;
      case 'm': return 4;
      case 's': return 5;
      default: return -1;
    }
  }

  bool given_[6] = {false, false, false, false, false, false};
  std::uint16_t values_[6] = {0, 0, 0, 0, 0, 0};
  bool any_ = false;
};

PartValues partValuesOf(const DatePartMap& parts) {
  PartValues values;
  for (const auto& part : parts) values.set(part.first, part.second);
  return values;
}

}  // namespace

std::vector<char> datePartLetters(const std::string& pattern) {
  char letters[6];
  const std::size_t count = findDatePartLetters(pattern, letters);
  return std::vector<char>(letters, letters + count);
}

namespace {

// The numbers of a text read by matching the pattern's expression.
std::vector<std::uint16_t> readDateNumbersByExpression(const std::string& text, const std::string& pattern) {
  std::vector<std::uint16_t> numbers;
  const RegexPattern regex = buildDatePatternRegex(pattern);
  RegexMatcher matcher(regex, text);
  if (!matcher.matches()) return numbers;
  const std::vector<char> seps = patternSeparators(pattern);
  std::size_t nextSep = 0;
  // Group 0 is the whole match, so the parts and separators start at 1.
  for (unsigned g = 1; g < matcher.groupCount(); ++g) {
    const std::string group = matcher.group(g);
    // A digit in the place of a separator is taken as a number too. "15303.2024" under
    // "dd.MM.yyyy" gives 15, 3, 3, 2024: four numbers for three letters, which readPartValues
    // refuses.
    if (allDigits(group) && group.size() <= 4) {
      numbers.push_back(static_cast<std::uint16_t>(std::stoul(group)));
    } else if (nextSep < seps.size() && group == std::string(1, seps[nextSep])) {
      ++nextSep;
    } else {
      numbers.clear();
      break;
    }
  }
  return numbers;
}

}  // namespace

std::vector<std::uint16_t> extractDateNumbers(const std::string& text, const std::string& pattern) {
  FixedWidthNumbers fixed;
  // The braces build the list from the pointer range; a count of 0 gives an empty list.
  if (readFixedWidthDateNumbers(text, pattern, fixed)) return {fixed.values, fixed.values + fixed.count};
  return readDateNumbersByExpression(text, pattern);
}

namespace {

// The parts of a date text; none when the text does not fit its pattern.
PartValues readPartValues(const DatumMitMuster& pair, char (&letters)[6], std::size_t& count) {
  PartValues values;
  count = findDatePartLetters(pair.pattern, letters);
  if (count == 0) return values;
  // Most patterns are of fixed width: their numbers are read without a list of their own.
  FixedWidthNumbers fixed;
  std::vector<std::uint16_t> byExpression;
  // Points either into fixed or into byExpression; both are declared outside the branches so that
  // they live until the numbers are copied below.
  const std::uint16_t* numbers = fixed.values;
  std::size_t found = 0;
  if (readFixedWidthDateNumbers(pair.text, pair.pattern, fixed)) {
    found = fixed.count;
  } else {
    byExpression = readDateNumbersByExpression(pair.text, pair.pattern);
    numbers = byExpression.data();
    found = byExpression.size();
  }
  // Letters and numbers are paired by index, so their counts must agree. Setting count to 0 keeps
  // the callers' loops from running over letters without values.
  if (found == 0 || found != count) {
    count = 0;
    return values;
  }
  for (std::size_t i = 0; i < count; ++i) values.set(letters[i], numbers[i]);
  return values;
}

bool arePartValuesValid(const PartValues& parts) {
  const bool monthGiven = parts.has('M');
  const unsigned month = parts.get('M', 0);
  if (monthGiven && (month < 1 || month > 12)) return false;
  if (parts.has('d')) {
    // Without a year the fallback 65535, which is no leap year, limits February to 28 days;
    // without a month the limit is 31. So 29 February passes for 2024, but not for 2023 or with no
    // year given.
    const unsigned limit = monthLength(month, monthGiven, parts.get('y', 65535u));
    const unsigned day = parts.get('d', 0);
    if (day < 1 || day > limit) return false;
  }
  if (parts.has('y') && (parts.get('y', 0) < 1400 || parts.get('y', 0) > 9999)) return false;
  // Parts of the time that are not given read as 0 and pass.
  if (parts.get('H', 0) >= 24) return false;
  if (parts.get('m', 0) >= 60) return false;
  if (parts.get('s', 0) >= 60) return false;
  return true;
}

ptime partValuesToTime(const PartValues& parts) {
  auto get = [&](char letter, unsigned fallback) { return static_cast<int>(parts.get(letter, fallback)); };
  // Missing parts are filled up from 1970-01-01, so "08:30" under "HH:mm" becomes 08:30 on that
  // day.
  const ptime day = makeDate(get('y', 1970), get('M', 1), get('d', 1));
  // makeDate answers a special value for a day that does not exist, and it is handed on as it is.
  if (day.is_special()) return day;
  return day + boost::posix_time::hours(get('H', 0)) + boost::posix_time::minutes(get('m', 0)) +
         boost::posix_time::seconds(get('s', 0));
}

}  // namespace

DatePartMap readDateParts(const DatumMitMuster& pair) {
  DatePartMap parts;
  char letters[6];
  std::size_t count = 0;
  const PartValues values = readPartValues(pair, letters, count);
  for (std::size_t i = 0; i < count; ++i) parts[letters[i]] = static_cast<std::uint16_t>(values.get(letters[i], 0));
  return parts;
}

bool hasDateParts(const DatumMitMuster& pair) { return !readDateParts(pair).empty(); }

bool areDatePartsValid(const DatePartMap& parts) { return arePartValuesValid(partValuesOf(parts)); }

ptime datePartsToTime(const DatePartMap& parts) { return partValuesToTime(partValuesOf(parts)); }

ptime parseDateText(const DatumMitMuster& pair) {
  char letters[6];
  std::size_t count = 0;
  const PartValues parts = readPartValues(pair, letters, count);
  // Two failures are told apart: a text that does not fit its pattern ends here, one that fits but
  // holds an impossible value, such as month 13, at the next check.
  if (parts.empty())
    throw std::runtime_error("ParserFehler - es konnte keine \"datumPartsList\" aufgebaut werden.");
  if (!arePartValuesValid(parts))
    throw std::runtime_error(
        "ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und Sekunde sind "
        "ungueltig.");
  return partValuesToTime(parts);
}

ptime parseDateTextUnchecked(const DatumMitMuster& pair) {
  char letters[6];
  std::size_t count = 0;
  // A text that does not fit yields no parts and so comes out as 1970-01-01 00:00, not as a
  // special value; hasDateParts tells the two cases apart. Hours 24 to 29 pass the digit classes
  // and run on into the next day.
  return partValuesToTime(readPartValues(pair, letters, count));
}

std::string formatDate(const ptime& t, const std::string& pattern) {
  if (t.is_special()) return std::string();
  const std::vector<char> letters = datePartLetters(pattern);
  const std::vector<char> seps = patternSeparators(pattern);
  const date d = t.date();
  const boost::posix_time::time_duration tod = t.time_of_day();
  std::string out;
  // A pattern without part letters gives year, month and day unpadded, joined by its first
  // separator: "-" turns 5 March 2024 into "2024-3-5".
  if (letters.empty()) {
    const std::string sep = seps.empty() ? std::string() : std::string(1, seps[0]);
    return std::to_string(static_cast<int>(d.year())) + sep + std::to_string(static_cast<int>(d.month())) +
           sep + std::to_string(static_cast<int>(d.day()));
  }
  std::size_t nextSep = 0;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    switch (letters[i]) {
      // Day and month are padded even for a one-letter pattern: "d.M.yyyy" gives "05.03.2024".
      case 'd': out += twoDigits(d.day()); break;
      case 'M': out += twoDigits(d.month()); break;
      case 'y': out += std::to_string(static_cast<int>(d.year())); break;
      case 'H': out += twoDigits(static_cast<int>(tod.hours())); break;
      case 'm': out += twoDigits(static_cast<int>(tod.minutes())); break;
      case 's': out += twoDigits(static_cast<int>(tod.seconds())); break;
      default: break;
    }
    // One separator goes into each gap between two parts, none after the last.
    if (i + 1 < letters.size() && nextSep < seps.size()) out += seps[nextSep++];
  }
  // Puts back a separator that closes the pattern, which the loop leaves out: "dd.MM." gives
  // "05.03.".
  if (!pattern.empty() && !seps.empty() && pattern.back() == seps.back()) out += pattern.back();
  return out;
}

std::string monthPattern(bool zerosOptional) { return zerosOptional ? "M" : "MM"; }

std::string dayPattern(bool zerosOptional) { return zerosOptional ? "d" : "dd"; }

std::string narrowDatePattern(const std::string& pattern) {
  // "dd.MM.yyyy" becomes "d.M.yyyy", whose expression takes one or two digits and so still accepts
  // the padded texts.
  return StringUtil::replaceAll(StringUtil::replaceAll(pattern, "dd", "d"), "MM", "M");
}

std::string widenDatePattern(const std::string& pattern) {
  std::string p = pattern;
  // Only a single letter is doubled; without the test "dd" would grow to "dddd". Day and month are
  // tested separately, so "d.MM.yyyy" becomes "dd.MM.yyyy".
  if (p.find("dd") == std::string::npos) p = StringUtil::replaceAll(p, "d", "dd");
  if (p.find("MM") == std::string::npos) p = StringUtil::replaceAll(p, "M", "MM");
  return p;
}

bool patternLacksYear(const std::string& pattern) {
  return pattern.find('y') == std::string::npos && pattern.find('d') != std::string::npos &&
         pattern.find('M') != std::string::npos;
}

bool isValidDateText(const std::string& text, const std::string& pattern) {
  // The places found in the pattern are used in the text, so equal lengths keep each substr within
  // it.
  if (text.size() != pattern.size()) return false;
  const std::size_t dayPos = pattern.find("dd");
  const std::size_t monthPos = pattern.find("MM");
  std::size_t yearPos = pattern.find("yyyy");
  std::size_t yearLen = 4;
  if (yearPos == std::string::npos) {
    yearPos = pattern.find("yy");
    yearLen = 2;
  }
  if (dayPos == std::string::npos && monthPos == std::string::npos && yearPos == std::string::npos)
    return false;
  auto read = [&](std::size_t pos, std::size_t len, int& value) {
    const std::string piece = text.substr(pos, len);
    if (!allDigits(piece)) return false;
    value = std::stoi(piece);
    return true;
  };
  int day = 0, month = 0, year = 0;
  if (dayPos != std::string::npos && !read(dayPos, 2, day)) return false;
  if (monthPos != std::string::npos && !read(monthPos, 2, month)) return false;
  if (yearPos != std::string::npos && !read(yearPos, yearLen, year)) return false;
  // The year must have its century before the month length is asked for, as that depends on leap
  // years.
  if (yearPos != std::string::npos && yearLen == 2) year = expandTwoDigitYear(year);
  if (monthPos != std::string::npos && (month < 1 || month > 12)) return false;
  if (dayPos == std::string::npos) return true;
  // A month or year may stand alone, a day needs its month.
  if (monthPos == std::string::npos) return false;
  const unsigned y = yearPos != std::string::npos ? static_cast<unsigned>(year) : 65535u;
  return day >= 1 && static_cast<unsigned>(day) <= monthLength(static_cast<unsigned>(month), true, y);
}

int expandTwoDigitYear(int yy) {
  const int c = currentLocalYear();
  // The two digits are put into the current century and moved back by 100 years if that lies in
  // the future. With 2025 as the current year, 25 gives 2025 and 26 gives 1926.
  const int y = yy + (c / 100) * 100;
  return y > c ? y - 100 : y;
}

int currentLocalYear() { return static_cast<int>(localToday().year()); }

ptime combineDateAndTime(const ptime& a, const ptime& b) {
  if (a.is_special() || b.is_special()) return ptime(boost::date_time::not_a_date_time);
  // The date comes from the first value and the time of day from the second, so the arguments
  // cannot be swapped.
  return ptime(a.date(), b.time_of_day());
}

ptime makeDate(int year, int month, int day) {
  // The library takes the parts as 16-bit values; range them first so that, say, the year 67936
  // is not read as 2400.
  if (year < 1400 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
    return ptime(boost::date_time::not_a_date_time);
  // The range test lets days such as 31 April through; the date constructor throws for them, and
  // that becomes not-a-date-time.
  try {
    return ptime(date(static_cast<unsigned short>(year), static_cast<unsigned short>(month),
                      static_cast<unsigned short>(day)));
  } catch (...) {
    return ptime(boost::date_time::not_a_date_time);
  }
}

ptime makeTimeOfDay(int hour, int minute, int second) {
  // The cast turns a negative number into a very large one, so a single comparison covers both
  // ends of the range.
  if (static_cast<unsigned>(hour) > 23 || static_cast<unsigned>(minute) > 59 ||
      static_cast<unsigned>(second) > 59)
    return ptime(boost::date_time::not_a_date_time);
  return ptime(date(1970, 1, 1), boost::posix_time::time_duration(hour, minute, second));
}

date lastDayOfMonth(const date& d) {
  if (d.is_special()) return d;
  return d.end_of_month();
}

}  // namespace pellorrules_49_0
