/*
 * Tests dates whose parts may be missing or zero, held as a text together with the pattern
 * describing it. Helpers extend or fill the pair in place and must keep text and pattern in step,
 * since the pattern is what locates a part. A completed pair is then parsed to a time, or turned
 * into a sort key if parts stay unknown. The later tests split text into ranges, pick the years
 * for them, check overlaps and compare times by operator code. Impossible dates come back as
 * not-a-date-time, while an unknown kind or operator code throws.
 */
#include "values/PartialDates.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "engine/DatenImpl.h"
#include "engine/LoggerImpl.h"
#include "values/CompareDateValues.h"

namespace pellorrules_49_0 {
namespace {

using boost::posix_time::ptime;
using boost::posix_time::time_from_string;
// Boost treats two not-a-date-time values as equal, so EXPECT_EQ can check for this result
// directly.
const ptime kNoDate(boost::date_time::not_a_date_time);

TEST(PartialDates, YearAndDayMonthCompletion) {
  // The year joins in the style of the pattern: none for compact digits, a dot after "dd.MM", and
  // no second dot after "dd.MM.". A pattern that already has a year leaves the pair alone, so 1999
  // is ignored below.
  DatumMitMuster a("3112", "ddMM");
  appendYearIfMissing(a, 2024);
  EXPECT_EQ(a, DatumMitMuster("31122024", "ddMMyyyy"));
  DatumMitMuster b("31.12", "dd.MM");
  appendYearIfMissing(b, 2024);
  EXPECT_EQ(b, DatumMitMuster("31.12.2024", "dd.MM.yyyy"));
  DatumMitMuster c("31.12.", "dd.MM.");
  appendYearIfMissing(c, 2024);
  EXPECT_EQ(c, DatumMitMuster("31.12.2024", "dd.MM.yyyy"));
  DatumMitMuster hasYear("2024", "yyyy");
  appendYearIfMissing(hasYear, 1999);
  EXPECT_EQ(hasYear, DatumMitMuster("2024", "yyyy"));

  // A bare year gets day and month in front, in compact form. If the month is known, only the day
  // is added, with the pattern's own separator.
  DatumMitMuster end("2023", "yyyy");
  completeMissingDayMonth(end, DateCompletion::END);
  EXPECT_EQ(end, DatumMitMuster("31122023", "ddMMyyyy"));
  DatumMitMuster start("2023", "yyyy");
  completeMissingDayMonth(start, DateCompletion::START);
  EXPECT_EQ(start, DatumMitMuster("01012023", "ddMMyyyy"));
  DatumMitMuster feb("02.2024", "MM.yyyy");
  // The flag false selects END, so the day depends on month and year: February 2024 ends on the
  // 29th.
  completeMissingDayMonth(feb, DateCompletion::byFlag(false));
  EXPECT_EQ(feb, DatumMitMuster("29.02.2024", "dd.MM.yyyy"));

  EXPECT_EQ(DateCompletion::START.monthText(), "01");
  EXPECT_EQ(DateCompletion::END.monthText(), "12");
  EXPECT_TRUE(DateCompletion::byFlag(true) == DateCompletion::START);
}

TEST(PartialDates, ParseCompletedDatesNeverThrow) {
  DatumMitMuster a("2902", "ddMM");
  EXPECT_EQ(parseCompletedDate(a, 2024), time_from_string("2024-02-29 00:00:00"));
  // The same text is valid with 2024 but not with 2023, which has no 29 February; the failure
  // shows in the return value, not as an exception.
  DatumMitMuster b("2902", "ddMM");
  EXPECT_EQ(parseCompletedDate(b, 2023), kNoDate);
  DatumMitMuster c("2024", "yyyy");
  EXPECT_EQ(parseCompletedPartialDate(c, DateCompletion::END, 2000), time_from_string("2024-12-31 00:00:00"));
  DatumMitMuster d("9999", "yyyy");
  EXPECT_EQ(parseCompletedPartialDate(d, DateCompletion::END, 2000), time_from_string("9999-12-31 00:00:00"));
  // 9999 is the last year the date library can represent; year 0 lies below its range and so gives
  // no date.
  DatumMitMuster e("0000", "yyyy");
  EXPECT_EQ(parseCompletedPartialDate(e, DateCompletion::END, 2000), kNoDate);
}

TEST(PartialDates, AlignAndCompleteDateText) {
  // Whichever side lacks the closing separator receives it, so text and pattern split into the
  // same number of pieces.
  DatumMitMuster a("31.12.", "dd.MM");
  alignTrailingSeparator(a);
  EXPECT_EQ(a, DatumMitMuster("31.12.", "dd.MM."));
  DatumMitMuster b("31.12", "dd.MM.");
  alignTrailingSeparator(b);
  EXPECT_EQ(b, DatumMitMuster("31.12.", "dd.MM."));
  // The missing dot is first matched in the pattern, and only then is the year appended; otherwise
  // text and pattern would drift apart.
  DatumMitMuster c("31.12.", "dd.MM");
  completeDateText(c, "ddMM", true, 2025);
  EXPECT_EQ(c, DatumMitMuster("31.12.2025", "dd.MM.yyyy"));
  DatumMitMuster d("31.12.2024", "dd.MM.yyyy");
  completeDateText(d, "ddMMyyyy", true, 2025);
  EXPECT_EQ(d, DatumMitMuster("31.12.2024", "dd.MM.yyyy"));
}

TEST(PartialDates, PartTexts) {
  // Separated patterns are matched piece by piece, compact ones by character position. A part made
  // up of zeros counts as unknown, while a part the pattern does not contain reads as empty text.
  const DatumMitMuster dotted("15.00.2024", "dd.MM.yyyy");
  EXPECT_EQ(datePartText(dotted, DatePart::DAY), "15");
  EXPECT_EQ(datePartText(dotted, DatePart::MONTH), "00");
  EXPECT_TRUE(isDatePartUnknown(dotted, DatePart::MONTH));
  EXPECT_FALSE(isYearUnknown(dotted));
  EXPECT_EQ(datePartText(dotted, DatePart::HOUR), "");
  EXPECT_EQ(datePartText({"15.00", "dd.MM.yyyy"}, DatePart::YEAR), "");  // fewer pieces
  const DatumMitMuster compact("00002024", "ddMMyyyy");
  EXPECT_EQ(datePartText(compact, DatePart::YEAR), "2024");
  EXPECT_EQ(datePartText(compact, DatePart::MONTH), "00");
  EXPECT_EQ(datePartText({"0000", "ddMMyyyy"}, DatePart::YEAR), "");  // ends before the part
  // The year starts at offset 4 and the text ends at 6, so just the two digits that exist are
  // returned.
  EXPECT_EQ(datePartText({"000020", "ddMMyyyy"}, DatePart::YEAR), "20");
}

TEST(PartialDates, IllegalPartialDateText) {
  // The hour letter is the pattern's separator here, so no piece of the split pattern holds it.
  for (int setter = 0; setter < 2; ++setter) {
    // The pair is rebuilt for each round so that reader and writer start from the same text; both
    // must refuse with the same message.
    DatumMitMuster pair("01H02", "ddHMM");
    try {
      if (setter) {
        setDatePartText(pair, DatePart::HOUR, "00");
      } else {
        datePartText(pair, DatePart::HOUR);
      }
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Illegales TeilbekanntesDatum ddHMM, H");
    }
  }
}

TEST(PartialDates, SetAndReplaceParts) {
  DatumMitMuster a("00.00.0000", "dd.MM.yyyy");
  // Zero parts are replaced by values a parser accepts, 01, 01 and 2000, and the replaced parts
  // are returned in pattern order so that the zeros can be put back later.
  const std::vector<DatePart> parts = collectPlaceholderParts(a);
  EXPECT_EQ(a.text, "01.01.2000");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], DatePart::DAY);
  EXPECT_EQ(parts[1], DatePart::MONTH);
  EXPECT_EQ(parts[2], DatePart::YEAR);
  // The second pair orders its parts differently, which shows that the zeros are written by part
  // and not by remembered position.
  DatumMitMuster b("20000101", "yyyyMMdd");
  fillUnknownParts(b, parts);
  EXPECT_EQ(b.text, "00000000");
  DatumMitMuster c("15.03.2024", "dd.MM.yyyy");
  // Day 15 is known, so there is nothing to replace and the text stays as it is.
  EXPECT_FALSE(replaceUnknownDatePart(c, DatePart::DAY, "01"));
  EXPECT_TRUE(setDatePartText(c, DatePart::DAY, "16"));
  // The return value says whether the text changed, so writing the same day again answers false.
  EXPECT_FALSE(setDatePartText(c, DatePart::DAY, "16"));
  EXPECT_EQ(c.text, "16.03.2024");
  // Characters that would fall beyond the end of the text are dropped.
  DatumMitMuster shortText("20", "yyyyMMdd");
  EXPECT_TRUE(setDatePartText(shortText, DatePart::YEAR, "19"));
  EXPECT_EQ(shortText.text, "19");
  // The day would start at offset 6, beyond this two-character text, so nothing is written.
  EXPECT_FALSE(setDatePartText(shortText, DatePart::DAY, "01"));
  DatumMitMuster fewerPieces("15.03", "dd.MM.yyyy");
  // A missing piece is not appended: a text with two pieces cannot take a year.
  EXPECT_FALSE(setDatePartText(fewerPieces, DatePart::YEAR, "2024"));
  EXPECT_EQ(fewerPieces.text, "15.03");
}

