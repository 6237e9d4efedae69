/*
 * Provides a small but complete environment for running a rule context without a host application.
 * World owns the metadata, formats, log, sink and payload and passes addresses of them to the data
 * model; a Controller is then built over the same objects. Tests enter values through World::set
 * or the model and read outcomes from returned values, Log::lines, Sink::findings or
 * Controller::notEvaluated. Since the parts are linked by address, a World must stay in place and
 * outlive its controllers. The public maps and flags may be changed between queries, because the
 * lookups read them on each call.
 */
#pragma once
// Doubles for the rule-context tests: configurable metadata queries shaped like the declaration
// (fields below "/Anmeldungssteuern"), a log, a result sink, payload data with display paths, and
// a controller that exposes its active index set. The data model itself is the real one.

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/IMetaDataValidierung.h"
#include "engine/Interfaces.h"
#include "engine/RuntimeDataModel.h"
#include "engine/ValidationLogger.h"
#include "formats/FormatDefinitionDatum.h"
#include "formats/FormatDefinitionZahl.h"
#include "formats/FormatParameter.h"
#include "formats/ValidierungsModus.h"
#include "values/RuntimeController.h"

namespace ctl_test {

using namespace pellorrules_49_0;

// Lookups that find nothing behave in different ways: path and name queries throw, index limits
// give an empty list, a format gives nullptr, and the numeric limits give -2 or 0. A test that
// depends on a limit has to enter it in the matching map first.
class Meta : public IMetaDataValidierung {
 public:
  // Maps the short field name to its full path, for instance Kz42 to the path ending in
  // /Quivelbogen/Kz42. Names are unique because they are the keys.
  std::map<std::string, std::string> fieldPaths;
  // Holds full paths, so a group is not found by its last step alone.
  std::set<std::string> containers;
  std::map<std::string, std::vector<long>> maxIndicesFeld;
  std::map<std::string, std::vector<long>> maxIndicesContainer;
  // The pointers are not owned, so the formats must live at least as long as this object.
  std::map<std::string, IFormatDefinition*> formats;
  std::map<std::string, int> maxZeile;
  std::map<std::string, int> maxUsb;
  bool nichtA12DV = false;
  // Agrees with the year 2024 returned by getJahr and getVZ. The three are independent values and
  // have to be changed together.
  boost::posix_time::ptime vz{boost::gregorian::date(2024, 1, 1)};

  void setErlaubteZeichen(const ErlaubteZeichen& z) override { zeichen_ = z; }
  const ErlaubteZeichen& getErlaubteZeichen() const override { return zeichen_; }
  const std::vector<std::string>& getUsbIndexFeldNamen() const override { return usbNames_; }
  const boost::posix_time::ptime& getVeranlagungszeitraum() const override { return vz; }
  const std::string& getAnwendung() const override { return anwendung_; }
  const std::string& getDatenart() const override { return datenart_; }
  bool isVZbasiert() const override { return true; }
  const std::string& getVZ() const override { return vzText_; }
  const std::string& getAppVersion() const override { return appVersion_; }
  const std::string& getVersion() const override { return vzText_; }
  char getDezimaltrenner() const override { return ','; }
  int getJahr() const override { return 2024; }
  // Tries field names first and container paths second; a container path is returned as itself.
  // The result refers to an element inside the map or set and stays valid until that entry is
  // removed.
  const std::string& getPfadName(const std::string& name) const override {
    auto it = fieldPaths.find(name);
    if (it != fieldPaths.end()) return it->second;
    auto c = containers.find(name);
    if (c != containers.end()) return *c;
    throw std::invalid_argument("Container <" + name + "> in Regelmenge nicht definiert");
  }
  const std::string& getUniqueName(const std::string& text) const override {
    // Paths are not keys, so the map is searched from start to end. Binding by reference matters
    // here: the returned name is the stored key, whereas a copy would be gone after the return.
    for (const auto& [name, path] : fieldPaths)
      if (name == text || path == text) return name;
    auto c = containers.find(text);
    if (c != containers.end()) return *c;
    throw std::invalid_argument("Feld <" + text + "> in Regelmenge nicht definiert");
  }
  // Accepts the short name as well as the full path, unlike isContainer, which knows paths only,
  // and isFeldEindeutig, which knows names only.
  bool isFeld(const std::string& t) const override {
    for (const auto& [name, path] : fieldPaths)
      if (name == t || path == t) return true;
    return false;
  }
  bool isContainer(const std::string& p) const override { return containers.count(p) != 0; }
  // Ignores its argument, which may therefore be null.
  const std::vector<long>& getMaxIndices(const IMetaEntity*) const override { return empty_; }
  const std::vector<long>& getMaxIndicesFeld(const std::string& name) const override {
    auto it = maxIndicesFeld.find(name);
    // The fallback has to be a member, because the method returns a reference and a temporary
    // would not survive the call.
    return it == maxIndicesFeld.end() ? empty_ : it->second;
  }
  const std::vector<long>& getMaxIndicesContainer(const std::string& path) const override {
    auto it = maxIndicesContainer.find(path);
    return it == maxIndicesContainer.end() ? empty_ : it->second;
  }
  int getInterneFeldnummer(const std::string&) const override { return 0; }
  bool isFeldEindeutig(const std::string& name) const override { return fieldPaths.count(name) != 0; }
  bool isNichtA12DV() const override { return nichtA12DV; }
  // The null result goes together with the two methods below, which deny that index fields exist.
  const std::vector<const IMetaFeld*>* getIndexFields(const std::string&) const override { return nullptr; }
  bool isIndexField(const std::string&) const override { return false; }
  bool hasIndexFields() const override { return false; }
  bool isExplicitlyMandatory(const std::string&) const override { return false; }
  // Throws for every name, even one listed in fieldPaths, so code reaching this call does not get
  // past it unless it handles the exception.
  const IMetaFeld* getMetaFeld(const std::string& t) const override {
    throw std::invalid_argument("The set of fields does not contain <" + t + ">.");
  }
  std::set<std::string> getElementNamen(const std::string&) const override { return {}; }
  std::set<std::string> getContainerPfade(const std::string&) const override { return {}; }
  std::set<std::string> getFeldNamen(const std::string&) const override { return {}; }
  int getMaxUSB(const std::string& name) const override {
    auto it = maxUsb.find(name);
    // The default -2 is the same usb that fieldRef and World::set use. Tests with numbered usb
    // blocks have to enter a higher limit.
    return it == maxUsb.end() ? -2 : it->second;
  }
  IFormatDefinition* getFormatDefinition(const std::string& name) const override {
    auto it = formats.find(name);
    return it == formats.end() ? nullptr : it->second;
  }
  int getMaxZeile(const std::string& name) const override {
    auto it = maxZeile.find(name);
    return it == maxZeile.end() ? 0 : it->second;
  }

