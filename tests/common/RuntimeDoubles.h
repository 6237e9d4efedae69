#pragma once
// Stand-ins for the runtime interfaces a host hands in: a log that records its lines, an
// identifier, payload data with plain display paths, a result that collects the errors and a
// result that records every finding in order.

#include <string>
#include <utility>
#include <vector>

#include "engine/iface/Interfaces.h"

namespace test_common {

using namespace pellorrules_49_0;

// Every level but trace is on (switch with `enabled`); trace has its own switch.
class RecordingLogger : public ILogger {
 public:
  std::vector<std::string> lines;
  bool enabled = true;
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

class TestIdentifier : public IIdentifier {
 public:
  explicit TestIdentifier(std::string name, std::vector<int> indices = {1}, int usb = -2)
      : name_(std::move(name)), indices_(std::move(indices)), usb_(usb) {}
  const std::string& getName() const override { return name_; }
  const std::vector<int>& getIndices() const override { return indices_; }
  int getUsb() const override { return usb_; }
  IIdentifier* clone() const override { return new TestIdentifier(*this); }

 private:
  std::string name_;
  std::vector<int> indices_;
  int usb_;
};

// Display path: "/Pfad/" + field name.
class TestDaten : public IDaten {
 public:
  std::string getWert(const IIdentifier&) override { return std::string(); }
  std::string getPfad(const IIdentifier& id) override { return "/Pfad/" + id.getName(); }
  IDatenIterator* iterator() override { return nullptr; }
};

struct Meldung {
  std::string regelPfad;
  std::string meldungsId;
  std::string feld;
  std::string text;
};

// Keeps the errors; infos and hints are dropped.
class TestErgebnis : public IErgebnis {
 public:
  void addInfo(const std::string&, const std::string&, const IIdentifier&, const std::string&) override {}
  void addHinweis(const std::string&, const std::string&, const IIdentifier&, const std::string&) override {}
  void addFehler(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                 const std::string& text) override {
    fehler.push_back({regelPfad, meldungsId, id.getName(), text});
  }
  int getAnzahlFehler() override { return static_cast<int>(fehler.size()); }

  std::vector<Meldung> fehler;
};

// One finding as RecordingSink keeps it.
struct Finding {
  std::string kind, rule, id, name, text;
  std::vector<int> indices;
  int usb;
};

// Records every finding in order with its kind ("info", "hint", "error"); the error count counts
// the errors only. F is an aggregate of kind, rule path, message id, field name, text, indexes, usb.
template <class F = Finding>
class RecordingSink : public IErgebnis {
 public:
  std::vector<F> findings;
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
    for (const auto& f : findings) n += f.kind == "error" ? 1 : 0;
    return n;
  }

 private:
  void add(const char* kind, const std::string& r, const std::string& m, const IIdentifier& id, const std::string& t) {
    findings.push_back({kind, r, m, id.getName(), t, id.getIndices(), id.getUsb()});
  }
};

}  // namespace test_common