TEST(PartialDates, CompleteZeroParts) {
  // The filled month decides the last day: 00.00.2023 becomes December and then the 31st. With
  // year 0000 the day falls back to 01 even for END, although the month still becomes 12.
  struct Case {
    const char* text;
    bool end;
    const char* expected;
  } cases[] = {
      {"00.02.2024", true, "29.02.2024"}, {"00.02.2024", false, "01.02.2024"},
      {"15.00.2024", true, "15.12.2024"}, {"15.00.2024", false, "15.01.2024"},
      {"00.00.2023", true, "31.12.2023"}, {"00.00.0000", true, "01.12.0000"},
      {"10.05.2024", true, "10.05.2024"},
  };
  for (const auto& c : cases) {
    DatumMitMuster pair(c.text, "dd.MM.yyyy");
    completeZeroParts(pair, c.end ? DateCompletion::END : DateCompletion::START);
    EXPECT_EQ(pair.text, c.expected) << c.text;
  }
}

TEST(PartialDates, KindTable) {
  // A result of 0 means accepted, other numbers name the reason for refusal. Kind 1 tolerates no
  // unknown part, kind 2 accepts unknown day and month together, and kind 3 also accepts an
  // unknown year with them. Spelling matters too: under kind 2, 00.00.2024 passes, but 00.0.2024
  // gives 59 and 0.00.2024 gives 61.
  struct Case {
    const char* text;
    const char* pattern;
    int kind;
    int expected;
  } cases[] = {
      {"00.00.2024", "dd.MM.yyyy", 2, 0},  {"00.00.2024", "dd.MM.yyyy", 1, 53},
      {"01.00.2024", "dd.MM.yyyy", 2, 56}, {"00.00.0000", "dd.MM.yyyy", 3, 0},
      {"01.00.0000", "dd.MM.yyyy", 3, 58}, {"00.0.2024", "d.M.yyyy", 3, 59},
      {"00.0.0000", "d.M.yyyy", 3, 62},    {"0.00.0000", "d.M.yyyy", 3, 61},
      {"0.05.2024", "d.M.yyyy", 1, 60},    {"05.0.2024", "d.M.yyyy", 1, 54},
      {"05.05.0000", "dd.MM.yyyy", 1, 55}, {"05.05.2024", "dd.MM.yyyy", 1, 0},
      {"0.00.2024", "d.M.yyyy", 2, 61},    {"0.05.2024", "d.M.yyyy", 2, 60},
      {"00.0.2024", "d.M.yyyy", 2, 59},    {"05.0.2024", "d.M.yyyy", 2, 57},
      {"00.05.0000", "dd.MM.yyyy", 2, 55}, {"00.05.0000", "dd.MM.yyyy", 3, 58},
      {"0.05.2024", "d.M.yyyy", 3, 60},    {"05.0.2024", "d.M.yyyy", 3, 57},
      {"05.00.2024", "dd.MM.yyyy", 3, 56}, {"00.00.2024", "dd.MM.yyyy", 3, 0},
      {"00.00.0000", "dd.MM.yyyy", 0, 0},  {"00000000", "ddMMyyyy", 1, 53},
  };
  for (const auto& c : cases)
    EXPECT_EQ(checkPartiallyKnownDate({c.text, c.pattern}, c.kind), c.expected)
        << c.text << " kind " << c.kind;
  try {
    // The date is fully known here, yet the unknown kind still throws: it is not ignored just
    // because nothing needs checking.
    checkPartiallyKnownDate({"01.01.2024", "dd.MM.yyyy"}, 4);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unbekannte Art der Teilbekanntheit: '4");
  }
}

