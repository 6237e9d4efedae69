#pragma once
// Doubles for the rule-context tests: configurable metadata queries shaped like the declaration
// (fields below "/Anmeldungssteuern"), a log, a result sink, payload data with display paths, a
// controller that exposes its active index set and a fixture holding both. The data model itself
// is the real one.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/MetaDoubles.h"
#include "common/RuntimeDoubles.h"
#include "engine/iface/Interfaces.h"
#include "engine/RuntimeDataModel.h"
#include "engine/ValidationLogger.h"
#include "formats/FormatDefinitionDatum.h"
#include "formats/FormatDefinitionZahl.h"
#include "formats/FormatParameter.h"
#include "engine/iface/ValidierungsModus.h"
#include "values/RuntimeController.h"

namespace ctl_test {

using namespace pellorrules_49_0;

using Meta = test_common::FakeMeta;
using Log = test_common::RecordingLogger;

using Finding = test_common::Finding;
using Sink = test_common::RecordingSink<>;

// Display paths as the stand-in host writes them: per level "/" name "[" index "]".
class Daten : public IDaten {
 public:
  std::string getWert(const IIdentifier&) override { return std::string(); }
  std::string getPfad(const IIdentifier& id) override {
    std::vector<std::string> steps;
    std::string step;
    for (char c : id.getName()) {
      if (c == '/') {
        if (!step.empty()) steps.push_back(step);
        step.clear();
      } else {
        step += c;
      }
    }
    if (!step.empty()) steps.push_back(step);
    std::string out;
    for (std::size_t i = 0; i < steps.size(); ++i)
      out += "/" + steps[i] + "[" + (i < id.getIndices().size() ? std::to_string(id.getIndices()[i]) : "?") + "]";
    return out;
  }
  IDatenIterator* iterator() override { return nullptr; }
};

class Controller : public RuntimeController {
 public:
  using RuntimeController::RuntimeController;
  std::vector<std::string> notEvaluated;
  void ruleNotEvaluated(const std::string& reason) override { notEvaluated.push_back(reason); }
  void setActiveIndexSet(const ActiveIndexSet& s) { activeIndexSet = s; }
};

// The name of a logic value, for readable expectations.
inline const char* logicValueName(LogicValue v) {
  switch (static_cast<int>(v)) {
    case 0: return "True";
    case 1: return "TrueEmpty";
    case 2: return "False";
    default: return "?";
  }
}

inline FormatParameterZahl numberParameter(bool sign) {
  return FormatParameterZahl{sign, true, true, -1, -1, -1, -1, -1, -1, -1, false, "", ""};
}

// The declaration's shape: DatenLieferant fields (three levels), Quivelbogen fields (four
// levels), a date field, a repeated breakdown field and a second root for the occurrence tests.
struct World {
  Meta meta;
  FormatDefinitionZahl unsignedNumber{numberParameter(false)};
  FormatDefinitionZahl signedNumber{numberParameter(true)};
  FormatDefinitionDatum date{"yyyyMMdd", false, FormatDefinitionDatum::BEKANNT};
  FormatDefinitionDatum dayOptional{"dd.MM", false, FormatDefinitionDatum::TAG_OPTIONAL};
  ValidierungsModus modus;
  Log log;
  ValidationLogger logger{log};
  Sink sink;
  Daten daten;
  std::unique_ptr<RuntimeDataModel> model;

  World() {
    meta.fieldPaths = {
        {"Strasse", "/Anmeldungssteuern/DatenLieferant/Strasse"},
        {"PLZ", "/Anmeldungssteuern/DatenLieferant/PLZ"},
        {"Kz42", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz42"},
        {"Kz43", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Kz43"},
        {"Datum", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Datum"},
        {"Tag", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Tag"},
        {"Zeile", "/Anmeldungssteuern/Steuerfall/Quivelbogen/Zeile"},
        {"Anderes", "/Zweitwurzel/Anderes"},
    };
    meta.containers = {"/Anmeldungssteuern", "/Anmeldungssteuern/DatenLieferant", "/Anmeldungssteuern/Steuerfall",
                       "/Anmeldungssteuern/Steuerfall/Quivelbogen", "/Zweitwurzel"};
    meta.formats = {{"Kz42", &unsignedNumber}, {"Kz43", &signedNumber}, {"Datum", &date}, {"Tag", &dayOptional},
                    {"Zeile", &unsignedNumber}};
    modus.referenzZeit = boost::posix_time::ptime(boost::gregorian::date(2024, 3, 15),
                                                  boost::posix_time::hours(14) + boost::posix_time::minutes(30));
    model = std::make_unique<RuntimeDataModel>(&meta, &modus, nullptr);
    model->setDaten(&daten);
  }

  void set(const std::string& name, std::vector<int> indices, const std::string& value) {
    model->setValue(RtInternalIdentifier(name, std::move(indices), -2), value, value);
  }
};

// A controller over a fresh World, as most controller tests start.
struct ControllerFixture : ::testing::Test {
  World w;
  Controller ctl{&w.sink, w.model.get(), &w.logger, &w.modus, &w.meta};
};

// A reference as the generated rules build it: usb -2 and index 1 on every level.
inline FieldReference fieldRef(const std::string& name, int levels) {
  FieldReferenceBuilder b;
  b.setName(name).setKind(1).setUsb(-2);
  for (int i = 0; i < levels; ++i) b.addIndex(1);
  return b.build();
}

// A repeatable reference over lines first..last of a four-level Quivelbogen field.
inline FieldReference lineRange(const std::string& name, int first, int last) {
  return FieldReferenceBuilder().setName(name).setKind(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(1)
      .addIndexRange(first, last).build();
}

inline IterationState quivelbogen() { return IterationState({-2, 1, 1, 1, 1}, ""); }
inline IterationState datenLieferant() { return IterationState({-2, 1, 1, 1}, ""); }

}  // namespace ctl_test
