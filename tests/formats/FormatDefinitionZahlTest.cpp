/*
 * Pins down how number, yes and yes/no formats check, convert, compare and describe text values.
 * Table-driven tests hand their rows to pruefeFaelle, which runs each value through pruefe and
 * compares the error key, the result code and, where given, the whole message; the others look at
 * single results directly. The display settings passed along decide which decimal separator or
 * which yes and no words are expected, so one format object is often tested under several
 * settings. Where a value breaks more than one rule, the expected key also fixes the order of the
 * rules.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include "common/FormatCheck.h"
#include "formats/FormatDefinitionJaNein.h"
#include "formats/FormatDefinitionZahl.h"

using namespace pellorrules_49_0;
using namespace formats_test;

namespace {

// Money with cents: two decimals, negatives allowed, 11 digits before the separator, 15 in all.
const FormatParameterZahl kGeld = {true, true, false, 11, 2, 2, -1, 4, 15, 15, true, "", ""};
// Integer of up to 7 digits.
const FormatParameterZahl kGanz = {false, true, false, 7, 0, 0, -1, 1, 7, 7, false, "", ""};

const DarstellungsInformation kKomma = info({{"DezimalTrenner", ","}});

struct Fall {
  const char* wert;
  const char* schluessel;  // "" when valid
  const char* text;        // expected text, or null when only the key is checked
};

// The expectations do not abort, so one wrong row leaves the later ones still checked, and the
// value printed on failure tells which row it was.
void pruefeFaelle(const IFormatDefinition& f, const DarstellungsInformation& i, const std::vector<Fall>& faelle) {
  for (const Fall& fall : faelle) {
    const Pruefung p = pruefe(f, fall.wert, i);
    EXPECT_EQ(p.schluessel, fall.schluessel) << fall.wert;
    // An empty key starts with the terminator and expects 0; a non-empty key expects 1.
    EXPECT_EQ(p.ergebnis, *fall.schluessel ? 1 : 0) << fall.wert;
    if (fall.text != nullptr) {
      EXPECT_EQ(p.text, fall.text) << fall.wert;
    }
  }
}

// Under the comma, three keys share this text: missing separator, wrong number of decimals and
// invalid character. Umlauts are written as UTF-8 bytes, \xC3\xA4 being ä, so the comparison does
// not depend on the encoding of the source file.
const char* const kText35Komma =
    "Feld '$/Pfad/X$': Geldbetr\xC3\xA4ge m\xC3\xBCssen vom Format '0,00' oder '-0,00' mit genau 2 "
    "Nachkommastellen sein. Leerzeichen oder Punkte sind nicht zul\xC3\xA4ssig.";

}  // namespace

// The limit of 15 counts digits, not characters: 1234567890123,45 has 16 characters but 15 digits
// and fails on its 13 places before the separator, while 12345678901234,56 has 16 digits and fails
// on the total. The total is thus checked before the places, and a plus sign before both, as the
// last row shows.
TEST(FormatDefinitionZahl, MoneyWithCommaSeparator) {
  const FormatDefinitionZahl geld(kGeld);
  pruefeFaelle(geld, kKomma,
               {
                   {"1234,56", "", nullptr},
                   {"0,00", "", nullptr},
                   {"-3,10", "", nullptr},
                   {"12345678901,00", "", nullptr},
                   {"-12345678901,99", "", nullptr},
                   {"1234", "zahlOhneDezimalTrenner", kText35Komma},
                   {"1234,5", "zahlFalscheAnzahlNachkommastellen", kText35Komma},
                   {"1234,567", "zahlFalscheAnzahlNachkommastellen", kText35Komma},
                   {"1234.56", "zahlHatUngueltigeZeichen", kText35Komma},
                   {"12 34,56", "zahlHatUngueltigeZeichen", nullptr},
                   {"+1,00", "zahlMitPlus",
                    "Feld '$/Pfad/X$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0,00 sowie positive Betr\xC3\xA4ge "
                    "m\xC3\xBCssen ohne Vorzeichen eingetragen werden."},
                   {"-0,00", "zahlNullEnthaeltVorzeichen",
                    "Feld '$/Pfad/X$': Unzul\xC3\xA4ssiges Vorzeichen. Der Betrag 0,00 sowie positive Betr\xC3\xA4ge "
                    "m\xC3\xBCssen ohne Vorzeichen eingegeben werden."},
                   {"01,00", "zahlHatFuehrendeNullen",
                    "Im Feld '$/Pfad/X$' sind f\xC3\xBChrende Nullen nicht zul\xC3\xA4ssig."},
                   {"123456789012,00", "zahlZuvieleVorkommastellen",
                    "Das Feld '$/Pfad/X$' darf maximal 11 Vorkommastellen und ein negatives Vorzeichen enthalten."},
                   {"1234567890123,45", "zahlZuvieleVorkommastellen", nullptr},
                   {"12345678901234,56", "stelligkeitZuLang",
                    "Das Feld '$/Pfad/X$' darf nur maximal 15 Stellen umfassen."},
                   {"+12345678901234,56", "zahlMitPlus", nullptr},
               });
}

// Without a DezimalTrenner setting the point separates the decimals and the comma becomes the
// invalid character. The message follows: it shows 0.00 as the pattern and names Kommata where the
// comma variant names Punkte.
TEST(FormatDefinitionZahl, MoneyWithPointSeparator) {
  const FormatDefinitionZahl geld(kGeld);
  pruefeFaelle(geld, DarstellungsInformation(),
               {
                   {"1234.56", "", nullptr},
                   {"-0.01", "", nullptr},
                   {"1234,56", "zahlHatUngueltigeZeichen",
                    "Feld '$/Pfad/X$': Geldbetr\xC3\xA4ge m\xC3\xBCssen vom Format '0.00' oder '-0.00' mit genau 2 "
                    "Nachkommastellen sein. Leerzeichen oder Kommata sind nicht zul\xC3\xA4ssig."},
                   {"0.5", "zahlFalscheAnzahlNachkommastellen", nullptr},
               });
}

TEST(FormatDefinitionZahl, IntegerWithBothSeparators) {
  const FormatDefinitionZahl ganz(kGanz);
  // These rows hold no separator, so they must give the same answers under both settings. As
  // negatives are not allowed, -0 is reported as a forbidden sign like -5, not with the key that
  // money uses for a signed zero.
  const std::vector<Fall> gemeinsam = {
      {"0", "", nullptr},
      {"1234567", "", nullptr},
      {"12345678", "zahlZuvieleVorkommastellen", "Das Feld '$/Pfad/X$' darf maximal 7 Stellen enthalten."},
      {"-5", "zahlMitVorzeichen",
       "Feld '$/Pfad/X$': Unzul\xC3\xA4ssiges Vorzeichen. Werte m\xC3\xBCssen ohne Vorzeichen eingetragen werden."},
      {"-0", "zahlMitVorzeichen", nullptr},
      {"+5", "zahlMitPlus", nullptr},
      {"05", "zahlHatFuehrendeNullen", nullptr},
      {"abc", "zahlHatUngueltigeZeichen",
       "Das Feld '$/Pfad/X$' darf nur einen ganzzahligen Wert enthalten."},
  };
  pruefeFaelle(ganz, DarstellungsInformation(), gemeinsam);
  pruefeFaelle(ganz, kKomma, gemeinsam);
  // The separator in force is recognised and refused as such, while the other one is just an
  // invalid character. Swapping the setting swaps the two keys.
  pruefeFaelle(ganz, DarstellungsInformation(),
               {{"5.0", "zahlHatDezimalTrenner", "Das Feld '$/Pfad/X$' darf nur einen ganzzahligen Wert enthalten."},
                {"5,0", "zahlHatUngueltigeZeichen", nullptr}});
  pruefeFaelle(ganz, kKomma, {{"5,0", "zahlHatDezimalTrenner", nullptr}, {"5.0", "zahlHatUngueltigeZeichen", nullptr}});
}

// The first two flags decide about -0.00. With both set, as in kGeld, it is a zero with a sign;
// with negatives forbidden, the sign itself is the error.
TEST(FormatDefinitionZahl, MinusZeroDependsOnTheKind) {
  const FormatDefinitionZahl geldOhneMinus({false, true, false, 11, 2, 2, -1, 4, 15, 15, true, "", ""});
  EXPECT_EQ(pruefe(geldOhneMinus, "-0.00").schluessel, "zahlMitVorzeichen");
  // With zero forbidden as well, the zero is reported before the sign, so -0.00 and 0.00 get the
  // same key.
  const FormatDefinitionZahl geldOhneNull({false, false, false, 11, 2, 2, -1, 4, 15, 15, true, "", ""});
  const Pruefung p = pruefe(geldOhneNull, "-0.00");
  EXPECT_EQ(p.schluessel, "zahlIstNull");
  // The literal is split after \x9F because a hex escape takes in every hex digit that follows:
  // the e of "er" would otherwise become part of it.
  EXPECT_EQ(p.text, "Der im Feld '$/Pfad/X$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F" "er als 0 sein.");
  EXPECT_EQ(pruefe(geldOhneNull, "0.00").schluessel, "zahlIstNull");
  // Money without cents uses its own texts.
  const FormatDefinitionZahl vollerBetrag({true, true, false, 11, 0, 0, -1, 1, 12, 12, true, "", ""});
  EXPECT_EQ(pruefe(vollerBetrag, "5.5").text,
            "Feld '$/Pfad/X$': Volle Geldbetr\xC3\xA4ge m\xC3\xBCssen als Ziffernfolge ohne Punkt, Leerzeichen oder "
            "Komma eingetragen werden. Negativen Geldbetr\xC3\xA4gen ist ein negatives Vorzeichen voranzustellen.");
}

TEST(FormatDefinitionZahl, FreeDecimalsAndBounds) {
  // A limit of -1 is open and the third flag permits leading zeros, so -007.5 passes, as does 0
  // without decimals.
  const FormatDefinitionZahl frei({true, true, true, -1, -1, -1, -1, 1, -1, -1, false, "", ""});
  for (const char* w : {"1", "1.23456", "-007.5", "0"}) EXPECT_EQ(pruefe(frei, w).ergebnis, 0) << w;

  // The bounds are written with a point whatever the display uses: 1,4 is found to be below 1.5,
  // and the message shows that bound as 1,5.
  const FormatDefinitionZahl grenzen({false, true, false, 5, -1, 2, -1, 1, 8, 8, false, "1.5", "100"});
  const Pruefung klein = pruefe(grenzen, "1,4", kKomma);
  EXPECT_EQ(klein.schluessel, "zahlZuKlein");
  EXPECT_EQ(klein.text,
            "Der im Feld '$/Pfad/X$' eingegebene Wert muss gr\xC3\xB6\xC3\x9F" "er oder gleich 1,5 sein.");
  // The upper bound is inclusive: 100.01 is refused and 100 passes.
  EXPECT_EQ(pruefe(grenzen, "100.01").schluessel, "zahlZuGross");
  EXPECT_EQ(pruefe(grenzen, "100").ergebnis, 0);
  // 2.123 lies within both bounds, so its third decimal is what fails. The open minimum of -1
  // appears as 0 in the message.
  EXPECT_EQ(pruefe(grenzen, "2.123").schluessel, "zahlFalscheAnzahlNachkommastellen");
  EXPECT_EQ(pruefe(grenzen, "2.123").text,
            "Das Feld '$/Pfad/X$' muss eine Zahl mit 0 bis 2 Nachkommastellen sein. Leerzeichen oder Kommata sind "
            "nicht zul\xC3\xA4ssig.");

  // No limit on the places is set here, so the length rules answer, and their texts speak of
  // Zeichen: 2 fall short of 3, and 6 exceed 5.
  const FormatDefinitionZahl kurz({false, true, true, -1, -1, -1, 3, 3, 5, 5, false, "", ""});
  EXPECT_EQ(pruefe(kurz, "12").text, "Das Feld '$/Pfad/X$' muss mindestens 3 Zeichen enthalten.");
  EXPECT_EQ(pruefe(kurz, "123456").text, "Das Feld '$/Pfad/X$' darf maximal 5 Zeichen enthalten.");
}

TEST(FormatDefinitionZahl, DecimalPlacesWithinARange) {
  // Up to 3 decimals, and 1 to 3 decimals.
  const FormatDefinitionZahl bisDrei({true, true, true, -1, -1, 3, -1, 1, -1, -1, false, "", ""});
  // A minimum of one decimal makes the separator compulsory: 7 passes under bisDrei but lacks its
  // separator here.
  const FormatDefinitionZahl einsBisDrei({true, true, true, -1, 1, 3, -1, 1, -1, -1, false, "", ""});
  const char* const falsch = "zahlFalscheAnzahlNachkommastellen";
  const std::vector<Fall> bisDreiPunkt = {{"7", "", nullptr},       {"-7.1", "", nullptr}, {"7.123", "", nullptr},
                                          {"7.1234", falsch, nullptr}, {"7,1", "zahlHatUngueltigeZeichen", nullptr}};
  pruefeFaelle(bisDrei, {}, bisDreiPunkt);
  pruefeFaelle(bisDrei, kKomma, {{"7,123", "", nullptr}, {"-7,1234", falsch, nullptr}});
  const std::vector<Fall> einsBisDreiPunkt = {{"7.1", "", nullptr},
                                              {"-7.123", "", nullptr},
                                              {"7.1234", falsch, nullptr},
                                              {"7", "zahlOhneDezimalTrenner", nullptr}};
  pruefeFaelle(einsBisDrei, {}, einsBisDreiPunkt);
  pruefeFaelle(einsBisDrei, kKomma, {{"7,12", "", nullptr}, {"7,1234", falsch, nullptr}});
}

// For very long input a plus sign and an invalid character win over the length, even when the x
// comes after 99999 digits. The characters are therefore judged to the end before the length is.
TEST(FormatDefinitionZahl, HugeValuesAreRefusedByTheirLength) {
  const FormatDefinitionZahl geld(kGeld);
  const std::string ziffern(99999, '9');
  EXPECT_EQ(pruefe(geld, ziffern, kKomma).schluessel, "stelligkeitZuLang");
  // Dropping three nines leaves 99996 digits before the comma and 99998 in all; neither the sign
  // nor the decimals change the key.
  EXPECT_EQ(pruefe(geld, "-" + ziffern.substr(3) + ",99", kKomma).schluessel, "stelligkeitZuLang");
  EXPECT_EQ(pruefe(geld, "+" + ziffern, kKomma).schluessel, "zahlMitPlus");
  EXPECT_EQ(pruefe(geld, ziffern + "x", kKomma).schluessel, "zahlHatUngueltigeZeichen");
  // Fifteen digits still form an exact number.
  const FormatDefinitionZahl frei({true, true, true, -1, -1, -1, -1, 1, -1, -1, false, "", "999999999999999"});
  EXPECT_EQ(pruefe(frei, "999999999999999").ergebnis, 0);
  EXPECT_EQ(pruefe(frei, "-99999999999999.9").ergebnis, 0);
}

TEST(FormatDefinitionZahl, ConversionPropertiesAndOrder) {
  const FormatDefinitionZahl geld(kGeld);
  const DarstellungsEinstellungen keine('.', DarstellungsInformation(), 2024);
  const DarstellungsEinstellungen komma('.', kKomma, 2024);
  const DarstellungsEinstellungen punkt('.', info({{"DezimalTrenner", "."}}), 2024);
  // The third argument gives the direction: true turns the internal point form into the display
  // form, false turns it back.
  EXPECT_EQ(geld.konvertiere("1234.56", &keine, true, nullptr), "1234.56");
  EXPECT_EQ(geld.konvertiere("1234.56", &komma, true, nullptr), "1234,56");
  EXPECT_EQ(geld.konvertiere("1234,56", &komma, false, nullptr), "1234.56");
  EXPECT_EQ(geld.konvertiere("1234.56", &punkt, true, nullptr), "1234.56");
  // A point that is set explicitly counts as set, although the converted text is the same as with
  // no setting.
  EXPECT_TRUE(punkt.isDezimalTrennerGesetzt());
  EXPECT_EQ(geld.konvertiere("", &komma, true, nullptr), "");

  const TestMetaDaten meta;
  // The zero takes its decimals from the format and its separator from the settings, where a null
  // pointer means the point. A format without decimals gives a bare 0.
  EXPECT_EQ(geld.getNullwert(&meta, &kKomma), "0,00");
  EXPECT_EQ(geld.getNullwert(&meta, nullptr), "0.00");
  EXPECT_EQ(FormatDefinitionZahl(kGanz).getNullwert(&meta, &kKomma), "0");

  // any_cast throws when the stored type is not exactly the one named, so these lines fix the
  // types as well as the values.
  EXPECT_EQ(boost::any_cast<std::string>(*geld.getWert("Feldtyp")), "GeldBetragMitCent");
  EXPECT_EQ(boost::any_cast<int>(*geld.getWert("MinLaenge")), 4);
  EXPECT_EQ(boost::any_cast<int>(*geld.getWert("MaxLaenge")), 15);
  EXPECT_EQ(boost::any_cast<int>(*geld.getWert("Nachkommastellen")), 2);
  // An unknown name yields an empty any, not a null pointer: the result is dereferenced here.
  EXPECT_TRUE(geld.getWert("Unbekannt")->empty());
  EXPECT_EQ(boost::any_cast<std::string>(*FormatDefinitionZahl(kGanz).getWert("Feldtyp")), "Zahl");
  EXPECT_EQ(geld.getTypCode(), 0);
  EXPECT_TRUE(geld.nurMinusVorzeichen);

  // Values are compared as numbers; as text, 10 would sort before 9. Either separator is read, so
  // -1,5 equals -1.5.
  EXPECT_EQ(geld.vergleiche("10", "9"), 1);
  EXPECT_EQ(geld.vergleiche("-1,5", "-1.5"), 0);
  EXPECT_EQ(geld.vergleiche("-2", "1"), -1);
}

TEST(FormatDefinitionJa, YesValueInBothForms) {
  const FormatDefinitionJa ja({"1"});
  EXPECT_EQ(pruefe(ja, "1").ergebnis, 0);
  const Pruefung falsch = pruefe(ja, "X");
  EXPECT_EQ(falsch.schluessel, "feldJaFalsch");
  EXPECT_EQ(falsch.text,
            "'$/Pfad/X$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur '1' (f\xC3\xBCr Ja) eingetragen werden.");

  // WertWahr replaces the internal value in the check instead of adding to it: X passes, 1 is
  // refused, and the message names X.
  const DarstellungsInformation x = info({{"WertWahr", "X"}});
  EXPECT_EQ(pruefe(ja, "X", x).ergebnis, 0);
  EXPECT_EQ(pruefe(ja, "1", x).text,
            "'$/Pfad/X$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur 'X' (f\xC3\xBCr Ja) eingetragen werden.");

  const DarstellungsEinstellungen mitX('.', x, 2024);
  const DarstellungsEinstellungen ohne('.', DarstellungsInformation(), 2024);
  // On the way back the text is not compared with X: beliebig becomes 1. An empty value stays
  // empty and so does not turn into a yes.
  EXPECT_EQ(ja.konvertiere("beliebig", &mitX, false, nullptr), "1");
  EXPECT_EQ(ja.konvertiere("1", &mitX, true, nullptr), "X");
  EXPECT_EQ(ja.konvertiere("", &mitX, false, nullptr), "");
  EXPECT_EQ(ja.konvertiere("1", &ohne, true, nullptr), "1");
  // The result is 0 although the texts differ, so it must not be read as equality.
  EXPECT_EQ(ja.vergleiche("1", ""), 0);
  EXPECT_EQ(boost::any_cast<int>(*ja.getWert("MaxLaenge")), 1);
  EXPECT_EQ(ja.getTypCode(), 4);
}

TEST(FormatDefinitionJaNein, YesAndNoValues) {
  const FormatDefinitionJaNein janein({"true", "0"});
  EXPECT_EQ(pruefe(janein, "true").ergebnis, 0);
  EXPECT_EQ(pruefe(janein, "0").ergebnis, 0);
  const Pruefung falsch = pruefe(janein, "ja");
  EXPECT_EQ(falsch.schluessel, "feldJaNeinFalsch");
  EXPECT_EQ(falsch.text,
            "'$/Pfad/X$': Unzul\xC3\xA4ssiges Zeichen: Es darf nur 'true' (f\xC3\xBCr Ja) oder '0' (f\xC3\xBCr Nein) "
            "eingetragen werden.");

  // With both display words set, the internal ones are no longer accepted as input, so true fails.
  const DarstellungsInformation jn = info({{"WertWahr", "ja"}, {"WertFalsch", "nein"}});
  EXPECT_EQ(pruefe(janein, "nein", jn).ergebnis, 0);
  EXPECT_EQ(pruefe(janein, "true", jn).schluessel, "feldJaNeinFalsch");

  const DarstellungsEinstellungen d('.', jn, 2024);
  EXPECT_EQ(janein.konvertiere("true", &d, true, nullptr), "ja");
  EXPECT_EQ(janein.konvertiere("0", &d, true, nullptr), "nein");
  EXPECT_EQ(janein.konvertiere("nein", &d, false, nullptr), "0");
  // A text that is neither word passes through unchanged, unlike in FormatDefinitionJa, so wrong
  // input stays visible.
  EXPECT_EQ(janein.konvertiere("anders", &d, false, nullptr), "anders");

  // Yes sorts before no, against the text order, in which 0 comes before true. A value that is
  // neither gives 0.
  EXPECT_EQ(janein.vergleiche("true", "0"), -1);
  EXPECT_EQ(janein.vergleiche("0", "true"), 1);
  EXPECT_EQ(janein.vergleiche("0", "x"), 0);
  // The lengths match the internal values: 0 has one character, true has four.
  EXPECT_EQ(boost::any_cast<int>(*janein.getWert("MinLaenge")), 1);
  EXPECT_EQ(boost::any_cast<int>(*janein.getWert("MaxLaenge")), 4);
  EXPECT_EQ(boost::any_cast<std::string>(*janein.getWert("WertFalsch")), "0");
}