TEST(PartialDates, OrderingKey) {
  // An unknown part sorts after all known values of its period but before the next period. The
  // milliseconds break ties on the same day: .997 for an unknown day, .998 for an unknown month,
  // .999 for an unknown year. That is why 00.00.2024 comes after 00.12.2024, although both fall on
  // 31 December.
  auto key = [](const char* text) { return partialDateToTime({text, "dd.MM.yyyy"}); };
  EXPECT_GT(key("00.05.2024"), key("31.05.2024"));
  EXPECT_LT(key("00.05.2024"), key("01.06.2024"));
  EXPECT_GT(key("00.00.2024"), key("00.12.2024"));
  EXPECT_EQ(key("31.05.2024"), time_from_string("2024-05-31 00:00:00"));
  EXPECT_EQ(key("00.05.2024"), time_from_string("2024-05-31 23:59:59.997"));
  EXPECT_EQ(key("00.00.2024"), time_from_string("2024-12-31 23:59:59.998"));
  // An unknown year is placed in 4000, so such dates sort behind those of ordinary years.
  EXPECT_EQ(key("00.00.0000"), time_from_string("4000-12-31 23:59:59.999"));
  EXPECT_EQ(key("00.02.2023"), time_from_string("2023-02-28 23:59:59.997"));
  // Impossible parts answer not-a-date-time instead of the date library's range error.
  EXPECT_EQ(key("31.02.2024"), kNoDate);
  EXPECT_EQ(partialDateToTime({"2024-05-06T07:08:09", "yyyy-MM-dd'T'HH:mm:ss"}),
            time_from_string("2024-05-06 07:08:09"));
}

