#pragma once
// The record handed to IFormatDefinition::validate for one value under check.
#include <string>
#include <utility>

namespace pellorrules_49_0 {

class IIdentifier;
class IErgebnis;
class IDaten;
class IDefdatenSteuernummer;
class DarstellungsEinstellungen;
class ValidationLogger;

class FeldWertKontext {
 public:
  FeldWertKontext(std::string wert, const IIdentifier* identifier, IErgebnis* ergebnis,
                  bool meldungUnterdruecken, const DarstellungsEinstellungen* darstellung,
                  IDefdatenSteuernummer* defdaten, ValidationLogger* logger, IDaten* daten)
      : wert_(std::move(wert)),
        identifier_(identifier),
        ergebnis_(ergebnis),
        meldungUnterdruecken_(meldungUnterdruecken),
        darstellung_(darstellung),
        defdaten_(defdaten),
        logger_(logger),
        daten_(daten) {}

  // The value as delivered (display form).
  const std::string& getWert() const { return wert_; }
  const IIdentifier* getIdentifier() const { return identifier_; }
  IErgebnis* getErgebnis() const { return ergebnis_; }
  // True: errors are evaluated and returned but not sent to the sink.
  bool isMeldungUnterdruecken() const { return meldungUnterdruecken_; }
  const DarstellungsEinstellungen* getDarstellung() const { return darstellung_; }
  // The caller's tax-office reference data; may be null.
  IDefdatenSteuernummer* getDefdaten() const { return defdaten_; }
  ValidationLogger* getLogger() const { return logger_; }
  IDaten* getDaten() const { return daten_; }

 private:
  std::string wert_;
  const IIdentifier* identifier_;
  IErgebnis* ergebnis_;
  bool meldungUnterdruecken_;
  const DarstellungsEinstellungen* darstellung_;
  IDefdatenSteuernummer* defdaten_;
  ValidationLogger* logger_;
  IDaten* daten_;
};

}  // namespace pellorrules_49_0
