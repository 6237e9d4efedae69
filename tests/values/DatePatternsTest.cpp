/*
 * Pins how date patterns are taken apart, used to read texts into times and used to write times as
 * text. For reading, the pattern yields its part letters and separators, the text yields numbers,
 * and the numbers are paired with the letters and then checked as a calendar date. A text that
 * does not fit the pattern and a text with impossible values are therefore different failures.
 * Parts that the pattern lacks are taken from 1970-01-01 00:00:00. Tests with two-digit years fix
 * the clock, because the century depends on the current year.
 */
#include "values/DatePatterns.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "platform/Clock.h"
#include "values/Regex.h"

namespace pellorrules_49_0 {
namespace {

using boost::gregorian::date;
using boost::posix_time::ptime;
using boost::posix_time::time_from_string;
// Returned by the non-throwing functions for impossible dates. Boost treats two such values as
// equal, so EXPECT_EQ works on them.
const ptime kNoDate(boost::date_time::not_a_date_time);

TEST(DatePatterns, SeparatorsAndLetters) {
  EXPECT_EQ(patternSeparators("dd.MM.yyyy"), (std::vector<char>{'.', '.'}));
  // The quotes only mark the T as literal: the T counts as a separator, the quotes do not.
  EXPECT_EQ(patternSeparators("yyyy-MM-dd'T'HH:mm:ss"), (std::vector<char>{'-', '-', 'T', ':', ':'}));
  EXPECT_TRUE(patternSeparators("yyyyMMdd").empty());
  EXPECT_EQ(patternSeparator("dd.MM.yyyy"), ".");
  EXPECT_EQ(patternSeparator("ddMMyyyy"), "");
  EXPECT_EQ(datePartLetters("yyyy-MM-dd'T'HH:mm:ss"), (std::vector<char>{'y', 'M', 'd', 'H', 'm', 's'}));
  // A letter is listed once whatever its width, and a single d or M does count as a part.
  EXPECT_EQ(datePartLetters("d.M.yyyy"), (std::vector<char>{'d', 'M', 'y'}));
  EXPECT_TRUE(datePartLetters("y.H.m").empty());  // single letters are no parts
}

TEST(DatePatterns, ExpressionIsBuiltInOnePass) {
  // A separator becomes a group that takes any character, so the captured character has to be
  // compared with the pattern afterwards. The digit ranges are coarse as well: a day of 39 fits
  // and is left to the later check.
  EXPECT_EQ(datePatternExpression("dd.MM.yyyy"), "([0-3][0-9])(.)([0-1][0-9])(.)([0-9]{4})");
  EXPECT_EQ(datePatternExpression("yyyy-MM-dd'T'HH:mm:ss"),
            "([0-9]{4})(.)([0-1][0-9])(.)([0-3][0-9])(.)([0-2][0-9])(.)([0-5][0-9])(.)([0-5][0-9])");
  // Separators that occur in "(.)" itself are not rewritten inside an inserted "(.)".
  EXPECT_EQ(datePatternExpression("dd(MM.yyyy)"), "([0-3][0-9])(.)([0-1][0-9])(.)([0-9]{4})(.)");
  EXPECT_EQ(datePatternExpression("dd)MM(yyyy"), "([0-3][0-9])(.)([0-1][0-9])(.)([0-9]{4})");
  DatumMitMuster paren("31(12.2024)", "dd(MM.yyyy)");
  EXPECT_EQ(parseDateText(paren), time_from_string("2024-12-31 00:00:00"));
}

TEST(DatePatterns, ParseTable) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* expected;  // nullptr: throws the first text, "" : throws the second text
  } cases[] = {
      {"31.01.2024", "dd.MM.yyyy", "2024-01-31 00:00:00"},
      {"31/01/2024", "dd.MM.yyyy", nullptr},
      {"1.2.2024", "d.M.yyyy", "2024-02-01 00:00:00"},
      {"1.2.2024", "dd.MM.yyyy", nullptr},
      {"29022023", "ddMMyyyy", ""},
      {"29022024", "ddMMyyyy", "2024-02-29 00:00:00"},
      {"29021900", "ddMMyyyy", ""},
      {"29022000", "ddMMyyyy", "2000-02-29 00:00:00"},
      {"13.13.2024", "dd.MM.yyyy", ""},  // "13" fits the expression, fails the check
      {"01.20.2024", "dd.MM.yyyy", nullptr},
      {"3112", "ddMM", "1970-12-31 00:00:00"},
      {"3002", "ddMM", ""},  // no year counts as no leap year
      {"2902", "ddMM", ""},
      {"31.12.1399", "dd.MM.yyyy", ""},
      {"2024-03-05T07:08:09", "yyyy-MM-dd'T'HH:mm:ss", "2024-03-05 07:08:09"},
      {"2024-03-05X07:08:09", "yyyy-MM-dd'T'HH:mm:ss", nullptr},
      {"2024-03-05T24:00:00", "yyyy-MM-dd'T'HH:mm:ss", ""},
      {"0.0.2024", "d.M.yyyy", ""},
      {"112024", "dMyyyy", "2024-01-01 00:00:00"},
      {"", "dd.MM.yyyy", nullptr},
      {"20240101", "abc", nullptr},
      {"20242024", "yyyyyyyy", nullptr},  // a part given twice
  };
  // "31/01/2024" fits the expression but has the wrong separators, and "01.20.2024" fails on the
  // tens digit of the month, so both give the first error. "29021900" is read in full and then
  // refused, as 1900 is no leap year. "31.12.1399" lies just below 1400, the first year Boost
  // supports.
  for (const auto& c : cases) {
    DatumMitMuster pair(c.text, c.pattern);
    // The null check has to come first, because the next branch dereferences expected.
    if (c.expected == nullptr) {
      try {
        parseDateText(pair);
        // Unlike FAIL, this does not leave the test, so the remaining cases still run.
        ADD_FAILURE() << c.text;
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ParserFehler - es konnte keine \"datumPartsList\" aufgebaut werden.") << c.text;
      }
    } else if (*c.expected == 0) {
      try {
        parseDateText(pair);
        ADD_FAILURE() << c.text;
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "ParserFehler - Die einzelnen Werte fuer Tag, Monat, Jahr, Stunde, Minute und "
                     "Sekunde sind ungueltig.")
            << c.text;
      }
    } else {
      EXPECT_EQ(parseDateText(pair), time_from_string(c.expected)) << c.text;
    }
  }
}

