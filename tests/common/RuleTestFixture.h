#pragma once
// A small run of the declaration's rules on the real metadata: payload values by field name
// (the field-meta table gives each field's path), the formal check filling the run data, and a
// rule context over it. Findings are recorded in order.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "common/RuntimeDoubles.h"
#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/Interfaces.h"
#include "engine/MainValidatorController.h"
#include "formats/CheckCommand.h"
#include "engine/iface/ValidierungsModus.h"
#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"
#include "generated/Meta_vemo_tesk_2024.h"
#include "generated/R_vemo_tesk_2024.h"
#include "common/ValidationRunFixture.h"

namespace rule_test {

using namespace pellorrules_49_0;

// The payload of the whole-payload checks; the rule runs use it at usb -2 only.
using Daten = run_test::Payload;
using Id = test_common::TestIdentifier;

// The rule tests name the field member "field".
struct Finding {
  std::string kind, rule, id, field, text;
  std::vector<int> indices;
  int usb;
};

class Sink : public test_common::RecordingSink<Finding> {
 public:
  // Message ids in order.
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.id);
    return out;
  }
  // Message ids of the findings whose rule path begins with the prefix, in order.
  std::vector<std::string> idsUnder(const std::string& rulePathPrefix) const {
    std::vector<std::string> out;
    for (const auto& f : findings)
      if (f.rule.compare(0, rulePathPrefix.size(), rulePathPrefix) == 0) out.push_back(f.id);
    return out;
  }
  // Formal errors of the check, as "key field" texts.
  std::vector<std::string> formalErrors() const {
    std::vector<std::string> out;
    for (const auto& f : findings)
      if (f.rule == "formalePruefung") out.push_back(f.id + " " + f.field);
    return out;
  }
  bool has(const std::string& id) const {
    for (const auto& f : findings)
      if (f.id == id) return true;
    return false;
  }
  int count(const std::string& id) const {
    int n = 0;
    for (const auto& f : findings) n += f.id == id ? 1 : 0;
    return n;
  }
};

// Trace on from the start: the rule tests read the rule timing lines.
class Log : public test_common::RecordingLogger {
 public:
  Log() { traceOn = true; }
};

inline vemo_tesk_2024::R_vemo_tesk_2024& ruleSet() {
  static vemo_tesk_2024::R_vemo_tesk_2024 r(&vemo_tesk_2024::Meta_vemo_tesk_2024::instance());
  return r;
}

// One payload and its run: set values by unique field name, then start() runs the formal check
// and builds the rule context.
struct Pruefung {
  Daten daten;
  Sink sink;
  Log log;
  ValidierungsModus modus;
  IMetaDataValidierung* md = vemo_tesk_2024::Meta_vemo_tesk_2024::instance().getMetaDataValidierung();
  std::unique_ptr<CheckCommand> command;
  std::unique_ptr<MainValidatorController> controller;

  Pruefung() {
    modus.regelArt = ValidierungsModus::REGELART_ALLE;
    modus.referenzZeit = boost::posix_time::ptime(boost::gregorian::date(2024, 5, 15));
  }

  // A field's value at the first occurrence of every level.
  Pruefung& set(const std::string& uniqueName, const std::string& value) {
    daten.set(uniqueName, value);
    return *this;
  }
  Pruefung& erase(const std::string& uniqueName) {
    daten.erase(uniqueName);
    return *this;
  }

  // A complete declaration that draws no finding.
  Pruefung& valid() {
    daten.valid();
    return *this;
  }

  MainValidatorController& start() {
    command = std::make_unique<CheckCommand>(nullptr, modus, md, log);
    command->getDaten().setDaten(&daten);
    command->formalCheck(nullptr, sink);
    controller = std::make_unique<MainValidatorController>(sink, command->getDaten(), command->getLogger(),
                                                           command->getModus(), *md, *command);
    return *controller;
  }

  // The full run of the rule set in the mode's rule kind.
  Sink& runAll() {
    start();
    ruleSet().runAll(*controller, command->getModus());
    return sink;
  }
};

}  // namespace rule_test
