#pragma once
// Doubles for the checks of whole payloads on the real declaration metadata: a payload keyed by
// element path, indexes and usb (display paths per level "/" name "[" index "]"), a result sink
// that records findings in order and counts how often its error count is asked, a log with
// switchable levels, and a rule set that only records how it was called.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "common/RuntimeDoubles.h"
#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/Interfaces.h"
#include "engine/RtInternalIdentifier.h"
#include "engine/iface/ValidierungsModus.h"
#include "generated/FeldMetaTabelle_vemo_tesk_2024.h"
#include "generated/Meta_vemo_tesk_2024.h"

namespace run_test {

using namespace pellorrules_49_0;

using Id = test_common::TestIdentifier;

inline std::string xpath(const std::string& uniqueName) {
  for (std::size_t i = 0; i < vemo_tesk_2024::kFeldAnzahl; ++i)
    if (uniqueName == vemo_tesk_2024::kFeldMetaTabelle[i].uniqueName) return vemo_tesk_2024::kFeldMetaTabelle[i].xpath;
  throw std::invalid_argument("no field " + uniqueName);
}

inline std::size_t levels(const std::string& path) {
  std::size_t n = 0;
  for (char c : path) n += c == '/' ? 1 : 0;
  return n;
}

class Payload : public IDaten {
 public:
  using Key = std::tuple<std::string, std::vector<int>, int>;
  std::map<Key, std::string> values;

  // A value by element path, indexes and usb.
  Payload& put(const std::string& path, std::vector<int> indices, const std::string& value, int usb = -2) {
    values[{path, std::move(indices), usb}] = value;
    return *this;
  }
  // A field's value by unique name at the first occurrence of every level.
  Payload& set(const std::string& uniqueName, const std::string& value) {
    const std::string path = xpath(uniqueName);
    return put(path, std::vector<int>(levels(path), 1), value);
  }
  Payload& erase(const std::string& uniqueName) {
    const std::string path = xpath(uniqueName);
    for (auto it = values.begin(); it != values.end();) {
      if (std::get<0>(it->first) == path) it = values.erase(it);
      else ++it;
    }
    return *this;
  }
  // A complete declaration of 2024 that draws no finding.
  Payload& valid() {
    set("Erstellungsdatum", "20240115");
    set("Name_0", "Lieferant GmbH").set("Strasse", "Hauptstr. 1").set("PLZ_0", "10115").set("Ort_0", "Berlin");
    set("Jahr", "2024").set("Zeitraum", "01").set("Steuernummer", "2893081508152").set("Kz09", "74931");
    set("Kz42", "100.00").set("Kz42_lfdJahr", "100.00").set("Kz48", "100.00").set("Kz49", "5.50");
    set("Kz49_lfdJahr", "5.50").set("Kz83", "105.50").set("Kz86", "3");
    return *this;
  }

  std::string getWert(const IIdentifier& id) override {
    auto it = values.find({id.getName(), id.getIndices(), id.getUsb()});
    return it == values.end() ? std::string() : it->second;
  }
  std::string getPfad(const IIdentifier& id) override {
    std::string out;
    std::size_t level = 0;
    const std::string& name = id.getName();
    std::size_t pos = 0;
    while (pos < name.size()) {
      std::size_t next = name.find('/', pos + 1);
      if (next == std::string::npos) next = name.size();
      const int index = level < id.getIndices().size() ? id.getIndices()[level] : 0;
      out += "/" + name.substr(pos + 1, next - pos - 1) + "[" + std::to_string(index) + "]";
      ++level;
      pos = next;
    }
    return out;
  }
  IDatenIterator* iterator() override {
    ++iterators;
    return new Iterator(*this, values, liveIterators);
  }

  int iterators = 0;
  int liveIterators = 0;

 private:
  class Iterator : public IDatenIterator {
   public:
    // The value at the iterator comes through the payload's own lookup, so a payload whose
    // lookup throws throws while it is walked too.
    Iterator(Payload& payload, const std::map<Key, std::string>& v, int& live)
        : payload_(payload), values_(v), it_(v.begin()), live_(live) {
      ++live_;
      sync();
    }
    ~Iterator() override { --live_; }
    bool isValid() override { return it_ != values_.end(); }
    void next() override {
      ++it_;
      sync();
    }
    const IIdentifier& getIdentifier() override {
      if (!id_) throw std::runtime_error("iterator exhausted");
      return *id_;
    }
    std::string getWert() override { return id_ ? payload_.getWert(*id_) : std::string(); }

   private:
    void sync() {
      if (it_ != values_.end())
        id_ = std::make_unique<Id>(std::get<0>(it_->first), std::get<1>(it_->first), std::get<2>(it_->first));
      else
        id_.reset();
    }
    Payload& payload_;
    const std::map<Key, std::string>& values_;
    std::map<Key, std::string>::const_iterator it_;
    std::unique_ptr<Id> id_;
    int& live_;
  };
};

using Finding = test_common::Finding;

// Counts how often its error count is asked.
class Sink : public test_common::RecordingSink<> {
 public:
  int countQueries = 0;

  int getAnzahlFehler() override {
    ++countQueries;
    return RecordingSink::getAnzahlFehler();
  }
  // "kind id" of every finding, in order.
  std::vector<std::string> summary() const {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.kind + " " + f.id);
    return out;
  }
  std::vector<const Finding*> formalErrors() const {
    std::vector<const Finding*> out;
    for (const auto& f : findings)
      if (f.rule == "formalePruefung") out.push_back(&f);
    return out;
  }
};

// Debug, info and warn follow infoOn, error and fatal follow errorOn.
class Log : public test_common::RecordingLogger {
 public:
  bool infoOn = true;
  bool errorOn = true;
  bool isDebugEnabled() override { return infoOn; }
  bool isInfoEnabled() override { return infoOn; }
  bool isWarnEnabled() override { return infoOn; }
  bool isErrorEnabled() override { return errorOn; }
  bool isFatalEnabled() override { return errorOn; }

  bool has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  // The rule timing lines ("mvk_" + name), in order.
  std::vector<std::string> timedRules() const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      if (l.rfind("T mvk_", 0) != 0) continue;
      out.push_back(l.substr(6, l.find(": ") - 6));
    }
    return out;
  }
};

// A rule set that records its calls.
class RecordingRules : public IValidatorIntern {
 public:
  std::vector<std::string> calls;
  PartialSelection lastSelection;
  void prepare(RuntimeController&) override { calls.push_back("prepare"); }
  void runAll(RuntimeController&, const ValidierungsModus& modus) override {
    calls.push_back("runAll " + std::to_string(modus.regelArt));
  }
  void runPartial(RuntimeController&, const ValidierungsModus& modus, const PartialSelection& auswahl) override {
    calls.push_back("runPartial " + std::to_string(modus.regelArt));
    lastSelection = auswahl;
  }
};

inline IMetaDataValidierung* metadata() {
  return vemo_tesk_2024::Meta_vemo_tesk_2024::instance().getMetaDataValidierung();
}

// A mode of rule kind 3 with a fixed reference time in May 2024.
inline ValidierungsModus mode(int ruleKind = 3, int scope = 2) {
  ValidierungsModus m;
  m.regelArt = ruleKind;
  m.pruefUmfang = scope;
  m.referenzZeit = boost::posix_time::ptime(boost::gregorian::date(2024, 5, 15));
  return m;
}

}  // namespace run_test
