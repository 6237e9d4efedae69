/*
 * Turns date texts with missing or zeroed parts into complete dates, sort keys or error numbers,
 * and splits and compares date ranges. Parts are found by their position in the pattern, as a
 * piece between separators or as a span of columns, so text and pattern have to stay parallel
 * through every change. For a range, the text is halved, the year of each half is settled by a
 * trial comparison, and only then are the halves completed. Completion works from the year down to
 * the day, because the last day of a month depends on both.
 */
#include "values/PartialDates.h"

#include <stdexcept>

#include "util/TextUtil.h"
#include "values/CompareDateValues.h"
#include "values/StringUtil.h"

namespace pellorrules_49_0 {

using boost::posix_time::ptime;

const DateCompletion DateCompletion::START(0);
const DateCompletion DateCompletion::END(1);
const std::string YEAR_PATTERN_PIECE = "yyyy";

const DateCompletion& DateCompletion::byFlag(bool start) { return start ? START : END; }

std::string DateCompletion::monthText() const { return value == 0 ? "01" : "12"; }

namespace {

using vemo::util::contains;
using vemo::util::endsWith;

// Index of the first piece of the pattern, split at the separator, that holds the letter.
std::size_t datePartSegmentIndex(const std::string& pattern, char separator, const DatePart& part) {
  std::vector<std::string> pieces;
  StringUtil::split(pattern, separator, pieces);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (part.occursIn(pieces[i])) return i;
  // Reached through setDatePartText() for a part the pattern lacks; datePartText() returns before
  // the search in that case.
  throw std::runtime_error("Illegales TeilbekanntesDatum " + pattern + ", " + std::string(1, part.getLetter()));
}

}  // namespace

void appendYearIfMissing(DatumMitMuster& pair, int year) {
  if (contains(pair.pattern, "y") || contains(pair.pattern, "H")) return;
  const std::string s = patternSeparator(pair.pattern);
  // Only the pattern is asked for a trailing separator, so the text must end the same way:
  // "24.12." under "dd.MM." becomes "24.12.2024" under "dd.MM.yyyy".
  if (!endsWith(pair.pattern, s)) {
    pair.pattern += s;
    pair.text += s;
  }
  pair.pattern += YEAR_PATTERN_PIECE;
  pair.text += std::to_string(year);
}

void completeMissingDayMonth(DatumMitMuster& pair, const DateCompletion& completion) {
  if (contains(pair.pattern, "H")) return;
  const std::string s = patternSeparator(pair.pattern);
  if (!contains(pair.pattern, "M")) {
    pair.pattern = "MM" + s + pair.pattern;
    pair.text = completion.monthText() + s + pair.text;
  }
  if (!contains(pair.pattern, "d")) {
    // The pattern grows first because the trial date below already needs its day piece. For END,
    // "02.2024" is tried as "01.02.2024", which yields "29" and so "29.02.2024".
    pair.pattern = "dd" + s + pair.pattern;
    std::string dayText = "01";
    if (completion == DateCompletion::END) {
      // A text that forms no date keeps the first day; it fails to parse either way.
      const std::string last = lastDayText(DatumMitMuster("01" + s + pair.text, pair.pattern));
      if (!last.empty()) dayText = last;
    }
    pair.text = dayText + s + pair.text;
  }
}

void alignTrailingSeparator(DatumMitMuster& pair) {
  const std::string s = patternSeparator(pair.pattern);
  if (s.empty()) return;
  if (endsWith(pair.text, s) && !endsWith(pair.pattern, s)) {
    pair.pattern += s;
  } else if (endsWith(pair.pattern, s) && !endsWith(pair.text, s)) {
    pair.text += s;
  }
}

void completeDateText(DatumMitMuster& pair, const std::string& pattern, bool align, int year) {
  // Aligning comes before the year: "24.12." under "dd.MM" would otherwise receive a second
  // separator and become "24.12..2024".
  if (align) alignTrailingSeparator(pair);
  if (patternLacksYear(pattern)) appendYearIfMissing(pair, year);
}

ptime parseCompletedDate(DatumMitMuster& pair, int year) {
  try {
    appendYearIfMissing(pair, year);
    return parseDateTextUnchecked(pair);
  } catch (...) {
    // Every exception ends as not-a-date-time, but a year already appended stays in the caller's
    // pair.
    return ptime(boost::date_time::not_a_date_time);
  }
}

ptime parseCompletedPartialDate(DatumMitMuster& pair, const DateCompletion& completion, int year) {
  try {
    // The year goes in first, since completing the day with END needs it to find the end of
    // February.
    appendYearIfMissing(pair, year);
    completeMissingDayMonth(pair, completion);
    return parseDateTextUnchecked(pair);
  } catch (...) {
    return ptime(boost::date_time::not_a_date_time);
  }
}

std::string lastDayText(const DatumMitMuster& pair) {
  const ptime t = parseDateTextUnchecked(pair);
  if (t.is_special()) return std::string();
  return std::to_string(static_cast<int>(lastDayOfMonth(t.date()).day()));
}

std::string datePartText(const DatumMitMuster& pair, const DatePart& part) {
  if (!part.occursIn(pair.pattern)) return std::string();
  const std::string s = patternSeparator(pair.pattern);
  if (!s.empty()) {
    const std::size_t index = datePartSegmentIndex(pair.pattern, s[0], part);
    std::vector<std::string> pieces;
    StringUtil::split(pair.text, s[0], pieces);
    return index < pieces.size() ? pieces[index] : std::string();
  }
  // Without a separator the letter's columns in the pattern cut the text: in "ddMMyyyy" M spans
  // columns 2 to 3, so "24122024" gives "12". A text ending inside the part gives the shorter
  // rest.
  const std::size_t first = pair.pattern.find(part.getLetter());
  const std::size_t last = pair.pattern.rfind(part.getLetter());
  // A text that ends before the part gives the empty text.
  if (first >= pair.text.size()) return std::string();
  return pair.text.substr(first, last - first + 1);
}

bool isDatePartUnknown(const DatumMitMuster& pair, const DatePart& part) {
  // The whole fill has to match, so a day written "0" is not unknown here;
  // checkPartiallyKnownDate() reports that spelling.
  return datePartText(pair, part) == part.getFill();
}

bool isYearUnknown(const DatumMitMuster& pair) { return isDatePartUnknown(pair, DatePart::YEAR); }

bool setDatePartText(DatumMitMuster& pair, const DatePart& part, const std::string& value) {
  const std::string old = pair.text;
  const std::string s = patternSeparator(pair.pattern);
  if (!s.empty()) {
    const std::size_t index = datePartSegmentIndex(pair.pattern, s[0], part);
    std::vector<std::string> pieces;
    StringUtil::split(pair.text, s[0], pieces);
    // A text with fewer pieces than the pattern stays as it is, and the method answers false.
    if (index < pieces.size()) {
      pieces[index] = value;
      pair.text = StringUtil::join(pieces, s);
    }
  } else {
    const std::size_t first = pair.pattern.find(part.getLetter());
    // Overwrites in place and never lengthens the text; characters of value beyond its end are
    // dropped.
    for (std::size_t i = 0; first != std::string::npos && i < value.size() && first + i < pair.text.size(); ++i)
      pair.text[first + i] = value[i];
  }
  return pair.text != old;
}

bool replaceUnknownDatePart(DatumMitMuster& pair, const DatePart& part, const std::string& value) {
  if (part.occursIn(pair.pattern) && isDatePartUnknown(pair, part)) return setDatePartText(pair, part, value);
  return false;
}

std::vector<DatePart> collectPlaceholderParts(DatumMitMuster& pair) {
  std::vector<DatePart> replaced;
  if (replaceUnknownDatePart(pair, DatePart::DAY, "01")) replaced.push_back(DatePart::DAY);
  if (replaceUnknownDatePart(pair, DatePart::MONTH, "01")) replaced.push_back(DatePart::MONTH);
  // 2000 is a leap year, so "29.02.0000" becomes a real date.
  if (replaceUnknownDatePart(pair, DatePart::YEAR, "2000")) replaced.push_back(DatePart::YEAR);
  return replaced;
}

void fillUnknownParts(DatumMitMuster& pair, const std::vector<DatePart>& parts) {
  for (const DatePart& part : parts) setDatePartText(pair, part, part.getFill());
}

void completeZeroParts(DatumMitMuster& pair, const DateCompletion& completion) {
  // The month is settled before the day, whose last value depends on it: with END "00.00.2023"
  // becomes "01.12.2023" and then "31.12.2023". An unknown year is left alone.
  replaceUnknownDatePart(pair, DatePart::MONTH, completion.monthText());
  if (isDatePartUnknown(pair, DatePart::DAY)) {
    setDatePartText(pair, DatePart::DAY, "01");
    if (completion == DateCompletion::END) {
      // A text that forms no date keeps the first day.
      const std::string last = lastDayText(pair);
      if (!last.empty()) setDatePartText(pair, DatePart::DAY, last);
    }
  }
}

int checkPartiallyKnownDate(const DatumMitMuster& pair, int kind) {
  const std::string d = datePartText(pair, DatePart::DAY);
  const std::string m = datePartText(pair, DatePart::MONTH);
  const std::string y = datePartText(pair, DatePart::YEAR);
  const bool y0 = y == "0000";
  const bool m00 = m == "00";
  const bool m0 = m == "0";
  const bool d00 = d == "00";
  const bool d0 = d == "0";
  switch (kind) {
    case 0:  // Bekannt
      return 0;
    case 1:  // TagOptional
      if (d0) return 60;
      if (m0) return 54;
      if (m00) return 53;
      if (y0) return 55;
      return 0;
    case 2:  // MonatOptional
      if (d0) return m00 ? 61 : 60;
      if (m0) return d00 ? 59 : 57;
      // An unknown month requires an unknown day: "00.00.2023" passes, "15.00.2023" gives 56.
      if (m00 && !d00) return 56;
      if (y0) return 55;
      return 0;
    case 3:  // JahrOptional
      // An unknown year requires month and day to be zero too, otherwise 58. Past these two tests
      // only the spelling of the zeros is left to judge: "00.00.0000" passes, "00.0.0000" gives
      // 62.
      if (y0 && !m00 && !m0) return 58;
      if (y0 && (m00 || m0) && !d00 && !d0) return 58;
      if (d0) return (m00 || m0) ? 61 : 60;
      if (m0) return d00 ? (y0 ? 62 : 59) : 57;
      if (m00) return d00 ? 0 : 56;
      return 0;
    default:
      throw std::runtime_error("Unbekannte Art der Teilbekanntheit: '" + std::to_string(kind));
  }
}

ptime partialDateToTime(const DatumMitMuster& pair) {
  if (contains(pair.pattern, "H")) return parseDateTextUnchecked(pair);
  const DatePartMap parts = readDateParts(pair);
  auto get = [&](char letter, int fallback) {
    const auto it = parts.find(letter);
    return it != parts.end() ? static_cast<int>(it->second) : fallback;
  };
  int day = get('d', 1);
  int month = get('M', 1);
  int year = get('y', 1970);
  // Starts at 4 for a fully known date and drops by one for each unknown or absent part; the
  // result is the distance in milliseconds from the following midnight.
  int k = 4;
  if (!DatePart::YEAR.occursIn(pair.pattern) || isYearUnknown(pair)) {
    // 4000 is a leap year, so 29 February without a year still forms a date.
    year = 4000;
    k = 3;
  }
  if (!DatePart::MONTH.occursIn(pair.pattern) || isDatePartUnknown(pair, DatePart::MONTH)) {
    month = 12;
    --k;
  }
  if (!DatePart::DAY.occursIn(pair.pattern) || isDatePartUnknown(pair, DatePart::DAY)) {
    const ptime first = makeDate(year, month, 1);
    if (first.is_special()) return first;
    day = lastDayOfMonth(first.date()).day();
    --k;
  }
  const ptime t = makeDate(year, month, day);
  if (t.is_special() || k == 4) return t;
  // The more is unknown, the later the key: "00.12.2023" gives 31.12.2023 23:59:59.997 and
  // "00.00.2023" gives 23:59:59.998, so both follow the known 31.12.2023 at midnight.
  return t + boost::posix_time::hours(24) - boost::posix_time::milliseconds(k);
}

std::pair<std::string, std::string> splitDateRange(const std::string& text, const std::string& separator) {
  if (!separator.empty()) {
    const std::size_t p = text.find(separator);
    if (p == std::string::npos) return {text, text};
    return {text.substr(0, p), text.substr(p + 1)};
  }
  // With an odd length the second half gets the extra character.
  const std::size_t half = text.size() / 2;
  return {text.substr(0, half), text.substr(half)};
}

bool rangeCrossesYearEnd(const std::string& first, const std::string& second, const std::string& pattern,
                         bool align, int& mode) {
  if (mode == 0) return false;
  DatumMitMuster a(first, pattern);
  DatumMitMuster b(second, pattern);
  // Both halves get the same year, so for patterns without one only month and day are compared:
  // "15.12." to "10.01." crosses the year end.
  completeDateText(a, pattern, align, 2000);
  completeDateText(b, pattern, align, 2000);
  try {
    const ptime ta = parseDateText(a);
    const ptime tb = parseDateText(b);
    return tb < ta;
  } catch (const std::exception&) {
    // Texts that cannot be parsed count as not crossing, which leaves both years unchanged.
    return false;
  }
}

std::pair<int, int> parseDateRangeParts(const std::string& pattern, const std::string& first,
                                        const std::string& second, int& mode, int year, bool align) {
  std::pair<int, int> years(year, year);
  if (rangeCrossesYearEnd(first, second, pattern, align, mode)) {
    // For "15.12." to "10.01." and year 2024, mode 2 gives 2023 and 2024, mode 1 gives 2024 and
    // 2025. mode is only read, despite the reference.
    if (mode == 2) {
      years.first -= 1;
    } else if (mode == 1) {
      years.second += 1;
    }
  }
  return years;
}

std::pair<DatumMitMuster, DatumMitMuster> splitDateRangeWithPattern(const std::string& text,
                                                                    const std::string& separator,
                                                                    const std::string& pattern, bool align,
                                                                    int year, int& mode) {
  const auto texts = splitDateRange(text, separator);
  // The years are settled on the raw halves, before either is completed; they have no effect when
  // the pattern has its own year.
  const auto years = parseDateRangeParts(pattern, texts.first, texts.second, mode, year, align);
  std::pair<DatumMitMuster, DatumMitMuster> result(DatumMitMuster(texts.first, pattern),
                                                   DatumMitMuster(texts.second, pattern));
  completeDateText(result.first, pattern, align, years.first);
  completeDateText(result.second, pattern, align, years.second);
  return result;
}

DatumBereich::DatumBereich(const ptime& b, const ptime& e, const ValidationLogger& l)
    : begin(b), end(e), logger(l) {
  // Infinities are refused too, but a begin after the end is accepted and shows only in isValid().
  if (b.is_special() || e.is_special())
    throw std::runtime_error("Der Konstruktor DatumBereich darf nicht mit einem invaliden Datum aufgerufen werden.");
}

bool DatumBereich::isValid() const { return compareDateValues(5, begin, end); }

bool DatumBereich::overlaps(const DatumBereich& o) const {
  // Each range's end is compared with the other's begin, which means something only once both
  // ranges are known to run forwards.
  return isValid() && o.isValid() && compareDateValues(4, end, o.begin) && compareDateValues(4, o.end, begin);
}

bool DatumBereich::overlapsAny(const std::vector<DatumBereich>& others) const {
  for (const DatumBereich& o : others)
    if (overlaps(o)) return true;
  return false;
}

}  // namespace pellorrules_49_0
