// VAT identification numbers: public sample numbers of every country, the structure errors of
// the verifiers, and the departures of the country rules from the public algorithms.
#include <gtest/gtest.h>

#include <string>

#include "formats/verifiers/UStIdNrVerifier.h"
#include "formats/verifiers/UStIdNrValidatorRegistry.h"
#include "platform/Clock.h"

namespace {

using namespace pellorrules_49_0;

int ustid(const std::string& wert) { return UStIdNrVerifier::instance().pruefe(wert, nullptr); }

// Valid public sample numbers (registry examples and check-digit documentation of the member
// states), one or more per prefix.
const char* const GUELTIGE[] = {
    "ATU13585627",      "BE0428759497",  "BG175074752",    "BG7523169263",   "CY10259033P",    "CZ25123891",
    "CZ7103192745",     "DE136695976",   "DK13585628",     "EE100931558",    "EL094259216",    "ESA13585625",
    "ESX2482300W",      "ES54362315K",   "FI20774740",     "FR40303265045",  "FRK7399859412",  "HR33392005961",
    "HU12892312",       "IE6433435F",    "IE8D79739I",     "IE6433435OA",    "IT00743110157",  "LT119511515",
    "LT100001919017",   "LU15027442",    "LV40003521600",  "LV16117519997",  "MT11679112",     "NL004495445B01",
    "NL000099998B57",   "PL8567346215",  "PT501964843",    "RO18547290",     "SE123456789701", "SI50223054",
    "SK2022749619",     "GB980780684",   "XI980780684",    "GBGD001",        "GBHA500",
};

TEST(UStIdNrVerifier, PublicSampleNumbersOfEveryCountryAreValid) {
  for (const char* wert : GUELTIGE) EXPECT_EQ(ustid(wert), 0) << wert;
}

// The last character of every sample changed gives 905.
TEST(UStIdNrVerifier, AChangedCheckCharacterGives905) {
  for (const std::string wert : GUELTIGE) {
    std::string falsch = wert;
    char& c = falsch.back();
    if (c >= '0' && c <= '9')
      c = static_cast<char>('0' + (c - '0' + 1) % 10);
    else
      c = static_cast<char>(c == 'Z' ? 'A' : c + 1);
    // No check digit: the GD and HA numbers, and the Latvian personal codes, which a valid date
    // at their start already makes valid.
    if (wert == "GBGD001" || wert == "GBHA500" || wert == "LV16117519997") continue;
    // The old Dutch numbers carry their check digit before "B" and the suffix.
    if (wert == "NL004495445B01") falsch = "NL004495446B01";
    EXPECT_EQ(ustid(falsch), 905) << falsch;
  }
}

TEST(UStIdNrVerifier, StructureErrors) {
  const struct {
    const char* wert;
    int erwartet;
  } faelle[] = {
      {"de136695976", 901},   {"D136695976", 901},     {"DE 136695976", 901},  {"DE136-695976", 901},
      {"", 901},              {"DE13669597", 902},     {"DE1366959761", 902},  {"FR4030", 903},
      {"AT", 903},            {"ATU135856271234", 904}, {"ATU13585627123", 905},
      {"DE036695976", 905},   {"CH123456789", 905},
      {"ATU1358+627", 905},   {"XX12345", 905},        {"NL004070479B+1", 905},
  };
  for (const auto& f : faelle) EXPECT_EQ(ustid(f.wert), f.erwartet) << f.wert;
}

TEST(UStIdNrVerifier, PlusAndStarReachTheDutchRulesOnly) {
  const auto* nl = VatIdValidatorRegistry::instance().getValidator("NL");
  ASSERT_NE(nl, nullptr);
  // "NL" + "ABC+*" + digits: the MOD 97 form accepts '+' (36) and '*' (37).
  std::string kandidat;
  for (int k = 2; k <= 98 && kandidat.empty(); ++k) {
    for (int z = 0; z < 100 && kandidat.empty(); ++z) {
      char text[16];
      std::snprintf(text, sizeof text, "12+*567%02dB%02d", z, k);
      if (nl->pruefe(text)) kandidat = text;
    }
  }
  ASSERT_FALSE(kandidat.empty());
  EXPECT_EQ(ustid("NL" + kandidat), 0);
  EXPECT_EQ(ustid("BE" + kandidat.substr(0, 10)), 905);
}

TEST(UStIdNrVerifier, RegistryServesTwentyNinePrefixes) {
  const auto& r = VatIdValidatorRegistry::instance();
  int anzahl = 0;
  for (const char* p : {"AT", "BE", "GB", "BG", "DK", "DE", "EE", "FI", "FR", "EL", "IE", "IT", "HR", "LV", "LT",
                        "LU", "MT", "NL", "XI", "PL", "PT", "RO", "SE", "SK", "SI", "ES", "CZ", "HU", "CY"}) {
    const auto* v = r.getValidator(p);
    ASSERT_NE(v, nullptr) << p;
    EXPECT_EQ(v->getLaenderkennzeichen(), p);
    ++anzahl;
  }
  EXPECT_EQ(anzahl, 29);
  EXPECT_EQ(r.getValidator("GR"), nullptr);
  EXPECT_EQ(r.getValidator("de"), nullptr);
  EXPECT_TRUE(r.getDeutschlandValidatorMitNull()->pruefe("036695975"));
  EXPECT_FALSE(r.getValidator("DE")->pruefe("036695975"));
}

// Lithuania: the second weight set is tried even when the first remainder is not 10.
TEST(UStIdNrVerifier, LithuaniaAcceptsEitherRemainder) {
  EXPECT_EQ(ustid("LT100000014"), 0);  // first remainder 9, second 4
  EXPECT_EQ(ustid("LT100000019"), 0);
  EXPECT_EQ(ustid("LT100000015"), 905);
  EXPECT_EQ(ustid("LT100000004"), 905);  // eighth digit must be 1
}

// Czech ten-digit numbers: a two-digit year after the current one (and not above 53) is refused,
// so the outcome follows the clock.
TEST(UStIdNrVerifier, CzechTenDigitYearFollowsTheClock) {
  {
    platform::ScopedFixedClock uhr(platform::utcMicrosFromCivil(2024, 6, 1));
    EXPECT_EQ(ustid("CZ3001010001"), 905);
    EXPECT_EQ(ustid("CZ7103190006"), 0);
  }
  {
    platform::ScopedFixedClock uhr(platform::utcMicrosFromCivil(2031, 6, 1));
    EXPECT_EQ(ustid("CZ3001010001"), 0);
  }
  // New Year's Eve 23:30 UTC is already the new year locally.
  {
    platform::ScopedFixedClock uhr(platform::utcMicrosFromCivil(2029, 12, 31, 23, 30));
    EXPECT_EQ(ustid("CZ3001010001"), 0);
  }
}

TEST(UStIdNrVerifier, OtherCountryRules) {
  const struct {
    const char* wert;
    int erwartet;
  } faelle[] = {
      {"RO1234", 903},         // four characters
      {"RO12345678901", 905},  // eleven
      {"RO00018547290", 905},
      {"FR00000000000", 905},
      {"FR03000000002", 905},
      {"FRI7399859412", 905},  // 'I' has no value in the letter key
      {"GBGD500", 905},        // GD below 500 only
      {"GBHA499", 905},
      {"CY12000000X", 905},    // may not begin 12
      {"ESZ1234567R", 0}, {"ESZ1234567T", 905},
  };
  for (const auto& f : faelle) EXPECT_EQ(ustid(f.wert), f.erwartet) << f.wert;
}

TEST(DeutscheUStIdNrVerifier, GermanNumbersWithoutPrefix) {
  auto& v = DeutscheUStIdNrVerifier::instance();
  EXPECT_EQ(v.pruefe("136695976", nullptr), 0);
  EXPECT_EQ(v.pruefe("136695977", nullptr), 1103);
  EXPECT_EQ(v.pruefe("13669597", nullptr), 1101);
  EXPECT_EQ(v.pruefe("DE136695976", nullptr), 1101);
  EXPECT_EQ(v.pruefe("036695976", nullptr), 1102);
  EXPECT_EQ(v.pruefe("13669597x", nullptr), 1102);
  EXPECT_EQ(v.pruefe("", nullptr), 1101);
}

}  // namespace
