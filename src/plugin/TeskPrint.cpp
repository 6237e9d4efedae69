// Printing of a transfer: one PDF per payload block.
#include "plugin/DataProcessingService.h"
#include "plugin/HostAccess.h"
#include "plugin/ResultCodes.h"

namespace vemo::tesk {

int32_t TeskDataProcessingService::print(plugin2::iface::IProcessingRequest& /*request*/,
                                         plugin2::iface::IDefdaten* /*defdaten*/,
                                         print2::iface::IPrintEngine* /*engine*/) {
  jvd2::logLine(jvd2::iface::kLogError, "Der Druck der Nutzdaten ist in diesem Modul noch nicht verfuegbar");
  return jvd2::kRcInternerFehler;
}

}  // namespace vemo::tesk