 private:
  ErlaubteZeichen zeichen_;
  std::vector<std::string> usbNames_;
  std::string anwendung_ = "Tesk-App", datenart_ = "Tesk", vzText_ = "2024", appVersion_ = "40.1";
  std::vector<long> empty_;
};

// Stores each message with a letter for its level, so a test can check level and text in one
// string. The switches only answer the enabled queries: a message that is sent is recorded even
// when its level is reported as off.
class Log : public ILogger {
 public:
  std::vector<std::string> lines;
  bool enabled = true;
  // Separate from the common switch and off at first, so a test of trace output has to turn it on
  // itself.
  bool traceOn = false;
  void debug(const std::string& t) override { lines.push_back("D " + t); }
  void info(const std::string& t) override { lines.push_back("I " + t); }
  void trace(const std::string& t) override { lines.push_back("T " + t); }
  void warn(const std::string& t) override { lines.push_back("W " + t); }
  void error(const std::string& t) override { lines.push_back("E " + t); }
  void fatal(const std::string& t) override { lines.push_back("F " + t); }
  bool isDebugEnabled() override { return enabled; }
  bool isInfoEnabled() override { return enabled; }
  bool isTraceEnabled() override { return traceOn; }
  bool isWarnEnabled() override { return enabled; }
  bool isErrorEnabled() override { return enabled; }
  bool isFatalEnabled() override { return enabled; }
};

// Copies the name, indexes and usb out of the identifier, so an entry remains usable after the
// identifier is gone.
struct Finding {
  std::string kind, rule, id, name, text;
  std::vector<int> indices;
  int usb;
};

class Sink : public IErgebnis {
 public:
  std::vector<Finding> findings;
  void addInfo(const std::string& r, const std::string& m, const IIdentifier& id, const std::string& t) override {
    add("info", r, m, id, t);
  }
  void addHinweis(const std::string& r, const std::string& m, const IIdentifier& id, const std::string& t) override {
    add("hint", r, m, id, t);
  }
  void addFehler(const std::string& r, const std::string& m, const IIdentifier& id, const std::string& t) override {
    add("error", r, m, id, t);
  }
  int getAnzahlFehler() override {
    int n = 0;
    // The comparison counts as 1 or 0, so one hint and two errors give 2. The number is recomputed
    // on each call and follows direct changes to the list.
    for (const auto& f : findings) n += f.kind == "error";
    return n;
  }