TEST(DatePatterns, UncheckedParsingNeverThrows) {
  // Nothing could be read, so there are no parts and the defaults remain. The next line differs:
  // its parts are read but form no date.
  EXPECT_EQ(parseDateTextUnchecked({"garbage", "dd.MM.yyyy"}), time_from_string("1970-01-01 00:00:00"));
  EXPECT_EQ(parseDateTextUnchecked({"31.02.2024", "dd.MM.yyyy"}), kNoDate);
  EXPECT_EQ(parseDateTextUnchecked({"00.00.0000", "dd.MM.yyyy"}), kNoDate);
  // Day and month are checked even without a year: April has no 31st.
  EXPECT_EQ(datePartsToTime({{'d', 31}, {'M', 4}}), kNoDate);
  EXPECT_EQ(datePartsToTime({}), time_from_string("1970-01-01 00:00:00"));
}

TEST(DatePatterns, SeparatorGroupMustMatchItsSeparator) {
  // A separator position that captures a digit reads as a number, so the count no longer fits.
  EXPECT_TRUE(extractDateNumbers("1.2.2024", "d.M.yyyy") == (std::vector<std::uint16_t>{1, 2, 2024}));
  // The eight digits split into 1, 1, 1, 1 and 2024: five numbers for three parts, so no parts are
  // returned.
  EXPECT_TRUE(readDateParts({"11112024", "d.M.yyyy"}).empty());
  EXPECT_FALSE(hasDateParts({"31/01/2024", "dd.MM.yyyy"}));
  EXPECT_TRUE(hasDateParts({"31.01.2024", "dd.MM.yyyy"}));
}

