#pragma once
// The formal check of one payload and the base of a validation run. Before any rule runs, every
// value must fit its field's metadata (index count and bounds, usb), must not be empty, too long,
// hold characters outside the declaration's permitted set or begin or end with a blank, and must
// pass its field's format definition. Values that pass are converted into internal form and
// stored in the run data together with a presence marker for every enclosing group; values that
// fail become formal errors and, by the kind of error, are left out of the run data.
//
// A CheckCommand owns everything a check needs: the logger wrapper, its own copy of the check
// mode, the display settings, the run data and the permitted-character tester.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/iface/IMetaDataValidierung.h"
#include "engine/iface/Interfaces.h"
#include "engine/RtInternalIdentifier.h"
#include "engine/RuntimeDataModel.h"
#include "engine/ValidationLogger.h"
#include "formats/DarstellungsEinstellungen.h"
#include "engine/iface/ValidierungsModus.h"

namespace pellorrules_49_0 {

class IFormatDefinition;
class IDefdatenSteuernummer;

// Tests a text against the declaration's permitted characters (UTF-16 code units).
class LegalCharTester {
 public:
  // The set is not owned and must outlive the tester.
  explicit LegalCharTester(const ErlaubteZeichen* zeichen);
  // The metadata's set, with the metadata's table of its one-byte characters.
  explicit LegalCharTester(const IMetaDataValidierung& metaDaten);
  virtual ~LegalCharTester();

  // True when every code unit of the text is permitted; an empty text passes. A malformed or
  // four-byte UTF-8 sequence never passes.
  bool test(const std::string& text) const;

 private:
  const ErlaubteZeichen* zeichen;
  ErlaubteAsciiZeichen ascii{};
};

// Owns an iterator over the payload data and writes trace lines while the check walks it.
class FeldWerteIteratorWrapper {
 public:
  // Takes ownership of the iterator; the log may be null.
  FeldWerteIteratorWrapper(ILogger* log, IDatenIterator* iterator);
  FeldWerteIteratorWrapper(const FeldWerteIteratorWrapper&) = delete;
  FeldWerteIteratorWrapper& operator=(const FeldWerteIteratorWrapper&) = delete;
  virtual ~FeldWerteIteratorWrapper();

  bool isValid();
  // The current identifier; throws std::runtime_error when the iterator is exhausted.
  const IIdentifier& current();
  // The value of the current identifier; only while isValid is true.
  std::string currentValue();
  void next();

 private:
  std::string address() const;

  ILogger* log;
  IDatenIterator* iterator;
  // Whether the log takes trace lines, asked once: the walk asks at every value.
  bool trace;
};

class CheckCommand {
 public:
  // The occurrences a partial check is restricted to.
  using RelevantSet = std::set<RtInternalIdentifier>;

  // The rule set and the metadata are not owned; the command takes its own copy of the mode.
  // Throws std::invalid_argument without metadata, and what the display settings throw for an
  // invalid display information.
  CheckCommand(IValidatorIntern* regelwerk, const ValidierungsModus& modus, IMetaDataValidierung* metaDaten,
               ILogger& log);
  // With a default mode; the data go to the run data at once.
  CheckCommand(IValidatorIntern* regelwerk, IMetaDataValidierung* metaDaten, ILogger& log, IDaten& daten);
  CheckCommand(const CheckCommand&) = delete;
  CheckCommand& operator=(const CheckCommand&) = delete;
  virtual ~CheckCommand();

  // The formal check of every value of the run data's payload, or, with a relevant set, of the
  // relevant occurrences and their enclosing groups only. The payload must have been given to
  // the run data (RuntimeDataModel::setDaten) before.
  void formalCheck(const RelevantSet* relevant, IErgebnis& ergebnis);

  // Records one formal error (only when the mode's rule kind reports formal errors): writes the
  // information line, replaces "<fieldName>" in the text by the occurrence's display path and
  // calls IErgebnis::addFehler with the rule path "formalePruefung" and the key as message id.
  void reportFormalError(IErgebnis& ergebnis, const IIdentifier& vorkommen, const std::string& fehlerSchluessel,
                         const std::string& text);
  // The same without the information line.
  void reportFormalErrorWithoutLog(IErgebnis& ergebnis, const IIdentifier& vorkommen,
                                   const std::string& fehlerSchluessel, const std::string& text);

