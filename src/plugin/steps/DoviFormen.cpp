/*
 * Judges the spelling of receipt ids and reference ids by their characters alone, without the
 * payload or the metadata. A receipt id carries a check character at its end; a reference id must
 * have the layout of a version 4 UUID.
 */
#include "plugin/steps/DoviFormen.h"

#include <cctype>
#include <exception>

#include "util/Conversion.h"

namespace vemo::jvd2 {

namespace {
// The letter l is left out, so 'k' counts 20 and 'm' 21.
constexpr const char* kAlphabet = "0123456789abcdefghijkmnopqrstuvwxyz";
constexpr std::string::size_type kAlphabetSize = 35;

int symbolValue(char c) {
  for (std::string::size_type i = 0; i < kAlphabetSize; ++i)
    if (kAlphabet[i] == c) return static_cast<int>(i);
  return -1;
}
}  // namespace

bool checkDoviIdAlphabet(const std::string& doviId) {
  if (doviId.size() != 32 || doviId.compare(0, 2, "rc") != 0) return false;
  try {
    const int tag = vemo::util::toInt(doviId.substr(2, 3));
    if (tag < 1 || tag > 366) return false;
  } catch (const std::exception&) {
    return false;
  }
  // The last character is not summed. "rc001" and 26 zeros give 26*4 + 12*9 + 1*4 = 216, and 216 %
  // 35 = 6 requires a final '6'.
  long sum = 0;
  for (std::string::size_type i = 0; i + 1 < doviId.size(); ++i) {
    const int value = symbolValue(doviId[i]);
    if (value < 0) return false;
    sum += value * (i % 2 == 0 ? 4 : 9);
  }
  return doviId.back() == kAlphabet[sum % static_cast<long>(kAlphabetSize)];
}

bool checkUuidForm(const std::string& referenzId, std::string& reason) {
  // The length comes first because the tests below index fixed positions.
  if (referenzId.size() != 36) {
    reason = "Falsche Laenge";
    return false;
  }
  for (const std::string::size_type pos : {8, 13, 18, 23}) {
    if (referenzId[pos] != '-') {
      reason = "Bindestriche \"-\" nicht richtig gesetzt";
      return false;
    }
  }
  if (referenzId[14] != '4') {
    reason = "Falsche UUID-Version";
    return false;
  }
  for (std::string::size_type i = 0; i < referenzId.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) continue;
    if (!std::isxdigit(static_cast<unsigned char>(referenzId[i]))) {
      reason = "Unerlaubte Zeichen";
      return false;
    }
  }
  const std::string variant = "89abAB";
  if (variant.find(referenzId[19]) == std::string::npos) {
    reason = "Falsche Variant-Bits";
    return false;
  }
  return true;
}

}  // namespace vemo::jvd2
