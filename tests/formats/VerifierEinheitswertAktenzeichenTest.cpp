// Assessed-value file numbers: per-state shape, tax offices, fifth digit and check digits, and
// the conversions between the internal digits and the display form.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/VerifierTestDoubles.h"
#include "formats/verifiers/EWAzVerifier.h"

namespace {

using namespace verifier_test;

EWAzVerifier& ewaz() { return EWAzVerifier::instance(); }

TEST(EWAzVerifier, ChecksInOrder) {
  TestDefdaten d;  // accepts no office beyond the built-in list
  const struct {
    const char* wert;
    int erwartet;
  } faelle[] = {
      {"2801412345678901236", 0},     // BW, procedure 1, office built in
      {"2801412345678901237", 1603},
      {"2801012345678901236", 1606},  // fifth digit 0 instead of 4
      {"280141234567890123", 1601},   // 18 digits
      {"2893412345678901235", 1602},  // office 2893 not built in
      {"9102412345678901233", 0},     // BY, procedure 0
      {"9116412345678901239", 1602},
      {"2313412345678901231", 0},     // NI, procedure 2
      {"510151231567899", 0},         // NW, procedure 4, ninth digit 1
      {"510151233567897", 0},         // ninth digit 3
      {"510151232567898", 1601},      // ninth digit 2
      {"2601412345678901236", 0},     // HE
      {"3046412345678901236", 0},     // BB
      {"2801499999999999992", 0},     // every product 9 * 2 = 18 counts as 9
      {"1200412345678901236", 1601},  // no state 12
      {"", 1601},
      {"x", 1601},
      {"5", 1601},
      {"28014123456789012a6", 1601},
  };
  for (const auto& f : faelle) EXPECT_EQ(ewaz().pruefe(f.wert, &d), f.erwartet) << f.wert;
  d.aktenzeichenAemter = {2893, 9116};
  EXPECT_EQ(ewaz().pruefe("2893412345678901235", &d), 0);
  EXPECT_EQ(ewaz().pruefe("9116412345678901239", &d), 0);
}

// Berlin, Bremen, Hamburg and Schleswig-Holstein use the tax-number check of the reference data.
TEST(EWAzVerifier, TaxNumberStatesUseTheReferenceData) {
  auto& daten = referenzdaten();
  EXPECT_EQ(ewaz().pruefe("1127081550005", &daten), 0);
  EXPECT_EQ(ewaz().pruefe("1127081550006", &daten), 1603);
  EXPECT_EQ(ewaz().pruefe("2111081508158", &daten), 0);  // office 2111 accepted by the reference data
  EXPECT_EQ(ewaz().pruefe("2111081508159", &daten), 1603);
  EXPECT_EQ(ewaz().pruefe("2111000108158", &daten), 1603);  // SH digits 6-8: 001 passes, 000 and 899 do not
  EXPECT_EQ(ewaz().pruefe("2111089908158", &daten), 1601);
  EXPECT_EQ(ewaz().pruefe("2111089808158", &daten), 1603);
  EXPECT_EQ(ewaz().pruefe("2111000000018", &daten), 1601);
}

TEST(EWAzVerifier, DisplayFormsConvertWithOptionalSeparators) {
  TestDefdaten d;
  for (const std::string wert : {"27-123-45678@BE", "27 123 45678@BE", "27/123/45678@BE", "27.123.45678@BE",
                                 "2712345678@BE"}) {
    const auto k = ewaz().konvertiereNachIntern(wert, &d);
    EXPECT_EQ(k.wert, "1127012345678") << wert;
    EXPECT_EQ(k.fehlertext, "") << wert;
  }
  EXPECT_EQ(ewaz().konvertiereNachIntern("181-123-4567-890-123-3@BY", &d).wert, "9181412345678901233");
  EXPECT_EQ(ewaz().konvertiereNachIntern("046-123-4567-890-123-6@BB", &d).wert, "3046412345678901236");
  for (const std::string wert : {"27--123-45678@BE", "27-123-45678@", "27-123-45678@bw", "27-123-45678@XX", "",
                                 "27-123-45678", "27-123-4567@BE", "146-123-4567-890-123-6@BB", "@BE"}) {
    const auto k = ewaz().konvertiereNachIntern(wert, &d);
    EXPECT_EQ(k.wert, wert);
    EXPECT_EQ(k.fehlertext, EWAzVerifier::FEHLERTEXT) << wert;
  }
  d.kuerzel.erase("BE");
  EXPECT_EQ(ewaz().konvertiereNachIntern("27-123-45678@BE", &d).fehlertext, EWAzVerifier::FEHLERTEXT);
}

// One valid file number of every state, its display form written in one of the state's layouts,
// both ways round: internal -> display -> internal and display -> internal -> display.
TEST(EWAzVerifier, RoundTripOfEveryState) {
  auto& daten = referenzdaten();
  const struct {
    const char* intern;
    const char* anzeige;
  } faelle[] = {
      {"2801412395432109873", "01-123-9-543210-987-3@BW"},
      {"9181412395678901237", "181-123-956-7890-123-7@BY"},
      {"1127081550005", "27-815-50005@BE"},
      {"3046412345678901236", "046-123-4567-890-123-6@BB"},
      {"2475081508152", "75-815-08152@HB"},  // office 2475 accepted by the reference data
      {"2210081508158", "10-815-08158@HH"},
      {"2601412375678901233", "01-123-7-56789-0123-3@HE"},
      {"4072498765432109872", "072-987-6543-210-987-2@MV"},
      {"2313412395678901236", "13-123-956-7890-123-6@NI"},
      {"538451231567896", "384-123-1-56789-6@NW"},
      {"510151231567899", "101 123 1 56789 9@NW"},
      {"2701412345678901230", "701-123-4567-890-123-0@RP"},
      {"1010412345678901236", "010/123/4567/890/123/6@SL"},
      {"3202412345678901238", "202-123-4567-890-123-8@SN"},
      {"3102412345678901233", "102.123.4567.890.123.3@ST"},
      {"2111081508158", "11-815-08158@SH"},
      {"4151412345678901230", "151-123-4567-890-123-0@TH"},
  };
  for (const auto& f : faelle) {
    std::string ohneTrenner;
    for (const char c : std::string(f.anzeige))
      if (c != '-' && c != ' ' && c != '/' && c != '.') ohneTrenner += c;
    EXPECT_EQ(ewaz().pruefe(f.intern, &daten), 0) << f.intern;
    const auto anzeige = ewaz().konvertiereNachOberflaeche(f.intern, &daten);
    EXPECT_EQ(anzeige.fehlertext, "") << f.intern;
    EXPECT_EQ(anzeige.wert, ohneTrenner) << f.intern;
    const auto zurueck = ewaz().konvertiereNachIntern(anzeige.wert, &daten);
    EXPECT_EQ(zurueck.fehlertext, "") << anzeige.wert;
    EXPECT_EQ(zurueck.wert, f.intern) << anzeige.wert;

    const auto intern = ewaz().konvertiereNachIntern(f.anzeige, &daten);
    EXPECT_EQ(intern.fehlertext, "") << f.anzeige;
    EXPECT_EQ(intern.wert, f.intern) << f.anzeige;
    EXPECT_EQ(ewaz().konvertiereNachOberflaeche(intern.wert, &daten).wert, ohneTrenner) << f.anzeige;
  }
  const auto falsch = ewaz().konvertiereNachOberflaeche("2801412345678901237", &daten);
  EXPECT_EQ(falsch.wert, "2801412345678901237");
  EXPECT_EQ(falsch.fehlertext,
            "Konvertiere nur gültige Aktenzeichen. Sie haben ein ungültiges Aktenzeichen angegeben.");
}

// The office number begins with the state number: "05" and "09" name neither Nordrhein-Westfalen
// nor Bayern, even with reference data that accept every office. Read as 5 or 9, their display
// form would come back as another file number (0531... as 5531...).
TEST(EWAzVerifier, LeadingZeroNamesNoState) {
  TestDefdaten d;
  d.aktenzeichenAemter = {531, 918, 5531, 9918};
  for (const std::string wert : {"553151231567899", "9918412395678901230"}) {
    const auto anzeige = ewaz().konvertiereNachOberflaeche(wert, &d);
    EXPECT_EQ(anzeige.fehlertext, "") << wert;
    EXPECT_EQ(ewaz().konvertiereNachIntern(anzeige.wert, &d).wert, wert) << anzeige.wert;
  }
  for (const std::string wert : {"053151231567899", "0918412395678901230"}) {
    EXPECT_EQ(ewaz().pruefe(wert, &d), 1601) << wert;
    const auto anzeige = ewaz().konvertiereNachOberflaeche(wert, &d);
    EXPECT_EQ(anzeige.wert, wert);
    EXPECT_EQ(anzeige.fehlertext,
              "Konvertiere nur gültige Aktenzeichen. Sie haben ein ungültiges Aktenzeichen angegeben.");
  }
}

TEST(EWAzVerifier, NullReferenceDataAndBrokenTables) {
  EXPECT_THROW(ewaz().pruefe("2801412345678901236", nullptr), std::invalid_argument);
  EXPECT_THROW(ewaz().konvertiereNachIntern("27-123-45678@BE", nullptr), std::invalid_argument);
  EXPECT_THROW(ewaz().konvertiereNachOberflaeche("2801412345678901236", nullptr), std::invalid_argument);
  EXPECT_THROW(EWAzVerifier::compileStatePattern("ZZ-X"), std::domain_error);
  EXPECT_THROW(EWAzVerifier::ewazCheckDigit("123", 3, 3), std::runtime_error);
}

}  // namespace
