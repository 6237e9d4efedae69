/*
 * Turns loosely written version texts into a list of 16-bit numbers and compares or prints the
 * first four. Parsing pads short lists with zeros, which lets the getters, setters and comparison
 * index four parts without checking. Numbers beyond the fourth are stored but take no part in
 * comparing or printing.
 */
#include "util/Version.h"

#include <boost/lexical_cast.hpp>
#include <locale>
#include <sstream>

#include "util/Conversion.h"

namespace vemo::util {

namespace {
constexpr std::size_t kPartCount = 4;
}

Version::Version() : parts(kPartCount, 0) {}

Version::Version(const std::string& text) { parse(text); }

Version::Version(const char* text) { parse(text == nullptr ? std::string() : std::string(text)); }

// Leaves complete at false, since only parse() sets it.
Version::Version(std::int16_t major, std::int16_t minor, std::int16_t revision, std::int16_t build)
    : parts{major, minor, revision, build} {}

// A minus sign is a separator like any other character, so "-5" reads as 5. "1.70000.3" stops at
// 70000 and ends as 1, 0, 0, 0.
void Version::parse(const std::string& text) {
  parts.clear();
  std::string digits;
  bool failed = false;
  auto flush = [&]() {
    if (digits.empty()) return;
    try {
      parts.push_back(toShort(digits));
    } catch (const boost::bad_lexical_cast&) {
      failed = true;
    }
    digits.clear();
  };
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
      continue;
    }
    flush();
    if (failed) break;
  }
  // A digit run at the very end has no separator behind it to flush it.
  if (!failed) flush();
  // Must be taken before the padding, after which four parts are present in any case.
  complete = parts.size() >= kPartCount;
  while (parts.size() < kPartCount) parts.push_back(0);
}

void Version::setMajor(int value) { parts[0] = static_cast<std::int16_t>(value); }
void Version::setMinor(int value) { parts[1] = static_cast<std::int16_t>(value); }
void Version::setRevision(int value) { parts[2] = static_cast<std::int16_t>(value); }
void Version::setBuild(int value) { parts[3] = static_cast<std::int16_t>(value); }

int Version::compare(const Version& other) const {
  for (std::size_t i = 0; i < kPartCount; ++i) {
    if (parts[i] < other.parts[i]) return -1;
    if (parts[i] > other.parts[i]) return 1;
  }
  return 0;
}

std::string Version::toString() const {
  if (parts[0] == 0 && parts[1] == 0 && parts[2] == 0 && parts[3] == 0) return std::string();
  std::ostringstream out;
  // Keeps a global locale with digit grouping from printing 2024 as "2,024".
  out.imbue(std::locale::classic());
  for (std::size_t i = 0; i < kPartCount; ++i) {
    if (i > 0) out << ", ";
    out << parts[i];
  }
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const Version& version) {
  return out << version.toString();
}

std::unique_ptr<Version> productVersion() { return std::make_unique<Version>("40, 1, 6, 0"); }

std::unique_ptr<Version> fileVersion() { return std::make_unique<Version>("2024, 40, 1, 6"); }

std::string requiredHostVersion() { return "39.2.0.0"; }

}  // namespace vemo::util
