#pragma once
// A four-part version such as "40, 1, 6, 0": parts are signed 16-bit numbers, compared part by
// part and printed joined by ", " (the empty text when all four are 0).
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vemo::util {

class Version {
 public:
  Version();
  // Reads the digit runs of the text; any other character separates numbers. A run beyond the
  // 16-bit range ends the reading (the numbers before it stay). Never throws a conversion error.
  explicit Version(const std::string& text);
  explicit Version(const char* text);  // null reads as the empty text
  Version(std::int16_t major, std::int16_t minor, std::int16_t revision, std::int16_t build);
  virtual ~Version() = default;

  Version(const Version&) = default;
  Version& operator=(const Version&) = default;

  // Each setter cuts its argument to 16 bits.
  void setMajor(int value);
  void setMinor(int value);
  void setRevision(int value);
  void setBuild(int value);

  std::int16_t getMajor() const { return parts[0]; }
  std::int16_t getMinor() const { return parts[1]; }
  std::int16_t getRevision() const { return parts[2]; }
  std::int16_t getBuild() const { return parts[3]; }
  // True when the text that built the version held at least four numbers.
  bool isComplete() const { return complete; }

  int compare(const Version& other) const;  // -1, 0 or 1
  std::string toString() const;

  bool operator==(const Version& other) const { return compare(other) == 0; }
  bool operator!=(const Version& other) const { return compare(other) != 0; }
  bool operator<(const Version& other) const { return compare(other) < 0; }
  bool operator<=(const Version& other) const { return compare(other) <= 0; }
  bool operator>(const Version& other) const { return compare(other) > 0; }
  bool operator>=(const Version& other) const { return compare(other) >= 0; }

 private:
  void parse(const std::string& text);

  bool complete = false;
  std::vector<std::int16_t> parts;  // at least four entries
};

std::ostream& operator<<(std::ostream& out, const Version& version);

// This module's product version "40, 1, 6, 0" and file version "2024, 40, 1, 6".
std::unique_ptr<Version> productVersion();
std::unique_ptr<Version> fileVersion();
// The lowest host version this module requires.
std::string requiredHostVersion();

}  // namespace vemo::util
