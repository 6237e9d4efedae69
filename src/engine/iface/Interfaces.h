#pragma once
// The abstract classes through which the rules runtime meets its callers (payload data, result
// sink, log, application conditions, declaration validator) and the generated rule set.
// The order of the virtual operations in each class is its table of virtual operations and must
// not change: objects behind these interfaces cross the module boundary.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "platform/Visibility.h"

namespace pellorrules_49_0 {

class RuntimeController;
class ValidierungsModus;
class IMetaDatenartVZApp;
class RtInternalIdentifier;

class IIdentifier;
class IDaten;
class IDatenIterator;
class IErgebnis;
class ILogger;
class IApplikationsBed;

// The selection of a partial check: field or group occurrences, owned by the caller. The set is
// walked in its (stable) order.
using IdentifierSelection = std::set<const IIdentifier*>;
// Application conditions by name; owned by the caller for the length of a check.
using ApplikationsBedingungen = std::map<std::string, IApplikationsBed*>;
// Selection of a partial rule run: field name -> occurrence.
using PartialSelection = std::map<std::string, RtInternalIdentifier>;

// A field occurrence as the outside sees it.
class TESK_IFACE IIdentifier {
 public:
  virtual ~IIdentifier() = default;
  virtual const std::string& getName() const = 0;
  virtual const std::vector<int>& getIndices() const = 0;
  // The usb number, -2 for none.
  virtual int getUsb() const = 0;
  // A heap copy owned by the caller.
  virtual IIdentifier* clone() const = 0;
};

// Walks an IDaten in the order of its identifiers.
class TESK_IFACE IDatenIterator {
 public:
  virtual ~IDatenIterator() = default;
  virtual bool isValid() = 0;
  virtual void next() = 0;
  // Valid until next() or the iterator's destruction.
  virtual const IIdentifier& getIdentifier() = 0;
  virtual std::string getWert() = 0;
};

// The payload data of one check.
class TESK_IFACE IDaten {
 public:
  virtual ~IDaten() = default;
  // The value text of the occurrence; empty when the data hold none.
  virtual std::string getWert(const IIdentifier& id) = 0;
  // The display path of the occurrence (log lines, formal error texts, placeholders).
  virtual std::string getPfad(const IIdentifier& id) = 0;
  // A new iterator positioned on the first value; the caller deletes it.
  virtual IDatenIterator* iterator() = 0;
  virtual void addWert(const IIdentifier& /*id*/, std::string /*value*/) {}
};

// The result sink of a check. Identifier and texts are valid only during the call.
class TESK_IFACE IErgebnis {
 public:
  virtual ~IErgebnis() = default;
  virtual void addInfo(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                       const std::string& text) = 0;
  virtual void addHinweis(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                          const std::string& text) = 0;
  virtual void addFehler(const std::string& regelPfad, const std::string& meldungsId, const IIdentifier& id,
                         const std::string& text) = 0;
  // Errors recorded so far through addFehler on this sink.
  virtual int getAnzahlFehler() = 0;
};

// The log of a check. The queries must answer without side effects.
class TESK_IFACE ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void debug(const std::string& text) = 0;
  virtual void info(const std::string& text) = 0;
  virtual void trace(const std::string& text) = 0;
  virtual void warn(const std::string& text) = 0;
  virtual void error(const std::string& text) = 0;
  virtual void fatal(const std::string& text) = 0;
  virtual bool isDebugEnabled() = 0;
  virtual bool isInfoEnabled() = 0;
  virtual bool isTraceEnabled() = 0;
  virtual bool isWarnEnabled() = 0;
  virtual bool isErrorEnabled() = 0;
  virtual bool isFatalEnabled() = 0;
};

// A named application condition supplied by the caller of a check. Its table holds the
// evaluation first and the destructor second.
class TESK_IFACE IApplikationsBed {
 public:
  // auswahl: the selection of a partial check (or empty); ausgelassen: the occurrences whose
  // values the formal check left out of the run data.
  virtual bool evaluate(IDaten& daten, const IIdentifier& vorkommen, const IdentifierSelection& auswahl,
                        const IdentifierSelection& ausgelassen, ILogger& log) = 0;
  virtual ~IApplikationsBed() = default;
};

// A declaration validator.
class TESK_IFACE IKqValidator {
 public:
  virtual ~IKqValidator() = default;
  virtual void checkAll(IDaten& daten, const ApplikationsBedingungen& bedingungen, IErgebnis& ergebnis,
                        const ValidierungsModus& modus, ILogger& log) = 0;
  virtual void check(IDaten& daten, const IdentifierSelection& auswahl, const ApplikationsBedingungen& bedingungen,
                     IErgebnis& ergebnis, const ValidierungsModus& modus, ILogger& log) = 0;
  // The declaration's metadata object, owned by the module.
  virtual IMetaDatenartVZApp* getMeta() = 0;
  // A property of the declaration by key; its held type depends on the key.
  virtual boost::any getInfo(const std::string& key) = 0;
};

// A generated rule set.
class TESK_IFACE IValidatorIntern {
 public:
  virtual ~IValidatorIntern() = default;
  virtual void prepare(RuntimeController& context) = 0;
  virtual void runAll(RuntimeController& context, const ValidierungsModus& modus) = 0;
  virtual void runPartial(RuntimeController& context, const ValidierungsModus& modus,
                          const PartialSelection& auswahl) = 0;
};

// A partial-run checker of one rule kind.
class TESK_IFACE ITeilValidierungChecker {
 public:
  virtual ~ITeilValidierungChecker() = default;
  virtual void check(RuntimeController& context, int interneFeldnummer, const std::vector<int>& indices) = 0;
};

}  // namespace pellorrules_49_0
