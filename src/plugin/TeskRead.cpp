// Reading a transfer document into the request's payload list.
#include <exception>
#include <memory>
#include <string>

#include "plugin/DataProcessingService.h"
#include "plugin/HostAccess.h"
#include "plugin/TransferReader.h"

namespace vemo::tesk {

int32_t TeskDataProcessingService::read(plugin2::iface::IProcessingRequest& request, int32_t /*unused*/) {
  // The reading answers its own failures with result codes; whatever else is thrown (memory
  // exhausted, say) must not reach the host either.
  try {
    const std::unique_ptr<pellorrules_49_0::IXMLReader> reader(jvd2::createZXMLReader());
    return jvd2::readNutzdaten(getHost(), request, std::string(), reader.get(), false);
  } catch (const std::exception& e) {
    jvd2::logLine(jvd2::iface::kLogError, std::string("Laufzeitfehler aufgetreten, Nachricht: ") + e.what());
  } catch (...) {
    jvd2::logLine(jvd2::iface::kLogError, "Laufzeitfehler aufgetreten, Nachricht: unbekannte Ausnahme");
  }
  return 610001001;
}

}  // namespace vemo::tesk
