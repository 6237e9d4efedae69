/*
 * Stores field texts in a test world, reads them back through the controller's getters, and checks
 * both the value and the flags that come with it. An occurrence can hold a text, be empty, or be
 * ruled out altogether, and texts, numbers and dates must each keep these states apart. State set
 * in the fixture lasts for the whole test, so tables that give one field different states build a
 * new world and controller for each row. A flagless result may still be invalid, as with a date
 * that cannot be read.
 */
#include <gtest/gtest.h>

#include "common/ControllerTestDoubles.h"
#include "values/RuntimeController.h"

using namespace pellorrules_49_0;
using namespace ctl_test;
using boost::gregorian::date;
using boost::posix_time::ptime;

namespace {

struct GetterTest : ControllerFixture {
  const IterationState s = quivelbogen();

  // Fixes the same indices that make() stores under, so a value written there is found again
  // through this identifier.
  RtInternalIdentifier id(const std::string& name) { return RtInternalIdentifier(name, {1, 1, 1, 1}, -2); }
  // "given" stores the text, "empty" stores nothing, "absent" lets the formal check leave it out.
  void make(const std::string& name, const std::string& how, const std::string& text = "") {
    // A word other than "given" or "absent" changes nothing, which is how "empty" works; a
    // misspelt word would act as "empty" too.
    if (how == "given") w.set(name, {1, 1, 1, 1}, text);
    if (how == "absent") w.model->excludeInternal(id(name));
  }
};

// Bundles the four answers so that one EXPECT_EQ checks them together. The comparison operator is
// needed for that, and the stream operator below makes a failed row readable.
struct Flags {
  bool notPresent, emptyPositive, emptyNegative, hasValue;
  bool operator==(const Flags& o) const {
    return notPresent == o.notPresent && emptyPositive == o.emptyPositive && emptyNegative == o.emptyNegative &&
           hasValue == o.hasValue;
  }
};
Flags flagsOf(const JVDRationalNumber& n) {
  return {n.isNotPresent(), n.isEmptyPositive(), n.isEmptyNegative(), n.hasValue()};
}
std::ostream& operator<<(std::ostream& o, const Flags& f) {
  return o << "{np " << f.notPresent << ", ep " << f.emptyPositive << ", en " << f.emptyNegative << ", value "
           << f.hasValue << "}";
}

}  // namespace

TEST_F(GetterTest, TextsOfAGivenAnEmptyAndAnAbsentOccurrence) {
  make("Kz42", "given", "12");
  make("Kz43", "absent");
  const JVDString given = ctl.getString(s, fieldRef("Kz42", 4));
  EXPECT_EQ(given.getText(), "12");
  EXPECT_FALSE(given.isEmpty() || given.isNotPresent());
  const JVDString empty = ctl.getString(s, fieldRef("Datum", 4));
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_FALSE(empty.isNotPresent());
  // The same getter also accepts the field before the iteration state.
  const JVDString absent = ctl.getString(fieldRef("Kz43", 4), s);
  EXPECT_TRUE(absent.isNotPresent());
  EXPECT_FALSE(absent.isEmpty());
  EXPECT_EQ(ctl.getStringValue(s, fieldRef("Kz42", 4)).getText(), "12");
  EXPECT_EQ(ctl.getValueText(id("Kz42")), "12");
  // A plain text has no room for flags, so an absent occurrence reads as an empty string here.
  EXPECT_EQ(ctl.getValueText(id("Kz43")), "");
  EXPECT_EQ(RuntimeController::stringValue("x").getText(), "x");
}

TEST_F(GetterTest, NumbersCarryTheFlagsOfTheirOccurrence) {
  struct Case {
    const char* field;
    const char* how;
    const char* text;
    const char* value;
    Flags flags;
  };
  // Values are compared as reduced fractions: 1234,5 is 12345/10 and becomes 2469/2. "abc" and the
  // empty field both read as 0, and hasValue tells them apart.
  const std::vector<Case> cases = {
      {"Kz42", "given", "1234,5", "2469/2", {false, false, false, true}},
      {"Kz42", "given", "abc", "0", {false, false, false, true}},  // a text without digits reads as 0
      {"Kz42", "empty", "", "0", {false, true, false, false}},     // no sign: the value can only be higher
      {"Kz43", "empty", "", "0", {false, true, true, false}},      // signed: either way
      {"Kz42", "absent", "", "0", {true, false, false, false}},
  };
  for (const Case& c : cases) {
    World fresh;
    Controller k(&fresh.sink, fresh.model.get(), &fresh.logger, &fresh.modus, &fresh.meta);
    const RtInternalIdentifier i(c.field, {1, 1, 1, 1}, -2);
    // The conversion to std::string makes this compare the characters; == on two const char
    // pointers would compare addresses.
    if (std::string(c.how) == "given") fresh.set(c.field, {1, 1, 1, 1}, c.text);
    if (std::string(c.how) == "absent") fresh.model->excludeInternal(i);
    const JVDRationalNumber n = k.getRationalNumber(s, fieldRef(c.field, 4));
    EXPECT_EQ(n.getRationalNumber().toString(), c.value) << c.field << " " << c.how;
    EXPECT_EQ(flagsOf(n), c.flags) << c.field << " " << c.how;
  }
}

