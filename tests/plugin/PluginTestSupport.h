#pragma once
// Shared pieces of the plug-in tests: the stand-in host's facilities reset around each test, a
// host context that counts its deletions, and a validator answering from a table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "HostFacilities.h"
#include "PluginHost.h"
#include "engine/iface/Interfaces.h"

namespace plugin_test {

// Every facility on, nothing kept, the logger keeping every level.
class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tesk::host::resetFacilities();
    tesk::host::pluginLog().setThreshold(0);
  }
  void TearDown() override { tesk::host::resetFacilities(); }

  static std::vector<std::pair<int32_t, std::string>> logLines() { return tesk::host::pluginLog().lines(); }
  static bool logged(int32_t level, const std::string& text) {
    for (const auto& line : logLines())
      if (line.first == level && line.second == text) return true;
    return false;
  }
};

class TableValidator : public pellorrules_49_0::IKqValidator {
 public:
  std::map<std::string, boost::any> info;

  void checkAll(pellorrules_49_0::IDaten&, const pellorrules_49_0::ApplikationsBedingungen&,
                pellorrules_49_0::IErgebnis&, const pellorrules_49_0::ValidierungsModus&,
                pellorrules_49_0::ILogger&) override {}
  void check(pellorrules_49_0::IDaten&, const pellorrules_49_0::IdentifierSelection&,
             const pellorrules_49_0::ApplikationsBedingungen&, pellorrules_49_0::IErgebnis&,
             const pellorrules_49_0::ValidierungsModus&, pellorrules_49_0::ILogger&) override {}
  pellorrules_49_0::IMetaDatenartVZApp* getMeta() override { return nullptr; }
  boost::any getInfo(const std::string& key) override {
    auto it = info.find(key);
    return it == info.end() ? boost::any() : it->second;
  }
};

}  // namespace plugin_test