// Fixed-width patterns are read without the regular expression; the numbers must be those the
// pattern's expression captures, for matching and non-matching texts alike.
TEST(DatePatterns, FixedWidthPatternsReadLikeTheirExpression) {
  // The reference way through the regular expression. It suits only patterns without separators,
  // since stoul would throw on a captured ".".
  auto throughExpression = [](const std::string& text, const std::string& pattern) {
    std::vector<std::uint16_t> numbers;
    const RegexPattern regex = buildDatePatternRegex(pattern);
    RegexMatcher matcher(regex, text);
    if (!matcher.matches()) return numbers;
    // Group 0 is the whole match, so the numbers start at group 1.
    for (unsigned g = 1; g < matcher.groupCount(); ++g)
      numbers.push_back(static_cast<std::uint16_t>(std::stoul(matcher.group(g))));
    return numbers;
  };
  // Covers wrong lengths, non-digits and the limits of the digit ranges. Month 13 in "20241331"
  // fits [0-1][0-9] and must come back as a number, while month 20 in "20242031" must give none.
  // Values are not judged at this stage.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"20240131", "yyyyMMdd"}, {"2024", "yyyy"},          {"202", "yyyy"},          {"20245", "yyyy"},
      {"20241331", "yyyyMMdd"}, {"20242031", "yyyyMMdd"}, {"20240141", "yyyyMMdd"}, {"2024013", "yyyyMMdd"},
      {"2024013a", "yyyyMMdd"}, {"", "yyyyMMdd"},         {"20240131", "ddMMyyyy"}, {"31012024", "ddMMyyyy"},
      {"2359", "HHmm"},         {"3059", "HHmm"},         {"235960", "HHmmss"},     {"20242024", "yyyyyyyy"},
      {"0000", "yyyy"},         {"2O24", "yyyy"},         {"\xc3\xa4" "2024", "yyyy"}, {" 2024", "yyyy"},
  };
  // Patterns of more parts than there are kinds of parts as well.
  const std::vector<std::pair<std::string, std::string>> lang = {
      {"2024013120240131", "yyyyMMddyyyyMMdd"}, {"01020304050607", "MMMMMMMMMMMMMM"}, {"0102030405060", "MMMMMMM"}};
  for (const auto& faelle : {cases, lang})
    for (const auto& [text, pattern] : faelle)
      EXPECT_EQ(extractDateNumbers(text, pattern), throughExpression(text, pattern)) << pattern << " " << text;
}

TEST(DatePatterns, FormatDate) {
  const ptime t = time_from_string("2024-03-05 07:08:09");
  EXPECT_EQ(formatDate(t, "yyyy-MM-dd'T'HH:mm:ss"), "2024-03-05T07:08:09");
  // Writing ignores the narrow width: d and M still give two digits.
  EXPECT_EQ(formatDate(t, "d.M.yyyy"), "05.03.2024");
  EXPECT_EQ(formatDate(t, "yyyyMMdd"), "20240305");
  EXPECT_EQ(formatDate(t, "dd.MM."), "05.03.");
  // Without any known part, year, month and day are written unpadded, here with "a" between them;
  // an empty pattern joins them directly.
  EXPECT_EQ(formatDate(t, "abc"), "2024a3a5");
  EXPECT_EQ(formatDate(t, ""), "202435");
  // A missing date gives an empty text, not an exception.
  EXPECT_EQ(formatDate(kNoDate, "dd.MM.yyyy"), "");
}

TEST(DatePatterns, PatternOperations) {
  EXPECT_EQ(monthPattern(true), "M");
  EXPECT_EQ(monthPattern(false), "MM");
  EXPECT_EQ(dayPattern(true), "d");
  EXPECT_EQ(dayPattern(false), "dd");
  EXPECT_EQ(narrowDatePattern("dd.MM.yyyy"), "d.M.yyyy");
  EXPECT_EQ(widenDatePattern("d.M.yyyy"), "dd.MM.yyyy");
  // A part that is already wide stays as it is, so mixed patterns can be widened too.
  EXPECT_EQ(widenDatePattern("dd.M.yyyy"), "dd.MM.yyyy");
  EXPECT_TRUE(patternLacksYear("dd.MM"));
  EXPECT_FALSE(patternLacksYear("dd.MM.yyyy"));
  // A month alone answers false although it has no year, so the result is not simply the absence
  // of a year part.
  EXPECT_FALSE(patternLacksYear("MM"));
}

TEST(DatePatterns, DatePartLettersAndGermanLetters) {
  // J, M and T are the initials of the German words Jahr, Monat and Tag.
  EXPECT_EQ(DatePart::fromGermanLetter('J'), DatePart::YEAR);
  EXPECT_EQ(DatePart::fromGermanLetter('M'), DatePart::MONTH);
  EXPECT_EQ(DatePart::fromGermanLetter('T'), DatePart::DAY);
  try {
    DatePart::fromGermanLetter('X');
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unerlaubte Eingabe X");
  }
  // The fill is as wide as the part: four zeros for the year, two for the hour.
  EXPECT_EQ(DatePart::YEAR.getFill(), "0000");
  EXPECT_EQ(DatePart::HOUR.getFill(), "00");
  EXPECT_TRUE(DatePart::MONTH.occursIn("dd.MM"));
  EXPECT_FALSE(DatePart::YEAR.occursIn("dd.MM"));
}

