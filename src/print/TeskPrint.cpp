// Printing of a transfer: one PDF per payload block.
#include <exception>
#include <string>

#include "plugin/DataProcessingService.h"
#include "plugin/HostAccess.h"
#include "plugin/PrintUtils.h"
#include "plugin/ResultCodes.h"
#include "print/PrintClassRegistration.h"
#include "print/PrintRun.h"

namespace vemo::tesk {

namespace {

// Used by both handlers of print, so known and unknown exceptions appear in the log under the same
// prefix.
void logCaught(const std::string& text) {
  jvd2::logLine(jvd2::iface::kLogError, "Es wurde eine Ausnahme beim Druck erzeugt und gefangen: " + text);
}

}  // namespace

// Prepares the page description and the class factory, then leaves the run to printNutzdatenBlocks
// for all blocks and returns its code unchanged.
int32_t TeskDataProcessingService::print(plugin2::iface::IProcessingRequest& request,
                                         plugin2::iface::IDefdaten* defdaten,
                                         print2::iface::IPrintEngine* engine) {
  // Nothing the print meets may reach the host as an exception.
  try {
    std::string pageDescription;
    // Comes before the engine check, so an exception raised here is logged by the handlers even
    // when no engine was passed.
    jvd2::PrintUtils::getPageDescription(getHost(), printTemplate_.data, printTemplate_.compressedSize,
                                         printTemplate_.inflatedSize, pageDescription);
    if (engine == nullptr) {
      jvd2::logLine(jvd2::iface::kLogError, "Keine Druckkomponente uebergeben");
      return jvd2::kRcLaufzeitfehler;
    }
    // Lives only for this call and has to be filled before the run, which hands its address to the
    // engine for every block.
    print2::iface::ObjectFactory factory;
    jvd2::registerPrintClasses(factory);
    return jvd2::PrintUtils::printNutzdatenBlocks(getHost(), request, *engine, factory, defdaten,
                                                  getDataProcessingInfo().getPropertyList(), pageDescription,
                                                  &validator_, false, 0);
  } catch (const std::exception& e) {
    logCaught(e.what());
  } catch (...) {
    logCaught("unbekannte Ausnahme");
  }
  // Reached only after a caught exception, because each path through the try block returns by
  // itself.
  return jvd2::kRcLaufzeitfehler;
}

}  // namespace vemo::tesk
