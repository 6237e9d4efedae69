/*
 * Fills the print variables of one declaration by running a local BaseFixation2 over field paths
 * fixed here. Control runs straight down: checks for service and print data, the general fixation,
 * the sender boxes, then values read from the data set. Two steps depend on order: the plug-in
 * globals must be set before the general fixation reads them, and the employer box must be tried
 * before the adviser's box number is known.
 */
#include "print/fixations/TeskVorbereitung.h"

#include <string>
#include <utility>
#include <vector>

#include "plugin/HostAccess.h"
#include "plugin/JVDIdentifier.h"
#include "print/PrintAccess.h"
#include "print/fixations/BaseFixation2.h"

namespace vemo::tesk {

namespace {

using namespace vemo::print2;
using businesslogic::AbsenderPfade;
using businesslogic::BaseFixation2;
using businesslogic::DatenLieferantPfade;

const DatenLieferantPfade& datenLieferant() {
  // Aggregate initialisation goes by position, so the paths must keep the member order of
  // DatenLieferantPfade; swapping two would print one field in the other's place.
  static const DatenLieferantPfade pfade = {
      "/Anmeldungssteuern/DatenLieferant/Name",    "/Anmeldungssteuern/DatenLieferant/Strasse",
      "/Anmeldungssteuern/DatenLieferant/PLZ",     "/Anmeldungssteuern/DatenLieferant/Ort",
      "/Anmeldungssteuern/DatenLieferant/Telefon", "/Anmeldungssteuern/DatenLieferant/Email"};
  return pfade;
}

std::string konfiguration(const SimplyTypedMap& configuration, const std::string& name) {
  std::string text;
  // The lookup's result is not checked; text starts empty, so a heading the lookup leaves
  // untouched is passed on as an empty string.
  configuration.getStringVariable(name, text);
  return text;
}

// The value of the field's first occurrence (index 1 on each of the four levels).
std::string ersterWert(vemo::plugin2::iface::IPrintDaten& daten, const std::string& pfad) {
  return daten.getWert(vemo::jvd2::JVDIdentifier(pfad, std::vector<int>{1, 1, 1, 1}));
}

}  // namespace

void TeskVorbereitung::fixate(FormatState* state, Parameters parameters, SimplyTypedMap& configuration,
                              SimplyTypedMap& exports) {
  BaseIntrusivePtr<DataSetServiceVeMoDataImpl> service;
  if (!getDataSetService(state, service) || !service) return;
  BaseIntrusivePtr<FormatStateVariables> globals;
  // Missing globals only skip this block; basis.fixate below then throws its PrintException for
  // them.
  if (getVariables(state, kGlobalScope, globals) && globals) {
    // The program-version line of the general fixation reads both.
    globals->setStringVariable("vemo.print.PluginName", "checkTesk_2024");
    globals->setStringVariable("vemo.print.PluginVersion", "40, 1, 6, 0");
  }
  vemo::plugin2::iface::IPrintDaten* daten = service->getPrintDaten();
  // Leaving here with a log line means the general fixation, which would throw without print data,
  // is not reached.
  if (daten == nullptr) {
    vemo::jvd2::logLine(4, "Keine Steuerfalldaten vorhanden. Klasse nicht funktionsfaehig!");
    return;
  }

  BaseFixation2 basis;
  // The parameters are moved away here, so nothing below may read them.
  basis.fixate(state, std::move(parameters), configuration, exports);
  basis.exportSteuernamen(service.get(), configuration, exports);
  basis.exportFinanzamtname(daten, exports);

  basis.exportDatenLieferant(state, configuration, exports, 1,
                             konfiguration(configuration, "absender.datenlieferant.ueberschrift"), datenLieferant());
  static const AbsenderPfade unternehmer = AbsenderPfade::unter("/Anmeldungssteuern/Steuerfall/Unternehmer/");
  static const AbsenderPfade berater = AbsenderPfade::unter("/Anmeldungssteuern/Steuerfall/Berater/");
  // The result decides the adviser's number: true gives the boxes 1, 2 and 3, false leaves 2 free
  // for the adviser.
  const bool mitUnternehmer = basis.exportAbsender(
      state, configuration, exports, 2, konfiguration(configuration, "absender.unternehmer.ueberschrift"), unternehmer);
  // Without an employer box the adviser moves up into the second one.
  basis.exportAbsender(state, configuration, exports, mitUnternehmer ? 3 : 2,
                       konfiguration(configuration, "absender.berater.ueberschrift"), berater);

  // Year and tax number are read once because each is used twice: in its own export and in the
  // output file name.
  const std::string jahr = ersterWert(*daten, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Jahr");
  const std::string zeitraum = ersterWert(*daten, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Zeitraum");
  const std::string steuernummer = ersterWert(*daten, "/Anmeldungssteuern/Steuerfall/Quivelbogen/Steuernummer");
  exports.setStringVariable("export.meta.unterfallart", "64");
  exports.setStringVariable("export.steuerfall.anmeldetyp", "64");
  basis.exportAnmeldungszeitraum(exports, "export.anmeldungszeitraum", jahr, zeitraum);
  basis.exportSteuernummer(daten->getDefdaten(), steuernummer, configuration, exports, "export.steuernummer");
  basis.exportAusgabedateiname(daten->getControlData(), jahr, steuernummer, exports);
}

}  // namespace vemo::tesk