TEST(DatePatterns, FixedWidthTextsWithTwoDigitYears) {
  // With the year fixed at 2024, "24" is read as 2024, a leap year, and "23" as 2023, which makes
  // 29 February valid in one and not in the other.
  platform::ScopedFixedClock clock(platform::utcMicrosFromCivil(2024, 6, 1, 12));
  struct Case {
    const char* text;
    const char* pattern;
    bool expected;
  } cases[] = {
      {"230229", "yyMMdd", false}, {"240229", "yyMMdd", true},   {"290224", "ddMMyy", true},
      {"290223", "ddMMyy", false}, {"31", "dd", false},           {"12", "MM", true},
      {"2024", "yyyy", true},      {"3102", "ddMM", false},       {"3112", "ddMM", true},
      {"2902", "ddMM", false},     {"13", "MM", false},           {"1a", "MM", false},
      {"12", "xx", false},         {"123", "MM", false},          {"000101", "yyMMdd", true},
      {"00", "dd", false},         {"-1", "MM", false},
  };
  // "2902" without a year is refused because no year counts as no leap year. "-1" has the right
  // length, but a sign is not a digit.
  for (const auto& c : cases) EXPECT_EQ(isValidDateText(c.text, c.pattern), c.expected) << c.text << " " << c.pattern;
}

TEST(DatePatterns, TwoDigitYearsFollowTheLocalDate) {
  {
    // The clock stays fixed until the end of its block, so the two times are set one after the
    // other and do not overlap.
    platform::ScopedFixedClock clock(platform::utcMicrosFromCivil(2024, 6, 1));
    EXPECT_EQ(currentLocalYear(), 2024);
    EXPECT_EQ(expandTwoDigitYear(24), 2024);
    // A year up to the current one stays in this century; 25 would lie in the future as 2025 and
    // becomes 1925.
    EXPECT_EQ(expandTwoDigitYear(25), 1925);
    EXPECT_EQ(expandTwoDigitYear(0), 2000);
    EXPECT_EQ(expandTwoDigitYear(99), 1999);
  }
  {
    // 23:30 UTC on New Year's Eve is already the next year locally.
    platform::ScopedFixedClock clock(platform::utcMicrosFromCivil(2024, 12, 31, 23, 30));
    EXPECT_EQ(currentLocalYear(), 2025);
    // The same input gave 1925 in the block above; only the local year has changed.
    EXPECT_EQ(expandTwoDigitYear(25), 2025);
  }
}

TEST(DatePatterns, SmallDateOperations) {
  EXPECT_EQ(makeDate(2024, 2, 29), time_from_string("2024-02-29 00:00:00"));
  EXPECT_EQ(makeDate(2023, 2, 29), kNoDate);
  // 67936 minus 65536 is 2400, a valid year, so the range has to be checked before the value is
  // narrowed.
  EXPECT_EQ(makeDate(67936, 1, 1), kNoDate);  // not read as a 16-bit 2400
  EXPECT_EQ(makeDate(-1, 1, 1), kNoDate);
  EXPECT_EQ(makeDate(2024, 13, 1), kNoDate);
  // A time of day is carried on 1970-01-01, the same day that fills missing date parts.
  EXPECT_EQ(makeTimeOfDay(23, 59, 59), time_from_string("1970-01-01 23:59:59"));
  EXPECT_EQ(makeTimeOfDay(24, 0, 0), kNoDate);
  EXPECT_EQ(makeTimeOfDay(-1, 0, 0), kNoDate);
  // The day comes from the first argument and the time from the second; 01:02:03 and 1970-01-01
  // are dropped.
  EXPECT_EQ(combineDateAndTime(time_from_string("2024-05-06 01:02:03"), time_from_string("1970-01-01 10:11:12")),
            time_from_string("2024-05-06 10:11:12"));
  EXPECT_EQ(combineDateAndTime(kNoDate, time_from_string("1970-01-01 10:11:12")), kNoDate);
  EXPECT_EQ(lastDayOfMonth(date(2024, 2, 3)), date(2024, 2, 29));
  EXPECT_EQ(lastDayOfMonth(date(2023, 2, 3)), date(2023, 2, 28));
  // December is the case where stepping to the next month would also change the year.
  EXPECT_EQ(lastDayOfMonth(date(2024, 12, 1)), date(2024, 12, 31));
}

}  // namespace
}  // namespace pellorrules_49_0
