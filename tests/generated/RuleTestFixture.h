/*
 * Runs the rule set in memory on a payload made by a test and keeps every finding and log line for
 * inspection. Pruefung holds the state: values are stored under path and indexes, start() gives
 * them to a new command, runs the formal check and builds the controller on the command's data,
 * and runAll() passes that controller to the one shared rule set. Values and mode have to be set
 * before start(), because the formal check reads them there. Formal and rule findings end up in
 * the same sink, formal ones first.
 */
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

#include "engine/IMetaDataValidierung.h"
#include "engine/Interfaces.h"
#include "engine/MainValidatorController.h"
#include "formats/CheckCommand.h"
#include "formats/ValidierungsModus.h"
#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"
#include "generated/Meta_vemo_tesk_2024.h"
#include "generated/R_vemo_tesk_2024.h"

namespace rule_test {

using namespace pellorrules_49_0;

class Id : public IIdentifier {
 public:
  Id(std::string name, std::vector<int> indices) : name_(std::move(name)), indices_(std::move(indices)) {}
  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return -2; }
  // Returns a new object through a raw pointer, so the caller has to delete it.
  IIdentifier* clone() const override { return new Id(*this); }

 private:
  std::string name_;
  std::vector<int> indices_;
};

// The payload: element path and indexes -> value, walked in that order.
class Daten : public IDaten {
 public:
  using Key = std::pair<std::string, std::vector<int>>;
  // Sorted by path and then by indexes, so the order in which a test sets its values has no
  // influence on the walk.
  std::map<Key, std::string> values;

  std::string getWert(const IIdentifier& id) override {
    // Path and the whole index vector must match. A missing entry gives an empty string, which
    // can't be told from a value stored as empty.
    auto it = values.find({id.getName(), id.getIndices()});
    return it == values.end() ? std::string() : it->second;
  }
  // Per level "/" + name + "[" + index + "]".
  std::string getPfad(const IIdentifier& id) override {
    std::string out;
    std::size_t level = 0;
    const std::string& name = id.getName();
    std::size_t pos = 0;
    // pos stands on the slash before the current step, so names must begin with "/".
    // "/Anmeldungssteuern/Steuerfall" with indexes {1, 2} becomes
    // "/Anmeldungssteuern[1]/Steuerfall[2]"; an empty name gives an empty path.
    while (pos < name.size()) {
      std::size_t next = name.find('/', pos + 1);
      if (next == std::string::npos) next = name.size();
      const std::string step = name.substr(pos + 1, next - pos - 1);
      // Levels without an index of their own are shown with 0.
      const int index = level < id.getIndices().size() ? id.getIndices()[level] : 0;
      out += "/" + step + "[" + std::to_string(index) + "]";
      ++level;
      pos = next;
    }
    return out;
  }
  // The caller owns the iterator. It refers to the map itself, so the payload must outlive it and
  // the current entry must not be erased during the walk.
  IDatenIterator* iterator() override { return new Iterator(values); }

 private:
  class Iterator : public IDatenIterator {
   public:
    // Syncs at once, so that the identifier of the first entry is available before any next().
    explicit Iterator(const std::map<Key, std::string>& v) : values_(v), it_(v.begin()) { sync(); }
    bool isValid() override { return it_ != values_.end(); }
    // Only allowed while isValid() is true, as a map iterator must not be moved past the end.
    void next() override {
      ++it_;
      sync();
    }
    // The reference lasts until the following next(), which replaces the identifier object.
    const IIdentifier& getIdentifier() override {
      if (!id_) throw std::runtime_error("iterator exhausted");
      return *id_;
    }
    std::string getWert() override { return it_ == values_.end() ? std::string() : it_->second; }

   private:
    void sync() {
      if (it_ != values_.end()) id_ = std::make_unique<Id>(it_->first.first, it_->first.second);
      else id_.reset();
    }
    const std::map<Key, std::string>& values_;
    std::map<Key, std::string>::const_iterator it_;
    std::unique_ptr<Id> id_;
  };
};

// rule holds the rule path, or "formalePruefung" for the formal check; id is the message id or the
// check's key, and field is the element path, not the unique name.
struct Finding {
  std::string kind, rule, id, field, text;
  std::vector<int> indices;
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
  // Counts errors only; hints and infos are left out.
  int getAnzahlFehler() override {
    int n = 0;
    for (const auto& f : findings) n += f.kind == "error" ? 1 : 0;
    return n;
  }
  // Message ids in order.
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.id);
    return out;
  }
  // Message ids of the findings whose rule path begins with the prefix, in order.
  std::vector<std::string> idsUnder(const std::string& rulePathPrefix) const {
    // A plain text prefix: without a closing slash, a context would also match longer names that
    // begin the same way, so callers add "/".
    std::vector<std::string> out;
    for (const auto& f : findings)
      if (f.rule.compare(0, rulePathPrefix.size(), rulePathPrefix) == 0) out.push_back(f.id);
    return out;
  }
  // Formal errors of the check, as "key field" texts.
  std::vector<std::string> formalErrors() const {
    // Selects by the rule name alone, whatever the kind of the finding.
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

 private:
  void add(const char* kind, const std::string& r, const std::string& m, const IIdentifier& id, const std::string& t) {
    // The values follow the member order of Finding. Most are strings, so a swap would compile and
    // mix up the columns.
    findings.push_back({kind, r, m, id.getName(), t, id.getIndices()});
  }
};

