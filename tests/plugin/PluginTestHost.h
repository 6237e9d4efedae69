#pragma once
// The stand-in host as the plug-in tests meet it: its facilities reset for every test, its log
// at the lowest threshold, and small builders of payload blocks and requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostAnfrage.h"
#include "HostDefdaten.h"
#include "HostErgebnisSenke.h"
#include "HostFacilities.h"
#include "PluginHost.h"
#include "plugin/DataProcessingService.h"
#include "plugin/JVDDaten.h"

namespace plugin_test {

using vemo::jvd2::JVDDaten;
using vemo::jvd2::JVDIdentifier;
using vemo::jvd2::JVDNutzdatenListe;

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::tesk::host::resetFacilities();
    ::tesk::host::pluginLog().setThreshold(0);
    ::tesk::host::pluginLog().clear();
  }
  void TearDown() override { ::tesk::host::resetFacilities(); }

  // The texts of the log lines at that level, in order.
  static std::vector<std::string> logAt(int32_t level) {
    std::vector<std::string> texts;
    for (const auto& [l, text] : ::tesk::host::pluginLog().lines())
      if (l == level) texts.push_back(text);
    return texts;
  }
  static bool logged(const std::string& text) {
    for (const auto& line : ::tesk::host::pluginLog().lines())
      if (line.second == text) return true;
    return false;
  }
  // A request holding the blocks as its payload list.
  static std::unique_ptr<::tesk::host::HostVerarbeitungsanfrage> requestWith(std::vector<std::unique_ptr<JVDDaten>> blocks) {
    auto request = std::make_unique<::tesk::host::HostVerarbeitungsanfrage>("<Pellor/>");
    auto liste = std::make_unique<JVDNutzdatenListe>();
    for (auto& b : blocks) liste->append(std::move(b));
    request->setNutzdaten(liste.release());
    return request;
  }
  static std::unique_ptr<JVDDaten> block(const std::string& ticket, const std::string& kind = "F",
                                         const std::string& receiver = "9181") {
    auto b = std::make_unique<JVDDaten>("/Pellor[1]/DatenTeil[1]/Nutzdatenblock[1]/Nutzdaten[1]");
    b->setNutzdatenTicket(ticket);
    b->setEmpfaengerId(kind);
    b->setEmpfaenger(receiver);
    b->setHeaderVersion("11");
    b->setNutzdatenVersion("2024");
    return b;
  }
  static JVDIdentifier field(const std::string& path) { return JVDIdentifier(path, true); }

  ::tesk::host::HostDefdaten defdaten_;
  ::tesk::host::HostErgebnisSenke sink_;
  vemo::jvd2::processingContext context_{nullptr, &defdaten_};
};

}  // namespace plugin_test
