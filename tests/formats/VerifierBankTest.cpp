// BIC and IBAN: public sample values and the departures of this system from the public rules.
#include <gtest/gtest.h>

#include <string>

#include "formats/verifiers/BICVerifier.h"
#include "formats/verifiers/IBANVerifier.h"

namespace {

using namespace pellorrules_49_0;

struct Fall {
  const char* wert;
  int erwartet;
};

TEST(BICVerifier, SampleValues) {
  const Fall faelle[] = {
      {"DEUTDEFF", 0},      {"DEUTDEFF500", 0}, {"BNPAFRPP", 0},   {"deutdeffxxx", 102},  // country as typed
      {"DEUTdeFF", 102},    {"DEUTUSFF", 102},  {"DEUTDEFF5", 101}, {"DEUTDEFF50", 101},
      {"DEUTDEFF5000", 101}, {"1EUTDEFF", 101}, {"DEUT DEFF", 101}, {"", 101},
      {"RZTIAT22263", 0},   {"SOGEMCM1", 0},    {"ABCDYTAA", 0},   {"ABCDXXAA", 102},
  };
  for (const auto& f : faelle) EXPECT_EQ(BICVerifier::instance().pruefe(f.wert, nullptr), f.erwartet) << f.wert;
}

TEST(IBANVerifier, PublicSampleValues) {
  const Fall faelle[] = {
      {"DE89370400440532013000", 0},
      {"GB82WEST12345698765432", 0},
      {"FR1420041010050500013M02606", 0},
      {"AT611904300234573201", 0},
      {"BE68539007547034", 0},
      {"CH9300762011623852957", 0},
      {"NL91ABNA0417164300", 0},
      {"ES9121000418450200051332", 0},
      {"IT60X0542811101000000123456", 0},
      {"PL61109010140000071219812874", 0},
      {"DE89370400440532013001", 604},   // account digit changed
      {"DE88370400440532013000", 604},   // check digits changed
      {"US64SVBKUS6S3300958879", 602},   // country not supported
      {"gb82WEST12345698765432", 602},   // country code as typed
      {"GB82west12345698765432", 603},   // GB needs four capital letters
      {"DE8937040044053201300", 603},    // 21 characters
      {"DE68370400440000000000", 603},   // German account number of zeros, check digits right
      {"D189370400440532013000", 601},
      {"DE89 3704 0044 0532 0130 00", 601},
      {"DE8", 601},
      {"", 601},
      {"DE893704004405320130001234567890123", 601},  // longer than 34
  };
  for (const auto& f : faelle) EXPECT_EQ(IBANVerifier::instance().pruefe(f.wert, nullptr), f.erwartet) << f.wert;
}

// The check digits are only tested modulo 97, so 00, 01 and 99 (which the public rules never
// issue) pass where 97, 98 and 02 would.
TEST(IBANVerifier, CheckDigitsAreTestedModulo97Only) {
  auto& v = IBANVerifier::instance();
  EXPECT_EQ(v.pruefe("DE02370400440532013014", nullptr), 0);
  EXPECT_EQ(v.pruefe("DE99370400440532013014", nullptr), 0);
  EXPECT_EQ(v.pruefe("DE98370400440532013032", nullptr), 0);
  EXPECT_EQ(v.pruefe("DE01370400440532013032", nullptr), 0);
  EXPECT_EQ(v.pruefe("DE97370400440532013050", nullptr), 0);
  EXPECT_EQ(v.pruefe("DE00370400440532013050", nullptr), 0);
}

TEST(IBANVerifier, Mod97IgnoresCase) {
  EXPECT_TRUE(IBANVerifier::ibanMod97("CH5800762ABCDEF123456"));
  EXPECT_TRUE(IBANVerifier::ibanMod97("CH5800762abcdef123456"));
  EXPECT_EQ(IBANVerifier::instance().pruefe("CH5800762abcdef123456", nullptr), 0);
  EXPECT_FALSE(IBANVerifier::ibanMod97("CH58-0762ABCDEF123456"));
  EXPECT_FALSE(IBANVerifier::ibanMod97("CH5"));
}

TEST(IBANVerifier, ConversionsLeaveTheValue) {
  IFeldtypVordefiniert& iban = IBANVerifier::instance();
  IFeldtypVordefiniert& bic = BICVerifier::instance();
  for (IFeldtypVordefiniert* v : {&iban, &bic}) {
    EXPECT_EQ(v->konvertiereNachIntern("de 89", nullptr).wert, "de 89");
    EXPECT_EQ(v->konvertiereNachOberflaeche("de 89", nullptr).fehlertext, "");
  }
}

}  // namespace
