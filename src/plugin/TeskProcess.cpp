// Processing of a transfer: the declaration's pipeline of data-set checks.
#include "plugin/DataProcessingService.h"
#include "plugin/HostAccess.h"
#include "plugin/ResultCodes.h"

namespace vemo::tesk {

int32_t TeskDataProcessingService::process(plugin2::iface::IProcessingRequest& /*request*/,
                                           plugin2::iface::IDefdaten* /*defdaten*/,
                                           plugin2::iface::IResultSink* /*sink*/) {
  jvd2::logLine(jvd2::iface::kLogError, "Die Verarbeitung der Nutzdaten ist in diesem Modul noch nicht verfuegbar");
  return jvd2::kRcInternerFehler;
}

}  // namespace vemo::tesk
