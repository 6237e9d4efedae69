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

TEST(EWAzVerifier, RoundTripOfValidValues) {
  auto& daten = referenzdaten();
  for (const std::string wert : {"2801412345678901236", "9102412345678901233", "510151231567899",
                                 "1127081550005", "2313412345678901231"}) {
    const auto anzeige = ewaz().konvertiereNachOberflaeche(wert, &daten);
    EXPECT_EQ(anzeige.fehlertext, "") << wert;
    EXPECT_EQ(ewaz().konvertiereNachIntern(anzeige.wert, &daten).wert, wert) << anzeige.wert;
  }
  EXPECT_EQ(ewaz().konvertiereNachOberflaeche("1127081550005", &daten).wert, "2781550005@BE");
  const auto falsch = ewaz().konvertiereNachOberflaeche("2801412345678901237", &daten);
  EXPECT_EQ(falsch.wert, "2801412345678901237");
  EXPECT_EQ(falsch.fehlertext,
            "Konvertiere nur gültige Aktenzeichen. Sie haben ein ungültiges Aktenzeichen angegeben.");
}

TEST(EWAzVerifier, NullReferenceDataAndBrokenTables) {
  EXPECT_THROW(ewaz().pruefe("2801412345678901236", nullptr), std::invalid_argument);
  EXPECT_THROW(ewaz().konvertiereNachIntern("27-123-45678@BE", nullptr), std::invalid_argument);
  EXPECT_THROW(ewaz().konvertiereNachOberflaeche("2801412345678901236", nullptr), std::invalid_argument);
  EXPECT_THROW(EWAzVerifier::compileStatePattern("ZZ-X"), std::domain_error);
  EXPECT_THROW(EWAzVerifier::ewazCheckDigit("123", 3, 3), std::runtime_error);
}

}  // namespace