TEST(PartialDates, SplitRanges) {
  // If the separator does not occur, both ends are the whole text, so a single date acts as a
  // one-day range.
  EXPECT_EQ(splitDateRange("01012024", "-"), std::make_pair(std::string("01012024"), std::string("01012024")));
  EXPECT_EQ(splitDateRange("12345", ""), std::make_pair(std::string("12"), std::string("345")));
  EXPECT_EQ(splitDateRange("0101-3112", "-"), std::make_pair(std::string("0101"), std::string("3112")));
  // Only the first separator splits; later ones remain in the second half.
  EXPECT_EQ(splitDateRange("a-b-c", "-"), std::make_pair(std::string("a"), std::string("b-c")));

  // The mode decides which end moves when a range without years runs over New Year. For 0112-3101
  // and 2024, mode 1 keeps the start and moves the end to 2025, mode 2 keeps the end and moves the
  // start back to 2023, and mode 0 puts the end in 2024 without a shift.
  int mode = 1;
  auto r1 = splitDateRangeWithPattern("0112-3101", "-", "ddMM", false, 2024, mode);
  EXPECT_EQ(r1.first, DatumMitMuster("01122024", "ddMMyyyy"));
  EXPECT_EQ(r1.second, DatumMitMuster("31012025", "ddMMyyyy"));
  mode = 2;
  auto r2 = splitDateRangeWithPattern("0112-3101", "-", "ddMM", false, 2024, mode);
  EXPECT_EQ(r2.first, DatumMitMuster("01122023", "ddMMyyyy"));
  EXPECT_EQ(r2.second, DatumMitMuster("31012024", "ddMMyyyy"));
  EXPECT_EQ(mode, 2);
  mode = 0;
  auto r3 = splitDateRangeWithPattern("0112-3101", "-", "ddMM", false, 2024, mode);
  EXPECT_EQ(r3.second, DatumMitMuster("31012024", "ddMMyyyy"));
  // 0101-3112 stays within one year, so mode 1 shifts nothing.
  mode = 1;
  auto r4 = splitDateRangeWithPattern("0101-3112", "-", "ddMM", false, 2024, mode);
  EXPECT_EQ(r4.second, DatumMitMuster("31122024", "ddMMyyyy"));
  EXPECT_FALSE(rangeCrossesYearEnd("3102", "0101", "ddMM", false, mode));  // unparseable first
  // The check needs a year to parse day and month; a non-leap year would reject 29 February and
  // miss this crossing.
  EXPECT_TRUE(rangeCrossesYearEnd("2902", "0101", "ddMM", false, mode));   // 2000 is a leap year
}

