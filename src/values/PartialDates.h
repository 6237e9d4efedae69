#pragma once
// Partially known dates (an unknown day or month written "00", an unknown year "0000"), dates
// without a year, and date ranges. All operations take a DatumMitMuster (text and pattern); those
// taking it by reference change text and pattern together. Odd texts never make the date library
// throw a std::logic_error out of here: such results are not-a-date-time or the empty text.
#include <string>
#include <utility>
#include <vector>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "engine/ValidationLogger.h"
#include "values/DatePatterns.h"

namespace pellorrules_49_0 {

// How a missing or unknown day and month are completed: START the first day and month,
// END the last.
class DateCompletion {
 public:
  static const DateCompletion START;  // 0
  static const DateCompletion END;    // 1

  // true -> START, false -> END.
  static const DateCompletion& byFlag(bool start);
  // "01" for START, "12" otherwise.
  std::string monthText() const;
  int getValue() const { return value; }
  bool operator==(const DateCompletion& o) const { return value == o.value; }

 private:
  explicit constexpr DateCompletion(int v) : value(v) {}
  int value;
};

// The year piece appended to patterns without year.
extern const std::string YEAR_PATTERN_PIECE;

void appendYearIfMissing(DatumMitMuster& pair, int year);
void completeMissingDayMonth(DatumMitMuster& pair, const DateCompletion& completion);
void alignTrailingSeparator(DatumMitMuster& pair);
// pattern is the field's internal pattern; the pair may hold a display pattern with the same
// letters.
void completeDateText(DatumMitMuster& pair, const std::string& pattern, bool align, int year);
boost::posix_time::ptime parseCompletedDate(DatumMitMuster& pair, int year);
boost::posix_time::ptime parseCompletedPartialDate(DatumMitMuster& pair, const DateCompletion& completion,
                                                   int year);
// The day number of the last day of the pair's month ("28" to "31"); empty when the text forms
// no date.
std::string lastDayText(const DatumMitMuster& pair);

// The text of one part; empty when the pattern lacks it. Throws std::runtime_error
// "Illegales TeilbekanntesDatum <pattern>, <letter>" when no piece of a separated pattern holds it.
std::string datePartText(const DatumMitMuster& pair, const DatePart& part);
bool isDatePartUnknown(const DatumMitMuster& pair, const DatePart& part);
bool isYearUnknown(const DatumMitMuster& pair);
// Answers whether the text changed.
bool setDatePartText(DatumMitMuster& pair, const DatePart& part, const std::string& value);
bool replaceUnknownDatePart(DatumMitMuster& pair, const DatePart& part, const std::string& value);
// Replaces unknown day, month and year by 01, 01 and 2000; answers the parts replaced.
std::vector<DatePart> collectPlaceholderParts(DatumMitMuster& pair);
// Puts the fill texts of the listed parts back.
void fillUnknownParts(DatumMitMuster& pair, const std::vector<DatePart>& parts);
void completeZeroParts(DatumMitMuster& pair, const DateCompletion& completion);
// Formal error number (0: accepted) of the zero parts against the kind the field allows:
// 0 known, 1 day optional, 2 month optional, 3 year optional.
int checkPartiallyKnownDate(const DatumMitMuster& pair, int kind);
// Ordering key: unknown parts order after every known value of their period.
boost::posix_time::ptime partialDateToTime(const DatumMitMuster& pair);

// The two texts of a range around the first occurrence of the separator (the whole text twice
// when it does not occur); the empty separator splits in the middle.
std::pair<std::string, std::string> splitDateRange(const std::string& text, const std::string& separator);
// Year completion mode: 0 none, 1 the end date moves into the next year, 2 the begin date into
// the previous year.
bool rangeCrossesYearEnd(const std::string& first, const std::string& second, const std::string& pattern,
                         bool align, int& mode);
std::pair<int, int> parseDateRangeParts(const std::string& pattern, const std::string& first,
                                        const std::string& second, int& mode, int year, bool align);
std::pair<DatumMitMuster, DatumMitMuster> splitDateRangeWithPattern(const std::string& text,
                                                                    const std::string& separator,
                                                                    const std::string& pattern, bool align,
                                                                    int year, int& mode);

// A range of days of the rule runtime.
class DatumBereich {
 public:
  // Throws std::runtime_error when either date is a special value.
  DatumBereich(const boost::posix_time::ptime& begin, const boost::posix_time::ptime& end,
               const ValidationLogger& logger);

  const boost::posix_time::ptime& getBegin() const { return begin; }
  const boost::posix_time::ptime& getEnd() const { return end; }
  // begin <= end.
  bool isValid() const;
  // Both valid and sharing at least one day (touching ranges overlap).
  bool overlaps(const DatumBereich& other) const;
  bool overlapsAny(const std::vector<DatumBereich>& others) const;

 private:
  boost::posix_time::ptime begin;
  boost::posix_time::ptime end;
  ValidationLogger logger;
};

}  // namespace pellorrules_49_0