TEST_F(GetterTest, UncheckedNumberReadsAnImpossibleOccurrenceAsEmpty) {
  make("Kz42", "absent");
  // The occurrence has been ruled out, yet this getter does not look at that and reports an empty
  // number, where getRationalNumber sets notPresent.
  const JVDRationalNumber n = ctl.getRationalNumberUnchecked(id("Kz42"));
  EXPECT_FALSE(n.isNotPresent());
  EXPECT_TRUE(n.isEmptyPositive());
}

TEST_F(GetterTest, SubstringAsNumber) {
  struct Case {
    const char* text;  // nullptr: empty occurrence
    int from, to;
    const char* value;
    bool emptyPositive;
  };
  // The range starts at 0 and excludes its end: from 2 to 4 of "2312345678" takes "12". A part
  // with a letter gives 0 as a whole, so "A3" does not become 3. Unusable ranges also give 0, but
  // only the missing text sets the empty flag.
  const std::vector<Case> cases = {
      {"2312345678", 0, 2, "23", false},
      {"A312345678", 0, 2, "0", false},
      {"7", 0, 2, "0", false},  // too short
      {"2312345678", 2, 4, "12", false},
      {"2312345678", -1, 2, "0", false},  // negative range
      {"2312345678", 3, 1, "0", false},   // reversed range
      {nullptr, 0, 2, "0", true},
  };
  for (const Case& c : cases) {
    World fresh;
    Controller k(&fresh.sink, fresh.model.get(), &fresh.logger, &fresh.modus, &fresh.meta);
    if (c.text) fresh.set("Kz42", {1, 1, 1, 1}, c.text);
    const JVDRationalNumber n = k.getSubstringAsNumber(occurrenceIdentifier(s, fieldRef("Kz42", 4)), c.from, c.to);
    EXPECT_EQ(n.getRationalNumber().toString(), c.value) << (c.text ? c.text : "(empty)") << " " << c.from;
    EXPECT_EQ(n.isEmptyPositive(), c.emptyPositive);
    EXPECT_FALSE(n.isEmptyNegative());
    EXPECT_FALSE(n.isNotPresent());
  }
}

TEST_F(GetterTest, SubstringsCountCodePointsAndKeepTheFlags) {
  make("Kz42", "given", "Grüße");
  // Positions count characters, not bytes. "Grüße" has 5 code points but 7 bytes in UTF-8, so byte
  // positions 1 to 4 would cut through the "ß".
  EXPECT_EQ(ctl.getSubstring(id("Kz42"), 1, 4).getText(), "rüß");
  EXPECT_EQ(ctl.substring(id("Kz42"), 0, 5).getText(), "Grüße");
  // An end past the text is not shortened to fit. The result is an empty string without flags,
  // because the field itself was given.
  const JVDString tooShort = ctl.getSubstring(id("Kz42"), 0, 6);
  EXPECT_EQ(tooShort.getText(), "");
  EXPECT_FALSE(tooShort.isEmpty() || tooShort.isNotPresent());
  EXPECT_EQ(ctl.getSubstring(id("Kz42"), -3, -1).getText(), "");
  EXPECT_EQ(ctl.getSubstring(id("Kz42"), 4, 2).getText(), "");
  make("Kz43", "absent");
  EXPECT_TRUE(ctl.getSubstring(id("Kz43"), 0, 2).isNotPresent());
}

TEST_F(GetterTest, LengthRoundingAndAbsoluteValue) {
  make("Kz42", "given", "Grüße");
  make("Kz43", "given", "-2,345");
  EXPECT_EQ(ctl.getLength(s, fieldRef("Kz42", 4)).getRationalNumber().toString(), "5");
  // The length of an empty field is 0 and can only rise, so just the positive flag is set.
  const JVDRationalNumber emptyLength = ctl.getLength(s, fieldRef("Datum", 4));
  EXPECT_EQ(emptyLength.getRationalNumber().toString(), "0");
  EXPECT_TRUE(emptyLength.isEmptyPositive());
  // Halves round away from zero: -2,345 becomes -2,35. Down means towards minus infinity (-2,4)
  // and up towards plus infinity (-2,3), so for negative numbers the size grows when rounding
  // down.
  EXPECT_EQ(ctl.roundById(id("Kz43"), 2).getRationalNumber().toString(2, 0), "-2,35");
  EXPECT_EQ(ctl.roundDownById(id("Kz43"), 1).getRationalNumber().toString(1, 0), "-2,4");
  EXPECT_EQ(ctl.roundUpById(id("Kz43"), 1).getRationalNumber().toString(1, 0), "-2,3");
  // 2,345 is 2345/1000, reduced to 469/200.
  EXPECT_EQ(ctl.absOfField(s, fieldRef("Kz43", 4)).getRationalNumber().toString(), "469/200");
  EXPECT_THROW(ctl.roundById(id("Kz43"), -1), std::runtime_error);
}