  ValidationLogger& getLogger() { return logger; }
  const ValidierungsModus& getModus() const { return modus; }
  const DarstellungsEinstellungen& getDarstellung() const { return darstellung; }
  IValidatorIntern* getRegelwerk() const { return regelwerk; }
  IMetaDataValidierung* getMetaDaten() const { return metaDaten; }
  RuntimeDataModel& getDaten() { return daten; }
  const RuntimeDataModel& getDaten() const { return daten; }
  bool isMeldeFormaleFehler() const { return meldeFormaleFehler; }
  // Values whose format check answered 2 (error counted, value kept).
  int getFormaleFehlerAnzahl() const { return formaleFehlerAnzahl; }
  // The largest usb limit of the fields checked so far; -1 before any field, -2 for none.
  int getMaxUsb() const { return maxUsb; }
  // Formal errors handed to the result sink by this command.
  int getGemeldeteFormaleFehler() const { return gemeldeteFormaleFehler; }

  // The rule path of formal errors.
  static const char* const REGELPFAD_FORMALE_PRUEFUNG;

 protected:
  ValidationLogger logger;
  ValidierungsModus modus;
  DarstellungsEinstellungen darstellung;
  IValidatorIntern* regelwerk;
  IMetaDataValidierung* metaDaten;
  RuntimeDataModel daten;
  LegalCharTester zeichenTester;
  bool meldeFormaleFehler;
  int formaleFehlerAnzahl = 0;
  int maxUsb = -1;
  IDefdatenSteuernummer* defdatenSteuernummer;
  int gemeldeteFormaleFehler = 0;

 private:
  // Whether the log took trace lines when the formal check began: asked once, not per value.
  bool feldTrace = false;

  // One value waiting to be stored: its occurrence, the value as given (line breaks normalised)
  // and its internal form; "X"/"X" for fields without conversion. A field's value carries the
  // facts of its unique name, so they need not be looked up again when it is stored.
  struct PendingValue {
    // `fakten` may be null (a group's value).
    PendingValue(RtInternalIdentifier&& id, std::string&& wert, std::string&& internerWert, bool usbRegistrieren,
                 const FeldFakten* fakten)
        : id(std::move(id)),
          wert(std::move(wert)),
          internerWert(std::move(internerWert)),
          usbRegistrieren(usbRegistrieren),
          mitFakten(fakten != nullptr),
          fakten(fakten != nullptr ? *fakten : FeldFakten()) {}

    RtInternalIdentifier id;
    std::string wert;
    std::string internerWert;
    bool usbRegistrieren;
    bool mitFakten;
    FeldFakten fakten;
  };
  // In the order the payload gives them; stored in identifier order, the first of equal ones.
  using PendingValues = std::vector<PendingValue>;

  void checkOccurrence(FeldWerteIteratorWrapper& werte, const RuntimeDataModel::IdentifierSetsByName* relevant,
                       PendingValues& pending, IErgebnis& ergebnis);
  void checkGroupValue(FeldWerteIteratorWrapper& werte, const RuntimeDataModel::IdentifierSetsByName* relevant,
                       PendingValues& pending, IErgebnis& ergebnis);
  // Index count, lower and upper index checks; false (after reporting) when one fails. `name` is
  // the field's unique name or the group's path; its path is looked up for error texts only.
  bool checkIndices(const IIdentifier& vorkommen, const std::string& name, const std::vector<long>& maxIndices,
                    IErgebnis& ergebnis);
  bool checkUsb(const IIdentifier& vorkommen, int usbLimit, IErgebnis& ergebnis);
  // 0 valid, 1 error (value left out), 2 error counted (value kept).
  int checkValue(const IIdentifier& vorkommen, const std::string& wert, const IFormatDefinition* format,
                 IErgebnis& ergebnis);
  void storePendingValues(PendingValues& pending, const RuntimeDataModel::IdentifierSetsByName* relevant);
  void report(IErgebnis& ergebnis, const IIdentifier& vorkommen, const std::string& fehlerSchluessel,
              const std::string& text, bool mitLog);
  std::string pfadVon(const IIdentifier& vorkommen);
};

}  // namespace pellorrules_49_0
