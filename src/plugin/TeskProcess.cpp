// Processing of a transfer: the declaration's pipeline of data-set checks.
#include <exception>

#include "plugin/DataProcessingService.h"
#include "plugin/HostAccess.h"
#include "plugin/ResultCodes.h"
#include "plugin/TeskProcessingSteps.h"

namespace vemo::tesk {

namespace iface = plugin2::iface;

namespace {

int32_t refuse(const char* text) {
  jvd2::logLine(iface::kLogError, text);
  return jvd2::kRcInternerFehler;
}

}  // namespace

// No exception leaves for the host: a failure of the pipeline's construction or of a step is
// logged with its text and answered as a runtime error.
int32_t TeskDataProcessingService::process(iface::IProcessingRequest& request, iface::IDefdaten* defdaten,
                                           iface::IResultSink* sink) {
  try {
    if (defdaten == nullptr)
      return refuse("Die Verarbeitung erhaelt keine Referenzdaten der Finanzaemter (IDefdaten)");
    if (sink == nullptr) return refuse("Die Verarbeitung erhaelt keine Ergebnissenke");
    iface::IControlData* controlData = request.getControlData();
    if (controlData == nullptr || controlData->getTransferHeader() == nullptr)
      return refuse("Die Verarbeitung erhaelt keine Steuerdaten mit Transferheader");
    const std::string name = controlData->getTransferHeader()->getName();
    TeskProcessingSteps steps(getValidator(), name, getDataProcessingInfo());
    const jvd2::processingContext context{getHost(), defdaten};
    return steps.run(request, context, sink);
  } catch (const std::exception& e) {
    jvd2::logLine(iface::kLogError, std::string("Unerwarteter Fehler bei der Verarbeitung: ") + e.what());
  } catch (...) {
    jvd2::logLine(iface::kLogError, "Unerwarteter Fehler bei der Verarbeitung");
  }
  return jvd2::kRcLaufzeitfehler;
}

}  // namespace vemo::tesk
