// Fuzz target over a transfer document's way through the plug-in as the stand-in host drives it
// in-process: the read operation, then, when it reads, the process operation with the stand-in
// host's reference data and result sink. No exception leaves either operation, and nothing may
// crash or hang. The first byte sets the control data (bit 0 no error check, bit 1 no hint check,
// bit 2 test case, bit 3 release date checked); the rest is the document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "HostAnfrage.h"
#include "HostDefdaten.h"
#include "HostErgebnisSenke.h"
#include "HostFacilities.h"
#include "PluginHost.h"
#include "plugin/DataProcessingService.h"
#include "plugin/PluginEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t modus = data[0];
  ::tesk::host::resetFacilities();

  ::tesk::host::HostVerarbeitungsanfrage request(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  ::tesk::host::Kontrollsatz& kontrolle = request.kontrolle();
  kontrolle.pruefeFehler = (modus & 1) == 0;
  kontrolle.pruefeHinweise = (modus & 2) == 0;
  kontrolle.testfall = (modus & 4) != 0;
  kontrolle.freigabedatumPruefen = (modus & 8) != 0;

  vemo::tesk::TeskDataProcessingService service(vemo::jvd2::getValidatorInstance(), vemo::tesk::PrintTemplate{},
                                                vemo::jvd2::servicePropertyList(),
                                                std::make_unique<::tesk::host::HostKontext>());
  if (service.read(request, 0) != 0) return 0;
  static ::tesk::host::HostDefdaten defdaten;
  ::tesk::host::HostErgebnisSenke senke;
  service.process(request, &defdaten, &senke);
  return 0;
}
