/*
 * Wraps the generated rule set in a validator that sets itself up on the first check or metadata
 * query. A check passes through the logging wrapper, then the once-only initialisation, and then a
 * fresh ValidationCommand that receives the rule set, the mode, the metadata queries and the
 * logger. The command lives for one call, while the rule set and the metadata pointers stay in the
 * validator and are reused by later checks.
 */
#include "generated/KqValidator_vemo_tesk_2024.h"

#include <exception>
#include <memory>

#include "engine/ValidationCommand.h"
#include "generated/Meta_vemo_tesk_2024.h"
#include "generated/R_vemo_tesk_2024.h"

namespace vemo_tesk_2024 {

using pellorrules_49_0::ValidationCommand;

KqValidator_vemo_tesk_2024::KqValidator_vemo_tesk_2024()
    : meta(nullptr), metaDataValidierung(nullptr), ruleSet(nullptr) {}

// Only the rule set is owned here. The two metadata pointers refer to the process-wide instance
// and must not be deleted. Without a successful initialisation ruleSet is still null and the
// delete does nothing.
KqValidator_vemo_tesk_2024::~KqValidator_vemo_tesk_2024() { delete ruleSet; }

// The members are assigned after the last step that can throw, and the unique_ptr holds the rule
// set until then. A failed attempt therefore leaves the three pointers null and leaks nothing.
void KqValidator_vemo_tesk_2024::initialisiere() {
  Meta_vemo_tesk_2024& metaObjekt = Meta_vemo_tesk_2024::instance();
  pellorrules_49_0::IMetaDataValidierung* abfragen = metaObjekt.getMetaDataValidierung();
  auto regeln = std::make_unique<R_vemo_tesk_2024>(&metaObjekt);
  meta = &metaObjekt;
  metaDataValidierung = abfragen;
  ruleSet = regeln.release();
}

namespace {
// Runs one check; any exception is logged (when the error level is on) under the operation's
// name and passed on unchanged. The check's command is destroyed before the handler runs.
template <typename Pruefung>
void mitFehlerprotokoll(pellorrules_49_0::ILogger& log, const char* operation, Pruefung&& pruefung) {
  try {
    pruefung();
  } catch (const std::exception& e) {
    if (log.isErrorEnabled())
      log.error(std::string("Unerwarteter Fehler in Validator_vemo_tesk_2024::") + operation + "(): " + e.what());
    // A bare throw passes on the original exception object with its dynamic type; throwing e would
    // slice it to std::exception.
    throw;
  } catch (...) {
    if (log.isErrorEnabled())
      log.error(std::string("Unbekannte exception in Validator_vemo_tesk_2024::") + operation + "().");
    throw;
  }
}
}  // namespace

void KqValidator_vemo_tesk_2024::initialisiereEinmal() {
  onceFlag.einmal([this] { initialisiere(); });
}

void KqValidator_vemo_tesk_2024::checkAll(pellorrules_49_0::IDaten& daten,
                                          const pellorrules_49_0::ApplikationsBedingungen& bedingungen,
                                          pellorrules_49_0::IErgebnis& ergebnis,
                                          const pellorrules_49_0::ValidierungsModus& modus,
                                          pellorrules_49_0::ILogger& log) {
  mitFehlerprotokoll(log, "checkAll", [&] {
    // Stands inside the wrapper so that a failed initialisation is logged like a failed check.
    initialisiereEinmal();
    ValidationCommand kommando(ruleSet, modus, metaDataValidierung, log);
    kommando.runValidation(daten, bedingungen, ergebnis);
  });
}

void KqValidator_vemo_tesk_2024::check(pellorrules_49_0::IDaten& daten,
                                       const pellorrules_49_0::IdentifierSelection& auswahl,
                                       const pellorrules_49_0::ApplikationsBedingungen& bedingungen,
                                       pellorrules_49_0::IErgebnis& ergebnis,
                                       const pellorrules_49_0::ValidierungsModus& modus,
                                       pellorrules_49_0::ILogger& log) {
  mitFehlerprotokoll(log, "check", [&] {
    initialisiereEinmal();
    ValidationCommand kommando(ruleSet, modus, metaDataValidierung, log);
    kommando.runPartialValidation(daten, auswahl, bedingungen, ergebnis);
  });
}

// No logger is at hand here, so an exception from the initialisation reaches the caller without a
// log entry.
pellorrules_49_0::IMetaDatenartVZApp* KqValidator_vemo_tesk_2024::getMeta() {
  initialisiereEinmal();
  return meta;
}

boost::any KqValidator_vemo_tesk_2024::getInfo(const std::string& key) {
  return Meta_vemo_tesk_2024::validatorInfo(key);
}

const KqValidator_vemo_tesk_2024* ErzeugeKqValidator_vemo_tesk_2024() { return new KqValidator_vemo_tesk_2024(); }

void ReleaseKqValidator_vemo_tesk_2024(const KqValidator_vemo_tesk_2024* validator) { delete validator; }

}  // namespace vemo_tesk_2024
