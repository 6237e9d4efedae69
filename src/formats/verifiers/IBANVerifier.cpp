/*
 * Tests an account number step by step: general structure, a country in a fixed table, that
 * country's exact layout and last the MOD 97 remainder. Each failing step ends the check with its
 * own code, so later steps can rely on length and characters already being right. The table holds
 * upper-case codes only, so "de" passes the structure test but counts as an unsupported country.
 */
#include "formats/verifiers/IBANVerifier.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "values/Regex.h"

namespace pellorrules_49_0 {

namespace {

struct IbanLand {
  const char* code;
  const char* muster;
};

// Sorted ascending by code.
constexpr std::array<IbanLand, 37> IBAN_LAENDER = {{
    {"AD", "AD[0-9]{2}[0-9]{4}[0-9]{4}[a-zA-Z0-9]{12}"},
    {"AT", "AT[0-9]{2}[0-9]{5}[0-9]{11}"},
    {"BE", "BE[0-9]{2}[0-9]{3}[0-9]{7}[0-9]{2}"},
    {"BG", "BG[0-9]{2}[A-Z]{4}[0-9]{4}[0-9]{2}[a-zA-Z0-9]{8}"},
    {"CH", "CH[0-9]{2}[0-9]{5}[a-zA-Z0-9]{12}"},
    {"CY", "CY[0-9]{2}[0-9]{3}[0-9]{5}[a-zA-Z0-9]{16}"},
    {"CZ", "CZ[0-9]{2}[0-9]{4}[0-9]{6}[0-9]{10}"},
    {"DE", "DE[0-9]{2}[0-9]{8}[0-9]{10}"},
    {"DK", "DK[0-9]{2}[0-9]{4}[0-9]{9}[0-9]{1}"},
    {"EE", "EE[0-9]{2}[0-9]{2}[0-9]{2}[0-9]{11}[0-9]{1}"},
    {"ES", "ES[0-9]{2}[0-9]{4}[0-9]{4}[0-9]{1}[0-9]{1}[0-9]{10}"},
    {"FI", "FI[0-9]{2}[0-9]{6}[0-9]{7}[0-9]{1}"},
    {"FR", "FR[0-9]{2}[0-9]{5}[0-9]{5}[a-zA-Z0-9]{11}[0-9]{2}"},
    {"GB", "GB[0-9]{2}[A-Z]{4}[0-9]{6}[0-9]{8}"},
    {"GI", "GI[0-9]{2}[A-Z]{4}[a-zA-Z0-9]{15}"},
    {"GR", "GR[0-9]{2}[0-9]{3}[0-9]{4}[a-zA-Z0-9]{16}"},
    {"HR", "HR[0-9]{2}[0-9]{7}[0-9]{10}"},
    {"HU", "HU[0-9]{2}[0-9]{3}[0-9]{4}[0-9]{1}[0-9]{15}[0-9]{1}"},
    {"IE", "IE[0-9]{2}[A-Z]{4}[0-9]{6}[0-9]{8}"},
    {"IS", "IS[0-9]{2}[0-9]{4}[0-9]{2}[0-9]{6}[0-9]{10}"},
    {"IT", "IT[0-9]{2}[A-Z]{1}[0-9]{5}[0-9]{5}[a-zA-Z0-9]{12}"},
    {"LI", "LI[0-9]{2}[0-9]{5}[a-zA-Z0-9]{12}"},
    {"LT", "LT[0-9]{2}[0-9]{5}[0-9]{11}"},
    {"LU", "LU[0-9]{2}[0-9]{3}[a-zA-Z0-9]{13}"},
    {"LV", "LV[0-9]{2}[A-Z]{4}[a-zA-Z0-9]{13}"},
    {"MC", "MC[0-9]{2}[0-9]{5}[0-9]{5}[a-zA-Z0-9]{11}[0-9]{2}"},
    {"MT", "MT[0-9]{2}[A-Z]{4}[0-9]{5}[a-zA-Z0-9]{18}"},
    {"NL", "NL[0-9]{2}[A-Z]{4}[0-9]{10}"},
    {"NO", "NO[0-9]{2}[0-9]{4}[0-9]{6}[0-9]{1}"},
    {"PL", "PL[0-9]{2}[0-9]{8}[0-9]{16}"},
    {"PT", "PT[0-9]{2}[0-9]{4}[0-9]{4}[0-9]{11}[0-9]{2}"},
    {"RO", "RO[0-9]{2}[A-Z]{4}[a-zA-Z0-9]{16}"},
    {"SE", "SE[0-9]{2}[0-9]{3}[0-9]{16}[0-9]{1}"},
    {"SI", "SI[0-9]{2}[0-9]{5}[0-9]{8}[0-9]{2}"},
    {"SK", "SK[0-9]{2}[0-9]{4}[0-9]{6}[0-9]{10}"},
    {"SM", "SM[0-9]{2}[A-Z]{1}[0-9]{5}[0-9]{5}[a-zA-Z0-9]{12}"},
    {"VA", "VA[0-9]{2}[0-9]{3}[0-9]{15}"},
}};

// The binary search needs the table sorted by code in strcmp order; an entry out of place might no
// longer be found. lower_bound gives the first code not below the one sought, hence the test for
// equality afterwards.
const IbanLand* findeLand(const std::string& code) {
  const auto vor = [](const IbanLand& l, const std::string& c) { return std::strcmp(l.code, c.c_str()) < 0; };
  const auto it = std::lower_bound(IBAN_LAENDER.begin(), IBAN_LAENDER.end(), code, vor);
  if (it == IBAN_LAENDER.end() || code != it->code) return nullptr;
  return &*it;
}

}  // namespace

IBANVerifier& IBANVerifier::instance() {
  static IBANVerifier verifier;
  return verifier;
}

bool IBANVerifier::ibanMod97(const std::string& wert) {
  if (wert.size() < 4) return false;
  // Country code and check digits move to the end, and each letter becomes two digits: "DE" is
  // read as 1314.
  const std::string umgestellt = wert.substr(4) + wert.substr(0, 4);
  std::string ziffern;
  for (char c : umgestellt) {
    if (c >= '0' && c <= '9')
      ziffern += c;
    else if (c >= 'A' && c <= 'Z')
      ziffern += std::to_string(c - 'A' + 10);
    else if (c >= 'a' && c <= 'z')
      ziffern += std::to_string(c - 'a' + 10);
    else
      return false;
  }
  // Chunks of seven digits, each read behind the remainder so far.
  unsigned long long rest = 0;
  for (std::size_t pos = 0; pos < ziffern.size(); pos += 7) {
    // Writing the remainder in front equals multiplying it by ten per chunk digit, so a shorter
    // last chunk needs no special case. At most two digits stand before seven, such as 96 and
    // 1234567 giving 961234567, so zahl stays far below overflow.
    const std::string stueck = std::to_string(rest) + ziffern.substr(pos, 7);
    unsigned long long zahl = 0;
    for (char c : stueck) zahl = zahl * 10 + static_cast<unsigned long long>(c - '0');
    rest = zahl % 97;
  }
  return rest == 1;
}

int IBANVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  // The total length may be 5 to 34 characters here; the exact length comes from the country's
  // layout.
  static const RegexPattern muster("([a-zA-Z]{2})[0-9]{2}[0-9a-zA-Z]{1,30}", 0);
  RegexMatcher m(muster, wert);
  if (!m.matches()) return 601;
  const std::string code = m.group(1);
  const IbanLand* land = findeLand(code);
  if (!land) return 602;
  // The country patterns are compiled for each checked value.
  const RegexPattern landesMuster(land->muster, 0);
  RegexMatcher lm(landesMuster, wert);
  if (!lm.matches()) return 603;
  // The DE layout fixes the length at 22 characters, so the account number is the ten digits from
  // index 12.
  if (code == "DE" && wert.compare(12, 10, "0000000000") == 0) return 603;
  return ibanMod97(wert) ? 0 : 604;
}

}  // namespace pellorrules_49_0
