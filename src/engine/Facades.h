#pragma once
// The runtime's own implementations of IDaten, IDatenIterator, IErgebnis and ILogger. They let
// runtime code run the format check of a single value without a caller behind it: an empty (or
// small) data set, a sink that only collects, and a log that stays silent.
#include <map>
#include <string>
#include <vector>

#include "engine/Interfaces.h"
#include "engine/RtExternalIdentifier.h"
#include "engine/RtInternalIdentifier.h"

namespace pellorrules_49_0 {

class DatenImpl : public IDaten {
 public:
  using Werte = std::map<RtExternalIdentifier, std::string>;

  DatenImpl() = default;
  ~DatenImpl() override = default;

  std::string getWert(const IIdentifier& id) override;
  // "/[usb]/" followed by the name's pieces with their indexes, e.g. /[]/Steuerfall[1]/Berater[2]/Name[3].
  std::string getPfad(const IIdentifier& id) override;
  IDatenIterator* iterator() override;
  // An occurrence that already has a value keeps the old one.
  void addWert(const IIdentifier& id, std::string value) override;

  const Werte& getWerte() const { return werte_; }

 private:
  Werte werte_;
};

// Walks a DatenImpl in key order (name, usb, indexes). next, getIdentifier and getWert must only
// be called while isValid is true. The DatenImpl must outlive the iterator.
class DatenIteratorImpl : public IDatenIterator {
 public:
  DatenIteratorImpl(DatenImpl::Werte::const_iterator aktuell, DatenImpl::Werte::const_iterator ende,
                    DatenImpl* daten)
      : aktuell_(aktuell), ende_(ende), daten_(daten) {}
  ~DatenIteratorImpl() override = default;

  bool isValid() override { return aktuell_ != ende_; }
  void next() override { ++aktuell_; }
  const IIdentifier& getIdentifier() override { return aktuell_->first; }
  std::string getWert() override { return daten_->getWert(aktuell_->first); }

 private:
  DatenImpl::Werte::const_iterator aktuell_;
  DatenImpl::Werte::const_iterator ende_;
  DatenImpl* daten_;  // not owned
};

// Collects every finding in the order it was added.
class ErgebnisFacade : public IErgebnis {
 public:
  enum Art { FEHLER = 0, HINWEIS = 1, INFO = 2 };

  struct Eintrag {
    std::string meldungsId;
    int art;
    std::string regelPfad;
    RtInternalIdentifier vorkommen;
    std::string text;
  };

  ErgebnisFacade() = default;
  ~ErgebnisFacade() override = default;

  void addInfo(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
               const std::string& text) override;
  void addHinweis(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                  const std::string& text) override;
  void addFehler(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                 const std::string& text) override;
  // Counts every record, hints and information included.
  int getAnzahlFehler() override;
  // The number of records; the argument is not used.
  virtual int getAnzahl(const std::string& art);

  const std::vector<Eintrag>& getEintraege() const { return eintraege_; }

 private:
  void add(int art, const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
           const std::string& text);

  std::vector<Eintrag> eintraege_;
};

// A log that writes nothing and wants no level.
class LoggerImpl : public ILogger {
 public:
  ~LoggerImpl() override = default;
  void debug(const std::string&) override {}
  void info(const std::string&) override {}
  void trace(const std::string&) override {}
  void warn(const std::string&) override {}
  void error(const std::string&) override {}
  void fatal(const std::string&) override {}
  bool isDebugEnabled() override { return false; }
  bool isInfoEnabled() override { return false; }
  bool isTraceEnabled() override { return false; }
  bool isWarnEnabled() override { return false; }
  bool isErrorEnabled() override { return false; }
  bool isFatalEnabled() override { return false; }
};

}  // namespace pellorrules_49_0