TEST(PartialDates, DateRanges) {
  LoggerImpl inner;  // writes nothing, wants no level
  ValidationLogger logger(inner);
  const ptime jan1 = time_from_string("2024-01-01 00:00:00");
  const ptime jan31 = time_from_string("2024-01-31 00:00:00");
  const ptime feb1 = time_from_string("2024-02-01 00:00:00");
  const ptime feb29 = time_from_string("2024-02-29 00:00:00");
  try {
    // Special times are refused in the constructor, infinity included, so range comparisons work
    // on real times only.
    DatumBereich bad(kNoDate, jan1, logger);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Der Konstruktor DatumBereich darf nicht mit einem invaliden Datum aufgerufen werden.");
  }
  EXPECT_THROW(DatumBereich(jan1, ptime(boost::date_time::pos_infin), logger), std::runtime_error);
  const DatumBereich january(jan1, jan31, logger);
  const DatumBereich february(feb1, feb29, logger);
  const DatumBereich touching(jan31, feb1, logger);
  // A reversed range can be constructed and is merely reported as invalid; it overlaps nothing,
  // not even itself.
  const DatumBereich reversed(feb29, jan1, logger);
  EXPECT_TRUE(january.isValid());
  EXPECT_FALSE(reversed.isValid());
  EXPECT_FALSE(january.overlaps(february));
  // Both ends belong to a range: sharing 31 January is enough to overlap, while ranges ending on
  // 31 January and starting on 1 February do not.
  EXPECT_TRUE(january.overlaps(touching));
  EXPECT_TRUE(touching.overlaps(february));
  EXPECT_FALSE(reversed.overlaps(january));
  EXPECT_FALSE(january.overlaps(reversed));
  EXPECT_FALSE(reversed.overlaps(reversed));
  EXPECT_TRUE(january.overlapsAny({february, touching}));
  EXPECT_FALSE(january.overlapsAny({february, reversed}));
  EXPECT_FALSE(january.overlapsAny({}));
}

TEST(CompareDateValues, OperatorCodes) {
  const ptime a = time_from_string("2024-01-01 00:00:00");
  const ptime b = time_from_string("2024-01-01 00:00:01");
  // With a one second before b, codes 1, 2 and 5 hold. Code 3 fails here but holds for equal
  // times, as checked below.
  const bool expected[6] = {false, true, true, false, false, true};  // a op b for codes 0..5
  for (int op = 0; op < 6; ++op) {
    EXPECT_EQ(compareDateValues(op, a, b), expected[op]) << op;
    // A missing date satisfies none of the six operators, not even when both sides are missing, so
    // a false result does not imply that the opposite comparison is true.
    EXPECT_FALSE(compareDateValues(op, a, kNoDate)) << op;
    EXPECT_FALSE(compareDateValues(op, kNoDate, kNoDate)) << op;
  }
  EXPECT_TRUE(compareDateValues(3, a, a));
  EXPECT_FALSE(compareDateValues(7, kNoDate, a));  // special values first, then the code
  try {
    compareDateValues(7, a, b);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Fehlerhafte Codeerzeugung: Unbekannter Vergleichsoperator <7>\n");
  }
}

}  // namespace
}  // namespace pellorrules_49_0
