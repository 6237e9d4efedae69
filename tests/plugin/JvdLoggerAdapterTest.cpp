#include "plugin/JvdLoggerAdapter.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "HostFacilities.h"
#include "PluginHost.h"

namespace {

using Lines = std::vector<std::pair<int32_t, std::string>>;

class JvdLoggerAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override { tesk::host::resetFacilities(); }
  void TearDown() override { tesk::host::resetFacilities(); }
  tesk::host::HostKontext host;
};

TEST_F(JvdLoggerAdapterTest, EveryLineWithPrefixAndLevel) {
  vemo::jvd2::JvdLoggerAdapter log(&host);
  log.debug("d");
  log.info("i");
  log.trace("t");
  log.warn("w");
  log.error("e");
  log.fatal("f");
  EXPECT_EQ(tesk::host::pluginLog().lines(),
            (Lines{{1, "JVD  d"}, {1, "JVD  i"}, {0, "JVD  t"}, {3, "JVD  w"}, {4, "JVD  e"}, {4, "JVD  f"}}));
  EXPECT_TRUE(log.isInfoEnabled() && log.isWarnEnabled() && log.isErrorEnabled() && log.isFatalEnabled());
}

TEST_F(JvdLoggerAdapterTest, DebugAndTraceFollowTheHostSetting) {
  const std::string key = vemo::jvd2::JvdLoggerAdapter::kDebugSchalter;
  EXPECT_NE(key, "jvd.loglevel.debug");  // the key is not kept as plain text
  struct Case {
    const char* setting;  // null: not set
    bool settingsFacility;
    bool enabled;
  };
  const Case cases[] = {{nullptr, true, false}, {"true", true, true}, {"false", true, false}, {"true", false, false}};
  for (const Case& c : cases) {
    tesk::host::resetFacilities();
    if (c.setting != nullptr) tesk::host::setSetting(key, c.setting);
    tesk::host::setFacilityEnabled(vemo::plugin2::iface::kFacilitySettings, c.settingsFacility);
    vemo::jvd2::JvdLoggerAdapter log(&host);
    EXPECT_EQ(log.isDebugEnabled(), c.enabled) << (c.setting ? c.setting : "-") << c.settingsFacility;
    EXPECT_EQ(log.isTraceEnabled(), c.enabled);
  }
  // Without a host context the host hands out no settings object.
  tesk::host::resetFacilities();
  tesk::host::setSetting(key, "true");
  EXPECT_FALSE(vemo::jvd2::JvdLoggerAdapter(nullptr).isDebugEnabled());
}

}  // namespace

namespace {

// The runtime asks for the switch before nearly every rule: one adapter serves one check and
// reads the host's switch once; the next check reads it anew.
TEST_F(JvdLoggerAdapterTest, TheSwitchIsReadOncePerCheck) {
  const std::string key = vemo::jvd2::JvdLoggerAdapter::kDebugSchalter;
  tesk::host::setSetting(key, "true");
  vemo::jvd2::JvdLoggerAdapter log(&host);
  EXPECT_TRUE(log.isTraceEnabled());
  tesk::host::setSetting(key, "false");
  EXPECT_TRUE(log.isDebugEnabled());
  EXPECT_TRUE(log.isTraceEnabled());
  EXPECT_FALSE(vemo::jvd2::JvdLoggerAdapter(&host).isDebugEnabled());
}

}  // namespace

namespace {

// An adapter kept for the next check reads the host's switch anew once that check begins.
TEST_F(JvdLoggerAdapterTest, TheNextCheckOfAKeptAdapterReadsTheSwitchAnew) {
  const std::string key = vemo::jvd2::JvdLoggerAdapter::kDebugSchalter;
  tesk::host::setSetting(key, "true");
  vemo::jvd2::JvdLoggerAdapter log(&host);
  EXPECT_TRUE(log.isDebugEnabled());
  tesk::host::setSetting(key, "false");
  EXPECT_TRUE(log.isDebugEnabled());
  log.beginCheck();
  EXPECT_FALSE(log.isDebugEnabled());
  EXPECT_FALSE(log.isTraceEnabled());
}

}  // namespace
