/*
 * Checks the four-part version number: reading it from text, comparing, printing and setting it,
 * and the versions of the module itself. The parts are signed 16-bit numbers, and a version whose
 * parts are all zero prints as an empty text.
 */
#include "util/Version.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vemo::util {
namespace {

// Runs of digits are the parts and anything else separates them, so the minus in "-5" is no sign.
// 70000 does not fit into 16 bits and ends the reading, which leaves the later parts 0 as well.
// Leading zeros do not count as overflow, however many there are.
TEST(Version, ParsesDigitRuns) {
  struct Case {
    const char* text;
    std::int16_t a, b, c, d;
    bool complete;
    const char* printed;
  };
  const Case cases[] = {
      {"40, 1, 6, 0", 40, 1, 6, 0, true, "40, 1, 6, 0"},
      {"40.1.6.0", 40, 1, 6, 0, true, "40, 1, 6, 0"},
      {"Rev 40/1/6/0", 40, 1, 6, 0, true, "40, 1, 6, 0"},
      {"2024", 2024, 0, 0, 0, false, "2024, 0, 0, 0"},
      {"", 0, 0, 0, 0, false, ""},
      {"abc", 0, 0, 0, 0, false, ""},
      {"0, 0, 0, 0", 0, 0, 0, 0, true, ""},
      {"1, 2, 3, 4, 5", 1, 2, 3, 4, true, "1, 2, 3, 4"},
      {"1, 70000, 3, 4", 1, 0, 0, 0, false, "1, 0, 0, 0"},
      {"-5", 5, 0, 0, 0, false, "5, 0, 0, 0"},
      {"32767.0000000000000000001", 32767, 1, 0, 0, false, "32767, 1, 0, 0"},
  };
  for (const Case& c : cases) {
    const Version v(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(v.getMajor(), c.a);
    EXPECT_EQ(v.getMinor(), c.b);
    EXPECT_EQ(v.getRevision(), c.c);
    EXPECT_EQ(v.getBuild(), c.d);
    EXPECT_EQ(v.isComplete(), c.complete);
    EXPECT_EQ(v.toString(), c.printed);
  }
  EXPECT_EQ(Version(static_cast<const char*>(nullptr)).toString(), "");
  // Only reading four parts from text makes a version complete; passing four numbers does not.
  EXPECT_FALSE(Version(1, 2, 3, 4).isComplete());
  EXPECT_EQ(Version().toString(), "");
}

TEST(Version, ComparesSignedParts) {
  EXPECT_EQ(Version("40, 1, 6, 0"), Version("40.1.6.0"));
  EXPECT_LT(Version("39.2.0.0"), Version("40.1.6.0"));
  EXPECT_GT(Version("40.1.6.1"), Version("40.1.6.0"));
  EXPECT_EQ(Version("1, 2, 3, 4, 5").compare(Version("1.2.3.4.9")), 0);
  // 40000 - 65536 = -25536, so the wrapped version sorts below 1.
  const Version wrapped(static_cast<std::int16_t>(40000), 0, 0, 0);
  EXPECT_LT(wrapped, Version(1, 0, 0, 0));
  EXPECT_EQ(wrapped.toString(), "-25536, 0, 0, 0");
  EXPECT_TRUE(Version(1, 0, 0, 0) >= Version(1, 0, 0, 0));
  EXPECT_TRUE(Version(1, 0, 0, 0) <= Version(1, 0, 0, 1));
  EXPECT_TRUE(Version(1, 0, 0, 0) != Version(1, 0, 0, 1));
}

TEST(Version, SettersCutTo16Bits) {
  Version v;
  v.setMajor(2024);
  // Only the low 16 bits are kept: 65535 reads as -1, and 65543 leaves 7.
  v.setMinor(65535);
  v.setRevision(65536 + 7);
  v.setBuild(-1);
  EXPECT_EQ(v.toString(), "2024, -1, 7, -1");
  std::ostringstream out;
  out << v;
  EXPECT_EQ(out.str(), "2024, -1, 7, -1");
}

TEST(Version, ModuleVersions) {
  EXPECT_EQ(productVersion()->toString(), "40, 1, 6, 0");
  EXPECT_EQ(fileVersion()->toString(), "2024, 40, 1, 6");
  EXPECT_EQ(requiredHostVersion(), "39.2.0.0");
  EXPECT_LT(Version(requiredHostVersion()), *productVersion());
}

}  // namespace
}  // namespace vemo::util
