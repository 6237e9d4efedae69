/*
 * Runs the host's print engine over the payload blocks of a request, in list order. Each block
 * gets a PDF name and a PrintDaten that lives for one engine call, while the factory, properties
 * and page description are shared by the whole run. The first engine exception or nonzero code
 * ends the run, so later blocks are not attempted.
 */
#include "print/PrintRun.h"

#include <exception>
#include <memory>

#include "plugin/HostAccess.h"
#include "plugin/JVDDaten.h"
#include "plugin/PrintUtils.h"
#include "plugin/ResultCodes.h"
#include "print/PrintDaten.h"

namespace vemo::jvd2::PrintUtils {

namespace {

constexpr const char* kEndeMitFehlern = "Beende PDF-Erstellung: Fehler sind aufgetreten";

}  // namespace

int printNutzdatenBlocks(plugin2::iface::IHostContext* host, plugin2::iface::IProcessingRequest& request,
                         print2::iface::IPrintEngine& engine, print2::iface::ObjectFactory& factory,
                         plugin2::iface::IDefdaten* defdaten, const plugin2::iface::PropertyList& properties,
                         const std::string& pageDescription, pellorrules_49_0::IKqValidator* validator,
                         bool onlyFirstBlock, int finalArgument) {
  // The cast also gives null when the request has no payload list at all, so both cases end here
  // before the engine is touched.
  auto* liste = dynamic_cast<JVDNutzdatenListe*>(request.getNutzdaten());
  if (liste == nullptr) {
    logLine(iface::kLogError, "Keine Nutzdaten vorhanden");
    return kRcLaufzeitfehler;
  }
  // An empty list is no error: the loop body does not run and the result is 0.
  std::size_t anzahl = liste->size();
  if (onlyFirstBlock && anzahl > 1) {
    logLine(iface::kLogDetail, "Druck erfolgt nur fuer den ersten von " + std::to_string(anzahl) + " Nutzdatenbloecken");
    anzahl = 1;
  }
  logLine(iface::kLogDetail, "Beginne PDF-Erstellung von " + std::to_string(anzahl) + " Nutzdatenbloecken");
  plugin2::iface::IControlData* control = request.getControlData();
  const std::string configured = control != nullptr ? control->getPdfDateiname() : std::string();
  const bool intoMemory = control != nullptr && control->getDruckInSpeicher() != 0;
  // Taken after the cut above, so three blocks with onlyFirstBlock count as one, both for the file
  // name and for the engine.
  const bool several = anzahl > 1;
  for (std::size_t i = 0; i < anzahl; ++i) {
    JVDDaten& block = liste->at(i);
    const std::string ticket = utf8ToCurrentCodePage(block.getNutzdatenTicket());
    const std::string name = buildPdfFileName(host, configured, ticket, intoMemory, several);
    // Must be built anew for each block, since it refers to the block and carries its zero-based
    // position. It stands outside the try, so an exception from building it goes to the caller,
    // where TeskDataProcessingService::print catches it.
    auto daten = std::make_unique<PrintDaten>(block, static_cast<int>(i), static_cast<int>(anzahl), validator,
                                              control, name, defdaten);
    int rc = 0;
    try {
      logLine(iface::kLogInfo, "Beginn PDF-Erstellung des " + std::to_string(i) + "-ten Nutzdatenblocks");
      rc = engine.createPdf(&request, daten.get(), &factory, properties, pageDescription, several, 0, finalArgument);
    } catch (const std::exception& e) {
      logLine(iface::kLogError, std::string("Es wurde eine Ausnahme beim Druck erzeugt und gefangen: ") + e.what());
      logLine(iface::kLogDetail, kEndeMitFehlern);
      return kRcLaufzeitfehler;
    }
    if (rc != 0) {
      logLine(iface::kLogError, "Aufruf der PDF-Erstellung ist gescheitert, Fehlercode = " + std::to_string(rc));
      daten.reset();
      logLine(iface::kLogDetail, kEndeMitFehlern);
      return rc;
    }
    logLine(iface::kLogInfo, "Beende PDF-Erstellung des " + std::to_string(i) + "-ten Nutzdatenblocks: Keine Fehler");
  }
  logLine(iface::kLogDetail, "Beende PDF-Erstellung: Keine Fehler");
  return 0;
}

}  // namespace vemo::jvd2::PrintUtils
