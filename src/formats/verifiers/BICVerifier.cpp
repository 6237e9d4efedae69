/*
 * Checks a bank identifier code in two steps: a pattern for the structure, then a lookup of the
 * captured country letters in a fixed list. The verifier and its pattern are created on first use
 * and shared by later calls.
 */
#include "formats/verifiers/BICVerifier.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "values/Regex.h"

namespace pellorrules_49_0 {

namespace {

// Sorted ascending by bytes; searched by bisection.
constexpr std::array<const char*, 45> BIC_LAENDER = {
    "AD", "AT", "BE", "BG", "BL", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB",
    "GF", "GI", "GP", "GR", "HR", "HU", "IE", "IS", "IT", "LI", "LT", "LU", "LV", "MC", "MF",
    "MQ", "MT", "NL", "NO", "PL", "PM", "PT", "RE", "RO", "SE", "SI", "SK", "SM", "VA", "YT"};

}  // namespace

BICVerifier& BICVerifier::instance() {
  static BICVerifier verifier;
  return verifier;
}

int BICVerifier::pruefe(const std::string& wert, IDefdatenSteuernummer*) {
  static const RegexPattern muster("[a-zA-Z]{4}([a-zA-Z]{2})[0-9a-zA-Z]{2}([0-9a-zA-Z]{3})?", 0);
  RegexMatcher m(muster, wert);
  if (!m.matches()) return 101;
  const std::string land = m.group(1);
  // The search needs the list in strcmp order, so new codes must be inserted in place. Case counts
  // here: "abcddexx" fits the pattern, but "de" is not found and gives 102.
  const bool bekannt = std::binary_search(BIC_LAENDER.begin(), BIC_LAENDER.end(), land.c_str(),
                                          [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
  return bekannt ? 0 : 102;
}

}  // namespace pellorrules_49_0