 private:
  void add(const char* kind, const std::string& r, const std::string& m, const IIdentifier& id, const std::string& t) {
    // The values are assigned by position and must keep the order of the members of Finding.
    findings.push_back({kind, r, m, id.getName(), t, id.getIndices(), id.getUsb()});
  }
};

// Display paths as the stand-in host writes them: per level "/" name "[" index "]".
class Daten : public IDaten {
 public:
  // Gives an empty text for every identifier; tests put their values into the model instead.
  std::string getWert(const IIdentifier&) override { return std::string(); }
  // Splits the name at the slashes and pairs step i with index i. The name
  // /Anmeldungssteuern/DatenLieferant with indexes {1, 2} becomes
  // /Anmeldungssteuern[1]/DatenLieferant[2], while a bare Kz42 with {1, 1, 1, 1} becomes /Kz42[1],
  // since indexes beyond the last step are ignored.
  std::string getPfad(const IIdentifier& id) override {
    std::vector<std::string> steps;
    std::string step;
    for (char c : id.getName()) {
      if (c == '/') {
        // The leading slash ends an empty step, which must not take up an index.
        if (!step.empty()) steps.push_back(step);
        step.clear();
      } else {
        step += c;
      }
    }
    // The last step has no slash after it and would be lost without this line.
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
  // Collects the reasons in call order, so a test can also assert that no rule was skipped.
  void ruleNotEvaluated(const std::string& reason) override { notEvaluated.push_back(reason); }
  // Replaces the whole set, so flags from an earlier call do not remain.
  void setActiveIndexSet(const ActiveIndexSet& s) { activeIndexSet = s; }
};

inline FormatParameterZahl numberParameter(bool sign) {
  // The arguments are positional and only the sign differs between the two number formats of
  // World.
  return FormatParameterZahl{sign, true, true, -1, -1, -1, -1, -1, -1, -1, false, "", ""};
}

// The declaration's shape: DatenLieferant fields (three levels), Quivelbogen fields (four
// levels), a date field, a repeated breakdown field and a second root for the occurrence tests.
struct World {
  // The order of the members matters. They are destroyed in reverse, so the model, declared last,
  // goes before the metadata, mode and payload it was given, and the logger goes before its log.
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
    // Nothing is derived from the field paths, so a field below a new group needs entries in both
    // collections.
    meta.containers = {"/Anmeldungssteuern", "/Anmeldungssteuern/DatenLieferant", "/Anmeldungssteuern/Steuerfall",
                       "/Anmeldungssteuern/Steuerfall/Quivelbogen", "/Zweitwurzel"};
    // Strasse, PLZ and Anderes have no format and yield nullptr. The addresses point to members of
    // this World, so moving it would leave them referring to the old object.
    meta.formats = {{"Kz42", &unsignedNumber}, {"Kz43", &signedNumber}, {"Datum", &date}, {"Tag", &dayOptional},
                    {"Zeile", &unsignedNumber}};
    // A fixed time, 14:30 on 15 March 2024, keeps results independent of the day the tests run.
    modus.referenzZeit = boost::posix_time::ptime(boost::gregorian::date(2024, 3, 15),
                                                  boost::posix_time::hours(14) + boost::posix_time::minutes(30));
    // Built only after the metadata and the reference time are filled in, so the model never sees
    // them half prepared.
    model = std::make_unique<RuntimeDataModel>(&meta, &modus, nullptr);
    model->setDaten(&daten);
  }

  // The number of indexes must match the depth of the field: four for Kz42, three for Strasse, two
  // for Anderes. The text is passed for both value arguments, and the usb is fixed at -2; other
  // usb numbers need a direct call to the model.
  void set(const std::string& name, std::vector<int> indices, const std::string& value) {
    model->setValue(RtInternalIdentifier(name, std::move(indices), -2), value, value);
  }
};

// A reference as the generated rules build it: usb -2 and index 1 on every level.
inline FieldReference fieldRef(const std::string& name, int levels) {
  FieldReferenceBuilder b;
  b.setName(name).setKind(1).setUsb(-2);
  // Adds one index per step of the field path, so fieldRef("Strasse", 3) stands for {1, 1, 1}.
  for (int i = 0; i < levels; ++i) b.addIndex(1);
  return b.build();
}

// A repeatable reference over lines first..last of a four-level Quivelbogen field.
inline FieldReference lineRange(const std::string& name, int first, int last) {
  return FieldReferenceBuilder().setName(name).setKind(1).setUsb(-2).addIndex(1).addIndex(1).addIndex(1)
      .addIndexRange(first, last).build();
}

// The usb comes first, so a state has one entry more than the field has levels: five here for
// four-level fields, and four below for three-level fields.
inline IterationState quivelbogen() { return IterationState({-2, 1, 1, 1, 1}, ""); }
inline IterationState datenLieferant() { return IterationState({-2, 1, 1, 1}, ""); }

}  // namespace ctl_test
