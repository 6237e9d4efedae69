// Reading a transfer document into the request's payload list.
#include "plugin/DataProcessingService.h"
#include "plugin/HostAccess.h"
#include "plugin/ResultCodes.h"

namespace vemo::tesk {

int32_t TeskDataProcessingService::read(plugin2::iface::IProcessingRequest& /*request*/, int32_t /*unused*/) {
  jvd2::logLine(jvd2::iface::kLogError, "Das Einlesen der Nutzdaten ist in diesem Modul noch nicht verfuegbar");
  return jvd2::kRcInternerFehler;
}

}  // namespace vemo::tesk
