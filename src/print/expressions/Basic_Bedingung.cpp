/*
 * Answers the yes/no questions that decide whether parts of a print apply. The two condition
 * classes read the run's global variables through requireGlobalVariables and readRunKind, and a
 * run without globals ends in an exception. The free predicates look at a data field or at the
 * service's current field and answer false when the data or stores they need are missing.
 */
#include "print/expressions/Basic_Bedingung.h"

#include "plugin/HostAccess.h"
#include "print/PrintAccess.h"
#include "print/PrintMode.h"
#include "print/iface/PrintException.h"
#include "print/iface/PrintNames.h"

namespace vemo::print2 {

namespace {

namespace host = vemo::plugin2::iface;
using vemo::jvd2::logLine;

// Fixed value handed to the exception as its line, so it does not move with the code around it.
constexpr int kMissingGlobalsLine = 33;

void logInfo(const std::string& text) { logLine(host::kLogInfo, text); }

// A text variable of the store; empty when missing.
std::string textVariable(const FormatStateVariables& variables, const std::string& name) {
  std::string text;
  return variables.getStringVariable(name, text) ? text : std::string();
}

// The operating mode, document type and print mode that both conditions read.
struct RunKind {
  std::string betriebsmodus;
  std::string dokumentTyp;
  int printMode;
};

RunKind readRunKind(const FormatStateVariables& globals) {
  // A missing mode or type arrives as empty text: it never equals "client", but it does pass a
  // test such as "not FZD".
  return {textVariable(globals, "export.vemoprint.betriebsmodus"), textVariable(globals, "export.dokument.typ"),
          readPrintMode(globals)};
}

}  // namespace

BaseIntrusivePtr<FormatStateVariables> Basic_Bedingung::requireGlobalVariables(FormatState* state,
                                                                               const char* source) {
  BaseIntrusivePtr<FormatStateVariables> globals;
  // The lookup itself only logs and answers false; here that becomes an exception, because
  // evaluate has no value for "cannot tell".
  if (!getGlobalVariables(state, kGlobalScope, globals)) {
    throw PrintException("Keine globalen Variablen gefunden - Bedingung ist Voraschau wird abgebrochen.", source,
                         kMissingGlobalsLine);
  }
  return globals;
}

bool Bedingung_istVorschau::evaluate(FormatState* state, const Parameters&) {
  const auto globals = requireGlobalVariables(state, "print\\expressions\\Bedingung_istVorschau");
  const RunKind run = readRunKind(*globals);
  // "unbekannt" is what BaseFixation2::exportOperatingMode stores for a mode number other than 1
  // or 2, and it counts as a preview like "client" does.
  return (run.betriebsmodus == "client" || run.betriebsmodus == "unbekannt") && run.dokumentTyp != "FZD" &&
         run.printMode != kPrintModeLive;
}

bool Bedingung_nichtFuerFABestimmt::evaluate(FormatState* state, const Parameters&) {
  const auto globals = requireGlobalVariables(state, "print\\expressions\\Bedingung_nichtFuerFABestimmt");
  const RunKind run = readRunKind(*globals);
  // Needs exactly "client", unlike the preview condition, and a live print. The "ja" is written by
  // BaseFixation2::exportSignaturStatus; without that variable the answer is false.
  return run.betriebsmodus == "client" && run.dokumentTyp != "FZD" && run.printMode == kPrintModeLive &&
         textVariable(*globals, "export.steuerfall.istSigniert") == "ja";
}

bool getGlobalVariables(FormatState* state, int scope, BaseIntrusivePtr<FormatStateVariables>& variables) {
  // The output is assigned in either case, so on failure the caller's pointer is null and an
  // earlier value is gone.
  variables = findVariables(state, scope, "Kann auf den Variablenspeciher mit Gueltigkeitsbereich ",
                            " nicht zugreifen - Bedingung wird ignoriert!");
  return static_cast<bool>(variables);
}

bool getDataSetServiceForCondition(FormatState* state, BaseIntrusivePtr<DataSetServiceVeMoDataImpl>& service) {
  service = findDataSetService(state, "Bedingung wird ignoriert");
  return static_cast<bool>(service);
}

bool hatKennzahl(const DataField* field) {
  if (field == nullptr) {
    logInfo("keine Daten vorhanden");
    return false;
  }
  if (!field->hasKennzahl()) return false;
  logInfo("eine kennzahl vorhanden ");
  return true;
}

bool istMziEins(const DataField* field) {
  if (field == nullptr) {
    logInfo("keine Daten vorhanden");
    return false;
  }
  if (!field->hasMzi()) {
    logInfo("kein Mzi");
    return false;
  }
  if (field->getMzi() != 1) return false;
  logInfo("Mzi ist 1");
  return true;
}

bool hatUsb(const DataField* field, FormatState* state) {
  if (field == nullptr) {
    logInfo("keine Daten vorhanden");
    return false;
  }
  BaseIntrusivePtr<DataSetServiceVeMoDataImpl> service;
  BaseIntrusivePtr<FormatStateVariables> globals;
  if (!getDataSetServiceForCondition(state, service) || !getGlobalVariables(state, kGlobalScope, globals)) {
    return false;
  }
  const std::string dokumentTyp = textVariable(*globals, "export.dokument.typ");
  // For these three document types the answer is false whatever the field holds, so the field is
  // not asked at all.
  if (dokumentTyp == "FZD" || dokumentTyp == "FZDoMStB" || dokumentTyp == "KEeU") return false;
  if (!field->hasUntersachbereich()) {
    logInfo("hat kein USB");
    return false;
  }
  logInfo("hat USB");
  return true;
}

bool istNeuerSachbereich(FormatState* state) {
  BaseIntrusivePtr<DataSetServiceVeMoDataImpl> service;
  BaseIntrusivePtr<FormatStateVariables> globals;
  if (!getDataSetServiceForCondition(state, service) || !getGlobalVariables(state, kGlobalScope, globals)) {
    return false;
  }
  // Takes the field the service currently stands on, so the answer depends on the position in the
  // data and not on a parameter.
  const auto& field = service->getCurrentDataField();
  if (!field) {
    logInfo("keine Daten vorhanden");
    return false;
  }
  if (!field->hasSachbereich()) {
    logInfo("Kein aktueller Sachbereich");
    return false;
  }
  std::string letzter;
  // Without a stored predecessor the current one is the first and therefore new.
  if (!globals->getStringVariable(getContext_KEY_LETZTER_SB(), letzter)) {
    logInfo("Kein vorangangener Sachbereich");
    return true;
  }
  logInfo("Letzter Sachbereich ist=" + letzter);
  // The stored value is only compared and not updated here, so repeated calls on the same field
  // give the same answer until the variable is changed elsewhere.
  if (field->getSachbereich() == letzter) return false;
  logInfo("Aktueller Sachbereich ist=" + field->getSachbereich());
  return true;
}

}  // namespace vemo::print2