TEST_F(GetterTest, Dates) {
  make("Datum", "given", "20240229");
  EXPECT_EQ(ctl.getDate(s, fieldRef("Datum", 4)).getTime(), ptime(date(2024, 2, 29)));
  // An empty and an impossible occurrence.
  World other;
  // Datum already has a value in the fixture's world, so the empty case needs a second one.
  Controller k(&other.sink, other.model.get(), &other.logger, &other.modus, &other.meta);
  const JVDDate empty = k.getDate(s, fieldRef("Datum", 4));
  EXPECT_TRUE(empty.getTime().is_not_a_date_time());
  EXPECT_TRUE(empty.isEmpty());
  // The same controller sees the change on the next read, so the state of the occurrence is looked
  // up anew for this call.
  other.model->excludeInternal(id("Datum"));
  const JVDDate absent = k.getDate(s, fieldRef("Datum", 4));
  EXPECT_TRUE(absent.getTime().is_not_a_date_time());
  EXPECT_TRUE(absent.isNotPresent());
  // A field without date format has no date, whatever it holds.
  make("Kz42", "given", "20240101");
  // The text would be a valid date, but without a date format it gives no date-time. No flag is
  // set, because the field does hold a value.
  const JVDDate noFormat = ctl.getDateById(id("Kz42"));
  EXPECT_TRUE(noFormat.getTime().is_not_a_date_time());
  EXPECT_FALSE(noFormat.isEmpty() || noFormat.isNotPresent());
}

TEST_F(GetterTest, PartiallyKnownDates) {
  // Day optional, pattern without year: a missing day is the first, the year is the declaration's.
  make("Tag", "given", "00.05");
  EXPECT_EQ(ctl.getDateById(id("Tag")).getTime(), ptime(date(2024, 5, 1)));
  // The year 0000 stands for unknown and makes the date not present. Month 13 below is a plain
  // error and leaves no date-time.
  const JVDDate unknownYear = ctl.toDate(JVDString("00000512", false, false), &w.date);
  EXPECT_TRUE(unknownYear.isNotPresent());
  EXPECT_TRUE(unknownYear.getTime().is_not_a_date_time());
  EXPECT_TRUE(ctl.toDate(JVDString("20241301", false, false), &w.date).getTime().is_not_a_date_time());
}

TEST_F(GetterTest, ParseDateAndAssessmentPeriod) {
  EXPECT_TRUE(ctl.parseDate("", "dd.MM.yyyy").getTime().is_not_a_date_time());
  EXPECT_EQ(ctl.parseDate("15.03.2023", "dd.MM.yyyy").getTime(), ptime(date(2023, 3, 15)));
  // The pattern has no year, so the year of the declaration, 2024, is filled in.
  EXPECT_EQ(ctl.parseDate("15.03", "dd.MM").getTime(), ptime(date(2024, 3, 15)));
  EXPECT_TRUE(ctl.parseDate("31.02.2023", "dd.MM.yyyy").getTime().is_not_a_date_time());
  // A text that does not fit the pattern is no date (not 1 January 1970).
  EXPECT_TRUE(ctl.parseDate("abc", "dd.MM.yyyy").getTime().is_not_a_date_time());
  // The digits must follow one another as in "20240229"; hyphens are not skipped.
  EXPECT_TRUE(ctl.toDate(JVDString("2024-01-01", false, false), &w.date).getTime().is_not_a_date_time());
  EXPECT_TRUE(ctl.toDate(JVDString("", false, false), &w.date).getTime().is_not_a_date_time());
  const JVDDate vz = ctl.getVeranlagungszeitraum();
  EXPECT_EQ(vz.getTime(), ptime(date(2024, 1, 1)));
  EXPECT_FALSE(vz.isEmpty() || vz.isNotPresent());
}

TEST_F(GetterTest, FieldsOfAnAbsentGroup) {
  // A full run: the data supplier is missing altogether, its fields read as empty.
  make("Kz42", "given", "1");
  const FieldReference strasse = fieldRef("Strasse", 3);
  EXPECT_TRUE(ctl.getString(datenLieferant(), strasse).isEmpty());
  EXPECT_FALSE(ctl.getString(datenLieferant(), strasse).isNotPresent());
  // A partial run that did not select it: the occurrences cannot exist.
  w.model->setRestrictedToRelevant();
  // The order matters: the restriction applies to the later reads on the same controller, so the
  // checks for the full run have to come first.
  EXPECT_TRUE(ctl.getString(datenLieferant(), strasse).isNotPresent());
  // Kz42 still holds the "1" stored at the start, but in a partial run that did not select it the
  // stored value no longer counts.
  const JVDRationalNumber n = ctl.getRationalNumber(s, fieldRef("Kz42", 4));
  EXPECT_TRUE(n.isNotPresent());
  EXPECT_TRUE(ctl.getDate(s, fieldRef("Datum", 4)).isNotPresent());
  EXPECT_TRUE(ctl.getLength(s, fieldRef("Kz42", 4)).isNotPresent());
}
