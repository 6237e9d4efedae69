// Fuzz target over the read operation of the data-processing service on a whole transfer document:
// any byte sequence is either read into a payload list or refused with one of the read codes; no
// exception leaves the operation, and the data part reported lies inside the document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "HostAnfrage.h"
#include "HostFacilities.h"
#include "PluginHost.h"
#include "plugin/DataProcessingService.h"
#include "plugin/JVDDaten.h"
#include "plugin/PluginEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::set<int32_t> codes = {0, 610301006, 610301252, 610301109, 610301001, 610001001};
  // Every log level stays enabled, so that all log texts are built; the lines go with each run.
  ::tesk::host::resetFacilities();

  ::tesk::host::HostVerarbeitungsanfrage request(std::string(reinterpret_cast<const char*>(data), size));
  vemo::tesk::TeskDataProcessingService service(vemo::jvd2::getValidatorInstance(), vemo::tesk::PrintTemplate{},
                                                vemo::jvd2::servicePropertyList(),
                                                std::make_unique<::tesk::host::HostKontext>());
  const int32_t rc = service.read(request, 0);
  if (codes.count(rc) == 0) __builtin_trap();
  if (rc != 0) return 0;
  if (dynamic_cast<vemo::jvd2::JVDNutzdatenListe*>(request.getNutzdaten()) == nullptr) __builtin_trap();
  if (request.hatDatenTeilPosition()) {
    const std::string_view doc = request.getXml();
    const char* anfang = request.datenTeilAnfang();
    if (anfang < doc.data() || anfang > doc.data() + doc.size()) __builtin_trap();
    if (request.datenTeilLaenge() > static_cast<std::size_t>(doc.data() + doc.size() - anfang)) __builtin_trap();
  }
  return 0;
}