class Log : public ILogger {
 public:
  std::vector<std::string> lines;
  // Changes only the answer of isTraceEnabled(); trace() records its line either way.
  bool traceOn = true;
  void debug(const std::string& t) override { lines.push_back("D " + t); }
  void info(const std::string& t) override { lines.push_back("I " + t); }
  // The timing lines are recognised by this "T " prefix, so it can't change without the test
  // helper that cuts them.
  void trace(const std::string& t) override { lines.push_back("T " + t); }
  void warn(const std::string& t) override { lines.push_back("W " + t); }
  void error(const std::string& t) override { lines.push_back("E " + t); }
  void fatal(const std::string& t) override { lines.push_back("F " + t); }
  bool isDebugEnabled() override { return true; }
  bool isInfoEnabled() override { return true; }
  bool isTraceEnabled() override { return traceOn; }
  bool isWarnEnabled() override { return true; }
  bool isErrorEnabled() override { return true; }
  bool isFatalEnabled() override { return true; }
};

// Throws on an unknown name, so that a misspelled field stops the test instead of leaving the
// payload silently incomplete.
inline const vemo_tesk_2024::FeldMetaEintrag& feld(const std::string& uniqueName) {
  for (std::size_t i = 0; i < vemo_tesk_2024::kFeldAnzahl; ++i) {
    if (uniqueName == vemo_tesk_2024::kFeldMetaTabelle[i].uniqueName) return vemo_tesk_2024::kFeldMetaTabelle[i];
  }
  throw std::invalid_argument("no field " + uniqueName);
}

// Built on first use and then shared by all tests of the program, so pointers to it stay valid for
// every checker.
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
  // Command and controller are declared after payload, sink and log because members are destroyed
  // in reverse order: the controller goes first, then the command, then the objects they were
  // given.
  std::unique_ptr<CheckCommand> command;
  std::unique_ptr<MainValidatorController> controller;

  Pruefung() {
    modus.regelArt = ValidierungsModus::REGELART_ALLE;
    // A fixed reference time keeps rules that look at the date independent of the day on which the
    // tests run.
    modus.referenzZeit = boost::posix_time::ptime(boost::gregorian::date(2024, 5, 15));
  }

  // A field's value at the first occurrence of every level.
  Pruefung& set(const std::string& uniqueName, const std::string& value) {
    const std::string path = feld(uniqueName).xpath;
    std::size_t levels = 0;
    // One index per slash: "/Anmeldungssteuern/Steuerfall/Berater/Name" has four and is stored
    // under {1, 1, 1, 1}. Setting a field again overwrites its value.
    for (char c : path) levels += c == '/' ? 1 : 0;
    daten.values[{path, std::vector<int>(levels, 1)}] = value;
    return *this;
  }
  // Removes the field at all indexes, not just at the first occurrence. erase() returns the next
  // entry, so the iterator advances by itself only when nothing was removed.
  Pruefung& erase(const std::string& uniqueName) {
    const std::string path = feld(uniqueName).xpath;
    for (auto it = daten.values.begin(); it != daten.values.end();) {
      if (it->first.first == path) it = daten.values.erase(it);
      else ++it;
    }
    return *this;
  }

  // A complete declaration that draws no finding.
  Pruefung& valid() {
    set("Erstellungsdatum", "20240115");
    set("Name_0", "Lieferant GmbH").set("Strasse", "Hauptstr. 1").set("PLZ_0", "10115").set("Ort_0", "Berlin");
    set("Jahr", "2024").set("Zeitraum", "01").set("Steuernummer", "2893081508152").set("Kz09", "74931");
    set("Kz42", "100.00").set("Kz42_lfdJahr", "100.00").set("Kz48", "100.00").set("Kz49", "5.50");
    set("Kz49_lfdJahr", "5.50").set("Kz83", "105.50").set("Kz86", "3");
    // The amounts fit together: Kz48 with 100.00 and Kz49 with 5.50 add up to 105.50 in Kz83, and
    // each lfdJahr value equals its total. A test that changes one amount should look at its
    // partners.
    return *this;
  }

  // The payload must be attached before the formal check, and the controller comes last because it
  // works on the command's data. A second call replaces both objects, so a reference returned
  // earlier is no longer valid.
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
    // Calls start() itself. The sink is not cleared, so a second run on the same object adds its
    // findings to those of the first.
    start();
    ruleSet().runAll(*controller, command->getModus());
    return sink;
  }
};

}  // namespace rule_test
