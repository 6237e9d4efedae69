/*
 * Runs date and date-range formats through the formal check, conversion, comparison and property
 * lookup. pruefe takes a value through the check and hands back the result, the error key and the
 * finished text, where result 0 with no key means accepted. A value has two forms, the internal
 * one fixed by the pattern and the displayed one fixed by the display settings. The check expects
 * the internal form when no date order is set and the displayed form when one is, and konvertiere
 * translates between them. Keys and texts are compared literally, so rewording a message in the
 * formats breaks these tests.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include "common/FormatCheck.h"
#include "formats/FormatDefinitionDatum.h"

using namespace pellorrules_49_0;
using namespace formats_test;

namespace {

// The display order is independent of the pattern: with these settings yyyyMMdd is also shown day
// first, so 20240131 becomes 31.01.2024.
const DarstellungsInformation kTMJ =
    info({{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "-"}});
// Leading zeros may be left out on input. Output still carries them, as the conversion test shows.
const DarstellungsInformation kTMJOptional = info(
    {{"DatumReihenfolge", "TMJ"}, {"DatumTrenner", "."}, {"DatumBereichTrenner", "-"}, {"DatumNullenOptional", "j"}});

// zusatz switches the 1900 lower limit on. teil says how much of the date may be zero: 1 the day,
// 2 also the month, 3 also the year.
FormatDefinitionDatum datum(const char* muster, bool zusatz = true, int teil = 0) {
  return FormatDefinitionDatum(FormatParameterDatum{muster, zusatz, teil});
}

// The helper takes ergaenzung before zusatz, while the parameter struct is filled in the order
// pattern, zusatz, trenner, ergaenzung. A nonzero ergaenzung lets a range without years run into
// the next year.
FormatDefinitionDatumBereich bereich(const char* muster, const char* trenner, int ergaenzung = 0, bool zusatz = true) {
  return FormatDefinitionDatumBereich(FormatParameterDatumBereich{muster, zusatz, trenner, ergaenzung});
}

}  // namespace

TEST(FormatDefinitionDatum, LeapDaysAndTheYear1900) {
  const auto f = datum("yyyyMMdd");
  EXPECT_EQ(pruefe(f, "20240229").ergebnis, 0);
  EXPECT_EQ(pruefe(f, "20000229").ergebnis, 0);
  const Pruefung p = pruefe(f, "20230229");
  EXPECT_EQ(p.schluessel, "datumFormatFalsch");
  EXPECT_EQ(p.text,
            "Das Datum im Feld '$/Pfad/X$' ist nicht g\xC3\xBCltig. (Erforderliches Format: JJJJMMTT).");
  // 1900 is divisible by 100 but not by 400, so it has no 29 February. The calendar rejects the
  // value, not the 1900 limit, hence the format key.
  EXPECT_EQ(pruefe(f, "19000229").schluessel, "datumFormatFalsch");
  EXPECT_EQ(pruefe(f, "2024022").schluessel, "datumFormatFalsch");
  EXPECT_EQ(pruefe(f, "20241301").schluessel, "datumFormatFalsch");

  // 31 December 1899 is a real day and passes the calendar check, so the year limit reports it
  // under its own key. With zusatz false the same value is accepted.
  const Pruefung alt = pruefe(f, "18991231");
  EXPECT_EQ(alt.schluessel, "datumFalsch");
  EXPECT_EQ(alt.text,
            "Das Datum im Feld '$/Pfad/X$' darf nicht vor dem Jahr 1900 liegen. (Erforderliches Format: JJJJMMTT).");
  EXPECT_EQ(pruefe(datum("yyyyMMdd", false), "18991231").ergebnis, 0);
  EXPECT_EQ(pruefe(f, "19000101").ergebnis, 0);
  EXPECT_EQ(pruefe(datum("yyyyMMdd", false), "19000101").ergebnis, 0);
}

TEST(FormatDefinitionDatum, DayAndMonthTakeTheAssessmentYear) {
  const auto f = datum("ddMM");
  // The pattern has no year, so the last argument supplies it: 2902 exists in 2024 but not in
  // 2023.
  EXPECT_EQ(pruefe(f, "2902", DarstellungsInformation(), 2024).ergebnis, 0);
  EXPECT_EQ(pruefe(f, "2902", DarstellungsInformation(), 2023).schluessel, "datumFormatFalsch");
  EXPECT_EQ(pruefe(f, "3112", DarstellungsInformation(), 2023).ergebnis, 0);
  // Displayed as dd.MM, with or without the final point.
  EXPECT_EQ(pruefe(f, "31.12.", kTMJ).ergebnis, 0);
  EXPECT_EQ(pruefe(f, "31.12", kTMJ).ergebnis, 0);
  // Once a date order is set, the internal form is refused, and the text names the displayed
  // format instead of TTMM.
  EXPECT_EQ(pruefe(f, "3112", kTMJ).text,
            "Das Datum im Feld '$/Pfad/X$' ist nicht g\xC3\xBCltig. (Erforderliches Format: TT.MM).");
}

TEST(FormatDefinitionDatum, PartiallyKnownDates) {
  const auto tag = datum("ddMMyyyy", true, 1);
  EXPECT_EQ(pruefe(tag, "00012024").ergebnis, 0);
  // Read as day 01, month 00, year 2024. teil 1 allows a zero day but not a zero month, which
  // gives a text of its own rather than the general format error.
  const Pruefung monat = pruefe(tag, "01002024");
  EXPECT_EQ(monat.schluessel, "datumFalsch");
  EXPECT_EQ(monat.text,
            "'$/Pfad/X$': Es wurde '00' f\xC3\xBCr den Monat spezifiziert, obwohl eine Monatsangabe erfolgen muss.");
  EXPECT_EQ(pruefe(tag, "0001202").schluessel, "datumFormatFalsch");
  // A zero day does not switch off the other checks: month 13 is still a format error.
  EXPECT_EQ(pruefe(tag, "00132024").schluessel, "datumFormatFalsch");

  // Optional zeros do not make a single 0 mean an unknown day. The user has to write 00, although
  // 1.1.2024 is fine for a known day.
  EXPECT_EQ(pruefe(tag, "0.1.2024", kTMJOptional).text,
            "'$/Pfad/X$': Es wurde '0' f\xC3\xBCr den Tag spezifiziert, obwohl eine genaue Tagesangabe oder die "
            "Angabe '00' erfolgen muss.");
  EXPECT_EQ(pruefe(tag, "00.1.2024", kTMJOptional).ergebnis, 0);
  EXPECT_EQ(pruefe(tag, "1.1.2024", kTMJOptional).ergebnis, 0);

  const auto monatOptional = datum("dd.MM.yyyy", true, 2);
  EXPECT_EQ(pruefe(monatOptional, "00.00.2024").ergebnis, 0);
  EXPECT_EQ(pruefe(datum("dd.MM.yyyy", true, 1), "00.00.2024").schluessel, "datumFalsch");
  // Even where the month may be unknown, a known day with an unknown month is refused, because
  // zeros must reach from the day upwards.
  EXPECT_EQ(pruefe(monatOptional, "01.00.2024").text,
            "'$/Pfad/X$': Es wurde '00' f\xC3\xBCr den Monat spezifiziert, daher muss '00' f\xC3\xBCr den Tag "
            "spezifiziert werden.");
  const auto jahrOptional = datum("dd.MM.yyyy", true, 3);
  EXPECT_EQ(pruefe(jahrOptional, "00.00.0000").ergebnis, 0);
  EXPECT_EQ(pruefe(jahrOptional, "01.00.0000").schluessel, "datumFalsch");
  // Allowing zeros does not loosen complete dates: 31 February is still refused at the widest
  // setting.
  EXPECT_EQ(pruefe(jahrOptional, "31.02.2024").schluessel, "datumFormatFalsch");
}

TEST(FormatDefinitionDatum, Ranges) {
  const auto f = bereich("yyyyMMdd", "-");
  EXPECT_EQ(pruefe(f, "20240101-20241231").ergebnis, 0);
  // Begin and end may be equal, which makes a range of one day.
  EXPECT_EQ(pruefe(f, "20240229-20240229").ergebnis, 0);
  // Both dates are valid on their own, so the error concerns their order and not the format.
  const Pruefung rueckwaerts = pruefe(f, "20240101-20231231");
  EXPECT_EQ(rueckwaerts.schluessel, "datumBereichNichtGueltig");
  EXPECT_EQ(rueckwaerts.text,
            "Der Datumsbereich im Feld '$/Pfad/X$' beschreibt kein g\xC3\xBCltiges Datumsintervall, da das Ende des "
            "Datumsbereiches vor dem Anfang des Datumsbereiches liegt. (Erforderliches Format: JJJJMMTT-JJJJMMTT).");
  const Pruefung ohneTrenner = pruefe(f, "20240101");
  EXPECT_EQ(ohneTrenner.schluessel, "datumBereichTrennerFehlt");
  EXPECT_EQ(ohneTrenner.text,
            "Der Datumsbereich im Feld '$/Pfad/X$' ist nicht g\xC3\xBCltig. (Erforderliches Format: "
            "JJJJMMTT-JJJJMMTT).");
  // The separator is there but one side is empty. That counts as a malformed date, with a
  // different key from a missing separator.
  EXPECT_EQ(pruefe(f, "-20241231").schluessel, "datumBereichFormatFalsch");
  EXPECT_EQ(pruefe(f, "20240101-").schluessel, "datumBereichFormatFalsch");
  EXPECT_EQ(pruefe(f, "20230229-20231231").schluessel, "datumBereichFormatFalsch");
  EXPECT_EQ(pruefe(f, "18991231-19000101").schluessel, "datumBereichDatumFalsch");
  // Only the begin date is held to 1900.
  EXPECT_EQ(pruefe(f, "19000101-18991231").schluessel, "datumBereichNichtGueltig");
  EXPECT_EQ(pruefe(f, "01.01.2024-31.12.2024", kTMJ).ergebnis, 0);
  EXPECT_EQ(pruefe(f, "20240101-20241231", kTMJ).text,
            "Der Datumsbereich im Feld '$/Pfad/X$' ist nicht g\xC3\xBCltig. (Erforderliches Format: "
            "TT.MM.JJJJ-TT.MM.JJJJ).");

  // A range without years may cross the year end when the format completes the years.
  EXPECT_EQ(pruefe(bereich("ddMM", "-", 1), "0112-3101").ergebnis, 0);
  EXPECT_EQ(pruefe(bereich("ddMM", "-", 2), "0112-3101").ergebnis, 0);
  // 0112-3101 means 1 December to 31 January. With ergaenzung 0 both dates fall in one year, so
  // the end lies before the begin.
  EXPECT_EQ(pruefe(bereich("ddMM", "-", 0), "0112-3101").schluessel, "datumBereichNichtGueltig");
  // Completing the years does not rescue a begin date that is missing from the assessment year:
  // 2023 has no 29 February.
  EXPECT_EQ(pruefe(bereich("ddMM", "-", 1), "2902-0103", DarstellungsInformation(), 2023).schluessel,
            "datumBereichFormatFalsch");
}

TEST(FormatDefinitionDatum, OrderPropertiesAndPlaceholders) {
  const auto f = datum("ddMMyyyy", true, 1);
  // An unknown day sorts after the last day of its month and before the first of the next: 00.05.
  // comes after 31.05. but before 01.06.
  EXPECT_EQ(f.vergleiche("00052024", "31052024"), 1);
  EXPECT_EQ(f.vergleiche("00052024", "01062024"), -1);
  EXPECT_EQ(f.vergleiche("01062024", "01062024"), 0);

  const auto d = datum("yyyyMMdd");
  EXPECT_EQ(boost::any_cast<std::string>(*d.getWert("Format")), "JJJJMMTT");
  EXPECT_EQ(boost::any_cast<int>(*d.getWert("MaxLaenge")), 8);
  EXPECT_EQ(boost::any_cast<std::string>(*d.getWert("Feldtyp")), "Datum");
  EXPECT_EQ(d.getTypCode(), 2);
  EXPECT_EQ(d.getFormatPlatzhalter(), "<dateFormat>");
  // The quotes around T belong to the pattern, not to the value: 10 characters of date, 1 for T
  // and 8 of time make 19.
  EXPECT_EQ(boost::any_cast<int>(*datum("yyyy-MM-dd'T'HH:mm:ss").getWert("MinLaenge")), 19);

  const auto b = bereich("yyyyMMdd", "-");
  EXPECT_EQ(boost::any_cast<std::string>(*b.getWert("Format")), "JJJJMMTT-JJJJMMTT");
  // Two dates of 8 characters and the separator make 17.
  EXPECT_EQ(boost::any_cast<int>(*b.getWert("MaxLaenge")), 17);
  EXPECT_EQ(boost::any_cast<std::string>(*b.getWert("Feldtyp")), "DatumBereich");
  EXPECT_EQ(b.getTypCode(), 3);
  EXPECT_EQ(b.getFormatPlatzhalter(), "<timeIntervalFormat>");
  // The earlier begin decides here, although this range ends much later than the other.
  EXPECT_EQ(b.vergleiche("20240101-20241231", "20240102-20240103"), -1);

  EXPECT_EQ(FormatDefinitionDatum::fehlertextFormat("dd.MM.yyyy"), "TT.MM.JJJJ");
  // Single pattern letters are still written as two-letter groups in error texts.
  EXPECT_EQ(FormatDefinitionDatum::fehlertextFormat("d.M.yyyy"), "TT.MM.JJJJ");
  EXPECT_EQ(FormatDefinitionDatum::fehlertextFormat("yyyyMMdd"), "JJJJMMTT");
}

TEST(FormatDefinitionDatum, ConversionBetweenForms) {
  // The third argument of konvertiere gives the direction: true turns the internal form into the
  // displayed one, false turns it back.
  const DarstellungsEinstellungen tmj('.', kTMJ, 2024);
  const DarstellungsEinstellungen keine('.', DarstellungsInformation(), 2024);
  const auto d = datum("yyyyMMdd");
  EXPECT_EQ(d.konvertiere("20240131", &tmj, true, nullptr), "31.01.2024");
  EXPECT_EQ(d.konvertiere("31.01.2024", &tmj, false, nullptr), "20240131");
  // Without a date order in the settings the value comes back unchanged.
  EXPECT_EQ(d.konvertiere("20240131", &keine, true, nullptr), "20240131");
  EXPECT_EQ(d.konvertiere("", &tmj, true, nullptr), "");

  const auto teil = datum("ddMMyyyy", true, 1);
  EXPECT_EQ(teil.konvertiere("00012024", &tmj, true, nullptr), "00.01.2024");
  EXPECT_EQ(teil.konvertiere("00.01.2024", &tmj, false, nullptr), "00012024");

  const auto ohneJahr = datum("ddMM");
  // The displayed form is written without a final point, but the way back accepts one.
  EXPECT_EQ(ohneJahr.konvertiere("3112", &tmj, true, nullptr), "31.12");
  EXPECT_EQ(ohneJahr.konvertiere("31.12.", &tmj, false, nullptr), "3112");

  const auto b = bereich("yyyyMMdd", "-");
  EXPECT_EQ(b.konvertiere("20240101-20241231", &tmj, true, nullptr), "01.01.2024-31.12.2024");
  EXPECT_EQ(b.konvertiere("01.01.2024-31.12.2024", &tmj, false, nullptr), "20240101-20241231");
  EXPECT_EQ(b.konvertiere("", &tmj, false, nullptr), "");

  // A range without years across the year end, and a partially known date shown without zeros.
  const auto jahreswechsel = bereich("ddMM", "-", 1);
  EXPECT_EQ(jahreswechsel.konvertiere("0112-3101", &tmj, true, nullptr), "01.12-31.01");
  EXPECT_EQ(jahreswechsel.konvertiere("01.12.-31.01.", &tmj, false, nullptr), "0112-3101");
  const DarstellungsEinstellungen optional('.', kTMJOptional, 2024);
  EXPECT_EQ(teil.konvertiere("00012024", &optional, true, nullptr), "00.01.2024");
  EXPECT_EQ(teil.konvertiere("00.1.2024", &optional, false, nullptr), "00012024");
  EXPECT_EQ(d.konvertiere("1.2.2024", &optional, false, nullptr), "20240201");
}
